// The panel gunship: it flies in to one of three stop lines, opens its two
// hinged panels, weaves up and down firing at most four volleys, and
// leaves once the view has scrolled past its parameter's line.
//
// counter0: 0 arriving, 1-999 firing (counts while a panel is fully
// open), 1000 leaving; counter1: volleys fired; aux1: the weave's vertical
// distance; aux2: the weave's turning point, its sign the direction.
// Panels: command 1 opens them.
#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "stages/common/part_steps.h"
#include "stages/stage2/ship_steps.h"
#include "stages/stage2/stage2_handlers.h"
#include "stages/stage2/stage2_types.h"

namespace {

constexpr int kFirstFrameAllowed = 200;

constexpr int kLeaving = 1000;
constexpr int kFirstVolleyCount = 17;
constexpr int kMostVolleys = 4;
constexpr short kPanelOpen = 1;

constexpr double kPanelClosedAlong = 31;
constexpr double kPanelClosedAcross = 22;
constexpr double kPanelOpenAcross = 56;

// Parameters 0-9, 10-19 and 20 and above: where the gunship stops on
// screen, where it leaves in the world, which way its weave starts.
struct GunshipLine {
  double stopScreenX;
  double leaveWorldX;
  double weaveStart;
};

const GunshipLine& LineFor(short param) {
  static const GunshipLine kLines[3] = {
      {430, 5180, -64}, {580, 5220, 64}, {730, 5260, -64}};
  return kLines[param < 10 ? 0 : (param < 20 ? 1 : 2)];
}

void SetUpGunship(short slot) {
  Actor& a = gActorPoolB[slot];
  if (gStageFrame < kFirstFrameAllowed) {
    a.state = ActorStateFree;
    return;
  }
  SetUpBody(gActorPoolB, slot,
            {.hitPoints = 40, .radius = 32, .cullMarginX = 180, .cullMarginY = 120,
             .drawMarginX = 64, .drawMarginY = 48, .keepsFrameCounter = true});
  a.speed = 4;
  a.airFrames = -1;
  a.counter0 = a.counter1 = 0;
  a.aux1 = 0;
  a.aux2 = LineFor(a.param).weaveStart;
  a.footHeight = 0;
  a.angle = a.heading = kAngleLeft;
  a.velX = a.speed * gCosineTable[kAngleLeft];
  a.velY = a.speed * gSineTable[kAngleLeft];
  a.posX += a.param % 10 == 0 ? 92 : 122;
  a.posY -= 20;
  InitPart(a.parts2, 0, Stage2PartKindHingedPanel, kPanelClosedAlong, -kPanelClosedAcross, 0, 0);
  a.parts2[0].variant = 0;
  InitPart(a.parts2, 1, Stage2PartKindHingedPanel, kPanelClosedAlong, kPanelClosedAcross, 0, 0);
  a.parts2[1].variant = 1;
  a.partCount2 = 2;
}

void FireFrom(const Actor& a, int type, double speed, double along, double across) {
  SpawnEnemyBullet(type, a.angle, ScaleBulletSpeed(speed), RotateOffsetX(a.posX, along, across, a.angle),
                   RotateOffsetY(a.posY, along, across, a.angle), 1);
}

// Every second volley adds four pointed bullets from between the panels;
// each panel still there adds a twin bullet from its tip.
void FireVolley(Actor& a) {
  if (a.counter1 % 2 == 1) {
    static const double kInnerAcross[4] = {-17, -10, 10, 17};
    for (double across : kInnerAcross) FireFrom(a, BulletTypePointed, 3.8, 30, across);
  }
  if (a.parts2[0].state == ActorStateActive) FireFrom(a, BulletTypeTwin, 5, 36, -56);
  FireFrom(a, BulletTypeTwin, 5, 48, 0);
  if (a.parts2[1].state == ActorStateActive) FireFrom(a, BulletTypeTwin, 5, 36, 56);
  ++a.counter1;
}

// About 64 px each way: the turning point flips sign once passed.
void StepWeave(Actor& a) {
  if (a.aux2 < 0) {
    a.velY = ApproachValue(a.velY, 0.2, -1.2);
    a.aux1 += a.velY;
    if (a.aux1 < a.aux2) a.aux2 = -a.aux2;
  } else {
    a.velY = ApproachValue(a.velY, 0.2, 1.2);
    a.aux1 += a.velY;
    if (a.aux1 > a.aux2) a.aux2 = -a.aux2;
  }
}

void SetPanelCommands(Actor& a, short command) {
  a.parts2[0].command = command;
  a.parts2[1].command = command;
}

void RunGunship(short slot) {
  Actor& a = gActorPoolB[slot];
  CountFramesOnScreen(a);
  const GunshipLine& line = LineFor(a.param);
  if (a.counter0 == 0) {
    a.angle = static_cast<int16_t>(TurnAngleToward(kAngleLeft, a.angle, 4));
    if (WorldToScreenX(a.posX) < line.stopScreenX) a.speed = ApproachValue(a.speed, 0.1, 0);
    if (a.speed == 0) a.counter0 = 1;
    a.velY = ApproachValue(a.velY, 0.2, 0);
  } else if (a.counter0 < kLeaving) {
    a.angle = kAngleLeft;
    SetPanelCommands(a, kPanelOpen);
    a.speed = ApproachValue(a.speed, 0.02, 0);
    const bool panelOpen = a.parts2[0].offsetAcross == -kPanelOpenAcross ||
                           a.parts2[1].offsetAcross == kPanelOpenAcross;
    if (panelOpen && a.counter1 < kMostVolleys) {
      ++a.counter0;
      if (a.counter0 >= kFirstVolleyCount &&
          a.counter0 % ScaleIntervalByHalfRank(35, a.rankAtSpawn) ==
              ScaleIntervalByHalfRank(7, a.rankAtSpawn)) {
        FireVolley(a);
      }
    }
    StepWeave(a);
  } else {
    a.angle = static_cast<int16_t>(TurnAngleToward(kAngleLeft, a.angle, 4));
    SetPanelCommands(a, 0);
    a.speed = ApproachValue(a.speed, 0.2, 3.2);
    a.velY = ApproachValue(a.velY, 0.2, 0);
  }
  a.velX = a.speed * gCosineTable[WrapAngle(a.heading)];
  a.posX += a.velX + gScrollStepX;
  a.posY += a.velY + gScrollStepY;
  if (ScreenToWorldX(640) > line.leaveWorldX) a.counter0 = kLeaving;
  if (a.parts2[0].state != ActorStateActive && a.parts2[1].state != ActorStateActive) {
    a.state = ActorStateDestroyed;
  }
  a.frame = 0;
}

}  // namespace

void Stage2PanelGunship(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    SetUpGunship(slot);
  } else if (a.state == ActorStateActive) {
    RunGunship(slot);
  }
  RunShortDeath(a, SpawnMediumExplosion);
}

// Invulnerable panels that swing out from the hull to shield the guns.
void Stage2HingedPanelPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.hitKind = HitKindShootableHarmful, .drawMarginX = 80, .drawMarginY = 32,
               .frame = p.variant});
    static const HitCircle kCircles[] = {
        {16, 0, 10}, {8, 24, 10}, {6, 38, 9}, {10, -26, 8}, {8, -41, -2}};
    SetPartCircles(parts, index, kCircles, 5, p.variant == 1);
  }
  if (p.state == ActorStateActive) {
    if (!SyncPartToOwner(pool, slot, parts, index, 1)) return;
    const double side = p.variant == 1 ? 1 : -1;
    if (p.command == kPanelOpen) {
      p.offsetAlong = ApproachValue(p.offsetAlong, 1.5, 0);
      p.offsetAcross = ApproachValue(p.offsetAcross, 1.5, side * kPanelOpenAcross);
    } else {
      p.offsetAlong = ApproachValue(p.offsetAlong, 3, kPanelClosedAlong);
      p.offsetAcross = ApproachValue(p.offsetAcross, 3, side * kPanelClosedAcross);
    }
    p.angle = pool[slot].angle;
  }
  if (p.state > ActorStateActive) {
    SpawnSmallExplosion(p.posX, p.posY, 1, -1);
    p.state = ActorStateFree;
  }
}
