// The rules every stage boss shares: registration at set-up, cores that end
// the fight when destroyed or timed out, and the 80-frame death that hands
// over to the stage-clear countdown.
//
// Stage 1 and 2 bosses have one core that takes the boss with it
// (FinishBossCoreStep) and their own dying explosions.
//
// A boss of stages 3 to 6 uses them like this:
//   set-up (state 1):  RegisterBoss(boss); SetUpCoreBossBody(boss); then its
//                      own fields and parts.
//   every call:        if (RunCoreBossDeath(gActorPoolA, slot)) return;
//                      (states 3 and 4: drift, box explosions, hand-off)
//   active (state 2):  its phase step, then for each core
//                      StartCoreTimeOut(boss, core) (command 1 from frame
//                      kCoreTimeOutStart on).
// and each of its cores, in its part handler:
//   active:            place and turn itself, then
//                      if (core.command > 0) StepBossCoreTimeOut(core);
//   every call, last:  keep the angle with the body, then
//                      RunCoreDeath(owner, core, number of cores).
// The body's hit points then count the dead cores down from -1; the last
// core to die sets the boss to state 3, and the boss's death runs from its
// next call. A boss that differs (another core count, another time-out,
// another death) passes its own values or calls RunBossDeath with its own
// BossDeath.
#pragma once

#include "engine/actors.h"

// Where a boss's part starts: its kind, offsets along and across, angle,
// variant, and the part of the same array it hangs from (-1: the boss).
struct BossPartPlace {
  int kind;
  double along, across;
  short angle;
  short variant;
  short linkedPart = -1;
};

// Sets up a boss's part array from its table (the count of entries).
void PlaceBossParts(ActorPart* parts, const BossPartPlace* places, short count);

// Velocity = speed along the heading.
void SteerBossByHeading(Actor& boss);
// The boss moves by its velocity, with the view.
void MoveBossWithView(Actor& boss);

// A boss's phases: one function per phase, found through a small table.
struct BossPhase {
  short phase;
  void (*step)(Actor& boss);
};

// Runs the step of the boss's phase; a phase not in the table does nothing.
void RunBossPhase(const BossPhase* table, short count, Actor& boss);

// At the boss's set-up: the map places it no second time while it lives,
// the warning music starts (unless an earlier enemy already started it),
// and it is never freed for distance.
enum class BossMusic { StartWarning, LeaveAsItIs };
void RegisterBoss(Actor& boss, BossMusic music = BossMusic::StartWarning);

// One frame of a core whose time-out has begun: it closes in 4-frame steps
// (no longer damageable once shut), and 180 frames on it is destroyed as a
// kill would destroy it, with no score and no unlock.
void StepBossCoreTimeOut(ActorPart& core);

// The end of every core step: a destroyed core blows up and takes the boss
// with it; otherwise it sits on the boss and follows its state.
void FinishBossCoreStep(Actor* pool, short slot, ActorPart* parts, short index);

// What differs between the bosses in their timed death.
struct BossDeath {
  void (*clearParts)(Actor& boss);  // every dying frame, the first included; may be null
  void (*explode)(Actor& boss);     // every dying frame but the last
};

// The boss's last blast: the death sound, the bullet-clearing shockwave,
// a 60-frame shake and a huge explosion up and right of its centre.
void BlastBossApart(const Actor& boss);
// The same with the shockwave and the huge explosion where the boss says.
void BlastBossApartAt(double shockX, double shockY, double hugeX, double hugeY);

// A destroyed boss (state 3) bursts and starts dying, timed from frame 0.
// True while it is dying, the frame of the burst included.
bool EnterBossDeath(Actor& boss);

// Frames of the timed death before the boss frees itself.
constexpr int kBossDeathFrames = 80;

// States 3 and 4 of the boss body. Returns true while the boss is destroyed
// or dying (the caller then does nothing else this frame).
bool RunBossDeath(Actor* pool, short slot, const BossDeath& death);

// ---- Bosses whose body counts its dead cores ----

// The boss's own frame count at which its cores start timing out.
constexpr int kCoreTimeOutStart = 4800;

// The body takes no damage and does not move by itself; its hit points
// start the dead-core count at -1.
void SetUpCoreBossBody(Actor& boss);

// Every active frame, after the phase step: the core starts its time-out
// once the boss has lived kCoreTimeOutStart frames, whatever the core's
// state.
void StartCoreTimeOut(const Actor& boss, ActorPart& core, int startFrame = kCoreTimeOutStart);

// The last step of every core call: a destroyed core blows up, adds itself
// to the boss's dead-core count and hides; a dead core waits until `cores`
// cores are dead, then sets the boss to state 3 and frees itself.
void RunCoreDeath(Actor& boss, ActorPart& core, short cores);

// Medium explosions in a 128 px box every 8 dying frames, large ones in a
// 240 px box every 12.
void ExplodeBossInBoxes(Actor& boss);

// RunBossDeath with the box explosions and no parts cleared: the parts end
// through their own handlers.
bool RunCoreBossDeath(Actor* pool, short slot);
