// Stress of the actor and effect walks: all four actor pools full, every
// actor with both part arrays full, the effect pool kept full, walked for
// 10,000 frames without drawing. Then the same with the combat pools kept
// full as well: all 139 player shots and all 256 enemy bullets, so that
// every actor is tested against every shot and every bullet against the
// ship and the special shots. Prints the frames per second of each, and a
// digest of the state each run leaves, so that a faster build can be shown
// to do the very same work.
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/handler_tables.h"
#include "engine/hit_geometry.h"
#include "engine/shot_types.h"
#include "engine/weapons.h"
#include "tests/support/state_digest.h"

namespace {

constexpr int kFrames = 10000;
constexpr int kCombatFrames = 2000;

// Stand-ins for the type handlers: set up, then circle the player while
// keeping hit circles on the body, as the real enemies do.
void CirclingActor(Actor* pool, short slot) {
  Actor& a = pool[slot];
  if (a.state == 1) {
    a.state = 2;
    a.speed = 1.5;
    a.cullMarginX = a.cullMarginY = -1;
    ClearActorHitCircles(pool, slot);
    SetActorHitCircle(pool, slot, 0, 12, 0, 0);
    SetActorHitCircle(pool, slot, 1, 8, 16, 0);
  }
  HomeTowardPlayer(pool, slot, 6);
}
void PoolAActor(short slot) { CirclingActor(gActorPoolA, slot); }
void PoolBActor(short slot) { CirclingActor(gActorPoolB, slot); }
void PoolCActor(short slot) { CirclingActor(gActorPoolC, slot); }
void PoolDActor(short slot) { CirclingActor(gActorPoolD, slot); }

// Parts ride on their owner like wheels and legs.
void RidingPart(Actor* pool, short slot, ActorPart* parts, short index) {
  UpdateWalkerLegPart(pool, slot, parts, index, 4, 8, 0);
}

void FillPool(Actor* pool, int count, int type) {
  for (short slot = 0; slot < count; ++slot) {
    ResetActor(pool, slot, type, 0);
    Actor& a = pool[slot];
    a.hitPoints = -1;  // shots stop on them and they stay to be hit again
    a.posX = 40 + (slot * 37) % 560;
    a.posY = 40 + (slot * 53) % 320;
    a.heading = static_cast<int16_t>((slot * 97) % 1024);
    for (short i = 0; i < kParts1Count; ++i) {
      InitPart(a.parts1, i, 0, i % 7 * 4 - 12, i % 5 * 3 - 6, 0, 0);
    }
    for (short i = 0; i < kParts2Count; ++i) {
      InitPart(a.parts2, i, 0, i % 9 * 3 - 12, i % 4 * 4 - 6, 0, 0);
    }
    a.partCount1 = kParts1Count;
    a.partCount2 = kParts2Count;
  }
}

// Explosions until every effect slot is taken again.
void RefillEffects(int frame) {
  while (FindFreeEffectSlot() >= 0) {
    SpawnSmallExplosion(100 + frame % 400, 100 + frame % 200, 1, -1);
  }
}

// Every free shot slot gets a shot again: plain, homing (which makes the
// hit code track targets) and charge missiles in the special slots.
void RefillPlayerShots(int frame) {
  for (short slot = 0; slot < kPlayerShotCount; ++slot) {
    if (IsShotSlotFree(slot) == 0) continue;
    const int type = slot < kSubShotFirst      ? ShotTypeSpread
                     : slot < kSpecialShotFirst ? ShotTypeHoming
                                                : ShotTypeChargeMissile;
    SpawnPlayerShot(slot, type, (slot * 37 + frame) % 1024, slot % 3, 40 + (slot * 13) % 560,
                    40 + (slot * 29) % 320, 0);
  }
}

void RefillEnemyBullets(int frame) {
  static constexpr int kTypes[3] = {BulletTypeSmallRound, BulletTypePointed, BulletTypeTwin};
  for (int i = 0; i < kEnemyBulletCount; ++i) {
    if (gEnemyBullets[i].state != 0) continue;
    SpawnEnemyBullet(kTypes[i % 3], i * 53 + frame, 2.0, 20 + (i * 41) % 600, 20 + (i * 23) % 360, 0);
  }
}

int LiveActors() {
  int live = 0;
  for (const Actor* pool : {gActorPoolA, gActorPoolB, gActorPoolC, gActorPoolD}) {
    const int count = pool == gActorPoolB ? kPoolBCount : kPoolACount;
    for (int slot = 0; slot < count; ++slot) live += pool[slot].state != 0 ? 1 : 0;
  }
  return live;
}

void FillActorPools() {
  FillPool(gActorPoolA, kPoolACount, 0);
  FillPool(gActorPoolB, kPoolBCount, 0);
  FillPool(gActorPoolC, kPoolCCount, 0);
  FillPool(gActorPoolD, kPoolDCount, 4);
}

}  // namespace

int main() {
  BuildSineTables();
  ClearAllPools();
  gStageNumber = 1;  // pool D is walked on stage 1
  gCameraLeft = 0;
  gCameraRight = 640;
  gCameraTop = 0;
  gCameraBottom = 400;
  gPlayerX = 320;
  gPlayerY = 200;

  gPoolAHandlers[0] = PoolAActor;
  gPoolBHandlers[0] = PoolBActor;
  gPoolCHandlers[0] = PoolCActor;
  gPoolDHandlers[4] = PoolDActor;
  gPartHandlers[0] = RidingPart;
  const short radius[3] = {6, 3, 3};
  const short offsetX[3] = {0, 9, -9};
  for (int i = 0; i < 3; ++i) {
    gPlayerHitRadius[i] = radius[i];
    gPlayerHitOffsetX[i] = offsetX[i];
    gPlayerHitOffsetY[i] = 0;
  }
  FillActorPools();
  RefillEffects(0);

  const auto start = std::chrono::steady_clock::now();
  for (int frame = 1; frame <= kFrames; ++frame) {
    UpdateActors();
    UpdateEffects();
    RefillEffects(frame);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf("pool_stress: %d frames, %d actors with %d parts each, %d effects: %.3f s, "
              "%.0f frames per second\n",
              kFrames, LiveActors(), kParts1Count + kParts2Count, kEffectCount, seconds,
              kFrames / seconds);
  std::printf("  state digest %016llx\n", static_cast<unsigned long long>(EveryRecordDigest()));

  // The ship is kept alive and unshielded so that every contact test runs.
  ClearAllPools();
  FillActorPools();
  RefillEffects(0);
  int shots = 0;
  int bullets = 0;
  const auto combatStart = std::chrono::steady_clock::now();
  for (int frame = 1; frame <= kCombatFrames; ++frame) {
    gDeathTimer = 0;
    gShieldState = 0;
    RefillPlayerShots(frame);
    RefillEnemyBullets(frame);
    for (const PlayerShot& s : gPlayerShots) shots += s.state != 0 ? 1 : 0;
    for (const EnemyBullet& b : gEnemyBullets) bullets += b.state != 0 ? 1 : 0;
    UpdatePlayerShots();
    UpdateActors();
    UpdateEnemyBullets();
    UpdateEffects();
    RefillEffects(frame);
  }
  const double combatSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - combatStart).count();
  std::printf("pool_stress (combat): %d frames, %d actors, %.0f player shots and %.0f enemy "
              "bullets live at each frame's start, %d effects: %.3f s, %.0f frames per second\n",
              kCombatFrames, LiveActors(), static_cast<double>(shots) / kCombatFrames,
              static_cast<double>(bullets) / kCombatFrames, kEffectCount, combatSeconds,
              kCombatFrames / combatSeconds);
  std::printf("  state digest %016llx\n", static_cast<unsigned long long>(EveryRecordDigest()));
  return 0;
}
