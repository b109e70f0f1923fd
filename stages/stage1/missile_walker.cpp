// Stage 1's missile walker: a small ground walker that keeps 240 px beside
// the player and now and then stops to lob a salvo of artillery shells from
// its launcher; and its cranked legs.
//
// Walker: counter0 0 walking, above 0 launching (frames since the launch
// began); counter1 0, then after 600 frames 1 (leaves leftward) or 2
// (rightward); counter2 the shells of this launch; aux1 the x it walks to;
// angle the launcher's angle (512 or 0 at rest, by facing).
#include "core/game_state.h"
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/hit_geometry.h"
#include "engine/missiles.h"
#include "engine/rank_score.h"
#include "engine/terrain.h"
#include "stages/stage1/stage1_handlers.h"
#include "stages/stage1/stage1_types.h"

namespace {

constexpr double kFootHeight = 32;
constexpr double kWalkSpeed = 2.0;
// The launcher aims for 40 frames, then fires a shell every 8th frame.
constexpr int kLaunchAimFrames = 40;

void SetUpMissileWalker(short slot) {
  Actor& a = gActorPoolB[slot];
  // frameCounter keeps counting from the spawn: it times the leaving.
  SetUpBody(gActorPoolB, slot,
            {.hitPoints = 48, .radius = 24, .cullMarginX = 120, .cullMarginY = 600,
             .drawMarginX = 48, .drawMarginY = 48, .keepsFrameCounter = true});
  a.velX = a.velY = 0;
  a.speed = 2.4;
  a.airFrames = 0;
  a.heading = 0;
  a.phase = 0;
  a.counter0 = a.counter1 = a.counter2 = 0;
  a.aux1 = 0;
  a.footHeight = kFootHeight;
  // It walks in from beyond the nearer edge of the screen.
  a.posX = NearerEdgeEntryX(a.posX);
  StandOnFloor(a.posX, a.posY, kFootHeight);
  // The legs crank half a turn apart.
  InitPart(a.parts1, 0, Stage1PartKindWalkerLeg, 0, 0, kAngleDown, 0);
  InitPart(a.parts2, 0, Stage1PartKindWalkerLeg, 0, 0, kAngleUp, 0);
  a.parts2[0].frameSet = 1;
  a.partCount1 = 1;
  a.partCount2 = 1;
}

// The launcher's rest angle: level, toward the side it faces.
int RestAngle(const Actor& a) { return a.facing == 0 ? kAngleLeft : kAngleRight; }

void Launch(Actor& a) {
  ++a.counter0;
  const int target = a.facing == 0 ? 704 : 832;
  KeepGunOnFacingSide(a);
  if (a.counter0 < kLaunchAimFrames) {
    a.angle = static_cast<int16_t>(TurnAngleToward(target, a.angle, 8));
  } else if (a.counter0 % 8 == 0) {
    ++a.counter2;
    const double side = a.facing == 0 ? 8 : -8;
    SpawnActorC(RotateOffsetX(a.posX, 40, side, a.angle), RotateOffsetY(a.posY, 40, side, a.angle),
                PoolCTypeArtilleryShell, a.angle);
    // 8, 10, 12 or 14 shells by difficulty.
    if (a.counter2 >= 8 + 2 * gDifficulty) a.counter0 = 0;
  }
}

void RunMissileWalker(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.counter0 == 0 && a.angle == RestAngle(a)) UpdateTurnPose(gActorPoolB, slot);
  SteerBesidePlayer(a, kWalkSpeed);
  StopOnMatchingCurrent(gActorPoolB, slot, 0, 0);
  // Never while turning.
  if (IsRankTiming(a, 200, 80) && (a.facing == 0 || a.facing == 2)) a.counter0 = 1;
  if (a.counter0 > 0) {
    Launch(a);
  } else {
    a.counter2 = 0;
    a.angle = static_cast<int16_t>(TurnAngleToward(RestAngle(a), a.angle, 8));
    KeepGunOnFacingSide(a);
  }
  WalkOnFloor(gActorPoolB, slot, 0);
  if (a.facing == 1) a.angle = 0;
  a.drawOffsetY = static_cast<int16_t>(
      AbsoluteValue(4 * gCosineTable[WrapAngle(a.parts2[0].baseAngle)]));
}

}  // namespace

void Stage1MissileWalker(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    SetUpMissileWalker(slot);
  } else if (a.state == ActorStateActive) {
    RunMissileWalker(slot);
  }
  if (a.state == ActorStateDestroyed) {
    SpawnSmallExplosion(a.posX, a.posY, 1, -1);
    RequestSoundEffect(SoundEffectEnemyDeath2);
    a.state = ActorStateFree;
  }
}

void Stage1WalkerLegPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  if (p.state == ActorStateSpawned) p.drawMarginX = p.drawMarginY = 32;
  UpdateWalkerLegPart(pool, slot, parts, index, 4, 10, 0);
}
