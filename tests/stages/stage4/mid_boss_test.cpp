// Stage 4's mid-boss: the scroll stop at world x 11200 and the core that
// opens only then, the turret cycles with their silent fourth, its death
// (shot down or timed out) restarting the scroll at 8 and releasing the
// ram at death frame 80, the fire band it leaves at the screen's left edge
// with its random draws, and the pistons' burst shell.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "stages/stage4/mid_boss.h"
#include "stages/stage4/stage4_handlers.h"
#include "stages/stage4/stage4_types.h"
#include "tests/stages/stage4/boss_fixture.h"

namespace {

using stage4_boss_test::Stage4BossFixture;

class Stage4MidBossTest : public Stage4BossFixture {
 protected:
  // The mid-boss's cell centre, and a view 60 px short of the stop.
  static constexpr double kCellX = 10800;
  static constexpr double kCellY = 180;
  // The scroll stops once the view's right edge reaches this world x.
  static constexpr double kStopX = 11200;

  Actor& SpawnMidBoss() {
    SetView(kStopX - 700, 0);
    const short slot = SpawnA(Stage4PoolATypeMidBoss, kCellX, kCellY);
    Frame();
    return gActorPoolA[slot];
  }

  // Scrolls 2 px a frame until the view's right edge is at the stop.
  static void ScrollToTheStop() {
    while (ScreenToWorldX(640) < kStopX) Frame(2);
  }

  static ActorPart& Core(Actor& boss) { return boss.parts2[kStage4MidBossCore]; }
};

TEST_F(Stage4MidBossTest, SetUpAndParts) {
  Actor& boss = SpawnMidBoss();
  EXPECT_EQ(gActiveBossType, Stage4PoolATypeMidBoss);
  EXPECT_EQ(gMusicPhase, MusicTrackWarning);
  EXPECT_EQ(boss.state, ActorStateActive);
  EXPECT_DOUBLE_EQ(boss.posX, kCellX + 220);
  EXPECT_DOUBLE_EQ(boss.posY, kCellY + 20);
  EXPECT_EQ(boss.hitPoints, -1);
  EXPECT_EQ(boss.cullMarginX, -1);
  ASSERT_EQ(boss.partCount1, 7);
  ASSERT_EQ(boss.partCount2, 3);
  struct Expected {
    const ActorPart* part;
    int kind;
    double along, across;
  };
  const Expected parts[] = {
      {&boss.parts1[0], Stage4PartKindMidBossTurret, -100, -80},
      {&boss.parts1[3], Stage4PartKindMidBossTurret, -100, 80},
      {&boss.parts1[5], Stage4PartKindMidBossPiston, -100, 140},
      {&boss.parts1[6], Stage4PartKindMidBossBeacon, -60, 0},
      {&boss.parts2[0], Stage4PartKindMidBossCore, -20, 0},
      {&boss.parts2[2], Stage4PartKindMidBossHull, 0, 60},
  };
  for (const Expected& e : parts) {
    SCOPED_TRACE(e.kind);
    EXPECT_EQ(e.part->kind, e.kind);
    EXPECT_EQ(e.part->state, ActorStateActive);
    EXPECT_DOUBLE_EQ(e.part->posX, boss.posX + e.along);
    EXPECT_DOUBLE_EQ(e.part->posY, boss.posY + e.across);
  }
  // Nothing on the mid-boss can be damaged before its core opens.
  EXPECT_EQ(Core(boss).frame, 5);
  EXPECT_EQ(Core(boss).hitPoints, -1);
}

// Its triggers count from the stop; the core opens in about 15 frames
// from then and only then takes damage.
TEST_F(Stage4MidBossTest, StopsTheScrollAt11200AndOnlyThenOpensItsCore) {
  Actor& boss = SpawnMidBoss();
  while (ScreenToWorldX(640) + 2 < kStopX) {
    Frame(2);
    ASSERT_EQ(boss.frameCounter, 0);
    ASSERT_EQ(gScrollSpeedTarget, 1);
    ASSERT_EQ(Core(boss).frame, 5);
    ASSERT_EQ(Core(boss).hitPoints, -1);
  }
  Frame(2);
  ASSERT_GE(ScreenToWorldX(640), kStopX);
  EXPECT_EQ(gScrollSpeedTarget, 0);
  int opened = -1;
  for (int f = 1; f <= 30 && opened < 0; ++f) {
    Frame();
    EXPECT_EQ(gScrollSpeedTarget, 0);
    EXPECT_EQ(boss.frameCounter, f + 1);  // counted from the stop frame
    if (Core(boss).hitPoints > 0) opened = f;
  }
  EXPECT_GE(opened, 12);
  EXPECT_LE(opened, 15);
  EXPECT_EQ(Core(boss).frame, 0);
  EXPECT_EQ(Core(boss).hitPoints, 3500);  // power rank 0
  EXPECT_EQ(Core(boss).scoreValue, 3500);
}

// Each cycle fires the turrets down the row and back up; the fourth is
// silent, and from its last beat to the last beat of the fifth the idle
// turrets turn to face left instead of aiming.
TEST_F(Stage4MidBossTest, TurretCyclesWithASilentFourth) {
  Actor& boss = SpawnMidBoss();
  // Up and to the left: every turret aims well away from angle 512.
  gPlayerX = boss.posX - 300;
  gPlayerY = boss.posY - 190;
  ScrollToTheStop();
  ASSERT_EQ(boss.rankAtSpawn, 0);
  const short cycle = 572;  // 210 x 120 / 44 on normal
  std::array<std::vector<short>, 6> fired;
  bool restedBeforeFifth = false;
  while (boss.frameCounter < 6 * cycle) {
    Frame();
    const int n = boss.frameCounter / cycle;
    for (short t = 0; t < 4; ++t) {
      // Set by the body and stepped once by the turret in the same frame.
      if (boss.parts1[t].command == 2) fired[n].push_back(t);
    }
    if (boss.frameCounter == 4 * cycle + 27) {  // the fifth cycle's first beat
      restedBeforeFifth = true;
      for (short t = 0; t < 4; ++t) EXPECT_EQ(boss.parts1[t].angle, 512) << t;
    }
  }
  const std::vector<short> full = {0, 1, 2, 3, 3, 2, 1, 0};
  for (int n = 0; n < 6; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(fired[n], n == 3 ? std::vector<short>{} : full);
  }
  EXPECT_TRUE(restedBeforeFifth);
  // Aiming again after the fifth cycle.
  EXPECT_NE(boss.parts1[0].angle, 512);
}

// Shot down or timed out, it dies in place: three body explosions, the
// restart at 8 and the ram's flag at death frame 80, and the fire band
// once the view has left it 400 px behind.
TEST_F(Stage4MidBossTest, DeathRestartsTheScrollReleasesTheRamAndBringsTheFireBand) {
  struct Case {
    const char* name;
    bool timedOut;
  };
  for (const Case c : {Case{"shot down", false}, Case{"timed out", true}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    Actor& boss = SpawnMidBoss();
    const short slot = static_cast<short>(&boss - gActorPoolA);
    ScrollToTheStop();
    Frames(20);
    ASSERT_GT(Core(boss).hitPoints, 0);
    if (c.timedOut) {
      // Left alone, the core starts closing after its 4000th frame and
      // blows up 180 frames later, with the shockwave.
      while (Core(boss).state == ActorStateActive) {
        Frame();
        ASSERT_LT(Core(boss).frameCounter, 4000 + 182);
      }
      EXPECT_EQ(Core(boss).command, 181);
      EXPECT_EQ(Core(boss).frame, 5);
      EXPECT_EQ(Core(boss).state, ActorStateDying);
      Frame();
      EXPECT_EQ(boss.state, ActorStateDestroyed);
    } else {
      ASSERT_GT(DamagePart(boss.parts2, kStage4MidBossCore, Core(boss).hitPoints + 1), 0);
      Frame();
      // Dying, and destroyed once more by its turrets, pistons and beacon.
      EXPECT_EQ(boss.state, ActorStateDestroyed);
    }
    int shockwaves = 0;
    for (const Effect& e : gEffects) shockwaves += e.state != 0 && e.type == EffectTypeShockwave;
    EXPECT_EQ(shockwaves, 1);
    for (short i = 0; i < 7; ++i) EXPECT_EQ(boss.parts1[i].state, 0) << i;
    // The body's count of 80 runs from the third of its explosions (the
    // timed-out core blows up a frame earlier in its own call).
    for (int f = c.timedOut ? 3 : 2; f <= 82; ++f) {
      Frame();
      ASSERT_EQ(gStageWorkA[kStage4WorkMidBossDead], 0) << f;
      ASSERT_EQ(gScrollSpeedTarget, 0) << f;
    }
    Frame();
    EXPECT_EQ(boss.frameCounter, 80);
    EXPECT_EQ(gStageWorkA[kStage4WorkMidBossDead], 1);
    EXPECT_EQ(gScrollSpeedTarget, 8);
    // The hull halves drift apart while it dies.
    EXPECT_LT(boss.parts2[kStage4MidBossHull0].posY, boss.posY - 60);
    EXPECT_GT(boss.parts2[kStage4MidBossHull0 + 1].posY, boss.posY + 60);
    ASSERT_EQ(CountActors(gActorPoolA, kPoolACount, Stage4PoolATypeEdgeFireBand), 0);
    while (gActorPoolA[slot].type == Stage4PoolATypeMidBoss && gActorPoolA[slot].state != 0) {
      ASSERT_GE(WorldToScreenX(boss.posX), -400 - 8);
      ASSERT_EQ(CountActors(gActorPoolA, kPoolACount, Stage4PoolATypeEdgeFireBand), 0);
      Frame(8);
    }
    EXPECT_LT(WorldToScreenX(kCellX + 220), -400);
    EXPECT_EQ(CountActors(gActorPoolA, kPoolACount, Stage4PoolATypeMidBoss), 0);
    ASSERT_EQ(CountActors(gActorPoolA, kPoolACount, Stage4PoolATypeEdgeFireBand), 1);
  }
}

// ---- Fire band ------------------------------------------------------------

class Stage4FireBandTest : public Stage4BossFixture {
 protected:
  static Actor& SpawnBand() {
    const short slot = SpawnActorA(0, 0, Stage4PoolATypeEdgeFireBand, 0, -1, 1);
    EXPECT_GE(slot, 0);
    return gActorPoolA[slot];
  }
};

// It slides in from screen x -240 at 0.8 px a frame, then sways between
// -100 and -60; nothing ends it; it starts the red pulse.
TEST_F(Stage4FireBandTest, SlidesInSwaysAndStays) {
  SetView(5000, 40);
  Actor& band = SpawnBand();
  Frame();
  EXPECT_EQ(gRedFlashStep, 4);
  EXPECT_EQ(band.hitKind, HitKindNone);
  EXPECT_EQ(band.blend, 511);
  EXPECT_DOUBLE_EQ(band.aux1, -240 + 0.8);
  EXPECT_DOUBLE_EQ(band.posX, ScreenToWorldX(-240 + 0.8));
  EXPECT_DOUBLE_EQ(band.posY, ScreenToWorldY(240));
  double lowest = 0, highest = -1000;
  for (int f = 0; f < 600; ++f) {
    Frame(1);
    if (band.counter0 == 1) {
      lowest = std::min(lowest, band.aux1);
      highest = std::max(highest, band.aux1);
    }
    EXPECT_NEAR(WorldToScreenX(band.posX), band.aux1, 1e-6);
  }
  EXPECT_DOUBLE_EQ(lowest, -100);
  EXPECT_DOUBLE_EQ(highest, -60);
  // Neither the stage clear nor a shockwave ends it.
  gStageClearTimer = 10;
  Frame();
  gStageClearTimer = 0;
  gClearBulletsFlag = 1;
  Frame();
  gClearBulletsFlag = 0;
  EXPECT_EQ(band.state, ActorStateActive);
}

// Each explosion draws x then y, even when the point is off the view and
// nothing is spawned: large at frame % 32 == 7, medium at % 16 == 6, small
// at % 16 == 10.
TEST_F(Stage4FireBandTest, DrawsXThenYForEveryExplosion) {
  Actor& band = SpawnBand();
  SeedRuntimeRandom(1);
  // Frames 0..39: still sliding in, every point far left of the view.
  Frames(40);
  EXPECT_EQ(band.frameCounter, 39);
  for (const Effect& e : gEffects) EXPECT_EQ(e.state, 0);
  // Events at 6, 7, 10, 22, 26, 38 and 39: two draws each.
  EXPECT_EQ(engine_test::DrawsSinceSeed(1), 14);

  // Fully in: a large explosion where the two draws put it.
  while (band.counter0 == 0 || band.frameCounter % 32 != 6) Frame();
  for (Effect& e : gEffects) e.state = 0;
  SeedRuntimeRandom(77);
  Frame();
  uint32_t state = 77;
  const double x = ScreenToWorldX(band.aux1) + 20 + engine_test::NextDraw(state) % 80;
  const double y = ScreenToWorldY(240) - 240 + engine_test::NextDraw(state) % 481;
  const bool onView = !IsOffView(x, y, 60, 0);
  EXPECT_TRUE(onView);
  int centres = 0;
  for (const Effect& e : gEffects) {
    centres += e.state != 0 && e.type == EffectTypeExplosionLarge && e.posX == x && e.posY == y;
  }
  EXPECT_EQ(centres, onView ? 1 : 0);
}

// ---- Burst shell ------------------------------------------------------------

// Whatever stops it, it bursts once into three fragments at 2/3 of its
// speed from where its last flying frame began: down and forward when
// above screen y 200, up and forward below.
TEST_F(Stage4MidBossTest, BurstShellFansByItsHeight) {
  struct Case {
    double y;
    std::array<int, 3> angles;
  };
  for (const Case& c : {Case{120, {0, 128, 256}}, Case{300, {768, 896, 0}}}) {
    SCOPED_TRACE(c.y);
    SetUp();
    const short slot = SpawnEnemyBullet(Stage4BulletTypeBurstShell, 384, 3.0, 320, c.y, 1);
    ASSERT_GE(slot, 0);
    Frames(3);
    const EnemyBullet& shell = gEnemyBullets[slot];
    ASSERT_EQ(shell.state, 2);
    EXPECT_EQ(shell.hitRadius[0], 10);
    const double lastX = shell.posX, lastY = shell.posY;
    gClearBulletsFlag = 1;  // a shockwave cancels it after this update
    Frame();
    gClearBulletsFlag = 0;
    ASSERT_EQ(CountBullets(Stage4BulletTypePlain), 0);
    Frame();
    std::vector<std::array<double, 4>> fragments;
    for (const EnemyBullet& b : gEnemyBullets) {
      if (b.state != 0 && b.type == Stage4BulletTypePlain) {
        fragments.push_back({static_cast<double>(b.heading), b.speed, b.posX - b.velX, b.posY - b.velY});
      }
    }
    ASSERT_EQ(fragments.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      const int a = c.angles[i];
      EXPECT_EQ(fragments[i][0], a);
      EXPECT_DOUBLE_EQ(fragments[i][1], 2.0);
      EXPECT_NEAR(fragments[i][2], lastX + 4 * gCosineTable[a], 1e-9);
      EXPECT_NEAR(fragments[i][3], lastY + 4 * gSineTable[a], 1e-9);
    }
    Frames(10);
    EXPECT_EQ(CountBullets(Stage4BulletTypePlain), 3);
  }
}

}  // namespace
