// The effect pool: spawning, the animation steps, the explosion presets and
// their random draws, the shockwave and the screen shake.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/frame_count.h"
#include "engine/handler_tables.h"
#include "tests/support/engine_stage.h"

using engine_test::DrawsSinceSeed;
using engine_test::ResetEngine;

namespace {

// Every slot busy with an effect that never draws and never ends.
void FillEffectPool() {
  // Each slot is cleared with ResetEffect before its type and state are set, so no field left by
  // an earlier test rides along. Any nonzero state makes SpawnEffect pass the slot over.
  for (short slot = 0; slot < kEffectCount; ++slot) {
    ResetEffect(slot);
    gEffects[slot].type = 9;
    gEffects[slot].state = 2;
  }
}

// A slot counts as live while its state is nonzero; the pool walk sets state 0 when an effect
// ends.
int LiveEffects() {
  int n = 0;
  for (const Effect& e : gEffects) n += e.state != 0 ? 1 : 0;
  return n;
}

TEST(EffectPool, SpawnFillsTheRecord) {
  ResetEngine();
  // Slot 0 is busy, so the spawn below must take slot 1, the lowest free slot.
  gEffects[0].state = 2;
  // A slowing flag left in the free slot must be cleared by the spawn, as the check on slowing
  // shows.
  gEffects[1].slowing = 1;
  const short slot = SpawnEffect(EffectTypeExplosionSmall, 10, 20, 30, 256, 2.0);
  ASSERT_EQ(slot, 1);
  const Effect& e = gEffects[slot];
  EXPECT_EQ(e.state, 1);
  EXPECT_EQ(e.type, EffectTypeExplosionSmall);
  EXPECT_EQ(e.slowing, 0);
  EXPECT_EQ(e.deceleration, 0);
  EXPECT_EQ(e.angle, 30);
  EXPECT_EQ(e.heading, 256);
  EXPECT_EQ(e.velX, 0);
  // The last spawn argument is read back from velY while velX stays 0.
  EXPECT_EQ(e.velY, 2.0);
  EXPECT_EQ(e.alpha, 255);
  EXPECT_EQ(e.scale, 1.0);
  // State 1 and drawMargin 60 belong to the spawn alone; the type's first update changes them (the
  // flash sets 48 in the walk test).
  EXPECT_EQ(e.drawMargin, 60);

  // With 3.2 as the last argument the deceleration is 0.1, and the braking test shows it taking 31
  // or 32 steps to reach zero.
  const short slowing = SpawnSlowingEffect(EffectTypeExplosionSmall, 0, 0, 0, 0, 3.2);
  EXPECT_EQ(gEffects[slowing].type, EffectTypeExplosionSmall);
  EXPECT_EQ(gEffects[slowing].slowing, 1);
  EXPECT_DOUBLE_EQ(gEffects[slowing].deceleration, 0.1);
}

TEST(EffectPool, FullPoolDropsEverythingButTheShockwave) {
  ResetEngine();
  FillEffectPool();
  // With every slot busy, a plain spawn fails with -1.
  EXPECT_EQ(SpawnEffect(EffectTypeFlash, 0, 0, 0, 0, 0), -1);
  // The slowing spawn has no fallback slot, even for the shockwave.
  EXPECT_EQ(SpawnSlowingEffect(EffectTypeShockwave, 0, 0, 0, 0, 0), -1);
  // Only SpawnEffect with the shockwave type still succeeds: it takes slot 255 over the busy
  // effect there.
  EXPECT_EQ(SpawnEffect(EffectTypeShockwave, 5, 6, 0, 0, 0), 255);
  EXPECT_EQ(gEffects[255].type, EffectTypeShockwave);
  // The spawn itself leaves the bullet-clearing flag alone; the flag is raised by the shockwave's
  // handler.
  EXPECT_EQ(gClearBulletsFlag, 0) << "set by its first update";
  UpdateEffectPool();
  EXPECT_EQ(gClearBulletsFlag, 1);
}

TEST(EffectPool, WalkAgesRunsHandlerAndDriftsEvenAFreedEffect) {
  ResetEngine();
  // The drift per update is the sum of the two speeds: 2 + (-1.5) = 0.5, so x 100 becomes 100.5
  // after one update.
  gScrollStepX = 2;
  gBackLayerSpeed = -1.5;
  const short slot = SpawnEffect(EffectTypeFlash, 100, 50, 0, 0, 0);
  UpdateEffectPool();
  EXPECT_EQ(gEffects[slot].age, 1);
  EXPECT_EQ(gEffects[slot].state, 2);
  // The flash's set-up narrows the draw margin from the spawn's 60 to 48.
  EXPECT_EQ(gEffects[slot].drawMargin, 48);
  EXPECT_EQ(gEffects[slot].posX, 100.5);
  int frames = 1;
  while (gEffects[slot].state != 0 && frames < 100) {
    UpdateEffectPool();
    ++frames;
  }
  EXPECT_EQ(frames, 24) << "six frames of four, after the set-up call";
  // The update that frees the flash still drifts it, so after 24 updates x is 100 + 0.5 × 24 =
  // 112.
  EXPECT_EQ(gEffects[slot].posX, 100 + 0.5 * frames);

  // Type 9 with state 2 revives the slot as an effect that never ends, so only the age step is
  // watched.
  gEffects[slot].state = 2;
  gEffects[slot].type = 9;
  gEffects[slot].age = 65534;
  // The walk's age step turns 65534 into 0, not 65535.
  UpdateEffectPool();
  EXPECT_EQ(gEffects[slot].age, 0);
}

// Frames 0 and 1 last the first rate; from 2 on the rate, less one above
// frame 6 and one more above frame 10.
TEST(EffectSteps, DebrisFrameLengths) {
  ResetEngine();
  Effect& e = gEffects[0];
  ResetEffect(0);
  std::map<int, int> shown;
  for (int call = 0; call < 200 && e.state != 0; ++call) {
    // The age is advanced with NextFrameCount, the same step the walk uses, so the handler sees
    // the ages it would see in play.
    e.age = NextFrameCount(e.age);
    StepDebrisEffect(0, 5, 12, 3);
    // The call that frees the record is not tallied, so the map holds only frames that were shown.
    if (e.state != 0) ++shown[e.frame];
  }
  EXPECT_EQ(e.state, 0);
  const std::map<int, int> expected = {{0, 2},  {1, 3},  {2, 5}, {3, 5}, {4, 5}, {5, 5},
                                       {6, 5},  {7, 4},  {8, 4}, {9, 4}, {10, 4}, {11, 3}};
  EXPECT_EQ(shown, expected);
}

TEST(EffectSteps, SlowingPieceBrakesRestsThenDriftsBack) {
  ResetEngine();
  const short slot = SpawnSlowingEffect(EffectTypeExplosionMedium, 0, 0, 0, 0, 3.2);
  Effect& e = gEffects[slot];
  e.state = 2;
  int stopped = -1;
  double speeds[80];
  for (int step = 0; step < 80; ++step) {
    // Ages are pinned, and the three large rates in the call below keep the frame from changing at
    // all.
    e.age = 1;  // no frame steps: only the motion is watched
    StepDebrisEffect(slot, 1000, 1000, 1000);
    speeds[step] = e.speed;
    if (stopped < 0 && e.slowPhase == 1) stopped = step;
  }
  // Taking 0.1 from 3.2 again and again in doubles may land just above or just below zero, so the
  // stop can come on step 31 or step 32.
  ASSERT_GE(stopped, 31);
  ASSERT_LE(stopped, 32);
  for (int step = 0; step < stopped; ++step) {
    EXPECT_NEAR(speeds[step], 3.2 - 0.1 * (step + 1), 1e-9) << step;
  }
  // After braking, the piece rests for exactly 24 steps at speed 0.
  for (int step = stopped; step < stopped + 24; ++step) EXPECT_EQ(speeds[step], 0) << step;
  // Then its speed turns negative and grows by 0.05 a step, so it moves back along its heading.
  EXPECT_NEAR(speeds[stopped + 24], -0.05, 1e-12);
  EXPECT_NEAR(speeds[stopped + 25], -0.10, 1e-12);
}

TEST(EffectSteps, SlowingSmokeStopsAndFades) {
  ResetEngine();
  const short slot = SpawnSlowingEffect(EffectTypeSmoke, 0, 0, 0, 0, 3.2);
  int calls = 0;
  while (gEffects[slot].state != 0 && calls < 200) {
    UpdateEffectPool();
    ++calls;
  }
  // The set-up call, then 32 braking steps (calls 2 to 33). From age 17 the
  // alpha falls by 3, and by 16 more from call 34, which finds the puff
  // stopped: 255 - 3 x 28 - 16 x 11 drops below 1 on call 44.
  EXPECT_EQ(calls, 44);
  // 255 - 84 - 176 = -5, yet the freed puff reads alpha 0.
  EXPECT_EQ(gEffects[slot].alpha, 0);
}

// ---- explosion presets and their draws ----

struct PresetCase {
  // Label that the failure messages print for each case.
  const char* what;
  std::function<void()> spawn;
  int presetDraws;  // made by the preset, pool free or full
  int setUpDraws;   // made by the pieces' first updates, when they got a slot
};

// Each preset runs once with a free pool and once with a full one. The preset's own draws are the
// same in both runs, so pieces that get no slot still take their random numbers. Only the pieces'
// first updates depend on the pool.
TEST(ExplosionPresets, DrawCountsWithFreeAndFullPool) {
  const PresetCase cases[] = {
      {"large", [] { SpawnLargeExplosion(300, 200, 0, -1); }, 40, 11},
      {"large with smoke", [] { SpawnLargeExplosion(300, 200, 1, -1); }, 100, 11},
      {"huge", [] { SpawnHugeExplosion(300, 200, 0); }, 45, 11},
      {"huge with smoke", [] { SpawnHugeExplosion(300, 200, 1); }, 105, 11},
      {"medium", [] { SpawnMediumExplosion(300, 200, 0, -1); }, 37, 10},
      {"medium with smoke", [] { SpawnMediumExplosion(300, 200, 1, -1); }, 85, 10},
      {"small", [] { SpawnSmallExplosion(300, 200, 0, -1); }, 44, 11},
      {"small with smoke", [] { SpawnSmallExplosion(300, 200, 1, -1); }, 92, 11},
      {"tiny", [] { SpawnTinyExplosion(300, 200, 0); }, 21, 6},
      {"tiny with smoke", [] { SpawnTinyExplosion(300, 200, 1); }, 45, 6},
      {"debris burst", [] { SpawnDebrisBurst(300, 200); }, 21, 6},
      {"flash", [] { SpawnFlash(300, 200); }, 0, 0},
      {"small flash", [] { SpawnSmallFlash(300, 200); }, 0, 0},
      {"large in box", [] { SpawnLargeExplosionInBox(300, 200, 64, 32); }, 3, 1},
      {"medium in box", [] { SpawnMediumExplosionInBox(300, 200, 64, 32); }, 3, 1},
      {"small in box", [] { SpawnSmallExplosionInBox(300, 200, 64, 32); }, 3, 1},
  };
  for (const PresetCase& c : cases) {
    for (bool full : {false, true}) {
      ResetEngine();
      if (full) FillEffectPool();
      // The reseed lets DrawsSinceSeed count only the preset's draws.
      SeedRuntimeRandom(1234);
      c.spawn();
      EXPECT_EQ(DrawsSinceSeed(1234), c.presetDraws) << c.what << (full ? " (full)" : "");
      // A second seed separates the draws made by the pieces' set-up from the preset's.
      SeedRuntimeRandom(99);
      UpdateEffectPool();
      // With a full pool no piece was stored, so the set-up makes no draws.
      EXPECT_EQ(DrawsSinceSeed(99), full ? 0 : c.setUpDraws) << c.what << (full ? " (full)" : "");
    }
  }
}

TEST(ExplosionPresets, PiecesFollowTheirDrawsInOrder) {
  ResetEngine();
  SeedRuntimeRandom(7);
  SpawnMediumExplosion(300, 200, 0, -1);
  // First piece: distance, heading, speed, angle.
  uint32_t state = 7;
  const int distance = engine_test::NextDraw(state) % 12;
  const int heading = engine_test::NextDraw(state) % 1024;
  // The speed runs from 4.8 to 7.1; a draw of 30, for example, gives (30 % 24 + 48) / 10 = 5.4.
  const double speed = (engine_test::NextDraw(state) % 24 + 48) / 10.0;
  const int angle = engine_test::NextDraw(state) % 1024;
  const Effect& e = gEffects[0];
  EXPECT_EQ(e.type, EffectTypeExplosionSmall);
  EXPECT_EQ(e.slowing, 1);
  EXPECT_EQ(e.heading, heading);
  EXPECT_EQ(e.angle, angle);
  EXPECT_DOUBLE_EQ(e.speed, speed);
  // A piece starts distance pixels from the centre along its heading, looked up in the cosine and
  // sine tables.
  EXPECT_DOUBLE_EQ(e.posX, 300 + distance * gCosineTable[heading]);
  EXPECT_DOUBLE_EQ(e.posY, 200 + distance * gSineTable[heading]);
  // Pieces 6 to 8 are slowing medium ones; the centre piece is last.
  EXPECT_EQ(gEffects[6].type, EffectTypeExplosionMedium);
  // The tenth piece, slot 9, is medium, does not slow down and sits at the centre x.
  EXPECT_EQ(gEffects[9].type, EffectTypeExplosionMedium);
  EXPECT_EQ(gEffects[9].slowing, 0);
  EXPECT_EQ(gEffects[9].posX, 300);
  EXPECT_EQ(LiveEffects(), 10);
}

TEST(ExplosionPresets, BoxPlacesWithinItsHalves) {
  ResetEngine();
  double minX = 1e9;
  double maxX = -1e9;
  double minY = 1e9;
  double maxY = -1e9;
  for (uint32_t seed = 1; seed <= 3000; ++seed) {
    // Freeing slot 0 each round makes every spawn land in slot 0 again.
    gEffects[0].state = 0;
    SeedRuntimeRandom(seed);
    SpawnLargeExplosionInBox(1000, 500, 128, 64);
    minX = std::min(minX, gEffects[0].posX);
    maxX = std::max(maxX, gEffects[0].posX);
    minY = std::min(minY, gEffects[0].posY);
    maxY = std::max(maxY, gEffects[0].posY);
  }
  // Over 3000 seeds x covers 1000 - 64 to 1000 + 63 and y covers 500 - 32 to 500 + 31: the offset
  // drawn runs from minus half the box to one less than plus half.
  EXPECT_EQ(minX, 936);
  EXPECT_EQ(maxX, 1063);
  EXPECT_EQ(minY, 468);
  EXPECT_EQ(maxY, 531);

  SeedRuntimeRandom(5);
  SpawnSmallExplosionInBox(0, 0, 0, 0);  // no box: still three draws
  EXPECT_EQ(DrawsSinceSeed(5), 3);
}

// ---- the shockwave ----

TEST(Shockwave, ClearsWhileItLivesAndThrowsRaysWhileSmall) {
  // Stages 1 and 6 expect rays and stage 7 expects none.
  for (short stage : {1, 6, 7}) {
    ResetEngine(stage);
    SeedRuntimeRandom(3);
    const short slot = SpawnEffect(EffectTypeShockwave, 320, 200, 0, 0, 0);
    int frames = 0;
    bool flagHeld = true;
    int rays = 0;
    while (gEffects[slot].state != 0 && frames < 1000) {
      UpdateEffectPool();
      ++frames;
      // The flag is checked only while the shockwave lives; once it ends, the flag must read 0.
      if (gEffects[slot].state != 0) flagHeld = flagHeld && gClearBulletsFlag == 1;
      for (const Effect& e : gEffects) {
        // A ray shows age 1 in the frame it was spawned, because the walk reaches its higher slot
        // in that same frame.
        if (e.type == EffectTypeLightRay && e.state != 0 && e.age == 1) ++rays;  // new this frame
      }
    }
    // Set-up, 21 steps of growth to pass 1.2, then 85 steps of fading.
    EXPECT_EQ(frames, 106) << "stage " << stage;
    EXPECT_TRUE(flagHeld);
    EXPECT_EQ(gClearBulletsFlag, 0);
    const bool throws = stage != 7;
    EXPECT_EQ(rays, throws ? 18 : 0) << "two rays on each even age while below scale 1";
    while (LiveEffects() > 0) UpdateEffectPool();  // the rays draw nothing
    EXPECT_EQ(DrawsSinceSeed(3), throws ? 36 : 0) << "stage " << stage;
  }
}

TEST(Shockwave, LightRaySpinsAndEnds) {
  ResetEngine();
  // Angle 1020 and heading -5: the heading serves as the ray's turn per update.
  const short slot = SpawnEffect(EffectTypeLightRay, 0, 0, 1020, -5, 0);
  UpdateEffectPool();
  // The set-up update only sets the scale; the angle first changes on the next update.
  EXPECT_EQ(gEffects[slot].scale, 1.5);
  UpdateEffectPool();
  EXPECT_EQ(gEffects[slot].angle, 1015);
  UpdateEffectPool();
  EXPECT_EQ(gEffects[slot].angle, 1010);
  // By the third update the ray has moved to frame 1.
  EXPECT_EQ(gEffects[slot].frame, 1);
  int frames = 3;
  while (gEffects[slot].state != 0) {
    UpdateEffectPool();
    ++frames;
  }
  // Counting the set-up, the ray lives 18 updates.
  EXPECT_EQ(frames, 18);
}

// ---- the screen shake ----

TEST(ScreenShakeTest, ShowsForItsFramesThenDecays) {
  ResetEngine();
  SeedRuntimeRandom(11);
  // A three-frame shake on seed 11, so any draw from the game's generator would show in the count
  // at the end.
  StartScreenShake(3);
  int amplitudes[6];
  for (int frame = 0; frame < 3; ++frame) {
    UpdateScreenShake();
    EXPECT_EQ(gScreenShake.active, 1) << frame;
    // The offsets stay within the amplitude on both axes.
    EXPECT_LE(std::abs(gScreenShake.offsetX), gScreenShake.amplitude);
    EXPECT_LE(std::abs(gScreenShake.offsetY), gScreenShake.amplitude);
    amplitudes[frame] = gScreenShake.amplitude;
  }
  // The fourth update ends the shake and zeroes both offsets, yet it still raises the amplitude,
  // to 8.
  UpdateScreenShake();
  EXPECT_EQ(gScreenShake.active, 0);
  EXPECT_EQ(gScreenShake.offsetX, 0);
  EXPECT_EQ(gScreenShake.offsetY, 0);
  amplitudes[3] = gScreenShake.amplitude;
  // With no shake running, the amplitude falls by one, from 8 to 7.
  UpdateScreenShake();
  amplitudes[4] = gScreenShake.amplitude;
  // Restarting raises it by two again, 7 to 9: it grows by 2 on each update that follows a start
  // and falls by 1 otherwise.
  StartScreenShake(5);
  UpdateScreenShake();
  amplitudes[5] = gScreenShake.amplitude;
  const int expected[6] = {2, 4, 6, 8, 7, 9};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(amplitudes[i], expected[i]) << i;
  EXPECT_EQ(DrawsSinceSeed(11), 0) << "the shake never touches the game's generator";
}

TEST(ScreenShakeTest, ZeroFrameShakeOnlyRaisesTheAmplitude) {
  ResetEngine();
  // A zero-frame shake never turns active but still lifts the amplitude from 0 to 2 on its update.
  StartScreenShake(0);
  UpdateScreenShake();
  EXPECT_EQ(gScreenShake.active, 0);
  EXPECT_EQ(gScreenShake.offsetX, 0);
  EXPECT_EQ(gScreenShake.offsetY, 0);
  EXPECT_EQ(gScreenShake.amplitude, 2);
}

TEST(ScreenShakeTest, RandomPlusMinusStaysWithinItsRange) {
  for (int i = 0; i < 200; ++i) {
    // Both ends of the range are allowed, so the checks are inclusive.
    const double v = RandomPlusMinus(6);
    EXPECT_GE(v, -6.0);
    EXPECT_LE(v, 6.0);
  }
}

}  // namespace
