// The stage-1 boss before its fight: the entry from behind, the patrol
// steered by route blocks, boulders burst on contact, the fans of
// re-aiming bullets, the transformation and the wings torn off late in the
// stage.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/collisions.h"
#include "stages/stage1/boss.h"
#include "stages/stage1/stage1_handlers.h"
#include "stages/stage1/stage1_types.h"
#include "stages/stage5/stage5_handlers.h"
#include "tests/stages/stage1/boss_fixture.h"

namespace stage1_boss_test {
namespace {

using BossPatrol = BossFixture;

TEST_F(BossPatrol, EntersFromBehindOvershootsAndSettlesIntoThePatrol) {
  const short slot = SpawnActorA(ScreenToWorldX(400), ScreenToWorldY(200), Stage1PoolATypeBoss, 0, -1, 0);
  Frame();
  const Actor& boss = gActorPoolA[slot];
  EXPECT_EQ(gActiveBossType, Stage1PoolATypeBoss);
  EXPECT_EQ(gMusicPhase, MusicTrackWarning);
  EXPECT_EQ(boss.posX, ScreenToWorldX(400) - 780);
  EXPECT_EQ(boss.posY, ScreenToWorldY(220));
  EXPECT_EQ(boss.cullMarginX, -1);
  int settledFrame = -1;
  double rightmost = -1e9;
  for (int i = 1; i <= 400 && settledFrame < 0; ++i) {
    Frame(2.0);
    rightmost = std::max(rightmost, WorldToScreenX(boss.posX));
    if (boss.phase == Stage1BossPatrol) settledFrame = i;
  }
  ASSERT_GT(settledFrame, 0);
  // It passes screen x 120, backs off below 80 and stops there.
  EXPECT_GT(rightmost, 120);
  EXPECT_LT(WorldToScreenX(boss.posX), 80);
  EXPECT_EQ(boss.speed, 0);
  // A map cell of the boss is not decoded into a second boss while it lives.
  EXPECT_EQ(gActiveBossType, Stage1PoolATypeBoss);
}

// Each code sends the boss to its height, tilted, at its cruise speed, with
// the arms spread, closed or left alone; it stops where it arrives.
TEST_F(BossPatrol, RouteCodesSendItToTheirHeights) {
  struct Case {
    short code;
    double startY, targetY;
    short heading, tilt;
    int arms;  // counter0 once the arms are in place (0: untouched)
    double cruise;
  };
  const Case cases[] = {
      {1, 300, 420, 256, 32, 2, 4.0},  {2, 450, 320, 768, 992, -2, 4.0},
      {3, 400, 220, 768, 992, 2, 4.0}, {4, 200, 320, 256, 32, -2, 4.0},
      {5, 300, 520, 256, 64, 0, 6.4},  {6, 300, 120, 768, 960, 0, 6.4},
      {7, 400, 240, 768, 960, 0, 6.4}, {8, 200, 400, 256, 64, 0, 6.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    SetUp();
    Actor& boss = PatrollingBoss(80, c.startY);
    SpawnRouteBlock(boss.posX, boss.posY, c.code);
    Frame();
    EXPECT_EQ(boss.counter3, 0);
    Frame();
    EXPECT_EQ(boss.counter3, c.code);
    EXPECT_EQ(boss.heading, c.heading);
    EXPECT_EQ(boss.groundAngle, c.tilt);
    bool tilted = false;
    double fastest = 0;
    int frames = 0;
    while (boss.counter3 != 0 && frames < 400) {
      Frame();
      ++frames;
      tilted = tilted || boss.angle == c.tilt;
      fastest = std::max(fastest, boss.speed);
    }
    ASSERT_EQ(boss.counter3, 0) << "the route never ended";
    const bool down = c.heading == 256;
    EXPECT_TRUE(down ? boss.posY >= c.targetY : boss.posY <= c.targetY) << boss.posY;
    EXPECT_TRUE(tilted);
    EXPECT_DOUBLE_EQ(fastest, c.cruise);
    Frames(30);
    EXPECT_EQ(boss.speed, 0);
    EXPECT_EQ(boss.angle, 0);
    EXPECT_EQ(boss.counter0, c.arms);
  }
}

// A code outside 1 to 9 has a target height of 0: the route ends in the
// frame it is read. Without a code the boss stands still and levels out.
TEST_F(BossPatrol, UnknownCodesAndNoCodeLeaveItStandingStill) {
  for (const short code : {0, 12, -1}) {
    SCOPED_TRACE(code);
    SetUp();
    Actor& boss = PatrollingBoss(80, 200);
    boss.angle = 40;
    boss.counter0 = kStage1BossArmsClosedDone;
    if (code != 0) SpawnRouteBlock(boss.posX, boss.posY, code);
    for (int i = 0; i < 60; ++i) {
      Frame(2.0);
      EXPECT_EQ(boss.counter3, 0) << "frame " << i;
    }
    // The block has scrolled away; the boss waits where it is.
    const double x = WorldToScreenX(boss.posX);
    const double y = boss.posY;
    Frames(10, 2.0);
    EXPECT_EQ(WorldToScreenX(boss.posX), x);
    EXPECT_EQ(boss.posY, y);
    EXPECT_EQ(boss.speed, 0);
    EXPECT_EQ(boss.heading, 0);
    EXPECT_EQ(boss.angle, 0);
    EXPECT_EQ(boss.phase, Stage1BossPatrol);
    EXPECT_EQ(boss.counter0, kStage1BossArmsClosedDone);
  }
}

// Only the first solid actor touched counts: a route block in a lower slot
// hides a boulder touched in the same frame. A boulder is burst within
// 8 + 4 x its radius; the search runs only while solid actors announce
// themselves.
TEST_F(BossPatrol, TouchedBouldersBurstUnlessARouteBlockComesFirst) {
  struct Case {
    double boulderDistance;
    bool routeBlockFirst;
    bool solidTimerRuns;
    bool burst;
  };
  const Case cases[] = {
      {127, false, true, true},
      {129, false, true, false},
      {40, true, true, false},
      {40, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boulderDistance);
    SetUp();
    Actor& boss = PatrollingBoss(200, 200);
    if (c.routeBlockFirst) Stage5BomberDeflector(SpawnRouteBlock(boss.posX, boss.posY, 1));
    // A boulder as its set-up leaves it: solid, radius 30, in slot 40.
    Actor& boulder = gActorPoolB[40];
    ResetActor(gActorPoolB, 40, Stage1PoolBTypeBoulder, 0);
    boulder.state = ActorStateActive;
    boulder.solid = 1;
    boulder.posX = boss.posX + c.boulderDistance;
    boulder.posY = boss.posY;
    boulder.hitRadius[0] = 30;
    boulder.cullMarginX = boulder.cullMarginY = 400;
    gSolidActorTimer = c.solidTimerRuns ? 16 : 0;
    boss.frameCounter = 0;
    Stage1Boss(static_cast<short>(&boss - gActorPoolA));
    EXPECT_EQ(boulder.state != ActorStateActive, c.burst);
    EXPECT_EQ(boss.counter3, c.routeBlockFirst ? 1 : 0);
  }
}

TEST_F(BossPatrol, RouteBlockIsAnInvisibleSolidMarker) {
  const short slot = SpawnRouteBlock(320, 200, 4);
  gSolidActorTimer = 0;
  Frame();
  const Actor& block = gActorPoolB[slot];
  EXPECT_EQ(block.state, ActorStateActive);
  EXPECT_EQ(block.solid, 1);
  EXPECT_EQ(block.frame, -1);
  EXPECT_EQ(block.hitKind, HitKindNone);
  EXPECT_EQ(block.hitRadius[0], 30);
  EXPECT_EQ(block.hitPoints, -1);
  EXPECT_EQ(block.param, 4);
  Frame();
  EXPECT_EQ(gSolidActorTimer, 16);
  // Fixed to the map, it goes 40 px past the view's edge.
  for (int i = 0; i < 400 && gActorPoolB[slot].state != 0; ++i) Frame(2.0);
  EXPECT_EQ(gActorPoolB[slot].state, 0);
  EXPECT_LT(WorldToScreenX(320), -40);
  EXPECT_GT(WorldToScreenX(320), -44);
  // Destroyed (the shockwave after a boss), it goes without an explosion.
  const short other = SpawnRouteBlock(ScreenToWorldX(320), 200, 1);
  Frame();
  gClearBulletsFlag = 1;
  Frame();
  EXPECT_EQ(gActorPoolB[other].state, ActorStateDestroyed);
  gClearBulletsFlag = 0;
  Frame();
  EXPECT_EQ(gActorPoolB[other].state, 0);
  for (const Effect& e : gEffects) EXPECT_EQ(e.state, 0);
}

// A fan leaves fixed points around the centre, not turned with the body,
// in slot order from the upper one down.
void ExpectFanShape(const Actor& boss, double speed) {
  struct Muzzle {
    double dx, dy;
    int angle;
  };
  const Muzzle expected[5] = {{1, -22, 896}, {16, -14, 960}, {22, 0, 0}, {16, 14, 64}, {1, 22, 128}};
  int k = 0;
  for (const EnemyBullet& b : gEnemyBullets) {
    if (b.state == 0 || b.type != Stage1BulletTypeReaiming || b.age > 1 || k >= 5) continue;
    SCOPED_TRACE(k);
    // Set up and moved once since the spawn: its first point is the spawn.
    EXPECT_DOUBLE_EQ(b.flashX, boss.posX + expected[k].dx);
    EXPECT_DOUBLE_EQ(b.flashY, boss.posY + expected[k].dy);
    EXPECT_EQ(b.heading, expected[k].angle);
    EXPECT_NEAR(b.aux1, speed, 1e-9);
    ++k;
  }
  EXPECT_EQ(k, 5);
}

// Arms spread: fans of five re-aiming bullets, which need a rank above
// easy's threshold; arms not spread: past screen x 520 it transforms.
TEST_F(BossPatrol, SpreadArmsFireFansAndHoldBackTheTransformation) {
  struct Case {
    int arms;
    double screenX;
    short difficulty;
    short timeRank;
    bool fans, transforms;
  };
  const Case cases[] = {
      {kStage1BossArmsSpreadDone, 530, DifficultyNormal, 0, true, false},
      {kStage1BossArmsSpreadDone, 530, DifficultyEasy, 133, false, false},
      {kStage1BossArmsSpreadDone, 530, DifficultyEasy, 134, true, false},
      {kStage1BossArmsSpread, 530, DifficultyNormal, 0, false, true},
      {kStage1BossArmsClosedDone, 530, DifficultyNormal, 0, false, true},
      {0, 530, DifficultyNormal, 0, false, true},
      {0, 510, DifficultyNormal, 0, false, false},
  };
  // The fans' beat at rank 0: every 48 at 24, times 120 / 44 on normal,
  // 120 / 26 on easy; their speed 4.8 x 16 / 19 (normal) or 16 / 21 (easy),
  // plus the time rank's share of 1 / 800.
  auto fanSpeed = [](const Case& c) {
    const double x = 4.8 * 16 / (c.difficulty == DifficultyEasy ? 21 : 19);
    return x + c.timeRank * x / 800;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.arms << " " << c.screenX << " " << c.difficulty);
    SetUp();
    gDifficulty = c.difficulty;
    gTimeRank = c.timeRank;
    Actor& boss = PatrollingBoss(c.screenX, 200);
    boss.rankAtSpawn = 0;
    boss.counter0 = c.arms;
    // The arms stand where the request puts them.
    for (short i = kStage1BossArm1; i <= kStage1BossArm4; ++i) {
      ActorPart& arm = boss.parts2[i];
      if (c.arms == kStage1BossArmsSpreadDone) arm.offsetAcross = i == 1 ? -38 : i == 2 ? -61 : i == 3 ? 38 : 61;
    }
    const int period = c.difficulty == DifficultyEasy ? 221 : 130;
    const int beat = c.difficulty == DifficultyEasy ? 110 : 65;
    int fans = 0;
    bool transformed = false;
    ClearSounds();
    for (int i = 0; i < period + 2 && !transformed; ++i) {
      const int before = CountBullets(Stage1BulletTypeReaiming);
      Frame();
      const int fired = CountBullets(Stage1BulletTypeReaiming) - before;
      if (fired > 0) {
        EXPECT_EQ(fired, 5);
        EXPECT_EQ(boss.frameCounter % period, beat);
        if (fans == 0) ExpectFanShape(boss, fanSpeed(c));
        ++fans;
      }
      transformed = boss.phase == Stage1BossTransforming;
    }
    EXPECT_EQ(fans > 0, c.fans);
    EXPECT_EQ(transformed, c.transforms);
    EXPECT_EQ(gSoundEffectRequests[SoundEffectStageSlot0] != 0, c.transforms);
  }
}

// Code 9 clears the arms request and sends it forward; it transforms past
// screen x 520, the thruster goes, the body stops colliding and the fight
// begins once the speed is spent, aimed at the player.
TEST_F(BossPatrol, CodeNineSendsItForwardIntoTheTransformation) {
  Actor& boss = PatrollingBoss(80, 200);
  boss.counter0 = kStage1BossArmsClosedDone;
  SpawnRouteBlock(boss.posX, boss.posY, 9);
  gPlayerX = ScreenToWorldX(600);
  gPlayerY = ScreenToWorldY(380);
  Frames(2);
  EXPECT_EQ(boss.counter0, 0);
  EXPECT_EQ(boss.heading, 0);
  int transformFrame = -1;
  for (int i = 0; i < 600 && boss.phase == Stage1BossPatrol; ++i) {
    Frame(2.0);
    if (boss.phase == Stage1BossTransforming) transformFrame = i;
  }
  ASSERT_GE(transformFrame, 0);
  EXPECT_GT(WorldToScreenX(boss.posX), 520);
  EXPECT_EQ(boss.counter3, 9);
  for (int i = 0; i < 200 && boss.phase == Stage1BossTransforming; ++i) {
    gPlayerX = ScreenToWorldX(600);
    Frame(2.0);
    EXPECT_EQ(boss.parts1[kStage1BossThruster].state, 0);
    EXPECT_EQ(boss.hitKind, HitKindNone);
  }
  ASSERT_EQ(boss.phase, Stage1BossFighting);
  EXPECT_EQ(boss.frame, 3);
  EXPECT_EQ(boss.angle, 512);
  EXPECT_EQ(boss.counter2, 1);
  // The first target: the player held 100 px inside the screen on normal.
  EXPECT_DOUBLE_EQ(boss.aux1, ScreenToWorldX(540));
  EXPECT_DOUBLE_EQ(boss.aux2, ScreenToWorldY(300));
}

// The wings tear off on a shake longer than 62 frames once the view's left
// edge is past the stage's late threshold; the last shake's length counts.
TEST_F(BossPatrol, WingsTearOffOnALongShakeLateInTheStage) {
  struct Case {
    double viewLeft;
    int shakeLength;
    short difficulty;
    bool torn;
  };
  const Case cases[] = {
      {19321, 64, DifficultyNormal, true},  {19319, 64, DifficultyNormal, false},
      {19321, 62, DifficultyNormal, false}, {19321, 64, DifficultyHard, false},
      {19801, 64, DifficultyInsane, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.viewLeft << " " << c.shakeLength << " " << c.difficulty);
    SetUp();
    gDifficulty = c.difficulty;
    gCameraLeft = c.viewLeft;
    gCameraRight = c.viewLeft + 640;
    gScreenOffsetX = -c.viewLeft;
    Actor& boss = PatrollingBoss(80, 200);
    StartScreenShake(c.shakeLength);
    Frames(c.shakeLength + 10);  // long over: its length still counts
    for (const short w : {kStage1BossWingUpper, kStage1BossWingLower}) {
      EXPECT_EQ(boss.parts2[w].state == ActorStateDying, c.torn);
    }
  }
}

// Torn off, a wing flies off on its own while the boss patrols on.
TEST_F(BossPatrol, TornWingsFlyOffOnTheirOwn) {
  gCameraLeft = 20000;
  gCameraRight = 20640;
  gScreenOffsetX = -20000;
  Actor& boss = PatrollingBoss(80, 200);
  Frame();
  const ActorPart before = boss.parts2[kStage1BossWingUpper];
  StartScreenShake(64);
  Frame();
  const ActorPart& wing = boss.parts2[kStage1BossWingUpper];
  ASSERT_EQ(wing.state, ActorStateDying);
  Frames(10);
  EXPECT_EQ(boss.parts2[kStage1BossWingLower].state, ActorStateDying);
  EXPECT_NEAR(wing.posX - before.posX, 4.8 * 11, 1e-9);
  EXPECT_NEAR(wing.posY - before.posY, -4 * 11, 1e-9);
  EXPECT_EQ(boss.state, ActorStateActive);
}

// A re-aiming bullet flies 24 frames, brakes to a stop in 16, turns toward
// the player within the forward half-circle and speeds back up in 16.
TEST_F(BossPatrol, ReaimingBulletStopsAimsForwardAndFliesOn) {
  struct Case {
    int toPlayer;  // direction of the (far) player from where it stops
    int heading;   // after aiming
  };
  const Case cases[] = {
      {0, 0}, {100, 100}, {930, 930},  // inside the arc
      {256, 128}, {500, 128},          // below or behind and below: held at 128
      {530, 896}, {768, 896},          // behind and above, straight up: held at 896
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toPlayer);
    SetUp();
    const short slot = SpawnEnemyBullet(Stage1BulletTypeReaiming, 0, 3.2, 100, 200, 1);
    ASSERT_GE(slot, 0);
    const EnemyBullet& b = gEnemyBullets[slot];
    // About where it stops: 24 frames at 3.2, then 15 braking steps.
    gPlayerX = 100 + 24 * 3.2 + 24 + 20000 * gCosineTable[c.toPlayer];
    gPlayerY = 200 + 20000 * gSineTable[c.toPlayer];
    ClearSounds();
    int aimAge = -1;
    double previous = 3.2;
    for (int age = 1; age <= 80; ++age) {
      UpdateEnemyBullets();
      ASSERT_EQ(b.state, 2) << "age " << age;
      if (age == 1) {
        EXPECT_NE(gSoundEffectRequests[SoundEffectEnemyShot2], 0);
      }
      if (age < 24) {
        EXPECT_EQ(b.speed, 3.2);
        EXPECT_EQ(b.angle, 0);
      } else if (aimAge < 0 && b.work0 == 3) {
        aimAge = age;
        EXPECT_NEAR(b.speed, 0.2, 1e-9);  // aimed, and the first step back up
        EXPECT_NEAR(b.heading, c.heading, 1);
        EXPECT_EQ(b.angle, b.heading);
        EXPECT_EQ(b.animFrame, 7);
      } else if (aimAge < 0) {
        EXPECT_NEAR(previous - b.speed, 0.2, 1e-9) << "age " << age;
      }
      if (age == 24) {
        EXPECT_NEAR(b.posX, 100 + 24 * 3.2, 1e-9);
      }
      previous = b.speed;
    }
    EXPECT_NEAR(aimAge, 39, 1);
    EXPECT_NEAR(b.speed, 3.2, 1e-9);
    EXPECT_EQ(b.posY == 200, c.heading == 0);
  }
}

}  // namespace
}  // namespace stage1_boss_test
