// The stage-5 boss is a chain of forms, pool-A types 10 to 14, that share
// one core part kind and pass the fight on to each other. gStageCountdown
// holds the type of the first form not yet destroyed; it survives a death
// of the player, so after a respawn the map's form 1 hands on, one form
// per frame, until the form being fought comes back.
//
// A form's handler is RunStage5Form(slot, its set-up, its phase table),
// which does this:
//   set-up (state 1):  if (PassOnToLaterForm(slot)) return;
//                      then the form's set-up, which calls
//                      StartForm(slot, body) (body, entry place, music),
//                      then sets its own fields and parts.
//   every call:        if (RunFormDeath(slot)) return;   (states 3 and 4)
//   active (state 2):  RunFormEntry(boss);  (flight in, braking; sets
//                      the first fighting phase and frame counter 0)
//                      then its phase step (RunBossPhase), which in its
//                      time-out phase calls StartFormCoreTimeOut(boss, core).
// Its core is a part of kind Stage5PartKindBossCore (Stage5BossCorePart)
// with the variant of the form's table below; a destroyed core sets the
// form's phase to kFormPhaseHover and its state to 3, and RunFormDeath
// then plays the form's death and spawns the next form (or, for the last
// form of the difficulty, starts the stage clear).
#pragma once

#include "engine/actors.h"
#include "stages/common/part_steps.h"
#include "stages/stage5/stage5_types.h"

// Phases every form shares: flying in, braking, and the phase a dying core
// writes (the first fighting phase of forms 1 to 4).
constexpr short kFormPhaseEntering = 0;
constexpr short kFormPhaseBraking = -4;
constexpr short kFormPhaseHover = -3;

// Core variants: forms 2 and 5, forms 3 and 4, and form 1's two sub-cores
// (on its rear unit and on its arm), which hang from the unit they sit on.
constexpr short kCoreVariantSingle = 0;
constexpr short kCoreVariantHeavy = 1;
constexpr short kCoreVariantRearSubCore = 100;
constexpr short kCoreVariantArmSubCore = 101;

// Form 1's sub-cores sit at these entries of its second part array.
constexpr short kForm1RearSubCore = 5;
constexpr short kForm1ArmSubCore = 11;

// Frames of a form's fight before its core starts closing.
constexpr int kFormTimeOut = 4800;
constexpr int kLastFormTimeOut = 6400;

// The first call of a form: forms 1 to 4 whose type is already behind
// the chain's progress free their slot and spawn the next form at screen
// (640, 200); form 1 also claims the boss slot of the map. True when the
// form passed on (the caller stops there).
bool PassOnToLaterForm(short slot);

// The body every form starts with: active with the form's hit circles,
// hit kind, draw margins and frame, undamageable, flying left at 6.4 from
// its entry place (x moved by the form's entry offset, screen y 200),
// phase kFormPhaseEntering, never freed for distance; the warning music
// starts when none was asked for yet.
void StartForm(short slot, BodySetUp body);

// Flight in and braking, then the first fighting phase with the frame
// counter at 0. Moves the body by its velocity with the screen in every
// phase: the phase steps set the velocity after phase -4.
void RunFormEntry(Actor& form);

// The core starts its time-out once the form's frame counter is past the
// limit (kFormTimeOut, or kLastFormTimeOut for form 5).
void StartFormCoreTimeOut(const Actor& form, ActorPart& core, int limit = kFormTimeOut);

// States 3 and 4 of a form: its death sequence, the hand-on to the next
// form or the stage clear. True while destroyed or dying.
bool RunFormDeath(short slot);

struct BossPhase;

// A form's whole handler: the chain test and the form's set-up, the death,
// the entry and the step of its phase, then the form's own step of every
// active frame (afterPhase, if any).
void RunStage5Form(short slot, void (*setUp)(short slot), const BossPhase* phases, short count,
                   void (*afterPhase)(Actor& form) = nullptr);
