// Form 4 of the stage-5 boss: the bay table and the torpedoes' codes, the
// body's muzzle step carried from the battery into the bay phase, a bay
// shut by its turning half, and what its death hands on by difficulty.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/collisions.h"
#include "engine/missiles.h"
#include "engine/rank_score.h"
#include "stages/stage5/boss_forms.h"
#include "stages/stage5/stage5_types.h"
#include "tests/stages/stage5/boss_fixture.h"

namespace stage5_boss_test {
namespace {

class Stage5Form4 : public BossFixture {
 protected:
  // Codes of the torpedoes that appeared in the last frame, sorted.
  static std::vector<int> NewTorpedoCodes() {
    std::vector<int> codes;
    for (const Actor& c : gActorPoolC) {
      if (c.state == ActorStateSpawned && c.type == PoolCTypeTorpedo) codes.push_back(c.angle);
    }
    std::sort(codes.begin(), codes.end());
    return codes;
  }
};

// Each beat of the bay phase opens the bays of the next row; every bay that
// opens fully drops one torpedo coded bay x 10 + 2.
TEST_F(Stage5Form4, BaysOpenByTheTableAndCodeTheirTorpedoes) {
  const std::vector<std::vector<int>> rows = {{1, 6}, {3, 5, 7}, {0, 4, 6}, {2, 5}, {1, 3, 7}, {0, 2, 4}};
  Actor& form = SpawnForm(Stage5PoolATypeBossForm4);
  RunEntry(form);
  ASSERT_EQ(form.phase, Stage5Form4PhaseBays);
  std::vector<std::vector<int>> opened, torpedoes;
  while (form.phase == Stage5Form4PhaseBays) {
    Frame();
    std::vector<int> bays;
    for (short v = 0; v < kForm4Bays; ++v) {
      // The bay counts its command on from the body's 1 in the same frame.
      if (form.parts1[kForm4FirstBay + v].command == 2) bays.push_back(v);
    }
    if (!bays.empty()) opened.push_back(bays);
    const std::vector<int> codes = NewTorpedoCodes();
    if (!codes.empty()) torpedoes.push_back(codes);
  }
  // Bays open only in the phase's first 480 frames.
  ASSERT_EQ(opened.size(), 8u);
  for (size_t k = 0; k < opened.size(); ++k) {
    const std::vector<int>& row = rows[k % rows.size()];
    EXPECT_EQ(opened[k], row) << k;
    ASSERT_LT(k, torpedoes.size());
    std::vector<int> codes;
    for (int v : row) codes.push_back(v * 10 + 2);
    EXPECT_EQ(torpedoes[k], codes) << k;
  }
}

// Body muzzle steps: pointed and twin bullets fired at each step of the bay
// phase's table. The step is shared with the battery's table and never
// reset, so the first bay beat after a battery fires the step the battery
// left.
TEST_F(Stage5Form4, MuzzleStepCarriesOverIntoTheBayPhase) {
  struct Fired {
    int pointed, twin;
  };
  const Fired bayTable[8] = {{2, 0}, {0, 2}, {0, 0}, {0, 2}, {0, 0}, {2, 0}, {0, 0}, {0, 2}};
  gPlayerX = ScreenToWorldX(200);
  Actor& form = SpawnForm(Stage5PoolATypeBossForm4);
  RunEntry(form);
  int batteryLeft = -1;
  int bayBeatsAfterBattery = 0;
  for (int frame = 0; frame < 6000 && bayBeatsAfterBattery < 3; ++frame) {
    const short phase = form.phase;
    const int step = form.counter3;
    Frame();
    if (form.counter3 == step) continue;
    ASSERT_EQ(form.counter3, (step + 1) % 8);
    if (phase == Stage5Form4PhaseBattery) batteryLeft = form.counter3;
    if (phase != Stage5Form4PhaseBays) continue;
    SCOPED_TRACE(step);
    EXPECT_EQ(CountNewBullets(BulletTypePointed), bayTable[step].pointed);
    EXPECT_EQ(CountNewBullets(BulletTypeTwin), bayTable[step].twin);
    if (batteryLeft >= 0) {
      if (bayBeatsAfterBattery == 0) {
        EXPECT_EQ(step, batteryLeft);
      }
      ++bayBeatsAfterBattery;
    }
  }
  EXPECT_EQ(bayBeatsAfterBattery, 3);
}

// An open bay whose half starts to turn shuts at once; open less than 6
// frames it drops nothing. Opened here 13 frames before the upper half
// turns in the opening phase.
TEST_F(Stage5Form4, TurningHalfShutsItsBays) {
  Actor& form = SpawnForm(Stage5PoolATypeBossForm4);
  RunEntry(form);
  ASSERT_TRUE(RunUntilPhase(form, Stage5Form4PhaseOpening, 1000));
  const ActorPart& half = form.parts1[kForm4UpperHalf];
  ActorPart& bay = form.parts1[kForm4FirstBay];
  for (int frame = 0; frame < 40 && half.counter0 != 4; ++frame) Frame();
  ASSERT_EQ(half.counter0, 4);
  bay.command = 1;
  bool wasOpen = false;
  for (int frame = 0; frame < 40 && half.baseAngle == 0; ++frame) {
    wasOpen = bay.frame == 4 && bay.counter0 > 0 && bay.counter0 < 6;
    Frame();
    ASSERT_TRUE(NewTorpedoCodes().empty());
  }
  ASSERT_NE(half.baseAngle, 0);
  EXPECT_TRUE(wasOpen);
  EXPECT_EQ(bay.command, 0);
  EXPECT_EQ(bay.counter0, 0);
  for (int frame = 0; frame < 20; ++frame) {
    Frame();
    EXPECT_TRUE(NewTorpedoCodes().empty());
  }
}

// The emitters start together every ScaleIntervalFlat(240) frames outside
// the bay phase and run the common laser cycle; while one runs the body's
// vertical speed is held to half its limit.
TEST_F(Stage5Form4, LasersFireOutsideTheBayPhase) {
  gPlayerY = ScreenToWorldY(380);
  Actor& form = SpawnForm(Stage5PoolATypeBossForm4);
  RunEntry(form);
  const ActorPart& emitter = form.parts2[kForm4UpperEmitter];
  int starts = 0;
  bool beamSeen = false;
  for (int frame = 0; frame < 3000; ++frame) {
    const short before = emitter.command;
    Frame();
    EXPECT_EQ(form.parts2[kForm4LowerEmitter].command, emitter.command);
    if (emitter.command == 119 && before != 120) {
      ++starts;
      EXPECT_NE(form.phase, Stage5Form4PhaseBays);
      EXPECT_EQ(form.frameCounter % ScaleIntervalFlat(240, 0), ScaleIntervalFlat(30, 0));
    }
    if (emitter.command > 0 && emitter.command < 70 && CountNewBullets(BulletTypeLaserBeam) == 2) beamSeen = true;
    // From the full limit the body needs 20 frames to slow to half.
    const double limit = form.phase == Stage5Form4PhaseBattery ? 1.6 : 1.0;
    if (emitter.command > 0 && emitter.command <= 100) {
      EXPECT_LE(AbsoluteValue(form.velY), limit / 2 + 1e-9) << frame;
    }
  }
  EXPECT_GT(starts, 0);
  EXPECT_TRUE(beamSeen);
}

// Shot down: on easy and normal the form is the last, drops the unlock item
// at its death frame 80 and hands over the stage clear at 160, staying
// hidden in its slot; on hard and insane form 5 takes over.
TEST_F(Stage5Form4, DeathClearsTheStageOrSpawnsForm5) {
  struct Case {
    short difficulty;
    bool last;
  };
  for (const Case c : {Case{DifficultyEasy, true}, Case{DifficultyNormal, true}, Case{DifficultyHard, false},
                       Case{DifficultyInsane, false}}) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    gDifficulty = c.difficulty;
    Actor& form = SpawnForm(Stage5PoolATypeBossForm4);
    const short slot = static_cast<short>(&form - gActorPoolA);
    RunEntry(form);
    Frames(30);
    ActorPart& core = form.parts2[kFormCore];
    ASSERT_GT(DamagePart(form.parts2, kFormCore, core.hitPoints + 1), 0);
    Frames(2);
    ASSERT_EQ(form.state, ActorStateDying);
    Frames(80);
    EXPECT_EQ(CountItems(ItemUnlock), c.last ? 1 : 0);
    EXPECT_EQ(form.frame, -1);
    Frames(80);
    EXPECT_EQ(gStageClearTimer, c.last ? 2 : 0);
    EXPECT_EQ(gStageCountdown, c.last ? Stage5PoolATypeBossForm4 : Stage5PoolATypeBossForm5);
    if (c.last) {
      EXPECT_EQ(gActorPoolA[slot].state, ActorStateDying);
      EXPECT_EQ(gActorPoolA[slot].type, Stage5PoolATypeBossForm4);
    } else {
      Frame();
      Actor* next = LiveForm();
      ASSERT_NE(next, nullptr);
      EXPECT_EQ(next->type, Stage5PoolATypeBossForm5);
    }
  }
}

}  // namespace
}  // namespace stage5_boss_test
