// The ending flight's objects: the explosion chain's timing and random
// draws and its end at the white-out, the escort carriers the script
// spawns in the good ending, their drift and the small one's thruster.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/game_state.h"
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/stage_script.h"
#include "platform/headless/headless.h"
#include "stages/stage7/stage7_types.h"
#include "tests/support/engine_stage.h"

namespace {

using engine_test::NextDraw;

// Resets the headless platform and the stage-7 engine before each test, then sets the ending's
// shared state to fixed values; the tests read the ship's screen x and speed back to see whether a
// chain ended the flight.
class EndingObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    engine_test::ResetEngine(7);
    gMapWidth = gMapHeight = 0;
    gScreenFade = 0;
    // gCredits of 9 is the value under which the script spawns the escort; 8 spawns none, as the
    // script test shows.
    gScreenFadeStep = -4;
    gCredits = 9;
    // These two are the values the white-out cases expect back unchanged whenever the chains do
    // not end.
    gEndingShipScreenX = 12;
    gEndingShipSpeed = 0.5;
    // The chain takes its blast offsets from the runtime random generator, so a fixed seed fixes
    // where each blast lands.
    SeedRuntimeRandom(1);
  }
  // Tests set gCredits to 3 or 8, so it is put back for whatever runs next.
  void TearDown() override { gCredits = 9; }

  // One stage frame of the pools, the view scrolled right by scrollX first.
  static void Frame(double scrollX = 0) {
    // The scroll step is set before UpdateActors so this frame's actors see it; the carrier tests
    // rely on their screen drift not depending on it.
    gScrollStepX = scrollX;
    gScrollStepY = 0;
    if (scrollX != 0) engine_test::PlaceView(gCameraLeft + scrollX, gCameraTop);
    // Requests and cooldowns are cleared together, so SeenBlast sees only this frame's sounds and
    // no earlier request can hold back a new one.
    ClearSoundEffectRequests();
    for (short& cooldown : gSoundEffectCooldowns) cooldown = 0;
    UpdateActors();
    // The counter rises after the update, so a value written to gStageFrame before Frame is the
    // one the actors read.
    ++gStageFrame;
  }

  static short SpawnChain() {
    // The fifth argument is the slot: the carrier tests pass 8 or 12 and get that slot back.
    const short slot = SpawnActorA(0, 0, Stage7PoolATypeExplosionChain, 0, -1, 1);
    EXPECT_GE(slot, 0);
    return slot;
  }

  static void ClearEffects() {
    // With every effect freed, SeenBlast sees only new effects, and the shockwave check expects
    // the new wave in slot 0.
    for (Effect& e : gEffects) e.state = 0;
  }
};

// Set up, and nothing about it can be hit, touched or scored.
void ExpectActiveAndHarmless(const Actor& a) {
  EXPECT_EQ(a.state, ActorStateActive);
  EXPECT_EQ(a.hitPoints, -1);
  EXPECT_EQ(a.scoreValue, -1);
  EXPECT_EQ(a.hitKind, HitKindNone);
  for (short radius : a.hitRadius) EXPECT_EQ(radius, 0);
}

// What the chain sets off on a frame count, by the sound or effect it leaves.
enum class Blast { None, Shockwave, Large, Medium, Small };

// Only the first match counts: a live shockwave outranks the death sounds, which are checked in
// the order 0, 1, 2.
Blast SeenBlast() {
  for (const Effect& e : gEffects) {
    if (e.state != 0 && e.type == EffectTypeShockwave) return Blast::Shockwave;
  }
  if (gSoundEffectRequests[SoundEffectEnemyDeath0]) return Blast::Large;
  if (gSoundEffectRequests[SoundEffectEnemyDeath1]) return Blast::Medium;
  if (gSoundEffectRequests[SoundEffectEnemyDeath2]) return Blast::Small;
  return Blast::None;
}

TEST_F(EndingObjects, ChainSetsUpHarmlessAndDriftsAlongTheMiddleOfTheScreen) {
  const Actor& a = gActorPoolA[SpawnChain()];
  engine_test::PlaceView(3000, -50);
  // The view scrolls 16 px, yet the chain's screen position below does not move with it.
  Frame(16);
  ExpectActiveAndHarmless(a);
  EXPECT_EQ(a.blend, kAdditiveFullBlend);
  // The first step follows the set-up in the same call.
  EXPECT_DOUBLE_EQ(a.aux1, -160 + 0.8);
  EXPECT_DOUBLE_EQ(a.posX, ScreenToWorldX(-159.2));
  EXPECT_DOUBLE_EQ(a.posY, ScreenToWorldY(240));
  for (int i = 0; i < 10; i++) Frame(16);
  // Eleven steps in all: -160 + 8.8 = -151.2, with screen y held at 240.
  EXPECT_NEAR(WorldToScreenX(a.posX), -160 + 0.8 * 11, 1e-9);
  EXPECT_NEAR(WorldToScreenY(a.posY), 240, 1e-9);
}

// Each frame starts from the same seed, so every blast falls at the same
// offset from the chain, set in the middle of the screen so it shows.
TEST_F(EndingObjects, ChainBlastsFollowItsFrameCountWithTwoDrawsEach) {
  const short slot = SpawnChain();
  Actor& a = gActorPoolA[slot];
  constexpr uint32_t kSeed = 1;
  uint32_t state = kSeed;
  // Each draw gives an offset from -240 to 240, copying the chain's two draws after the seed.
  const int dx = NextDraw(state) % 481 - 240;
  const int dy = NextDraw(state) % 481 - 240;
  ASSERT_NE(dx, dy);  // a swapped order shows
  for (int count = 0; count < 100; count++) {
    SCOPED_TRACE(testing::Message() << "count " << count);
    ClearEffects();
    // Reseeding before each frame makes every blast use the same dx and dy.
    SeedRuntimeRandom(kSeed);
    // After this frame's 0.8 step the chain stands at screen x 320, so every blast from count 1 on
    // shows; count 0 keeps the set-up position of -159.2.
    if (count > 0) a.aux1 = 320 - 0.8;
    Frame();
    ASSERT_EQ(a.frameCounter, count);
    Blast expected = Blast::None;
    // Priority order: every 48th count makes a shockwave, otherwise 7 mod 16 a large blast, 3 mod
    // 8 a medium one, 5 mod 8 a small one. Count 23 is large, 11 medium, 13 small, 15 nothing.
    if (count % 48 == 0) {
      expected = Blast::Shockwave;
    } else if (count % 16 == 7) {
      expected = Blast::Large;
    } else if (count % 8 == 3) {
      expected = Blast::Medium;
    } else if (count % 8 == 5) {
      expected = Blast::Small;
    }
    // At count 0 the blast shows only when -159.2 + dx reaches the -60 margin, that is when dx is
    // 100 or more.
    const bool onScreen = count > 0 || WorldToScreenX(a.posX) + dx >= -60;
    EXPECT_EQ(SeenBlast(), onScreen ? expected : Blast::None);
    const int draws = engine_test::DrawsSinceSeed(kSeed);
    // No blast draws nothing; a shockwave, or any blast off the screen, draws just the two
    // offsets; a blast that shows draws more.
    if (expected == Blast::None) {
      EXPECT_EQ(draws, 0);
    } else if (expected == Blast::Shockwave || !onScreen) {
      EXPECT_EQ(draws, 2);
    } else {
      EXPECT_GT(draws, 2);
    }
    if (expected == Blast::Shockwave && onScreen) {
      const Effect& wave = gEffects[0];
      ASSERT_EQ(wave.type, EffectTypeShockwave);
      EXPECT_DOUBLE_EQ(wave.posX, a.posX + dx);
      EXPECT_DOUBLE_EQ(wave.posY, a.posY + dy);
    }
  }
}

TEST_F(EndingObjects, ChainDrawsAlsoForBlastsOffTheScreen) {
  // At its start the chain stands 160 px left of the screen; find a seed
  // whose blast falls beyond the 60 px margin, and one whose blast shows.
  for (bool wantOnScreen : {false, true}) {
    SCOPED_TRACE(wantOnScreen ? "on screen" : "off screen");
    engine_test::ResetEngine(7);
    uint32_t seed = 1;
    int dx = 0;
    int dy = 0;
    // Seeds are tried upward from 1 until one gives the wanted side of the margins.
    for (;; seed++) {
      uint32_t state = seed;
      dx = NextDraw(state) % 481 - 240;
      dy = NextDraw(state) % 481 - 240;
      const double sx = -159.2 + dx;
      const double sy = 240 + dy;
      // A 60 px margin on every side: x from -60 to 700, y from -60 to 460.
      const bool onScreen = sx >= -60 && sx <= 700 && sy >= -60 && sy <= 460;
      if (onScreen == wantOnScreen) break;
    }
    SpawnChain();
    SeedRuntimeRandom(seed);
    Frame();
    EXPECT_EQ(SeenBlast(), wantOnScreen ? Blast::Shockwave : Blast::None);
    // On or off the screen, the count-0 shockwave costs exactly two draws.
    EXPECT_EQ(engine_test::DrawsSinceSeed(seed), 2);
  }
}

TEST_F(EndingObjects, BothChainsEndAtFullWhiteAndPlaceTheShipForTheEnding) {
  struct Case {
    short fade;
    int whiteOut;
    short credits;
    bool ends;
    double shipX, shipSpeed;
  };
  // The chains end only with fade above 250 and a nonzero white-out; credits 9 then puts the ship
  // at -40 moving 0.1, credits 3 at -100 standing still, and the fade is forced to 255.
  const Case cases[] = {
      {251, 1, 9, true, -40, 0.1},  {255, 30, 3, true, -100, 0},
      {250, 1, 9, false, 12, 0.5},  {255, 0, 9, false, 12, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fade " << c.fade << " white-out " << c.whiteOut
                                    << " credits " << c.credits);
    engine_test::ResetEngine(7);
    gEndingShipScreenX = 12;
    gEndingShipSpeed = 0.5;
    gCredits = c.credits;
    gScreenFade = 0;
    // The white-out starts at 0 so neither chain ends during the 21 warm-up frames.
    gStageWorkA[kStage7WorkWhiteOut] = 0;
    // Two chains one frame apart, as the script starts them.
    const short first = SpawnChain();
    Frame(16);
    const short second = SpawnChain();
    for (int i = 0; i < 20; i++) Frame(16);
    // The first chain, spawned one frame earlier, stays one 0.8 step ahead.
    EXPECT_NEAR(gActorPoolA[first].aux1 - gActorPoolA[second].aux1, 0.8, 1e-9);

    gScreenFade = c.fade;
    gStageWorkA[kStage7WorkWhiteOut] = c.whiteOut;
    Frame(16);
    EXPECT_EQ(gActorPoolA[first].state, c.ends ? ActorStateFree : ActorStateActive);
    EXPECT_EQ(gActorPoolA[second].state, c.ends ? ActorStateFree : ActorStateActive);
    EXPECT_EQ(gScreenFade, c.ends ? 255 : c.fade);
    EXPECT_EQ(gEndingShipScreenX, c.shipX);
    EXPECT_EQ(gEndingShipSpeed, c.shipSpeed);
    if (c.ends) {
      EXPECT_EQ(gPlayerX, ScreenToWorldX(c.shipX));
    }
  }
}

TEST_F(EndingObjects, ScriptSpawnsTheEscortIntoItsSlotsInTheGoodEndingOnly) {
  struct Cue {
    int frame;
    short slot;
    int type;
    double screenY;
  };
  const Cue cues[] = {
      {800, 8, Stage7PoolATypeSmallCarrier, 200},  {880, 12, Stage7PoolATypeLargeCarrier, 40},
      {1000, 9, Stage7PoolATypeSmallCarrier, 40},  {1200, 10, Stage7PoolATypeSmallCarrier, 370},
      {1400, 11, Stage7PoolATypeSmallCarrier, 100}, {1580, 13, Stage7PoolATypeLargeCarrier, 360},
      {1880, 14, Stage7PoolATypeLargeCarrier, 40},
  };
  for (short credits : {9, 8}) {
    SCOPED_TRACE(testing::Message() << "credits " << credits);
    engine_test::ResetEngine(7);
    engine_test::PlaceView(5000, 100);
    gCredits = credits;
    for (const Cue& c : cues) {
      // The frame before each cue spawns nothing; the cue's own frame spawns one actor in its
      // slot.
      for (int frame : {c.frame - 1, c.frame}) {
        gStageFrame = frame;
        // Only the script runs, with no actor update, so a spawned actor is still in its spawned
        // state.
        RunStageScript(7);
        for (short slot = 0; slot < kPoolACount; slot++) {
          const Actor& a = gActorPoolA[slot];
          const bool spawned = credits == 9 && frame == c.frame && slot == c.slot;
          EXPECT_EQ(a.state, spawned ? ActorStateSpawned : ActorStateFree) << "frame " << frame << " slot " << slot;
          if (!spawned) continue;
          EXPECT_EQ(a.type, c.type);
          EXPECT_EQ(a.posY, ScreenToWorldY(c.screenY));
        }
        // Cleared so the next check sees only that frame's spawn.
        ClearAllPools();
      }
    }
  }
}

TEST_F(EndingObjects, CarriersDriftLeftAcrossTheScreenWhateverTheScroll) {
  // Each size culls and draws with its own x margin: 470 large, 240 small.
  struct Case {
    int type;
    double startScreenX, drift;
    int marginX;
  };
  const Case cases[] = {{Stage7PoolATypeLargeCarrier, 1104, -1.6, 470},
                        {Stage7PoolATypeSmallCarrier, 872, -1.0, 240}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    engine_test::ResetEngine(7);
    engine_test::PlaceView(2000, 0);
    const short slot = SpawnActorA(0, ScreenToWorldY(40), c.type, 0, 12, 1);
    ASSERT_EQ(slot, 12);
    const Actor& a = gActorPoolA[slot];
    // The set-up places it; the drift starts on the next call.
    Frame(16);
    ExpectActiveAndHarmless(a);
    EXPECT_EQ(a.cullMarginX, c.marginX);
    EXPECT_EQ(a.drawMarginX, c.marginX);
    EXPECT_EQ(a.cullMarginY, 40);
    EXPECT_EQ(a.drawMarginY, 40);
    EXPECT_EQ(a.speed, c.drift);
    EXPECT_DOUBLE_EQ(WorldToScreenX(a.posX), c.startScreenX);
    const double screenX = WorldToScreenX(a.posX);
    // Scroll alternates between 16 and 4 px, yet the screen drift is 50 steps of the fixed speed:
    // -80 px large, -50 px small.
    for (int i = 1; i <= 50; i++) Frame(i % 2 == 0 ? 16 : 4);
    EXPECT_NEAR(WorldToScreenX(a.posX), screenX + 50 * c.drift, 1e-6);
    EXPECT_DOUBLE_EQ(WorldToScreenY(a.posY), 40);
    // Gone once it is more than its margin past the left edge.
    int frames = 0;
    while (a.state != ActorStateFree && frames < 2000) {
      Frame(16);
      frames++;
    }
    EXPECT_EQ(a.state, ActorStateFree);
    EXPECT_LT(WorldToScreenX(a.posX), -c.marginX);
    // The lower bound allows one frame's 16 px scroll plus one drift step past the margin.
    EXPECT_GT(WorldToScreenX(a.posX), -c.marginX - 16 + c.drift);
  }
}

TEST_F(EndingObjects, SmallCarrierThrusterFollowsItAndFlickersWithTheStageFrame) {
  const Actor& a = gActorPoolA[SpawnActorA(0, 200, Stage7PoolATypeSmallCarrier, 0, 8, 1)];
  const Actor& large = gActorPoolA[SpawnActorA(0, 200, Stage7PoolATypeLargeCarrier, 0, 12, 1)];
  Frame(16);
  // The small carrier has one thruster part; the large one has none.
  ASSERT_EQ(a.partCount1, 1);
  EXPECT_EQ(a.parts1[0].kind, Stage7PartKindCarrierThruster);
  EXPECT_EQ(large.partCount1, 0);
  const ActorPart& thruster = a.parts1[0];
  // The frames cover all four thruster frames: 400 and 401 give 0, 402 gives 1, 405 gives 2, 406
  // and 407 give 3, 408 wraps to 0.
  for (int stageFrame : {400, 401, 402, 405, 406, 407, 408}) {
    SCOPED_TRACE(testing::Message() << "stage frame " << stageFrame);
    gStageFrame = stageFrame;
    Frame(16);
    ASSERT_EQ(thruster.state, ActorStateActive);
    EXPECT_EQ(thruster.frame, (stageFrame / 2) % 4);
    EXPECT_EQ(thruster.blend, kAdditiveFullBlend);
    EXPECT_EQ(thruster.hitPoints, -1);
    EXPECT_EQ(thruster.hitRadius[0], 0);
    EXPECT_DOUBLE_EQ(thruster.posX, a.posX - 178);
    EXPECT_DOUBLE_EQ(thruster.posY, a.posY);
  }
}

}  // namespace
