// Stage 6's boss body and its cores, shell and lamps on an empty world:
// the scroll stop, the side cores waking, the shell breaking, the final
// phase and the hand-off to the stage clear.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "core/game_state.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/items.h"
#include "engine/rank_score.h"
#include "engine/stage_script.h"
#include "stages/stage6/boss.h"
#include "stages/stage6/stage6_types.h"
#include "tests/support/boss_fight.h"
#include "tests/support/engine_stage.h"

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

  static void ClearBulletsAndEffects() {
    ClearEffects();
    for (EnemyBullet& b : gEnemyBullets) b.state = 0;
  }

  struct Shot {
    short part;
    int type, angle;
    double speed;
  };

  // One frame whose new shots are traced to the part of parts2 that fired
  // them, by the muzzle: the guns' and the cannon's own place, 15 px along
  // its aim for a turret.
  std::vector<Shot> FiringFrame() {
    gScrollStepX = gScrollStepY = 0;
    ClearSounds();
    UpdateActors();
    std::vector<Shot> fired;
    for (const EnemyBullet& b : gEnemyBullets) {
      // The jointed arms' shots have their own table.
      if (b.state != 1 || b.type == Stage6BulletTypeDoubleShot) continue;
      short from = -1;
      for (short i = 0; i < kStage6BossParts2 && from < 0; ++i) {
        const ActorPart& p = Part(i);
        if (p.state == 0) continue;
        const double along = b.type == BulletTypePointed ? 15 : 0;
        const double turn = b.angle * 2 * 3.14159265358979323846 / 1024;
        if (std::abs(b.posX - (p.posX + along * std::cos(turn))) < 1e-6 &&
            std::abs(b.posY - (p.posY + along * std::sin(turn))) < 1e-6) {
          from = i;
        }
      }
      EXPECT_GE(from, 0) << "a shot of type " << b.type << " from no part";
      if (from < 0) continue;
      fired.push_back({from, b.type, b.angle, b.speed});
    }
    UpdateEnemyBullets();
    UpdateEffects();
    ++gStageFrame;
    return fired;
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

// The arm phase's attacks, frame by frame from its first frame (f 0), on
// normal and hard at rank 0, from a fixed state: side cores, hatch and shell
// gone, the crawlers sent off, the core at full strength. Worked out by
// hand: the arms slide in and slam on f 79 (upper) and 99 (lower); a gun or
// turret counts 1 on its arm's slam frame, so its count c falls on f 78 + c
// (upper arm) or 98 + c (lower). Guns glow 64 frames from their beat and
// drop one braking shot at 2.4 (down from the upper arm, up from the
// lower); turrets fire three pointed shots 3, 7 and 11 frames after their
// beat at 3.2, 2.4, 1.6 scaled (x 16/19 normal, 16/17 hard), from 15 px
// along their aim. The half-rank scaler at rank 0 is base x 120 / 44
// (normal) or / 82 (hard): 360 -> 981 / 526, 200 -> 545 / 292, 320 -> 872 /
// 468, 230 -> 627 / 336, 350 -> 954 / 512, 270 -> 736 / 395, 90 -> 245 /
// 131, 30 -> 81 / 43, 120 -> 327 / 175, 0 -> 3 (the least) and no beat
// before count 81. The open core (from f 19) calls the flame cannon on its
// count, f + 4 (1 from its creation, then one per call since the set-up),
// on the flat scaler's beats, 360 / 120 -> 771 / 257 and 540 / 300 -> 1157
// / 642 on normal (base x 120 / 56), 576 / 192 and 864 / 480 on hard (/ 75);
// the cannon glows 64 frames from the call, then throws three flames 12
// frames apart, leftward at 10.8 scaled, from its own place.
// The aims from the turrets to the ship at (14260, 200): 461, 484, 598, 573.
TEST_F(Stage6BossTest, ArmPhaseAttacksFrameByFrame) {
  struct Volley {
    short part;
    int type;
    int angle;
    std::vector<double> speeds;  // in turn
    std::vector<int> frames;
  };
  struct Case {
    short difficulty;
    std::vector<Volley> volleys;
  };
  const double n = 16.0 / 19, h = 16.0 / 17;
  const int kGun = Stage6BulletTypeBrakingAim, kFlame = Stage6BulletTypeGrowingFlame, kTurret = BulletTypePointed;
  const Case cases[] = {
      {DifficultyNormal,
       {
           {6, kGun, 256, {2.4}, {686, 1013}},
           {7, kGun, 256, {2.4}, {768, 1095}},
           {10, kGun, 768, {2.4}, {706, 1033}},
           {11, kGun, 768, {2.4}, {788, 1115}},
           {8, kTurret, 461, {3.2 * n, 2.4 * n, 1.6 * n}, {326, 330, 334, 820, 824, 828, 1062, 1066, 1070}},
           {9, kTurret, 484, {3.2 * n, 2.4 * n, 1.6 * n}, {162, 166, 170, 408, 412, 416, 898, 902, 906}},
           {12, kTurret, 598, {3.2 * n, 2.4 * n, 1.6 * n}, {346, 350, 354, 840, 844, 848, 1082, 1086, 1090}},
           {13, kTurret, 573, {3.2 * n, 2.4 * n, 1.6 * n}, {182, 186, 190, 428, 432, 436, 918, 922, 926}},
           {19, kFlame, 512, {10.8 * n}, {316, 328, 340, 701, 713, 725, 1087, 1099, 1111}},
       }},
      {DifficultyHard,
       {
           {6, kGun, 256, {2.4}, {433, 609, 959}},
           {7, kGun, 256, {2.4}, {477, 653, 1003}},
           {10, kGun, 768, {2.4}, {453, 629, 979}},
           {11, kGun, 768, {2.4}, {497, 673, 1023}},
           {8, kTurret, 461, {3.2 * h, 2.4 * h, 1.6 * h},
            {212, 216, 220, 479, 483, 487, 607, 611, 615, 874, 878, 882, 1002, 1006, 1010}},
           {9, kTurret, 484, {3.2 * h, 2.4 * h, 1.6 * h},
            {256, 260, 264, 519, 523, 527, 651, 655, 659, 914, 918, 922, 1046, 1050, 1054}},
           {12, kTurret, 598, {3.2 * h, 2.4 * h, 1.6 * h},
            {232, 236, 240, 499, 503, 507, 627, 631, 635, 894, 898, 902, 1022, 1026, 1030}},
           {13, kTurret, 573, {3.2 * h, 2.4 * h, 1.6 * h},
            {276, 280, 284, 539, 543, 547, 671, 675, 679, 934, 938, 942, 1066, 1070, 1074}},
           {19, kFlame, 512, {10.8 * h}, {251, 263, 275, 539, 551, 563, 827, 839, 851}},
       }},
  };
  constexpr int kFrames = 1120;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
    SetUp();
    gScrollSpeedTarget = 0;  // no gun bar
    SpawnBoss(c.difficulty);
    SkipToShell();
    gStageWorkA[kStage6WorkCrawlerPhase] = 0;  // the crawlers leave
    Part(kStage6BossShell).state = ActorStateFree;
    Part(kStage6BossUpperCrusherArm).state = Part(kStage6BossLowerCrusherArm).state = ActorStateActive;
    ClearBulletsAndEffects();
    ASSERT_EQ(Core().hitPoints, Core().maxHitPoints);
    std::map<short, std::vector<int>> frames;
    std::map<short, std::vector<double>> speeds;
    std::map<short, std::set<int>> angles, types;
    int upperSlam = -1, lowerSlam = -1;
    for (int f = 0; f < kFrames; ++f) {
      for (const Shot& shot : FiringFrame()) {
        frames[shot.part].push_back(f);
        speeds[shot.part].push_back(shot.speed);
        angles[shot.part].insert(shot.angle);
        types[shot.part].insert(shot.type);
      }
      if (f == 0) {
        EXPECT_EQ(Part(kStage6BossUpperCrusherArm).command, kStage6BossGo);
        EXPECT_EQ(Part(kStage6BossLowerCrusherArm).command, kStage6BossGo);
        EXPECT_EQ(Core().hitKind, HitKindShootableHarmful);
      }
      if (upperSlam < 0 && Part(kStage6BossUpperCrusherArm).counter1 == kStage6CrusherArmInPlace) upperSlam = f;
      if (lowerSlam < 0 && Part(kStage6BossLowerCrusherArm).counter1 == kStage6CrusherArmInPlace) lowerSlam = f;
    }
    EXPECT_EQ(upperSlam, 79);
    EXPECT_EQ(lowerSlam, 99);
    for (const Volley& v : c.volleys) {
      SCOPED_TRACE(testing::Message() << "part " << v.part);
      EXPECT_EQ(frames[v.part], v.frames);
      for (size_t k = 0; k < speeds[v.part].size(); ++k) {
        EXPECT_NEAR(speeds[v.part][k], v.speeds[k % v.speeds.size()], 1e-12) << "shot " << k;
      }
      EXPECT_EQ(angles[v.part], std::set<int>{v.angle});
      EXPECT_EQ(types[v.part], std::set<int>{v.type});
      frames.erase(v.part);
    }
    EXPECT_TRUE(frames.empty()) << "shots from part " << frames.begin()->first;

    // On hard the arm phase ends once the core falls below a third: the
    // arms break, the core closes, and nothing on them or the cannon fires
    // through the arms' 80-frame break. On normal the arms hold.
    Core().hitPoints = Core().maxHitPoints / 3 - 1;
    Frame();
    const bool ends = c.difficulty == DifficultyHard;
    EXPECT_EQ(Part(kStage6BossUpperCrusherArm).state >= ActorStateDestroyed, ends);
    EXPECT_EQ(Part(kStage6BossLowerCrusherArm).state >= ActorStateDestroyed, ends);
    EXPECT_EQ(Core().hitKind, ends ? HitKindNone : HitKindShootableHarmful);
    int later = 0;
    for (int f = 0; f < 80; ++f) later += static_cast<int>(FiringFrame().size());
    if (ends) {
      EXPECT_EQ(later, 0);
    } else {
      EXPECT_GT(later, 0);
    }
  }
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
