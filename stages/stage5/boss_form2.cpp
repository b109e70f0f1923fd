// The stage-5 boss's second form: a craft flanked by two side pods, each
// with an extending arm and its gun, plus two flame guns and two side
// plates. First it follows the player's height with the pods at its sides;
// at half its core's hit points, or after 2400 frames, plates and arm guns
// are destroyed and the pods fly off the screen, then swoop together from
// top and bottom into the player's column while the body holds the right
// of the screen and the flame guns fan out curving flames.
//
// Body fields: phase a Form2Phase; counter0 the volley timer (0 at rest,
// 1 on frame 240 of every 320, then counted up to 120 while attached and
// to 200 while swooping); counter1 to counter3 stay 0.
// Part fields. Side pod: counter0 1 asks for one volley; counter1 frames
// of the swoop phase; command the swoop step (0 waiting, 1 diving, 2 to 59
// firing, 60 on returning); aux1 its home y beyond the screen edge, aux2
// its dive target y, aux3 its vertical speed. Arm gun: counter1 frames
// since the set-up or the last regeneration; command the gun's firing
// count. Flame gun: counter0 the fan step c (1, 3, 5, 2, 4).
#include <iterator>

#include "core/game_state.h"
#include "core/sound.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "stages/common/boss_protocol.h"
#include "stages/common/part_steps.h"
#include "stages/stage5/arm_guns.h"
#include "stages/stage5/boss_chain.h"
#include "stages/stage5/stage5_handlers.h"
#include "stages/stage5/stage5_types.h"

namespace {

enum Form2Phase : short {
  Form2Attached = kFormPhaseHover,
  Form2PodsLeaving = 1,
  Form2Swooping = 3,
};

// Entries of the second part array; the first holds the flame guns (0, 1)
// and the side plates (2, 3).
enum Form2Part : short {
  kCore = 0,
  kUpperPod = 3,
  kLowerPod = 6,
};

constexpr BossPartPlace kBackParts[] = {
    {Stage5PartKindBossFlameGun, 54, -23, 0, 0},
    {Stage5PartKindBossFlameGun, 54, 23, 0, 1},
    {Stage5PartKindBossSidePlate, 0, -31, 0, 0},
    {Stage5PartKindBossSidePlate, 0, 31, 0, 1},
};

constexpr BossPartPlace kFrontParts[] = {
    {Stage5PartKindBossCore, 0, 0, 0, kCoreVariantSingle},
    {Stage5PartKindBossArmGun, 0, 0, kAngleUp, ArmGunPieceUpperGun, 2},
    {Stage5PartKindBossArmGun, 0, -40, 0, ArmGunPieceUpperArm, kUpperPod},
    {Stage5PartKindBossUpperPod, 0, -64, 0, 0},
    {Stage5PartKindBossArmGun, 0, 0, kAngleDown, ArmGunPieceLowerGun, 5},
    {Stage5PartKindBossArmGun, 0, 40, 0, ArmGunPieceLowerArm, kLowerPod},
    {Stage5PartKindBossLowerPod, 0, 64, 0, 0},
};

constexpr HitCircle kBodyCircles[] = {
    {36, 30, 0}, {20, 8, -29}, {20, 8, 29}, {13, -40, -31}, {13, -40, 31}};

// Frames after which the pods leave whatever the core's hit points.
constexpr int kPodsLeaveAfter = 2400;
constexpr int kVolleyPeriod = 320;
constexpr int kVolleyStart = 240;
constexpr int kAttachedVolleyFrames = 120;
constexpr int kSwoopVolleyFrames = 200;

// Four pointed shots ahead.
void FireVolley(const Actor& form) {
  static constexpr double kMuzzles[][2] = {{-62, -31}, {-80, -4}, {-80, 4}, {-62, 31}};
  for (const auto& m : kMuzzles) {
    SpawnEnemyBullet(BulletTypePointed, kAngleLeft, ScaleBulletSpeed(3.2), form.posX + m[0],
                     form.posY + m[1], 1);
  }
}

void FireHomingPair(const Actor& form) {
  for (double dy : {-47.0, 47.0}) {
    SpawnEnemyBullet(BulletTypeHoming, kAngleLeft, ScaleBulletSpeed(2.8), form.posX - 39,
                     form.posY + dy, 1);
  }
}

bool OnFlatBeat(const Actor& form, short period, short at) {
  return IsOnBeat(form.frameCounter, ScaleIntervalFlat, period, at, form.rankAtSpawn);
}

void FollowPlayerHeight(Actor& form) {
  if (gPlayerY > form.posY) form.velY = ApproachValue(form.velY, 0.05, 1.6);
  if (gPlayerY < form.posY) form.velY = ApproachValue(form.velY, 0.05, -1.6);
}

void StartVolleyTimer(Actor& form) {
  if (form.frameCounter % kVolleyPeriod == kVolleyStart) form.counter0 = 1;
}

// The switch waits while a volley cycle runs; the rest of the step still
// runs in the frame of the switch.
void Attached(Actor& form) {
  const ActorPart& core = form.parts2[kCore];
  if (core.hitPoints <= core.maxHitPoints / 2 ||
      (form.frameCounter > kPodsLeaveAfter && form.counter0 == 0)) {
    form.phase = Form2PodsLeaving;
    form.speed = form.velX = form.velY = 0;
    form.counter0 = form.counter1 = form.counter2 = form.counter3 = 0;
    form.aux1 = form.aux2 = 0;
  }
  if (form.counter0 >= 1) {
    form.counter0 += 1;
    if (form.counter0 > kAttachedVolleyFrames) form.counter0 = 0;
    form.velY = ApproachValue(form.velY, 0.1, 0);
  } else {
    FollowPlayerHeight(form);
  }
  StartVolleyTimer(form);
  if (form.counter0 == 50 || form.counter0 == 80 || form.counter0 == 110) FireVolley(form);
  if (form.counter0 == 80) FireHomingPair(form);
  if (OnFlatBeat(form, 120, 30) || OnFlatBeat(form, 120, 60)) {
    form.parts2[kUpperPod].counter0 = 1;
    form.parts2[kLowerPod].counter0 = 1;
  }
}

void PodsLeaving(Actor& form) {
  if (form.parts2[kUpperPod].posY <= ScreenToWorldY(0) - 64 &&
      form.parts2[kLowerPod].posY >= ScreenToWorldY(400) + 64) {
    form.phase = Form2Swooping;
  }
}

// The body holds the right of the screen, further right while the player
// is right of screen x 240.
void Swooping(Actor& form) {
  StartFormCoreTimeOut(form, form.parts2[kCore]);
  const double targetX = ScreenToWorldX(240) < gPlayerX ? ScreenToWorldX(590) : ScreenToWorldX(500);
  if (targetX < form.posX) form.velX = ApproachValue(form.velX, 0.02, -0.4);
  if (targetX > form.posX) form.velX = ApproachValue(form.velX, 0.02, 0.4);
  FollowPlayerHeight(form);
  if (form.counter0 < 1) {
    if (OnFlatBeat(form, 30, 6)) FireVolley(form);
    if (OnFlatBeat(form, 150, 6)) FireHomingPair(form);
  } else {
    form.counter0 += 1;
    if (form.counter0 > kSwoopVolleyFrames) form.counter0 = 0;
  }
  StartVolleyTimer(form);
}

constexpr BossPhase kPhases[] = {
    {Form2Attached, Attached},
    {Form2PodsLeaving, PodsLeaving},
    {Form2Swooping, Swooping},
};

void SetUpForm(short slot) {
  Actor& form = gActorPoolA[slot];
  StartForm(slot, {.hitKind = HitKindShootableHarmful, .drawMarginX = 96, .drawMarginY = 64});
  SetActorCircles(gActorPoolA, slot, kBodyCircles, static_cast<int>(std::size(kBodyCircles)));
  form.velX = form.velY = 0;
  form.airFrames = 0;
  form.counter0 = form.counter1 = form.counter2 = form.counter3 = 0;
  form.aux1 = form.aux2 = 0;
  PlaceBossParts(form.parts1, kBackParts, static_cast<short>(std::size(kBackParts)));
  PlaceBossParts(form.parts2, kFrontParts, static_cast<short>(std::size(kFrontParts)));
  form.partCount1 = static_cast<short>(std::size(kBackParts));
  form.partCount2 = static_cast<short>(std::size(kFrontParts));
}

}  // namespace

void Stage5BossForm2(short slot) {
  RunStage5Form(slot, SetUpForm, kPhases, static_cast<short>(std::size(kPhases)));
}

// ---- Side pods ------------------------------------------------------------

namespace {

// The lower pod's circles; the upper one's are mirrored.
constexpr HitCircle kPodCircles[] = {{39, -25, -14}, {27, -50, -27}, {9, -83, -43},
                                     {9, 83, -43},   {27, 50, -27},  {39, 25, -14}};

constexpr double kPodHomeBeyondEdge = 80;
constexpr double kPodDiveFromMiddle = 54;
constexpr int16_t kPodFiringEnd = 60;
constexpr int16_t kPodLastVolley = 32;

void SetUpPod(ActorPart* parts, short index, bool upper) {
  ActorPart& p = parts[index];
  SetUpPart(parts, index,
            {.hitKind = HitKindShootableHarmful, .drawMarginX = 128, .drawMarginY = 64});
  SetPartCircles(parts, index, kPodCircles, static_cast<int>(std::size(kPodCircles)), upper);
  p.aux1 = p.aux3 = 0;
}

// Out at 4 px per frame until 80 px beyond the screen edge, then ready to
// swoop from there.
void LeaveScreen(ActorPart& p, bool upper) {
  const double step = upper ? -4 : 4;
  p.offsetAcross += step;
  const double top = ScreenToWorldY(0) - kPodHomeBeyondEdge;
  const double bottom = ScreenToWorldY(400) + kPodHomeBeyondEdge;
  if (p.posY <= top || p.posY >= bottom) p.offsetAcross -= step;
  p.aux1 = upper ? top : bottom;
  p.aux2 = ScreenToWorldY(200) + (upper ? -kPodDiveFromMiddle : kPodDiveFromMiddle);
  p.aux3 = 0;
  p.command = 0;
  p.counter1 = 0;
}

// Both pods count from the same frame and travel the same distances, so
// they swoop together into the player's column; a beat that falls during
// a swoop is lost.
void Swoop(const Actor& form, ActorPart& p, bool upper) {
  const double sign = upper ? 1 : -1;  // toward the middle of the screen
  p.counter1 = static_cast<int16_t>(p.counter1 + 1);
  if (p.command == 0) {
    if (IsOnBeat(p.counter1, ScaleIntervalFlat, 280, 80, form.rankAtSpawn)) {
      p.command = 1;
      p.posX = gPlayerX;
      p.posY = p.aux1;
    }
  } else if (p.command == 1) {
    p.posY += p.aux3;
    p.aux3 = ApproachValue(p.aux3, 0.1, 2.8 * sign);
    if (upper ? p.aux2 < p.posY : p.aux2 > p.posY) {
      p.posY = p.aux2;
      p.command = 2;
      p.aux3 = 0;
      if (upper) RequestSoundEffect(SoundEffectMech);
    }
  } else if (p.command < kPodFiringEnd) {
    p.command = static_cast<int16_t>(p.command + 1);
    if (p.command % 6 == 0 && p.command <= kPodLastVolley) p.counter0 = 1;
  } else {
    p.posY += p.aux3;
    p.aux3 = ApproachValue(p.aux3, 0.1, -4.8 * sign);
    if (upper ? p.aux1 > p.posY : p.aux1 < p.posY) {
      p.posY = p.aux1;
      p.command = 0;
      p.aux3 = 0;
    }
  }
}

// Twin shots both ways, the outer pair offset toward the body.
void FirePodVolley(const ActorPart& p, bool upper) {
  const double t = upper ? 47 : -47;
  struct Shot {
    int angle;
    double dx, dy;
  };
  const Shot shots[] = {{kAngleLeft, -109, t}, {kAngleLeft, -87, 0}, {kAngleRight, 87, 0},
                        {kAngleRight, 109, t}};
  for (const Shot& s : shots) {
    SpawnEnemyBullet(BulletTypeTwin, s.angle, ScaleBulletSpeed(4.8), p.posX + s.dx, p.posY + s.dy, 1);
  }
}

}  // namespace

void UpdateStage5BossSidePod(Actor* pool, short slot, ActorPart* parts, short index, short upperFlag) {
  ActorPart& p = parts[index];
  const Actor& form = pool[slot];
  const bool upper = upperFlag != 0;
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpPod(parts, index, upper);
  if (p.state == ActorStateActive) {
    // Swooping, the pod keeps its screen x and sets its own y.
    if (form.phase == Form2Swooping || form.state > ActorStateActive) {
      p.posX += gScrollStepX;
    } else {
      SyncPartToOwner(pool, slot, parts, index, 1);
    }
    if (form.phase == Form2Attached) {
      const double out = form.counter0 == 0 ? 64 : 135;
      p.offsetAcross = ApproachValue(p.offsetAcross, 3, upper ? -out : out);
    } else if (form.phase == Form2PodsLeaving) {
      LeaveScreen(p, upper);
    } else if (form.phase == Form2Swooping) {
      Swoop(form, p, upper);
    }
    if (p.counter0 > 0) {
      FirePodVolley(p, upper);
      p.counter0 = 0;
    }
  }
  if (p.state >= ActorStateDestroyed) {
    SpawnLargeExplosion(p.posX, p.posY, 1, -1);
    p.state = ActorStateFree;
  }
  if (p.state > 0) p.state = form.state;
}

void Stage5BossUpperPodPart(Actor* pool, short slot, ActorPart* parts, short index) {
  UpdateStage5BossSidePod(pool, slot, parts, index, 1);
}

void Stage5BossLowerPodPart(Actor* pool, short slot, ActorPart* parts, short index) {
  UpdateStage5BossSidePod(pool, slot, parts, index, 0);
}

// ---- Arm guns -------------------------------------------------------------

namespace {

constexpr HitCircle kArmCircle[] = {{18, 0, 8}};  // the upper arm's
// Arms slide 40 px out of their pods and can be shot past 20.
constexpr ArmGunReach kReach = {0, -40, -20, 90};

void SetUpArmGun(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const bool arm = IsArmPiece(p);
  const bool drawnAlways = !IsUpperArmGunPiece(p);
  SetUpPart(parts, index,
            {.hitPoints = 240, .hitKind = arm ? HitKindShootableHarmful : HitKindNone,
             .drawMarginX = drawnAlways ? -1 : 32, .drawMarginY = drawnAlways ? -1 : 32,
             .frame = p.variant});
  if (arm) SetPartCircles(parts, index, kArmCircle, 1, !IsUpperArmGunPiece(p));
  p.aux1 = p.aux3 = 0;
}

}  // namespace

void Stage5BossArmGunPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& form = pool[slot];
  if (p.state == ActorStateSpawned) SetUpArmGun(parts, index);
  if (!RunArmGunPiece(pool, slot, parts, index, kReach)) return;
  // They live only while the pods are attached.
  if (p.state == ActorStateDying) {
    p.state = ActorStateFree;
    SpawnSmallExplosion(p.posX, p.posY, 1, -1);
  } else if (form.phase > 0) {
    p.state = ActorStateDying;
  }
}

// ---- Flame guns -----------------------------------------------------------

namespace {

// The lower gun's circles; the upper one's are mirrored.
constexpr HitCircle kFlameGunCircles[] = {{8, -51, 26}, {8, -27, 22}, {8, -5, 13}};

constexpr double kFlameGunOut = 34;
constexpr double kFlameGunIn = 23;
constexpr int kFanFirstVolleyCount = 41;
constexpr int kFanLastVolleyCount = 119;

void FireFlame(const ActorPart& p, double along, double across, int drift) {
  SpawnEnemyBullet(Stage5BulletTypeCurvingFlame, drift, ScaleBulletSpeed(4),
                   RotateOffsetX(p.posX, along, across, p.angle),
                   RotateOffsetY(p.posY, along, across, p.angle), 0);
}

// Two beats per interval S(32): four flames (three while c / 2 is 0) and
// two; then the step moves on through 1, 3, 5, 2, 4.
void FireFans(const Actor& form, ActorPart& p, int fanAngle) {
  if (form.counter0 < kFanFirstVolleyCount || form.counter0 > kFanLastVolleyCount) return;
  if (p.angle != fanAngle) return;
  const bool upper = p.variant == 0;
  const int m = upper ? 1 : -1;
  const IntervalScale scale = upper ? ScaleIntervalByRank : ScaleIntervalFlat;
  const short rank = form.rankAtSpawn;
  const int c = p.counter0;
  // Beat A falls on a count of exactly 0, not on the scaled 0 (which is
  // never below 3).
  if (p.frameCounter % scale(32, rank) == 0) {
    FireFlame(p, -54, -17 * m, -2 * c * m);
    FireFlame(p, -38, -16 * m, -(c / 2) * m);
    if (c / 2 > 0) FireFlame(p, -38, -16 * m, (c / 2) * m);
    FireFlame(p, -22, -13 * m, 2 * c * m);
  }
  if (IsOnBeat(p.frameCounter, scale, 32, 16, rank)) {
    FireFlame(p, -46, -16 * m, -c * m);
    FireFlame(p, -30, -15 * m, c * m);
    p.counter0 = static_cast<int16_t>(c + 2 > 5 ? c - 3 : c + 2);
  }
}

// While the swooping form's volley timer runs the gun slides out and turns
// its muzzle to face up or down; at rest it turns back and slides in.
void FlameGunActive(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& form = pool[slot];
  const bool upper = p.variant == 0;
  const int fanAngle = upper ? kAngleDown : kAngleUp;
  SyncPartToOwner(pool, slot, parts, index, 1);
  if (form.phase == Form2Swooping) {
    if (form.counter0 != 0) {
      p.offsetAcross = ApproachValue(p.offsetAcross, 3, upper ? -kFlameGunOut : kFlameGunOut);
      if (AbsoluteValue(p.offsetAcross) == kFlameGunOut) {
        p.angle = static_cast<int16_t>(TurnAngleToward(fanAngle, p.angle, 16));
      }
    } else {
      if (p.angle == 0) {
        p.offsetAcross = ApproachValue(p.offsetAcross, 3, upper ? -kFlameGunIn : kFlameGunIn);
      }
      p.angle = static_cast<int16_t>(TurnAngleToward(0, p.angle, 16));
    }
  }
  FireFans(form, p, fanAngle);
}

}  // namespace

void Stage5BossFlameGunPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.hitKind = HitKindShootableHarmful, .drawMarginX = 80, .drawMarginY = 80,
               .frame = p.variant});
    SetPartCircles(parts, index, kFlameGunCircles, static_cast<int>(std::size(kFlameGunCircles)),
                   p.variant == 0);
    p.counter0 = 1;
    p.aux1 = p.aux3 = 0;
  }
  if (p.state == ActorStateActive) FlameGunActive(pool, slot, parts, index);
  if (p.state >= ActorStateDestroyed) {
    p.state = ActorStateFree;
    SpawnTinyExplosion(p.posX, p.posY, 1);
  }
}

// ---- Side plates ----------------------------------------------------------

// They spread wider while a volley cycle runs, and burst when the pods
// leave.
void Stage5BossSidePlatePart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& form = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.drawMarginX = 32, .drawMarginY = 32, .frame = p.variant});
    p.aux1 = p.aux3 = 0;
  }
  if (p.state == ActorStateActive) {
    SyncPartToOwner(pool, slot, parts, index, 1);
    if (form.phase == Form2Attached) {
      const double out = form.counter0 == 0 ? 31 : 70;
      p.offsetAcross = ApproachValue(p.offsetAcross, 2, p.variant == 0 ? -out : out);
    }
  }
  if (ExplodeIfDestroyed(p)) return;
  if (form.phase > 0) p.state = ActorStateDestroyed;
}
