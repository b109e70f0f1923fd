// Stage 3's flame vents and firefall: where a vent sits and which way it
// blows, the screen row that activates it, its burst of 24 even frames and
// the beat of the next, its end above the screen; the firefall's pillars
// every 8 frames to frame 960 and its glow ramp; the flames' own life.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/sound.h"
#include "stages/stage3/stage3_types.h"
#include "tests/stages/stage3/hazard_field.h"

using stage3_test::ActorFrame;
using stage3_test::CountActors;
using stage3_test::ResetStage3;
using stage3_test::StageFrame;

namespace {

constexpr int kVent = Stage3PoolATypeFlameVent;
constexpr int kPillar = Stage3PoolBTypeFallingFirePillar;
constexpr int kFlame = Stage3BulletTypeFlame;
constexpr short kFirefall = 30;
constexpr int kFillerType = 99;  // no handler: the walk leaves it be

class Stage3FlameVents : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStage3(DifficultyNormal);
    SeedRuntimeRandom(1);
  }
  void TearDown() override {
    saved_.Restore();
    gStageCountdown = 0;
  }

  // The vent of the map cell centred on (x, y), set up by one frame.
  static Actor& Vent(double x, double y, short param) {
    const short slot = SpawnActorA(x, y, kVent, 0, -1, 0);
    EXPECT_GE(slot, 0);
    gActorPoolA[slot].param = param;
    ActorFrame();
    return gActorPoolA[slot];
  }

 private:
  engine_test::SavedStageGlobals saved_;
};

TEST_F(Stage3FlameVents, SitsAgainstItsWallAndBlowsAwayFromIt) {
  struct Case {
    double cellX;
    double x;
    short heading;
  } cases[] = {{1020, 1000, 0}, {9180, 9160, 0}, {9220, 9240, 512}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cellX);
    ResetStage3(DifficultyNormal);
    engine_test::PlaceView(c.cellX - 300, 0);
    const Actor& vent = Vent(c.cellX, 300, 5);
    EXPECT_EQ(vent.posX, c.x);
    EXPECT_EQ(vent.posY, 320);
    EXPECT_EQ(vent.heading, c.heading);
    EXPECT_EQ(vent.angle, c.heading);
    EXPECT_EQ(vent.frame, -1);
    EXPECT_EQ(vent.hitKind, HitKindNone);
  }
}

TEST_F(Stage3FlameVents, ActivatesOnceHighEnoughOnTheScreen) {
  struct Case {
    short param;
    double screenY;
    bool active;
  } cases[] = {
      {5, 200, true}, {5, 201, false}, {0, 0, true},   {0, 1, false},
      {29, 1160, true}, {31, 0, true}, {31, 1, false},  // above 29 counts as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "param " << c.param << ", screen y " << c.screenY);
    ResetStage3(DifficultyNormal);
    engine_test::PlaceView(0, 0);
    const Actor& vent = Vent(300, c.screenY - 20, c.param);
    ActorFrame();
    EXPECT_EQ(vent.counter1 > 0, c.active);
    EXPECT_EQ(vent.counter0 > 0, c.active);
  }
}

TEST_F(Stage3FlameVents, BurstsFor24EvenFramesThenOnTheBeat) {
  engine_test::PlaceView(0, 0);
  const Actor& vent = Vent(300, 180, 5);
  int fast = 0, slow = 0;
  bool sounded = false;
  int frames = 0;
  do {
    const int before = stage3_test::CountBullets(kFlame);
    ClearSoundEffectRequests();
    for (short& cooldown : gSoundEffectCooldowns) cooldown = 0;
    ActorFrame();
    ++frames;
    const int count = vent.counter0;
    std::vector<const EnemyBullet*> added;
    for (const EnemyBullet& b : gEnemyBullets) {
      if (b.state == 1 && b.type == kFlame && b.age == 0) added.push_back(&b);
    }
    for (EnemyBullet& b : gEnemyBullets) b.age = 1;  // counted once
    ASSERT_EQ(static_cast<int>(added.size()), stage3_test::CountBullets(kFlame) - before);
    for (const EnemyBullet* b : added) {
      EXPECT_EQ(b->heading, 0);
      EXPECT_EQ(b->posX, vent.posX);
      if (b->speed == 16) {
        ++fast;
        EXPECT_TRUE(count >= 12 || count == 0) << "frame " << frames;
      } else {
        ++slow;
        EXPECT_EQ(b->speed, 1);
        EXPECT_EQ(vent.frameCounter % 8, 0);
        EXPECT_LT(count, 12);
      }
      EXPECT_EQ(vent.frameCounter % 2, 0);
    }
    sounded = sounded || gSoundEffectRequests[SoundEffectStageSlot3] != 0;
  } while (vent.counter0 != 0 && frames < 100);
  // The activation frame starts it; 24 even frames later it is over.
  EXPECT_EQ(frames, 48);
  EXPECT_EQ(fast, 14);
  EXPECT_EQ(slow, 2);  // at frames 8 and 16
  EXPECT_TRUE(sounded);
  // The next comes when the active count reaches 284 (257 x k + 27).
  while (vent.counter0 == 0 && vent.counter1 < 400) ActorFrame();
  EXPECT_EQ(vent.counter1, 285);
}

TEST_F(Stage3FlameVents, AVentAboveTheScreenGoesAtTheEndOfItsBurst) {
  for (const double screenY : {0.0, -1.0}) {
    SCOPED_TRACE(screenY);
    ResetStage3(DifficultyNormal);
    engine_test::PlaceView(0, 0);
    const Actor& vent = Vent(300, -20, 0);
    engine_test::PlaceView(0, -screenY);
    for (int i = 0; i < 49; ++i) ActorFrame();
    EXPECT_EQ(vent.counter0, 0);
    EXPECT_EQ(vent.state, screenY < 0 ? ActorStateFree : ActorStateActive);
  }
}

TEST_F(Stage3FlameVents, FirefallDropsAPillarEvery8FramesAndFadesItsGlow) {
  engine_test::PlaceView(0, 400);
  const Actor& fall = Vent(300, 380, kFirefall);
  EXPECT_EQ(fall.posY, 380);  // the firefall is not moved
  int drops = 0;
  int previousGlow = 0;
  for (int f = 1; f <= 1000; ++f) {
    ClearSoundEffectRequests();
    for (short& cooldown : gSoundEffectCooldowns) cooldown = 0;
    StageFrame();
    const int glow = std::clamp((960 - f) * 4, 0, 255);
    ASSERT_EQ(fall.frameCounter, f);
    ASSERT_EQ(gStageCountdown, glow) << "frame " << f;
    int placed = 0;
    for (const Actor& p : gActorPoolB) {
      if (p.type != kPillar || p.state == ActorStateFree) continue;
      if (p.state == ActorStateSpawned) {
        ++placed;
        EXPECT_EQ(p.posX, 300);
        EXPECT_EQ(p.posY, ScreenToWorldY(0));
        EXPECT_EQ(p.frame, drops == 0 ? 1 : 0);
        continue;
      }
      if (p.frameCounter == 0) continue;  // set up this frame
      // The pillars ran before the firefall wrote this frame's glow.
      EXPECT_EQ(p.blend, 256 + previousGlow);
      EXPECT_EQ(p.hitKind, previousGlow < 64 ? HitKindNone : HitKindHarmfulOnly);
      EXPECT_GT(previousGlow, 0);
    }
    const bool drop = f % 8 == 0 && f <= 960;
    ASSERT_EQ(placed, drop ? 1 : 0) << "frame " << f;
    EXPECT_EQ(gSoundEffectRequests[SoundEffectStageSlot4] != 0, drop && drops == 0);
    drops += placed;
    previousGlow = glow;
    if (fall.state == ActorStateFree) break;
  }
  EXPECT_EQ(drops, 120);
  // Once the glow is out no pillar is left.
  EXPECT_EQ(CountActors(gActorPoolB, kPoolBCount, kPillar), 0);
}

TEST_F(Stage3FlameVents, PillarSetUpFallAndShake) {
  engine_test::PlaceView(0, 0);
  gStageCountdown = 255;
  const short slot = SpawnActorB(300, 0, kPillar, 256, -1, 0);
  gActorPoolB[slot].frame = 1;
  ActorFrame();
  const Actor& p = gActorPoolB[slot];
  EXPECT_EQ(p.posX, 348);
  EXPECT_EQ(p.posY, -160);
  EXPECT_EQ(p.frame, 1);
  EXPECT_EQ(p.hitRadius[0], 224);
  EXPECT_EQ(p.hitOffsetX[0], -120);
  EXPECT_EQ(p.angle, 256);
  EXPECT_EQ(p.hitKind, HitKindHarmfulOnly);
  ActorFrame();
  EXPECT_EQ(p.posY, -136);
  EXPECT_EQ(gScreenShake.active, 1);
  EXPECT_EQ(gScreenShake.duration, 8);
  // Without the firefall's glow a pillar goes at once.
  gStageCountdown = 0;
  ActorFrame();
  EXPECT_EQ(p.state, ActorStateFree);
}

// A shockwave or the stage's end leaves a pillar in state 3: it cannot be
// shot and has no death of its own, so it goes at once instead of hanging
// where it stopped.
TEST_F(Stage3FlameVents, ADestroyedPillarGoesAtOnce) {
  engine_test::PlaceView(0, 0);
  gStageCountdown = 255;
  const short slot = SpawnActorB(300, 200, kPillar, 256, -1, 0);
  ActorFrame();
  gActorPoolB[slot].state = ActorStateDestroyed;
  ActorFrame();
  EXPECT_EQ(gActorPoolB[slot].state, ActorStateFree);
}

TEST_F(Stage3FlameVents, AFullPoolDropsNothingAndTheNextPlacedPillarIsTheFirst) {
  engine_test::PlaceView(0, 400);
  const Actor& fall = Vent(300, 380, kFirefall);
  for (Actor& a : gActorPoolB) {
    a.state = ActorStateActive;
    a.type = kFillerType;
    a.cullMarginX = a.cullMarginY = -1;
    a.hitKind = HitKindNone;
  }
  for (int i = 0; i < 20; ++i) ActorFrame();
  EXPECT_EQ(fall.counter0, 1);
  gActorPoolB[5].state = ActorStateFree;
  ClearSoundEffectRequests();
  for (int i = 0; i < 4; ++i) ActorFrame();  // frame 24 drops
  EXPECT_EQ(gActorPoolB[5].type, kPillar);
  EXPECT_EQ(gActorPoolB[5].frame, 1);
  EXPECT_NE(gSoundEffectRequests[SoundEffectStageSlot4], 0);
  EXPECT_EQ(fall.counter0, 2);
}

TEST_F(Stage3FlameVents, FlamesSlowOnesFadeFastOnesPulseAndTerrainWaitsForAge16) {
  engine_test::PlaceView(0, 0);
  // A slow flame grows a step every 4 frames and is gone at age 32.
  SeedRuntimeRandom(5);
  const short slow = SpawnEnemyBullet(kFlame, 0, 1, 100, 100, 0);
  UpdateEnemyBullets();
  uint32_t state = 5;
  EXPECT_EQ(gEnemyBullets[slow].angle, engine_test::NextDraw(state) % 1024);
  EXPECT_EQ(engine_test::DrawsSinceSeed(5), 1);
  EXPECT_EQ(gEnemyBullets[slow].blend, 1);
  EXPECT_EQ(gEnemyBullets[slow].alpha, 192);
  for (int age = 2; age < 32; ++age) UpdateEnemyBullets();
  EXPECT_EQ(gEnemyBullets[slow].state, 2);
  EXPECT_EQ(gEnemyBullets[slow].animFrame, 7);
  UpdateEnemyBullets();
  EXPECT_EQ(gEnemyBullets[slow].state, 0);

  // A fast flame pulses between frames 2 and 4.
  const short fast = SpawnEnemyBullet(kFlame, 256, 16, 100, 100, 0);
  std::vector<int> frames;
  for (int age = 1; age <= 40; ++age) {
    UpdateEnemyBullets();
    ASSERT_EQ(gEnemyBullets[fast].age, age);
    if (age % 4 == 0) frames.push_back(gEnemyBullets[fast].animFrame);
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 4, 3, 2, 2, 3, 4}));
}

TEST_F(Stage3FlameVents, TerrainStopsAFlameOnlyPastAge16) {
  // A wall from x 240 on.
  for (int row = 0; row < 10; ++row) {
    for (int column = 6; column < 40; ++column) gTerrainLayer[row][column] = 1;
  }
  engine_test::PlaceView(0, 0);
  struct Case {
    double x;  // start, flying right at 16
    int age;   // the age at which it starts to burn out
  } cases[] = {
      {200, 18},   // in the wall from age 3: stopped at the first cell edge past age 16
      {-200, 28},  // reaches the wall at age 28
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    const short slot = SpawnEnemyBullet(kFlame, 0, 16, c.x, 100, 0);
    while (gEnemyBullets[slot].state == 2 || gEnemyBullets[slot].state == 1) UpdateEnemyBullets();
    EXPECT_EQ(gEnemyBullets[slot].age, c.age);
    EXPECT_EQ(gEnemyBullets[slot].state, 3);
    gEnemyBullets[slot].state = 0;
  }
}

}  // namespace
