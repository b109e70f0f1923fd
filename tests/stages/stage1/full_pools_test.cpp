// Stage 1's spawners with every pool full: a spawn that finds no slot
// places nothing, and the -1 it reports is never used as a slot (the
// address sanitizer run would catch a write before a pool).
#include <gtest/gtest.h>


#include "engine/enemy_bullets.h"
#include "engine/handler_tables.h"
#include "stages/stage1/stage1_handlers.h"
#include "stage1_field.h"

using engine_test::ResetEngine;

namespace {

constexpr int kFillerType = 99;  // no handler: the walk leaves it be

// Every free slot of a pool gets an inert record that no handler moves.
void FillFreeSlots(Actor* pool, int count) {
  for (int s = 0; s < count; ++s) {
    Actor& a = pool[s];
    if (a.state != ActorStateFree) continue;
    a.state = ActorStateActive;
    a.type = kFillerType;
    a.posX = 320;
    a.posY = 200;
    a.cullMarginX = a.cullMarginY = -1;
    a.hitKind = 0;
  }
}

int Fillers(const Actor* pool, int count) {
  int n = 0;
  for (int s = 0; s < count; ++s) n += pool[s].state == ActorStateActive && pool[s].type == kFillerType;
  return n;
}

struct Pool {
  Actor* actors;
  int count;
};

class Stage1FullPools : public stage1_test::Stage1Field {};

TEST_F(Stage1FullPools, SpawnersPlaceNothingAndStayInTheirPools) {
  struct Case {
    const char* what;
    short pool;      // 0: pool A, 1: pool B
    int type;
    short slot;      // where it starts
    short keepFree;  // a slot left free above it (-1: none)
    int frames;
    bool burst;      // destroyed after its set-up
  } cases[] = {
      {"hatch launching pods below itself", 0, 13, 10, 63, 200, false},
      {"carrier placing scenery and the laser emitters", 0, 14, 0, -1, 200, false},
      {"robot walker firing and starting its laser", 0, 11, 0, -1, 700, false},
      {"boulder bursting into fragments", 1, 12, 0, -1, 3, true},
      {"missile walker launching", 1, 11, 0, -1, 400, false},
      {"gun wall guns firing", 1, 19, 0, -1, 200, false},
      {"cross shooter firing", 1, 10, 0, -1, 300, false},
      {"sky strip spawner", 0, 19, 0, -1, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetEngine(1);
    gDifficulty = DifficultyHard;
    gTimeRank = 200;
    gStageCountdown = 0;
    gStageFrame = 0;
    Actor* pool = c.pool == 0 ? gActorPoolA : gActorPoolB;
    const short spawned = c.pool == 0 ? SpawnActorA(320, 200, c.type, 0, c.slot, 1)
                                      : SpawnActorB(320, 200, c.type, 0, c.slot, 1);
    ASSERT_EQ(spawned, c.slot);
    const Pool pools[4] = {{gActorPoolA, kPoolACount}, {gActorPoolB, kPoolBCount},
                           {gActorPoolC, kPoolCCount}, {gActorPoolD, kPoolDCount}};
    for (const Pool& p : pools) FillFreeSlots(p.actors, p.count);
    if (c.keepFree >= 0) pool[c.keepFree].state = ActorStateFree;
    for (EnemyBullet& b : gEnemyBullets) b.state = 2;
    int fillers[4] = {};
    for (int f = 0; f < c.frames; ++f) {
      UpdateActors();
      if (f == 0) {
        // The hatch has moved up by now: its old slot is taken too.
        for (const Pool& p : pools) FillFreeSlots(p.actors, p.count);
        for (int k = 0; k < 4; ++k) fillers[k] = Fillers(pools[k].actors, pools[k].count);
        if (c.burst) pool[c.slot].state = ActorStateDestroyed;
      }
      ++gStageFrame;
    }
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(Fillers(pools[k].actors, pools[k].count), fillers[k]) << "pool " << k;
    }
    for (const EnemyBullet& b : gEnemyBullets) {
      EXPECT_EQ(b.state, 2);
    }
  }
}

}  // namespace
