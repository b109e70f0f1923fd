// The stage-5 boss chain with stand-in forms that do nothing but what the
// chain asks of a form: passing on after a respawn one form per frame, the
// entry and braking, the short and long deaths with their hand-on, the
// last form by difficulty, the unlock item and the core's time-out.
#include <gtest/gtest.h>

#include <optional>

#include "engine/collisions.h"
#include "engine/rank_score.h"
#include "stages/stage5/stage5_types.h"
#include "tests/stages/stage5/boss_fixture.h"

namespace stage5_boss_test {
namespace {

// A form as bare as the chain allows: one core of its variant, hovering.
void StandInForm(short slot) {
  Actor& form = gActorPoolA[slot];
  if (form.state == ActorStateSpawned) {
    if (PassOnToLaterForm(slot)) return;
    StartForm(slot, {.hitKind = HitKindNone});
    if (form.type == Stage5PoolATypeBossForm1) {
      // Form 1's sub-core hangs from a unit at a fixed entry.
      InitPart(form.parts2, 4, Stage5PartKindBossArmUnit, 0, 0, 0, 0);
      InitPart(form.parts2, kForm1RearSubCore, Stage5PartKindBossCore, 0, 0, 0, 0);
      form.parts2[kForm1RearSubCore].variant = kCoreVariantRearSubCore;
      form.parts2[kForm1RearSubCore].linkedPart = 4;
      form.partCount2 = kForm1RearSubCore + 1;
    } else {
      InitPart(form.parts2, 0, Stage5PartKindBossCore, 0, 0, 0, 0);
      form.parts2[0].variant = kCoreVariantSingle;
      form.partCount2 = 1;
    }
    return;
  }
  if (RunFormDeath(slot)) return;
  if (form.state != ActorStateActive) return;
  RunFormEntry(form);
  if (form.phase == kFormPhaseHover || form.phase == -5) {
    for (ActorPart& p : form.parts2) {
      if (p.kind != Stage5PartKindBossCore || p.state == 0) continue;
      const bool last = form.type == Stage5PoolATypeBossForm5;
      StartFormCoreTimeOut(form, p, last ? kLastFormTimeOut : kFormTimeOut);
    }
  }
}

// The unit a stand-in sub-core sits on: it follows the form and bursts.
void StandInUnit(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  if (p.state == ActorStateSpawned) p.state = ActorStateActive;
  if (p.state == ActorStateActive) SyncPartToOwner(pool, slot, parts, index, 1);
  if (p.state >= ActorStateDestroyed) p.state = 0;
}

class Stage5BossChain : public BossFixture {
 protected:
  void SetUp() override {
    BossFixture::SetUp();
    for (int type = Stage5PoolATypeBossForm1; type <= Stage5PoolATypeBossForm5; ++type) {
      forms_[type - Stage5PoolATypeBossForm1].emplace(gPoolAHandlers[type], StandInForm);
    }
    unit_.emplace(gPartHandlers[Stage5PartKindBossArmUnit], StandInUnit);
  }

  void TearDown() override {
    for (auto& f : forms_) f.reset();
    unit_.reset();
    BossFixture::TearDown();
  }

  static ActorPart& CoreOf(Actor& form) {
    return form.type == Stage5PoolATypeBossForm1 ? form.parts2[kForm1RearSubCore] : form.parts2[0];
  }

  // Shoots the form's core down the way the player's shots would.
  static void ShootCore(Actor& form) {
    ActorPart& core = CoreOf(form);
    ASSERT_GT(DamagePart(&core, 0, core.hitPoints + 1), 0);
  }

 private:
  std::optional<engine_test::ScopedHandler<ActorHandler>> forms_[5];
  std::optional<engine_test::ScopedHandler<PartHandler>> unit_;
};

// After a respawn the map's form 1 passes on, one form per frame, to the
// form the progress names; only that one sets itself up and asks for the
// warning music. Form 1 claims the boss slot even when it passes on.
TEST_F(Stage5BossChain, RespawnPassesOnOneFormPerFrame) {
  for (int progress = Stage5PoolATypeBossForm1; progress <= Stage5PoolATypeBossForm5; ++progress) {
    SCOPED_TRACE(progress);
    SetUp();
    gDifficulty = DifficultyHard;
    gStageCountdown = progress;
    const short slot = SpawnActorA(ScreenToWorldX(600), ScreenToWorldY(300), Stage5PoolATypeBossForm1, 0, -1, 0);
    ASSERT_EQ(slot, 0);
    for (int type = Stage5PoolATypeBossForm1; type <= progress; ++type) {
      const Actor& a = gActorPoolA[0];
      ASSERT_EQ(a.type, type);
      ASSERT_EQ(a.state, ActorStateSpawned);
      EXPECT_EQ(gMusicPhase, MusicTrackMain);
      Frame();
      EXPECT_EQ(gActiveBossType, Stage5PoolATypeBossForm1);
    }
    const Actor& form = gActorPoolA[0];
    EXPECT_EQ(form.type, progress);
    EXPECT_EQ(form.state, ActorStateActive);
    EXPECT_EQ(gMusicPhase, MusicTrackWarning);
    EXPECT_EQ(gStageCountdown, progress);
    // Only one form ever lives.
    int live = 0;
    for (const Actor& a : gActorPoolA) live += a.state != 0;
    EXPECT_EQ(live, 1);
    TearDown();
  }
}

// Every form flies in from its entry place at screen y 200, brakes by 0.2
// per frame once past screen x 620, and starts its fight with its frame
// counter at 0. A form set up while the boss music runs keeps it.
TEST_F(Stage5BossChain, EntryPlaceAndBraking) {
  struct Case {
    int type;
    double entryScreenX;  // spawned at 640 by the form before it
    short firstPhase;
  };
  const Case cases[] = {
      {Stage5PoolATypeBossForm2, 768, kFormPhaseHover},
      {Stage5PoolATypeBossForm3, 820, kFormPhaseHover},
      {Stage5PoolATypeBossForm4, 820, kFormPhaseHover},
      {Stage5PoolATypeBossForm5, 920, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SetUp();
    gDifficulty = DifficultyInsane;
    gMusicPhase = MusicTrackBoss;
    const short slot = SpawnActorA(ScreenToWorldX(640), ScreenToWorldY(200), c.type, 0, -1, 1);
    ASSERT_EQ(slot, 0);
    Frame();
    const Actor& form = gActorPoolA[0];
    ASSERT_EQ(form.state, ActorStateActive);
    EXPECT_DOUBLE_EQ(form.posX, ScreenToWorldX(c.entryScreenX));
    EXPECT_DOUBLE_EQ(form.posY, ScreenToWorldY(200));
    EXPECT_EQ(form.hitPoints, -1);
    EXPECT_EQ(form.cullMarginX, -1);
    EXPECT_EQ(gMusicPhase, MusicTrackBoss);
    int brakingFrames = 0;
    double brakeX = 0;
    while (form.phase == kFormPhaseEntering || form.phase == kFormPhaseBraking) {
      Frame();
      if (form.phase == kFormPhaseBraking && brakingFrames++ == 0) brakeX = form.posX;
      ASSERT_LT(brakingFrames, 100);
    }
    // The frame that passes 620 already brakes; 6.4 is gone in 32 steps,
    // the last of which starts the fight.
    EXPECT_LT(brakeX, ScreenToWorldX(620));
    EXPECT_GT(brakeX + 6.4, ScreenToWorldX(620));
    EXPECT_EQ(brakingFrames, 31);
    EXPECT_EQ(form.phase, c.firstPhase);
    EXPECT_EQ(form.frameCounter, 0);
    EXPECT_EQ(form.speed, 0);
  }
}

// Form 1 dies short: the blast on its dying frame 1, the next form at frame
// 80 with the progress moved on. Later forms die long: box explosions every
// 8 frames, the blast and a hidden body at 80, the next form at 160. The
// form that is last for the difficulty stays hidden in its slot and starts
// the stage clear instead.
TEST_F(Stage5BossChain, DeathHandsOnOrClearsTheStage) {
  struct Case {
    int type;
    short difficulty;
    int handOnFrame;  // dying frame of the hand-on or the stage clear
    bool clears;
  };
  const Case cases[] = {
      {Stage5PoolATypeBossForm1, DifficultyNormal, 80, false},
      {Stage5PoolATypeBossForm2, DifficultyNormal, 160, false},
      {Stage5PoolATypeBossForm3, DifficultyEasy, 160, false},
      {Stage5PoolATypeBossForm4, DifficultyNormal, 160, true},
      {Stage5PoolATypeBossForm4, DifficultyEasy, 160, true},
      {Stage5PoolATypeBossForm4, DifficultyHard, 160, false},
      {Stage5PoolATypeBossForm5, DifficultyInsane, 160, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " on " << c.difficulty);
    SetUp();
    gDifficulty = c.difficulty;
    gStageCountdown = c.type;
    Actor& form = SpawnChain();
    ASSERT_EQ(form.type, c.type);
    RunEntry(form);
    ShootCore(form);
    Frame();  // the core bursts and destroys the form
    ASSERT_EQ(form.state, ActorStateDestroyed);
    EXPECT_EQ(form.phase, kFormPhaseHover);
    const short slot = static_cast<short>(&form - gActorPoolA);
    int shockwaveFrame = -1;
    int hiddenFrame = -1;
    for (int dying = 0; dying < c.handOnFrame; ++dying) {
      Frame();
      ASSERT_EQ(form.state, ActorStateDying);
      ASSERT_EQ(form.frameCounter, dying);
      EXPECT_EQ(gStageCountdown, c.type);
      if (shockwaveFrame < 0 && CountEffects(EffectTypeShockwave) > 0) shockwaveFrame = dying;
      if (hiddenFrame < 0 && form.frame == -1) hiddenFrame = dying;
    }
    EXPECT_EQ(shockwaveFrame, c.handOnFrame == 80 ? 1 : 80);
    EXPECT_EQ(hiddenFrame, c.handOnFrame == 80 ? -1 : 80);
    Frame();
    if (c.clears) {
      EXPECT_EQ(gStageClearTimer, 2);
      EXPECT_EQ(gMusicPhase, MusicTrackNone);
      EXPECT_EQ(gStageCountdown, c.type);
      EXPECT_EQ(gActorPoolA[slot].state, ActorStateDying);
      EXPECT_EQ(gActorPoolA[slot].type, c.type);
    } else {
      EXPECT_EQ(gStageClearTimer, 0);
      EXPECT_EQ(gStageCountdown, c.type + 1);
      // The next form waits for the next frame's walk in the lowest slot.
      EXPECT_EQ(gActorPoolA[0].type, c.type + 1);
      EXPECT_EQ(gActorPoolA[0].state, ActorStateSpawned);
      EXPECT_DOUBLE_EQ(gActorPoolA[0].posX, ScreenToWorldX(640));
    }
    TearDown();
  }
}

// Only the last form's core earns the unlock, and only when shot down:
// a core that timed out, or the core of an earlier form, leaves the code.
TEST_F(Stage5BossChain, UnlockItemOnlyForTheLastCoreShotDown) {
  struct Case {
    int type;
    short difficulty;
    bool shotDown;
    bool item;
  };
  const Case cases[] = {
      {Stage5PoolATypeBossForm4, DifficultyNormal, true, true},
      {Stage5PoolATypeBossForm4, DifficultyNormal, false, false},
      {Stage5PoolATypeBossForm4, DifficultyHard, true, false},
      {Stage5PoolATypeBossForm5, DifficultyHard, true, true},
      {Stage5PoolATypeBossForm3, DifficultyNormal, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " on " << c.difficulty << " shot " << c.shotDown);
    SetUp();
    gDifficulty = c.difficulty;
    gStageCountdown = c.type;
    Actor& form = SpawnChain();
    RunEntry(form);
    if (c.shotDown) {
      ShootCore(form);
    } else {
      form.frameCounter = c.type == Stage5PoolATypeBossForm5 ? kLastFormTimeOut : kFormTimeOut;
      Frames(200);
    }
    for (int i = 0; i < 100 && form.state != ActorStateDying; ++i) Frame();
    ASSERT_EQ(form.state, ActorStateDying);
    EXPECT_EQ(gUnlockCode, c.item ? 14 : -1);
    Frames(81);
    EXPECT_EQ(CountItems(ItemUnlock), c.item ? 1 : 0);
    TearDown();
  }
}

// A form left alone: its core gets the command in the frame its counter
// passes the limit, shuts within 20 frames and cannot be hurt from then
// on, and is destroyed in the 180th frame after the write.
TEST_F(Stage5BossChain, CoreTimesOutAfterTheLimit) {
  for (int type : {Stage5PoolATypeBossForm2, Stage5PoolATypeBossForm5}) {
    SCOPED_TRACE(type);
    SetUp();
    gDifficulty = DifficultyHard;
    gStageCountdown = type;
    Actor& form = SpawnChain();
    RunEntry(form);
    const int limit = type == Stage5PoolATypeBossForm5 ? kLastFormTimeOut : kFormTimeOut;
    ActorPart& core = CoreOf(form);
    form.frameCounter = limit - 1;
    Frame();
    EXPECT_EQ(core.command, 0);
    Frame();
    ASSERT_EQ(form.frameCounter, limit + 1);
    EXPECT_EQ(core.command, 2);  // written, then counted in the same frame
    Frames(20);
    EXPECT_EQ(core.frame, 5);
    EXPECT_EQ(core.hitPoints, -1);
    EXPECT_EQ(DamagePart(&core, 0, 10), 0);
    Frames(158);
    EXPECT_EQ(core.state, ActorStateActive);
    Frame();  // command past 180
    EXPECT_EQ(core.state, ActorStateDestroyed);
    Frame();
    EXPECT_EQ(form.state, ActorStateDestroyed);
    EXPECT_EQ(core.frame, -1);
    TearDown();
  }
}

}  // namespace
}  // namespace stage5_boss_test
