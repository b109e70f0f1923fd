// Stage 5's shutter gate and gun ring: the gate's sizes and starts, its
// closed/open rhythm by difficulty (the same at any rank), easy holding it
// open; the ring's guns, turn, firing order and the shots it skips.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/angles.h"
#include "engine/effects.h"
#include "engine/handler_tables.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "stages/stage5/stage5_handlers.h"
#include "stages/stage5/stage5_types.h"
#include "tests/support/stage_actors_fixture.h"

namespace {

class Stage5Terrain : public StageActorsTest {
 protected:
  void SetUp() override { Reset(5); }

  // The lengths of the runs of equal values, in order.
  static std::vector<int> RunLengths(const std::vector<short>& values) {
    std::vector<int> runs;
    for (size_t i = 0; i < values.size(); ++i) {
      if (i == 0 || values[i] != values[i - 1]) runs.push_back(0);
      ++runs.back();
    }
    return runs;
  }

  static std::vector<short>& Commanded() {
    static std::vector<short> order;
    return order;
  }
  // The gun handler, noting each gun found commanded on its call.
  static void RecordCommands(Actor* pool, short slot, ActorPart* parts, short index) {
    if (parts[index].command > 0) Commanded().push_back(index);
    Stage5RingGunPart(pool, slot, parts, index);
  }
};

// Each size and start: body frame, the gate 20 px down, both blocks with
// their variants, boxes and offsets; the blocks keep the solid-part timer
// running; stage clear ends them silently.
TEST_F(Stage5Terrain, ShutterGateLayouts) {
  struct Case {
    short param;
    short size;
    short halfHeight;
    double across;  // the upper block's; the lower one mirrors it
    short closing;
  };
  for (const Case& c : {Case{0, 0, 20, -20, 1}, Case{10, 0, 20, -60, 0}, Case{1, 1, 40, -40, 1},
                        Case{11, 1, 40, -120, 0}, Case{2, 2, 60, -60, 1},
                        Case{12, 2, 60, -180, 0}}) {
    SCOPED_TRACE(c.param);
    Reset(5);
    const short slot = SpawnB(Stage5PoolBTypeShutterGate, 300, 200, c.param);
    gActorPoolB[slot].angle = 0;
    Step();
    const Actor& a = gActorPoolB[slot];
    EXPECT_EQ(a.state, ActorStateActive);
    EXPECT_EQ(a.frame, c.size);
    EXPECT_EQ(a.hitPoints, -1);
    EXPECT_EQ(a.hitKind, HitKindNone);
    EXPECT_EQ(a.solid, 1);
    EXPECT_EQ(a.posY, 220);
    ASSERT_EQ(a.partCount1, 2);
    for (short i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      const ActorPart& p = a.parts1[i];
      const double sign = i == 0 ? 1 : -1;
      EXPECT_EQ(p.kind, Stage5PartKindShutterBlock);
      EXPECT_EQ(p.variant, 2 * c.size + i);
      EXPECT_EQ(p.frame, p.variant);
      EXPECT_EQ(p.hitKind, HitKindSolidBox);
      EXPECT_EQ(p.hitPoints, -1);
      EXPECT_EQ(p.drawMarginY, c.halfHeight);
      EXPECT_EQ(p.counter0, c.closing);
      EXPECT_DOUBLE_EQ(p.offsetAcross, sign * c.across);
      EXPECT_DOUBLE_EQ(p.posY, 220 + sign * c.across);
    }
    gSolidPartTimer = 0;
    Step();
    EXPECT_GT(gSolidPartTimer, 0);
    // Stage clear or destroy-all: gone without an explosion.
    gActorPoolB[slot].state = ActorStateDestroyed;
    Step();
    EXPECT_EQ(a.state, ActorStateFree);
    EXPECT_EQ(CountNewEffects(), 0);
  }
}

// A gate whose size digit has no blocks (3 to 9, or a negative parameter)
// is refused: its slot is freed and nothing is built.
TEST_F(Stage5Terrain, ShutterGateRefusesUnknownSizes) {
  for (short param : {3, 9, 15, -1, -10}) {
    SCOPED_TRACE(param);
    Reset(5);
    const short slot = SpawnB(Stage5PoolBTypeShutterGate, 300, 200, param);
    Step();
    EXPECT_EQ(gActorPoolB[slot].state, ActorStateFree);
    EXPECT_EQ(gActorPoolB[slot].partCount1, 0);
  }
}

// Closed and open spells by difficulty; rank never changes them. Both
// blocks move together and every size slides end to end in 17 frames.
TEST_F(Stage5Terrain, ShutterRhythm) {
  struct Case {
    short difficulty;
    short timeRank;
    short param;
    std::vector<int> runs;  // counter0's spells from the first call
  };
  const Case cases[] = {
      {DifficultyNormal, 0, 0, {42, 64, 42, 64}},
      {DifficultyNormal, 40, 2, {42, 64, 42, 64}},
      {DifficultyHard, 0, 1, {32, 48, 32, 48}},
      {DifficultyInsane, 40, 0, {26, 40, 26, 40}},
      // Started open: one open spell first.
      {DifficultyNormal, 0, 12, {64, 42, 64, 42}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.difficulty << " rank " << c.timeRank << " param "
                                    << c.param);
    Reset(5);
    gDifficulty = c.difficulty;
    gTimeRank = c.timeRank;
    const short slot = SpawnB(Stage5PoolBTypeShutterGate, 300, 200, c.param);
    gActorPoolB[slot].angle = 0;
    const Actor& a = gActorPoolB[slot];
    std::vector<short> spells;
    int total = 0;
    for (int n : c.runs) total += n;
    const ActorPart& upper = a.parts1[0];
    const ActorPart& lower = a.parts1[1];
    for (int frame = 0; frame < total + 1; ++frame) {
      Step();
      spells.push_back(upper.counter0);
      ASSERT_EQ(lower.counter0, upper.counter0);
      ASSERT_DOUBLE_EQ(lower.offsetAcross, -upper.offsetAcross);
      // Once 17 frames into a spell the block has arrived.
      const std::vector<int> runs = RunLengths(spells);
      const double target = upper.counter0 == 1 ? upper.aux1 : upper.aux2;
      if (runs.back() >= 17 || runs.size() == 1) {
        ASSERT_DOUBLE_EQ(upper.offsetAcross, target) << "frame " << frame;
      } else {
        ASSERT_NE(upper.offsetAcross, target) << "frame " << frame;
      }
    }
    std::vector<int> runs = RunLengths(spells);
    runs.pop_back();  // the spell just begun
    EXPECT_EQ(runs, c.runs);
  }
}

// On easy the gate opens at once from a closed start and never closes.
TEST_F(Stage5Terrain, ShutterStaysOpenOnEasy) {
  for (short param : {0, 2, 11}) {
    SCOPED_TRACE(param);
    Reset(5);
    gDifficulty = DifficultyEasy;
    const short slot = SpawnB(Stage5PoolBTypeShutterGate, 300, 200, param);
    gActorPoolB[slot].angle = 0;
    const ActorPart& upper = gActorPoolB[slot].parts1[0];
    for (int frame = 1; frame <= 400; ++frame) {
      Step();
      ASSERT_EQ(upper.counter0, 0) << "frame " << frame;
      if (frame >= 17) {
        ASSERT_DOUBLE_EQ(upper.offsetAcross, upper.aux2) << "frame " << frame;
      }
    }
  }
}

// Sixteen guns 64 units apart at 100 px, each shootable; the hub invisible
// and moved to x + 140, y - 20.
TEST_F(Stage5Terrain, GunRingSetUp) {
  gPowerRank = 220;
  const short slot = SpawnB(Stage5PoolBTypeGunRing, 300, 200);
  Step();
  const Actor& a = gActorPoolB[slot];
  EXPECT_EQ(a.frame, -1);
  EXPECT_EQ(a.hitPoints, -1);
  EXPECT_EQ(a.hitKind, HitKindNone);
  EXPECT_EQ(a.solid, 1);
  EXPECT_EQ(a.posX, 440);
  EXPECT_EQ(a.posY, 180);
  ASSERT_EQ(a.partCount2, 16);
  for (short i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    const ActorPart& p = a.parts2[i];
    EXPECT_EQ(p.kind, Stage5PartKindRingGun);
    EXPECT_DOUBLE_EQ(p.offsetAlong, RotateOffsetX(0, 100, 0, 64 * i));
    EXPECT_DOUBLE_EQ(p.offsetAcross, RotateOffsetY(0, 100, 0, 64 * i));
    EXPECT_EQ(p.hitPoints, ScaleHitPoints(16));
    EXPECT_EQ(p.hitPoints, 24);
    EXPECT_EQ(p.scoreValue, p.hitPoints);
    EXPECT_EQ(p.hitKind, HitKindShootableHarmful);
    EXPECT_EQ(Circles(p), (CircleList{{12, 0, 0}}));
    EXPECT_EQ(p.angle, 0);  // drawn upright
  }
}

// 3 units a frame below hard, 4 on hard and insane; parameter 1 turns the
// other way. The guns ride the ring.
TEST_F(Stage5Terrain, GunRingTurns) {
  struct Case {
    short difficulty;
    short param;
    int step;
  };
  for (const Case& c : {Case{DifficultyEasy, 0, 3}, Case{DifficultyNormal, 1, -3},
                        Case{DifficultyHard, 0, 4}, Case{DifficultyInsane, 1, -4}}) {
    SCOPED_TRACE(testing::Message() << c.difficulty << " " << c.param);
    Reset(5);
    gDifficulty = c.difficulty;
    const short slot = SpawnB(Stage5PoolBTypeGunRing, 300, 200, c.param);
    const Actor& a = gActorPoolB[slot];
    Step();
    const int start = a.angle;
    for (int frame = 1; frame <= 300; ++frame) {
      Step();
      ASSERT_EQ(a.angle, WrapAngle(start + frame * c.step));
    }
    for (short i : {0, 5, 13}) {
      const int at = WrapAngle(a.angle + 64 * i);
      EXPECT_NEAR(a.parts2[i].posX, a.posX + 100 * gCosineTable[at], 1e-9);
      EXPECT_NEAR(a.parts2[i].posY, a.posY + 100 * gSineTable[at], 1e-9);
    }
  }
}

// One gun per beat in the order 0, 8, 1, 9, ... 7, 15 and round again, each
// firing one double shot to the left in its beat's frame. A shot-down gun's
// beat passes without a shot; the others keep their beats.
TEST_F(Stage5Terrain, GunRingFiringOrder) {
  engine_test::ScopedHandler<PartHandler> recorder{gPartHandlers[Stage5PartKindRingGun],
                                                   RecordCommands};
  struct Case {
    short difficulty;
    short timeRank;
    std::vector<short> gone;
  };
  for (const Case& c : {Case{DifficultyNormal, 0, {}}, Case{DifficultyHard, 60, {8, 3}}}) {
    SCOPED_TRACE(testing::Message() << c.difficulty << " rank " << c.timeRank);
    Reset(5);
    gDifficulty = c.difficulty;
    gTimeRank = c.timeRank;
    Commanded().clear();
    const short slot = SpawnB(Stage5PoolBTypeGunRing, 300, 200);
    Actor& a = gActorPoolB[slot];
    Step();
    for (short g : c.gone) a.parts2[g].state = ActorStateFree;
    const int period = ScaleIntervalByRank(12, c.timeRank);
    // (stage frame, gun) of every shot.
    std::vector<std::array<int, 2>> shots;
    for (int frame = 0; frame < 20 * period; ++frame) {
      ClearBullets();
      const size_t before = Commanded().size();
      Step();
      size_t fired = 0;
      for (const EnemyBullet& b : gEnemyBullets) {
        if (b.state == 0) continue;
        ++fired;
        EXPECT_EQ(b.type, Stage5BulletTypeDoubleShot);
        EXPECT_EQ(b.angle, kAngleLeft);
      }
      ASSERT_EQ(fired, Commanded().size() - before);
      for (size_t i = before; i < Commanded().size(); ++i) {
        shots.push_back({static_cast<int>(gStageFrame), Commanded()[i]});
      }
    }
    // Beat k belongs to gun k / 2 on even beats, k / 2 + 8 on odd ones
    // (within each round of 16).
    std::vector<std::array<int, 2>> expected;
    ASSERT_FALSE(shots.empty());
    const int first = shots.front()[0];
    for (int k = 0; first + k * period <= shots.back()[0]; ++k) {
      const int beat = k % 16;
      const short gun = static_cast<short>(beat % 2 == 0 ? beat / 2 : beat / 2 + 8);
      if (std::find(c.gone.begin(), c.gone.end(), gun) == c.gone.end()) {
        expected.push_back({first + k * period, gun});
      }
    }
    EXPECT_EQ(shots, expected);
    EXPECT_GE(shots.size(), 17u);
  }
}

// Turning and firing draw nothing; a hub put in state 3 stops turning and
// each gun goes in a tiny explosion, the only draws, in gun order.
TEST_F(Stage5Terrain, GunRingDrawsOnlyForItsExplosions) {
  SeedRuntimeRandom(7);
  const short slot = SpawnB(Stage5PoolBTypeGunRing, 300, 200);
  Actor& a = gActorPoolB[slot];
  for (int frame = 0; frame < 100; ++frame) Step();
  SeedRuntimeRandom(7);
  const int expectedNext = RuntimeRandom();
  SeedRuntimeRandom(7);
  Step();
  EXPECT_EQ(RuntimeRandom(), expectedNext);

  std::array<std::array<double, 2>, 16> places{};
  for (short i = 0; i < 16; ++i) places[i] = {a.parts2[i].posX, a.parts2[i].posY};
  ClearBullets();
  for (Effect& e : gEffects) e.state = 0;
  const short angle = a.angle;
  a.state = ActorStateDestroyed;
  SeedRuntimeRandom(9);
  UpdateActors();  // the actor walk alone: moving the smoke draws too
  for (short i = 0; i < 16; ++i) EXPECT_EQ(a.parts2[i].state, ActorStateFree) << i;
  EXPECT_EQ(a.angle, angle);
  EXPECT_EQ(a.state, ActorStateDestroyed);  // kept until it leaves the view
  const int after = RuntimeRandom();
  // The same explosions spawned by hand, in gun order, use the same draws.
  for (Effect& e : gEffects) e.state = 0;
  SeedRuntimeRandom(9);
  for (const auto& place : places) SpawnTinyExplosion(place[0], place[1], 1);
  EXPECT_EQ(RuntimeRandom(), after);
}
}  // namespace
