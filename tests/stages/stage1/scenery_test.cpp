// Stage 1's background scenery: the triggers, the drifting flak and glows,
// and the sky band.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/handler_tables.h"
#include "stages/stage1/stage1_handlers.h"
#include "stage1_field.h"
#include "stages/stage1/stage1_types.h"

using engine_test::ResetEngine;

namespace {

constexpr short kPoolA = 0;
constexpr short kPoolD = 3;
constexpr int kSceneryTriggerType = Stage1PoolATypeSceneryTrigger;
constexpr int kSkyFlashTriggerType = Stage1PoolATypeSkyFlashTrigger;
constexpr int kSkyStripSpawnerType = Stage1PoolATypeSkyStripSpawner;
constexpr int kEmptySceneryType = Stage1PoolDTypeEmptyScenery;
constexpr int kFlakType = Stage1PoolDTypeDistantFlak;
constexpr int kGlowType = Stage1PoolDTypeSkyFlash;
constexpr int kSkyStripType = Stage1PoolDTypeSkyStrip;

class Stage1Scenery : public stage1_test::Stage1Field {
 protected:
  static void PlaceView(double left, double top) { engine_test::PlaceView(left, top); }

  // One frame of a pool-D handler alone, as the walk counts it.
  static void StepD(short slot) {
    Actor& a = gActorPoolD[slot];
    a.frameCounter = (a.frameCounter + 1) % 65535;
    GetActorHandler(kPoolD, a.type)(slot);
  }

  static void FillPoolDBut(int freeSlots) {
    for (int s = freeSlots; s < kPoolDCount; ++s) {
      gActorPoolD[s].state = ActorStateActive;
      gActorPoolD[s].type = kEmptySceneryType + 100;  // no handler: left alone
    }
  }

  // A seed whose first draw, reduced by the modulus, gives the remainder.
  static uint32_t SeedGiving(int modulus, int remainder) {
    for (uint32_t seed = 1;; ++seed) {
      uint32_t state = seed;
      if (engine_test::NextDraw(state) % modulus == remainder) return seed;
    }
  }
};

TEST_F(Stage1Scenery, TriggersPlaceTheirObjectAtTheirPlaceAndGo) {
  struct Case {
    int triggerType;
    int freeSlotsInPoolD;
    int placedType;  // -1: nothing placed
  } cases[] = {
      {kSceneryTriggerType, kPoolDCount, kEmptySceneryType},
      {kSkyFlashTriggerType, kPoolDCount, kGlowType},
      {kSceneryTriggerType, 0, -1},
      {kSkyFlashTriggerType, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.triggerType);
    ResetEngine(1);
    PlaceView(3000, 80);
    FillPoolDBut(c.freeSlotsInPoolD);
    const short trigger = SpawnActorA(3300, 210, c.triggerType, 0, -1, 1);
    ASSERT_GE(trigger, 0);
    GetActorHandler(kPoolA, c.triggerType)(trigger);
    EXPECT_EQ(gActorPoolA[trigger].state, ActorStateFree);
    if (c.placedType < 0) {
      for (const Actor& d : gActorPoolD) {
        EXPECT_EQ(d.type, kEmptySceneryType + 100);
      }
      continue;
    }
    EXPECT_EQ(gActorPoolD[0].state, ActorStateSpawned);
    EXPECT_EQ(gActorPoolD[0].type, c.placedType);
    EXPECT_EQ(gActorPoolD[0].posX, 3300);
    EXPECT_EQ(gActorPoolD[0].posY, 210);
  }
}

// Eight pieces from screen x 960 down to -160 at screen y 265, in that
// order into the lowest free slots; a full pool leaves gaps in the band.
TEST_F(Stage1Scenery, SkyStripSpawnerLaysTheBandAcrossTheView) {
  const double kScreenX[8] = {960, 800, 640, 480, 320, 160, 0, -160};
  for (int freeSlots : {64, 5, 0}) {
    SCOPED_TRACE(freeSlots);
    ResetEngine(1);
    PlaceView(24010, 120);
    FillPoolDBut(freeSlots);
    const short spawner = SpawnActorA(0, 0, kSkyStripSpawnerType, 0, -1, 1);
    GetActorHandler(kPoolA, kSkyStripSpawnerType)(spawner);
    EXPECT_EQ(gActorPoolA[spawner].state, ActorStateFree);
    int placed = 0;
    for (int s = 0; s < std::min(freeSlots, 8); ++s) {
      const Actor& d = gActorPoolD[s];
      EXPECT_EQ(d.type, kSkyStripType);
      EXPECT_EQ(d.posX, 24010 + kScreenX[s]) << s;
      EXPECT_EQ(d.posY, 120 + 265) << s;
      ++placed;
    }
    EXPECT_EQ(placed, std::min(freeSlots, 8));
    if (freeSlots > 8) {
      EXPECT_EQ(gActorPoolD[8].state, ActorStateFree);
    }
  }
}

TEST_F(Stage1Scenery, EmptySceneryRemovesItselfOnItsFirstCall) {
  const short slot = SpawnActorD(100, 100, kEmptySceneryType, 0, -1);
  StepD(slot);
  EXPECT_EQ(gActorPoolD[slot].state, ActorStateFree);
}

// A glow set up with the view at one place keeps its screen place but for
// a quarter of the view's travel since.
TEST_F(Stage1Scenery, DriftingObjectsFollowThreeQuartersOfTheView) {
  struct Case {
    double moveX, moveY;
  } cases[] = {{0, 0}, {400, 0}, {-200, 80}, {1000, -40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moveX);
    ResetEngine(1);
    PlaceView(1000, 50);
    const short slot = SpawnActorD(1500, 100, kGlowType, 0, -1);
    StepD(slot);
    EXPECT_EQ(gActorPoolD[slot].posX, 1500);
    EXPECT_EQ(gActorPoolD[slot].posY, 100);
    PlaceView(1000 + c.moveX, 50 + c.moveY);
    StepD(slot);
    EXPECT_EQ(gActorPoolD[slot].posX, 1500 + c.moveX * 3 / 4);
    EXPECT_EQ(gActorPoolD[slot].posY, 100 + c.moveY * 3 / 4);
  }
}

// The shell flies unseen from its drawn speed (10 to 15) down to 3.5, shows
// frames 1 to 7 as it slows to a stop, bursts through 8 to 15 one every
// second frame and is gone.
TEST_F(Stage1Scenery, FlakFliesUnseenThenSlowsAndBursts) {
  for (int drawn = 0; drawn < 6; ++drawn) {
    SCOPED_TRACE(drawn);
    ResetEngine(1);
    const uint32_t seed = SeedGiving(6, drawn);
    SeedRuntimeRandom(seed);
    const short slot = SpawnActorD(300, 200, kFlakType, 0, -1);
    std::vector<int> frames;
    for (int i = 0; i < 400 && gActorPoolD[slot].state != ActorStateFree; ++i) {
      StepD(slot);
      if (i == 0) {
        EXPECT_EQ(gActorPoolD[slot].speed, 10 + drawn - 0.1);
      }
      if (gActorPoolD[slot].state != ActorStateFree) frames.push_back(gActorPoolD[slot].frame);
    }
    ASSERT_EQ(gActorPoolD[slot].state, ActorStateFree);
    EXPECT_EQ(engine_test::DrawsSinceSeed(seed), 1);
    // Unseen while faster than 3.5: 65 frames from 10, 10 more per step.
    const int unseen = static_cast<int>(std::count(frames.begin(), frames.end(), -1));
    EXPECT_NEAR(unseen, 65 + 10 * drawn, 1);
    EXPECT_EQ(std::find(frames.begin(), frames.end(), -1) - frames.begin(), 0);
    // Then each frame in turn: 1-7 five frames each while slowing, the
    // burst 8-15 two frames each.
    std::vector<int> shown(frames.begin() + unseen, frames.end());
    ASSERT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    for (int f = 1; f <= 15; ++f) {
      const long n = std::count(shown.begin(), shown.end(), f);
      if (f <= 6) {
        EXPECT_NEAR(n, 5, 1) << f;
      } else if (f >= 9) {
        EXPECT_EQ(n, 2) << f;
      }
    }
    EXPECT_EQ(shown.back(), 15);
  }
}

TEST_F(Stage1Scenery, FlakTravelsAlongItsAngleAndGoesAboveTheWorld) {
  struct Case {
    short angle;
    double y;
    bool burstsFirst;  // false: freed above world y -8 before its burst
  } cases[] = {{0, 200, true}, {256, 200, true}, {768, 1500, true}, {768, 300, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    ResetEngine(1);
    SeedRuntimeRandom(1);
    const short slot = SpawnActorD(500, c.y, kFlakType, c.angle, -1);
    Actor& a = gActorPoolD[slot];
    int lastFrame = -1;
    double lastX = 500, lastY = c.y;
    for (int i = 0; i < 400 && a.state != ActorStateFree; ++i) {
      StepD(slot);
      if (a.state == ActorStateFree) break;
      lastFrame = a.frame;
      lastX = a.posX;
      lastY = a.posY;
    }
    EXPECT_EQ(lastFrame == 15, c.burstsFirst) << lastFrame;
    if (c.angle == 0) {
      EXPECT_GT(lastX, 900);
      EXPECT_EQ(lastY, c.y);
    } else if (c.angle == 256) {
      EXPECT_GT(lastY, 600);
    } else {
      EXPECT_LT(lastY, c.burstsFirst ? c.y - 400 : 0);
    }
  }
}

// Brightens by 32 a frame to full, fades by 4, then waits 200 to 279 frames;
// the first wait is 0 to 279 frames. One draw at the set-up, one a cycle.
TEST_F(Stage1Scenery, GlowFadesInAndOutAtRandomIntervals) {
  for (int firstWait : {0, 3, 279}) {
    SCOPED_TRACE(firstWait);
    ResetEngine(1);
    const uint32_t seed = SeedGiving(280, firstWait);
    uint32_t state = seed;
    engine_test::NextDraw(state);
    const int secondWait = engine_test::NextDraw(state) % 80 + 200;
    SeedRuntimeRandom(seed);
    const short slot = SpawnActorD(300, 100, kGlowType, 0, -1);
    std::vector<int> blends;
    for (int i = 0; i < firstWait + 8 + 64 + secondWait + 2; ++i) {
      StepD(slot);
      blends.push_back(gActorPoolD[slot].blend);
    }
    EXPECT_EQ(gActorPoolD[slot].frame, 0);
    // The set-up call already counts the wait down: with no wait (or one
    // frame) it brightens at once.
    const int lit = firstWait == 0 ? 0 : firstWait - 1;
    for (int i = 0; i < lit; ++i) EXPECT_EQ(blends[i], 0) << i;
    for (int k = 0; k < 7; ++k) EXPECT_EQ(blends[lit + k], 32 * (k + 1)) << k;
    EXPECT_EQ(blends[lit + 7], 255);
    EXPECT_EQ(blends[lit + 8], 251);
    EXPECT_EQ(blends[lit + 7 + 63], 3);
    EXPECT_EQ(blends[lit + 7 + 64], 0);
    const int dark = lit + 7 + 64;
    for (int i = dark; i < dark + secondWait; ++i) EXPECT_EQ(blends[i], 0) << i;
    EXPECT_EQ(blends[dark + secondWait], 32);
    EXPECT_EQ(engine_test::DrawsSinceSeed(seed), 2);
  }
}

// The band runs left across the screen at twice the scroll speed (also on
// after the scroll stops: the background keeps its last speed), wraps
// behind the view and never breaks nor leaves its cull margin.
TEST_F(Stage1Scenery, SkyStripsRunAtTwiceTheScrollAndStayUnbroken) {
  struct Case {
    double scrollStep, backSpeed;
  } cases[] = {{2, -2}, {0, -2}, {3, -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scrollStep);
    ResetEngine(1);
    double left = 24010;
    PlaceView(left, 120);
    const short spawner = SpawnActorA(0, 0, kSkyStripSpawnerType, 0, -1, 1);
    GetActorHandler(kPoolA, kSkyStripSpawnerType)(spawner);
    gScrollStepX = c.scrollStep;
    gBackLayerSpeed = c.backSpeed;
    UpdateActors();  // set-up
    std::vector<double> before(8);
    for (int s = 0; s < 8; ++s) before[s] = WorldToScreenX(gActorPoolD[s].posX);
    for (int frame = 0; frame < 1000; ++frame) {
      left += c.scrollStep;
      PlaceView(left, 120);
      UpdateActors();
      std::vector<double> screenX;
      for (int s = 0; s < 8; ++s) {
        ASSERT_EQ(gActorPoolD[s].state, ActorStateActive) << "frame " << frame << " slot " << s;
        const double x = WorldToScreenX(gActorPoolD[s].posX);
        if (frame == 0) {
          EXPECT_EQ(x, before[s] + 2 * c.backSpeed);
        }
        screenX.push_back(x);
      }
      std::sort(screenX.begin(), screenX.end());
      EXPECT_GT(screenX.front(), -320);
      EXPECT_LE(screenX.back(), 960);
      for (int k = 1; k < 8; ++k) ASSERT_EQ(screenX[k] - screenX[k - 1], 160) << "frame " << frame;
    }
  }
}

}  // namespace
