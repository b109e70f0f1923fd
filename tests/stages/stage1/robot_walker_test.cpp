// Stage 1's robot walker: its set-up and the one-at-a-time rule, the step
// cycle with its pauses and knee landings, the loose rocks those landings
// shake down, the gun's bursts and the laser, and the fall when shot down.
#include <gtest/gtest.h>

#include <vector>

#include "engine/terrain.h"
#include "stage1_field.h"
#include "stages/stage1/stage1_types.h"

using engine_test::DrawsSinceSeed;
using stage1_test::Frame;
using stage1_test::NewBullets;
using stage1_test::Stage1Floor;

namespace {

class RobotWalker : public Stage1Floor {
 protected:
  static short SpawnWalker(double x) {
    return SpawnActorA(x, 300, Stage1PoolATypeRobotWalker, 0, -1, 1);
  }
};

TEST_F(RobotWalker, SetUpStandsOnTheFloorOnTwoJointedLegsWithALaser) {
  gPowerRank = 100;
  const short slot = SpawnWalker(300);
  Frame();
  const Actor& a = gActorPoolA[slot];
  ASSERT_EQ(a.state, ActorStateActive);
  EXPECT_EQ(a.hitPoints, 680 + 100 * 680 / 440);
  EXPECT_EQ(a.scoreValue, a.hitPoints);
  EXPECT_EQ(a.posX, 360);
  EXPECT_EQ(a.posY, 360 - 115);
  EXPECT_EQ(a.footHeight, 115);
  EXPECT_EQ(a.angle, 512);
  EXPECT_EQ(a.facing, 0u);
  EXPECT_EQ(a.partCount1, 4);
  EXPECT_EQ(a.partCount2, 3);

  struct PartCase {
    bool front;
    short index;
    int kind;
    double along, across;
    short baseAngle, linked, variant;
    short circles;  // circles the part can be shot or touched with
  };
  const PartCase parts[] = {
      {false, 0, 2, 0, 0, 256, -1, 0, 0},   {false, 1, 2, 55, 0, 256, 0, 1, 0},
      {false, 2, 2, 62, 0, 256, 1, 2, 0},   {false, 3, 3, 77, 30, 512, -1, 0, 0},
      {true, 0, 2, 0, 0, 768, -1, 0, 5},    {true, 1, 2, 55, 0, 768, 0, 1, 5},
      {true, 2, 2, 62, 0, 768, 1, 2, 4},
  };
  for (const PartCase& c : parts) {
    const ActorPart& p = c.front ? a.parts2[c.index] : a.parts1[c.index];
    SCOPED_TRACE((c.front ? "front " : "rear ") + std::to_string(c.index));
    EXPECT_EQ(p.kind, c.kind);
    EXPECT_EQ(p.offsetAlong, c.along);
    EXPECT_EQ(p.offsetAcross, c.across);
    EXPECT_EQ(p.baseAngle, c.baseAngle);
    EXPECT_EQ(p.linkedPart, c.linked);
    EXPECT_EQ(p.variant, c.variant);
    EXPECT_EQ(p.frameSet, c.front ? 1 : 0);
    short circles = 0;
    for (short r : p.hitRadius) circles += r > 0;
    EXPECT_EQ(circles, c.circles);
    if (c.kind == 2) {
      EXPECT_EQ(p.hitPoints, -1);
    }
  }
}

TEST_F(RobotWalker, OnlyOneWalkerAtATimeAndFortyFramesAfterTheLast) {
  const short first = SpawnWalker(300);
  Frame();  // set-up
  ASSERT_EQ(gActorPoolA[first].state, ActorStateActive);
  EXPECT_EQ(gStageCountdown, 0);
  Frame();
  // While one walks, the script finds the countdown at 40 every frame.
  EXPECT_EQ(gStageCountdown, 39);
  const short second = SpawnWalker(100);
  Frame();
  EXPECT_EQ(gActorPoolA[second].state, ActorStateFree) << "a second walker vanishes";

  gActorPoolA[first].state = ActorStateFree;
  int waited = 0;
  for (; gStageCountdown > 0; ++waited) Frame();
  EXPECT_EQ(waited, 39);
  const short third = SpawnWalker(100);
  Frame();
  EXPECT_EQ(gActorPoolA[third].state, ActorStateActive);
}

// The frames of one walk: speed, the thighs' step timers, the shake.
struct WalkFrame {
  double speed;
  int amplitude;
};

std::vector<WalkFrame> Walk(short slot, int frames) {
  std::vector<WalkFrame> walk;
  for (int f = 0; f < frames; ++f) {
    Frame();
    walk.push_back({gActorPoolA[slot].speed, gScreenShake.amplitude});
  }
  return walk;
}

TEST_F(RobotWalker, StepsPauseSixteenFramesAndEachLandingShakesTheScreen) {
  const short slot = SpawnWalker(300);
  const std::vector<WalkFrame> walk = Walk(slot, 300);

  // Pauses: runs of speed 0, with the speed the walker moved at before.
  struct Pause {
    int start, length;
    double speedBefore;
  };
  std::vector<Pause> pauses;
  std::vector<int> landings;
  for (int f = 1; f < static_cast<int>(walk.size()); ++f) {
    if (walk[f].speed == 0 && walk[f - 1].speed != 0) pauses.push_back({f, 0, walk[f - 1].speed});
    if (walk[f].speed == 0 && !pauses.empty()) ++pauses.back().length;
    if (walk[f].amplitude > 0 && walk[f - 1].amplitude == 0) landings.push_back(f);
  }
  // 2.0 until the first pause, then 1.6 toward screen x 600; beyond it
  // (x 654 after the third step) back at -1.6.
  const std::vector<Pause> expected = {{30, 16, 2.0}, {120, 16, 1.6}, {210, 16, 1.6}};
  ASSERT_EQ(pauses.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(pauses[i].start, expected[i].start) << "pause " << i;
    EXPECT_EQ(pauses[i].length, expected[i].length) << "pause " << i;
    EXPECT_DOUBLE_EQ(pauses[i].speedBefore, expected[i].speedBefore) << "pause " << i;
  }
  EXPECT_DOUBLE_EQ(walk[250].speed, -1.6);
  // A knee lands in every pause with a shake of 0 frames: the amplitude
  // rises to 2 for a frame and dies away over the next two.
  EXPECT_EQ(landings, (std::vector<int>{37, 132, 222}));
  for (int f : landings) {
    EXPECT_EQ(walk[f].amplitude, 2);
    EXPECT_EQ(walk[f + 1].amplitude, 1);
    EXPECT_EQ(walk[f + 2].amplitude, 0);
  }
  // The foot never goes below screen y 331.
  EXPECT_LE(gActorPoolA[slot].parts2[2].posY + gActorPoolA[slot].parts2[2].drawOffsetY, 331);
}

TEST_F(RobotWalker, ItsLandingsShakeTheLooseRocksDown) {
  const short walker = SpawnWalker(300);
  struct RockCase {
    int type;
    int wait;  // frames after the last shaking frame the rock saw
  };
  const RockCase rocks[] = {{Stage1PoolBTypeLooseRock, 0}, {Stage1PoolBTypeLooseRockLate, 19}, {Stage1PoolBTypeLooseRockLast, 39}};
  short slots[3];
  for (int i = 0; i < 3; ++i) slots[i] = SpawnActorB(100 + 60 * i, 60, rocks[i].type, 0, -1, 1);

  std::vector<int> amplitude;  // at the end of each frame
  int firstFall[3] = {-1, -1, -1};
  for (int f = 0; f < 120; ++f) {
    Frame();
    amplitude.push_back(gScreenShake.amplitude);
    ASSERT_EQ(gActorPoolA[walker].state, ActorStateActive);
    for (int i = 0; i < 3; ++i) {
      if (firstFall[i] < 0 && gActorPoolB[slots[i]].velY > 0) firstFall[i] = f;
    }
  }
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(rocks[i].type);
    ASSERT_GT(firstFall[i], 0) << "never fell";
    // A rock sees the amplitude the previous frame's shake left.
    int lastShakeSeen = -1;
    for (int f = 1; f <= firstFall[i]; ++f) {
      if (amplitude[f - 1] > 0) lastShakeSeen = f;
    }
    ASSERT_GE(lastShakeSeen, 0);
    EXPECT_EQ(firstFall[i] - lastShakeSeen, rocks[i].wait);
  }
  EXPECT_EQ(firstFall[0], 38) << "the first landing, frame 37, drops the plain rock at once";
}

TEST_F(RobotWalker, GunFiresBurstsOfSixAndTheLaserHoldsTheWalk) {
  gDifficulty = DifficultyHard;
  gPlayerX = 100;
  gPlayerY = 245;
  const short slot = SpawnWalker(300);
  std::vector<int> twinFrames;
  int laserStart = -1;
  int laserEnd = -1;
  bool walkedDuringHold = false;
  bool held = false;
  for (int f = 0; f < 560; ++f) {
    Frame();
    const Actor& a = gActorPoolA[slot];
    ASSERT_EQ(a.state, ActorStateActive);
    if (NewBullets(BulletTypeTwin) > 0) twinFrames.push_back(a.frameCounter);
    const int command = a.parts1[3].command;
    if (laserStart < 0 && command > 0) laserStart = a.frameCounter;
    if (laserStart >= 0 && laserEnd < 0 && command == 0) laserEnd = a.frameCounter;
    // Once a pause falls inside the laser cycle, the walker waits for it.
    if (command > 0 && command < 100 && a.speed == 0) held = true;
    if (held && command > 0 && a.speed != 0) walkedDuringHold = true;
  }
  // Hard, rank 0: bursts at 73 and 658 of every 878 frames, a shot every
  // 23 frames of the burst clock; the laser at 365.
  const std::vector<int> burst = {94, 117, 140, 163, 186, 209};
  ASSERT_GE(twinFrames.size(), burst.size());
  EXPECT_EQ(std::vector<int>(twinFrames.begin(), twinFrames.begin() + 6), burst);
  EXPECT_EQ(twinFrames.size(), 6u) << "no second burst before frame 658";
  EXPECT_EQ(laserStart, 365);
  EXPECT_EQ(laserEnd, 365 + 119) << "120 frames of laser cycle, the first included";
  EXPECT_TRUE(held);
  EXPECT_FALSE(walkedDuringHold);
}

TEST_F(RobotWalker, AimStaysWithinItsArcAndTurnsSlowlyWhileTheLaserRuns) {
  struct Case {
    const char* what;
    double playerX, playerY;
    int angle;
  };
  const Case cases[] = {
      {"straight left", 100, 245, 512},
      {"far below", 300, 2000, 480},
      {"far above", 300, -2000, 640},
      {"behind it, a little above", 2000, 200, 640},
  };
  for (const Case& c : cases) {
    SetUp();
    gPlayerX = c.playerX;
    gPlayerY = c.playerY;
    const short slot = SpawnWalker(300);
    for (int f = 0; f < 80; ++f) Frame();
    EXPECT_EQ(gActorPoolA[slot].angle, c.angle) << c.what;
  }
  // With the laser running it turns one step every fourth frame.
  SetUp();
  gPlayerY = -2000;
  const short slot = SpawnWalker(300);
  Frame();
  Actor& a = gActorPoolA[slot];
  a.parts1[3].command = 200;  // a long cycle, so it runs for the whole test
  const int before = a.angle;
  for (int f = 0; f < 40; ++f) Frame();
  EXPECT_EQ(a.angle - before, 10);
}

TEST_F(RobotWalker, ShotDownItSinksDropsAndBurstsWithItsLegsFolding) {
  const short slot = SpawnWalker(300);
  for (int f = 0; f < 20; ++f) Frame();
  Actor& a = gActorPoolA[slot];
  const double floorY = 360;
  a.state = ActorStateDestroyed;
  SeedRuntimeRandom(777);
  Frame();
  EXPECT_EQ(a.state, ActorStateDying);
  EXPECT_EQ(a.footHeight, 57.5);
  // The legs took the dying state from the walker in that frame.
  const double rearFootX = a.parts1[2].posX;
  const double rearFootY = a.parts1[2].posY;
  const int thighAngle = a.parts1[0].angle;
  const int shinAngle = a.parts1[1].angle;
  int frames = 1;
  for (; a.state == ActorStateDying && frames < 400; ++frames) {
    Frame();
    EXPECT_EQ(a.parts1[2].posX, rearFootX) << "the foot stays where it stood";
    EXPECT_EQ(a.parts1[2].posY, rearFootY);
    if (frames == 10) {
      EXPECT_EQ(a.parts1[0].angle, thighAngle - 20) << "the thigh folds up by 2 a frame";
      EXPECT_NE(a.parts1[1].angle, shinAngle) << "the shin swings away";
    }
  }
  EXPECT_EQ(a.state, ActorStateFree);
  // It sinks under gravity until it stands on half its legs' height, and
  // bursts as it lands.
  EXPECT_EQ(frames, 40);
  EXPECT_EQ(a.posY, floorY - 57.5);
  EXPECT_EQ(DrawsSinceSeed(777), 561);
}

}  // namespace
