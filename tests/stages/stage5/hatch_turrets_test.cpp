// Stage 5's hatch turret: its floor and ceiling mounts, the hatch cycle of
// 250 turret frames, aiming kept to the mount's half of the circle (fast
// while closed, slow while open), firing only when fully open, and the
// mount's death.
#include <gtest/gtest.h>

#include <map>

#include "core/sound.h"
#include "engine/angles.h"
#include "engine/rank_score.h"
#include "stages/stage5/stage5_types.h"
#include "tests/support/stage_actors_fixture.h"

namespace {

class Stage5HatchTurret : public StageActorsTest {
 protected:
  void SetUp() override { Reset(5); }

  // A mount placed at (300, 200), its turret set up by the first walk.
  static Actor& Mount(short param) {
    const short slot = SpawnA(Stage5PoolATypeHatchTurretBase, 300, 200, 0, param);
    Step();
    return gActorPoolA[slot];
  }
};

// Parameter 0 is a floor mount, anything else a ceiling mount; the mount
// moves 20 px right and 20 px off its surface and alone can be shot.
TEST_F(Stage5HatchTurret, Mounts) {
  struct Case {
    short param;
    double y;
    short circleAcross;
    short turretAngle;
    short mount;
  };
  for (const Case& c : {Case{0, 180, 20, kAngleUp, 0}, Case{1, 220, -20, kAngleDown, 1},
                        Case{3, 220, -20, kAngleDown, 1}}) {
    SCOPED_TRACE(c.param);
    Reset(5);
    gPowerRank = 44;
    const Actor& a = Mount(c.param);
    EXPECT_EQ(a.state, ActorStateActive);
    EXPECT_EQ(a.frame, c.param);
    EXPECT_EQ(a.posX, 320);
    EXPECT_EQ(a.posY, c.y);
    EXPECT_EQ(a.hitPoints, ScaleHitPoints(90));
    EXPECT_EQ(a.hitPoints, 99);
    EXPECT_EQ(a.hitKind, HitKindShootableHarmful);
    EXPECT_EQ(Circles(a), (CircleList{{24, 0, 0}, {20, 0, c.circleAcross}}));
    ASSERT_EQ(a.partCount1, 1);
    const ActorPart& t = a.parts1[0];
    EXPECT_EQ(t.kind, Stage5PartKindHatchTurret);
    EXPECT_EQ(t.state, ActorStateActive);
    EXPECT_EQ(t.counter0, c.mount);
    EXPECT_EQ(t.hitPoints, 0);
    EXPECT_EQ(t.hitKind, HitKindNone);
    EXPECT_EQ(Circles(t), CircleList{});
    EXPECT_EQ(t.frame, 0);
    EXPECT_EQ(t.posX, 320);
    EXPECT_EQ(t.posY, c.y);
  }
}

// The hatch opens one step every 3 frames from turret frame 51 and closes
// from 201, every 250 frames; it fires only while fully open, on the beat
// (19, 4) of the turret's own count, a round from 54 px ahead with recoil.
TEST_F(Stage5HatchTurret, HatchCycleAndFire) {
  struct Case {
    short difficulty;
    short timeRank;
  };
  for (const Case& c : {Case{DifficultyNormal, 0}, Case{DifficultyHard, 100}}) {
    SCOPED_TRACE(c.difficulty);
    Reset(5);
    gDifficulty = c.difficulty;
    gTimeRank = c.timeRank;
    gPlayerX = 200;
    gPlayerY = 20;
    Actor& a = Mount(0);
    const ActorPart& t = a.parts1[0];
    const int period = ScaleIntervalByRank(19, c.timeRank);
    const int beat = ScaleIntervalByRank(4, c.timeRank);
    int shots = 0;
    // The first cycle's steps; later cycles keep the same spells, their
    // steps on whichever frames are multiples of 3.
    const std::map<int, int> firstCycle = {{50, 0},  {51, 1},  {54, 2}, {57, 3},
                                           {200, 3}, {201, 2}, {204, 1}, {207, 0}};
    while (t.frameCounter < 560) {
      ClearBullets();
      Step();
      const int count = t.frameCounter;
      const int inCycle = count % 250;
      if (firstCycle.count(count) != 0) {
        ASSERT_EQ(t.frame, firstCycle.at(count)) << count;
      }
      if (inCycle >= 58 && inCycle <= 200) {
        ASSERT_EQ(t.frame, 3) << count;
      }
      if (inCycle >= 209 || inCycle < 50) {
        ASSERT_EQ(t.frame, 0) << count;
      }
      const bool fires = t.frame == 3 && count % period == beat;
      ASSERT_EQ(CountBullets(BulletTypeRound), fires ? 1 : 0) << count;
      if (!fires) continue;
      ++shots;
      const EnemyBullet* b = nullptr;
      for (const EnemyBullet& e : gEnemyBullets) {
        if (e.state != 0) b = &e;
      }
      EXPECT_EQ(b->heading, t.angle);
      EXPECT_DOUBLE_EQ(b->speed, ScaleBulletSpeed(3.2));
      EXPECT_EQ(t.recoil, 7.5);  // 8, less the walk's 0.5
    }
    EXPECT_GE(shots, 4);
  }
}

// Aims in the other half lie flat toward the nearer side; the turn is 12 a
// frame while closed and 2 while the hatch opens or is open.
TEST_F(Stage5HatchTurret, AimKeptToItsHalf) {
  struct Case {
    short param;
    double playerX, playerY;  // relative to the turret
    short settles;
  };
  const Case cases[] = {
      {0, -100, 50, kAngleLeft},  {0, 100, 50, kAngleRight},
      {0, -100, -100, 639},       {1, -100, -50, kAngleLeft},  // diagonals truncate
      {1, 100, -50, kAngleRight}, {1, 100, 100, 127},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.param << " " << c.playerX << "," << c.playerY);
    Reset(5);
    const Actor& a = Mount(c.param);
    const ActorPart& t = a.parts1[0];
    gPlayerX = t.posX + c.playerX;
    gPlayerY = t.posY + c.playerY;
    while (t.frameCounter < 50) Step();
    EXPECT_EQ(t.angle, c.settles);
  }
  // From straight up toward the right: 12 a frame, then 2 once opening.
  Reset(5);
  gPlayerX = 620;
  gPlayerY = 180;
  const Actor& a = Mount(0);
  const ActorPart& t = a.parts1[0];
  EXPECT_EQ(t.angle, kAngleUp + 12);
  while (t.frameCounter < 50) Step();
  EXPECT_EQ(t.angle, 0);
  gPlayerY = 0;  // up and to the right: the turret turns back toward it
  for (int i = 0; i < 6; ++i) {
    const int before = t.angle;
    Step();
    ASSERT_EQ(t.frame, 1 + i / 3);
    ASSERT_EQ(t.angle, WrapAngle(before - 2));
  }
}

// Shot, the mount bursts (medium explosion) and its turret goes in the same
// frame; the mount's slot is freed 8 frames later.
TEST_F(Stage5HatchTurret, MountDeath) {
  Actor& a = Mount(1);
  for (int i = 0; i < 10; ++i) Step();
  a.state = ActorStateDestroyed;
  Step();
  EXPECT_EQ(gSoundEffectRequests[SoundEffectEnemyDeath1], 1);
  EXPECT_EQ(a.parts1[0].state, ActorStateFree);
  EXPECT_EQ(a.state, ActorStateDying);
  for (int frame = 1; frame <= 8; ++frame) {
    ASSERT_EQ(a.state, ActorStateDying) << frame;
    Step();
  }
  EXPECT_EQ(a.state, ActorStateFree);
}

}  // namespace
