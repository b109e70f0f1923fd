// The stage-2 boss: its entry from the right, the hops of its fighting
// phase with the fire from body, panels, arms and nose gun, the ram with the
// claws' homing bullets, the core that opens once and times out after the
// fifth ram, the kill, and the 80-frame death that hands over to the stage
// clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/collisions.h"
#include "engine/rank_score.h"
#include "stages/common/boss_protocol.h"
#include "stages/stage2/stage2_types.h"
#include "tests/stages/stage2/boss_fixture.h"

namespace stage2_boss_test {
namespace {

using Stage2BossTest = Stage2BossFixture;

ActorPart& Core(Actor& boss) { return boss.parts2[kStage2BossCore]; }

void ClearBullets() {
  for (EnemyBullet& b : gEnemyBullets) b.state = 0;
}

// Set up 180 px right of and 20 px below its map cell, it flies left at
// 6.4 and brakes by 0.2 once left of screen x 620; the fight begins when the
// speed is spent, however long the flight in took. The core stays shut
// through the entry and opens once, in 4-frame steps, from the 97th frame
// after its set-up.
TEST_F(Stage2BossTest, EntersFromTheRightThenOpensItsCoreOnce) {
  for (const double spawnX : {700.0, 1400.0}) {
    SCOPED_TRACE(spawnX);
    SetUp();
    Actor& boss = SpawnBoss(spawnX, 180);
    EXPECT_DOUBLE_EQ(boss.posX, ScreenToWorldX(spawnX + 180));
    EXPECT_DOUBLE_EQ(boss.posY, ScreenToWorldY(200));
    EXPECT_EQ(gActiveBossType, Stage2PoolATypeBoss);
    EXPECT_EQ(gMusicPhase, MusicTrackWarning);
    EXPECT_EQ(boss.hitPoints, -1);
    EXPECT_EQ(boss.cullMarginX, -1);
    EXPECT_EQ(boss.parts2[kStage2BossForearmUpper].linkedPart, kStage2BossArmUpper);
    EXPECT_EQ(boss.parts2[kStage2BossForearmLower].linkedPart, kStage2BossArmLower);

    int frames = 0;
    double lastX = boss.posX;
    while (boss.phase != Stage2BossFighting && frames < 600) {
      Frame();
      ++frames;
      const double step = lastX - boss.posX;
      lastX = boss.posX;
      if (boss.phase == Stage2BossFighting) break;
      if (WorldToScreenX(boss.posX + step) >= 620) {
        EXPECT_NEAR(step, 6.4, 1e-9) << frames;
      }
      EXPECT_EQ(Core(boss).frame, 5);
      EXPECT_EQ(Core(boss).hitPoints, -1);
    }
    ASSERT_EQ(boss.phase, Stage2BossFighting);
    EXPECT_DOUBLE_EQ(boss.speed, 0);
    EXPECT_LT(WorldToScreenX(boss.posX), 620);
    // 32 braking frames after the crossing of 620.
    EXPECT_NEAR(frames, (spawnX + 180 - 620) / 6.4 + 32, 2);
    EXPECT_EQ(boss.frameCounter, 0);

    int openedAt = -1;
    for (int i = 0; i < 200 && openedAt < 0; ++i) {
      const int frameBefore = Core(boss).frame;
      Frame();
      if (Core(boss).hitPoints > 0) {
        openedAt = Core(boss).frameCounter;
        EXPECT_EQ(frameBefore, 1);
        EXPECT_EQ(Core(boss).frame, 0);
      }
    }
    EXPECT_GT(openedAt, 96);
    EXPECT_LE(openedAt, std::max(97 + 20, frames + 20 + 1));
    EXPECT_EQ(Core(boss).hitPoints, 4200);
    EXPECT_EQ(Core(boss).maxHitPoints, 4200);
    EXPECT_EQ(Core(boss).scoreValue, 4200);
  }
}

// The first hop of a fighting phase is a pause of the hop interval (48,
// scaled by rank); each later one moves 100 px toward the player's height, and on
// its 4th standing frame the four panels and both arms fire their twin
// bullets and the body and arms their large ones. The nose gun's fan of
// five goes with every hop set after the fight's 80th frame, except on easy
// at a time rank of 133 or less.
TEST_F(Stage2BossTest, HopsTowardThePlayerAndFiresAfterEachHop) {
  struct Case {
    short difficulty;
    short timeRank;
    bool playerAbove;
    bool noseGunFires;
    short interval;  // 48 x 120 / (rank / k + c): normal (6, 44), easy (9, 26)
  };
  const Case cases[] = {
      {DifficultyNormal, 0, true, true, 130},
      {DifficultyNormal, 0, false, true, 130},
      {DifficultyEasy, 133, true, false, 144},
      {DifficultyEasy, 134, true, true, 144},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.difficulty << " " << c.timeRank << " " << c.playerAbove);
    SetUp();
    gDifficulty = c.difficulty;
    gTimeRank = c.timeRank;
    Actor& boss = FightingBoss();
    // Room on the screen for two hops.
    boss.posY = ScreenToWorldY(c.playerAbove ? 330 : 70);
    const double sign = c.playerAbove ? -1 : 1;
    ASSERT_EQ(boss.rankAtSpawn, c.timeRank);
    const short interval = c.interval;
    // The pause.
    const double y0 = boss.posY;
    for (int i = 0; i < interval; ++i) {
      gPlayerY = boss.posY + 150 * sign;
      Frame();
      EXPECT_DOUBLE_EQ(boss.posY, y0);
    }
    EXPECT_EQ(boss.counter2, 1);
    EXPECT_EQ(CountBullets(BulletTypeTwin) + CountBullets(BulletTypeLarge), 0);
    // The pause outlasts the fight's 80th frame: the first hop brings the
    // nose gun's fan.
    ASSERT_GT(boss.counter0, 80);
    // Two hops: toward the target at up to 3.2 a frame, braking past it.
    for (int hop = 1; hop <= 2; ++hop) {
      SCOPED_TRACE(hop);
      const double from = boss.posY;
      ClearBullets();
      Frame();  // the hop is set
      EXPECT_EQ(boss.aux2, 100 * sign);
      EXPECT_DOUBLE_EQ(boss.aux1, from + 100 * sign);
      EXPECT_EQ(CountBullets(BulletTypeSmallRound), c.noseGunFires ? 5 : 0);
      while (boss.velY != 0 || boss.counter1 == 1) {
        EXPECT_LE(AbsoluteValue(boss.velY), 3.2);
        Frame();
      }
      EXPECT_GE((boss.posY - from) * sign, 100);
      EXPECT_LT((boss.posY - from) * sign, 130);
      // Standing: it fires on its 4th frame (all on the screen after the
      // first hop).
      ClearBullets();
      while (boss.counter1 < 4) Frame();
      if (hop == 1) {
        EXPECT_EQ(CountBullets(BulletTypeTwin), 6);
        EXPECT_EQ(CountBullets(BulletTypeLarge), 4);
      } else {
        EXPECT_GT(CountBullets(BulletTypeLarge), 0);
      }
      while (boss.counter1 != 0) Frame();
      EXPECT_EQ(boss.counter2, hop + 1);
    }
  }
}

// After 400 fight frames it stops; the forearms swing out and start the
// ram; it charges off the left edge, lines up with the player off screen
// (taking the player's height at once on the rightward leg while counter0
// is below 70 + 5 x difficulty), charges off the right edge, and the claws
// and arms bring it back to a fresh fighting phase. Only at full ramming
// speed do the claw guns throw homing bullets.
TEST_F(Stage2BossTest, RamsAcrossTheScreenAndReturns) {
  for (const short difficulty : {DifficultyNormal, DifficultyHard}) {
    SCOPED_TRACE(difficulty);
    SetUp();
    gDifficulty = difficulty;
    Actor& boss = FightingBoss();
    std::vector<int> phases = {boss.phase};
    double leftmost = 1e9;
    double rightmost = -1e9;
    int lastFollowed = -1;
    bool threwSlowly = false;
    int thrown = 0;
    for (int i = 0; i < 3000 && !(phases.size() > 1 && boss.phase == Stage2BossFighting); ++i) {
      gPlayerY = ScreenToWorldY(150 + i * 0.01);
      const int relaunch = CountBullets(Stage2BulletTypeHomingRelaunch);
      Frame();
      if (boss.phase != phases.back()) phases.push_back(boss.phase);
      const int added = CountBullets(Stage2BulletTypeHomingRelaunch) - relaunch;
      thrown += added;
      if (added > 0 && (boss.phase != Stage2BossRamming || AbsoluteValue(boss.velX) < 12)) threwSlowly = true;
      leftmost = std::min(leftmost, WorldToScreenX(boss.posX));
      rightmost = std::max(rightmost, WorldToScreenX(boss.posX));
      if (boss.phase == Stage2BossRamming) {
        if (boss.counter1 == 1 && boss.posY == gPlayerY) lastFollowed = boss.counter0;
      }
    }
    const std::vector<int> expected = {Stage2BossFighting, Stage2BossStopping, Stage2BossRamming,
                                       Stage2BossBack, Stage2BossClawsReturned, Stage2BossFighting};
    EXPECT_EQ(phases, expected);
    EXPECT_EQ(boss.counter3, 1);
    EXPECT_LT(leftmost, -120);
    EXPECT_GT(rightmost, 640);
    EXPECT_EQ(lastFollowed, 70 + 5 * difficulty - 1);
    EXPECT_GT(thrown, 0);
    EXPECT_FALSE(threwSlowly);
    // Back home: arms, forearms and claw guns in their places.
    EXPECT_DOUBLE_EQ(boss.parts2[kStage2BossArmUpper].offsetAcross, -108);
    EXPECT_EQ(boss.parts2[kStage2BossClawGunLower].baseAngle, 0);
    EXPECT_DOUBLE_EQ(boss.parts2[kStage2BossClawGunLower].offsetAcross, 32);
  }
}

// Thrown spinning, the bullet flies 24 frames, brakes to a stop by a 32nd
// of its speed a frame, turns toward the player by 8 a frame, and past age
// 160 relaunches at twice its first speed where it aims.
TEST_F(Stage2BossTest, HomingBulletStopsAimsAndRelaunchesAtTwiceItsSpeed) {
  gPlayerX = ScreenToWorldX(100);
  gPlayerY = ScreenToWorldY(300);
  const short slot = SpawnEnemyBullet(Stage2BulletTypeHomingRelaunch, kAngleDown, 3.2,
                                      ScreenToWorldX(400), ScreenToWorldY(100), 1);
  ASSERT_GE(slot, 0);
  EnemyBullet& b = gEnemyBullets[slot];
  int lastAngle = -1;
  bool relaunched = false;
  while (b.state != 0 && b.age < 200) {
    const double speed = b.speed;
    const int work = b.work0;
    Frame();
    if (b.state == 0) break;
    if (b.age <= 23 && b.age > 0) {
      EXPECT_DOUBLE_EQ(b.speed, 3.2);
      if (lastAngle >= 0) {
        EXPECT_EQ(b.angle, (lastAngle + 133) % 1024);
      }
    }
    if (work == 1 && b.work0 == 1) {
      EXPECT_NEAR(b.speed, speed - 0.1, 1e-9);
    }
    if (b.work0 == 3 && !relaunched) {
      relaunched = true;
      EXPECT_EQ(b.age, 161);
      EXPECT_DOUBLE_EQ(b.speed, 6.4);
      EXPECT_EQ(b.heading, b.angle);
      EXPECT_EQ(b.angle, AngleToPoint(b.posX, b.posY, gPlayerX, gPlayerY));
    }
    lastAngle = b.angle;
  }
  EXPECT_TRUE(relaunched);
}

// Nothing but the open core takes damage.
TEST_F(Stage2BossTest, OnlyTheOpenCoreTakesDamage) {
  Actor& boss = FightingBoss();
  while (Core(boss).hitPoints < 0) Frame();
  EXPECT_EQ(DamageActor(gActorPoolA, static_cast<short>(&boss - gActorPoolA), 50), 0);
  for (short i = 0; i < boss.partCount1; ++i) EXPECT_EQ(DamagePart(boss.parts1, i, 50), 0) << i;
  for (short i = 1; i < boss.partCount2; ++i) EXPECT_EQ(DamagePart(boss.parts2, i, 50), 0) << i;
  DamagePart(boss.parts2, kStage2BossCore, 50);
  EXPECT_EQ(Core(boss).hitPoints, 4150);
  // It keeps what it has left through a whole ram.
  RunUntilPhase(boss, Stage2BossStopping);
  RunUntilPhase(boss, Stage2BossFighting);
  EXPECT_EQ(Core(boss).hitPoints, 4150);
  EXPECT_EQ(Core(boss).frame, 0);
}

// Not shot down, the core is told to time out in the first fighting frame
// after the fifth ram, shuts within 20 frames and destroys itself 181
// frames after the command, with no score and no unlock. The boss's death
// starts twice (the nose gun takes the dying state and bursts), and 80
// frames after the second start the boss frees itself and the stage-clear
// countdown begins; a core the player destroyed drops the unlock item then.
TEST_F(Stage2BossTest, CoreTimesOutAfterTheFifthRamOrIsKilledThenTheBossHandsOver) {
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed);
    SetUp();
    Actor& boss = FightingBoss();
    ActorPart& core = Core(boss);
    const int scoreBefore = gScore;
    int destroyedAt = -1;
    int commandAt = -1;
    int stops = 0;
    int frame = 0;
    for (; frame < 20000 && boss.state == ActorStateActive; ++frame) {
      const int phase = boss.phase;
      Frame();
      if (phase != Stage2BossStopping && boss.phase == Stage2BossStopping) ++stops;
      if (commandAt < 0 && core.command >= 1) {
        commandAt = frame;
        EXPECT_EQ(boss.counter3, 5);
        EXPECT_EQ(boss.phase, Stage2BossFighting);
      }
      if (commandAt >= 0 && frame == commandAt + 20) {
        EXPECT_EQ(core.frame, 5);
        EXPECT_EQ(core.hitPoints, -1);
      }
      if (killed && core.hitPoints > 0) {
        ASSERT_GT(DamagePart(boss.parts2, kStage2BossCore, core.hitPoints + 1), 0);
        EXPECT_EQ(gUnlockCode, 8);  // stage 2's code, the core's value taken
      }
    }
    destroyedAt = frame;
    ASSERT_EQ(boss.state, ActorStateDestroyed);
    if (killed) {
      EXPECT_EQ(stops, 0);
    } else {
      EXPECT_EQ(stops, 5);
      EXPECT_EQ(destroyedAt - commandAt, 180);
      EXPECT_EQ(gScore, scoreBefore);
      EXPECT_EQ(gUnlockCode, -1);
    }
    // The arms, claws and core burst with it in that frame.
    for (short i = kStage2BossArmUpper; i < kStage2BossParts2; ++i) {
      EXPECT_NE(boss.parts2[i].state, ActorStateActive) << i;
    }
    Frame();
    EXPECT_EQ(boss.state, ActorStateDestroyed);  // the nose gun burst: a second start
    EXPECT_EQ(boss.parts1[kStage2BossNoseGun].state, 0);
    for (int dying = 0; dying < kBossDeathFrames; ++dying) {
      Frame();
      ASSERT_EQ(boss.state, ActorStateDying) << dying;
      EXPECT_EQ(gStageClearTimer, 0);
    }
    Frame();
    EXPECT_FALSE(BossAlive());
    EXPECT_EQ(gStageClearTimer, 2);
    EXPECT_EQ(gMusicPhase, MusicTrackNone);
    EXPECT_EQ(gScreenShake.duration, 60);
    EXPECT_EQ(CountItems(ItemUnlock), killed ? 1 : 0);
    EXPECT_EQ(gActiveBossType, Stage2PoolATypeBoss);
  }
}

}  // namespace
}  // namespace stage2_boss_test
