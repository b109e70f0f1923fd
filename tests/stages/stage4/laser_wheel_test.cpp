// Stage 4's laser wheel: its emitters by difficulty and its spin, the long
// cycle it starts at screen x 600 and the 128-frame tail at screen x 160,
// the emitters opening while they fire, and its death.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/handler_tables.h"
#include "stages/stage4/stage4_handlers.h"
#include "stages/stage4/stage4_types.h"
#include "tests/support/stage_actors_fixture.h"

namespace {

class Stage4Wheel : public StageActorsTest {
 protected:
  void SetUp() override { Reset(4); }

  // A wheel whose centre ends up at world (780, 200) after its set-up,
  // 140 px right of the view; then the ship is put far out of the beams'
  // reach.
  static short SpawnWheel() {
    const short slot = SpawnA(Stage4PoolATypeLaserWheel, 640, 180);
    Step();
    gPlayerX = -10000;
    gPlayerY = -10000;
    return slot;
  }

  // Scrolls right by step px a frame until the view's left edge is at left.
  static void ScrollTo(double left, double step) {
    while (gCameraLeft + step <= left) Step(step);
    if (gCameraLeft < left) Step(left - gCameraLeft);
  }

  static bool WasRequested(int sound) { return gSoundEffectRequests[sound] != 0; }
};

// Three emitters 341 or 342 units apart on easy and normal, four at right
// angles on hard and insane, each 17 px out along its own angle; the wheel
// spins +3 with the player above it at spawn, else -3.
TEST_F(Stage4Wheel, EmittersAndSpin) {
  struct Case {
    short difficulty;
    double playerY;
    std::vector<int> angles;
    int spin;
  };
  const Case cases[] = {
      {DifficultyEasy, 199, {0, 341, 683}, 3},
      {DifficultyNormal, 200, {0, 341, 683}, -3},
      {DifficultyHard, 201, {0, 256, 512, 768}, -3},
      {DifficultyInsane, 100, {0, 256, 512, 768}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    Reset(4);
    gDifficulty = c.difficulty;
    gPlayerY = c.playerY;
    const short slot = SpawnWheel();
    const Actor& a = gActorPoolA[slot];
    EXPECT_EQ(a.posX, 780);
    EXPECT_EQ(a.posY, 200);
    EXPECT_EQ(a.hitPoints, ScaleHitPoints(640));
    EXPECT_EQ(Circles(a), (CircleList{{30, 0, 0}}));
    EXPECT_EQ(a.counter0, c.spin);
    ASSERT_EQ(a.partCount2, static_cast<short>(c.angles.size()));
    Step();
    for (size_t i = 0; i < c.angles.size(); ++i) {
      const ActorPart& p = a.parts2[i];
      SCOPED_TRACE(i);
      EXPECT_EQ(p.kind, Stage4PartKindWheelLaser);
      EXPECT_EQ(p.hitPoints, -1);
      EXPECT_EQ(p.hitKind, HitKindShootableHarmful);
      EXPECT_EQ(Circles(p), (CircleList{{12, 12, 0}}));
      // The part is placed before it takes this frame's angle.
      const int angle = WrapAngle(c.angles[i] + a.angle);
      EXPECT_EQ(p.angle, angle);
      EXPECT_NEAR(p.posX, 780 + 17 * gCosineTable[angle], 1e-9);
      EXPECT_NEAR(p.posY, 200 + 17 * gSineTable[angle], 1e-9);
    }
    EXPECT_EQ(a.angle, WrapAngle(c.spin));
  }
}

// The long cycle starts in the frame the wheel reaches screen x 600: 50
// warning frames, then the beam with its sound and ring. The tail at
// screen x 160 overwrites every count with 128: a running beam gets 128
// more frames; one that has ended fires a fresh beam at once, with no
// warning, sound or ring. A wheel that never reaches 600 never fires.
TEST_F(Stage4Wheel, LongCycleAt600AndTailAt160) {
  struct Case {
    const char* name;
    double stopLeft;   // where the scroll waits before the tail
    int waitFrames;    // frames spent there
    bool longCycle;    // the wheel got past screen x 600
    bool beamAtTail;   // the long beam still runs when the tail comes
  };
  const Case cases[] = {
      {"tail cuts the long beam", 300, 100, true, true},
      {"tail after the long beam", 300, 1300, true, false},
      {"held before 600", 179, 1300, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(4);
    const short slot = SpawnWheel();
    const Actor& a = gActorPoolA[slot];
    const ActorPart& emitter = a.parts2[0];
    ScrollTo(179, 8);
    EXPECT_EQ(emitter.command, 0);
    EXPECT_EQ(emitter.beamFiring, 0);
    if (c.longCycle) {
      Step(1);  // screen x 600 reaches the wheel
      for (short i = 0; i < 3; ++i) EXPECT_EQ(a.parts2[i].command, 1249);
      EXPECT_EQ(emitter.beamFiring, 1);
      EXPECT_EQ(CountBullets(BulletTypeLaserWarning), 3);
      for (int frame = 0; frame < 49; ++frame) Step();
      EXPECT_FALSE(WasRequested(SoundEffectEnemyShot6));
      EXPECT_EQ(CountBullets(BulletTypeLaserBeam), 0);
      Step();
      EXPECT_TRUE(WasRequested(SoundEffectEnemyShot6));
      EXPECT_EQ(CountBullets(BulletTypeLaserMuzzleRing), 3);
      EXPECT_EQ(CountBullets(BulletTypeLaserBeam), 3);
      ScrollTo(c.stopLeft, 8);
    }
    for (int frame = 0; frame < c.waitFrames; ++frame) Step();
    EXPECT_EQ(emitter.beamFiring, c.beamAtTail ? 1 : 0);
    EXPECT_EQ(emitter.command == 0, !c.beamAtTail);
    if (!c.longCycle) {
      EXPECT_EQ(CountBullets(BulletTypeLaserWarning) + CountBullets(BulletTypeLaserBeam), 0);
      continue;
    }

    ScrollTo(619, 8);
    ClearBullets();
    Step(1);  // screen x 160 reaches the wheel
    for (short i = 0; i < 3; ++i) EXPECT_EQ(a.parts2[i].command, 127);
    EXPECT_EQ(emitter.beamFiring, 1);
    EXPECT_EQ(CountBullets(BulletTypeLaserBeam), 3);
    EXPECT_EQ(CountBullets(BulletTypeLaserWarning), 0);
    EXPECT_EQ(CountBullets(BulletTypeLaserMuzzleRing), 0);
    EXPECT_FALSE(WasRequested(SoundEffectEnemyShot6));
    for (int frame = 0; frame < 126; ++frame) Step();
    EXPECT_EQ(emitter.command, 1);
    EXPECT_GT(CountBullets(BulletTypeLaserBeam), 0);
    Step();
    EXPECT_EQ(emitter.command, 0);
    EXPECT_EQ(CountBullets(BulletTypeLaserBeam), 0);
    // Once done, the wheel starts nothing more.
    for (int frame = 0; frame < 60; ++frame) Step();
    EXPECT_EQ(emitter.command, 0);
    EXPECT_EQ(emitter.beamFiring, 0);
  }
}

// The beam sweeps with the wheel, and its segments outlive a wide view:
// every bullet of the cycle keeps a cull margin of 640.
TEST_F(Stage4Wheel, BeamSweepsWithTheWheel) {
  const short slot = SpawnWheel();
  const Actor& a = gActorPoolA[slot];
  ScrollTo(180, 8);
  for (int frame = 0; frame < 60; ++frame) Step();
  for (const EnemyBullet& b : gEnemyBullets) {
    if (b.state == 0) continue;
    EXPECT_EQ(b.cullMargin, 640) << b.type;
  }
  for (short i = 0; i < a.partCount2; ++i) {
    const ActorPart& p = a.parts2[i];
    EXPECT_EQ(p.angle, WrapAngle(a.angle + p.baseAngle));
    for (const EnemyBullet& b : gEnemyBullets) {
      if (b.state != 0 && b.type == BulletTypeLaserBeam && b.ownerPart == i) {
        EXPECT_EQ(b.angle, p.angle);
      }
    }
  }
}

// The emitter opens one frame every 4 frames while it fires (up to 3) and
// closes the same way after.
TEST_F(Stage4Wheel, EmitterOpensWhileFiring) {
  const short slot = SpawnWheel();
  ActorPart& emitter = gActorPoolA[slot].parts2[0];
  for (int frame = 0; frame < 20; ++frame) Step();
  EXPECT_EQ(emitter.frame, 0);
  emitter.command = 40;  // a short beam
  int maxFrame = 0;
  int lastFrame = 0;
  for (int frame = 0; frame < 40; ++frame) {
    Step();
    EXPECT_LE(std::abs(emitter.frame - lastFrame), 1);
    if (emitter.frame != lastFrame) {
      EXPECT_EQ(emitter.frameCounter % 4, 0);
    }
    lastFrame = emitter.frame;
    maxFrame = std::max(maxFrame, emitter.frame);
  }
  EXPECT_EQ(maxFrame, 3);
  for (int frame = 0; frame < 16; ++frame) Step();
  EXPECT_EQ(emitter.frame, 0);
}

// Shot down: a medium explosion and the slot is free.
TEST_F(Stage4Wheel, DiesInAMediumExplosion) {
  const short slot = SpawnWheel();
  Actor& a = gActorPoolA[slot];
  Step();
  a.state = ActorStateDestroyed;
  Step();
  EXPECT_EQ(a.state, 0);
  EXPECT_GT(CountNewEffects(), 0);
}

}  // namespace
