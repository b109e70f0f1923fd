// The stage-5 boss's first form: a heavy craft with a rear unit carrying
// four long cannons and an arm unit carrying two small guns, two missile
// launchers and a laser emitter. It hovers at screen x 500, hopping up and
// down by 80 px, and now and then returns to screen y 200 and sweeps, its
// arm reaching 400 px ahead and following the player's height. One
// sub-core sits on each unit; each takes its unit with it, and the form
// dies with the second.
//
// Body fields: phase a Form1Phase (the arm unit writes sweep, retract and
// hover). counter0 the phase timer (100 at the set-up), counter1 the hop
// step (0 choose a target, 1 to 7 travelling or resting), aux1 the hop's
// target y and, returning, the return speed; aux2 the hop's offset (+-80).
// counter2, counter3 stay 0.
// Part fields: the units' aux1 their speed along, aux3 across; command the
// trigger the body writes (120 starts the emitter's laser).
#include <iterator>

#include "core/game_state.h"
#include "core/sound.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/missiles.h"
#include "engine/rank_score.h"
#include "stages/common/boss_protocol.h"
#include "stages/common/part_steps.h"
#include "stages/stage5/boss_chain.h"
#include "stages/stage5/stage5_handlers.h"
#include "stages/stage5/stage5_types.h"

namespace {

enum Form1Phase : short {
  Form1Hover = kFormPhaseHover,
  Form1Returning = 1,
  Form1Reaching = 2,
  Form1Sweeping = 3,
  Form1Centring = -1,
  Form1Retracting = -2,
};

// Entries of the second part array.
enum Form1Part : short {
  kCannon0 = 0,
  kCannon1 = 1,  // its angle gates the firing of all four
  kCannon3 = 3,
  kRearUnit = 4,
  kUpperSmallGun = 6,
  kLowerSmallGun = 7,
  kUpperLauncher = 8,
  kLowerLauncher = 9,
  kArmUnit = 10,
  kLaserEmitter = 12,
  kForm1Parts = 13,
};

constexpr short kArmVariant = 0;
constexpr short kEmitterVariant = 1;

constexpr BossPartPlace kParts[kForm1Parts] = {
    {Stage5PartKindBossLongCannon, 16, -40, 960, 0, kRearUnit},
    {Stage5PartKindBossLongCannon, 16, -24, 1020, 1, kRearUnit},
    {Stage5PartKindBossLongCannon, 16, 24, 4, 2, kRearUnit},
    {Stage5PartKindBossLongCannon, 16, 40, 64, 3, kRearUnit},
    {Stage5PartKindBossRearUnit, 0, 0, 0, 0},
    {Stage5PartKindBossCore, 0, 0, 0, kCoreVariantRearSubCore, kRearUnit},
    {Stage5PartKindBossSmallGun, -48, -46, kAngleLeft, 0, kArmUnit},
    {Stage5PartKindBossSmallGun, -48, 46, kAngleLeft, 1, kArmUnit},
    {Stage5PartKindBossMissileLauncher, -17, -55, 640, 0, kArmUnit},
    {Stage5PartKindBossMissileLauncher, -17, 55, 384, 1, kArmUnit},
    {Stage5PartKindBossArmUnit, 0, 0, 0, kArmVariant},
    {Stage5PartKindBossCore, -50, 0, 0, kCoreVariantArmSubCore, kArmUnit},
    {Stage5PartKindBossArmUnit, 0, 0, 0, kEmitterVariant},
};

constexpr double kHoldScreenX = 500;
constexpr double kHopOffset = 80;
constexpr double kHopTopScreenY = -40;
constexpr double kHopBottomScreenY = 440;
constexpr int16_t kHopRestFrames = 8;
// Phase-timer value after which a finished hop may lead into a sweep.
constexpr int kSweepAfter = 250;
constexpr int kSweepFrames = 800;
constexpr double kSweepScreenY = 200;
constexpr int16_t kLaserStart = 120;

bool IsActive(const ActorPart& p) { return p.state == ActorStateActive; }

bool BothSubCoresAlive(const Actor& form) {
  return IsActive(form.parts2[kForm1RearSubCore]) && IsActive(form.parts2[kForm1ArmSubCore]);
}

void Command(Actor& form, short first, short last, int16_t value) {
  for (short i = first; i <= last; ++i) form.parts2[i].command = value;
}

// A fresh start of the hover or the sweep: still, and the timers at 0.
void StopForNewPhase(Actor& form, short phase) {
  form.phase = phase;
  form.velX = form.velY = form.speed = 0;
  form.counter0 = form.counter1 = form.counter2 = 0;
  form.aux1 = form.aux2 = 0;
}

// Six pointed shots from around the rear unit's sub-core.
void FireFan(const Actor& form) {
  struct Shot {
    double dx, dy;
    int angle;
  };
  static constexpr Shot kFan[] = {{-76, -18, 512}, {-72, -37, 512}, {-67, -48, 576},
                                  {-76, 18, 512},  {-72, 37, 512},  {-67, 48, 448}};
  const ActorPart& core = form.parts2[kForm1RearSubCore];
  for (const Shot& s : kFan) {
    SpawnEnemyBullet(BulletTypePointed, s.angle, ScaleBulletSpeed(2.8), core.posX + s.dx,
                     core.posY + s.dy, 1);
  }
}

bool OnRankBeat(const Actor& form, short period, short at) {
  return IsOnBeat(form.frameCounter, ScaleIntervalByRank, period, at, form.rankAtSpawn);
}

bool OnFlatBeat(const Actor& form, short period, short at) {
  return IsOnBeat(form.frameCounter, ScaleIntervalFlat, period, at, form.rankAtSpawn);
}

// A hop goes 80 px toward the player's height, mirrored when it would
// leave the band from screen y -40 to 440; it overshoots, comes to rest,
// waits and picks the next. Returns false when the form leaves for a sweep.
bool Hop(Actor& form) {
  if (form.counter1 == 0) {
    if (form.counter0 > kSweepAfter && BothSubCoresAlive(form)) {
      StopForNewPhase(form, Form1Returning);
      return false;
    }
    form.aux2 = gPlayerY < form.posY ? -kHopOffset : kHopOffset;
    form.aux1 = form.posY + form.aux2;
    if (form.aux1 < ScreenToWorldY(kHopTopScreenY) || form.aux1 > ScreenToWorldY(kHopBottomScreenY)) {
      form.aux2 = -form.aux2;
      form.aux1 = form.posY + form.aux2;
    }
    form.counter1 = 1;
  }
  const short slot = static_cast<short>(&form - gActorPoolA);
  ApproachTargetY(gActorPoolA, slot, form.aux1, form.aux2 < 0 ? 1 : 0, 1.6, 16);
  if (form.velY == 0) {
    form.counter1 += 1;
    if (form.counter1 == kHopRestFrames) form.counter1 = 0;
  }
  return true;
}

void Hover(Actor& form) {
  form.counter0 += 1;
  const double holdX = ScreenToWorldX(kHoldScreenX);
  if (holdX < form.posX) form.velX = ApproachValue(form.velX, 0.04, -0.8);
  if (holdX > form.posX) form.velX = ApproachValue(form.velX, 0.04, 0.8);
  if (form.parts2[kForm1RearSubCore].command == 0 && form.frameCounter > kFormTimeOut) {
    form.parts2[kForm1RearSubCore].command = 1;
    form.parts2[kForm1ArmSubCore].command = 1;
  }
  if (!Hop(form)) return;
  if (OnRankBeat(form, 45, 8)) Command(form, kUpperSmallGun, kLowerSmallGun, 1);
  if (OnFlatBeat(form, 90, 32)) Command(form, kUpperLauncher, kLowerLauncher, 1);
  if (OnRankBeat(form, 360, 240)) form.parts2[kLaserEmitter].command = kLaserStart;
  // With the arm gone the rear unit fights on alone.
  if (IsActive(form.parts2[kForm1RearSubCore]) && !IsActive(form.parts2[kForm1ArmSubCore])) {
    if (OnRankBeat(form, 60, 8)) Command(form, kCannon0, kCannon3, 1);
    if (OnRankBeat(form, 80, 4)) FireFan(form);
  }
}

void ReturnToSweepHeight(Actor& form) {
  form.aux1 = ApproachValue(form.aux1, 0.04, 2.4);
  const double target = ScreenToWorldY(kSweepScreenY);
  form.posY = ApproachValue(form.posY, form.aux1, target);
  if (form.posY == target) form.phase = Form1Reaching;
}

void Sweep(Actor& form) {
  form.counter0 += 1;
  if (form.counter0 > kSweepFrames) StopForNewPhase(form, Form1Centring);
  if (OnRankBeat(form, 60, 8)) Command(form, kCannon0, kCannon3, 1);
  if (OnFlatBeat(form, 180, 30)) Command(form, kUpperLauncher, kLowerLauncher, 1);
  if (IsActive(form.parts2[kForm1RearSubCore]) && OnRankBeat(form, 80, 4)) FireFan(form);
  if (OnRankBeat(form, 80, 44)) form.parts2[kArmUnit].command = 1;
}

// Reaching, centring and retracting are the arm unit's work.
constexpr BossPhase kPhases[] = {
    {Form1Hover, Hover},
    {Form1Returning, ReturnToSweepHeight},
    {Form1Sweeping, Sweep},
};

void SetUpForm(short slot) {
  Actor& form = gActorPoolA[slot];
  StartForm(slot, {.hitKind = HitKindNone});
  form.velX = form.velY = 0;
  form.airFrames = 0;
  form.counter0 = 100;
  form.counter1 = form.counter2 = form.counter3 = 0;
  form.aux1 = form.aux2 = 0;
  PlaceBossParts(form.parts2, kParts, kForm1Parts);
  form.partCount1 = 0;
  form.partCount2 = kForm1Parts;
}

}  // namespace

void Stage5BossForm1(short slot) {
  RunStage5Form(slot, SetUpForm, kPhases, static_cast<short>(std::size(kPhases)));
}

// ---- Parts ----------------------------------------------------------------

namespace {

// The look of each part kind: hit kind, frame, draw margins, circles.
struct PartLook {
  int16_t hitKind;
  int frame;
  int drawMarginX, drawMarginY;
  HitCircle circles[6];
  int circleCount;
  short angle = -1;  // a fixed angle; -1 keeps the placed one
};

constexpr PartLook kArmLook = {
    HitKindShootableHarmful, 0, 160, 80,
    {{6, -115, -25}, {6, -115, 25}, {13, -97, -33}, {13, -97, 33}, {16, -56, -31}, {16, -56, 31}},
    6};
constexpr PartLook kEmitterLook = {
    HitKindShootableHarmful, 1, 0, 0,
    {{18, 13, -37}, {18, 13, 37}, {16, -24, -50}, {16, -24, 50}, {12, -54, -54}, {12, -54, 54}},
    6, kAngleLeft};
constexpr PartLook kRearLook = {
    HitKindShootableHarmful, 0, 96, 80,
    {{12, -53, -31}, {12, -53, 31}, {18, -3, -30}, {18, -3, 30}, {28, 39, -22}, {28, 39, 22}},
    6};
constexpr PartLook kSmallGunLook = {HitKindShootableHarmful, 0, 48, 48, {{5, 20, 0}, {3, 36, 0}}, 2};
constexpr PartLook kLauncherLook = {HitKindShootableHarmful, 0, 48, 48, {{18, 9, 0}}, 1};
constexpr PartLook kCannonLook = {HitKindHarmfulOnly, 0, 144, 144,
                                  {{10, 56, 0}, {7, 80, 0}, {6, 104, 0}, {5, 128, 0}}, 4};

// None of these parts can be shot down; their sub-cores destroy them.
void SetUpLook(ActorPart* parts, short index, const PartLook& look) {
  ActorPart& p = parts[index];
  SetUpPart(parts, index,
            {.hitKind = look.hitKind, .drawMarginX = look.drawMarginX,
             .drawMarginY = look.drawMarginY, .frame = look.frame});
  SetPartCircles(parts, index, look.circles, look.circleCount, false);
  p.aux1 = p.aux3 = 0;
  if (look.angle >= 0) p.angle = look.angle;
  p.baseAngle = p.angle;
}

// The common frame of every form-1 part: count, set up, run the active
// step, and burst once destroyed.
void RunForm1Part(Actor* pool, short slot, ActorPart* parts, short index, const PartLook& look,
                  void (*active)(Actor& form, ActorPart* parts, short index)) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpLook(parts, index, look);
  if (p.state == ActorStateActive) active(pool[slot], parts, index);
  ExplodeIfDestroyed(p);
}

// Offsets back to 0 at up to `speed`, in 0.05 steps; true once there.
bool ReturnAcrossToZero(ActorPart& p, double speed) {
  if (p.offsetAcross >= 0) {
    p.aux3 = ApproachValue(p.aux3, 0.05, -speed);
    p.offsetAcross += p.aux3;
    if (p.offsetAcross > 0) return false;
  } else {
    p.aux3 = ApproachValue(p.aux3, 0.05, speed);
    p.offsetAcross += p.aux3;
    if (p.offsetAcross < 0) return false;
  }
  p.offsetAcross = 0;
  p.aux3 = 0;
  return true;
}

bool ReturnAlongToZero(ActorPart& p, double speed) {
  p.aux1 = ApproachValue(p.aux1, 0.05, speed);
  p.offsetAlong += p.aux1;
  if (p.offsetAlong < 0) return false;
  p.offsetAlong = 0;
  p.aux1 = 0;
  return true;
}

// Across toward the player's height at up to `speed`.
void FollowPlayerAcross(ActorPart& p, double speed) {
  if (gPlayerY > p.posY) p.aux3 = ApproachValue(p.aux3, 0.05, speed);
  if (gPlayerY < p.posY) p.aux3 = ApproachValue(p.aux3, 0.05, -speed);
  p.offsetAcross += p.aux3;
}

// ---- Arm unit and laser emitter -------------------------------------------

constexpr double kArmReach = -400;

void MoveArm(Actor& form, ActorPart& p) {
  switch (form.phase) {
    case Form1Returning:
      p.aux1 = p.aux3 = 0;
      break;
    case Form1Reaching:
      p.aux1 = ApproachValue(p.aux1, 0.05, -4.8);
      p.offsetAlong += p.aux1;
      if (p.offsetAlong <= kArmReach) {
        p.offsetAlong = kArmReach;
        p.aux1 = 0;
        form.phase = Form1Sweeping;
      }
      break;
    case Form1Sweeping:
      FollowPlayerAcross(p, 2);
      break;
    case Form1Centring:
      if (ReturnAcrossToZero(p, 2)) form.phase = Form1Retracting;
      break;
    case Form1Retracting:
      if (ReturnAlongToZero(p, 3.2)) {
        form.phase = Form1Hover;
        RequestSoundEffect(SoundEffectMech);
      }
      break;
    case Form1Hover:
      ReturnAcrossToZero(p, 2);
      ReturnAlongToZero(p, 3.2);
      break;
    default:
      break;
  }
}

void ArmUnitStep(Actor& form, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const short slot = static_cast<short>(&form - gActorPoolA);
  SyncPartToOwner(gActorPoolA, slot, parts, index, 1);
  MoveArm(form, p);
  if (p.command > 0) {
    // Back toward the body.
    for (double dy : {-21.0, 21.0}) {
      SpawnEnemyBullet(BulletTypePointed, p.angle, ScaleBulletSpeed(2.8), p.posX + 8, p.posY + dy, 1);
    }
    p.command = 0;
  }
}

// The emitter rides the arm unit and goes, without a burst, when the arm
// does. Its last beam segment lets the form pick a new hop.
void LaserEmitterStep(Actor& form, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const short slot = static_cast<short>(&form - gActorPoolA);
  SyncPartToOwner(gActorPoolA, slot, parts, index, 1);
  const ActorPart& arm = parts[kArmUnit];
  p.posX = arm.posX;
  p.posY = arm.posY;
  if (!IsActive(arm)) {
    p.state = ActorStateFree;
    return;
  }
  LaserCycle cycle = CommonLaserCycle(154, 0);
  cycle.end = 1;
  const bool lastSegment = p.command == 2;
  RunLaserStep(gActorPoolA, slot, parts, index, cycle);
  if (lastSegment && p.command == 1) form.counter1 = 0;
}

}  // namespace

void Stage5BossArmUnitPart(Actor* pool, short slot, ActorPart* parts, short index) {
  if (parts[index].variant == kEmitterVariant) {
    RunForm1Part(pool, slot, parts, index, kEmitterLook, LaserEmitterStep);
  } else {
    RunForm1Part(pool, slot, parts, index, kArmLook, ArmUnitStep);
  }
}

// ---- Rear unit ------------------------------------------------------------

namespace {

constexpr double kRearReach = 80;

void MoveRearBack(ActorPart& p) {
  p.aux1 = ApproachValue(p.aux1, 0.05, 1.6);
  p.offsetAlong += p.aux1;
  if (p.offsetAlong >= kRearReach) {
    p.offsetAlong = kRearReach;
    p.aux1 = 0;
  }
}

// With the arm gone it stays back and keeps following the player.
void RearUnitStep(Actor& form, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const short slot = static_cast<short>(&form - gActorPoolA);
  SyncPartToOwner(gActorPoolA, slot, parts, index, 1);
  switch (form.phase) {
    case Form1Returning:
      p.aux1 = p.aux3 = 0;
      break;
    case Form1Reaching:
      MoveRearBack(p);
      break;
    case Form1Sweeping:
      FollowPlayerAcross(p, 0.8);
      break;
    case Form1Hover:
    case Form1Retracting:
    case Form1Centring:
      if (!IsActive(parts[kForm1ArmSubCore])) {
        MoveRearBack(p);
        FollowPlayerAcross(p, 0.8);
      } else {
        p.aux1 = ApproachValue(p.aux1, 0.05, -1.6);
        p.offsetAlong += p.aux1;
        if (p.offsetAlong <= 0) {
          p.offsetAlong = 0;
          p.aux1 = 0;
        }
        ReturnAcrossToZero(p, 2);
      }
      break;
    default:
      break;
  }
}

}  // namespace

void Stage5BossRearUnitPart(Actor* pool, short slot, ActorPart* parts, short index) {
  RunForm1Part(pool, slot, parts, index, kRearLook, RearUnitStep);
}

// ---- Small guns -----------------------------------------------------------

namespace {

constexpr int16_t kSmallGunLastCount = 13;

void SmallGunStep(Actor& form, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  if (SyncPartToPart(parts, kArmUnit, parts, index) == 0) return;
  switch (form.phase) {
    case Form1Hover: {
      int aim = AngleToPoint(p.posX, p.posY, gPlayerX, gPlayerY);
      aim = p.variant == 0 ? ClampAngleToArc(aim, 512, 576, 0) : ClampAngleToArc(aim, 448, 512, 0);
      if (p.command == 0) p.angle = static_cast<int16_t>(TurnAngleToward(aim, p.angle, 4));
      break;
    }
    case Form1Retracting:
    case Form1Centring:
    case Form1Returning:
    case Form1Sweeping:
      p.angle = static_cast<int16_t>(TurnAngleToward(kAngleLeft, p.angle, 4));
      break;
    default:
      break;
  }
  if (p.command <= 0) return;
  // Three shots, on counts 4, 8 and 12.
  p.command = static_cast<int16_t>(p.command + 1);
  if (p.command % 4 == 0) {
    SpawnEnemyBullet(BulletTypePointed, p.angle, ScaleBulletSpeed(4.4),
                     RotateOffsetX(p.posX, 44, 0, p.angle), RotateOffsetY(p.posY, 44, 0, p.angle), 1);
  }
  if (p.command > kSmallGunLastCount) p.command = 0;
}

}  // namespace

void Stage5BossSmallGunPart(Actor* pool, short slot, ActorPart* parts, short index) {
  RunForm1Part(pool, slot, parts, index, kSmallGunLook, SmallGunStep);
}

// ---- Missile launchers ----------------------------------------------------

namespace {

void LauncherStep(Actor& form, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  if (SyncPartToPart(parts, kArmUnit, parts, index) == 0) return;
  const bool upper = p.variant == 0;
  if (form.phase >= Form1Hover && form.phase <= Form1Centring) {
    p.angle = static_cast<int16_t>(TurnAngleToward(upper ? 640 : 384, p.angle, 4));
  } else if (form.phase == Form1Sweeping) {
    p.angle = static_cast<int16_t>(TurnAngleToward(upper ? kAngleUp : kAngleDown, p.angle, 4));
  }
  if (p.command <= 0) return;
  SpawnActorC(RotateOffsetX(p.posX, -8, -8, p.angle), RotateOffsetY(p.posY, -8, -8, p.angle),
              PoolCTypeHomingMissile, p.angle);
  p.recoil = 8;
  p.command = 0;
}

}  // namespace

void Stage5BossMissileLauncherPart(Actor* pool, short slot, ActorPart* parts, short index) {
  RunForm1Part(pool, slot, parts, index, kLauncherLook, LauncherStep);
}

// ---- Long cannons ---------------------------------------------------------

namespace {

void CannonStep(Actor& form, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  if (SyncPartToPart(parts, kRearUnit, parts, index) == 0) return;
  static constexpr short kSpread[] = {608, 512, 512, 416};
  static constexpr short kFolded[] = {960, 1020, 4, 64};
  const short variant = p.variant;
  bool turns = true;
  short target = kSpread[variant];
  if (form.phase >= Form1Hover && form.phase <= Form1Centring) {
    if (IsActive(parts[kForm1ArmSubCore])) target = kFolded[variant];
  } else if (form.phase != Form1Sweeping) {
    turns = false;
  }
  if (turns) p.angle = static_cast<int16_t>(TurnAngleToward(target, p.angle, 8));
  // All four fire only while cannon 1 points straight left.
  if (parts[kCannon1].angle != kAngleLeft) p.command = 0;
  if (p.command <= 0) return;
  SpawnEnemyBullet(BulletTypeLarge, p.angle, ScaleBulletSpeed(4.4),
                   RotateOffsetX(p.posX, 138, 0, p.angle), RotateOffsetY(p.posY, 138, 0, p.angle), 1);
  p.command = 0;
}

}  // namespace

void Stage5BossLongCannonPart(Actor* pool, short slot, ActorPart* parts, short index) {
  RunForm1Part(pool, slot, parts, index, kCannonLook, CannonStep);
}
