// The conventions of the bosses whose body counts its dead cores: a fake
// boss with two cores, shot down or left to time out, through its death
// and the hand-off to the stage-clear countdown.
#include <gtest/gtest.h>

#include <string>

#include "engine/collisions.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/handler_tables.h"
#include "engine/items.h"
#include "stages/common/boss_protocol.h"
#include "stages/common/part_steps.h"
#include "tests/support/engine_stage.h"

using engine_test::ResetEngine;
using engine_test::ScopedHandler;

namespace {

constexpr short kCores = 2;

// A boss that does nothing but live, time its cores out and die.
void FakeBoss(short slot) {
  Actor& boss = gActorPoolA[slot];
  if (boss.state == ActorStateSpawned) {
    RegisterBoss(boss);
    SetUpCoreBossBody(boss);
    boss.state = ActorStateActive;
    boss.hitKind = HitKindNone;
    for (short i = 0; i < kCores; ++i) InitPart(boss.parts2, i, 0, i == 0 ? -60 : 60, 0, 0, 0);
    boss.partCount2 = kCores;
    return;
  }
  if (RunCoreBossDeath(gActorPoolA, slot)) return;
  if (boss.state != ActorStateActive) return;
  for (short i = 0; i < kCores; ++i) StartCoreTimeOut(boss, boss.parts2[i]);
}

void FakeCore(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.hitPoints = 2100, .radius = 17, .hitKind = HitKindShootableHarmful});
    p.unlockValue = 1;
  }
  if (p.state == ActorStateActive) {
    if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
    if (p.command > 0) StepBossCoreTimeOut(p);
  }
  p.angle = static_cast<int16_t>(WrapAngle(boss.angle + p.baseAngle));
  RunCoreDeath(boss, p, kCores);
}

class CoreBoss : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine(3);
    slot_ = SpawnActorA(320, 200, 0, 0, -1, 0);
    Frame();  // set-up
    Frame();  // the cores set themselves up
  }
  // No stage-clear countdown or boss registration is left for the next test.
  void TearDown() override { ResetEngine(); }

  Actor& Boss() { return gActorPoolA[slot_]; }
  ActorPart& Core(short i) { return Boss().parts2[i]; }

  // One stage frame of the actors, with the effect pool and the sound
  // requests cleared before it, so what is there was spawned in it.
  void Frame() {
    for (Effect& e : gEffects) e.state = 0;
    ClearSoundEffectRequests();
    for (short& c : gSoundEffectCooldowns) c = 0;
    UpdateActors();
    ++gStageFrame;
  }

  // The engine's kill path, as a shot that takes the last hit point.
  void Shoot(short core) {
    Core(core).hitPoints = -1;
    CheckPartKilled(Boss().parts2, core);
  }

  // Frames until the boss frees itself, at most `limit`.
  int FramesToHandOff(int limit = 200) {
    for (int n = 1; n <= limit; ++n) {
      Frame();
      if (Boss().state == ActorStateFree) return n;
    }
    return -1;
  }

  static int Effects(int type, bool slowing) {
    int n = 0;
    for (const Effect& e : gEffects) n += e.state != 0 && e.type == type && (e.slowing != 0) == slowing;
    return n;
  }

  static int UnlockItems() {
    int n = 0;
    for (const Item& it : gItems) n += it.state != 0 && it.type == ItemUnlock;
    return n;
  }

  short slot_ = -1;
  ScopedHandler<ActorHandler> boss_{gPoolAHandlers[0], FakeBoss};
  ScopedHandler<PartHandler> core_{gPartHandlers[0], FakeCore};
};

TEST_F(CoreBoss, RegistersWithAnUndamageableBody) {
  const Actor& boss = Boss();
  EXPECT_EQ(gActiveBossType, 0);
  EXPECT_EQ(gMusicPhase, MusicTrackWarning);
  EXPECT_EQ(boss.hitPoints, -1);
  EXPECT_EQ(boss.maxHitPoints, -1);
  EXPECT_EQ(boss.scoreValue, -1);
  EXPECT_EQ(boss.cullMarginX, -1);
  EXPECT_EQ(boss.cullMarginY, -1);
  EXPECT_EQ(Core(0).state, ActorStateActive);
  EXPECT_EQ(Core(1).state, ActorStateActive);
}

// The dead cores count down the body's hit points; the last one sets the
// boss to state 3 in its own frame. A dead core that runs before the last
// one (a lower index, or shot in the same frame) repeats that write on its
// next call, after the boss has begun its death, and so starts it once
// more: the hand-off comes one frame later.
TEST_F(CoreBoss, TheLastCoreShotDownEndsTheFight) {
  struct Case {
    const char* what;
    short first, second;  // -1: none
    int framesBetween;
    int handOffFrame;     // counted from the frame of the last kill
  };
  const Case cases[] = {
      {"both in one frame", 0, 1, 0, 82},
      {"the rear core first", 1, 0, 30, 81},
      {"the front core first", 0, 1, 30, 82},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Shoot(c.first);
    if (c.framesBetween > 0) {
      Frame();
      EXPECT_EQ(Boss().hitPoints, -2);
      EXPECT_EQ(Boss().state, ActorStateActive);
      EXPECT_EQ(Core(c.first).state, ActorStateDying);
      EXPECT_EQ(Core(c.first).frame, -1) << "a dead core is hidden";
      for (int i = 1; i < c.framesBetween; ++i) Frame();
    }
    Shoot(c.second);
    Frame();
    EXPECT_EQ(Boss().hitPoints, -3);
    EXPECT_EQ(Boss().state, ActorStateDestroyed);
    EXPECT_EQ(gUnlockCode, 3) << "two kills on stage 3 give its unlock code";
    EXPECT_EQ(FramesToHandOff(), c.handOffFrame);
    EXPECT_EQ(Core(0).state, ActorStateFree);
    EXPECT_EQ(Core(1).state, ActorStateFree);
    EXPECT_EQ(UnlockItems(), 1);
    EXPECT_EQ(gStageClearTimer, 2);
  }
}

// Medium box explosions on death frames 0, 8, ..., 72, large ones on 0,
// 12, ..., 72 (frame 0 also has the large explosion of state 3), none of
// them on frame 80, which hands over; the boss drifts along its heading
// while its speed decays.
TEST_F(CoreBoss, DiesInBoxExplosionsAndHandsOverOnItsEightiethFrame) {
  Actor& boss = Boss();
  Shoot(1);
  Frame();
  Shoot(0);
  Frame();
  boss.speed = 1;
  boss.heading = 0;
  const double x = boss.posX, y = boss.posY;
  for (int deathFrame = 0; deathFrame <= kBossDeathFrames; ++deathFrame) {
    Frame();
    const std::string at = "death frame " + std::to_string(deathFrame);
    const bool last = deathFrame == kBossDeathFrames;
    EXPECT_EQ(Effects(EffectTypeExplosionMedium, false), !last && deathFrame % 8 == 0 ? 1 : 0) << at;
    // The large ones without pieces: boxes, the state-3 explosion's centre,
    // the final huge explosion's centre.
    EXPECT_EQ(Effects(EffectTypeExplosionLarge, false),
              (!last && deathFrame % 12 == 0 ? 1 : 0) + (deathFrame == 0 || last ? 1 : 0))
        << at;
    EXPECT_EQ(Effects(EffectTypeShockwave, false), last ? 1 : 0) << at;
    EXPECT_EQ(boss.state, last ? ActorStateFree : ActorStateDying) << at;
    EXPECT_EQ(gStageClearTimer, last ? 2 : 0) << at;
  }
  EXPECT_NEAR(boss.posX - x, 1 + 0.8 + 0.6 + 0.4 + 0.2, 1e-9) << "drift from speed 1, heading 0";
  EXPECT_EQ(boss.posY, y);
  EXPECT_EQ(gMusicPhase, MusicTrackNone);
  EXPECT_EQ(gSoundEffectRequests[SoundEffectBossDeath], 1);
  EXPECT_EQ(gScreenShake.duration, 60);
  for (const Effect& e : gEffects) {
    if (e.state != 0 && e.type == EffectTypeExplosionLarge && e.slowing == 0) {
      EXPECT_DOUBLE_EQ(e.posX, boss.posX + 30) << "huge explosion right of the boss";
      EXPECT_DOUBLE_EQ(e.posY, boss.posY - 30) << "and above it";
    }
  }
}

// The unlock item drops at the hand-off only while the unlock code is
// above 0.
TEST_F(CoreBoss, UnlockItemOnlyForAPositiveCode) {
  for (short code : {short{-3}, short{-1}, short{0}, short{1}, short{9}}) {
    SetUp();
    Shoot(0);
    Shoot(1);
    gUnlockCode = code;
    Frame();
    ASSERT_GT(FramesToHandOff(), 0);
    EXPECT_EQ(UnlockItems(), code > 0 ? 1 : 0) << "unlock code " << code;
  }
}

// Left alone, the boss writes the time-out into its cores in its call with
// frame count 4800; they shut within 20 frames, take no more damage, and
// die in one frame, 179 frames after that frame (the front core, waiting,
// restarts the boss's death once); no kill, so no unlock item. With the
// rear core shot before, the front one times out alone.
TEST_F(CoreBoss, CoresTimeOutAndTheBossDiesAsAfterAKill) {
  for (bool oneShot : {false, true}) {
    SCOPED_TRACE(oneShot ? "one core shot before" : "both left alone");
    SetUp();
    if (oneShot) Shoot(1);
    Boss().frameCounter = 4790;
    int writeFrame = -1;
    for (int n = 1; n <= 400 && Boss().state == ActorStateActive; ++n) {
      Frame();
      if (writeFrame < 0 && Core(0).command > 0) {
        writeFrame = n;
        EXPECT_EQ(Boss().frameCounter, kCoreTimeOutStart);
        EXPECT_EQ(Core(0).command, 2) << "the core counts in the frame of the write";
      }
      if (writeFrame > 0 && n == writeFrame + 20) {
        EXPECT_EQ(Core(0).frame, 5);
        EXPECT_EQ(Core(0).hitPoints, -1) << "shut: no more damage";
      }
      if (writeFrame > 0 && n == writeFrame + 178) {
        EXPECT_EQ(Core(0).state, ActorStateActive);
        EXPECT_EQ(Boss().state, ActorStateActive);
      }
      if (Boss().state == ActorStateDestroyed) {
        EXPECT_EQ(n - writeFrame, 179);
      }
    }
    ASSERT_EQ(Boss().state, ActorStateDestroyed);
    EXPECT_EQ(Boss().hitPoints, -3);
    EXPECT_EQ(gUnlockCode, oneShot ? -2 : -1);
    EXPECT_EQ(FramesToHandOff(), oneShot ? 81 : 82) << "the rear core shot: no restart";
    EXPECT_EQ(UnlockItems(), 0);
    EXPECT_EQ(gStageClearTimer, 2);
  }
}

}  // namespace
