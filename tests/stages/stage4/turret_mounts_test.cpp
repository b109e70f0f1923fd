// Stage 4's turret mount and its turret pair (base and gun), and the
// exhaust flame of the large craft: how a mount sets up its pair, how a
// destroyed base hides and slides back out, where the guns may aim, when
// they fire, and how the pieces die.
#include <gtest/gtest.h>

#include <vector>

#include "core/sound.h"
#include "engine/effects.h"
#include "stages/stage4/stage4_types.h"
#include "tests/support/stage_actors_fixture.h"

namespace {

class Stage4Turrets : public StageActorsTest {
 protected:
  void SetUp() override { Reset(4); }

  // A mount set up on the floor (param 1) or the ceiling (2), its pair set
  // up by the first walk.
  static Actor& Mount(short param, double x = 300, double y = 200) {
    const short slot = SpawnA(Stage4PoolATypeTurretMount, x, y, 0, param);
    Step();
    Step();
    return gActorPoolA[slot];
  }

  // A static parent for a base that hangs from a part: a part kind with no
  // handler on stage 4 stays where it is put.
  static void AddParent(Actor& owner, short index, double x, double y) {
    InitPart(owner.parts1, index, 31, 0, 0, 0, 0);
    ActorPart& parent = owner.parts1[index];
    parent.state = ActorStateActive;
    parent.posX = x;
    parent.posY = y;
  }

  static int TwinBullets() { return CountBullets(BulletTypeTwin); }
};

TEST_F(Stage4Turrets, MountSetsUpItsPairByParam) {
  struct Case {
    short param;
    int kind;
    int frame;
    double gunAcross;
    short gunAngle;
    int circleAcross;
  };
  const Case cases[] = {
      {1, Stage4PartKindUpperTurret, 0, 8, 768, 12},
      {2, Stage4PartKindLowerTurret, 1, -8, 256, -12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    Reset(4);
    const Actor& mount = Mount(c.param);
    EXPECT_EQ(mount.state, ActorStateActive);
    EXPECT_EQ(mount.frame, c.frame);
    EXPECT_EQ(mount.posX, 320);
    EXPECT_EQ(mount.posY, 200);
    EXPECT_EQ(mount.hitPoints, -1);
    EXPECT_EQ(mount.hitKind, HitKindNone);
    EXPECT_EQ(mount.partCount1, 2);
    const ActorPart& gun = mount.parts1[0];
    const ActorPart& base = mount.parts1[1];
    EXPECT_EQ(gun.kind, c.kind);
    EXPECT_EQ(base.kind, c.kind);
    EXPECT_EQ(gun.linkedPart, 1);
    EXPECT_EQ(base.linkedPart, -1);
    EXPECT_EQ(gun.frame, 0);
    EXPECT_EQ(base.frame, 1);
    EXPECT_EQ(gun.baseAngle, c.gunAngle);
    EXPECT_EQ(gun.offsetAcross, c.gunAcross);
    EXPECT_EQ(gun.hitKind, HitKindNone);
    // Out and shootable from the start.
    EXPECT_EQ(base.hitKind, HitKindShootableHarmful);
    EXPECT_EQ(base.hitPoints, ScaleHitPoints(110));
    EXPECT_EQ(base.scoreValue, ScaleHitPoints(110));
    EXPECT_EQ(Circles(base), (CircleList{{16, 0, c.circleAcross}}));
    EXPECT_EQ(base.posX, 320);
    EXPECT_EQ(base.posY, 200);
    EXPECT_EQ(gun.posX, 320);
    EXPECT_EQ(gun.posY, 200 + c.gunAcross);
    // The mount never does anything again.
    for (int i = 0; i < 5; i++) Step();
    EXPECT_EQ(mount.state, ActorStateActive);
    EXPECT_EQ(mount.posX, 320);
  }
}

// A destroyed base sinks back, hidden and harmless for 160 frames with its
// hit points back, then slides out by 1 px a frame (48 frames) and can be
// shot again over the last part of its slide. Its gun re-arms with it and
// loses a trigger that was running.
TEST_F(Stage4Turrets, DestroyedBaseHidesThenSlidesOut) {
  struct Case {
    short param;
    bool onPart;
    double hidden, out;
    double firstShootable;  // the offset after the move of that frame
  };
  const Case cases[] = {
      {1, false, 48, 0, 22},
      {2, false, -48, 0, -22},
      {1, true, -48, -96, -74},
      {2, true, 48, 96, 74},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.param << " " << c.onPart);
    Reset(4);
    Actor& mount = Mount(c.param);
    ActorPart& gun = mount.parts1[0];
    ActorPart& base = mount.parts1[1];
    if (c.onPart) {
      AddParent(mount, 2, 320, 300);
      mount.partCount1 = 3;
      base.linkedPart = 2;
      base.offsetAcross = c.out;
      Step();
    }
    base.scoreValue = 77;
    gun.command = 10;
    base.hitPoints = 3;
    base.state = ActorStateDestroyed;
    ClearBullets();
    Step();
    EXPECT_EQ(gSoundEffectRequests[SoundEffectEnemyDeath2], 1);
    EXPECT_EQ(base.state, ActorStateActive);
    EXPECT_EQ(base.offsetAcross, c.hidden);
    EXPECT_EQ(base.hitKind, HitKindNone);
    EXPECT_EQ(base.hitPoints, ScaleHitPoints(110));
    EXPECT_EQ(base.maxHitPoints, ScaleHitPoints(110));
    EXPECT_EQ(base.scoreValue, 77);
    EXPECT_EQ(gun.state, ActorStateActive);
    EXPECT_EQ(gun.command, 0);
    EXPECT_EQ(gun.angle, c.param == 1 ? 768 : 256);
    int hiddenFrames = 1;
    while (base.offsetAcross == c.hidden && hiddenFrames < 400) {
      Step();
      ++hiddenFrames;
    }
    EXPECT_EQ(hiddenFrames, 161) << "the frame it starts to slide";
    int slideFrames = 1;
    double shootableAt = 9999;
    while (base.offsetAcross != c.out && slideFrames < 400) {
      if (base.hitKind == HitKindShootableHarmful && shootableAt == 9999) {
        shootableAt = base.offsetAcross;
      }
      Step();
      ++slideFrames;
    }
    EXPECT_EQ(slideFrames, 48);
    EXPECT_EQ(shootableAt, c.firstShootable);
    EXPECT_EQ(base.hitKind, HitKindShootableHarmful);
    EXPECT_EQ(TwinBullets(), 0) << "the trigger under way was lost";
  }
}

// The floor gun keeps to the upper half of the circle, the ceiling gun to
// the lower half; a player across the line is aimed at along it, leftward
// when a little left of the gun (a player straight below or above counts
// as a little to the right).
TEST_F(Stage4Turrets, GunsKeepToTheirHalf) {
  struct Case {
    short param;
    double dx, dy;
    int expected;  // -1: straight at the player
  };
  const Case cases[] = {
      {1, -100, -60, -1}, {1, 100, -100, -1}, {1, -1, 100, 512},  {1, 0, 100, 0},
      {1, 100, 30, 0},    {1, -100, 30, 512}, {2, -100, 60, -1},  {2, 100, 100, -1},
      {2, -1, -100, 512}, {2, 0, -100, 0},    {2, 100, -30, 0},   {2, -100, -30, 512},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.param << " " << c.dx << " " << c.dy);
    Reset(4);
    Actor& mount = Mount(c.param);
    const ActorPart& gun = mount.parts1[0];
    gPlayerX = gun.posX + c.dx;
    gPlayerY = gun.posY + c.dy;
    // Well before the counter lets the gun fire.
    for (int i = 0; i < 60; i++) Step();
    const int d = AngleToPoint(gun.posX, gun.posY, gPlayerX, gPlayerY);
    EXPECT_EQ(gun.angle, c.expected < 0 ? d : c.expected);
    EXPECT_EQ(TwinBullets(), 0);
  }
}

// Once its counter has passed 250, on the beat (60, 30), a trigger runs
// for 20 frames; the shot leaves 32 px ahead of the gun when the trigger
// count becomes 16.
TEST_F(Stage4Turrets, GunFiresOnItsBeatOnceTheCounterPassed250) {
  for (short difficulty : {DifficultyNormal, DifficultyInsane}) {
    SCOPED_TRACE(difficulty);
    Reset(4);
    gDifficulty = difficulty;
    Actor& mount = Mount(1);
    const ActorPart& gun = mount.parts1[0];
    gPlayerX = 100;
    gPlayerY = 50;
    const int period = ScaleIntervalByRank(60, mount.rankAtSpawn);
    const int beat = ScaleIntervalByRank(30, mount.rankAtSpawn);
    int triggerCount = -1;
    int sinceTrigger = 0;
    while (TwinBullets() == 0 && gun.counter1 < 2000) {
      Step();
      if (triggerCount < 0 && gun.command > 0) triggerCount = gun.counter1;
      if (triggerCount >= 0) ++sinceTrigger;
    }
    ASSERT_GT(triggerCount, 250);
    EXPECT_LE(triggerCount, 250 + period);
    EXPECT_EQ(triggerCount % period, beat);
    EXPECT_EQ(sinceTrigger, 15);
    const EnemyBullet* shot = nullptr;
    for (const EnemyBullet& b : gEnemyBullets) {
      if (b.state != 0 && b.type == BulletTypeTwin) shot = &b;
    }
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->heading, gun.angle);
    EXPECT_DOUBLE_EQ(shot->speed, ScaleBulletSpeed(4.8));
    EXPECT_NEAR(shot->posX - shot->velX, RotateOffsetX(gun.posX, 32, 0, gun.angle), 1e-9);
    EXPECT_NEAR(shot->posY - shot->velY, RotateOffsetY(gun.posY, 32, 0, gun.angle), 1e-9);
    // The shot is taken from the top of the pool.
    EXPECT_EQ(shot, &gEnemyBullets[255]);
  }
}

TEST_F(Stage4Turrets, GunHoldsItsAimWhileATriggerRuns) {
  Actor& mount = Mount(1);
  ActorPart& gun = mount.parts1[0];
  gPlayerX = gun.posX - 100;
  gPlayerY = gun.posY - 100;
  gun.command = 1;
  const int16_t before = gun.angle;
  for (int i = 0; i < 14; i++) {
    Step();
    EXPECT_EQ(gun.angle, before);
  }
  EXPECT_EQ(gun.command, 15);
  EXPECT_EQ(TwinBullets(), 0);
  Step();
  EXPECT_EQ(TwinBullets(), 1);
  for (int i = 0; i < 5; i++) Step();
  EXPECT_EQ(gun.command, 0);
  Step();
  EXPECT_NE(gun.angle, before) << "turning again";
}

// The stage-clear countdown leaves the mount destroyed for good: its base
// copies that every frame and explodes and re-arms every frame.
TEST_F(Stage4Turrets, StageClearMakesTheBaseExplodeEveryFrame) {
  Actor& mount = Mount(1);
  const ActorPart& base = mount.parts1[1];
  gStageClearTimer = 1;
  for (int i = 0; i < 3; i++) {
    Step();
    EXPECT_EQ(mount.state, ActorStateDestroyed);
    EXPECT_EQ(base.state, ActorStateActive);
    EXPECT_EQ(base.counter1, 0);
    EXPECT_EQ(base.offsetAcross, 48);
    EXPECT_EQ(gSoundEffectRequests[SoundEffectEnemyDeath2], 1);
  }
  gStageClearTimer = 0;
}

// A base put in state 4 (the fortress gate does this at its death) dies
// with its gun in the same frame, each in a small explosion.
TEST_F(Stage4Turrets, DyingBaseTakesItsGunAlong) {
  Actor& mount = Mount(2);
  mount.parts1[1].state = ActorStateDying;
  Step();
  EXPECT_EQ(mount.parts1[0].state, ActorStateFree);
  EXPECT_EQ(mount.parts1[1].state, ActorStateFree);
  EXPECT_EQ(gSoundEffectRequests[SoundEffectEnemyDeath2], 1);
  EXPECT_GE(CountNewEffects(), 2 * 11);
}

// The exhaust on an owner that does nothing itself (a mount after its
// set-up): it follows the owner, flickers through four frames, and bursts
// and brings the owner down when the owner is destroyed or dying.
TEST_F(Stage4Turrets, ExhaustFollowsFlickersAndBurstsWithItsOwner) {
  Actor& owner = Mount(1);
  owner.angle = 256;
  InitPart(owner.parts1, 2, Stage4PartKindExhaust, -176, 0, 64, 0);
  owner.partCount1 = 3;
  const ActorPart& exhaust = owner.parts1[2];
  Step();
  EXPECT_EQ(exhaust.state, ActorStateActive);
  EXPECT_EQ(exhaust.hitPoints, -1);
  EXPECT_EQ(exhaust.hitKind, HitKindNone);
  EXPECT_EQ(exhaust.blend, 511);
  EXPECT_EQ(exhaust.drawMarginX, 48);
  EXPECT_EQ(exhaust.drawMarginY, 32);
  EXPECT_EQ(exhaust.angle, 256 + 64);
  EXPECT_NEAR(exhaust.posX, owner.posX, 1e-9);
  EXPECT_NEAR(exhaust.posY, owner.posY - 176, 1e-9);
  std::vector<int> frames;
  for (int i = 0; i < 13; i++) {
    Step();
    frames.push_back(exhaust.frame);
  }
  // A step every third part frame, whatever the phase it started in.
  int steps = 0;
  for (size_t i = 1; i < frames.size(); i++) {
    if (frames[i] != frames[i - 1]) {
      ++steps;
      EXPECT_EQ(frames[i], (frames[i - 1] + 1) % 4);
    }
  }
  EXPECT_EQ(steps, 4);
  for (int state : {ActorStateDestroyed, ActorStateDying}) {
    SCOPED_TRACE(state);
    Reset(4);
    Actor& o = Mount(1);
    InitPart(o.parts1, 2, Stage4PartKindExhaust, -176, 0, 0, 0);
    o.partCount1 = 3;
    Step();
    o.state = state;
    Step();
    EXPECT_EQ(o.parts1[2].state, ActorStateFree);
    EXPECT_EQ(o.state, ActorStateDestroyed);
    EXPECT_EQ(gSoundEffectRequests[SoundEffectEnemyDeath0], 1);
  }
}

}  // namespace
