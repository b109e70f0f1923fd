#include "stages/common/boss_protocol.h"

#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/collisions.h"
#include "engine/effects.h"
#include "engine/items.h"
#include "shell/game_state.h"
#include "shell/sound.h"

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
  RequestSoundEffect(SoundEffectBossDeath);
  SpawnEffect(EffectTypeShockwave, boss.posX, boss.posY, 0, 0, 0);
  StartScreenShake(kFinalShakeFrames);
  SpawnHugeExplosion(boss.posX + 30, boss.posY - 30, 1);
  boss.state = ActorStateFree;
}

}  // namespace

void RegisterBoss(Actor& boss) {
  gActiveBossType = static_cast<short>(boss.type);
  gMusicPhase = MusicTrackWarning;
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
    core.state = ActorStateDying;
    SpawnLargeExplosion(core.posX, core.posY, 1, -1);
    pool[slot].state = ActorStateDestroyed;
    return;
  }
  PlacePartOnOwner(pool, slot, parts, index, 0);
  core.state = pool[slot].state;
}

// The dying step runs in the same call that enters it, so the parts the
// boss clears never see it dying.
bool RunBossDeath(Actor* pool, short slot, const BossDeath& death) {
  Actor& boss = pool[slot];
  if (boss.state == ActorStateDestroyed) {
    SpawnLargeExplosion(boss.posX, boss.posY, 1, -1);
    boss.state = ActorStateDying;
    boss.frameCounter = 0;
  }
  if (boss.state != ActorStateDying) return false;
  if (death.clearParts != nullptr) death.clearParts(boss);
  boss.velX = gCosineTable[WrapAngle(boss.heading)] * boss.speed;
  boss.velY = gSineTable[WrapAngle(boss.heading)] * boss.speed;
  boss.speed = ApproachValue(boss.speed, kDyingBrake, 0);
  boss.posX += boss.velX + gScrollStepX;
  boss.posY += boss.velY + gScrollStepY;
  if (boss.frameCounter == kBossDeathFrames) {
    EndBossFight(boss);
  } else if (death.explode != nullptr) {
    death.explode(boss);
  }
  return true;
}
