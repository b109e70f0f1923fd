// Stage 5's charger and pod generator: the charger's approach, burst
// spreads by difficulty and rank, charge and death; the generator's column,
// pace and edge; the rising pods' climb, guns, beat and removal; the hatch
// animation; and that none of them draws random numbers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "engine/rank_score.h"
#include "stages/stage5/stage5_handlers.h"
#include "stages/stage5/stage5_types.h"
#include "tests/support/stage_actors_fixture.h"

namespace {

class Stage5Pods : public StageActorsTest {
 protected:
  void SetUp() override {
    Reset(5);
    gMapWidth = 40;
    gMapHeight = 25;
  }

  // The actor walk alone, so that new bullets keep their spawn values.
  static void Frame() {
    UpdateActors();
    ++gStageFrame;
  }

  // The bullets spawned since the last call, in slot order; then cleared.
  static std::vector<EnemyBullet> TakeBullets() {
    std::vector<EnemyBullet> out;
    for (EnemyBullet& b : gEnemyBullets) {
      if (b.state == 0) continue;
      out.push_back(b);
      b.state = 0;
    }
    return out;
  }

  static short SpawnCharger(double x, double y, short param = 0) {
    const short slot = SpawnB(Stage5PoolBTypeCharger, x, y, param);
    Frame();
    return slot;
  }

  static short SpawnPod(double x, double y, short flagged = 0) {
    const short slot = SpawnActorB(x, y, Stage5PoolBTypeRisingPod, flagged, -1, 0);
    Frame();
    return slot;
  }

  // Live pods in slot order.
  static std::vector<const Actor*> Pods() {
    std::vector<const Actor*> out;
    for (const Actor& a : gActorPoolB) {
      if (a.state != ActorStateFree && a.type == Stage5PoolBTypeRisingPod) out.push_back(&a);
    }
    return out;
  }

  static const Actor* Hatch() {
    for (const Actor& a : gActorPoolD) {
      if (a.state != ActorStateFree && a.type == Stage5PoolDTypeGeneratorHatchAnimation) return &a;
    }
    return nullptr;
  }
};

TEST_F(Stage5Pods, ChargerSetUp) {
  gPowerRank = 220;
  const short slot = SpawnCharger(300, 200, 32);
  const Actor& a = gActorPoolB[slot];
  EXPECT_EQ(a.state, ActorStateActive);
  EXPECT_EQ(a.posX, 320);
  EXPECT_EQ(a.posY, 220);
  EXPECT_EQ(a.hitPoints, 420);
  EXPECT_EQ(a.scoreValue, 420);
  EXPECT_EQ(a.hitKind, HitKindShootableHarmful);
  EXPECT_EQ(Circles(a), (CircleList{{20, -3, -18}, {20, -3, 18}, {10, 29, -20}, {10, 29, 20}}));
  EXPECT_EQ(a.angle, kAngleLeft);
  EXPECT_EQ(a.angle2, -1);
  EXPECT_EQ(a.cullMarginX, 120);
  EXPECT_EQ(a.drawMarginX, 64);
  ASSERT_EQ(a.partCount2, 1);
  const ActorPart& gun = a.parts2[0];
  EXPECT_EQ(gun.kind, Stage5PartKindChargerGun);
  EXPECT_EQ(gun.state, ActorStateActive);
  EXPECT_EQ(gun.hitPoints, 0);
  EXPECT_EQ(gun.hitKind, HitKindNone);
  EXPECT_EQ(gun.counter1, 192);
  EXPECT_EQ(gun.posX, a.posX);
}

// A cell decoded more than 240 px outside the view (after its 20 px
// shift) is dropped at once.
TEST_F(Stage5Pods, ChargerFarOutsideTheViewIsDropped) {
  struct Case {
    double x, y;
    bool kept;
  };
  for (const Case& c : {Case{860, 200, true}, Case{861, 200, false}, Case{300, -240, true},
                        Case{300, -241, false}, Case{-260, 200, true}}) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    Reset(5);
    const short slot = SpawnCharger(c.x, c.y);
    EXPECT_EQ(gActorPoolB[slot].state, c.kept ? ActorStateActive : ActorStateFree);
  }
}

// Coming in at 4 it brakes by 0.08 from the frame it is left of screen x
// 630, stops 50 frames later and starts the burst.
TEST_F(Stage5Pods, ChargerStopsFiftyFramesPastTheLine) {
  const short slot = SpawnCharger(700, 200);
  const Actor& a = gActorPoolB[slot];
  int firstBrake = -1;
  int stop = -1;
  for (int frame = 1; frame <= 120 && stop < 0; ++frame) {
    const double screenX = WorldToScreenX(a.posX);
    Frame();
    if (firstBrake < 0 && a.speed < 4) {
      firstBrake = frame;
      EXPECT_LT(screenX, 630);
      EXPECT_GE(screenX + 4, 630);
    }
    if (a.counter0 == 1) stop = frame;
    if (stop < 0) {
      EXPECT_EQ(a.parts2[0].command, 0);
    }
  }
  ASSERT_GT(firstBrake, 0);
  EXPECT_EQ(stop - firstBrake, 49);
  EXPECT_EQ(a.speed, 0);
  // The gun counted the command once in the same frame.
  EXPECT_EQ(a.parts2[0].command, 2);
}

// Each volley: three shots at the aim held from the stop and at the aim
// minus and plus the spread, from 16 px ahead of the gun; the burst lasts
// 54 frames whatever the beat.
TEST_F(Stage5Pods, ChargerBurstSpreads) {
  struct Case {
    short difficulty;
    short rank;
    std::vector<int> spreads;
  };
  const Case cases[] = {
      {DifficultyNormal, 0, {186, 135, 84, 33}},
      {DifficultyEasy, 0, {183, 114, 45}},
      {DifficultyHard, 0, {189, 153, 117, 81, 45}},
      // The offset never falls below 3.
      {DifficultyInsane, 0, {189, 159, 129, 99, 69, 39}},
      // The charger's rank at its spawn sets the beat.
      {DifficultyNormal, 130, {189, 147, 105, 63}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.difficulty << " rank " << c.rank);
    Reset(5);
    gDifficulty = c.difficulty;
    gTimeRank = c.rank;
    gPlayerX = 100;
    gPlayerY = 300;
    const short slot = SpawnCharger(400, 200);
    gTimeRank = 0;
    const Actor& a = gActorPoolB[slot];
    const ActorPart& gun = a.parts2[0];
    std::vector<int> spreads;
    int frames = 0;  // of the burst
    int aim = -1;
    for (int frame = 0; frame < 200 && (frames == 0 || gun.command > 0); ++frame) {
      const int spread = gun.counter1;
      Frame();
      const std::vector<EnemyBullet> shots = TakeBullets();
      if (a.counter0 == 0) {
        ASSERT_TRUE(shots.empty());
        continue;
      }
      if (aim < 0) aim = gun.angle;
      ++frames;
      gPlayerY = 300 - 5 * frames;  // the aim does not follow
      if (shots.empty()) continue;
      spreads.push_back(spread);
      ASSERT_EQ(shots.size(), 3u);
      const int angles[] = {aim, WrapAngle(aim - spread), WrapAngle(aim + spread)};
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shots[i].type, BulletTypeSmallRound);
        EXPECT_EQ(shots[i].angle, angles[i]);
        EXPECT_DOUBLE_EQ(shots[i].speed, ScaleBulletSpeed(4.4));
        EXPECT_DOUBLE_EQ(shots[i].posX, RotateOffsetX(gun.posX, 16, 0, aim));
        EXPECT_DOUBLE_EQ(shots[i].posY, RotateOffsetY(gun.posY, 16, 0, aim));
      }
      ASSERT_EQ(gun.angle, aim);
    }
    EXPECT_NE(aim, kAngleLeft);  // it turned toward the player on the way
    EXPECT_EQ(frames, 54);
    EXPECT_EQ(spreads, c.spreads);
  }
}

// The first frame after the burst takes the charge direction from where
// the player is then; it never re-aims, turns 4 a frame toward it and
// speeds up by 0.05 to 3.6, while the gun follows the player unfiring.
TEST_F(Stage5Pods, ChargerChargesWhereThePlayerWasAsTheBurstEnded) {
  gPlayerX = 100;
  gPlayerY = 200;
  const short slot = SpawnCharger(400, 200);
  const Actor& a = gActorPoolB[slot];
  const ActorPart& gun = a.parts2[0];
  while (a.counter0 == 0 || gun.command > 0) Frame();
  EXPECT_EQ(a.angle2, -1);
  gPlayerX = 200;
  gPlayerY = 390;
  Frame();
  const int charge = AngleToPoint(a.posX, a.posY, 200, 390);
  EXPECT_EQ(a.angle2, charge);
  EXPECT_EQ(a.speed, 0);
  EXPECT_EQ(a.angle, kAngleLeft);
  gPlayerX = 20;
  gPlayerY = 20;
  TakeBullets();
  double speed = 0;
  for (int frame = 1; frame <= 50; ++frame) {
    const int angle = a.angle;
    Frame();
    ASSERT_EQ(a.angle2, charge);
    ASSERT_EQ(a.angle, TurnAngleToward(charge, angle, 4));
    ASSERT_NEAR(a.speed, speed + 0.05, 1e-9);
    speed = a.speed;
    ASSERT_NEAR(a.velX, a.speed * gCosineTable[a.angle], 1e-12);
  }
  EXPECT_EQ(a.angle, charge);
  const int aim = AngleToPoint(gun.posX, gun.posY, 20, 20);
  EXPECT_LE(std::abs(AngleDifference(gun.angle, aim)), 8);
  for (int frame = 0; frame < 40 && a.state == ActorStateActive; ++frame) Frame();
  // The first sum of 0.05s at or past 3.6.
  EXPECT_NEAR(a.speed, 3.65, 1e-9);
  EXPECT_TRUE(TakeBullets().empty());
}

// Terrain, a solid box and shots end it in a small explosion.
TEST_F(Stage5Pods, ChargerDies) {
  enum Cause { kTerrain, kSolidBox, kShot };
  for (Cause cause : {kTerrain, kSolidBox, kShot}) {
    SCOPED_TRACE(cause);
    Reset(5);
    gMapWidth = 40;
    gMapHeight = 25;
    if (cause == kTerrain) gTerrainLayer[5][7] = 1;  // 280..320 x 200..240
    if (cause == kSolidBox) {
      // Its lower block covers 278..302 x 200..240.
      const short gate = SpawnB(Stage5PoolBTypeShutterGate, 290, 180);
      gActorPoolB[gate].angle = 0;
    }
    const short slot = SpawnCharger(300, 220);
    Actor& a = gActorPoolB[slot];
    if (cause == kShot) a.state = ActorStateDestroyed;
    for (int frame = 0; frame < 40 && a.state != ActorStateFree; ++frame) {
      for (Effect& e : gEffects) e.state = 0;
      Step();
    }
    EXPECT_EQ(a.state, ActorStateFree);
    EXPECT_GT(CountNewEffects(), 0);
  }
}

// The column placed at once under a hatch 48 px above the (shifted) cell;
// rows above the map's top go on from its bottom.
TEST_F(Stage5Pods, GeneratorColumns) {
  struct Case {
    short param;
    double y;
    std::vector<double> podYs;
    short flagged;
    bool stays;
  };
  const Case cases[] = {
      {3, 500, {500, 420, 340}, 0, true},
      {1, 500, {500}, 0, true},
      {0, 500, {}, 0, true},
      {-2, 500, {}, 0, true},
      {29, 500, {}, 0, false},
      {30, 500, {500, 420}, 1, true},
      {2, 60, {60, 980}, 0, true},   // -20 wraps
      {2, 80, {80, 1000}, 0, true},  // 0 wraps too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.param << " at " << c.y);
    Reset(5);
    gMapHeight = 25;
    const short slot = SpawnB(Stage5PoolBTypePodGenerator, 400, c.y, c.param);
    Frame();
    const Actor& g = gActorPoolB[slot];
    EXPECT_EQ(g.state, c.stays ? ActorStateActive : ActorStateFree);
    const Actor* hatch = Hatch();
    ASSERT_NE(hatch, nullptr);
    EXPECT_EQ(hatch->posX, 420);
    EXPECT_EQ(hatch->posY, c.y - 48);
    std::vector<double> ys;
    for (const Actor* pod : Pods()) {
      ys.push_back(pod->posY);
      EXPECT_EQ(pod->posX, 420);
      EXPECT_EQ(pod->counter2, c.flagged);
    }
    EXPECT_EQ(ys, c.podYs);
    if (c.stays) {
      EXPECT_EQ(g.frame, -1);
      EXPECT_EQ(g.hitPoints, -1);
      EXPECT_EQ(g.hitKind, HitKindNone);
      EXPECT_EQ(g.cullMarginY, 3960);
    }
  }
}

// A copy decoded left of the screen's middle (as at the trailing edge)
// places nothing.
TEST_F(Stage5Pods, GeneratorLeftOfTheMiddlePlacesNothing) {
  struct Case {
    double viewLeft, x;
    bool placed;
  };
  for (const Case& c : {Case{0, 319, false}, Case{0, 320, true}, Case{1000, 1319, false},
                        Case{1000, 1320, true}}) {
    SCOPED_TRACE(c.x);
    Reset(5);
    SetView(c.viewLeft, 0);
    const short slot = SpawnB(Stage5PoolBTypePodGenerator, c.x, 300, 2);
    Frame();
    EXPECT_EQ(gActorPoolB[slot].state, c.placed ? ActorStateActive : ActorStateFree);
    EXPECT_EQ(Hatch() != nullptr, c.placed);
    EXPECT_EQ(Pods().size(), c.placed ? 2u : 0u);
  }
}

// One more pod at the generator every 51 frames (1.6 a frame summed past
// 80), carrying the generator's flag.
TEST_F(Stage5Pods, GeneratorPace) {
  for (short param : {1, 30}) {
    SCOPED_TRACE(param);
    Reset(5);
    gMapHeight = 25;
    const short slot = SpawnB(Stage5PoolBTypePodGenerator, 400, 300, param);
    Frame();
    ASSERT_EQ(gActorPoolB[slot].state, ActorStateActive);
    std::vector<int> placed;
    for (int frame = 1; frame <= 160; ++frame) {
      Frame();
      // A new pod has been set up but has not risen yet.
      for (const Actor* pod : Pods()) {
        if (pod->aux1 != 0) continue;
        placed.push_back(frame);
        EXPECT_EQ(pod->posX, 420);
        EXPECT_EQ(pod->posY, 300);
        EXPECT_EQ(pod->counter2, param >= 30 ? 1 : 0);
      }
    }
    EXPECT_EQ(placed, (std::vector<int>{51, 102, 153}));
  }
}

// A pod rises 1.6 a frame through the world whatever the scroll, animating
// every 4 frames; its two guns sit closed on it.
TEST_F(Stage5Pods, PodRises) {
  gPowerRank = 220;
  const short slot = SpawnPod(300, 300);
  const Actor& a = gActorPoolB[slot];
  EXPECT_EQ(a.hitPoints, 15);
  EXPECT_EQ(Circles(a), (CircleList{{16, 0, 0}}));
  EXPECT_EQ(a.counter2, 0);
  EXPECT_EQ(a.velY, -1.6);
  ASSERT_EQ(a.partCount2, 2);
  for (short i = 0; i < 2; ++i) {
    EXPECT_EQ(a.parts2[i].kind, Stage5PartKindPodGun);
    EXPECT_EQ(a.parts2[i].frame, 4 * i);
    EXPECT_EQ(a.parts2[i].hitKind, HitKindNone);
  }
  double y = 300;
  for (int frame = 1; frame <= 12; ++frame) {
    Step(3);
    y -= 1.6;
    ASSERT_EQ(a.posX, 300);
    ASSERT_DOUBLE_EQ(a.posY, y);
    ASSERT_EQ(a.frame, frame / 4);
    ASSERT_EQ(a.parts2[1].posY, a.posY);
  }
}

// On the pod's beat, once it has been in view for 33 frames, the gun on the
// player's side opens over 9 frames, fires one shot at command 15 within
// its arc, and closes; never at fast scroll or on easy at low rank.
TEST_F(Stage5Pods, PodGunsFireOnTheBeat) {
  struct Case {
    const char* name;
    short difficulty;
    short rank;
    double scrollSpeed;
    double playerX, playerY;
    short gun;      // -1: none fires
    int shotFrame;  // the pod's frame count at the shot
    int angle;      // -1: the plain aim
  };
  const Case cases[] = {
      {"left", DifficultyNormal, 0, 0, 100, 260, 0, 54 + 13, -1},
      {"left, clamped", DifficultyNormal, 0, 0, 250, 20, 0, 54 + 13, 592},
      {"right", DifficultyNormal, 0, 0, 500, 300, 1, 54 + 13, -1},
      {"level in x", DifficultyNormal, 0, 0, 300, 20, 1, 54 + 13, 944},
      // The first beat (18) comes before 33 frames in view.
      {"insane", DifficultyInsane, 0, 0, 100, 260, 0, 90 + 13, -1},
      {"easy, rank 133", DifficultyEasy, 133, 0, 100, 260, -1, 0, 0},
      {"easy, rank 134", DifficultyEasy, 134, 0, 100, 260, 0, 60 + 13, -1},
      {"fast scroll", DifficultyNormal, 0, 4, 100, 260, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(5);
    gDifficulty = c.difficulty;
    gTimeRank = c.rank;
    gScrollSpeed = c.scrollSpeed;
    gPlayerX = c.playerX;
    gPlayerY = c.playerY;
    const short slot = SpawnPod(300, 380);
    const Actor& a = gActorPoolB[slot];
    std::vector<int> shotFrames;
    for (int frame = 1; frame <= 110; ++frame) {
      Frame();
      for (short i = 0; i < 2; ++i) {
        const ActorPart& gun = a.parts2[i];
        if (i != c.gun) {
          ASSERT_EQ(gun.frame, 4 * i) << frame;
        }
        ASSERT_EQ(gun.angle, 0);
      }
      const std::vector<EnemyBullet> shots = TakeBullets();
      if (shots.empty()) continue;
      shotFrames.push_back(a.frameCounter);
      ASSERT_EQ(shots.size(), 1u);
      const ActorPart& gun = a.parts2[c.gun];
      EXPECT_EQ(gun.frame, 4 * c.gun + 3);  // open
      EXPECT_EQ(gun.command, 0);
      const double x = a.posX + (c.gun == 0 ? -10 : 10);
      const double y = a.posY - 2;
      EXPECT_EQ(shots[0].posX, x);
      EXPECT_EQ(shots[0].posY, y);
      EXPECT_EQ(shots[0].type, BulletTypeSmallRound);
      EXPECT_DOUBLE_EQ(shots[0].speed, ScaleBulletSpeed(2.5));
      EXPECT_EQ(shots[0].angle, c.angle >= 0 ? c.angle : AngleToPoint(x, y, c.playerX, c.playerY));
    }
    if (c.gun < 0) {
      EXPECT_TRUE(shotFrames.empty());
    } else {
      EXPECT_EQ(shotFrames, std::vector<int>{c.shotFrame});
      // Closed again one step every 3 frames.
      for (int frame = 0; frame < 12; ++frame) Frame();
      EXPECT_EQ(a.parts2[c.gun].frame, 4 * c.gun);
    }
  }
}

// Flagged pods vanish in the two world bands; terrain takes any pod once it
// has risen 40 px; both without an explosion, unlike a shot-down pod.
TEST_F(Stage5Pods, PodRemoval) {
  struct Case {
    const char* name;
    double y;
    short flagged;
    bool terrain;
    bool shot;
    int goneAt;  // the frame it is freed in; 0: still there after 30
    bool explodes;
  };
  const Case cases[] = {
      {"upper band", -10, 1, false, false, 8, false},
      {"lower band", 950, 1, false, false, 8, false},
      {"unflagged in the band", -10, 0, false, false, 0, false},
      {"inside the band", 925, 1, false, false, 1, false},
      {"terrain", 280, 0, true, false, 25, false},
      {"terrain within 40 px", 262, 0, true, false, 0, false},
      {"shot", 300, 0, false, true, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(5);
    gMapWidth = 40;
    gMapHeight = 25;
    if (c.terrain) gTerrainLayer[5][7] = 1;  // 280..320 x 200..240
    const short slot = SpawnPod(300, c.y, c.flagged);
    Actor& a = gActorPoolB[slot];
    if (c.shot) a.state = ActorStateDestroyed;
    int goneAt = 0;
    for (int frame = 1; frame <= 30 && goneAt == 0; ++frame) {
      for (Effect& e : gEffects) e.state = 0;
      Step();
      if (a.state == ActorStateFree) {
        goneAt = frame;
        EXPECT_EQ(CountNewEffects() > 0, c.explodes);
      }
    }
    EXPECT_EQ(goneAt, c.goneAt);
  }
}

// Frames 0 to 3, one step every 4 frames; it never moves and cannot be hit.
TEST_F(Stage5Pods, HatchAnimation) {
  SpawnActorD(200, 300, Stage5PoolDTypeGeneratorHatchAnimation, 0, -1);
  Frame();
  const Actor* hatch = Hatch();
  ASSERT_NE(hatch, nullptr);
  EXPECT_EQ(hatch->hitPoints, -1);
  EXPECT_EQ(hatch->hitKind, HitKindNone);
  EXPECT_EQ(hatch->cullMarginX, 80);
  EXPECT_EQ(hatch->drawMarginX, 64);
  EXPECT_EQ(hatch->drawMarginY, 32);
  std::vector<int> frames;
  for (int frame = 0; frame < 17; ++frame) {
    Step(2);
    frames.push_back(hatch->frame);
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 0, 0}));
  EXPECT_EQ(hatch->posX, 200);
  EXPECT_EQ(hatch->posY, 300);
}

// A charger through its burst and charge beside a generator whose pods
// fire: not one random draw.
TEST_F(Stage5Pods, NoRandomDraws) {
  gPlayerX = 100;
  gPlayerY = 250;
  SpawnB(Stage5PoolBTypeCharger, 500, 150);
  SpawnB(Stage5PoolBTypePodGenerator, 400, 380, 2);
  SeedRuntimeRandom(5);
  int bullets = 0;
  for (int frame = 0; frame < 140; ++frame) {
    Frame();
    bullets += static_cast<int>(TakeBullets().size());
  }
  EXPECT_GT(bullets, 4);
  EXPECT_EQ(engine_test::DrawsSinceSeed(5), 0);
}

}  // namespace
