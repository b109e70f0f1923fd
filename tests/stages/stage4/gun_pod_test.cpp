// Stage 4's shifting gun pod: where it shifts to, the timing of a shift
// and its shot, and what damage does to it.
#include <gtest/gtest.h>

#include "core/sound.h"
#include "stages/stage4/stage4_types.h"
#include "tests/support/stage_actors_fixture.h"

namespace {

class Stage4GunPod : public StageActorsTest {
 protected:
  void SetUp() override { Reset(4); }

  static Actor& Pod(short param) {
    const short slot = SpawnA(Stage4PoolATypeShiftingGunPod, 300, 200, 0, param);
    Step();
    return gActorPoolA[slot];
  }

  // Steps until the pod's next shift starts (counter0 set in the step).
  static int StepToShift(Actor& pod) {
    int frames = 0;
    while (pod.counter0 == 0 && frames++ < 2000) Step();
    return frames;
  }
};

TEST_F(Stage4GunPod, SetUpAndShiftDirectionByParam) {
  struct Case {
    short param;
    double shiftedY;
  };
  const Case cases[] = {{1, 240}, {0, 160}, {2, 160}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    Reset(4);
    const Actor& pod = Pod(c.param);
    EXPECT_EQ(pod.state, ActorStateActive);
    EXPECT_EQ(pod.hitPoints, ScaleHitPoints(450));
    EXPECT_EQ(pod.counter1, ScaleHitPoints(450));
    EXPECT_EQ(Circles(pod), (CircleList{{18, -8, 0}, {15, 14, 0}}));
    EXPECT_EQ(pod.cullMarginX, 80);
    EXPECT_EQ(pod.drawMarginX, 48);
    EXPECT_EQ(pod.drawMarginY, 32);
    EXPECT_EQ(pod.posX, 320);
    EXPECT_EQ(pod.aux1, 200);
    EXPECT_EQ(pod.aux2, c.shiftedY);
  }
}

// A shift starts on the beat (130, 20) of the flat interval, reaches the
// shifted y in 20 frames, fires a twin shot left when the count reaches 40
// and starts back after the count's last frame, 49. The pod keeps its
// place on the terrain while the view scrolls.
TEST_F(Stage4GunPod, ShiftFireAndReturn) {
  for (short difficulty : {DifficultyEasy, DifficultyNormal, DifficultyHard, DifficultyInsane}) {
    SCOPED_TRACE(difficulty);
    Reset(4);
    gDifficulty = difficulty;
    Actor& pod = Pod(1);
    ASSERT_LT(StepToShift(pod), 2000);
    EXPECT_EQ(pod.frameCounter % ScaleIntervalFlat(130, pod.rankAtSpawn),
              ScaleIntervalFlat(20, pod.rankAtSpawn));
    EXPECT_EQ(pod.counter0, 2);
    EXPECT_EQ(pod.posY, 202);
    for (int i = 0; i < 19; i++) Step(0.5);
    EXPECT_EQ(pod.posY, 240);
    EXPECT_EQ(pod.posX, 320);
    int shotCount = 0;
    while (CountBullets(BulletTypeTwin) == 0 && pod.counter0 < 49) Step();
    shotCount = pod.counter0;
    EXPECT_EQ(shotCount, 40);
    const EnemyBullet* shot = nullptr;
    for (const EnemyBullet& b : gEnemyBullets) {
      if (b.state != 0 && b.type == BulletTypeTwin) shot = &b;
    }
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->heading, 512);
    EXPECT_DOUBLE_EQ(shot->speed, ScaleBulletSpeed(4.8));
    EXPECT_DOUBLE_EQ(shot->posX - shot->velX, 320 - 36);
    EXPECT_DOUBLE_EQ(shot->posY - shot->velY, 240);
    while (pod.counter0 < 49) Step();
    EXPECT_EQ(pod.posY, 240);
    Step();
    EXPECT_EQ(pod.counter0, 0);
    EXPECT_EQ(pod.posY, 240);
    Step();
    EXPECT_EQ(pod.posY, 238);
    EXPECT_EQ(CountBullets(BulletTypeTwin), 1);
  }
}

// Below 3/8 of its hit points it shows its damage once, finishes the shift
// under way and starts no new one.
TEST_F(Stage4GunPod, DamageStopsNewShifts) {
  Actor& pod = Pod(0);
  StepToShift(pod);
  const int limit = pod.maxHitPoints * 3 / 8;
  pod.hitPoints = limit;
  Step();
  EXPECT_EQ(pod.frame, 0);
  pod.hitPoints = limit - 1;
  Step();
  EXPECT_EQ(pod.frame, 1);
  EXPECT_EQ(gSoundEffectRequests[SoundEffectEnemyDeath2], 1);
  pod.hitPoints = limit - 5;
  Step();
  EXPECT_EQ(gSoundEffectRequests[SoundEffectEnemyDeath2], 0);
  while (pod.counter0 != 0) Step();
  EXPECT_EQ(CountBullets(BulletTypeTwin), 1);
  for (int i = 0; i < 400; i++) {
    Step();
    ASSERT_EQ(pod.counter0, 0);
  }
  EXPECT_EQ(pod.posY, 200);
}

TEST_F(Stage4GunPod, DiesInASmallExplosion) {
  Actor& pod = Pod(0);
  pod.state = ActorStateDestroyed;
  Step();
  EXPECT_EQ(pod.state, ActorStateFree);
  EXPECT_EQ(gSoundEffectRequests[SoundEffectEnemyDeath2], 1);
  EXPECT_EQ(CountNewEffects(), 11 + 8);
}

}  // namespace
