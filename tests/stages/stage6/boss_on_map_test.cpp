// The stage-6 boss on the stage's own map, through the real frame loop,
// from the last checkpoint to the stage-clear scene: the scroll stops at
// the view's right edge 14800 with the gun bar out, the side cores are
// shot once awake (the bar leaves), the main core is shot down to each
// phase's threshold in turn (the crawlers leave as the shell breaks) and
// then destroyed. Pictures of the phases are left in the
// build tree's artifacts folder to be looked at, not compared. The ship is
// made invulnerable by the test.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/game_state.h"
#include "core/resources.h"
#include "draw/stage_draw.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/collisions.h"
#include "engine/stage_script.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "stages/stage6/boss.h"
#include "stages/stage6/stage6_types.h"
#include "tests/support/headless_game.h"
#include "tests/support/play_folder.h"
#include "tests/support/stage_load.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

Actor* FindA(int type) {
  for (Actor& a : gActorPoolA) {
    if (a.state >= ActorStateActive && a.type == type) return &a;
  }
  return nullptr;
}

int CountA(int type) {
  int n = 0;
  for (const Actor& a : gActorPoolA) n += a.state != 0 && a.type == type;
  return n;
}

// The big walker's yard lies before the boss: its core is shot down as
// soon as it can be hit.
void ShootTheBigWalker() {
  Actor* walker = FindA(Stage6PoolATypeBigWalker);
  if (walker == nullptr) return;
  for (ActorPart* parts : {walker->parts1, walker->parts2}) {
    const short count = parts == walker->parts1 ? walker->partCount1 : walker->partCount2;
    for (short i = 0; i < count; ++i) {
      ActorPart& p = parts[i];
      if (p.kind == Stage6PartKindBigWalkerCore && p.state == ActorStateActive && p.hitPoints >= 0) {
        DamagePart(parts, i, p.hitPoints + 1);
      }
    }
  }
}

// Fast-forward skips drawing in seven frames of eight; Save draws.
void RunFrames(int frames) {
  gFastForward = 1;
  gFrameSkipCounter = 1;
  for (int i = 0; i < frames; ++i) {
    ShootTheBigWalker();
    gShieldState = 7;  // the test's own invulnerability
    gPlayerX = ScreenToWorldX(120);
    gPlayerY = ScreenToWorldY(200);
    ASSERT_TRUE(RunFrame());
    ASSERT_EQ(gSceneState, ScenePlaying);
    ASSERT_EQ(gDeathTimer, 0);
  }
}

template <typename Done>
void RunUntil(Done done, int limit = 3000) {
  for (int i = 0; i < limit && !done(); ++i) ASSERT_NO_FATAL_FAILURE(RunFrames(1));
  ASSERT_TRUE(done());
}

void Save(const std::string& name) {
  gFastForward = 0;
  DrawStageFrame();
  EXPECT_EQ(HeadlessSavePng(ArtifactPath(name.c_str()).c_str()), 0);
}

// Through the engine's damage path, down to just below `below`.
void ShootDownTo(ActorPart& core, int below) {
  ASSERT_GT(core.hitPoints, 0);
  ASSERT_NE(DamagePart(&core, 0, core.hitPoints - below + 1), 0);
  ASSERT_EQ(core.hitPoints, below - 1);
}

class Stage6BossOnMap : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(boot_.booted()); }
  void TearDown() override { gFastForward = 0; }

  // The last checkpoint at the difficulty, with three lives.
  static bool Enter(short difficulty) {
    return StartStage({.stage = 6, .difficulty = difficulty, .checkpoint = 4, .commonEnemyImages = true});
  }

  // The fight from the scroll stop to the stage clear; pictures named
  // prefix_phase.png.
  static void Fight(short difficulty, const std::string& prefix) {
    ASSERT_TRUE(Enter(difficulty));
    Actor* boss = nullptr;
    ASSERT_NO_FATAL_FAILURE(RunUntil([&] { return (boss = FindA(Stage6PoolATypeBoss)) != nullptr; }, 4000));
    ASSERT_NO_FATAL_FAILURE(
        RunUntil([&] { return gScrollSpeedTarget == 0 && ScreenToWorldX(640) >= 14800; }, 6000));
    EXPECT_GE(ScreenToWorldX(640), 14800);
    EXPECT_LT(ScreenToWorldX(640), 14802);
    EXPECT_EQ(CountA(Stage6PoolATypeRotatingGunBar), 1);
    // The body sits in the middle of the floor's height.
    EXPECT_NEAR(WorldToScreenY(boss->posY), 200, 20);

    ActorPart& upper = boss->parts2[kStage6BossUpperSideCore];
    ActorPart& lower = boss->parts2[kStage6BossLowerSideCore];
    ASSERT_NO_FATAL_FAILURE(RunUntil([&] { return upper.command == kStage6CoreOpen && lower.command == kStage6CoreOpen; }));
    ASSERT_NO_FATAL_FAILURE(RunFrames(60));
    Save(prefix + "_side_cores.png");
    ShootDownTo(upper, 0);
    ShootDownTo(lower, 0);

    ActorPart& core = boss->parts1[kStage6BossMainCore];
    ASSERT_NO_FATAL_FAILURE(RunUntil([&] { return core.command == kStage6CoreAwake && core.frame == 0; }, 600));
    EXPECT_EQ(gStageWorkA[kStage6WorkBossFight], 0);
    EXPECT_EQ(CountA(Stage6PoolATypeRotatingGunBar), 0);
    EXPECT_EQ(CountA(Stage6PoolATypeFloorMissileCrawler), 1);
    EXPECT_EQ(CountA(Stage6PoolATypeCeilingMissileCrawler), 1);
    ASSERT_NO_FATAL_FAILURE(RunFrames(120));
    Save(prefix + "_shell.png");
    const bool hard = difficulty > DifficultyNormal;
    ShootDownTo(core, hard ? core.maxHitPoints * 2 / 3 : core.maxHitPoints / 2);

    // The shell breaks; the crusher arms slam in.
    ActorPart& upperArm = boss->parts2[kStage6BossUpperCrusherArm];
    ASSERT_NO_FATAL_FAILURE(RunUntil([&] { return upperArm.counter1 == kStage6CrusherArmInPlace; }, 600));
    EXPECT_EQ(boss->parts2[kStage6BossShell].state, ActorStateFree);
    EXPECT_EQ(gStageWorkA[kStage6WorkCrawlerPhase], 0);
    EXPECT_EQ(CountA(Stage6PoolATypeFloorMissileCrawler) + CountA(Stage6PoolATypeCeilingMissileCrawler), 0);
    ASSERT_NO_FATAL_FAILURE(RunFrames(200));
    Save(prefix + "_crusher_arms.png");

    if (hard) {
      // A third left: the arms break away and the body comes for the ship.
      ShootDownTo(core, core.maxHitPoints / 3);
      ASSERT_NO_FATAL_FAILURE(RunUntil([&] { return gScrollSpeedTarget == 3; }, 600));
      EXPECT_GT(boss->parts2[kStage6BossFirstLamp].command, 0);
      ASSERT_NO_FATAL_FAILURE(RunFrames(150));
      Save(prefix + "_final.png");
    }
    ASSERT_NO_FATAL_FAILURE(RunUntil([&] { return core.state == ActorStateActive && core.hitPoints > 0 && core.hitKind == HitKindShootableHarmful; }, 600));
    ShootDownTo(core, 0);
    ASSERT_NO_FATAL_FAILURE(RunUntil([&] { return boss->state == ActorStateDying && boss->frameCounter == 40; }, 100));
    Save(prefix + "_dying.png");
    for (int frame = 0; frame < 400 && gSceneState == ScenePlaying; ++frame) {
      gShieldState = 7;
      gFastForward = 1;
      gFrameSkipCounter = 1;
      ASSERT_TRUE(RunFrame());
    }
    EXPECT_EQ(gSceneState, SceneStageClear);
  }

 private:
  PlayFolderBoot boot_{"stage6.map"};
};

TEST_F(Stage6BossOnMap, FightToTheStageClearOnNormal) { Fight(DifficultyNormal, "stage6_boss_normal"); }

TEST_F(Stage6BossOnMap, FightToTheStageClearOnHard) { Fight(DifficultyHard, "stage6_boss_hard"); }

}  // namespace

#endif  // KORVANEX_DATA_ROOT
