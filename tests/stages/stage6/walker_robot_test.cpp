// Stage 6's walker robot: its set-up on the floor, strides and pauses
// between the patrol ends, the laser's fire-mode toggle with the burst and
// gun rates it selects, the three grenades, the flame shells they burst
// into, the self-destruct at frame 3200 and the fall of the wreck.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/sound.h"
#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "engine/missiles.h"
#include "stages/stage6/stage6_types.h"
#include "tests/support/engine_stage.h"

using engine_test::DrawsSinceSeed;

namespace {

constexpr int kFloorRow = 9;  // floor top at world y 360
constexpr double kFloorTop = 360;

// Indices of the robot's parts.
constexpr short kNearThigh = 0;
constexpr short kHead = 3;
constexpr short kFirstHatch = 4;
constexpr short kHeadGun = 7;

class Stage6Robot : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_test::ResetStageField(6, 64, 10);
    for (int c = 0; c < gMapWidth; ++c) gTerrainLayer[kFloorRow][c] = 1;
    // A dead ship is neither touched nor hit; it stays left of the robot.
    gDeathTimer = 1;
    gShieldState = 0;
    gPlayerX = 100;
    gPlayerY = 200;
    gScore = 0;
    ClearSoundEffectRequests();
    for (short& cooldown : gSoundEffectCooldowns) cooldown = 0;
  }
  void TearDown() override { saved_.Restore(); }

  static void Frame() {
    UpdateActors();
    UpdateEnemyBullets();
    UpdateEffects();
    ++gStageFrame;
  }

  static short SpawnRobot(double x) {
    return SpawnActorA(x, 300, Stage6PoolATypeWalkerRobot, 0, -1, 1);
  }

 private:
  engine_test::SavedStageGlobals saved_;
};

TEST_F(Stage6Robot, SetUpStandsOnTheFloorWithItsThirteenParts) {
  gPowerRank = 100;
  const short slot = SpawnRobot(200);
  Frame();
  const Actor& a = gActorPoolA[slot];
  ASSERT_EQ(a.state, ActorStateActive);
  EXPECT_EQ(a.hitPoints, 3900 + 100 * 3900 / 440);
  EXPECT_EQ(a.scoreValue, a.hitPoints);
  EXPECT_EQ(a.posX, 360) << "160 px right of its cell";
  EXPECT_EQ(a.posY, kFloorTop - 159);
  EXPECT_EQ(a.angle, 512);
  EXPECT_EQ(a.counter1, 380);

  struct PartCase {
    bool near;
    short index;
    int kind;
    double along, across;
    short baseAngle, linked, variant;
    short circles;  // circles the part can be shot or touched with
  };
  const PartCase parts[] = {
      {false, 0, 12, 0, 0, 256, -1, 0, 0},  {false, 1, 12, 72, 0, 256, 0, 1, 0},
      {false, 2, 12, 72, 0, 256, 1, 2, 0},  {false, 3, 12, 72, 0, 256, 0, 3, 0},
      {true, 0, 12, 0, 0, 768, -1, 0, 3},   {true, 1, 12, 72, 0, 768, 0, 1, 3},
      {true, 2, 12, 72, 0, 768, 1, 2, 5},   {true, 3, 13, 28, 50, 512, -1, 0, 4},
      {true, 4, 14, -21, 41, 512, 3, 0, 0}, {true, 5, 14, -47, 41, 512, 3, 1, 0},
      {true, 6, 14, -73, 41, 512, 3, 2, 0}, {true, 7, 13, 62, -18, 512, 3, 2, 0},
      {true, 8, 12, 72, 0, 768, 0, 3, 0},
  };
  EXPECT_EQ(a.partCount1, 4);
  EXPECT_EQ(a.partCount2, 9);
  for (int f = 0; f < 2; ++f) Frame();  // the hatches and the gun wait a frame for the head
  for (const PartCase& c : parts) {
    const ActorPart& p = c.near ? a.parts2[c.index] : a.parts1[c.index];
    SCOPED_TRACE((c.near ? "near " : "far ") + std::to_string(c.index));
    EXPECT_EQ(p.state, ActorStateActive);
    EXPECT_EQ(p.kind, c.kind);
    EXPECT_EQ(p.offsetAlong, c.along);
    EXPECT_EQ(p.offsetAcross, c.across);
    EXPECT_EQ(p.linkedPart, c.linked);
    EXPECT_EQ(p.variant, c.variant);
    if (c.kind == 12) {
      EXPECT_EQ(p.frameSet, c.near ? 1 : 0);
    } else {
      EXPECT_EQ(p.baseAngle, c.baseAngle);
    }
    short circles = 0;
    for (short r : p.hitRadius) circles += r > 0;
    EXPECT_EQ(circles, c.circles);
    EXPECT_EQ(p.hitPoints, c.kind == 14 ? 150 + 100 * 150 / 440 : -1);
  }
}

// The robot's speed frame by frame.
std::vector<double> Speeds(const Actor& a, int frames, void (*frame)()) {
  std::vector<double> speeds;
  for (int f = 0; f < frames; ++f) {
    frame();
    speeds.push_back(a.speed);
  }
  return speeds;
}

struct Pause {
  int start, length;
  double speedBefore, speedAfter;
};

std::vector<Pause> PausesOf(const std::vector<double>& speeds) {
  std::vector<Pause> pauses;
  for (int f = 1; f < static_cast<int>(speeds.size()); ++f) {
    if (speeds[f] == 0 && speeds[f - 1] != 0) pauses.push_back({f, 0, speeds[f - 1], 0});
    if (speeds[f] == 0 && !pauses.empty()) ++pauses.back().length;
    if (speeds[f] != 0 && speeds[f - 1] == 0 && !pauses.empty()) pauses.back().speedAfter = speeds[f];
  }
  return pauses;
}

TEST_F(Stage6Robot, StridesWithSixteenFramePausesBetweenThePatrolEnds) {
  const short slot = SpawnRobot(300);
  const Actor& a = gActorPoolA[slot];
  const std::vector<double> speeds = Speeds(a, 700, Frame);
  const std::vector<Pause> pauses = PausesOf(speeds);
  ASSERT_GE(pauses.size(), 4u);
  // Right at 2 from x 460 until the first pause; then toward screen x 380,
  // which lies left of it.
  EXPECT_DOUBLE_EQ(pauses[0].speedBefore, 2.0);
  EXPECT_DOUBLE_EQ(pauses[0].speedAfter, -1.6);
  for (const Pause& p : pauses) {
    if (&p == &pauses.back()) break;
    EXPECT_EQ(p.length, 16) << "pause at " << p.start;
    EXPECT_NE(p.speedAfter, 0);
  }
  // It turns back at each patrol end and stays between them.
  bool wentLeft = false;
  bool wentRightAfter = false;
  for (const Pause& p : pauses) {
    if (p.speedAfter < 0) wentLeft = true;
    if (wentLeft && p.speedAfter > 0) wentRightAfter = true;
  }
  EXPECT_TRUE(wentRightAfter);
  EXPECT_GT(a.posX, 380 - 100);
  EXPECT_LT(a.posX, 580 + 100);
}

TEST_F(Stage6Robot, APlayerBehindItTurnsItRightAtItsNextStep) {
  const short slot = SpawnRobot(300);
  Actor& a = gActorPoolA[slot];
  std::vector<double> speeds = Speeds(a, 200, Frame);
  ASSERT_LT(a.speed, 0) << "heading left for screen x 380";
  gPlayerX = 620;
  speeds = Speeds(a, 120, Frame);
  EXPECT_EQ(a.counter1, 580);
  const std::vector<Pause> pauses = PausesOf(speeds);
  ASSERT_FALSE(pauses.empty());
  EXPECT_DOUBLE_EQ(pauses[0].speedAfter, 1.6);
}

// Frames (robot frame counter) on which the head's burst starts and the
// head gun fires, and those on which a laser starts.
struct FireLog {
  std::vector<int> bursts, gunShots, lasers;
  std::vector<short> phaseAtLaser;
};

FireLog LogFire(const Actor& a, int frames, void (*frame)()) {
  FireLog log;
  int lastCommand = 0;
  for (int f = 0; f < frames; ++f) {
    frame();
    if (a.parts2[kHead].counter1 == 2) log.bursts.push_back(a.frameCounter);
    if (a.parts2[kHead].command == 119 && lastCommand != 119) {
      log.lasers.push_back(a.frameCounter);
      log.phaseAtLaser.push_back(a.phase);
    }
    lastCommand = a.parts2[kHead].command;
    for (const EnemyBullet& b : gEnemyBullets) {
      if (b.state != 0 && b.type == BulletTypeTwin && b.age == 1) {
        log.gunShots.push_back(a.frameCounter);
        break;
      }
    }
  }
  return log;
}

std::vector<int> Gaps(const std::vector<int>& frames, int from, int to) {
  std::vector<int> gaps;
  for (size_t i = 1; i < frames.size(); ++i) {
    if (frames[i - 1] >= from && frames[i] <= to) gaps.push_back(frames[i] - frames[i - 1]);
  }
  return gaps;
}

TEST_F(Stage6Robot, EachLaserTogglesTheFireModeThatSetsBurstAndGunRates) {
  struct Case {
    short difficulty;
    int laser;        // frame of the first laser: ScaleIntervalFlat(250)
    int laserPeriod;  // ScaleIntervalFlat(600)
    int firstBurst;   // ScaleIntervalByRank(50), rank 0
    int burstGap;     // ScaleIntervalByRank(90) in mode 1; twice that in mode 0
    int gunPeriod[2];  // ScaleIntervalFlat(15 or 20) and (30 or 40)
    int gunAt;         // ScaleIntervalFlat(4)
  };
  const Case cases[] = {
      {DifficultyNormal, 535, 1285, 136, 245, {32, 64}, 8},
      {DifficultyEasy, 731, 1756, 230, 415, {58, 117}, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    gDifficulty = c.difficulty;
    const short slot = SpawnRobot(200);
    Actor& a = gActorPoolA[slot];
    const FireLog log = LogFire(a, c.laser + c.laserPeriod + 140, Frame);
    ASSERT_EQ(log.lasers.size(), 2u);
    EXPECT_EQ(log.lasers[0], c.laser);
    EXPECT_EQ(log.lasers[1], c.laser + c.laserPeriod);
    EXPECT_EQ(log.phaseAtLaser, (std::vector<short>{1, 0}));
    // Mode 0 before the first laser, mode 1 after it; nothing fires
    // while a laser runs.
    // (The gun also holds its fire while it stands left of screen x 280,
    // so shots are checked against their beat, not their spacing.)
    int modeZeroOnly = 0;
    int modeOneShots = 0;
    for (int shot : log.gunShots) {
      if (shot < c.laser) {
        EXPECT_EQ(shot % c.gunPeriod[0], c.gunAt) << shot;
        modeZeroOnly += shot % c.gunPeriod[1] != c.gunAt;
      } else if (shot < c.laser + c.laserPeriod) {
        EXPECT_EQ(shot % c.gunPeriod[1], c.gunAt) << shot;
        ++modeOneShots;
      }
    }
    EXPECT_GT(modeZeroOnly, 2) << "mode 0 shoots on beats mode 1 skips";
    EXPECT_GT(modeOneShots, 2);
    // In mode 0 the next burst would come a whole ScaleIntervalByRank(180)
    // later, past the laser; in mode 1 one comes every (90).
    ASSERT_FALSE(log.bursts.empty());
    EXPECT_EQ(log.bursts[0], c.firstBurst);
    ASSERT_GT(log.bursts.size(), 3u);
    EXPECT_GT(log.bursts[1], c.laser);
    const std::vector<int> modeOneGaps = Gaps(log.bursts, c.laser, c.laser + c.laserPeriod);
    ASSERT_GT(modeOneGaps.size(), 1u);
    for (int gap : modeOneGaps) EXPECT_EQ(gap, c.burstGap);
    for (int shot : log.gunShots) {
      EXPECT_FALSE(shot >= c.laser && shot < c.laser + 120) << shot;
    }
    for (int burst : log.bursts) {
      EXPECT_FALSE(burst >= c.laser && burst < c.laser + 120) << burst;
    }
  }
}

TEST_F(Stage6Robot, ABurstIsTwoLargeBulletsElevenFramesApart) {
  const short slot = SpawnRobot(200);
  Frame();
  Actor& a = gActorPoolA[slot];
  a.parts2[kHead].counter1 = 1;
  std::vector<int> shots;
  for (int f = 1; f <= 30; ++f) {
    Frame();
    for (const EnemyBullet& b : gEnemyBullets) {
      if (b.state != 0 && b.type == BulletTypeLarge && b.age == 1) shots.push_back(f);
    }
  }
  EXPECT_EQ(shots, (std::vector<int>{10, 21}));
  EXPECT_EQ(a.parts2[kHead].counter1, 0);
}

TEST_F(Stage6Robot, HatchesThrowGrenadesAtThreeSpeedsUpAndLeft) {
  const short slot = SpawnRobot(200);
  const Actor& a = gActorPoolA[slot];
  struct Throw {
    int frame;
    double speed;
    short angle;
    short headAngle;
  };
  std::vector<Throw> throws;
  std::vector<bool> seen(kPoolCCount, false);
  for (int f = 0; f < 300 && throws.size() < 3; ++f) {
    Frame();
    for (short s = 0; s < kPoolCCount; ++s) {
      const Actor& g = gActorPoolC[s];
      if (g.state == ActorStateActive && g.type == PoolCTypeGrenade && !seen[s]) {
        seen[s] = true;
        throws.push_back({a.frameCounter, g.speed, g.heading, a.parts2[kHead].angle});
      }
    }
  }
  ASSERT_EQ(throws.size(), 3u);
  const double speeds[3] = {6.4, 4.8, 3.2};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(throws[i].speed, speeds[i]);
  }
  // Normal, rank 0: the sequence starts at ScaleIntervalFlat(80) = 171;
  // the hatches open 19 frames apart.
  EXPECT_EQ(throws[1].frame - throws[0].frame, 19);
  EXPECT_EQ(throws[2].frame - throws[1].frame, 19);
  // Every hatch is shut again afterwards.
  for (int f = 0; f < 40; ++f) Frame();
  for (short h = 0; h < 3; ++h) EXPECT_EQ(a.parts2[kFirstHatch + h].frame, 0);
}

TEST_F(Stage6Robot, GrenadeLeavesAQuarterTurnPastTheHeadsAngle) {
  const short slot = SpawnRobot(200);
  for (int f = 0; f < 3; ++f) Frame();
  Actor& a = gActorPoolA[slot];
  ActorPart& hatch = a.parts2[kFirstHatch + 1];
  hatch.command = 1;
  short grenade = -1;
  for (int f = 0; f < 30 && grenade < 0; ++f) {
    Frame();
    for (short s = 0; s < kPoolCCount; ++s) {
      if (gActorPoolC[s].state != ActorStateFree) grenade = s;
    }
  }
  ASSERT_GE(grenade, 0);
  EXPECT_EQ(gActorPoolC[grenade].angle, (hatch.angle + 192) % 1024);
  EXPECT_EQ(gActorPoolC[grenade].counter0, 1) << "the middle hatch's throw";
}

TEST_F(Stage6Robot, FlameShellsRiseThroughWallsForSixteenFramesAndFlicker) {
  // A shell rising from inside the floor.
  const short b = SpawnEnemyBullet(Stage6BulletTypeFlameShell, 768, 5, 300, kFloorTop + 20, 0);
  ASSERT_GE(b, 0);
  SeedRuntimeRandom(4242);
  UpdateEnemyBullets();
  const EnemyBullet& shell = gEnemyBullets[b];
  EXPECT_EQ(DrawsSinceSeed(4242), 1) << "the drawing angle is its one draw";
  SeedRuntimeRandom(4242);
  EXPECT_EQ(shell.angle, RuntimeRandom() % 1024);
  EXPECT_EQ(shell.hitRadius[0], 24);
  EXPECT_EQ(shell.alpha, 192);
  EXPECT_EQ(shell.blend, 1);
  std::vector<int> frames = {shell.animFrame};
  for (int f = 0; f < 15; ++f) {
    UpdateEnemyBullets();
    frames.push_back(shell.animFrame);
  }
  ASSERT_EQ(shell.state, 2) << "still flying through the floor";
  EXPECT_EQ(shell.posY, kFloorTop + 20 - 16 * 5);
  EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4}));
  for (int f = 0; f < 40; ++f) {
    UpdateEnemyBullets();
    frames.push_back(shell.animFrame);
  }
  // Up through 4, then back and forth between 2 and 4.
  for (size_t i = 16; i < frames.size(); ++i) {
    EXPECT_GE(frames[i], 2);
    EXPECT_LE(frames[i], 4);
  }
  EXPECT_NE(std::find(frames.begin() + 16, frames.end(), 2), frames.end());

  // Stopped by a wall it burns out in place of its flight.
  for (int c = 0; c < gMapWidth; ++c) gTerrainLayer[1][c] = 1;
  int burning = 0;
  while (shell.state != 0 && burning < 100) {
    UpdateEnemyBullets();
    burning += shell.state == 4;
  }
  EXPECT_EQ(shell.state, 0);
  EXPECT_GE(burning, 3);
  EXPECT_LE(burning, 6);
}

TEST_F(Stage6Robot, ScrollCreepsUntilTheFightScreenThenStops) {
  struct Case {
    double viewLeft;
    double target;
  };
  const Case cases[] = {{1839, 0.5}, {1840, 0}};
  for (const Case& c : cases) {
    SetUp();
    gMapWidth = 100;
    for (int col = 0; col < gMapWidth; ++col) gTerrainLayer[kFloorRow][col] = 1;
    engine_test::PlaceView(c.viewLeft, 0);
    SpawnRobot(c.viewLeft + 200);
    gScrollSpeedTarget = 3;
    Frame();
    Frame();
    EXPECT_EQ(gScrollSpeedTarget, c.target) << c.viewLeft;
  }
}

TEST_F(Stage6Robot, AtFrame3200ItClosesUpAndBlowsApartForNoScore) {
  const short slot = SpawnRobot(200);
  Frame();
  Actor& a = gActorPoolA[slot];
  a.frameCounter = 3190;
  std::vector<int> frameAt;  // body frame by robot frame counter from 3201
  int destroyedAt = -1;
  for (int f = 0; f < 260 && a.state == ActorStateActive; ++f) {
    Frame();
    if (a.frameCounter == 3200) {
      EXPECT_GT(a.hitPoints, 0);
      EXPECT_GT(a.scoreValue, 0);
    }
    if (a.frameCounter == 3201) {
      EXPECT_EQ(a.hitPoints, -1);
      EXPECT_EQ(a.maxHitPoints, -1);
      EXPECT_EQ(a.scoreValue, 0);
    }
    if (a.frameCounter > 3200 && a.state == ActorStateActive) frameAt.push_back(a.frame);
    if (a.state != ActorStateActive) destroyedAt = f;
  }
  EXPECT_EQ(a.state, ActorStateDying);
  EXPECT_EQ(a.frame, 6) << "the wreck";
  ASSERT_GE(frameAt.size(), 20u);
  EXPECT_EQ(frameAt.size(), 200u) << "200 frames from the time-out to the blast";
  EXPECT_EQ(frameAt[2], 0);
  EXPECT_EQ(frameAt[3], 1);
  EXPECT_EQ(frameAt[18], 4);
  EXPECT_EQ(frameAt[19], 5) << "closed up after 20 frames";
  EXPECT_EQ(frameAt.back(), 5);
  EXPECT_GT(destroyedAt, 0);
  EXPECT_EQ(gScore, 0);
  // Its parts go with it: the head shows its wreck, gun and hatches are gone.
  Frame();
  EXPECT_EQ(a.parts2[kHead].frame, 1);
  EXPECT_EQ(a.parts2[kHeadGun].state, ActorStateFree);
  for (short h = 0; h < 3; ++h) EXPECT_EQ(a.parts2[kFirstHatch + h].state, ActorStateFree);
}

TEST_F(Stage6Robot, TheWreckFallsIntoTheFloorRestartsTheScrollAndLeavesOffScreen) {
  const short slot = SpawnRobot(200);
  for (int f = 0; f < 40; ++f) Frame();
  Actor& a = gActorPoolA[slot];
  const double x = a.posX;
  a.state = ActorStateDestroyed;
  int landedAt = -1;
  for (int f = 0; f < 300 && landedAt < 0; ++f) {
    Frame();
    EXPECT_EQ(a.posX, x) << "straight down";
    if (gScrollSpeedTarget == 1) landedAt = f;
  }
  ASSERT_GT(landedAt, 0);
  EXPECT_EQ(a.posY, kFloorTop + 16) << "16 px into the floor";
  EXPECT_EQ(a.state, ActorStateDying);
  EXPECT_EQ(a.parts2[kNearThigh].state, ActorStateDying);
  // Once its screen x is below -240 it is gone.
  engine_test::PlaceView(x + 239, 0);
  Frame();
  EXPECT_EQ(a.state, ActorStateDying);
  engine_test::PlaceView(x + 241, 0);
  Frame();
  EXPECT_EQ(a.state, ActorStateFree);
}

}  // namespace
