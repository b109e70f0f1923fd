// The stage-5 boss's second form: what it fires with its pods attached,
// the split at half its core or after 2400 frames, the plates and arm guns
// going with it, the pods leaving and swooping together into the player's
// column, and the flame guns' fans.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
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

// What form 2 fires with its pods attached, from its rest after braking
// (frame counter 0) until the split after 2400 frames and the pods' leaving.
// The player sits at screen (20, 200), level with the body and left of it
// all along. The body steers only toward the player's height and keeps
// the velocity of its last braking frame across, -0.2: it comes to rest
// at screen x 768 - 24 x 6.4 - (6.2 + 6.0 + ... + 0.2) = 515.2 and is at
// 515.2 - 0.2 f in frame f, so late shots from its left side fall off the
// screen and are not spawned.
//
// Worked out from the rules at time rank 0 on normal (intervals base x 120
// / c, truncated: by rank c 44, flat 56) and hard (by rank 82, flat 75):
// - volley cycles start on frames 240 + 320 k (unscaled); the cycle count
//   is 1 there, so four pointed shots at (-62, -31), (-80, -4), (-80, 4),
//   (-62, 31) come 49, 79 and 109 frames later and a homing pair at (-39,
//   -+47) 79 frames later, angle 512, speeds 3.2 and 2.8. The count passes
//   120 at start + 120. The split waits for a frame past 2400 between
//   cycles: 2401. The pods then slide out 4 px a frame from 64; the body
//   sees the upper one at screen y -64 or above after 51 frames: phase 3
//   at 2452.
// - pod volleys on the beats (120, 30) and (120, 60) flat: normal 257 at 64
//   and 128, hard 192 at 48 and 96; each pod fires twin shots at 4.8:
//   angle 512 from (-109, t) and (-87, 0), angle 0 from (87, 0) and (109,
//   t) about itself, t = 47 for the upper pod and -47 for the lower. A pod
//   sits at the offset it reached in the frame before: 64, moving out by 3
//   a frame to 135 while a cycle runs and back after it.
// - arm guns: the arms start out; a gun's count starts two frames after
//   the form's set-up (it hangs from its arm, which hangs from its pod),
//   so it is the form's frame counter + 54; its volley starts on the beat
//   (90, 30) by rank, normal 245 at 81 (frames 27 + 245 k), hard 131 at
//   43 (-11 + 131 k: the first beat comes while it brakes), and fires 14
//   frames later. Both guns aim 512 (the player lies in neither's arc),
//   so from 32 px left of the gun: small
//   round shots at 512 (3.2), 480 and 544 (2.4) and 512 (1.6). A gun takes
//   its arm's place of the frame before, the arm its pod's: 40 px beyond
//   the pod offset of three frames before, and 0.4 px right of the body
//   (two frames of its drift).
// - speeds: v x 16 / 19 on normal, v x 16 / 17 on hard.
TEST_F(Stage5BossForm2Fight, AttachedAttackTable) {
  struct At {
    int frame;
    double offset;  // of the pods
  };
  struct Case {
    const char* name;
    short difficulty;
    double scale;
    std::vector<At> podVolleys, gunVolleys;
  };
  const Case cases[] = {
      {"normal", DifficultyNormal, 16.0 / 19,
       {{64, 64},    {128, 64},   {321, 135},  {385, 64},   {578, 118},  {642, 135},  {835, 64},
        {899, 121},  {1092, 64},  {1156, 64},  {1349, 64},  {1413, 64},  {1606, 135}, {1670, 64},
        {1863, 133}, {1927, 135}, {2120, 64},  {2184, 135}, {2377, 64}},
       {{41, 64},
        {286, 135},
        {531, 64},
        {776, 64},
        {1021, 78},
        {1266, 135},
        {1511, 64},
        {1756, 64},
        {2001, 64},
        {2246, 135}}},
      {"hard", DifficultyHard, 16.0 / 17,
       {{48, 64},    {96, 64},    {240, 64},   {288, 135},  {432, 64},   {480, 64},   {624, 135},
        {672, 135},  {816, 64},   {864, 64},   {1008, 111}, {1056, 64},  {1200, 64},  {1248, 135},
        {1392, 64},  {1440, 64},  {1584, 135}, {1632, 135}, {1776, 64},  {1824, 64},  {1968, 111},
        {2016, 64},  {2160, 64},  {2208, 135}, {2352, 64},  {2400, 64}},
       {{3, 64},     {134, 64},   {265, 133},  {396, 64},   {527, 64},   {658, 135},  {789, 64},   {920, 135},
        {1051, 64},  {1182, 64},  {1313, 135}, {1444, 64},  {1575, 135}, {1706, 64},  {1837, 64},
        {1968, 117}, {2099, 64},  {2230, 135}, {2361, 64}}},
  };
  const std::vector<std::pair<int, short>> phaseChanges = {{2401, 1}, {2452, 3}};
  const std::pair<int, int> kVolley[] = {{-62, -31}, {-80, -4}, {-80, 4}, {-62, 31}};
  const std::pair<int, double> kSpread[] = {{512, 3.2}, {480, 2.4}, {544, 2.4}, {512, 1.6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    gDifficulty = c.difficulty;
    gPlayerX = ScreenToWorldX(20);
    Actor& form = FightingForm2();
    ASSERT_EQ(form.frameCounter, 0);
    std::vector<Shot> want;
    const auto onScreen = [](int frame, double dx) { return 515.2 - 0.2 * frame + dx >= 0; };
    const int P = BulletTypePointed, H = BulletTypeHoming, T = BulletTypeTwin, S = BulletTypeSmallRound;
    for (int start = 240; start <= 2160; start += 320) {
      for (int after : {49, 79, 109}) {
        for (const auto& [dx, dy] : kVolley) {
          if (!onScreen(start + after, dx)) continue;
          want.push_back({start + after, P, 512, 3.2 * c.scale, double(dx), double(dy)});
        }
      }
      for (double dy : {-47.0, 47.0}) want.push_back({start + 79, H, 512, 2.8 * c.scale, -39, dy});
    }
    for (const At& v : c.podVolleys) {
      for (double side : {-1.0, 1.0}) {
        const double y = side * v.offset, t = -side * 47;
        for (const Shot& s : {Shot{0, T, 512, 0, -109, y + t}, Shot{0, T, 512, 0, -87, y},
                              Shot{0, T, 0, 0, 87, y}, Shot{0, T, 0, 0, 109, y + t}}) {
          if (onScreen(v.frame, s.dx)) want.push_back({v.frame, s.type, s.angle, 4.8 * c.scale, s.dx, s.dy});
        }
      }
    }
    for (const At& v : c.gunVolleys) {
      for (double side : {-1.0, 1.0}) {
        const double y = side * (v.offset + 40);
        for (const auto& [angle, speed] : kSpread) {
          want.push_back({v.frame, S, angle, speed * c.scale, -31.6, y});
        }
      }
    }
    std::vector<Shot> got;
    std::vector<std::pair<int, short>> phases;
    while (phases.size() < phaseChanges.size() && form.frameCounter < 3000) {
      const short phase = form.phase;
      FrameRecording(form, {P, H, T, S}, got);
      ASSERT_EQ(form.state, ActorStateActive);
      if (form.phase != phase) phases.push_back({form.frameCounter, form.phase});
    }
    EXPECT_EQ(phases, phaseChanges);
    ExpectShots(got, want);
    TearDown();
  }
}

// What form 2 fires while its pods swoop, on normal and hard, over frames
// 1 to 599: one volley cycle of the body (240 to 440) with the flame
// guns' fans, and a whole swoop of the pods. The table starts from a fixed
// state in the frame the pods reach their homes: the form's frame counter
// 0 and timer 0, the body at screen (500, 200) and still, the pods waiting
// at home with their count 0, the flame guns in (23 across, angle 0, fan
// step 1) with their own counters 0. The player sits at screen (200,
// 200): left of x 240, so the body's target is x 500 where it is, and
// level with it, so the body never moves.
//
// Worked out at time rank 0 (by rank base x 120 / 44 on normal, / 82 on
// hard; flat / 56 and / 75; truncated):
// - the body's timer starts on frames 240 + 320 k (240, 560) and passes
//   200 in frame 440. Outside it, four pointed shots at 3.2 on the beat
//   (30, 6) flat: normal 64 at 12 (12, 76, 140, 204, 460, 524), hard 48 at
//   9 (9 to 201, 441 to 537); a homing pair at 2.8 on (150, 6) flat: normal
//   321 at 12 (12), hard 240 at 9 (9, 489). Offsets as while attached.
// - pods, on (280, 80) flat of their count: normal 600 at 171, hard 448 at
//   128 (128, 576). A dive from 80 above the screen to 54 above y 200, 226
//   px at 0.1 j up to 2.8: 225.4 px after 95 calls, 228.2 after 96, so
//   firing from the 96th frame; volleys on counts 6 to 30, 4 to 28 frames
//   later; count 60 after 58 more; the way home at up to 4.8: 223.2 px
//   after 71 calls, 228 after 72. Each volley: twin shots at 4.8 from the
//   pods in the player's column, 300 left of the body, 54 above and below
//   it: angle 512 from (-109, +-47) and (-87, 0), angle 0 from (87, 0) and
//   (109, +-47) about the pod, the 47 toward the middle.
// - flame guns: out to 34 across in 4 frames from 240 (34 in 243), then
//   16 turns of 16 to 256 (upper) and 768 (lower), done in 258; they fan
//   while the timer is 41 to 119, frames 280 to 358. Beats on their own
//   count, (32, 16): the upper gun by rank, normal 87 at 43 (B 304, A 348),
//   hard 46 at 23 (B 299, A 322, B 345); the lower flat, normal 68 at 34 (B
//   306, A 340), hard 51 at 25 (B 280, A 306, B 331, A 357). The step c
//   runs 1, 3, 5. Curving flames at 4 with their drift v as the angle;
//   the upper gun sits at (54, -34) and turned to 256 puts (along, across)
//   at (-across, along) from it, the lower at (54, 34) turned to 768 at
//   (across, -along).
// - speeds: v x 16 / 19 on normal, v x 16 / 17 on hard.
TEST_F(Stage5BossForm2Fight, SwoopAttackTable) {
  struct Fan {
    int frame;
    bool beatA;
    int c;
  };
  struct Case {
    const char* name;
    short difficulty;
    double scale;
    std::vector<int> volleys, homing;
    int dive;
    std::vector<Fan> upperFans, lowerFans;
    std::vector<std::pair<int, int>> events;  // frame, what changed
  };
  // Events: 10 + the timer's new value when it starts (1) or ends (0);
  // 20 + the pods' new count at a dive (1), its end (2), the turn for home
  // (60) and home (0).
  const Case cases[] = {
      {"normal", DifficultyNormal, 16.0 / 19, {12, 76, 140, 204, 460, 524}, {12}, 171,
       {{304, false, 1}, {348, true, 3}}, {{306, false, 1}, {340, true, 3}},
       {{171, 21}, {240, 11}, {267, 22}, {325, 80}, {397, 20}, {440, 10}, {560, 11}}},
      {"hard", DifficultyHard, 16.0 / 17, {9, 57, 105, 153, 201, 441, 489, 537}, {9, 489}, 128,
       {{299, false, 1}, {322, true, 3}, {345, false, 3}},
       {{280, false, 1}, {306, true, 3}, {331, false, 3}, {357, true, 5}},
       {{128, 21}, {224, 22}, {240, 11}, {282, 80}, {354, 20}, {440, 10}, {560, 11}, {576, 21}}},
  };
  const int P = BulletTypePointed, H = BulletTypeHoming, T = BulletTypeTwin, F = Stage5BulletTypeCurvingFlame;
  const std::pair<int, int> kVolley[] = {{-62, -31}, {-80, -4}, {-80, 4}, {-62, 31}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    gDifficulty = c.difficulty;
    Actor& form = FightingForm2();
    form.frameCounter = 2500;
    ASSERT_TRUE(RunUntilPhase(form, 3, 300));
    ActorPart& upper = form.parts2[kUpperPod];
    ActorPart& lower = form.parts2[kLowerPod];
    ASSERT_EQ(upper.command, 0);
    form.frameCounter = 0;
    form.counter0 = 0;
    form.posX = ScreenToWorldX(500);
    form.posY = ScreenToWorldY(200);
    form.velX = form.velY = 0;
    gPlayerX = ScreenToWorldX(200);
    gPlayerY = ScreenToWorldY(200);
    upper.counter1 = lower.counter1 = 0;
    for (int g = 0; g < 2; ++g) {
      ActorPart& gun = form.parts1[g];
      ASSERT_EQ(gun.offsetAcross, g == 0 ? -23 : 23);
      ASSERT_EQ(gun.angle, 0);
      ASSERT_EQ(gun.counter0, 1);
      gun.frameCounter = 0;
    }

    std::vector<Shot> want;
    for (int f : c.volleys) {
      for (const auto& [dx, dy] : kVolley) want.push_back({f, P, 512, 3.2 * c.scale, double(dx), double(dy)});
    }
    for (int f : c.homing) {
      for (double dy : {-47.0, 47.0}) want.push_back({f, H, 512, 2.8 * c.scale, -39, dy});
    }
    for (int after = 100; after <= 124; after += 6) {
      for (double side : {-1.0, 1.0}) {
        const double y = side * 54, t = -side * 47;
        for (const Shot& s : {Shot{0, T, 512, 0, -409, y + t}, Shot{0, T, 512, 0, -387, y},
                              Shot{0, T, 0, 0, -213, y}, Shot{0, T, 0, 0, -191, y + t}}) {
          want.push_back({c.dive + after, s.type, s.angle, 4.8 * c.scale, s.dx, s.dy});
        }
      }
    }
    // (along, across) of each flame for the upper gun, with its drift for
    // c and m = 1; the lower gun's are mirrored (m = -1).
    for (int g = 0; g < 2; ++g) {
      const int m = g == 0 ? 1 : -1;
      for (const Fan& fan : g == 0 ? c.upperFans : c.lowerFans) {
        struct Flame {
          int along, across, v;
        };
        std::vector<Flame> flames;
        if (fan.beatA) {
          flames = {{-54, -17, -2 * fan.c}, {-38, -16, -(fan.c / 2)}};
          if (fan.c / 2 > 0) flames.push_back({-38, -16, fan.c / 2});
          flames.push_back({-22, -13, 2 * fan.c});
        } else {
          flames = {{-46, -16, -fan.c}, {-30, -15, fan.c}};
        }
        for (const Flame& fl : flames) {
          // Upper: (54 - across, -34 + along); lower: (54 + across m, 34 - along).
          const double dx = 54 - fl.across, dy = m * (-34 + fl.along);
          // The spawn keeps the drift as an angle, 0 to 1023.
          want.push_back({fan.frame, F, (fl.v * m + 1024) % 1024, 4 * c.scale, dx, dy});
        }
      }
    }

    std::vector<Shot> got;
    std::vector<std::pair<int, int>> events;
    while (form.frameCounter < 599) {
      const int16_t timer = form.counter0, pod = upper.command;
      FrameRecording(form, {P, H, T, F}, got);
      ASSERT_EQ(form.phase, 3);
      ASSERT_EQ(upper.command, lower.command);
      if ((timer == 0) != (form.counter0 == 0)) events.push_back({form.frameCounter, 10 + form.counter0});
      if (pod != upper.command && (upper.command <= 2 || upper.command == 60)) {
        events.push_back({form.frameCounter, 20 + upper.command});
      }
    }
    EXPECT_EQ(events, c.events);
    ExpectShots(got, want);
    TearDown();
  }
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
  // Flat on normal at rank 0: 280 x 120 / 56 and 80 x 120 / 56.
  const short interval = 600;
  const short beat = 171;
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
      // Insane at rank 0: by rank 32 x 120 / 132 = 29 and 14; flat 32 x
      // 120 / 90 = 42 and 21.
      const int period = g == 0 ? 29 : 42;
      const int at = gun.frameCounter % period;
      const bool beatB = at == (g == 0 ? 14 : 21);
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
}

}  // namespace
}  // namespace stage5_boss_test
