// Stage 6's warp gate: it opens only with both ends 48 px inside the
// screen, warps the ship once from the open entrance to the exit and then
// closes for good, as it also does when an end leaves the band; its glow
// layers draw harmless particles in and out while fully open.
#include <gtest/gtest.h>

#include "engine/angles.h"
#include "engine/camera.h"
#include "stages/stage6/stage6_handlers.h"
#include "stages/stage6/stage6_types.h"
#include "tests/support/stage_actors_fixture.h"

namespace {

class Stage6WarpGate : public StageActorsTest {
 protected:
  void SetUp() override {
    Reset(6);
    gPlayerX = 600;
    gPlayerY = 380;
  }

  // A gate from a map cell whose centre is (x, y): its entrance lands on
  // (x + 20, y + 20). Past its set-up call.
  static Actor& SpawnGate(double x, double y, short param) {
    const short slot = SpawnActorB(x, y, Stage6PoolBTypeWarpGate, 0, -1, 0);
    gActorPoolB[slot].angle = 0;
    gActorPoolB[slot].param = param;
    Step();
    return gActorPoolB[slot];
  }

  // Steps until the entrance is fully open.
  static void OpenFully(const Actor& gate) {
    for (int i = 0; i < 40 && gate.parts2[0].frame < 7; ++i) Step();
    ASSERT_EQ(gate.parts2[0].frame, 7);
  }

  static bool AnyPartLeft(const Actor& gate) {
    for (short i = 0; i < 4; ++i) {
      if (gate.parts2[i].state != ActorStateFree) return true;
    }
    return false;
  }
};

// The ends' places by parameter, and the 48 px band every end must be in.
TEST_F(Stage6WarpGate, OpensOnlyWithBothEndsWellInside) {
  struct Case {
    double x, y;
    short param;
    double exitX, exitY;  // screen
    bool opens;
  };
  const Case cases[] = {
      {80, 80, 0, 260, 100, true},    {28, 80, 0, 208, 100, true},
      {27, 80, 0, 207, 100, false},   {412, 80, 0, 592, 100, true},
      {413, 80, 0, 593, 100, false},  {80, 172, 1, 100, 352, true},
      {80, 173, 3, 100, 353, false},  {80, 28, 1, 100, 208, true},
      {80, 27, 1, 100, 207, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " param " << c.param);
    SetUp();
    Actor& gate = SpawnGate(c.x, c.y, c.param);
    EXPECT_EQ(gate.frame, -1);
    EXPECT_EQ(gate.hitPoints, -1);
    EXPECT_EQ(gate.hitKind, HitKindNone);
    EXPECT_DOUBLE_EQ(gate.parts2[1].posX, c.exitX);
    EXPECT_DOUBLE_EQ(gate.parts2[3].posY, c.exitY);
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(gate.phase, c.opens ? 1 : 0);
    EXPECT_EQ(gate.parts2[0].frame > 0, c.opens);
    EXPECT_EQ(gate.parts2[1].frame > 8, c.opens);
  }
}

// The open entrance warps the ship to the exit once its frame is above 4;
// the exit never warps; afterwards the portals close and free themselves
// and the entrance is gone for good, while the gate waits to be culled.
TEST_F(Stage6WarpGate, WarpsOnceThenClosesForGood) {
  Actor& gate = SpawnGate(80, 80, 0);
  Step();
  ASSERT_EQ(gate.phase, 1);
  // At the exit: nothing happens, however long.
  gPlayerX = 260;
  gPlayerY = 105;
  OpenFully(gate);
  EXPECT_DOUBLE_EQ(gPlayerX, 260);
  EXPECT_EQ(gate.phase, 1);

  // A fresh gate with the ship waiting at its entrance from the start.
  SetUp();
  Actor& fresh = SpawnGate(80, 80, 0);
  gPlayerX = 110;
  gPlayerY = 110;
  int frameAtWarp = -1;
  for (int i = 0; i < 40 && frameAtWarp < 0; ++i) {
    Step();
    if (gPlayerX != 110) frameAtWarp = fresh.parts2[0].frame;
  }
  EXPECT_EQ(frameAtWarp, 5);
  EXPECT_DOUBLE_EQ(gPlayerX, 260);
  EXPECT_DOUBLE_EQ(gPlayerY, 100);
  EXPECT_TRUE(gSoundEffectRequests[SoundEffectStageSlot1]);
  EXPECT_EQ(fresh.phase, 2);
  for (int i = 0; i < 60; ++i) Step();
  EXPECT_FALSE(AnyPartLeft(fresh));
  EXPECT_EQ(fresh.state, ActorStateActive);
  EXPECT_EQ(fresh.phase, 2);
  gPlayerX = 100;
  gPlayerY = 100;
  Step();
  EXPECT_DOUBLE_EQ(gPlayerX, 100);
}

// An end leaving the band closes the gate for good, even if it comes back.
TEST_F(Stage6WarpGate, LeavingTheBandClosesForGood) {
  Actor& gate = SpawnGate(80, 80, 0);
  OpenFully(gate);
  SetView(60, 0);  // the entrance now 40 px from the left edge
  Step();
  EXPECT_EQ(gate.phase, 2);
  SetView(0, 0);
  for (int i = 0; i < 60; ++i) Step();
  EXPECT_EQ(gate.phase, 2);
  EXPECT_FALSE(AnyPartLeft(gate));
}

// Fully open glow layers spawn harmless particles on even frames: inward
// ones from 72 px out toward the entrance, outward ones from the exit to
// 72 px out, 1.5 px a frame along their random direction. They end with
// their layer.
TEST_F(Stage6WarpGate, ParticlesFollowTheirGlowLayer) {
  Actor& gate = SpawnGate(80, 80, 0);
  OpenFully(gate);
  for (int i = 0; i < 60; ++i) Step();
  const ActorPart& entrance = gate.parts2[2];
  const ActorPart& exit = gate.parts2[3];
  EXPECT_EQ(entrance.beamFiring, 1);
  EXPECT_EQ(exit.beamFiring, 1);
  EXPECT_EQ(entrance.blend, kAdditiveFullBlend);
  bool sawInward = false;
  bool sawOutward = false;
  for (const EnemyBullet& b : gEnemyBullets) {
    if (b.state == 0) continue;
    const bool inward = b.type == Stage6BulletTypePortalInwardParticle;
    ASSERT_TRUE(inward || b.type == Stage6BulletTypePortalOutwardParticle);
    SCOPED_TRACE(b.age);
    EXPECT_EQ(b.harmful, 0);
    EXPECT_EQ(b.collides, 0);
    const ActorPart& layer = inward ? entrance : exit;
    EXPECT_EQ(&b.ownerParts[b.ownerPart], &layer);
    // The distance before this frame's step is the one placed.
    const double placed = inward ? b.velX + 1.5 : b.velX - 1.5;
    EXPECT_DOUBLE_EQ(placed, inward ? 72 - 1.5 * (b.age - 1) : 1.5 * (b.age - 1));
    EXPECT_NEAR(b.posX, layer.posX + placed * gCosineTable[b.work1], 1e-9);
    EXPECT_NEAR(b.posY, layer.posY + placed * gSineTable[b.work1], 1e-9);
    sawInward = sawInward || inward;
    sawOutward = sawOutward || !inward;
  }
  EXPECT_TRUE(sawInward);
  EXPECT_TRUE(sawOutward);
  // Closing: the layers stop firing, free themselves, and so go the
  // particles.
  SetView(200, 0);
  for (int i = 0; i < 40 && AnyPartLeft(gate); ++i) Step();
  ASSERT_FALSE(AnyPartLeft(gate));
  Step();
  for (const EnemyBullet& b : gEnemyBullets) EXPECT_EQ(b.state, 0);
}

}  // namespace
