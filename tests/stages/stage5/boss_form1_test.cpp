// The stage-5 boss's first form: its hop inside the band from screen y
// -40 to 440, its sweep with the arm out and the rear unit back, and the
// loss of either sub-core with the unit it sits on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/collisions.h"
#include "engine/missiles.h"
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

// On the difficulty, with the player at screen (300, 200), level with the
// sweep line.
Actor& FightingForm1OnTheSweepLine(short difficulty) {
  gDifficulty = difficulty;
  gPlayerX = ScreenToWorldX(300);
  gPlayerY = ScreenToWorldY(200);
  return FightingForm1();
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

// What form 1 fires while it hovers, over the first 149 frames after it
// comes to rest: its phase timer, 100 at the set-up and 101 in the frame it
// comes to rest, only passes 250 at frame 150, so no sweep can start
// before. The player sits at screen (300, 200).
//
// Worked out from the rules at time rank 0 on normal (intervals base x 120
// / c, truncated: by rank c 44, flat 56) and hard (by rank 82, flat 75):
// - small guns: beat (45, 8) by rank, normal 122 at 21 (frames 21, 143),
//   hard 65 at 11 (11, 76, 141); each gun's count, 2 in the frame of the
//   beat, fires on its multiples of 4: three pointed shots 2, 6 and 10
//   frames after the beat, at 4.4, from 44 px along the gun's angle, which
//   the burst holds and which stays in the gun's arc (512 to 576 for the
//   upper gun, 448 to 512 for the lower).
// - launchers: beat (90, 32) flat, normal 192 at 68, hard 144 at 51: a
//   homing missile from each, at their angles 640 and 384, from 8 px back
//   and 8 across (turned by the angle) from the launcher.
// - the laser's beat (360, 240) by rank (normal 981 at 654, hard 526 at
//   351) and the cannons and fan (they need the arm's sub-core gone) fall
//   outside this window.
// - speeds: v x 16 / 19 on normal, v x 16 / 17 on hard.
TEST_F(Stage5BossForm1Fight, HoverAttackTable) {
  struct Case {
    const char* name;
    short difficulty;
    double scale;
    std::vector<int> gunBeats;
    int launches;
  };
  const Case cases[] = {
      {"normal", DifficultyNormal, 16.0 / 19, {21, 143}, 68},
      {"hard", DifficultyHard, 16.0 / 17, {11, 76, 141}, 51},
  };
  constexpr short kUpperGun = 6, kLowerGun = 7, kUpperLauncher = 8, kLowerLauncher = 9;
  const int missile = -1 - PoolCTypeHomingMissile;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    gDifficulty = c.difficulty;
    Actor& form = FightingForm1();
    ASSERT_EQ(form.frameCounter, 0);
    std::vector<Shot> got;
    // Each gun's shots: frame and angle.
    std::vector<std::pair<int, int>> upperShots, lowerShots;
    while (form.frameCounter < 149) {
      const size_t before = got.size();
      FrameRecording(form, {BulletTypePointed}, got);
      ASSERT_EQ(form.phase, kFormPhaseHover);
      for (size_t i = before; i < got.size(); ++i) {
        const Shot& s = got[i];
        const double x = form.posX + s.dx, y = form.posY + s.dy;
        const double rad = s.angle * 3.14159265358979323846 / 512;
        if (s.type == missile) {
          const ActorPart& l = form.parts2[s.dy < 0 ? kUpperLauncher : kLowerLauncher];
          EXPECT_EQ(s.angle, s.dy < 0 ? 640 : 384);
          EXPECT_NEAR(x - l.posX, -8 * std::cos(rad) + 8 * std::sin(rad), 1e-6);
          EXPECT_NEAR(y - l.posY, -8 * std::sin(rad) - 8 * std::cos(rad), 1e-6);
          continue;
        }
        ASSERT_EQ(s.type, BulletTypePointed);
        EXPECT_NEAR(s.speed, 4.4 * c.scale, 1e-9);
        const bool upper = s.dy < 0;
        const ActorPart& gun = form.parts2[upper ? kUpperGun : kLowerGun];
        EXPECT_NEAR(x - gun.posX, 44 * std::cos(rad), 1e-6);
        EXPECT_NEAR(y - gun.posY, 44 * std::sin(rad), 1e-6);
        EXPECT_GE(s.angle, upper ? 512 : 448);
        EXPECT_LE(s.angle, upper ? 576 : 512);
        (upper ? upperShots : lowerShots).push_back({s.frame, s.angle});
      }
    }
    std::vector<int> frames;
    for (int beat : c.gunBeats) {
      for (int after : {2, 6, 10}) {
        if (beat + after <= 149) frames.push_back(beat + after);
      }
    }
    for (const auto* shots : {&upperShots, &lowerShots}) {
      ASSERT_EQ(shots->size(), frames.size());
      for (size_t k = 0; k < shots->size(); ++k) {
        EXPECT_EQ((*shots)[k].first, frames[k]) << k;
        // The first shot of each burst leaves 2 frames after its beat.
        const size_t first = k - k % 3;
        EXPECT_EQ((*shots)[k].second, (*shots)[first].second) << k;
      }
    }
    int launched = 0;
    for (const Shot& s : got) {
      if (s.type != missile) continue;
      EXPECT_EQ(s.frame, c.launches);
      ++launched;
    }
    EXPECT_EQ(launched, 2);
    TearDown();
  }
}

// What form 1 fires over a whole sweep, on normal and hard. The table
// starts from a fixed state in the frame the form leaves the hover: its
// frame counter 0, 80 px below the sweep line at screen y 280, no small-gun
// burst running; the player sits at screen (300, 200), on the sweep line,
// so neither the arm nor the rear unit moves across and the body stays
// still once back at y 200.
//
// Phases, by the form's frame counter:
// - return: speed 0.04 n up to 2.4 from the 60th frame; 73.2 px after 60
//   frames, 78.0 after 62, so y 200 is reached in frame 63: phase 2.
// - reach (the arm runs after the body, so from frame 63): speed 0.05 m up
//   to 4.8 from the 96th call, 232.8 px there, 395.99 after 130 calls and
//   400.8 after 131: phase 3 in frame 193. The rear unit is 80 back after
//   66 calls.
// - sweep: timer 1 in frame 194, 801 in frame 994: phase -1, and the arm,
//   already centred, sets -2 in the same frame.
// - retract: speed 0.05 n up to 3.2 from the 64th call, 398.4 px after
//   156 calls and 401.6 after 157: phase -3 in frame 1151.
//
// Beats over frames 194 to 994, at time rank 0 (by rank base x 120 / 44 on
// normal, / 82 on hard; flat / 56 and / 75; truncated):
// - long cannons (60, 8) by rank: normal 163 at 21, hard 87 at 11. They fire
//   only once cannon 1 has turned from 1020 to 512 by 8: 64 calls, from
//   frame 257 on; normal 347, 510, 673, 836; hard 272 + 87 k up to 968.
//   Large shots at 4.4 from 138 px along their spread angles 608, 512, 512,
//   416, the cannons 16 px behind the rear unit (96 behind the body) at
//   -40, -24, 24, 40 across.
// - six-shot fan (80, 4) by rank: normal 218 at 10 (228, 446, 664, 882),
//   hard 117 at 5 (239 + 117 k up to 941); pointed at 2.8 from the rear
//   sub-core, 80 behind the body.
// - the arm's pair (80, 44) by rank: normal 218 at 120 (338, 556, 774, 992),
//   hard 117 at 64 (298 + 117 k up to 883); pointed at 2.8, angle 0, 8 px
//   right of the arm 400 ahead and 21 above and below it.
// - launchers (180, 30) flat: normal 385 at 64 (449, 834), hard 288 at 48
//   (336, 624, 912); homing missiles at the launchers' sweep angles 768 and
//   256 (32 turns of 4 from 640 and 384, done by frame 225), from 8 back
//   and 8 across turned by the angle: (-8, 8) and (8, -8) from the
//   launchers at (-417, -55) and (-417, 55).
// - speeds: v x 16 / 19 on normal, v x 16 / 17 on hard.
TEST_F(Stage5BossForm1Fight, SweepAttackTable) {
  struct Case {
    const char* name;
    short difficulty;
    double scale;
    std::vector<int> cannons, fans, armPairs, launches;
  };
  const Case cases[] = {
      {"normal", DifficultyNormal, 16.0 / 19, {347, 510, 673, 836}, {228, 446, 664, 882},
       {338, 556, 774, 992}, {449, 834}},
      {"hard", DifficultyHard, 16.0 / 17, {272, 359, 446, 533, 620, 707, 794, 881, 968},
       {239, 356, 473, 590, 707, 824, 941}, {298, 415, 532, 649, 766, 883}, {336, 624, 912}},
  };
  const std::vector<std::pair<int, short>> phaseChanges = {{63, 2}, {193, 3}, {994, -2}, {1151, -3}};
  constexpr double kPi = 3.14159265358979323846;
  const auto along = [&](int angle, double length, double x, double y) {
    return std::pair<double, double>{x + length * std::cos(angle * kPi / 512),
                                     y + length * std::sin(angle * kPi / 512)};
  };
  const int missile = -1 - PoolCTypeHomingMissile;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Actor& form = FightingForm1OnTheSweepLine(c.difficulty);
    ASSERT_TRUE(RunUntilPhase(form, 1, 1000));
    ASSERT_EQ(form.parts2[kLaserEmitter].command, 0);
    form.frameCounter = 0;
    form.posY = ScreenToWorldY(280);
    form.parts2[6].command = form.parts2[7].command = 0;

    std::vector<Shot> want;
    const int cannonAngles[] = {608, 512, 512, 416};
    const double cannonAcross[] = {-40, -24, 24, 40};
    for (int f : c.cannons) {
      for (int i = 0; i < 4; ++i) {
        const auto [x, y] = along(cannonAngles[i], 138, 96, cannonAcross[i]);
        want.push_back({f, BulletTypeLarge, cannonAngles[i], 4.4 * c.scale, x, y});
      }
    }
    const Shot kFan[] = {{0, 0, 512, 0, 4, -18}, {0, 0, 512, 0, 8, -37}, {0, 0, 576, 0, 13, -48},
                         {0, 0, 512, 0, 4, 18},  {0, 0, 512, 0, 8, 37},  {0, 0, 448, 0, 13, 48}};
    for (int f : c.fans) {
      for (const Shot& s : kFan) want.push_back({f, BulletTypePointed, s.angle, 2.8 * c.scale, s.dx, s.dy});
    }
    for (int f : c.armPairs) {
      for (double dy : {-21.0, 21.0}) want.push_back({f, BulletTypePointed, 0, 2.8 * c.scale, -392, dy});
    }
    for (int f : c.launches) {
      want.push_back({f, missile, 768, 0, -425, -47});
      want.push_back({f, missile, 256, 0, -409, 47});
    }

    std::vector<Shot> got;
    std::vector<std::pair<int, short>> phases;
    RecordWhile(form, {BulletTypePointed, BulletTypeLarge}, got, phases,
                [&] { return form.phase != kFormPhaseHover && form.frameCounter < 2000; });
    EXPECT_EQ(phases, phaseChanges);
    ExpectShots(got, want);
    TearDown();
  }
}

// The laser's start while hovering, on normal and hard: the beat (360,
// 240) by rank at time rank 0 (normal 981 at 654, hard 526 at 351) writes
// 120 to the emitter, which runs after the body in the same frame. Counted
// from that frame: 50 warning segments (frames 0 to 49) and a charge
// particle on every other of them, 25; at 70 (frame 50) the sound, the
// muzzle ring and the first beam segment; beam segments while the count is
// above 1, 70 down to 2: frames 50 to 118, 69 of them; in frame 118 the
// count reaches 1, where it rests, and the form's hop step goes to 0, so
// it picks a new target in the next frame. Every piece is bound to the
// emitter 154 along its angle 512; the warning and beam leave at 15 along
// it. The timer starts at 0 so no sweep can come in between.
TEST_F(Stage5BossForm1Fight, LaserStartTable) {
  struct Case {
    const char* name;
    short difficulty;
    int beat;
  };
  const Case cases[] = {{"normal", DifficultyNormal, 654}, {"hard", DifficultyHard, 351}};
  const int types[] = {BulletTypeLaserWarning, BulletTypeLaserCharge, BulletTypeLaserMuzzleRing,
                       BulletTypeLaserBeam};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Actor& form = FightingForm1OnTheSweepLine(c.difficulty);
    form.frameCounter = c.beat - 6;
    form.counter0 = 0;
    const ActorPart& emitter = form.parts2[kLaserEmitter];
    ASSERT_EQ(emitter.command, 0);
    gSoundEffectRequests[SoundEffectEnemyShot6] = 0;
    // Frames, from the beat, on which each type comes.
    std::vector<int> frames[4];
    int chargeOnEvenPartFrames = 0;
    int soundAt = -1;
    while (form.frameCounter < c.beat + 125) {
      Frame();
      ASSERT_EQ(form.phase, kFormPhaseHover);
      const int f = form.frameCounter - c.beat;
      if (f == 0) {
        EXPECT_EQ(emitter.command, 119);
      }
      if (f == 118) {
        EXPECT_EQ(emitter.command, 1);
        EXPECT_EQ(form.counter1, 0);
      }
      if (soundAt < 0 && gSoundEffectRequests[SoundEffectEnemyShot6] != 0) soundAt = f;
      for (const EnemyBullet& b : gEnemyBullets) {
        if (b.state == 0 || b.age != 1) continue;
        const int* t = std::find(std::begin(types), std::end(types), b.type);
        if (t == std::end(types)) continue;
        frames[t - types].push_back(f);
        EXPECT_EQ(b.ownerPart, kLaserEmitter);
        EXPECT_EQ(b.muzzleAlong, 154);
        EXPECT_EQ(b.muzzleAcross, 0);
        if (b.type == BulletTypeLaserWarning || b.type == BulletTypeLaserBeam) {
          EXPECT_EQ(b.angle, 512);
        }
        chargeOnEvenPartFrames += b.type == BulletTypeLaserCharge && emitter.frameCounter % 2 == 0;
      }
    }
    EXPECT_EQ(emitter.command, 1);
    std::vector<int> warning, beam;
    for (int f = 0; f <= 49; ++f) warning.push_back(f);
    for (int f = 50; f <= 118; ++f) beam.push_back(f);
    EXPECT_EQ(frames[0], warning);
    ASSERT_EQ(frames[1].size(), 25u);
    EXPECT_EQ(chargeOnEvenPartFrames, 25);
    for (size_t k = 1; k < frames[1].size(); ++k) EXPECT_EQ(frames[1][k] - frames[1][k - 1], 2);
    EXPECT_LE(frames[1].back(), 49);
    EXPECT_EQ(frames[2], std::vector<int>{50});
    EXPECT_EQ(frames[3], beam);
    EXPECT_EQ(soundAt, 50);
    TearDown();
  }
}

// The four long cannons fire only in a call that finds cannon 1 pointing
// exactly left (512). Once the arm's sub-core is gone the hovering form
// spreads them, cannon 1 turning from 1020 to 512 by 8: 516 after 63
// calls, 512 on the 64th. The hover's cannon beat (60, 8) by rank is 163
// at 21 on normal at time rank 0, so frame 184 is the first after the
// loss. The parts run in index order: in the call that brings cannon 1 to
// 512, cannon 0 has already dropped its command, and 1 to 3 fire at their
// spread angles 512, 512 and 416; a call later all four fire, cannon 0 at
// 608. A dropped command is not kept for later.
TEST_F(Stage5BossForm1Fight, LongCannonsFireOnlyWhileCannon1PointsLeft) {
  struct Case {
    int lostAt;           // the form's frame counter when the arm's sub-core goes
    int cannon1Before;    // cannon 1's angle after frame 183
    std::vector<int> at184;
  };
  const Case cases[] = {
      {121, 524, {}},
      {120, 516, {512, 512, 416}},
      {119, 512, {608, 512, 512, 416}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lostAt);
    SetUp();
    Actor& form = FightingForm1();
    while (form.frameCounter < c.lostAt) Frame();
    ASSERT_EQ(form.phase, kFormPhaseHover);
    ASSERT_GT(DamagePart(form.parts2, kForm1ArmSubCore, form.parts2[kForm1ArmSubCore].hitPoints + 1), 0);
    std::vector<Shot> got;
    while (form.frameCounter < 183) FrameRecording(form, {BulletTypeLarge}, got);
    EXPECT_EQ(form.parts2[1].angle, c.cannon1Before);
    while (form.frameCounter < 300) FrameRecording(form, {BulletTypeLarge}, got);
    std::vector<int> at184;
    for (const Shot& s : got) {
      EXPECT_EQ(s.frame, 184) << "angle " << s.angle;
      at184.push_back(s.angle);
    }
    EXPECT_EQ(at184, c.at184);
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
