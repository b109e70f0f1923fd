// What replays of stage 1 depend on in its opening: a replay holds only
// inputs, so the sinking carrier's fall and the two random draws of its
// bursts and of its impact points' fire must come in their fixed order and
// amounts, or every replay past the opening plays differently.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/effects.h"
#include "engine/handler_tables.h"
#include "tests/support/engine_stage.h"

namespace {

using engine_test::NextDraw;
using engine_test::ResetEngine;

constexpr int kCarrierType = 14;
constexpr int kBombardmentKind = 11;
constexpr int kCarrierSinking = 1;

// The carrier set up and already sinking, past every event of the opening's
// timeline.
Actor& SinkingCarrier(short* slot) {
  ResetEngine(1);
  gStageFrame = 1000;
  *slot = SpawnActorA(320, 100, kCarrierType, 0, -1, 1);
  Actor& a = gActorPoolA[*slot];
  GetActorHandler(0, kCarrierType)(*slot);
  a.counter0 = 1;
  a.frame = kCarrierSinking;
  a.frameCounter = 300;
  a.velX = a.velY = 0;
  for (Effect& e : gEffects) e.state = 0;
  return a;
}

const Effect* OnlyEffectOfType(int type) {
  const Effect* found = nullptr;
  for (const Effect& e : gEffects) {
    if (e.state == 0 || e.type != type) continue;
    if (found != nullptr) return nullptr;
    found = &e;
  }
  return found;
}

TEST(Stage1OpeningDraws, TheCarrierSinksFasterBySinglePrecisionStepsAndBurstsAtItsTwoDraws) {
  short slot = -1;
  Actor& a = SinkingCarrier(&slot);
  const double y0 = a.posY;
  // The step is 0.009375 as a float, widened: not the double 0.009375.
  const double step = static_cast<double>(0.009375f);
  double velocity = 0;
  double y = y0;
  double doubleVelocity = 0;
  for (int frame = 1; frame <= 31; ++frame) {
    ++a.frameCounter;
    GetActorHandler(0, kCarrierType)(slot);
    y += velocity;
    velocity += step;
    doubleVelocity += 0.009375;
  }
  EXPECT_EQ(a.velY, velocity);
  EXPECT_EQ(a.posY, y);
  ASSERT_NE(velocity, doubleVelocity) << "the test must tell the two constants apart";

  // Every 32nd frame a large explosion within the hull: x from the second
  // draw, y from the first.
  for (const uint32_t seed : {12345u, 777u}) {
    SCOPED_TRACE(seed);
    for (Effect& e : gEffects) e.state = 0;
    a.frameCounter = 319;
    SeedRuntimeRandom(seed);
    uint32_t state = seed;
    const int r1 = NextDraw(state);
    const int r2 = NextDraw(state);
    ++a.frameCounter;
    GetActorHandler(0, kCarrierType)(slot);
    const Effect* burst = OnlyEffectOfType(EffectTypeExplosionLarge);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->posX, a.posX + r2 % 720 - 360);
    EXPECT_EQ(burst->posY, a.posY + r1 % 160);
  }
}

TEST(Stage1OpeningDraws, ImpactPointsOfTheSinkingCarrierBurnWithTheirTwoDraws) {
  short slot = -1;
  Actor& a = SinkingCarrier(&slot);
  ActorPart& point = a.parts2[0];
  point.state = 2;
  for (const uint32_t seed : {1u, 4242u}) {
    SCOPED_TRACE(seed);
    for (Effect& e : gEffects) e.state = 0;
    point.frameCounter = 5;  // the part handler counts it to 6: a burn frame
    SeedRuntimeRandom(seed);
    uint32_t state = seed;
    const int r1 = NextDraw(state);
    const int r2 = NextDraw(state);
    GetPartHandler(kBombardmentKind)(gActorPoolA, slot, a.parts2, 0);
    const Effect* fire = OnlyEffectOfType(EffectTypeExplosionMedium);
    ASSERT_NE(fire, nullptr);
    // The sprite's spin from the second draw, its heading from the first.
    EXPECT_EQ(fire->angle, r2 % 1024);
    EXPECT_EQ(fire->heading, r1 % 64 + 736);
    EXPECT_EQ(fire->speed, 4.0);
    EXPECT_EQ(fire->posX, point.posX);
    EXPECT_EQ(fire->posY, point.posY);
  }
}

}  // namespace
