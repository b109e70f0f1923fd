// Form 5 of the stage-5 boss: the plates opening, the cycle of steering
// and stroke phases with the pistons' speeds growing for six cycles, the
// plates held still against the sway, the turrets' 19-step order, and what
// it fires over a cycle.
#include <gtest/gtest.h>

#include <cmath>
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

// What form 5 fires over one whole cycle from its rest after braking
// (frame counter 0) to the frame the cycle starts again. The player sits at
// screen (300, 0), above and left of the body: the upper turrets aim at the
// end of their arc, 576, and the lower ones at 512.
//
// Worked out from the rules at time rank 0, on hard (intervals base x 120 /
// c, truncated: by rank c 82, flat 75) and insane (by rank 132, flat 90):
// - phases: the plates open from 80 to 120 by 1 a frame from frame 0, so
//   the lower plate writes phase 1 at 39; 41 steering frames (count 1 at
//   40) give phase 2 at 80, where the upper piston strokes once at 1 px a
//   frame: out at 459, back at 839, so phase 3 at 840 and 4 at 881; the
//   lower piston's single stroke then runs at 1.25: out at 1184, back at
//   1488, and phase 1 comes again at 1489.
// - missiles: the clock starts on frames where the counter % flat(400) is
//   flat(100) or flat(200) and the missile leaves 3 frames later: hard 640,
//   160 and 320; insane 533, 133 and 266. At (-77, 0), angle 512, 2.8.
// - turrets: beat (20, 8) by rank, in phases 1 to 4 only: hard 29 at 11
//   (from frame 40), insane 18 at 7 (from 43); the turret of each step of
//   the order fires 1, 4 and 7 frames after its beat, 35 px along its aim,
//   at speed 3. Upper turrets turn by 4 a frame from 512 from frame 39 on
//   and hold their aim through a burst, so the very first burst (turret
//   parts1[10]) leaves at 516 on hard and 528 on insane; all later upper
//   bursts at 576.
// - speeds: v x 16 / 17 on hard, v on insane.
TEST_F(Stage5Form5, AttackTable) {
  struct Case {
    const char* name;
    short difficulty;
    double scale;
    std::vector<int> missiles;
    int firstBeat, beatPeriod, beats;
    int firstAim;
  };
  const Case cases[] = {
      {"hard", DifficultyHard, 16.0 / 17, {163, 323, 803, 963, 1443}, 40, 29, 50, 516},
      {"insane", DifficultyInsane, 1, {136, 269, 669, 802, 1202, 1335}, 43, 18, 81, 528},
  };
  const std::vector<std::pair<int, short>> phaseChanges = {
      {39, Stage5Form5PhaseUpperSteer},  {80, Stage5Form5PhaseUpperStroke}, {840, Stage5Form5PhaseLowerSteer},
      {881, Stage5Form5PhaseLowerStroke}, {1489, Stage5Form5PhaseUpperSteer}};
  // The turret of each step (0 to 3 for parts1[10] to [13]; -1 none), and
  // the turrets' places on the body.
  const int order[19] = {0, 1, 2, 3, 2, 1, 0, -1, 3, 2, 1, 0, 1, 2, 3, -1, -1, -1, -1};
  const double turretAt[4][2] = {{-32, -68}, {-84, -47}, {-84, 47}, {-32, 68}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    gDifficulty = c.difficulty;
    gPlayerY = ScreenToWorldY(0);
    Actor& form = SpawnForm(Stage5PoolATypeBossForm5);
    RunEntry(form);
    ASSERT_EQ(form.frameCounter, 0);
    std::vector<Shot> want;
    for (int frame : c.missiles) want.push_back({frame, Stage5BulletTypeTurningMissile, 512, 2.8 * c.scale, -77, 0});
    for (int k = 0; k < c.beats; ++k) {
      const int turret = order[k % 19];
      if (turret < 0) continue;
      const int aim = turret >= 2 ? 512 : (k == 0 ? c.firstAim : 576);
      const double rad = aim * 3.14159265358979323846 / 512;
      for (int after : {1, 4, 7}) {
        const int frame = c.firstBeat + k * c.beatPeriod + after;
        if (frame > 1489) continue;
        want.push_back({frame, BulletTypePointed, aim, 3 * c.scale, turretAt[turret][0] + 35 * std::cos(rad),
                        turretAt[turret][1] + 35 * std::sin(rad)});
      }
    }
    std::vector<Shot> got;
    std::vector<std::pair<int, short>> phases;
    while (phases.size() < phaseChanges.size() && form.frameCounter < 2000) {
      const short phase = form.phase;
      FrameRecording(form, {BulletTypePointed, Stage5BulletTypeTurningMissile}, got);
      ASSERT_EQ(form.state, ActorStateActive);
      if (form.phase != phase) phases.push_back({form.frameCounter, form.phase});
    }
    EXPECT_EQ(phases, phaseChanges);
    ExpectShots(got, want);
    TearDown();
  }
}

}  // namespace
}  // namespace stage5_boss_test
