// The stage-5 boss's first form: its hop inside the band from screen y
// -40 to 440, its sweep with the arm out and the rear unit back, and the
// loss of either sub-core with the unit it sits on.
#include <gtest/gtest.h>

#include <vector>

#include "engine/collisions.h"
#include "stages/stage5/stage5_types.h"
#include "tests/stages/stage5/boss_fixture.h"

namespace stage5_boss_test {
namespace {

using Stage5BossForm1Fight = BossFixture;

constexpr short kRearUnit = 4;
constexpr short kArmUnit = 10;
constexpr short kLaserEmitter = 12;

Actor& FightingForm1() {
  Actor& form = BossFixture::SpawnChain();
  EXPECT_EQ(form.type, Stage5PoolATypeBossForm1);
  BossFixture::RunEntry(form);
  return form;
}

// A hop goes 80 px toward the player's height, mirrored when its target
// would leave the band; a target on a bound stays. It overshoots, comes to
// rest and waits 7 still frames before the next.
TEST_F(Stage5BossForm1Fight, HopStaysInTheBand) {
  struct Case {
    double screenY;
    double playerScreenY;
    double targetScreenY;
  };
  const Case cases[] = {
      {200, 300, 280}, {200, 100, 120}, {380, 440, 300}, {360, 440, 440},
      {0, -100, 80},   {40, 0, -40},    {200, 200, 280},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screenY << " toward " << c.playerScreenY);
    SetUp();
    Actor& form = FightingForm1();
    ASSERT_EQ(form.phase, kFormPhaseHover);
    form.posY = ScreenToWorldY(c.screenY);
    form.velY = 0;
    form.counter1 = 0;
    gPlayerY = ScreenToWorldY(c.playerScreenY);
    Frame();
    ASSERT_EQ(form.counter1, 1);
    EXPECT_DOUBLE_EQ(form.aux1, ScreenToWorldY(c.targetScreenY));
    const bool down = c.targetScreenY > c.screenY;
    int still = 0;
    bool passed = false;
    for (int i = 0; i < 300 && form.counter1 != 0; ++i) {
      Frame();
      passed = passed || (down ? form.posY > form.aux1 : form.posY < form.aux1);
      EXPECT_LE(AbsoluteValue(form.velY), 1.6);
      still += form.velY == 0;
    }
    EXPECT_EQ(form.counter1, 0);
    EXPECT_TRUE(passed);
    EXPECT_EQ(still, 7);
    TearDown();
  }
}

// After 150 frames of hovering the next finished hop returns the form to
// screen y 200; the arm reaches 400 px ahead while the rear unit moves 80
// back; 800 frames later the arm centres and retracts and the form hovers
// again, with the sound of the arm locking in.
TEST_F(Stage5BossForm1Fight, SweepReachesOutAndComesBack) {
  Actor& form = FightingForm1();
  // Off the sweep line, so the arm has to come back across.
  gPlayerY = ScreenToWorldY(300);
  std::vector<short> phases = {form.phase};
  int hoverFrames = 0;
  int sweepFrames = 0;
  double furthestArm = 0;
  double rearBack = 0;
  for (int frame = 0; frame < 3000 && phases.size() < 7; ++frame) {
    Frame();
    ASSERT_EQ(form.state, ActorStateActive);
    if (phases.size() == 1) ++hoverFrames;
    if (form.phase == 3) {
      ++sweepFrames;
      rearBack = form.parts2[kRearUnit].offsetAlong;
    }
    if (form.parts2[kArmUnit].offsetAlong < furthestArm) furthestArm = form.parts2[kArmUnit].offsetAlong;
    if (form.phase != phases.back()) phases.push_back(form.phase);
  }
  EXPECT_EQ(phases, (std::vector<short>{kFormPhaseHover, 1, 2, 3, -1, -2, kFormPhaseHover}));
  EXPECT_GE(hoverFrames, 151);
  EXPECT_EQ(furthestArm, -400);
  EXPECT_EQ(rearBack, 80);
  // The arm's reach ends in the frame the sweep starts; it then runs 800.
  EXPECT_EQ(sweepFrames, 801);
  EXPECT_EQ(form.parts2[kArmUnit].offsetAlong, 0);
  EXPECT_NE(gSoundEffectRequests[SoundEffectMech], 0);
}

// Either sub-core takes its unit along: the arm's takes the guns and
// launchers a frame later and the emitter at once, the rear's the four
// cannons a frame later. The form lives on in phase -3 and never sweeps
// again; the second sub-core's death ends it, centred on that core.
TEST_F(Stage5BossForm1Fight, SubCoreDeaths) {
  struct Case {
    short first;
    std::vector<short> goneWithIt;  // freed within two frames
    std::vector<short> kept;
  };
  const Case cases[] = {
      {kForm1ArmSubCore, {6, 7, 8, 9, kArmUnit, kLaserEmitter}, {0, 1, 2, 3, kRearUnit}},
      {kForm1RearSubCore, {0, 1, 2, 3, kRearUnit}, {6, 7, 8, 9, kArmUnit, kLaserEmitter}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    SetUp();
    Actor& form = FightingForm1();
    Frames(20);
    ASSERT_GT(DamagePart(form.parts2, c.first, form.parts2[c.first].hitPoints + 1), 0);
    Frames(3);
    EXPECT_EQ(form.state, ActorStateActive);
    EXPECT_EQ(form.phase, kFormPhaseHover);
    for (short i : c.goneWithIt) EXPECT_EQ(form.parts2[i].state, 0) << i;
    for (short i : c.kept) EXPECT_EQ(form.parts2[i].state, ActorStateActive) << i;
    Frames(1200);
    EXPECT_EQ(form.phase, kFormPhaseHover);
    if (c.first == kForm1ArmSubCore) {
      // The rear unit stays back, the cannons spread.
      EXPECT_EQ(form.parts2[kRearUnit].offsetAlong, 80);
      EXPECT_EQ(form.parts2[1].angle, kAngleLeft);
    }
    const short second = c.first == kForm1ArmSubCore ? kForm1RearSubCore : kForm1ArmSubCore;
    ASSERT_GT(DamagePart(form.parts2, second, form.parts2[second].hitPoints + 1), 0);
    Frame();
    EXPECT_EQ(form.state, ActorStateDestroyed);
    EXPECT_DOUBLE_EQ(form.posX, form.parts2[second].posX);
    EXPECT_DOUBLE_EQ(form.posY, form.parts2[second].posY);
    Frame();
    for (short i = 0; i < 13; ++i) {
      if (i != kForm1RearSubCore && i != kForm1ArmSubCore) {
        EXPECT_EQ(form.parts2[i].state, 0) << i;
      }
    }
    TearDown();
  }
}

// The time-out is given only while hovering: a form still sweeping when
// its counter passes 4800 gives it in its first frame back in phase -3.
TEST_F(Stage5BossForm1Fight, TimeOutWaitsForTheHover) {
  Actor& form = FightingForm1();
  for (int i = 0; i < 3000 && form.phase != 3; ++i) Frame();
  ASSERT_EQ(form.phase, 3);
  form.frameCounter = kFormTimeOut + 10;
  for (int i = 0; i < 2000 && form.phase != kFormPhaseHover; ++i) {
    EXPECT_EQ(form.parts2[kForm1RearSubCore].command, 0);
    Frame();
  }
  ASSERT_EQ(form.phase, kFormPhaseHover);
  EXPECT_EQ(form.parts2[kForm1RearSubCore].command, 0);
  Frame();
  EXPECT_EQ(form.parts2[kForm1RearSubCore].command, 2);
  EXPECT_EQ(form.parts2[kForm1ArmSubCore].command, 2);
}

}  // namespace
}  // namespace stage5_boss_test
