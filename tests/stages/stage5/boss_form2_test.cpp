// The stage-5 boss's second form: the split at half its core or after
// 2400 frames, the plates and arm guns going with it, the pods leaving and
// swooping together into the player's column, and the flame guns' fans.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/collisions.h"
#include "stages/stage5/stage5_types.h"
#include "tests/stages/stage5/boss_fixture.h"

namespace stage5_boss_test {
namespace {

using Stage5BossForm2Fight = BossFixture;

constexpr short kUpperPod = 3;
constexpr short kLowerPod = 6;

Actor& FightingForm2() {
  gStageCountdown = Stage5PoolATypeBossForm2;
  Actor& form = BossFixture::SpawnChain();
  EXPECT_EQ(form.type, Stage5PoolATypeBossForm2);
  BossFixture::RunEntry(form);
  return form;
}

bool PartsOfThePodsPhaseLeft(const Actor& form) {
  for (short i : {1, 2, 4, 5}) {
    if (form.parts2[i].state != 0) return false;
  }
  return form.parts1[2].state == 0 && form.parts1[3].state == 0;
}

// The split comes at half the core's hit points at once, and after 2400
// frames only between volley cycles. Arm guns and side plates burst with
// it; the pods slide out to 80 px beyond the edges and the swoops begin.
TEST_F(Stage5BossForm2Fight, SplitsAtHalfOrAfter2400Frames) {
  struct Case {
    const char* what;
    int frameCounter;   // set before the frame that should split
    int volleyTimer;    // the form's counter0
    bool halfHit;
    int splitsAfter;    // frames until phase 1
  };
  const Case cases[] = {
      {"core at half", 100, 0, true, 1},
      {"2400 frames", 2400, 0, false, 1},
      {"2400 frames during a volley", 2400, 100, false, 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Actor& form = FightingForm2();
    ASSERT_EQ(form.phase, kFormPhaseHover);
    Frames(5);
    ActorPart& core = form.parts2[0];
    if (c.halfHit) {
      ASSERT_EQ(DamagePart(form.parts2, 0, core.maxHitPoints - core.maxHitPoints / 2), -core.maxHitPoints / 2);
    }
    form.frameCounter = c.frameCounter;
    form.counter0 = c.volleyTimer;
    int frames = 0;
    while (form.phase == kFormPhaseHover && frames < 200) {
      Frame();
      ++frames;
    }
    EXPECT_EQ(frames, c.splitsAfter);
    ASSERT_EQ(form.phase, 1);
    EXPECT_EQ(form.counter0, 0);
    Frames(2);
    EXPECT_TRUE(PartsOfThePodsPhaseLeft(form));
    ASSERT_TRUE(RunUntilPhase(form, 3, 200));
    EXPECT_LE(form.parts2[kUpperPod].posY, ScreenToWorldY(0) - 64);
    EXPECT_GE(form.parts2[kLowerPod].posY, ScreenToWorldY(400) + 64);
    EXPECT_EQ(form.parts2[kUpperPod].aux1, ScreenToWorldY(0) - 80);
    EXPECT_EQ(form.parts2[kLowerPod].aux1, ScreenToWorldY(400) + 80);
    TearDown();
  }
}

// Both pods start their swoop in the same frame, on the beat (280, 80) of
// their phase-3 count, into the player's column; they stop 54 px from
// screen y 200, fire five volleys 6 frames apart (twin shots both ways),
// and go back home. A beat during a swoop is lost.
TEST_F(Stage5BossForm2Fight, PodsSwoopTogether) {
  Actor& form = FightingForm2();
  form.frameCounter = 2500;
  ASSERT_TRUE(RunUntilPhase(form, 3, 300));
  gPlayerX = ScreenToWorldX(260);
  ActorPart& upper = form.parts2[kUpperPod];
  ActorPart& lower = form.parts2[kLowerPod];
  const short interval = ScaleIntervalFlat(280, form.rankAtSpawn);
  const short beat = ScaleIntervalFlat(80, form.rankAtSpawn);
  int dives = 0;
  int twins = 0;
  for (int frame = 0; frame < 3 * interval; ++frame) {
    const int16_t before = upper.command;
    Frame();
    twins += CountNewBullets(BulletTypeTwin);
    ASSERT_EQ(upper.command, lower.command);
    if (before == 0 && upper.command == 1) {
      ++dives;
      EXPECT_EQ(upper.counter1 % interval, beat);
      EXPECT_EQ(upper.posX, gPlayerX);
      EXPECT_EQ(lower.posX, gPlayerX);
      EXPECT_EQ(upper.posY, upper.aux1);
    }
    if (before == 1 && upper.command == 2) {
      EXPECT_EQ(upper.posY, ScreenToWorldY(146));
      EXPECT_EQ(lower.posY, ScreenToWorldY(254));
    }
    if (before >= 60 && upper.command == 0) {
      EXPECT_EQ(upper.posY, upper.aux1);
      EXPECT_EQ(lower.posY, lower.aux1);
    }
  }
  EXPECT_EQ(dives, 3);
  // Five volleys of four twin shots from each pod on each swoop.
  EXPECT_EQ(twins, 3 * 5 * 4 * 2);
}

// Swooping with a volley cycle running, the flame guns face up and down
// and fan curving flames: beat A four flames (three while c / 2 is 0),
// beat B two, after which the step c moves on 1, 3, 5, 2, 4, 1. The upper
// gun keeps the rank-scaled rhythm, the lower the flat one.
TEST_F(Stage5BossForm2Fight, FlameFansInOrder) {
  gDifficulty = DifficultyInsane;
  Actor& form = FightingForm2();
  form.phase = 3;
  struct Fan {
    bool beatB;
    std::vector<int> drifts;
  };
  std::vector<Fan> upperFans, lowerFans;
  for (int frame = 0; frame < 1500; ++frame) {
    form.counter0 = 60;
    Frame();
    std::vector<int> up, down;
    for (const EnemyBullet& b : gEnemyBullets) {
      if (b.state == 0 || b.type != Stage5BulletTypeCurvingFlame || b.age != 1) continue;
      (b.posY < form.posY ? up : down).push_back(b.work0);
    }
    for (int g = 0; g < 2; ++g) {
      std::vector<int>& d = g == 0 ? up : down;
      if (d.empty()) continue;
      std::sort(d.begin(), d.end());
      const ActorPart& gun = form.parts1[g];
      const IntervalScale s = g == 0 ? ScaleIntervalByRank : ScaleIntervalFlat;
      const int at = gun.frameCounter % s(32, form.rankAtSpawn);
      const bool beatB = at == s(16, form.rankAtSpawn);
      EXPECT_TRUE(beatB || at == 0) << g << " at " << at;
      (g == 0 ? upperFans : lowerFans).push_back({beatB, d});
    }
  }
  // Upper gun, m = 1; the lower gun's values are negated, so the same sets.
  for (const std::vector<Fan>* fans : {&upperFans, &lowerFans}) {
    ASSERT_GE(fans->size(), 11u);
    int c = 1;
    const int m = fans == &upperFans ? 1 : -1;
    for (const Fan& f : *fans) {
      std::vector<int> expected;
      if (f.beatB) {
        expected = {-c * m, c * m};
      } else {
        expected = {-2 * c * m, -(c / 2) * m};
        if (c / 2 > 0) expected.push_back((c / 2) * m);
        expected.push_back(2 * c * m);
      }
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(f.drifts, expected) << "c " << c;
      if (f.beatB) c = c + 2 > 5 ? c - 3 : c + 2;
    }
  }
  // A flat and a rank-scaled rhythm differ on insane.
  EXPECT_NE(ScaleIntervalByRank(32, form.rankAtSpawn), ScaleIntervalFlat(32, form.rankAtSpawn));
}

}  // namespace
}  // namespace stage5_boss_test
