// Stress of the actor and effect walks: all four actor pools full, every
// actor with both part arrays full, the effect pool kept full, walked for
// 10,000 frames without drawing. Prints the frames per second.
#include <chrono>
#include <cstdio>

#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/handler_tables.h"
#include "engine/hit_geometry.h"
#include "shell/game_state.h"

namespace {

constexpr int kFrames = 10000;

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
  FillPool(gActorPoolA, kPoolACount, 0);
  FillPool(gActorPoolB, kPoolBCount, 0);
  FillPool(gActorPoolC, kPoolCCount, 0);
  FillPool(gActorPoolD, kPoolDCount, 4);
  RefillEffects(0);

  const auto start = std::chrono::steady_clock::now();
  for (int frame = 1; frame <= kFrames; ++frame) {
    UpdateActors();
    UpdateEffects();
    RefillEffects(frame);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  int liveActors = 0;
  for (const Actor* pool : {gActorPoolA, gActorPoolB, gActorPoolC, gActorPoolD}) {
    const int count = pool == gActorPoolB ? kPoolBCount : kPoolACount;
    for (int slot = 0; slot < count; ++slot) liveActors += pool[slot].state != 0 ? 1 : 0;
  }
  std::printf("pool_stress: %d frames, %d actors with %d parts each, %d effects: %.3f s, "
              "%.0f frames per second\n",
              kFrames, liveActors, kParts1Count + kParts2Count, kEffectCount, seconds,
              kFrames / seconds);
  return 0;
}
