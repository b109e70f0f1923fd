// The shared part kinds: the rotor's spin, its immunity and its explosion
// with a destroyed owner; the legs under the generic walkers.
#include <gtest/gtest.h>

#include "engine/part_kinds.h"
#include "engine/pool_a_actors.h"
#include "tests/support/engine_stage.h"

using engine_test::ResetEngine;

namespace {

// Variant 101 turns the rotor by +16 per call and variant 100 by -16, so 64 calls make a full turn
// of 1024 angle units. The rotor cannot be hit: hit kind 0, hit points -1 and hit radius 0.
TEST(PartKinds, RotorSpinsByItsVariantAndCannotBeHit) {
  for (short variant : {100, 101}) {
    ResetEngine();
    const short slot = SpawnActorB(300, 200, 90, 0, -1, 1);  // a type without a handler
    Actor& owner = gActorPoolB[slot];
    owner.state = ActorStateActive;
    InitPart(owner.parts1, 0, PartKindFloorLegOrRotor, 0, 0, 256, 0);
    owner.parts1[0].variant = variant;
    owner.partCount1 = 1;
    FloorLegOrRotorPart(gActorPoolB, slot, owner.parts1, 0);
    const ActorPart& p = owner.parts1[0];
    EXPECT_EQ(p.hitKind, 0);
    EXPECT_EQ(p.hitPoints, -1);
    EXPECT_EQ(p.hitRadius[0], 0);
    EXPECT_EQ(p.frame, 12);
    const int step = variant == 101 ? 16 : -16;
    int expected = WrapAngle(256 + step);
    EXPECT_EQ(p.angle, expected);
    for (int i = 0; i < 64; ++i) {
      FloorLegOrRotorPart(gActorPoolB, slot, owner.parts1, 0);
      expected = WrapAngle(expected + step);
      ASSERT_EQ(p.angle, expected);
    }
    EXPECT_EQ(p.angle, WrapAngle(256 + step)) << "a full turn in 64 frames";
  }
}

// Effects are cleared first, so any live effect afterwards comes from the rotor's explosion. The
// rotor's slot is freed, and its owner keeps the destroyed state.
TEST(PartKinds, RotorOfADestroyedOwnerExplodesAndLeavesItDestroyed) {
  ResetEngine();
  const short slot = SpawnActorA(300, 200, PoolATypeHatchFighterLeft, 768, -1, 1);
  HatchFighterLeft(slot);
  Actor& f = gActorPoolA[slot];
  FloorLegOrRotorPart(gActorPoolA, slot, f.parts1, 0);
  ASSERT_EQ(f.parts1[0].state, ActorStateActive);
  f.state = ActorStateDestroyed;
  for (Effect& e : gEffects) e.state = 0;
  FloorLegOrRotorPart(gActorPoolA, slot, f.parts1, 0);
  EXPECT_EQ(f.parts1[0].state, 0);
  EXPECT_EQ(f.state, ActorStateDestroyed);
  int effects = 0;
  for (const Effect& e : gEffects) effects += e.state != 0;
  EXPECT_GT(effects, 0);
}

// For both leg kinds, after ten 2 px steps the leg stays within 40 px of its walker. The leg frees
// itself on the first call after its owner's state drops to 0.
TEST(PartKinds, LegsFollowTheirWalkerAndDieWithIt) {
  for (int kind : {PartKindFloorLegOrRotor, PartKindCeilingLeg}) {
    ResetEngine();
    const short slot = SpawnActorB(300, 200, 90, 0, -1, 1);
    Actor& owner = gActorPoolB[slot];
    owner.state = ActorStateActive;
    owner.speed = 2;
    InitPart(owner.parts1, 0, kind, 0, 0, 256, 0);
    owner.partCount1 = 1;
    const short handlerKind = static_cast<short>(kind);
    for (int i = 0; i < 10; ++i) {
      owner.posX += owner.speed;
      GetPartHandler(handlerKind)(gActorPoolB, slot, owner.parts1, 0);
    }
    EXPECT_NEAR(owner.parts1[0].posX, owner.posX, 40) << kind;
    owner.state = 0;
    GetPartHandler(handlerKind)(gActorPoolB, slot, owner.parts1, 0);
    EXPECT_EQ(owner.parts1[0].state, 0) << kind;
  }
}

}  // namespace
