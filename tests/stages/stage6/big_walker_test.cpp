// Stage 6's big walker: its rear-leg copy in pool D and the work entry that
// names it, the scroll hold, the sweep with its foot shots, the guns' beat,
// the core's time-out, and the death with its landing shockwave.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/rank_score.h"
#include "stages/stage6/stage6_handlers.h"
#include "stages/stage6/stage6_types.h"
#include "tests/support/stage_actors_fixture.h"

namespace {

// A floor (rows 8 and 9) with its surface at world y 320 across 400
// columns; the walker's body stands 247 px above it.
constexpr double kFloorY = 320;
constexpr double kStandY = kFloorY - 247;
constexpr double kViewLeft = 2000;

constexpr short kLeftCannon = 8;
constexpr short kRightCannon = 11;
constexpr short kLeftBarrel = 13;
constexpr short kRightBarrel = 15;
constexpr short kCore = 18;

class Stage6BigWalker : public StageActorsTest {
 protected:
  void SetUp() override { MakeFloor(); }

  static void MakeFloor() {
    Reset(6);
    gMapWidth = 400;
    gMapHeight = 10;
    for (int c = 0; c < gMapWidth; ++c) {
      for (int r : {8, 9}) gTerrainLayer[r][c] = 1;
    }
    SetView(kViewLeft, 0);
  }

  // Set up from a cell 350 px left of the given screen x.
  static short Place(double screenX) {
    const short slot = SpawnA(Stage6PoolATypeBigWalker, ScreenToWorldX(screenX) - 350, 100);
    Step();
    return slot;
  }

  // Until the dead walker has landed (or the frame limit).
  static void RunToLanding(const Actor& a, int limit = 400) {
    for (int i = 0; i < limit && !(a.state == ActorStateDying && a.airFrames == 0); ++i) Step();
  }

  static int CountLiveEffects(int type) {
    int n = 0;
    for (const Effect& e : gEffects) n += e.state != 0 && e.type == type;
    return n;
  }
};

// Set up 350 px right of its cell, standing on the floor, with the body's
// four circles and its 12 + 21 parts; the cannon lines are cleared.
TEST_F(Stage6BigWalker, SetUp) {
  gStageWorkA[kStage6WorkLeftCannonX] = 77;
  const short slot = Place(300);
  const Actor& a = gActorPoolA[slot];
  ASSERT_EQ(a.state, ActorStateActive);
  EXPECT_EQ(a.posX, ScreenToWorldX(300));
  EXPECT_EQ(a.posY, kStandY);
  EXPECT_EQ(a.hitPoints, -1);
  EXPECT_EQ(a.frame, -1);
  EXPECT_EQ(Circles(a), (CircleList{{40, -35, -17}, {30, -43, 13}, {40, 35, -17}, {30, 43, 13}}));
  EXPECT_EQ(a.partCount1, 12);
  EXPECT_EQ(a.partCount2, 21);
  EXPECT_EQ(a.speed, 1);
  // Only the core takes damage.
  EXPECT_EQ(a.parts2[kCore].hitPoints, ScaleHitPoints(3500));
  EXPECT_EQ(a.parts2[kCore].hitKind, HitKindShootableHarmful);
  EXPECT_EQ(a.parts2[16].hitKind, HitKindNone);
  EXPECT_EQ(a.parts2[17].hitKind, HitKindNone);
  // The first frame of its parts already writes the cannons' x.
  Step();
  EXPECT_NE(gStageWorkA[kStage6WorkLeftCannonX], 77);
  EXPECT_LT(gStageWorkA[kStage6WorkLeftCannonX], gStageWorkA[kStage6WorkRightCannonX]);
}

// The set-up spawns the copy and names it in A[254]; every frame the walker
// puts it on its own position and hands it its rear legs' poses as they
// were after the last frame. The landing destroys the copy; its parts go
// with its next call, and two calls later it frees itself and clears the
// entry, which stops the pool-D walk.
TEST_F(Stage6BigWalker, RearLegCopyFollowsAndLeavesAfterTheLanding) {
  const short slot = Place(400);
  const Actor& a = gActorPoolA[slot];
  const int entry = gStageWorkA[kStage6WorkRearLegsSlot];
  ASSERT_GE(entry, kStage6RearLegsShown);
  const Actor& copy = gActorPoolD[entry - kStage6RearLegsShown];
  EXPECT_EQ(copy.type, Stage6PoolDTypeBigWalkerRearLegs);

  Step();
  ASSERT_EQ(copy.state, ActorStateActive);
  ASSERT_EQ(copy.partCount1, 12);
  const int16_t variants[12] = {6, 8, 10, 7, 9, 11, 6, 8, 10, 7, 9, 11};
  for (short i = 0; i < 12; ++i) {
    EXPECT_EQ(copy.parts1[i].kind, Stage6PartKindBigWalkerRearLeg);
    EXPECT_EQ(copy.parts1[i].variant, variants[i]);
    EXPECT_EQ(copy.parts1[i].linkedPart, -1);
  }
  for (int frame = 0; frame < 30; ++frame) {
    ActorPart before[12];
    for (short i = 0; i < 12; ++i) before[i] = a.parts1[i];
    Step();
    EXPECT_EQ(copy.posX, a.posX);
    EXPECT_EQ(copy.posY, a.posY);
    for (short i = 0; i < 12; ++i) {
      EXPECT_EQ(copy.parts1[i].posX, before[i].posX);
      EXPECT_EQ(copy.parts1[i].posY, before[i].posY);
      EXPECT_EQ(copy.parts1[i].angle, before[i].angle);
      EXPECT_EQ(copy.parts1[i].baseAngle, before[i].baseAngle);
      EXPECT_EQ(copy.parts1[i].drawOffsetY, before[i].drawOffsetY);
    }
  }
  // A second walker while the copy lives makes no second copy.
  const short second = Place(200);
  EXPECT_EQ(gStageWorkA[kStage6WorkRearLegsSlot], entry);
  gActorPoolA[second].state = ActorStateFree;

  gActorPoolA[slot].parts2[kCore].state = ActorStateDestroyed;
  RunToLanding(a);
  ASSERT_EQ(a.airFrames, 0);
  EXPECT_EQ(copy.state, ActorStateDestroyed);
  Step();
  EXPECT_EQ(copy.state, ActorStateDying);
  for (short i = 0; i < 12; ++i) EXPECT_EQ(copy.parts1[i].state, ActorStateFree);
  Step();
  EXPECT_EQ(gStageWorkA[kStage6WorkRearLegsSlot], entry);
  Step();
  EXPECT_EQ(copy.state, ActorStateFree);
  EXPECT_EQ(gStageWorkA[kStage6WorkRearLegsSlot], 0);
}

// A full pool D leaves 99 in the entry: no copy is posed or walked, and
// the landing must not reach for pool-D slot -1.
TEST_F(Stage6BigWalker, FullPoolDLeavesNoCopyAndTheLandingTouchesNone) {
  for (Actor& d : gActorPoolD) {
    d.state = ActorStateActive;
    d.type = Stage6PoolDTypeBigWalkerRearLegs;
    d.posX = d.posY = 5;
  }
  const short slot = Place(400);
  const Actor& a = gActorPoolA[slot];
  EXPECT_EQ(gStageWorkA[kStage6WorkRearLegsSlot], 99);
  for (int i = 0; i < 20; ++i) Step();
  ASSERT_EQ(a.state, ActorStateActive);
  gActorPoolA[slot].parts2[kCore].state = ActorStateDestroyed;
  RunToLanding(a);
  ASSERT_EQ(a.airFrames, 0);
  EXPECT_EQ(gScrollSpeedTarget, 1.5);
  for (int i = 0; i < 4; ++i) Step();
  EXPECT_EQ(gStageWorkA[kStage6WorkRearLegsSlot], 99);
  for (const Actor& d : gActorPoolD) {
    EXPECT_EQ(d.state, ActorStateActive);
    EXPECT_EQ(d.posX, 5);
  }
}

// 0.5 while the view's right edge lies left of world x 13120, then 0.
TEST_F(Stage6BigWalker, HoldsTheScrollAtTheYard) {
  for (const auto& [viewRight, target] : {std::pair{13119.0, 0.5}, std::pair{13120.0, 0.0}}) {
    SCOPED_TRACE(viewRight);
    MakeFloor();
    SetView(viewRight - 640, 0);
    Place(400);
    gScrollSpeedTarget = 7;
    Step();
    EXPECT_EQ(gScrollSpeedTarget, target);
  }
}

// Walking right past screen x 360, it starts the sweep: both cannons count
// up from -320, the walker comes to a stand and walks on once they rest.
TEST_F(Stage6BigWalker, SweepOnTheWayRight) {
  const short slot = Place(500);
  const Actor& a = gActorPoolA[slot];
  // Keep the shot cycle out of the way.
  int frames = 0;
  while (a.parts2[kLeftCannon].command != -319 && frames++ < 3000) {
    if (a.parts2[kLeftCannon].command > 0) gActorPoolA[slot].parts2[kLeftCannon].command = 0;
    if (a.parts2[kRightCannon].command > 0) gActorPoolA[slot].parts2[kRightCannon].command = 0;
    Step();
  }
  ASSERT_EQ(a.parts2[kLeftCannon].command, -319);
  EXPECT_EQ(a.parts2[kRightCannon].command, -319);
  EXPECT_EQ(a.phase, 1);
  EXPECT_EQ(a.counter0, 0);
  EXPECT_GT(WorldToScreenX(a.posX), 360);
  EXPECT_LT(WorldToScreenX(a.posX), 364);
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_EQ(a.speed, 0);
  const double standX = a.posX;
  while (a.parts2[kLeftCannon].command < 0 && frames++ < 3000) Step();
  EXPECT_EQ(a.posX, standX);
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_GT(a.speed, 0);
}

// During the sweep, a foot-shot pair every 24th frame while the count is
// within -270..-115: six or seven pairs by the beat's phase. The angles
// widen with the difficulty; on easy not one is ever seen.
TEST_F(Stage6BigWalker, SweepFootShotPairs) {
  struct Case {
    short difficulty;
    int leftAngle, rightAngle;
  };
  const Case cases[] = {{DifficultyEasy, 0, 0}, {DifficultyNormal, 432, 80}, {DifficultyInsane, 456, 56}};
  for (const Case& c : cases) {
    std::set<int> pairCounts;
    for (int phase = 0; phase < 24; ++phase) {
      SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " phase " << phase);
      MakeFloor();
      gDifficulty = c.difficulty;
      const short slot = Place(320);
      Actor& a = gActorPoolA[slot];
      a.frameCounter = phase;
      a.parts2[kLeftCannon].command = a.parts2[kRightCannon].command = -320;
      int pairs = 0;
      for (int i = 0; i < 330 && a.parts2[kLeftCannon].command < 0; ++i) {
        Step();
        int left = 0, right = 0;
        for (const EnemyBullet& b : gEnemyBullets) {
          if (b.state == 0 || b.type != Stage6BulletTypeFootShot) continue;
          ASSERT_NE(c.difficulty, DifficultyEasy);
          if (b.age != 1) continue;
          left += b.heading == c.leftAngle && b.posX < a.posX;
          right += b.heading == c.rightAngle && b.posX > a.posX;
        }
        ASSERT_EQ(left, right);
        pairs += left;
      }
      if (c.difficulty != DifficultyEasy) pairCounts.insert(pairs);
    }
    if (c.difficulty != DifficultyEasy) {
      EXPECT_EQ(pairCounts, (std::set<int>{6, 7}));
    }
  }
}

// A foot shot flies in the world through terrain, leaves a smoke puff every
// second frame, turns back once outside the cannons' band (at most once per
// 16 frames) and vanishes once the band is cleared.
TEST_F(Stage6BigWalker, FootShotBouncesBetweenTheCannons) {
  gStageWorkA[kStage6WorkLeftCannonX] = 2200;
  gStageWorkA[kStage6WorkRightCannonX] = 2300;
  const short s = SpawnEnemyBullet(Stage6BulletTypeFootShot, 0, 7, 2290, 200, 1);
  ASSERT_GE(s, 0);
  const EnemyBullet& b = gEnemyBullets[s];
  Step(2);  // the scroll step does not move it
  EXPECT_EQ(b.posX, 2297);
  EXPECT_EQ(b.blend, 1);
  EXPECT_EQ(b.passesWalls, 1);
  EXPECT_EQ(CountBullets(Stage6BulletTypeSmokePuff), 0);
  Step(2);
  EXPECT_EQ(b.posX, 2304);
  EXPECT_EQ(b.heading, kAngleLeft);
  EXPECT_EQ(b.angle, kAngleLeft);
  EXPECT_EQ(b.work0, 15);
  EXPECT_GE(CountBullets(Stage6BulletTypeSmokePuff), 1);
  int turnedAt = -1;
  for (int i = 0; i < 40 && turnedAt < 0; ++i) {
    Step();
    if (b.heading == kAngleRight) turnedAt = i;
  }
  ASSERT_GE(turnedAt, 0);
  EXPECT_LE(b.posX, 2200);
  gStageWorkA[kStage6WorkLeftCannonX] = 0;
  Step();
  EXPECT_EQ(b.state, 3);
}

// On the beat (90, 30) both barrels fire: on easy and normal only while the
// player stands between the front feet, on hard and insane always; during
// the sweep one slow shot each instead of a burst.
TEST_F(Stage6BigWalker, GunsOnTheBeat) {
  enum Fire { kNone, kBurst, kSingle };
  struct Case {
    short difficulty;
    bool playerBetweenFeet;
    bool sweeping;
    Fire fire;
  };
  const Case cases[] = {
      {DifficultyNormal, true, false, kBurst},  {DifficultyNormal, false, false, kNone},
      {DifficultyEasy, false, false, kNone},    {DifficultyHard, false, false, kBurst},
      {DifficultyInsane, false, true, kSingle}, {DifficultyNormal, true, true, kSingle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " between "
                                    << c.playerBetweenFeet << " sweeping " << c.sweeping);
    MakeFloor();
    gDifficulty = c.difficulty;
    const short slot = Place(320);
    Actor& a = gActorPoolA[slot];
    Step();
    ClearBullets();
    gPlayerX = c.playerBetweenFeet ? a.posX : a.parts2[5].posX + 40;
    gPlayerY = ScreenToWorldY(300);
    const short period = ScaleIntervalByRank(90, a.rankAtSpawn);
    a.frameCounter = period * 3 + ScaleIntervalByRank(30, a.rankAtSpawn) - 1;
    a.parts2[kLeftCannon].command = a.parts2[kRightCannon].command = c.sweeping ? -300 : 0;
    Step();
    const short expected = c.fire == kBurst ? 2 : 0;
    EXPECT_EQ(a.parts2[kLeftBarrel].command, expected);
    EXPECT_EQ(a.parts2[kRightBarrel].command, expected);
    int slowShots = 0;
    for (const EnemyBullet& b : gEnemyBullets) {
      // 1.6 scaled at rank 0: x 16/16 on insane, 16/19 on normal.
      const double slow = c.difficulty == DifficultyInsane ? 1.6 : 1.6 * 16 / 19;
      slowShots += b.state != 0 && b.type == BulletTypeTwin && std::abs(b.speed - slow) < 1e-12;
    }
    EXPECT_EQ(slowShots, c.fire == kSingle ? 2 : 0);
    if (c.fire == kBurst) {
      for (int i = 0; i < 14; ++i) Step();
      EXPECT_EQ(CountBullets(BulletTypeTwin), 8);
      EXPECT_EQ(a.parts2[kLeftBarrel].command, 0);
    }
  }
}

// What the walker fires, frame by frame by its frame count, on normal and
// hard at rank 0, from a fixed state: set up standing, then put at screen
// x 370 and told it is walking right with its sweep owed, its count at 0,
// the view following it and the ship kept under its body. By hand:
// the sweep starts on count 1 (N -320 on both cannons): per cannon, 50
// warning lines (counts 1-50) with 25 charge sparks, the ring on 51 and
// beams on 51-320, each bound 132 px along the cannon at 15; the walker
// stands through it. Foot-shot pairs on counts divisible by 24 while the
// count the walker reads (-320 + count - 1) lies within -270..-115: counts
// 72 to 192, at 7 from 51 px either side of the body, 39 below it plus the
// bob, angles 420 + 12d and 92 - 12d. Gun beats (90, 30) of the rank scaler
// at rank 0, base x 120 / 44 (normal) or / 82 (hard): 245 / 81 and 131 /
// 43; during the sweep one slow shot per barrel at 1.6 scaled (x 16/19,
// 16/17), after it a burst of four twins 2, 6, 10, 14 frames after the
// beat at 3.2 (normal) or 3.4 (hard), 80 px along the barrel's aim. The
// shot laser comes when the count modulo the flat scaler of 210 (450 /
// 336) equals the rank scaler of 120 (327 / 175) with no cycle running:
// normal 327 and 777, hard 511 and 847 (175 falls in the sweep): 50
// warnings, the ring 50 frames after the start and 70 beams.
TEST_F(Stage6BigWalker, AttacksFrameByFrame) {
  struct Laser {
    int start, beams;
  };
  struct Case {
    short difficulty;
    int leftFootAngle, rightFootAngle;
    double slowShot, burstShot;
    std::vector<int> singles, bursts;
    std::vector<Laser> lasers;
  };
  const Case cases[] = {
      {DifficultyNormal, 432, 80, 1.6 * 16 / 19, 3.2, {81}, {326, 571, 816, 1061}, {{1, 270}, {327, 70}, {777, 70}}},
      {DifficultyHard, 444, 68, 1.6 * 16 / 17, 3.4, {43, 174, 305}, {436, 567, 698, 829, 960, 1091},
       {{1, 270}, {511, 70}, {847, 70}}},
  };
  const std::vector<int> footShots = {72, 96, 120, 144, 168, 192};
  constexpr int kCounts = 1110;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
    MakeFloor();
    gDifficulty = c.difficulty;
    const short slot = Place(370);
    Actor& a = gActorPoolA[slot];
    for (int i = 0; i < 4; ++i) Step();  // the chained parts set up
    ClearBullets();
    a.posX = ScreenToWorldX(370);
    a.frameCounter = 0;
    a.phase = 1;
    a.counter0 = 1;
    a.counter1 = 0;
    a.speed = 0;
    std::map<int, std::vector<int>> laser[2];  // by cannon, by type: counts
    std::vector<int> leftFoot, rightFoot, singles[2], bursts[2];
    double lastX = a.posX;
    for (int count = 1; count <= kCounts; ++count) {
      gPlayerX = a.posX;
      gPlayerY = a.posY + 200;
      const double x = a.posX, y = a.posY + a.drawOffsetY;
      gScrollStepX = a.posX - lastX;
      lastX = a.posX;
      SetView(gCameraLeft + gScrollStepX, gCameraTop);
      ClearSoundEffectRequests();
      for (short& cooldown : gSoundEffectCooldowns) cooldown = 0;
      UpdateActors();
      ASSERT_EQ(a.frameCounter, count);
      for (const EnemyBullet& b : gEnemyBullets) {
        if (b.state != 1 || b.type == Stage6BulletTypeSmokePuff) continue;
        if (b.type == Stage6BulletTypeFootShot) {
          EXPECT_EQ(b.speed, 7);
          EXPECT_EQ(b.posY, y + 39);
          const bool left = b.posX == x - 51;
          EXPECT_TRUE(left || b.posX == x + 51);
          EXPECT_EQ(b.angle, left ? c.leftFootAngle : c.rightFootAngle);
          (left ? leftFoot : rightFoot).push_back(count);
        } else if (b.type == BulletTypeTwin) {
          int barrel = -1;
          for (int k = 0; k < 2; ++k) {
            const ActorPart& p = a.parts2[k == 0 ? kLeftBarrel : kRightBarrel];
            const double turn = b.angle * 2 * 3.14159265358979323846 / 1024;
            if (std::abs(b.posX - p.posX - 80 * std::cos(turn)) < 1e-6 &&
                std::abs(b.posY - p.posY - 80 * std::sin(turn)) < 1e-6) {
              barrel = k;
              // Aimed at the ship below, inside the barrel's arc.
              const double aim = std::atan2(gPlayerY - p.posY, gPlayerX - p.posX) * 1024 / (2 * 3.14159265358979323846);
              EXPECT_NEAR(b.angle, aim, 8) << "count " << count;
            }
          }
          ASSERT_GE(barrel, 0) << "count " << count;
          if (b.speed == c.burstShot) {
            bursts[barrel].push_back(count);
          } else {
            EXPECT_NEAR(b.speed, c.slowShot, 1e-12);
            singles[barrel].push_back(count);
          }
        } else {
          ASSERT_TRUE(b.ownerPart == kLeftCannon || b.ownerPart == kRightCannon) << "type " << b.type;
          EXPECT_EQ(b.muzzleAlong, 132);
          EXPECT_EQ(b.muzzleAcross, 0);
          if (b.type == BulletTypeLaserWarning || b.type == BulletTypeLaserBeam) {
            EXPECT_EQ(b.speed, 15);
          }
          laser[b.ownerPart == kLeftCannon ? 0 : 1][b.type].push_back(count);
        }
      }
      UpdateEnemyBullets();
      UpdateEffects();
      ++gStageFrame;
    }
    EXPECT_EQ(leftFoot, footShots);
    EXPECT_EQ(rightFoot, footShots);
    std::vector<int> burstCounts;
    for (int beat : c.bursts) {
      for (int k : {2, 6, 10, 14}) burstCounts.push_back(beat + k);
    }
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(k == 0 ? "left" : "right");
      EXPECT_EQ(singles[k], c.singles);
      EXPECT_EQ(bursts[k], burstCounts);
      std::vector<int> warnings, rings, beams;
      size_t sparks = 0;
      for (const Laser& l : c.lasers) {
        for (int i = 0; i < 50; ++i) warnings.push_back(l.start + i);
        rings.push_back(l.start + 50);
        for (int i = 0; i < l.beams; ++i) beams.push_back(l.start + 50 + i);
        sparks += 25;
      }
      EXPECT_EQ(laser[k][BulletTypeLaserWarning], warnings);
      EXPECT_EQ(laser[k][BulletTypeLaserMuzzleRing], rings);
      EXPECT_EQ(laser[k][BulletTypeLaserBeam], beams);
      EXPECT_EQ(laser[k][BulletTypeLaserCharge].size(), sparks);
    }
  }
}

// After frame 5600 the core's time-out starts: it dims to its spent frame,
// stops taking shots and bursts 180 frames later, which fells the walker.
TEST_F(Stage6BigWalker, CoreTimeOut) {
  const short slot = Place(320);
  Actor& a = gActorPoolA[slot];
  const ActorPart& core = a.parts2[kCore];
  a.frameCounter = 5599;
  Step();
  EXPECT_EQ(core.command, 0);
  Step();
  EXPECT_EQ(core.command, 2);
  for (int i = 0; i < 40; ++i) Step();
  EXPECT_EQ(core.frame, 5);
  EXPECT_EQ(core.hitPoints, -1);
  int frames = 0;
  while (core.state == ActorStateActive && frames++ < 300) Step();
  EXPECT_EQ(core.command, 181);
  Step();
  EXPECT_EQ(a.state, ActorStateDying);
}

// Shot down it clears the cannon lines (its foot shots vanish), burns
// frozen for 80 frames, falls until it lies 32 px in the floor, and its
// landing sends out the shockwave and restarts the scroll at 1.5.
TEST_F(Stage6BigWalker, DeathAndLandingShockwave) {
  const short slot = Place(320);
  Actor& a = gActorPoolA[slot];
  for (int i = 0; i < 10; ++i) Step();
  const short shot = SpawnEnemyBullet(Stage6BulletTypeFootShot, 80, 7, a.posX, 200, 1);
  ASSERT_GE(shot, 0);
  Step();
  a.parts2[kCore].state = ActorStateDestroyed;
  Step();
  ASSERT_EQ(a.state, ActorStateDying);
  EXPECT_EQ(gStageWorkA[kStage6WorkLeftCannonX], 0);
  EXPECT_EQ(gStageWorkA[kStage6WorkRightCannonX], 0);
  EXPECT_EQ(gEnemyBullets[shot].state, 3);
  EXPECT_EQ(a.parts2[kLeftCannon].state, ActorStateFree);
  EXPECT_EQ(a.parts2[kLeftBarrel].state, ActorStateFree);
  EXPECT_EQ(a.parts2[16].frame, 7);   // the hull's wreck
  EXPECT_EQ(a.parts2[kCore].frame, -1);
  const double frozenY = a.posY;
  EXPECT_EQ(frozenY, kStandY + 4);
  for (int i = 0; i < 80; ++i) Step();
  EXPECT_EQ(a.posY, frozenY);
  EXPECT_EQ(CountLiveEffects(EffectTypeShockwave), 0);
  gScrollSpeedTarget = 0;
  RunToLanding(a);
  ASSERT_EQ(a.airFrames, 0);
  EXPECT_EQ(a.posY, kFloorY + 32);
  EXPECT_EQ(gScrollSpeedTarget, 1.5);
  EXPECT_EQ(CountLiveEffects(EffectTypeShockwave), 1);
  EXPECT_EQ(gScreenShake.duration, 60);
  EXPECT_EQ(gSoundEffectRequests[SoundEffectBossDeath], 1);
  Step();
  EXPECT_EQ(gClearBulletsFlag, 1);
  // Once the scroll has carried it 380 px past the left edge, it is gone.
  while (a.state != ActorStateFree && WorldToScreenX(a.posX) > -400) Step(8);
  EXPECT_EQ(a.state, ActorStateFree);
  EXPECT_LT(WorldToScreenX(a.posX), -380);
}

}  // namespace
