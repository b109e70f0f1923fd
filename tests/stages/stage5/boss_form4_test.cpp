// Form 4 of the stage-5 boss: the bay table and the torpedoes' codes, what
// it fires over a cycle, a bay shut by its turning half, the hull halves'
// opening, the lasers, and what its death hands on by difficulty.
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

// What form 4 fires over a whole cycle from its rest after braking (frame
// counter 0): bay phase, opening, battery, closing and the next bay phase,
// up to the frame the second opening starts. The player sits at screen
// (300, 200), level with the body, which therefore holds its height.
//
// Worked out from the rules, for normal at time rank 0 and hard at time
// rank 100 (rank at spawn 100):
// - intervals base x 120 / (rank / k + c), truncated: normal c 44 (by rank
//   and by half rank), flat 56; hard by rank 100 / 5 + 82 = 102, by half
//   rank 100 / 10 + 82 = 92, flat 100 / 13 + 75 = 82.
// - body muzzles, bay phase: beat (21, 7) by half rank: normal 57 at 19,
//   hard 27 at 9. Battery: beat (14, 7) by rank: normal 38 at 19, hard 16
//   at 8. The step runs on across phases: normal 10 bay beats leave step
//   2, 17 battery beats step 3; hard 21 leave 5, 39 (664 to 1272) leave 4.
// - phases: the bay count passes 560 at frame 560 (it is 1 in frame 0);
//   the halves slide 10 frames, wait 16 and turn 64 times, so the upper
//   half writes phase 3 at 560 + 88 = 648 and the battery count is frame -
//   648. The halves fire while it is 81 to 600 (frames 729 to 1248), each
//   leaving its command at 32, run down from frame 1249: 0 at 1280, so the
//   body closes at 1281. The halves turn back in 32 frames (0 at 1312),
//   wait 16 and slide in 10 frames: phase -3 at 1337, the next bay count 1
//   at 1338, the next opening at 1338 + 560 = 1898.
// - halves: their frame counter is 2 in the form's set-up frame and the
//   form comes to rest 63 frames later, so it is the form's + 65; they fire
//   when it is a multiple of the half-rank interval 12: normal 32 (frames
//   735, 767 ... 1247, 17 times), hard 15 (730 ... 1240, 35 times). Open,
//   a half sits 78 along and 76 across from the body.
// - lasers: beat (240, 30) flat outside the bay phase: normal 514 at 64
//   (578 opening, 1092 battery; 1606 falls in the bay phase), hard 351 at
//   43 (394 and 1447 in bay phases, 745 and 1096 in the battery).
// - speeds: v x 16 / 19 on normal; v x 16 / 17 x (1 + 100 / 800) on hard.
TEST_F(Stage5Form4, AttackTable) {
  struct Beats {
    int first, period, count, firstStep;
  };
  struct Case {
    const char* name;
    short difficulty;
    short timeRank;
    double scale;  // of a bullet speed
    Beats bays, battery, halves, nextBays;
    std::vector<int> laserStarts;
  };
  const Case cases[] = {
      {"normal", DifficultyNormal, 0, 16.0 / 19, {19, 57, 10, 0}, {665, 38, 17, 2}, {735, 32, 17, 0},
       {1387, 57, 9, 3}, {578, 1092}},
      {"hard, time rank 100", DifficultyHard, 100, 16.0 / 17 * 1.125, {9, 27, 21, 0}, {664, 16, 39, 5},
       {730, 15, 35, 0}, {1359, 27, 20, 4}, {745, 1096}},
  };
  struct Point {
    int type;
    double dx, dy;
  };
  const int P = BulletTypePointed, T = BulletTypeTwin;
  const std::vector<Point> baySteps[8] = {
      {{P, -73, -3}, {P, -73, 3}}, {{T, -118, -24}, {T, -118, 24}}, {}, {{T, -90, -37}, {T, -90, 37}},
      {},                          {{P, -73, -3}, {P, -73, 3}},     {}, {{T, -118, -24}, {T, -118, 24}},
  };
  const std::vector<Point> batterySteps[8] = {
      {{P, -73, -3}, {P, -73, 3}}, {{T, -118, -24}}, {{T, -118, 24}}, {{T, -90, -37}},
      {{T, -90, 37}}, {{P, -73, -3}, {P, -73, 3}}, {}, {{T, -118, -24}, {T, -90, 37}},
  };
  // A half's points: x offset and the distance outward from the half.
  const std::vector<std::pair<double, double>> halfSteps[8] = {
      {{-12, 60}}, {{-10, 77}}, {{-15, 43}}, {{-9, 98}}, {{-16, 22}}, {{-12, 60}}, {{-9, 98}, {-15, 43}},
      {{-10, 77}, {-16, 22}},
  };
  const std::vector<std::pair<int, short>> phaseChanges = {
      {560, Stage5Form4PhaseOpening}, {648, Stage5Form4PhaseBattery}, {1281, Stage5Form4PhaseClosing},
      {1337, Stage5Form4PhaseBays},   {1898, Stage5Form4PhaseOpening}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    gDifficulty = c.difficulty;
    gTimeRank = c.timeRank;
    Actor& form = SpawnForm(Stage5PoolATypeBossForm4);
    RunEntry(form);
    ASSERT_EQ(form.frameCounter, 0);
    std::vector<Shot> want;
    const auto body = [&](const Beats& b, const std::vector<Point>* steps) {
      for (int k = 0; k < b.count; ++k) {
        for (const Point& p : steps[(b.firstStep + k) % 8]) {
          want.push_back({b.first + k * b.period, p.type, 512, (p.type == P ? 2.4 : 2.8) * c.scale, p.dx, p.dy});
        }
      }
    };
    body(c.bays, baySteps);
    body(c.battery, batterySteps);
    body(c.nextBays, baySteps);
    for (int k = 0; k < c.halves.count; ++k) {
      for (const auto& [x, out] : halfSteps[k % 8]) {
        for (double side : {-1.0, 1.0}) {
          want.push_back({c.halves.first + k * c.halves.period, T, 512, 3.6 * c.scale, 78 + x, side * (76 + out)});
        }
      }
    }
    std::vector<Shot> got;
    std::vector<std::pair<int, short>> phases;
    std::vector<int> lasers;
    while (phases.size() < phaseChanges.size() && form.frameCounter < 2500) {
      const short phase = form.phase;
      const int16_t laser = form.parts2[kForm4UpperEmitter].command;
      FrameRecording(form, {BulletTypePointed, BulletTypeTwin}, got);
      ASSERT_EQ(form.state, ActorStateActive);
      if (form.phase != phase) phases.push_back({form.frameCounter, form.phase});
      if (form.parts2[kForm4UpperEmitter].command > laser) lasers.push_back(form.frameCounter);
    }
    EXPECT_EQ(phases, phaseChanges);
    EXPECT_EQ(lasers, c.laserStarts);
    // The torpedoes are the bays' (their own test).
    got.erase(std::remove_if(got.begin(), got.end(), [](const Shot& s) { return s.type < 0; }), got.end());
    ExpectShots(got, want);
    TearDown();
  }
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

// Both halves start turning together and reach their open angles in the
// same frame, the one in which the upper half ends the opening: the lower
// half makes its last turn too, and the battery phase sees it at 768.
TEST_F(Stage5Form4, HalvesReachTheirOpenAnglesTogether) {
  Actor& form = SpawnForm(Stage5PoolATypeBossForm4);
  RunEntry(form);
  ASSERT_TRUE(RunUntilPhase(form, Stage5Form4PhaseOpening, 1000));
  const ActorPart& upper = form.parts1[kForm4UpperHalf];
  const ActorPart& lower = form.parts1[kForm4LowerHalf];
  int frame = 0, upperOpen = -1, lowerOpen = -1;
  while (form.phase != Stage5Form4PhaseBattery && frame < 200) {
    Frame();
    ++frame;
    if (upperOpen < 0 && upper.baseAngle == 256) upperOpen = frame;
    if (lowerOpen < 0 && lower.baseAngle == 768) lowerOpen = frame;
  }
  ASSERT_EQ(form.phase, Stage5Form4PhaseBattery);
  EXPECT_EQ(upperOpen, frame);
  EXPECT_EQ(lowerOpen, frame);
  Frames(100);
  ASSERT_EQ(form.phase, Stage5Form4PhaseBattery);
  EXPECT_EQ(upper.angle, 256);
  EXPECT_EQ(lower.angle, 768);
}

// The halves' wait counter runs only while opening and closing and is 0
// otherwise, so every opening slides out for 10 frames, waits 16, asks for
// the mechanical sound and turns for 64: 88 frames in phase 1, the sound
// in its 26th.
TEST_F(Stage5Form4, EveryOpeningWaitsAndSounds) {
  Actor& form = SpawnForm(Stage5PoolATypeBossForm4);
  RunEntry(form);
  const ActorPart& upper = form.parts1[kForm4UpperHalf];
  const ActorPart& lower = form.parts1[kForm4LowerHalf];
  std::vector<int> openingFrames, soundAt;
  int run = 0, heldInBays = 0;
  for (int frame = 0; frame < 8000 && openingFrames.size() < 3; ++frame) {
    const short before = form.phase;
    ClearSounds();
    Frame();
    if (form.phase == Stage5Form4PhaseOpening) {
      ++run;
      if (gSoundEffectRequests[SoundEffectMech] != 0) soundAt.push_back(run);
    } else if (before == Stage5Form4PhaseOpening) {
      openingFrames.push_back(run);
      run = 0;
    }
    if (before == Stage5Form4PhaseBays && form.phase == Stage5Form4PhaseBays) {
      heldInBays = std::max({heldInBays, static_cast<int>(upper.counter0), static_cast<int>(lower.counter0)});
    }
  }
  EXPECT_EQ(heldInBays, 0);
  EXPECT_EQ(openingFrames, (std::vector<int>{88, 88, 88}));
  EXPECT_EQ(soundAt, (std::vector<int>{26, 26, 26}));
}

// The emitters start together outside the bay phase (their frames are in
// the attack table) and run the common laser cycle; while one runs the
// body's vertical speed is held to half its limit.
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
