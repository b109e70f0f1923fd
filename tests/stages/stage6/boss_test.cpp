// Stage 6's boss body and its cores, shell and lamps on an empty world:
// the scroll stop, the side cores waking, the shell breaking, the final
// phase and the hand-off to the stage clear.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/items.h"
#include "engine/rank_score.h"
#include "engine/stage_script.h"
#include "shell/game_state.h"
#include "stages/stage6/boss.h"
#include "stages/stage6/stage6_types.h"
#include "tests/engine_test_support.h"
#include "tests/support/boss_fight.h"

namespace {

// The boss's cell: the body sits 162 px right of and 20 px below it.
constexpr double kCellX = 14500;
constexpr double kCellY = 220;
constexpr double kBodyX = kCellX + 162;
constexpr double kBodyY = kCellY + 20;
// The view with its right edge where the boss stops the scroll.
constexpr double kStopLeft = 14800 - 640;

class Stage6BossTest : public BossFightTest {
 protected:
  void SetUp() override {
    StartFight(6, 200);
    gMusicPhase = MusicTrackMain;
    gScrollSpeedTarget = 1;
    engine_test::PlaceView(kStopLeft, 40);
    gPlayerX = kStopLeft + 100;
  }

  static void Frame() {
    gScrollStepX = gScrollStepY = 0;
    ClearSounds();
    RunWalks();
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  // The boss after its set-up frame.
  Actor& SpawnBoss(short difficulty = DifficultyNormal) {
    gDifficulty = difficulty;
    slot_ = SpawnActorA(kCellX, kCellY, Stage6PoolATypeBoss, 0, -1, 0);
    EXPECT_GE(slot_, 0);
    Frame();
    return Boss();
  }

  Actor& Boss() const { return gActorPoolA[slot_]; }
  ActorPart& Core() const { return Boss().parts1[kStage6BossMainCore]; }
  ActorPart& Part(short index) const { return Boss().parts2[index]; }

  // Side cores and hatch gone: the shell phase runs from the next frame.
  void SkipToShell() {
    for (short i : {kStage6BossUpperSideCore, kStage6BossLowerSideCore, kStage6BossHatch}) {
      Part(i).state = ActorStateFree;
    }
    Frame();
  }

  static void ClearEffects() {
    for (Effect& e : gEffects) e.state = 0;
  }

  static int CountA(int type) {
    int n = 0;
    for (const Actor& a : gActorPoolA) n += a.state != 0 && a.type == type;
    return n;
  }

  static bool HasEffectAt(int type, double x, double y) {
    for (const Effect& e : gEffects) {
      if (e.state != 0 && e.type == type && std::abs(e.posX - x) < 1e-6 && std::abs(e.posY - y) < 1e-6) {
        return true;
      }
    }
    return false;
  }

  short slot_ = -1;
};

TEST_F(Stage6BossTest, SetUpPlacesTheBodyAndWritesTheOrdersOnlyOnTheStagesMusic) {
  gStageWorkA[kStage6WorkArmFireBase] = 30;
  Actor& boss = SpawnBoss();
  EXPECT_EQ(boss.state, ActorStateActive);
  EXPECT_DOUBLE_EQ(boss.posX, kBodyX);
  EXPECT_DOUBLE_EQ(boss.posY, kBodyY);
  EXPECT_EQ(boss.hitPoints, -1);
  EXPECT_EQ(boss.partCount1, kStage6BossParts1Easy);
  EXPECT_EQ(gMusicPhase, MusicTrackWarning);
  EXPECT_EQ(gStageWorkA[kStage6WorkBossFight], 1);
  EXPECT_EQ(gStageWorkA[kStage6WorkCrawlerPhase], 1);
  EXPECT_EQ(gStageWorkA[kStage6WorkArmFireBase], 0);
  EXPECT_EQ(gActiveBossType, -1);

  // A second body, while the boss music plays, leaves the orders alone.
  gStageWorkA[kStage6WorkBossFight] = 0;
  gMusicPhase = MusicTrackBoss;
  Actor& second = SpawnBoss(DifficultyHard);
  EXPECT_EQ(second.partCount1, kStage6BossParts1Hard);
  EXPECT_EQ(gStageWorkA[kStage6WorkBossFight], 0);
  EXPECT_EQ(gMusicPhase, MusicTrackBoss);
}

TEST_F(Stage6BossTest, StopsTheScrollAtTheRightEdge14800) {
  struct Case {
    double rightEdge, target, targetAfter;
    bool bar;
  };
  const Case cases[] = {
      {14800, 1.0, 0, true},    {14800, 0.5, 0, true},    {14900, 1.0, 0, true},
      {14800, 0, 0, false},     {14800, 1.5, 1.5, false}, {14800, 3, 3, false},
      {14799, 1.0, 1.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "right " << c.rightEdge << " target " << c.target);
    SetUp();
    SpawnBoss();
    engine_test::PlaceView(c.rightEdge - 640, 40);
    gScrollSpeedTarget = c.target;
    Frame();
    EXPECT_EQ(gScrollSpeedTarget, c.targetAfter);
    EXPECT_EQ(CountA(Stage6PoolATypeRotatingGunBar), c.bar ? 1 : 0);
  }
}

TEST_F(Stage6BossTest, SideCoresWakeLeftOfScreen560AndOpen) {
  // The side cores sit 33 px left of the body's x.
  const double coreX = kBodyX - 33;
  engine_test::PlaceView(coreX - 560, 40);
  SpawnBoss();
  Frames(10);
  for (short i : {kStage6BossUpperSideCore, kStage6BossLowerSideCore}) {
    EXPECT_EQ(Part(i).command, kStage6CoreAsleep);
    EXPECT_EQ(Part(i).hitPoints, -1);
    EXPECT_EQ(Part(i).frame, 5);
  }
  engine_test::PlaceView(coreX - 559, 40);
  Frame();
  for (short i : {kStage6BossUpperSideCore, kStage6BossLowerSideCore}) {
    EXPECT_EQ(Part(i).command, kStage6CoreAwake);
    EXPECT_EQ(Part(i).hitPoints, ScaleHitPoints(4200));
    EXPECT_EQ(Part(i).scoreValue, ScaleHitPoints(4200));
  }
  Frames(18);
  EXPECT_EQ(Part(kStage6BossUpperSideCore).frame, 1);
  Frame();
  EXPECT_EQ(Part(kStage6BossUpperSideCore).frame, 0);
  EXPECT_EQ(Part(kStage6BossUpperSideCore).command, kStage6CoreOpen);
}

// After the boss's frame 3000 an open side core closes and dies 180
// frames later; with both dead the gun bar is sent away and the hatch
// opens.
TEST_F(Stage6BossTest, SideCoresTimeOutAndTheHatchOpens) {
  Actor& boss = SpawnBoss();
  Frames(30);
  ASSERT_EQ(Part(kStage6BossUpperSideCore).command, kStage6CoreOpen);
  boss.frameCounter = 3000;
  Frame();
  EXPECT_EQ(Part(kStage6BossUpperSideCore).command, kStage6CoreCloseNow + 1);
  Frames(178);
  EXPECT_EQ(Part(kStage6BossUpperSideCore).state, ActorStateActive);
  EXPECT_EQ(Part(kStage6BossUpperSideCore).hitPoints, -1);
  Frame();
  EXPECT_EQ(Part(kStage6BossUpperSideCore).state, ActorStateDying);
  EXPECT_EQ(Part(kStage6BossLowerSideCore).state, ActorStateDying);
  EXPECT_EQ(gStageWorkA[kStage6WorkBossFight], 1);
  Frame();
  EXPECT_EQ(Part(kStage6BossUpperSideCore).state, ActorStateFree);
  EXPECT_EQ(Part(kStage6BossLowerSideCore).state, ActorStateFree);
  EXPECT_EQ(gStageWorkA[kStage6WorkBossFight], 0);
  EXPECT_GT(Part(kStage6BossHatch).command, 0);
  // Open after 180 frames of the hatch's count; then the shell phase.
  Frames(177);
  EXPECT_EQ(Part(kStage6BossHatch).state, ActorStateActive);
  Frame();
  EXPECT_EQ(Part(kStage6BossHatch).state, ActorStateFree);
  Frame();
  EXPECT_EQ(gStageWorkA[kStage6WorkCrawlerPhase], 2);
  EXPECT_EQ(CountA(Stage6PoolATypeFloorMissileCrawler), 1);
  EXPECT_EQ(CountA(Stage6PoolATypeCeilingMissileCrawler), 1);
  EXPECT_EQ(Core().command, kStage6CoreAwake);
}

TEST_F(Stage6BossTest, ShellBreaksAtHalfOrTwoThirdsOfTheCore) {
  struct Case {
    short difficulty;
    int hitPoints;
    int openFrames;
    bool breaks;
  };
  // Maximum 15000 on normal (breaks below 7500), 22500 on hard (below
  // 15000); 3000 frames after the core opened it breaks anyway.
  const Case cases[] = {
      {DifficultyNormal, 7500, 0, false},   {DifficultyNormal, 7499, 0, true},
      {DifficultyNormal, 14999, 0, false},  {DifficultyHard, 15000, 0, false},
      {DifficultyHard, 14999, 0, true},     {DifficultyNormal, 15000, 3000, false},
      {DifficultyNormal, 15000, 3001, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " hp " << c.hitPoints << " open "
                                    << c.openFrames);
    SetUp();
    SpawnBoss(c.difficulty);
    SkipToShell();
    ASSERT_EQ(Core().command, kStage6CoreAwake);
    ASSERT_EQ(Core().maxHitPoints, c.difficulty == DifficultyHard ? 22500 : 15000);
    Core().hitPoints = c.hitPoints;
    Core().counter0 = static_cast<int16_t>(c.openFrames);
    Frame();
    EXPECT_EQ(Part(kStage6BossShell).state, c.breaks ? ActorStateDying : ActorStateActive);
    EXPECT_EQ(Core().hitKind, c.breaks ? HitKindNone : HitKindShootableHarmful);
    EXPECT_EQ(gStageWorkA[kStage6WorkCrawlerPhase], c.breaks ? 0 : 2);
  }
}

// Every 16 frames of the break a huge explosion at a random point of the
// shell (y offset drawn first), then the shockwave and the shell is gone.
TEST_F(Stage6BossTest, ShellBreakDrawsDyThenDxEvery16Frames) {
  SpawnBoss();
  SkipToShell();
  ActorPart& shell = Part(kStage6BossShell);
  shell.state = ActorStateDestroyed;
  const double x = shell.posX;
  const double y = shell.posY;
  constexpr uint32_t kSeed = 5;
  uint32_t state = kSeed;
  const int dy = engine_test::NextDraw(state) % 201 - 100;
  const int dx = engine_test::NextDraw(state) % 201 - 100;
  ASSERT_NE(dx, dy);
  for (int count = 0; count <= 160; ++count) {
    SCOPED_TRACE(testing::Message() << "count " << count);
    ClearEffects();
    SeedRuntimeRandom(kSeed);
    Frame();
    ASSERT_EQ(shell.state, ActorStateDying);
    ASSERT_EQ(shell.frameCounter, count);
    EXPECT_EQ(HasEffectAt(EffectTypeExplosionLarge, x + dx, y + dy), count % 16 == 0);
  }
  ClearEffects();
  Frame();
  EXPECT_EQ(shell.state, ActorStateFree);
  EXPECT_TRUE(HasEffectAt(EffectTypeShockwave, x, y));
}

TEST_F(Stage6BossTest, ArmPhaseOnHardEndsAtAThirdOfTheCore) {
  struct Case {
    short difficulty;
    int hitPoints;
    bool armsBreak;
  };
  const Case cases[] = {
      {DifficultyNormal, 100, false},
      {DifficultyHard, 7500, false},
      {DifficultyHard, 7499, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " hp " << c.hitPoints);
    SetUp();
    SpawnBoss(c.difficulty);
    SkipToShell();
    Part(kStage6BossShell).state = ActorStateFree;
    // The arms' own set-up has made them active.
    Part(kStage6BossUpperCrusherArm).state = Part(kStage6BossLowerCrusherArm).state = ActorStateActive;
    Core().hitPoints = Core().maxHitPoints;
    Frame();
    EXPECT_EQ(Part(kStage6BossUpperCrusherArm).command, kStage6BossGo);
    EXPECT_EQ(Core().hitKind, HitKindShootableHarmful);
    Core().hitPoints = c.hitPoints;
    ClearEffects();
    Frame();
    for (short i : {kStage6BossUpperCrusherArm, kStage6BossLowerCrusherArm}) {
      EXPECT_EQ(Part(i).state >= ActorStateDestroyed, c.armsBreak);
    }
    EXPECT_EQ(Core().hitKind, c.armsBreak ? HitKindNone : HitKindShootableHarmful);
    EXPECT_EQ(HasEffectAt(EffectTypeShockwave, Core().posX, Core().posY), c.armsBreak);
  }
}

// With both crusher arms gone: the scroll target 3, the lamps lit, the
// jointed arms told to unfold, and the body hunting the ship.
TEST_F(Stage6BossTest, FinalPhaseLightsTheLampsAndMovesTheBody) {
  Actor& boss = SpawnBoss(DifficultyHard);
  SkipToShell();
  for (short i : {kStage6BossShell, kStage6BossUpperCrusherArm, kStage6BossLowerCrusherArm}) {
    Part(i).state = ActorStateFree;
  }
  gPlayerY = boss.posY + 100;
  Frame();
  EXPECT_EQ(gScrollSpeedTarget, 3);
  EXPECT_EQ(Core().hitKind, HitKindShootableHarmful);
  for (short i = kStage6BossFirstLamp; i <= kStage6BossLastLamp; ++i) {
    EXPECT_EQ(Part(i).command, 2) << "lamp " << i;
    EXPECT_EQ(Part(i).frame, Part(i).variant) << "lamp " << i;
  }
  for (short i = kStage6BossFirstArmLink; i <= kStage6BossLastArmLink; ++i) {
    EXPECT_GE(boss.parts1[i].command, kStage6BossGo) << "link " << i;
  }
  const double x = boss.posX;
  const double y = boss.posY;
  Frames(10);
  // Toward screen x 480 (the ship is left of 240) and down toward the
  // ship's height, kept within screen y 150 to 250.
  EXPECT_LT(boss.posX, x);
  EXPECT_GT(boss.posY, y);
  EXPECT_EQ(gScrollSpeedTarget, 3);
}

TEST_F(Stage6BossTest, HandsOverToTheStageClearOnTheEightiethDeathFrame) {
  for (short difficulty : {DifficultyNormal, DifficultyHard}) {
    SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
    SetUp();
    gUnlockCode = 3;
    Actor& boss = SpawnBoss(difficulty);
    SkipToShell();
    Core().state = ActorStateDestroyed;
    Frame();
    ASSERT_EQ(boss.state, ActorStateDestroyed);
    Frame();
    ASSERT_EQ(boss.state, ActorStateDying);
    ASSERT_EQ(boss.frameCounter, 0);
    Frames(79);
    EXPECT_EQ(boss.state, ActorStateDying);
    EXPECT_EQ(gStageClearTimer, 0);
    const double x = boss.posX;
    const double y = boss.posY;
    ClearEffects();
    Frame();
    EXPECT_EQ(boss.state, ActorStateFree);
    EXPECT_EQ(gStageClearTimer, 2);
    EXPECT_EQ(gMusicPhase, MusicTrackNone);
    EXPECT_TRUE(HasEffectAt(EffectTypeShockwave, x + 102, y));
    EXPECT_EQ(CountItems(ItemUnlock), 0);
    const bool corners = difficulty == DifficultyNormal;
    EXPECT_EQ(HasEffectAt(EffectTypeExplosionLarge, ScreenToWorldX(640), ScreenToWorldY(0)), corners);
    EXPECT_EQ(HasEffectAt(EffectTypeExplosionLarge, ScreenToWorldX(640), ScreenToWorldY(400)), corners);
  }
}

}  // namespace
