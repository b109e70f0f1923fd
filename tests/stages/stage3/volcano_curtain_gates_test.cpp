// Stage 3's volcano, its rocks, the fire curtain and the snake wave gates:
// the volcano's reach, its bursts and the draws of every throw, the rock's
// single-precision gravity and late terrain test, the curtain's sinking and
// fade, and the gates that cancel the wave spawners.
#include <gtest/gtest.h>

#include "core/sound.h"
#include "engine/stage_script.h"
#include "stages/stage3/stage3_types.h"
#include "tests/stages/stage3/cave_fixture.h"
#include "tests/support/engine_stage.h"

namespace {

using stage3_test::CaveTest;

class Stage3Volcano : public CaveTest {
 protected:
  // The volcano with its beat due on the next frame.
  short PlaceVolcano(double x, short param) {
    const short slot = SpawnA(Stage3PoolATypeRockVolcano, x, 300, 0, param);
    Step();
    return slot;
  }

  static int Beat() { return ScaleIntervalFlat(4, 0); }

  // Runs frames until the volcano's next beat has been played.
  static void ToNextBeat(const Actor& volcano) {
    do {
      Step();
    } while (volcano.frameCounter % Beat() != 0);
  }

  static int Rocks() {
    return CountLive(gActorPoolB, kPoolBCount, Stage3PoolBTypeVolcanoRock) +
           CountLive(gActorPoolB, kPoolBCount, Stage3PoolBTypeSmallerVolcanoRockA) +
           CountLive(gActorPoolB, kPoolBCount, Stage3PoolBTypeSmallerVolcanoRockB);
  }
};

// It works only left of screen x 640 - 320 x param.
TEST_F(Stage3Volcano, Reach) {
  struct Case {
    short param;
    double x;
    bool works;
  };
  const Case cases[] = {
      {0, 600, true}, {0, 640, false}, {1, 310, true}, {1, 320, false}, {2, -30, true}, {2, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "param " << c.param << " x " << c.x);
    MakeCave();
    gMapHeight = 0;
    const short slot = PlaceVolcano(c.x - 20, c.param);  // the set-up moves it 20 px right
    ASSERT_EQ(gActorPoolA[slot].posX, c.x);
    for (int i = 0; i < 2 * Beat(); ++i) Step();
    EXPECT_EQ(gActorPoolA[slot].counter2 > 0, c.works);
  }
}

// Twelve beats a cycle: the eruption sound on the first, one rock on each
// of the first six, then six silent beats.
TEST_F(Stage3Volcano, BurstsOfSix) {
  gMapHeight = 0;
  const short slot = PlaceVolcano(300, 0);
  const Actor& v = gActorPoolA[slot];
  for (int cycle = 0; cycle < 2; ++cycle) {
    for (int beat = 1; beat <= 12; ++beat) {
      SCOPED_TRACE(testing::Message() << "cycle " << cycle << " beat " << beat);
      const int thrownBefore = v.counter0;
      ToNextBeat(v);
      EXPECT_EQ(gSoundEffectRequests[SoundEffectStageSlot0], beat == 1 ? 1 : 0);
      EXPECT_EQ(v.counter0 - thrownBefore, beat <= 6 ? 1 : 0);
      EXPECT_EQ(v.counter2, beat % 12);
    }
  }
}

// Per throw: the angle, the type, and, for the first nine throws when the
// rock was placed, one draw that is not used; a full pool still takes the
// first two.
TEST_F(Stage3Volcano, DrawOrderPerThrow) {
  struct Case {
    int thrownBefore;
    bool poolFull;
    int draws;
  };
  const Case cases[] = {{0, false, 3}, {8, false, 3}, {9, false, 2}, {0, true, 2}, {20, false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.thrownBefore << " thrown" << (c.poolFull ? ", pool full" : ""));
    MakeCave();
    gMapHeight = 0;
    const short slot = PlaceVolcano(300, 0);
    Actor& v = gActorPoolA[slot];
    while ((v.frameCounter + 1) % Beat() != 0) Step();
    v.counter0 = c.thrownBefore;
    if (c.poolFull) {
      for (Actor& a : gActorPoolB) {
        a.state = ActorStateSpawned;
        a.type = -1;
      }
    }
    SeedRuntimeRandom(77);
    // Only the volcano's own walk, so that no rock's first call draws.
    UpdateActorPool(gActorPoolA, 0, kPoolACount);
    EXPECT_EQ(v.counter0, c.thrownBefore + 1);
    EXPECT_EQ(engine_test::DrawsSinceSeed(77), c.draws);
    if (c.poolFull) continue;
    uint32_t state = 77;
    const int angle = 640 + engine_test::NextDraw(state) % 257;
    const int type = 12 + engine_test::NextDraw(state) % 3;
    const Actor& rock = gActorPoolB[0];
    EXPECT_EQ(rock.type, type);
    EXPECT_EQ(rock.angle, angle);
    EXPECT_EQ(rock.posX, v.posX);
  }
}

// The rock flies through the world at 4.8 px per frame along its angle,
// falling by the single-precision 0.0375; terrain stops it only after its
// first 20 frames, and it goes with a small flash.
TEST_F(Stage3Volcano, RockFlight) {
  struct Case {
    int framesBeforeTerrain;
    bool stops;
  };
  for (const Case& c : {Case{5, false}, Case{30, true}}) {
    SCOPED_TRACE(c.framesBeforeTerrain);
    MakeCave();
    ClearMapLayers();
    gMapHeight = 0;
    const short slot = SpawnActorB(300, 300, Stage3PoolBTypeSmallerVolcanoRockA, 768, -1, 0);
    Actor& r = gActorPoolB[slot];
    Step();
    EXPECT_EQ(r.hitPoints, ScaleHitPoints(9));
    EXPECT_DOUBLE_EQ(r.velY, -4.8);
    Step();
    EXPECT_EQ(r.velY, -4.8 + 0.03750000149011612);
    while (r.frameCounter < c.framesBeforeTerrain) Step();
    // Rock right above it from now on.
    gMapHeight = 10;
    const int row = static_cast<int>(r.posY / 40) - 1;
    const int column = static_cast<int>(r.posX / 40);
    ASSERT_GE(row, 0);
    gTerrainLayer[row][column] = 1;
    for (int i = 0; i < 15 && r.state != ActorStateFree; ++i) Step();
    EXPECT_EQ(r.state == ActorStateFree, c.stops);
    if (c.stops) {
      EXPECT_EQ(gSoundEffectRequests[SoundEffectEnemyDeath2], 1);
    }
  }
}

// The curtain sinks from screen y -240 by 0.2 a frame to -60, pinned to the
// screen; it fades by one a frame only while the view's top is below
// world y 1400, pausing above it, and goes at blend 257.
TEST_F(Stage3Volcano, CurtainSinksAndFades) {
  gMapHeight = 0;
  SetView(1000, 1000);
  const short slot = SpawnA(Stage3PoolATypeFireCurtain, 0, 0);
  Actor& c = gActorPoolA[slot];
  Step();
  EXPECT_EQ(c.blend, 511);
  EXPECT_EQ(c.aux1, -240);
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_NEAR(c.aux1, -238, 1e-9);
  EXPECT_DOUBLE_EQ(c.posX, 1000 + 320);
  EXPECT_DOUBLE_EQ(c.posY, 1000 + c.aux1);
  EXPECT_EQ(c.blend, 511);
  for (int i = 0; i < 900; ++i) Step();
  EXPECT_EQ(c.aux1, -60);

  SetView(1000, 1401);
  for (int i = 0; i < 100; ++i) Step();
  EXPECT_EQ(c.blend, 411);
  SetView(1000, 1400);  // back up at the fading depth: the fade pauses
  for (int i = 0; i < 50; ++i) Step();
  EXPECT_EQ(c.blend, 411);
  SetView(1000, 1500);
  for (int i = 0; i < 153; ++i) Step();
  EXPECT_EQ(c.blend, 258);
  EXPECT_EQ(c.state, ActorStateActive);
  Step();
  EXPECT_EQ(c.state, ActorStateFree);
}

// While the snake's history is not empty, both wave spawners are removed
// in their first call, before they spawn anything.
TEST_F(Stage3Volcano, WaveGatesCancelTheSpawners) {
  for (const int type : {Stage3PoolATypeSnakeWaveGate, Stage3PoolATypeSnakeWaveGateB}) {
    for (const int history : {0, 8600}) {
      SCOPED_TRACE(testing::Message() << type << " history " << history);
      MakeCave();
      gStageWorkA[kStage3WorkSnakeNewest] = history;
      const short slot = SpawnA(type, 300, 200);
      for (int i = 0; i < 20; ++i) Step();
      EXPECT_EQ(gActorPoolA[slot].state != ActorStateFree, history == 0);
      EXPECT_EQ(CountLive(gActorPoolB, kPoolBCount, type == Stage3PoolATypeSnakeWaveGate ? 5 : 4) > 0,
                history == 0);
    }
  }
}

}  // namespace
