// The stage-5 boss's form chain and the core every form carries.
//
// Form body fields the chain uses: phase kFormPhaseEntering, then
// kFormPhaseBraking, then the form's own phases (a dying core writes
// kFormPhaseHover); speed and heading the flight in and the dying drift;
// frameCounter restarts at 0 when braking ends and when the death starts.
// Core fields: command the time-out count; frame 0 open to 5 shut, -1 once
// destroyed; variant which form's core it is (boss_chain.h).
#include "stages/stage5/boss_chain.h"

#include "core/game_state.h"
#include "core/sound.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/items.h"
#include "engine/stage_script.h"
#include "stages/common/boss_protocol.h"
#include "stages/common/part_steps.h"
#include "stages/stage5/stage5_handlers.h"
#include "stages/stage5/stage5_types.h"

namespace {

// What differs between the forms.
struct FormRules {
  double entryOffsetX;  // added to the spawn x
  short firstPhase;     // the phase braking ends in
  bool longDeath;       // 160 dying frames; else 80
  bool dropsUnlock;     // the unlock item at dying frame 80
};

constexpr FormRules kFormRules[] = {
    {160, kFormPhaseHover, false, false},  // form 1
    {128, kFormPhaseHover, true, false},   // form 2
    {180, kFormPhaseHover, true, false},   // form 3
    {180, kFormPhaseHover, true, true},    // form 4
    {280, -5, true, true},                 // form 5
};

const FormRules& RulesOf(const Actor& form) { return kFormRules[form.type - Stage5PoolATypeBossForm1]; }

constexpr double kEntrySpeed = 6.4;
constexpr double kBrakeStep = 0.2;
constexpr double kEntryScreenX = 640;
constexpr double kEntryScreenY = 200;
// Braking starts once the body has passed this screen x.
constexpr double kBrakeScreenX = 620;

constexpr int kShortDeathFrames = 80;
constexpr int kLongDeathFrames = 160;
// Frame of the long death that blasts the body apart and hides it.
constexpr int kLongDeathBlast = 80;

// The form that ends the stage: form 4 on easy and normal, else form 5.
int LastFormType() {
  return GetDifficulty() > DifficultyNormal ? Stage5PoolATypeBossForm5 : Stage5PoolATypeBossForm4;
}

// The form's slot is freed first, so the next form always finds one; it
// lies at or below this slot and is set up in the next frame's walk.
void SpawnNextForm(Actor& form) {
  form.state = ActorStateFree;
  SpawnActorA(ScreenToWorldX(kEntryScreenX), ScreenToWorldY(kEntryScreenY), form.type + 1, 0, -1,
              1);
}

void HandOnToNextForm(Actor& form) {
  gStageCountdown = form.type + 1;
  SpawnNextForm(form);
}

// The last form stays in its slot, hidden, until the stage clear ends.
void ClearStage() {
  gStageClearTimer = 2;
  gMusicPhase = MusicTrackNone;
  StopMusicTrack();
}

void RunShortDeath(Actor& form) {
  if (form.frameCounter == 1) BlastBossApart(form);
  // The body stays drawn until it is freed.
  if (form.frameCounter == kShortDeathFrames) HandOnToNextForm(form);
}

void RunLongDeath(Actor& form) {
  const int frame = form.frameCounter;
  if (frame < kLongDeathBlast && frame % 8 == 0) {
    SpawnMediumExplosionInBox(form.posX, form.posY, 128, 128);
  }
  if (frame == kLongDeathBlast) {
    BlastBossApart(form);
    form.frame = -1;
    if (RulesOf(form).dropsUnlock && gUnlockCode > 0) SpawnItem(ItemUnlock, form.posX, form.posY);
  }
  if (frame != kLongDeathFrames) return;
  if (form.type >= LastFormType()) {
    ClearStage();
  } else {
    HandOnToNextForm(form);
  }
}

}  // namespace

bool PassOnToLaterForm(short slot) {
  Actor& form = gActorPoolA[slot];
  // Also when passing on: the map's cell must not bring form 1 back.
  if (form.type == Stage5PoolATypeBossForm1) gActiveBossType = static_cast<short>(form.type);
  if (form.type == Stage5PoolATypeBossForm5 || form.type >= gStageCountdown) return false;
  SpawnNextForm(form);
  return true;
}

void StartForm(short slot, BodySetUp body) {
  Actor& form = gActorPoolA[slot];
  body.cullMarginX = body.cullMarginY = -1;
  body.keepsFrameCounter = true;
  SetUpBody(gActorPoolA, slot, body);
  form.scoreValue = -1;
  form.speed = kEntrySpeed;
  form.heading = kAngleLeft;
  form.angle = 0;
  form.posX += RulesOf(form).entryOffsetX;
  form.posY = ScreenToWorldY(kEntryScreenY);
  form.phase = kFormPhaseEntering;
  // A later form keeps the boss music the chain already plays.
  if (gMusicPhase == MusicTrackMain) gMusicPhase = MusicTrackWarning;
}

void RunFormEntry(Actor& form) {
  if (form.phase == kFormPhaseEntering || form.phase == kFormPhaseBraking) {
    SteerBossByHeading(form);
  }
  MoveBossWithView(form);
  if (form.phase == kFormPhaseEntering && ScreenToWorldX(kBrakeScreenX) > form.posX) {
    form.phase = kFormPhaseBraking;
  }
  if (form.phase == kFormPhaseBraking) {
    form.speed = ApproachValue(form.speed, kBrakeStep, 0);
    if (form.speed <= 0) {
      form.frameCounter = 0;
      form.phase = RulesOf(form).firstPhase;
    }
  }
}

void StartFormCoreTimeOut(const Actor& form, ActorPart& core, int limit) {
  StartCoreTimeOut(form, core, limit + 1);
}

bool RunFormDeath(short slot) {
  Actor& form = gActorPoolA[slot];
  if (!EnterBossDeath(form)) return false;
  const FormRules& rules = RulesOf(form);
  // The last form has handed the stage over and waits, hidden.
  if (rules.longDeath && form.frameCounter > kLongDeathFrames) return true;
  SteerBossByHeading(form);
  form.speed = ApproachValue(form.speed, kBrakeStep, 0);
  MoveBossWithView(form);
  if (rules.longDeath) {
    RunLongDeath(form);
  } else {
    RunShortDeath(form);
  }
  return true;
}

void RunStage5Form(short slot, void (*setUp)(short slot), const BossPhase* phases, short count,
                   void (*afterPhase)(Actor& form)) {
  Actor& form = gActorPoolA[slot];
  if (form.state == ActorStateSpawned) {
    if (!PassOnToLaterForm(slot)) setUp(slot);
    return;
  }
  if (RunFormDeath(slot)) return;
  if (form.state != ActorStateActive) return;
  RunFormEntry(form);
  RunBossPhase(phases, count, form);
  if (afterPhase != nullptr) afterPhase(form);
}

// ---- Core -----------------------------------------------------------------

namespace {

bool IsSubCore(const ActorPart& core) { return core.variant >= kCoreVariantRearSubCore; }

int CoreHitPoints(short variant) {
  if (variant == kCoreVariantSingle) return 5100;
  if (variant == kCoreVariantHeavy) return 6000;
  return 4750;
}

void SetUpCore(const Actor& form, ActorPart* parts, short index) {
  ActorPart& core = parts[index];
  SetUpPart(parts, index,
            {.hitPoints = CoreHitPoints(core.variant), .radius = 32,
             .hitKind = HitKindShootableHarmful, .drawMarginX = 16, .drawMarginY = 16});
  SetPartHitCircle(parts, index, 1, 16, -38, 0);
  if (core.variant == kCoreVariantArmSubCore) SetPartHitCircle(parts, index, 2, 16, -70, 0);
  // Only the last form's core earns the stage's weapon unlock.
  core.unlockValue = static_cast<int16_t>(form.type == LastFormType() ? 2 : 0);
}

// A sub-core takes the unit it sits on with it; the form dies with the
// last of them, its death centred on that sub-core.
void DestroyCore(Actor& form, ActorPart* parts, ActorPart& core) {
  core.state = ActorStateDying;
  SpawnLargeExplosion(core.posX, core.posY, 1, -1);
  form.phase = kFormPhaseHover;
  if (!IsSubCore(core)) {
    form.state = ActorStateDestroyed;
    return;
  }
  if (parts[kForm1RearSubCore].state != ActorStateActive &&
      parts[kForm1ArmSubCore].state != ActorStateActive) {
    form.state = ActorStateDestroyed;
    form.posX = core.posX;
    form.posY = core.posY;
  }
  parts[core.linkedPart].state = ActorStateDestroyed;
}

}  // namespace

void Stage5BossCorePart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& core = parts[index];
  Actor& form = pool[slot];
  core.frameCounter = NextFrameCount(core.frameCounter);
  if (core.state == ActorStateSpawned) SetUpCore(form, parts, index);
  if (core.state == ActorStateActive) {
    if (IsSubCore(core)) {
      SyncPartToPart(parts, core.linkedPart, parts, index);
    } else {
      SyncPartToOwner(pool, slot, parts, index, 1);
      core.angle = form.angle;
    }
    // The destruction follows in the next call.
    if (core.command > 0) StepBossCoreTimeOut(core);
  } else if (core.state == ActorStateDestroyed) {
    DestroyCore(form, parts, core);
  } else if (core.state == ActorStateDying) {
    PlacePartOnOwner(pool, slot, parts, index, 0);
    if (!IsSubCore(core)) {
      core.state = form.state;
    } else if (form.state != ActorStateActive) {
      core.state = ActorStateFree;
    }
  }
  if (core.state >= ActorStateDestroyed) core.frame = -1;
}
