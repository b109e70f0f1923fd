// Form 5 of the stage-5 boss: the plates opening, the cycle of steering
// and stroke phases with the pistons' speeds growing for six cycles, the
// plates held still against the sway, and the turrets' 19-step order.
#include <gtest/gtest.h>

#include <vector>

#include "engine/rank_score.h"
#include "stages/stage5/boss_forms.h"
#include "stages/stage5/stage5_types.h"
#include "tests/stages/stage5/boss_fixture.h"

namespace stage5_boss_test {
namespace {

class Stage5Form5 : public BossFixture {
 protected:
  // Form 5 is fought on hard and insane only.
  static Actor& SpawnForm5() {
    gDifficulty = DifficultyHard;
    return SpawnForm(Stage5PoolATypeBossForm5);
  }
};

struct Stroke {
  short phase;
  int cycles;
  double singleStep, repeatedStep;
};

// Phases 1 and 3 steer for 41 frames; entering 2 the upper piston strokes
// once and the lower again and again, entering 4 the other way round. Each
// return of the single stroke ends the half cycle and counts it, up to 6:
// single strokes move 0.25 s + 1 px a frame, repeated ones 0.5 s + 2.
TEST_F(Stage5Form5, CycleSpeedsUpItsPistons) {
  Actor& form = SpawnForm5();
  EXPECT_DOUBLE_EQ(form.posX, ScreenToWorldX(920));
  RunEntry(form);
  ASSERT_EQ(form.phase, Stage5Form5PhaseOpening);
  ASSERT_TRUE(RunUntilPhase(form, Stage5Form5PhaseUpperSteer, 60));
  const ActorPart& upperPlate = form.parts1[kForm5UpperPlate];
  const ActorPart& lowerPlate = form.parts1[kForm5LowerPlate];
  EXPECT_EQ(upperPlate.offsetAcross, -120);
  EXPECT_EQ(lowerPlate.offsetAcross, 120);
  const ActorPart& upper = form.parts1[kForm5UpperPiston];
  const ActorPart& lower = form.parts1[kForm5LowerPiston];
  std::vector<Stroke> strokes;
  std::vector<int> steerFrames = {1};
  for (int frame = 0; frame < 6000 && strokes.size() < 8; ++frame) {
    const short phase = form.phase;
    const double upperBefore = upper.offsetAlong;
    const double lowerBefore = lower.offsetAlong;
    Frame();
    ASSERT_EQ(form.state, ActorStateActive);
    // The plates stay at screen y 80 and 320; they follow the body one
    // frame late, so by at most one sway step.
    EXPECT_NEAR(upperPlate.posY, ScreenToWorldY(80), 0.8 + 1e-9);
    EXPECT_NEAR(lowerPlate.posY, ScreenToWorldY(320), 0.8 + 1e-9);
    if (form.phase == phase) {
      if (phase == Stage5Form5PhaseUpperSteer || phase == Stage5Form5PhaseLowerSteer) ++steerFrames.back();
      continue;
    }
    ASSERT_EQ(form.phase, phase == Stage5Form5PhaseLowerStroke ? Stage5Form5PhaseUpperSteer : phase + 1);
    if (form.phase == Stage5Form5PhaseUpperSteer || form.phase == Stage5Form5PhaseLowerSteer) {
      steerFrames.push_back(1);
      continue;
    }
    const bool upperSingle = form.phase == Stage5Form5PhaseUpperStroke;
    EXPECT_EQ(upper.command, upperSingle ? Stage5PistonSingleStroke : Stage5PistonRepeatedStroke);
    EXPECT_EQ(lower.command, upperSingle ? Stage5PistonRepeatedStroke : Stage5PistonSingleStroke);
    const double upperStep = upperBefore - upper.offsetAlong;
    const double lowerStep = lowerBefore - lower.offsetAlong;
    strokes.push_back({form.phase, form.counter1, upperSingle ? upperStep : lowerStep,
                       upperSingle ? lowerStep : upperStep});
  }
  ASSERT_EQ(strokes.size(), 8u);
  for (size_t k = 0; k < strokes.size(); ++k) {
    SCOPED_TRACE(k);
    const int s = k < 6 ? static_cast<int>(k) : 6;
    EXPECT_EQ(strokes[k].phase, k % 2 == 0 ? Stage5Form5PhaseUpperStroke : Stage5Form5PhaseLowerStroke);
    EXPECT_EQ(strokes[k].cycles, s);
    EXPECT_DOUBLE_EQ(strokes[k].singleStep, 0.25 * s + 1);
    EXPECT_DOUBLE_EQ(strokes[k].repeatedStep, 0.5 * s + 2);
  }
  for (size_t k = 0; k + 1 < steerFrames.size(); ++k) EXPECT_EQ(steerFrames[k], 41) << k;
}

// On each beat the turret of the step fires a three-shot burst; steps 7
// and 15 to 18 rest. The order repeats after 19 steps.
TEST_F(Stage5Form5, TurretsFireInTheirOrder) {
  constexpr short kNone = -1;
  const short order[19] = {0, 1, 2, 3, 2, 1, 0, kNone, 3, 2, 1, 0, 1, 2, 3, kNone, kNone, kNone, kNone};
  Actor& form = SpawnForm5();
  RunEntry(form);
  ASSERT_TRUE(RunUntilPhase(form, Stage5Form5PhaseUpperSteer, 60));
  int beats = 0;
  for (int frame = 0; frame < 4000 && beats < 40; ++frame) {
    const int step = form.counter3;
    Frame();
    if (form.counter3 == step) continue;
    ASSERT_EQ(form.counter3, (step + 1) % 19);
    short commanded = kNone;
    for (short t = 0; t < kForm5Turrets; ++t) {
      // Counted on from the body's 1 in the same frame.
      if (form.parts1[kForm5FirstTurret + t].command != 2) continue;
      EXPECT_EQ(commanded, kNone) << "two turrets on one beat";
      commanded = t;
    }
    EXPECT_EQ(commanded, order[step]) << step;
    ++beats;
  }
  EXPECT_EQ(beats, 40);
}

}  // namespace
}  // namespace stage5_boss_test
