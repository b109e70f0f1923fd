// Stage 6's conveyor tower and windmill: the plates' loop and wrap signal,
// a shot-down turret's return at its plate's signal 6, the pistons' stab
// on the stage-wide beat (never on easy), the turret's burst; the
// windmill's layouts, turning, and the layouts it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "stages/stage6/stage6_handlers.h"
#include "stages/stage6/stage6_types.h"
#include "tests/support/stage_actors_fixture.h"

namespace {

constexpr short kTurret0 = 15;
constexpr short kBase0 = 20;

class Stage6Conveyor : public StageActorsTest {
 protected:
  void SetUp() override { Reset(6); }

  static short SpawnTower(double x, double y, short param) {
    const short slot = SpawnB(Stage6PoolBTypeConveyorTower, x, y, param);
    gActorPoolB[slot].angle = 0;
    return slot;
  }
  static short SpawnWindmill(short param) {
    const short slot = SpawnB(Stage6PoolBTypeWindmill, 300, 200, param);
    gActorPoolB[slot].angle = 0;
    return slot;
  }

  // Lengths of the runs of equal values, in order.
  static std::vector<std::array<int, 2>> Runs(const std::vector<int>& values) {
    std::vector<std::array<int, 2>> runs;
    for (int v : values) {
      if (runs.empty() || runs.back()[0] != v) runs.push_back({v, 0});
      ++runs.back()[1];
    }
    return runs;
  }
};

// Five plates 120 px apart, each with two pistons, a turret and its base;
// by parameter the plates run up or down at 0.8 or 1.6 px a frame round a
// 600-px loop (-240 to 360), signalling 8 at each wrap and counting down.
TEST_F(Stage6Conveyor, PlatesLoopAndSignalTheirWraps) {
  const short slot0 = SpawnTower(300, 200, 0);
  Step();
  const Actor& tower = gActorPoolB[slot0];
  EXPECT_EQ(tower.posX, 340);
  EXPECT_EQ(tower.posY, 220);
  EXPECT_EQ(tower.frame, -1);
  EXPECT_EQ(tower.solid, 1);
  ASSERT_EQ(tower.partCount2, 25);
  for (short i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const ActorPart& plate = tower.parts2[i];
    EXPECT_EQ(plate.kind, Stage6PartKindConveyorSegment);
    EXPECT_EQ(plate.hitKind, HitKindSolidBox);
    EXPECT_EQ(plate.linkedPart, -1);
    for (short side = 0; side < 2; ++side) {
      const ActorPart& piston = tower.parts2[5 + 2 * i + side];
      EXPECT_EQ(piston.kind, Stage6PartKindSpikePiston);
      EXPECT_EQ(piston.linkedPart, i);
      EXPECT_EQ(piston.offsetAlong, side == 0 ? -52 : 52);
      EXPECT_EQ(piston.blend, kAdditiveFullBlend);
    }
    const ActorPart& turret = tower.parts2[kTurret0 + i];
    EXPECT_EQ(turret.linkedPart, i);
    EXPECT_EQ(turret.frame, 1);
    EXPECT_EQ(Circles(turret), (CircleList{{24, 0, 0}}));
    const ActorPart& base = tower.parts2[kBase0 + i];
    EXPECT_EQ(base.linkedPart, kTurret0 + i);
    EXPECT_EQ(base.frame, 0);
    EXPECT_EQ(base.hitKind, HitKindNone);
  }

  struct Case {
    short param;
    double speed;
  };
  for (const Case& c : {Case{0, -0.8}, Case{1, 0.8}, Case{2, -1.6}, Case{3, 1.6}}) {
    SCOPED_TRACE(c.param);
    Reset(6);
    const short slot = SpawnTower(300, 200, c.param);
    const Actor& a = gActorPoolB[slot];
    Step();
    int wraps = 0;
    for (int frame = 0; frame < 800; ++frame) {
      std::array<double, 5> before{};
      std::array<short, 5> signal{};
      for (short i = 0; i < 5; ++i) {
        before[i] = a.parts2[i].offsetAcross;
        signal[i] = a.parts2[i].command;
      }
      Step();
      for (short i = 0; i < 5; ++i) {
        const ActorPart& p = a.parts2[i];
        const double moved = p.offsetAcross - before[i];
        ASSERT_GE(p.offsetAcross, -240);
        ASSERT_LE(p.offsetAcross, 360);
        if (std::abs(moved - c.speed) < 1e-9) {
          ASSERT_EQ(p.command, signal[i] > 0 ? signal[i] - 1 : 0);
        } else {
          ASSERT_NEAR(std::abs(moved - c.speed), 600, 1e-9);
          ASSERT_EQ(p.command, 8);
          ++wraps;
        }
        // Still 120 px apart round the loop.
        const double gap = std::fmod(p.offsetAcross - a.parts2[0].offsetAcross - 120 * i + 1200, 600);
        ASSERT_TRUE(gap < 1e-6 || gap > 600 - 1e-6) << gap;
      }
    }
    EXPECT_GE(wraps, 5);
  }
}

// A shot-down turret and its base hide and come back whole in the frame
// their plate's signal reads 6: at once when shot as the plate wraps, a
// whole loop later when shot just after.
TEST_F(Stage6Conveyor, ShotTurretReturnsAtItsPlatesSignal6) {
  struct Case {
    short signalWhenShot;
    int minWait, maxWait;
  };
  for (const Case& c : {Case{7, 1, 1}, Case{5, 370, 380}}) {
    SCOPED_TRACE(c.signalWhenShot);
    Reset(6);
    const short slot = SpawnTower(300, 200, 2);
    Actor& a = gActorPoolB[slot];
    const short plate = 1;
    ActorPart& turret = a.parts2[kTurret0 + plate];
    const ActorPart& base = a.parts2[kBase0 + plate];
    do {
      Step();
    } while (a.parts2[plate].command != c.signalWhenShot);
    turret.state = ActorStateDestroyed;
    turret.hitPoints = -1;
    int wait = 0;
    for (;;) {
      Step();
      ++wait;
      if (wait == 1) {
        EXPECT_GT(CountNewEffects(), 0);
      }
      const bool back = turret.state == ActorStateActive;
      ASSERT_EQ(back, a.parts2[plate].command == 6) << wait;
      ASSERT_EQ(base.state, turret.state);
      if (back) break;
      ASSERT_EQ(turret.frame, -1);
      ASSERT_EQ(base.frame, -1);
      ASSERT_LT(wait, 1000);
    }
    EXPECT_GE(wait, c.minWait);
    EXPECT_LE(wait, c.maxWait);
    EXPECT_EQ(turret.hitPoints, ScaleHitPoints(8));
    EXPECT_EQ(turret.frame, 1);
    EXPECT_EQ(base.frame, 0);
    EXPECT_EQ(turret.posY, a.parts2[plate].posY - 28);
  }
}

// Every piston stabs on the stage frame's beat at rank 50, whatever the
// tower's rank: frames 1 to 6, 3, 4, a step every 3 frames, then back to 0,
// harmful while out. On easy they never leave the tower.
TEST_F(Stage6Conveyor, PistonsStabOnTheStageBeatButNotOnEasy) {
  struct Case {
    short difficulty;
    short timeRank;
    bool stabs;
  };
  for (const Case& c : {Case{DifficultyNormal, 0, true}, Case{DifficultyInsane, 150, true},
                        Case{DifficultyEasy, 0, false}}) {
    SCOPED_TRACE(c.difficulty);
    Reset(6);
    gDifficulty = c.difficulty;
    gTimeRank = c.timeRank;
    gStageFrame = 0;
    const short slot = SpawnTower(300, 200, 1);
    const Actor& a = gActorPoolB[slot];
    const ActorPart& piston = a.parts2[7];
    const int period = ScaleIntervalFlat(120, 50);
    const int phase = ScaleIntervalFlat(30, 50);
    std::vector<int> frames;
    int beat = -1;
    for (int frame = 0; frame < 2 * period + 40; ++frame) {
      const int stageFrame = gStageFrame;
      Step();
      for (short i = 5; i < 15; ++i) ASSERT_EQ(a.parts2[i].frame, piston.frame);
      if (!c.stabs) {
        ASSERT_EQ(piston.frame, 0);
        ASSERT_EQ(piston.hitKind, HitKindNone);
        continue;
      }
      if (beat < 0 && piston.counter0 != 0) {
        beat = stageFrame;
        EXPECT_EQ(stageFrame % period, phase);
      }
      if (beat >= 0 && frames.size() < 40) frames.push_back(piston.frame);
      ASSERT_EQ(piston.hitKind, piston.frame > 0 ? HitKindHarmfulOnly : HitKindNone);
      if (piston.frame >= 3) {
        EXPECT_EQ(Circles(piston),
                  (CircleList{{4, 0, -52}, {5, 0, -44}, {6, 0, -33}, {6, 0, -21}, {6, 0, -10}}));
      }
    }
    if (!c.stabs) continue;
    const std::vector<std::array<int, 2>> expected = {
        {0, 1}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {3, 3},
        {4, 3}, {3, 3}, {2, 3}, {1, 3}, {0, 6}};
    EXPECT_EQ(Runs(frames), expected);
  }
}

// On its beat a turret still facing right turns to face left at once, aims
// while its count is below 40 and fires three pointed shots at 40, 44 and
// 48; at 50 it is idle again.
TEST_F(Stage6Conveyor, TurretBurst) {
  gTimeRank = 20;
  const short slot = SpawnTower(300, 200, 1);
  Actor& a = gActorPoolB[slot];
  Step();
  for (short i = 1; i < 5; ++i) {
    a.parts2[kTurret0 + i].state = ActorStateFree;
    a.parts2[kBase0 + i].state = ActorStateFree;
  }
  ActorPart& turret = a.parts2[kTurret0];
  const int period = ScaleIntervalByRank(240, 20);
  const int phase = ScaleIntervalByRank(80, 20);
  // Facing right-and-down just before the beat.
  turret.angle = 100;
  turret.frameCounter = period + phase - 1;
  gPlayerX = 100;
  gPlayerY = turret.posY + 400;  // below the arc: clamped to its lower end
  Step();
  ASSERT_EQ(turret.counter0, 2);
  EXPECT_EQ(turret.angle, 412 + 8);
  std::vector<int> shots;
  for (int frame = 1; frame <= 50; ++frame) {
    ClearBullets();
    Step();
    const int n = CountBullets(BulletTypePointed);
    if (n > 0) shots.push_back(turret.counter0);
    ASSERT_LE(n, 1);
    if (turret.counter0 >= 40 || turret.counter0 == 0) {
      ASSERT_EQ(turret.angle, 512);
    }
  }
  EXPECT_EQ(shots, (std::vector<int>{40, 44, 48}));
  EXPECT_EQ(turret.counter0, 0);
}

// By parameter and difficulty: the blades (angle, variant), the hub's shift
// and the turn per frame; a short blade has four circles, a long one six.
TEST_F(Stage6Conveyor, WindmillLayouts) {
  struct Case {
    short param;
    short difficulty;
    std::vector<int> angles;
    short variant;
    double x, y;
    int turn;
  };
  const Case cases[] = {
      {0, DifficultyNormal, {0, 341, 682}, 1, 400, 220, 3},
      {0, DifficultyHard, {0, 256, 512, 768}, 1, 400, 220, 4},
      {1, DifficultyEasy, {0, 341, 682}, 1, 320, 300, -3},
      {2, DifficultyInsane, {0, 256, 512, 768}, 0, 320, 340, 4},
      {3, DifficultyNormal, {512, 853, 170}, 0, 320, 340, -3},
      {3, DifficultyHard, {0, 256, 512, 768}, 0, 320, 340, -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.param << " " << c.difficulty);
    Reset(6);
    gDifficulty = c.difficulty;
    gScrollAngle = 768;
    const short slot = SpawnWindmill(c.param);
    const Actor& a = gActorPoolB[slot];
    Step();
    EXPECT_EQ(a.posX, c.x);
    EXPECT_EQ(a.posY, c.y);
    EXPECT_EQ(a.solid, 0);
    EXPECT_EQ(a.hitKind, HitKindNone);
    ASSERT_EQ(a.partCount1, static_cast<short>(c.angles.size()));
    for (size_t i = 0; i < c.angles.size(); ++i) {
      const ActorPart& blade = a.parts1[i];
      EXPECT_EQ(blade.variant, c.variant);
      EXPECT_EQ(blade.frame, c.variant);
      EXPECT_EQ(blade.hitPoints, -1);
      EXPECT_EQ(blade.hitKind, HitKindShootableHarmful);
      EXPECT_EQ(Circles(blade).size(), c.variant == 1 ? 6u : 4u);
      EXPECT_EQ(Circles(blade).back()[1], c.variant == 1 ? 110 : 70);
      // Its set-up call already turns it once.
      EXPECT_EQ(blade.angle, WrapAngle(c.angles[i] + c.turn));
    }
    for (int frame = 0; frame < 300; ++frame) Step();
    EXPECT_EQ(a.parts1[0].angle, WrapAngle(c.angles[0] + 301 * c.turn));
  }
}

// Parameter 1 belongs to stretches that scroll another way: with the scroll
// straight right it is never built. A parameter outside 0-3 leaves a bare
// hub that counts no blades, so stale part entries are never run.
TEST_F(Stage6Conveyor, WindmillsItDoesNotBuild) {
  gScrollAngle = 0;
  short slot = SpawnWindmill(1);
  Step();
  EXPECT_EQ(gActorPoolB[slot].state, ActorStateFree);

  for (short param : {4, -1}) {
    SCOPED_TRACE(param);
    Reset(6);
    slot = SpawnWindmill(param);
    Actor& a = gActorPoolB[slot];
    ActorPart& stale = a.parts1[0];
    stale.state = ActorStateActive;
    stale.kind = Stage6PartKindWindmillBlade;
    stale.frameCounter = 77;
    for (int frame = 0; frame < 10; ++frame) Step();
    EXPECT_EQ(a.state, ActorStateActive);
    EXPECT_EQ(a.partCount1, 0);
    EXPECT_EQ(stale.frameCounter, 77);
  }
}

}  // namespace
