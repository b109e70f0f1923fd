// The part steps every stage shares: the set-up call and the explosion of a
// destroyed part.
#include <gtest/gtest.h>

#include "engine/effects.h"
#include "stages/common/part_steps.h"
#include "tests/support/engine_stage.h"

using engine_test::ResetEngine;

namespace {

// Resets the engine and gives actor 0 one part with a nonzero command and counters and six hit
// circles of radius 40, so each check can see what the set-up call overwrites or clears. The
// returned reference stays valid only until the next reset.
ActorPart& FreshPart() {
  ResetEngine();
  Actor& a = gActorPoolA[0];
  InitPart(a.parts1, 0, 3, 0, 0, 0, 0);
  a.partCount1 = 1;
  ActorPart& p = a.parts1[0];
  p.command = 9;
  p.counter0 = p.counter1 = 5;
  for (short i = 0; i < 6; ++i) SetPartHitCircle(a.parts1, 0, i, 40, 2, 2);
  return p;
}

TEST(PartSetUp, WritesTheNamedFieldsAndClearsTheOwnersCommand) {
  struct Case {
    const char* what;
    PartSetUp setUp;
    short powerRank;
    // Expected hit points after the set-up at power rank 200: 45 becomes 65, while -1 and 0 stay
    // as they are.
    int hitPoints;
  };
  const Case cases[] = {
      {"decoration", {.drawMarginX = 53, .drawMarginY = 37}, 200, -1},
      {"hidden emitter that cannot be hit", {.hitPoints = 0, .frame = -1}, 200, 0},
      {"gun that takes shots",
       {.hitPoints = 45, .radius = 12, .circleX = -4, .circleY = 6,
        .hitKind = HitKindShootableHarmful, .drawMarginX = 32, .drawMarginY = 32},
       200, 65},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ActorPart& p = FreshPart();
    gPowerRank = c.powerRank;
    SetUpPart(gActorPoolA[0].parts1, 0, c.setUp);
    EXPECT_EQ(p.state, ActorStateActive);
    EXPECT_EQ(p.hitPoints, c.hitPoints);
    EXPECT_EQ(p.maxHitPoints, c.hitPoints);
    EXPECT_EQ(p.scoreValue, c.hitPoints);
    EXPECT_EQ(p.frame, c.setUp.frame);
    EXPECT_EQ(p.hitKind, c.setUp.hitKind);
    EXPECT_EQ(p.hitRadius[0], c.setUp.radius);
    // Circle offsets are only written when the radius is above 0, so the decoration case, with
    // radius 0, keeps them at 0.
    EXPECT_EQ(p.hitOffsetX[0], c.setUp.radius > 0 ? c.setUp.circleX : 0);
    EXPECT_EQ(p.hitOffsetY[0], c.setUp.radius > 0 ? c.setUp.circleY : 0);
    // Circles 1 to 5 began at radius 40 in FreshPart, so 0 here shows the set-up cleared them.
    for (int i = 1; i < 6; ++i) EXPECT_EQ(p.hitRadius[i], 0) << "circle " << i;
    EXPECT_EQ(p.command, 0);
    EXPECT_EQ(p.counter0, 0);
    EXPECT_EQ(p.counter1, 0);
    EXPECT_EQ(p.drawMarginX, c.setUp.drawMarginX);
    EXPECT_EQ(p.drawMarginY, c.setUp.drawMarginY);
  }
  // Puts the power rank back to 0 so later tests do not inherit 200.
  gPowerRank = 0;
}

TEST(PartSetUp, OnlyADestroyedPartExplodes) {
  struct Case {
    int state;
    bool explodes;
  };
  // Both the destroyed and the dying states explode and free the part; the spawned and active
  // states leave it untouched.
  const Case cases[] = {{ActorStateSpawned, false},
                        {ActorStateActive, false},
                        {ActorStateDestroyed, true},
                        {ActorStateDying, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    ActorPart& p = FreshPart();
    p.state = c.state;
    p.posX = 123;
    p.posY = 45;
    EXPECT_EQ(ExplodeIfDestroyed(p), c.explodes);
    EXPECT_EQ(p.state, c.explodes ? ActorStateFree : c.state);
    int largeExplosions = 0;
    for (const Effect& e : gEffects) {
      // Only a large explosion at the part's own position counts, so no other effect is counted.
      if (e.state != 0 && e.type == EffectTypeExplosionLarge && e.posX == 123 && e.posY == 45) {
        ++largeExplosions;
      }
    }
    EXPECT_EQ(largeExplosions, c.explodes ? 1 : 0);
  }
}

}  // namespace
