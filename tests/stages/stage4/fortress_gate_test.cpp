// Stage 4's fortress gate: the scroll stop at view right 4080 and the
// sway, the walls closing and backing out with the bounce limits they
// write, the core's laser after frame 800 and its time-out after 5000, the
// core's death taking the guns and turret bases and the scroll restart
// once the gate is home, the guns' pattern, and the bouncing balls with
// their trail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/handler_tables.h"
#include "engine/solid_actors.h"
#include "stages/stage4/stage4_handlers.h"
#include "stages/stage4/stage4_types.h"
#include "tests/support/stage_actors_fixture.h"

namespace {

constexpr short kUpperGun = 12;
constexpr short kLowerGun = 13;
constexpr short kSideWall = 14;
constexpr short kUpperWall = 15;
constexpr short kLowerWall = 16;
constexpr short kTurretBases[] = {1, 3, 5, 7, 9, 11};

// Home of the gate placed by SpawnGate.
constexpr double kHomeX = 3021;
constexpr double kHomeY = 200;

class Stage4Gate : public StageActorsTest {
 protected:
  void SetUp() override {
    Reset(4);
    gScrollSpeedTarget = 1;
  }

  // The gate's cell centred at (3100, 220) with the view's left edge at
  // 3000; the ship far out of the way. Set up, with its guns too.
  static short SpawnGate(double viewLeft = 3000) {
    SetView(viewLeft, 0);
    const short slot = SpawnActorB(3100, 220, Stage4PoolBTypeFortressGate, 0, -1, 0);
    gPlayerX = -10000;
    gPlayerY = -10000;
    Step();
    Step();
    return slot;
  }

  // Scrolls right by step px a frame until the view's left edge is at left.
  static void ScrollTo(double left, double step) {
    while (gCameraLeft + step <= left) Step(step);
    if (gCameraLeft < left) Step(left - gCameraLeft);
  }

  static Actor& Gate(short slot) { return gActorPoolB[slot]; }
  static ActorPart& Core(short slot) { return gActorPoolB[slot].parts1[0]; }

  // Balls that left a gun in the last step, by their heading.
  static std::vector<int> NewBallHeadings() {
    std::vector<int> headings;
    for (const EnemyBullet& b : gEnemyBullets) {
      if (b.state != 0 && b.type == Stage4BulletTypeBouncing && b.age == 1) {
        headings.push_back(b.heading);
      }
    }
    return headings;
  }
};

// Home is the cell centre less (79, 20); the body is an invisible solid
// that nothing hurts; the core on parts1, turret pairs, guns and walls on
// parts2, each hanging where the layout puts it.
TEST_F(Stage4Gate, SetUpAndLayout) {
  const short slot = SpawnGate();
  const Actor& a = Gate(slot);
  EXPECT_EQ(a.aux3, kHomeX);
  EXPECT_EQ(a.aux4, kHomeY);
  EXPECT_EQ(a.frame, -1);
  EXPECT_EQ(a.hitPoints, -1);
  EXPECT_EQ(a.hitKind, HitKindNone);
  EXPECT_EQ(a.solid, 1);
  EXPECT_EQ(a.cullMarginX, 1040);
  ASSERT_EQ(a.partCount1, 1);
  ASSERT_EQ(a.partCount2, 17);

  const ActorPart& core = a.parts1[0];
  EXPECT_EQ(core.kind, Stage4PartKindGateLaserCore);
  EXPECT_EQ(core.angle, 512);
  EXPECT_EQ(core.hitPoints, 3500);  // power rank 0
  EXPECT_EQ(Circles(core), (CircleList{{40, -33, 0}}));
  EXPECT_EQ(core.offsetAlong, 880);

  for (short gun : {kUpperGun, kLowerGun}) {
    const ActorPart& p = a.parts2[gun];
    EXPECT_EQ(p.kind, Stage4PartKindGateGun);
    EXPECT_EQ(p.state, ActorStateActive);
    EXPECT_EQ(p.linkedPart, kSideWall);
    EXPECT_EQ(p.hitPoints, -1);
    EXPECT_EQ(Circles(p), (CircleList{{10, 0, 0}}));
    EXPECT_EQ(p.hitKind, HitKindShootableHarmful);
  }
  // The guns sit 40 px in front of the side wall, 100 px above and below.
  EXPECT_NEAR(a.parts2[kUpperGun].posX, a.parts2[kSideWall].posX - 40, 1e-9);
  EXPECT_NEAR(a.parts2[kUpperGun].posY, a.parts2[kSideWall].posY - 100, 1e-9);
  EXPECT_NEAR(a.parts2[kLowerGun].posY, a.parts2[kSideWall].posY + 100, 1e-9);

  struct WallCase {
    short index;
    int frame;
    int halfWidth, halfHeight;
  };
  for (const WallCase& w : {WallCase{kSideWall, 2, 40, 320}, WallCase{kUpperWall, 0, 440, 80},
                            WallCase{kLowerWall, 1, 440, 80}}) {
    const ActorPart& p = a.parts2[w.index];
    SCOPED_TRACE(w.index);
    EXPECT_EQ(p.kind, Stage4PartKindGateWall);
    EXPECT_EQ(p.frame, w.frame);
    EXPECT_EQ(p.hitKind, HitKindSolidBox);
    EXPECT_TRUE(IsPointInSolidActor(p.posX + w.halfWidth - 1, p.posY + w.halfHeight - 1, 0, -1));
    EXPECT_FALSE(IsPointInSolidActor(p.posX, p.posY + w.halfHeight + 1, 0, -1));
  }
  EXPECT_NEAR(a.parts2[kSideWall].posX, a.posX + 920, 1e-9);

  // Kind 7 bases on the lower wall, kind 8 bases under the upper one.
  for (short base : kTurretBases) {
    const ActorPart& p = a.parts2[base];
    const bool upperKind = p.kind == Stage4PartKindUpperTurret;
    EXPECT_EQ(p.variant, 1);
    EXPECT_EQ(p.linkedPart, upperKind ? kLowerWall : kUpperWall);
    EXPECT_EQ(p.offsetAcross, upperKind ? -96 : 96);
    EXPECT_EQ(a.parts2[base - 1].linkedPart, base);
    EXPECT_EQ(a.parts2[base - 1].kind, p.kind);
    EXPECT_EQ(a.parts2[base - 1].variant, 0);
  }
}

// The scroll stops in the frame the view's right edge reaches world x 4080,
// once; then the sway's speed runs as a triangle between -0.5 and 0.5, and
// the gate bobs 0 to 20 px below home, the same every 256 frames.
TEST_F(Stage4Gate, StopsAt4080AndSways) {
  const short slot = SpawnGate();
  Actor& a = Gate(slot);
  ScrollTo(3439, 8);
  EXPECT_EQ(gScrollSpeedTarget, 1);
  EXPECT_EQ(a.counter3, 0);
  EXPECT_EQ(a.velX, 0);
  EXPECT_EQ(a.posX, kHomeX);
  Step(1);
  EXPECT_EQ(gScrollSpeedTarget, 0);
  EXPECT_EQ(a.counter3, 1);
  EXPECT_DOUBLE_EQ(a.velX, -0.49);
  // Written once: a later target stands.
  gScrollSpeedTarget = 1;
  Step();
  EXPECT_EQ(gScrollSpeedTarget, 1);

  double minVel = 0, maxVel = 0, minX = a.posX, maxX = a.posX;
  std::vector<double> bob;
  for (int frame = 0; frame < 512; ++frame) {
    const double lastVel = a.velX;
    Step();
    EXPECT_LE(std::abs(a.velX - lastVel), 0.01 + 1e-9);
    minVel = std::min(minVel, a.velX);
    maxVel = std::max(maxVel, a.velX);
    minX = std::min(minX, a.posX);
    maxX = std::max(maxX, a.posX);
    const double below = a.posY - kHomeY;
    EXPECT_EQ(below, std::trunc(below));
    EXPECT_GE(below, 0);
    EXPECT_LE(below, 20);
    bob.push_back(below);
  }
  EXPECT_DOUBLE_EQ(minVel, -0.5);
  EXPECT_DOUBLE_EQ(maxVel, 0.5);
  // The gate swings about 25 px.
  EXPECT_NEAR(maxX - minX, 25, 1);
  EXPECT_EQ(*std::max_element(bob.begin(), bob.end()), 20);
  EXPECT_EQ(*std::min_element(bob.begin(), bob.end()), 0);
  for (int frame = 0; frame < 256; ++frame) EXPECT_EQ(bob[frame], bob[frame + 256]);
}

// The walls close from 500 above and 300 below to 200 at a quarter px a
// frame while the core rests, and back out to 260 at half a px a frame
// from the first frame of a laser cycle until its command is 0. Each frame
// they leave the bounce limits at their inner edges of the frame before.
TEST_F(Stage4Gate, WallsCloseAndBackOutAndWriteTheBounceLimits) {
  const short slot = SpawnGate();
  const Actor& a = Gate(slot);
  const ActorPart& upper = a.parts2[kUpperWall];
  const ActorPart& lower = a.parts2[kLowerWall];
  ActorPart& core = Core(slot);
  for (int frame = 0; frame < 1500 && core.command == 0; ++frame) {
    const double upperY = upper.posY;
    const double lowerY = lower.posY;
    Step();
    EXPECT_EQ(gStageWorkB[0], static_cast<int>(upperY) + 80);
    EXPECT_EQ(gStageWorkB[1], static_cast<int>(lowerY) - 80);
    if (a.frameCounter == 400) {
      EXPECT_NEAR(upper.offsetAcross, -400, 1);
      EXPECT_NEAR(lower.offsetAcross, 200, 1);
    }
  }
  ASSERT_EQ(core.command, 200);
  EXPECT_EQ(a.phase, 1);
  // In already, and one step out again in this frame.
  EXPECT_NEAR(upper.offsetAcross, -200, 1);
  EXPECT_NEAR(lower.offsetAcross, 200, 1);

  // While the cycle runs, out to 260 at half a px a frame.
  for (int frame = 0; frame < 40; ++frame) Step();
  EXPECT_NEAR(upper.offsetAcross, -220, 1);
  EXPECT_NEAR(lower.offsetAcross, 220, 1);
  while (core.command != 0) {
    Step();
    EXPECT_EQ(a.phase, 1);
  }
  EXPECT_EQ(lower.offsetAcross, 260);
  EXPECT_EQ(upper.offsetAcross, -260);
  Step();
  EXPECT_EQ(a.phase, 0);
  for (int frame = 0; frame < 40; ++frame) Step();
  EXPECT_NEAR(lower.offsetAcross, 250, 1);
  EXPECT_NEAR(upper.offsetAcross, -250, 1);
}

// The first laser comes at the first beat of F(480) on F(160) after the
// gate's 800th frame, counted from its set-up: the core slides out 64 px
// in 32 frames, warns for 60, fires for 140 with its sound, then slides
// home in 64.
TEST_F(Stage4Gate, CoreLaserAfterFrame800) {
  struct Case {
    short difficulty;
    int firstLaser;
  };
  for (const Case& c : {Case{DifficultyEasy, 1872}, Case{DifficultyNormal, 1370},
                        Case{DifficultyInsane, 853}}) {
    SCOPED_TRACE(c.difficulty);
    Reset(4);
    gDifficulty = c.difficulty;
    const short slot = SpawnGate(3440);
    const Actor& a = Gate(slot);
    const ActorPart& core = Core(slot);
    while (a.frameCounter < c.firstLaser - 1) Step();
    EXPECT_EQ(core.command, 0);
    EXPECT_EQ(core.offsetAlong, 880);
    Step();
    EXPECT_EQ(core.command, 200);
    EXPECT_EQ(a.phase, 1);
    int frames = 1;
    while (core.offsetAlong < 944) {
      Step();
      ++frames;
    }
    EXPECT_EQ(frames, 32);
    EXPECT_EQ(core.command, 199);
    EXPECT_EQ(CountBullets(Stage4BulletTypeLaserWarning), 1);
    for (int frame = 0; frame < 59; ++frame) Step();
    EXPECT_EQ(core.command, 140);
    EXPECT_EQ(CountBullets(Stage4BulletTypeLaserBeam), 0);
    Step();
    EXPECT_NE(gSoundEffectRequests[SoundEffectEnemyShot8], 0);
    EXPECT_EQ(CountBullets(Stage4BulletTypeLaserMuzzleRing), 1);
    EXPECT_EQ(CountBullets(Stage4BulletTypeLaserBeam), 1);
    for (int frame = 0; frame < 139; ++frame) Step();
    EXPECT_EQ(core.command, 0);
    EXPECT_EQ(CountBullets(Stage4BulletTypeLaserBeam), 0);
    EXPECT_EQ(core.offsetAlong, 944);
    frames = 0;
    while (core.offsetAlong > 880) {
      Step();
      ++frames;
    }
    EXPECT_EQ(frames, 64);
    EXPECT_EQ(core.beamFiring, 0);
  }
}

// With its core dead the gate takes its guns down in small explosions,
// sets its turret bases dying, switches the side wall off, and goes home
// at 0.4 px a frame in x while its bob fades; the scroll target is 1 from
// the frame it is home exactly, every frame after.
TEST_F(Stage4Gate, CoreDeathTakesTheDefencesAndRestartsTheScroll) {
  const short slot = SpawnGate();
  Actor& a = Gate(slot);
  ScrollTo(3440, 8);
  ASSERT_EQ(gScrollSpeedTarget, 0);
  for (int frame = 0; frame < 50; ++frame) Step();
  ASSERT_GT(AbsoluteValue(a.posX - kHomeX), 10);
  Core(slot).state = ActorStateDestroyed;  // shot down in the last collision pass
  Step();
  const ActorPart& side = a.parts2[kSideWall];
  EXPECT_EQ(side.command, 10000);
  EXPECT_EQ(side.frame, 3);
  EXPECT_EQ(side.hitKind, HitKindNone);
  EXPECT_EQ(a.parts2[kUpperGun].state, 0);
  EXPECT_EQ(a.parts2[kLowerGun].state, 0);
  for (short base : kTurretBases) {
    EXPECT_TRUE(a.parts2[base].state == ActorStateDying || a.parts2[base].state == 0) << base;
  }
  EXPECT_EQ(Core(slot).state, ActorStateDying);
  EXPECT_GT(CountNewEffects(), 0);
  Step();
  EXPECT_EQ(Core(slot).state, 0);
  EXPECT_EQ(a.phase, 0);
  EXPECT_EQ(a.state, ActorStateActive);

  int frames = 0;
  while (gScrollSpeedTarget == 0 && frames < 400) {
    const double lastX = a.posX;
    Step();
    ++frames;
    EXPECT_LE(AbsoluteValue(a.posX - lastX), 0.4 + 1e-9);
  }
  EXPECT_EQ(gScrollSpeedTarget, 1);
  EXPECT_EQ(a.posX, kHomeX);
  EXPECT_EQ(a.velX, 0);
  gScrollSpeedTarget = 0;
  Step();
  EXPECT_EQ(gScrollSpeedTarget, 1);
  EXPECT_EQ(a.posY, kHomeY);
  // No more balls, and the gate stays as it is.
  ClearBullets();
  for (int frame = 0; frame < 600; ++frame) Step();
  EXPECT_EQ(CountBullets(Stage4BulletTypeBouncing), 0);
  EXPECT_EQ(a.posX, kHomeX);
}

// An idle core gets the time-out in the first frame after the gate's
// 5000th; a core whose laser runs then gets it in the frame after its
// command is back at 0. It slides out at 1 px a frame and blows up, which
// ends the gate as a kill would.
TEST_F(Stage4Gate, CoreTimesOutAfterFrame5000) {
  for (bool laserRunning : {false, true}) {
    SCOPED_TRACE(laserRunning);
    Reset(4);
    const short slot = SpawnGate();
    Actor& a = Gate(slot);
    ActorPart& core = Core(slot);
    // Leap past the beats before the end: the next lies beyond 5000.
    a.frameCounter = 4990;
    Step();
    if (laserRunning) core.command = 200;
    int lastIdleFrame = 0;
    while (core.command >= 0 && a.frameCounter < 5400) {
      if (core.command == 0) lastIdleFrame = a.frameCounter;
      Step();
    }
    ASSERT_EQ(core.command, -1);
    if (laserRunning) {
      EXPECT_GT(a.frameCounter, 5001);
      EXPECT_EQ(a.frameCounter, lastIdleFrame + 1);
    } else {
      EXPECT_EQ(a.frameCounter, 5001);
    }
    const double start = core.offsetAlong;
    int frames = 0;
    while (core.state == ActorStateActive && frames < 200) {
      Step();
      ++frames;
    }
    EXPECT_EQ(frames, static_cast<int>(944 - start));
    EXPECT_EQ(a.phase, 0);
    Step();
    EXPECT_EQ(a.parts2[kSideWall].command, 10000);
    EXPECT_EQ(a.parts2[kUpperGun].state, 0);
  }
}

// Each gun cycle fires the upper gun then the lower one, with the pattern
// steps 1, 2, 3, 5, 6, 7 aiming down-left 416, 384, 352 and up-left 672,
// 640, 608 and back; steps 4 and 8 are silent. From the 22nd cycle both
// aim 32 units more steeply.
TEST_F(Stage4Gate, GunsFireThePattern) {
  struct Case {
    int cyclesBefore;
    std::vector<std::vector<int>> headings;  // per cycle: upper, lower
  };
  const Case cases[] = {
      {0,
       {{416, 672}, {384, 640}, {352, 608}, {}, {352, 608}, {384, 640}, {416, 672}, {},
        {416, 672}}},
      {21, {{352, 672}, {384, 704}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cyclesBefore);
    Reset(4);
    const short slot = SpawnGate(3440);
    Actor& a = Gate(slot);
    a.counter1 = c.cyclesBefore;
    if (c.cyclesBefore > 0) a.counter0 = 6;
    const int interval = 272;  // 100 x 120 / 44 on normal at rank 0
    std::vector<int> fired;
    std::vector<std::vector<int>> cycles;
    // Frames from the gate's set-up; a cycle ends at its lower gun's shot.
    for (int frame = a.frameCounter; frame < interval * static_cast<int>(c.headings.size()) + 20;
         ++frame) {
      Step();
      for (int h : NewBallHeadings()) fired.push_back(h);
      // The lower gun's beat, 190, and its ball 16 calls on.
      if (a.frameCounter % interval == (190 + 16) % interval) {
        cycles.push_back(fired);
        fired.clear();
      }
    }
    ASSERT_GE(cycles.size(), c.headings.size());
    for (size_t i = 0; i < c.headings.size(); ++i) {
      EXPECT_EQ(cycles[i], c.headings[i]) << "cycle " << i;
    }
  }
}

// A ball flies through terrain at its speed, leaves a trail piece on even
// ages, and bounces off the limits by mirroring its heading, at most once
// every 16 frames.
TEST_F(Stage4Gate, BallsBounceBetweenTheLimits) {
  struct Case {
    const char* name;
    int top, bottom;
    int heading;
    std::vector<int> bounceAges;
  };
  const Case cases[] = {
      {"off the lower limit", 0, 240, 300, {11}},
      {"off the upper limit", 160, 400, 700, {11}},
      {"held beyond a limit", 1000, 2000, 256, {1, 17, 33}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(4);
    gPlayerX = -10000;
    gStageWorkB[0] = c.top;
    gStageWorkB[1] = c.bottom;
    const short slot = SpawnEnemyBullet(Stage4BulletTypeBouncing, c.heading, 4, 320, 200, 1);
    ASSERT_GE(slot, 0);
    EnemyBullet& b = gEnemyBullets[slot];
    std::vector<int> bounces;
    int heading = c.heading;
    Step();
    EXPECT_NE(gSoundEffectRequests[SoundEffectEnemyShot10], 0);
    EXPECT_EQ(b.passesWalls, 1);
    EXPECT_EQ(b.hitRadius[0], 7);
    for (int frame = 0; frame < 40 && b.state == 2; ++frame) {
      if (b.heading != heading) {
        EXPECT_EQ(b.heading, WrapAngle(-heading));
        EXPECT_NEAR(b.velX, 4 * gCosineTable[b.heading], 1e-9);
        EXPECT_NEAR(b.velY, 4 * gSineTable[b.heading], 1e-9);
        bounces.push_back(b.age);
        heading = b.heading;
      }
      EXPECT_EQ(b.angle, 0);
      Step();
    }
    bounces.resize(std::min(bounces.size(), c.bounceAges.size()));
    EXPECT_EQ(bounces, c.bounceAges);
  }
}

// Trail pieces: harmless decoration that stays with the screen, frames 0
// to 5 on even ages, harmless from frame 4, gone after frame 5.
TEST_F(Stage4Gate, TrailPiecesFadeAndGo) {
  gPlayerX = -10000;
  gStageWorkB[0] = -1000;
  gStageWorkB[1] = 1000;
  SpawnEnemyBullet(Stage4BulletTypeBouncing, 512, 4, 320, 200, 1);
  Step();
  Step();
  short trail = -1;
  for (short i = kEnemyBulletCount - 1; i >= 0; --i) {
    if (gEnemyBullets[i].state != 0 && gEnemyBullets[i].type == Stage4BulletTypeBounceTrail) {
      trail = i;
      break;
    }
  }
  ASSERT_GE(trail, 0);
  const EnemyBullet& t = gEnemyBullets[trail];
  EXPECT_EQ(t.collides, 0);
  EXPECT_EQ(t.age, 1);
  const double x = t.posX;
  std::vector<int> frames;
  std::vector<int> harmful;
  while (t.state != 0 && t.type == Stage4BulletTypeBounceTrail && frames.size() < 20) {
    frames.push_back(t.animFrame);
    harmful.push_back(t.harmful);
    Step(2);
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5}));
  EXPECT_EQ(harmful, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0}));
  EXPECT_NE(t.posX, x);
}

}  // namespace
