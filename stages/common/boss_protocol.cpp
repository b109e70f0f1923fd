#include "stages/common/boss_protocol.h"

#include "core/game_state.h"
#include "core/sound.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/collisions.h"
#include "engine/effects.h"
#include "engine/items.h"

namespace {

// A core shuts in five 4-frame steps; shut, it takes no more damage.
constexpr int kCoreShutFrame = 5;
// Frames of the closing before the core destroys itself.
constexpr int kCoreTimeOutFrames = 180;

constexpr double kDyingBrake = 0.2;
constexpr int kFinalShakeFrames = 60;

// The last dying frame: the stage clear starts counting, the unlock item
// drops when the player destroyed the core in this life, the music stops
// and the shockwave clears the screen.
void EndBossFight(Actor& boss) {
  gStageClearTimer = 2;
  if (gUnlockCode > 0) SpawnItem(ItemUnlock, boss.posX, boss.posY);
  gMusicPhase = MusicTrackNone;
  StopMusicTrack();
  BlastBossApart(boss);
  boss.state = ActorStateFree;
}

void BlowUpCore(ActorPart& core) {
  core.state = ActorStateDying;
  SpawnLargeExplosion(core.posX, core.posY, 1, -1);
}

}  // namespace

void BlastBossApart(const Actor& boss) {
  BlastBossApartAt(boss.posX, boss.posY, boss.posX + 30, boss.posY - 30);
}

void BlastBossApartAt(double shockX, double shockY, double hugeX, double hugeY) {
  RequestSoundEffect(SoundEffectBossDeath);
  SpawnEffect(EffectTypeShockwave, shockX, shockY, 0, 0, 0);
  StartScreenShake(kFinalShakeFrames);
  SpawnHugeExplosion(hugeX, hugeY, 1);
}

void PlaceBossParts(ActorPart* parts, const BossPartPlace* places, short count) {
  for (short i = 0; i < count; ++i) {
    const BossPartPlace& place = places[i];
    InitPart(parts, i, place.kind, place.along, place.across, place.angle, 0);
    parts[i].variant = place.variant;
    parts[i].linkedPart = place.linkedPart;
  }
}

void SteerBossByHeading(Actor& boss) {
  boss.velX = gCosineTable[WrapAngle(boss.heading)] * boss.speed;
  boss.velY = gSineTable[WrapAngle(boss.heading)] * boss.speed;
}

void MoveBossWithView(Actor& boss) {
  boss.posX += boss.velX + gScrollStepX;
  boss.posY += boss.velY + gScrollStepY;
}

void RunBossPhase(const BossPhase* table, short count, Actor& boss) {
  for (short i = 0; i < count; ++i) {
    if (table[i].phase == boss.phase) {
      table[i].step(boss);
      return;
    }
  }
}

void RegisterBoss(Actor& boss, BossMusic music) {
  gActiveBossType = static_cast<short>(boss.type);
  if (music == BossMusic::StartWarning) gMusicPhase = MusicTrackWarning;
  boss.cullMarginX = -1;
  boss.cullMarginY = -1;
}

void StepBossCoreTimeOut(ActorPart& core) {
  if (core.frameCounter % 4 == 0 && core.frame < kCoreShutFrame) ++core.frame;
  if (core.frame == kCoreShutFrame) core.hitPoints = -1;
  core.command = static_cast<int16_t>(core.command + 1);
  if (core.command > kCoreTimeOutFrames) core.state = ActorStateDestroyed;
}

void FinishBossCoreStep(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& core = parts[index];
  if (core.state == ActorStateDestroyed) {
    BlowUpCore(core);
    pool[slot].state = ActorStateDestroyed;
    return;
  }
  PlacePartOnOwner(pool, slot, parts, index, 0);
  // A core already blown up does not take a destroyed state back from a
  // boss whose death another part restarted: that would burst it again and
  // restart the death once more.
  if (core.state == ActorStateDying && pool[slot].state == ActorStateDestroyed) return;
  core.state = pool[slot].state;
}

bool EnterBossDeath(Actor& boss) {
  if (boss.state == ActorStateDestroyed) {
    SpawnLargeExplosion(boss.posX, boss.posY, 1, -1);
    boss.state = ActorStateDying;
    boss.frameCounter = 0;
  }
  return boss.state == ActorStateDying;
}

// The dying step runs in the same call that enters it, so the parts the
// boss clears never see it dying.
bool RunBossDeath(Actor* pool, short slot, const BossDeath& death) {
  Actor& boss = pool[slot];
  if (!EnterBossDeath(boss)) return false;
  if (death.clearParts != nullptr) death.clearParts(boss);
  SteerBossByHeading(boss);
  boss.speed = ApproachValue(boss.speed, kDyingBrake, 0);
  MoveBossWithView(boss);
  if (boss.frameCounter == kBossDeathFrames) {
    EndBossFight(boss);
  } else if (death.explode != nullptr) {
    death.explode(boss);
  }
  return true;
}

void SetUpCoreBossBody(Actor& boss) {
  boss.hitPoints = boss.maxHitPoints = boss.scoreValue = -1;
  boss.velX = boss.velY = 0;
}

void StartCoreTimeOut(const Actor& boss, ActorPart& core, int startFrame) {
  if (core.command == 0 && boss.frameCounter >= startFrame) core.command = 1;
}

// A core that died first waits and repeats the test on each call, so it
// may set the boss to state 3 once more in the frame after the last core
// did; the boss then starts its death again.
void RunCoreDeath(Actor& boss, ActorPart& core, short cores) {
  if (core.state == ActorStateDestroyed) {
    boss.hitPoints -= 1;
    BlowUpCore(core);
  }
  if (core.state != ActorStateDying) return;
  core.frame = -1;
  if (boss.hitPoints <= -1 - cores) {
    boss.state = ActorStateDestroyed;
    core.state = ActorStateFree;
  }
}

void ExplodeBossInBoxes(Actor& boss) {
  if (boss.frameCounter % 8 == 0) SpawnMediumExplosionInBox(boss.posX, boss.posY, 128, 128);
  if (boss.frameCounter % 12 == 0) SpawnLargeExplosionInBox(boss.posX, boss.posY, 240, 240);
}

bool RunCoreBossDeath(Actor* pool, short slot) {
  static constexpr BossDeath kDeath = {nullptr, ExplodeBossInBoxes};
  return RunBossDeath(pool, slot, kDeath);
}
