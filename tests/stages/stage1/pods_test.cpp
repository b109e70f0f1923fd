// Stage 1's pods: the hatch that moves itself up the pool and launches
// pods up or down by its parameter, the pods' shared fire timing, and the
// cross shooter's approach, turning volleys and exit.
#include <gtest/gtest.h>

#include <vector>

#include "stage1_field.h"
#include "stages/stage1/stage1_handlers.h"
#include "stages/stage1/stage1_types.h"

using stage1_test::Frame;
using stage1_test::NewBullets;
using stage1_test::Stage1Field;

namespace {

// Each test spawns on the Stage1Field fixture; several cases call SetUp again to start from a
// fresh field.
class Pods : public Stage1Field {};

// The hatch leaves its own slot free and reappears in the highest free slot of pool A above it.
// Slot 63 is the top, so 'alone' lands at 63 and 'top slots taken' at 61. With no free slot above,
// or already at 63, it is gone.
TEST_F(Pods, HatchMovesToTheHighestFreeSlotAboveItOrVanishes) {
  struct Case {
    const char* what;
    short hatchSlot;
    short busyFrom, busyTo;  // slots taken by other actors
    short freeAmongBusy;     // one of them left free, or -1
    short expected;          // the hatch's new slot, -1 gone
  };
  const Case cases[] = {
      {"alone", 0, 0, -1, -1, 63},
      {"top slots taken", 5, 62, 63, -1, 61},
      {"one free slot above", 10, 11, 63, 40, 40},
      {"nothing free above", 10, 11, 63, -1, -1},
      {"already the highest slot", 63, 0, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SetUp();
    // Slots busyFrom to busyTo are marked active; a range of 0 to -1 marks none.
    for (short s = c.busyFrom; s <= c.busyTo; ++s) {
      if (s != c.freeAmongBusy) gActorPoolA[s].state = ActorStateActive;
    }
    SpawnActorA(320, 380, Stage1PoolATypeShooterHatch, 0, c.hatchSlot, 1);
    gActorPoolA[c.hatchSlot].param = 3;
    gActorPoolA[c.hatchSlot].spawnEdge = 1;
    // The handler is called once, directly, with no full frame around it.
    Stage1ShooterHatch(c.hatchSlot);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(gActorPoolA[c.hatchSlot].state, ActorStateFree);
    short found = -1;
    // The last match is kept, which is the highest slot holding a hatch.
    for (short s = 0; s < kPoolACount; ++s) {
      if (gActorPoolA[s].state != 0 && gActorPoolA[s].type == Stage1PoolATypeShooterHatch) found = s;
    }
    EXPECT_EQ(found, c.expected);
    if (found < 0) continue;
    const Actor& h = gActorPoolA[found];
    EXPECT_EQ(h.state, ActorStateActive);
    EXPECT_EQ(h.param, 3);
    EXPECT_EQ(h.spawnEdge, 1);
    // The move also sets x to 348, 28 right of where it was spawned, and keeps y.
    EXPECT_EQ(h.posX, 348);
    EXPECT_EQ(h.posY, 380);
    EXPECT_EQ(h.hitKind, HitKindNone);
  }
}

// Param 0 places pods 72 px below the hatch, rising; params 1 and 7 place them 432 px above,
// falling. The first pod and the period depend on difficulty: 21 and 107 on normal, 29 and 146 on
// easy, 13 and 66 on insane.
TEST_F(Pods, HatchSendsPodsUpFromBelowOrDownFromAboveByItsParam) {
  struct Case {
    const char* what;
    short param;
    short difficulty;
    double podDy;
    double podVelY;
    int firstPod, period;  // by the hatch's own frame counter
  };
  const Case cases[] = {
      {"param 0, normal: up", 0, DifficultyNormal, 72, -1.8, 21, 107},
      {"param 1, normal: down", 1, DifficultyNormal, -432, 1.8, 21, 107},
      {"param 7, easy: down", 7, DifficultyEasy, -432, 1.6, 29, 146},
      {"param 0, insane: up", 0, DifficultyInsane, 72, -2.2, 13, 66},
  };
  for (const Case& c : cases) {
    SetUp();
    gDifficulty = c.difficulty;
    SCOPED_TRACE(c.what);
    const short first = SpawnActorA(300, 380, Stage1PoolATypeShooterHatch, 0, -1, 1);
    gActorPoolA[first].param = c.param;
    std::vector<int> podFrames;
    short hatch = -1;
    short pod = -1;
    for (int f = 0; f < 300; ++f) {
      Frame();
      for (short s = 0; s < kPoolACount; ++s) {
        const Actor& a = gActorPoolA[s];
        if (a.state == 0) continue;
        // The hatch's slot is read again every frame, since it moves up the pool.
        if (a.type == Stage1PoolATypeShooterHatch) hatch = s;
        // A pod runs from the frame after it was placed.
        if (a.type == Stage1PoolATypeVerticalShooter && a.state == ActorStateSpawned) {
          // Pods are timed by the hatch's frame counter, the clock the expected numbers use.
          podFrames.push_back(gActorPoolA[hatch].frameCounter);
          if (pod < 0) pod = s;
        }
      }
    }
    ASSERT_GE(hatch, 0);
    ASSERT_EQ(podFrames.size() >= 2, true);
    EXPECT_EQ(podFrames[0], c.firstPod);
    EXPECT_EQ(podFrames[1] - podFrames[0], c.period);
    EXPECT_LT(pod, hatch) << "pods go below the hatch";
    EXPECT_EQ(gActorPoolA[pod].counter2, c.param);
    EXPECT_EQ(gActorPoolA[pod].velY, c.podVelY);

    // A fresh pod: where it starts, and how it moves.
    SetUp();
    gDifficulty = c.difficulty;
    const short h = SpawnActorA(300, 380, Stage1PoolATypeShooterHatch, 0, -1, 1);
    gActorPoolA[h].param = c.param;
    short fresh = -1;
    while (fresh < 0) {
      Frame();
      for (short s = 0; s < kPoolACount; ++s) {
        if (gActorPoolA[s].state == ActorStateSpawned && gActorPoolA[s].type == Stage1PoolATypeVerticalShooter) {
          fresh = s;
        }
      }
    }
    // The pod starts at x 328, 28 right of the hatch's spawn x.
    EXPECT_EQ(gActorPoolA[fresh].posX, 328);
    EXPECT_EQ(gActorPoolA[fresh].posY, 380 + c.podDy);
    for (int f = 0; f < 11; ++f) Frame();  // set-up, then ten steps
    // Normal, rising: 380 + 72 − 10 × 1.8 = 434.
    EXPECT_NEAR(gActorPoolA[fresh].posY, 380 + c.podDy + 10 * c.podVelY, 1e-9);
  }
}

// Shots are recorded by the stage frame they were fired on: 27, then every 54 on normal; 46, then
// every 92 on easy above rank 133. A pod facing away from the ship misses 27 and fires once it has
// turned. A pod below world y 390 does not fire.
TEST_F(Pods, PodsFireSidewaysOnSharedStageFramesOnly) {
  struct Case {
    const char* what;
    short difficulty;
    short timeRank;
    double playerX;
    double startY;
    short counter2;
    std::vector<int> fireFrames;
    int angle;
  };
  const Case cases[] = {
      {"normal, ship to the left", DifficultyNormal, 0, 100, 380, 0, {27, 81, 135, 189}, 512},
      {"normal, ship to the right: fires once turned", DifficultyNormal, 0, 500, 380, 0,
       {81, 135, 189}, 0},
      {"easy, low rank: never", DifficultyEasy, 133, 100, 380, 0, {}, 512},
      {"easy, rank above 133", DifficultyEasy, 134, 100, 380, 0, {46, 138}, 512},
      {"below world y 390: never", DifficultyNormal, 0, 100, 392, 1, {}, 512},
      {"rising past world y 390: not at 393, from then on", DifficultyNormal, 0, 100, 440, 0,
       {81, 135, 189}, 512},
  };
  for (const Case& c : cases) {
    SetUp();
    gDifficulty = c.difficulty;
    gTimeRank = c.timeRank;
    gPlayerX = c.playerX;
    SCOPED_TRACE(c.what);
    const short pod = SpawnActorA(300, c.startY, Stage1PoolATypeVerticalShooter, 768, -1, 1);
    gActorPoolA[pod].counter2 = c.counter2;
    std::vector<int> fired;
    for (int f = 0; f < 200; ++f) {
      // This is read before Frame, so the recorded number is the stage frame the shot came in.
      const int stageFrame = gStageFrame;
      Frame();
      if (NewBullets(BulletTypeTwin) == 0) continue;
      fired.push_back(stageFrame);
      for (const EnemyBullet& b : gEnemyBullets) {
        // Age 1 marks bullets made this frame. The flash sits 10 px out on the side the pod fires
        // toward.
        if (b.state == 0 || b.age != 1) continue;
        EXPECT_EQ(b.angle, c.angle);
        EXPECT_EQ(b.flashX, gActorPoolA[pod].posX + (c.angle == 0 ? 10 : -10));
      }
    }
    EXPECT_EQ(fired, c.fireFrames);
  }
}

TEST_F(Pods, ShotDownAPodBurstsAboveAndBelowItsMiddle) {
  const short pod = SpawnActorA(300, 200, Stage1PoolATypeVerticalShooter, 768, -1, 1);
  Frame();
  gActorPoolA[pod].state = ActorStateDestroyed;
  // y is read before the bursting frame, so it is the pod's last place.
  const double y = gActorPoolA[pod].posY;
  Frame();
  EXPECT_EQ(gActorPoolA[pod].state, ActorStateFree);
  // Two small explosions of 19 effects each (11 pieces, 8 puffs); the
  // first one's pieces take the lowest slots.
  double upper = 0;
  double lower = 0;
  // Six pieces of each explosion, averaged, must lie within 8 px of 24 above or 24 below y.
  for (int i = 0; i < 6; ++i) upper += gEffects[i].posY;
  for (int i = 19; i < 25; ++i) lower += gEffects[i].posY;
  EXPECT_NEAR(upper / 6, y - 24, 8);
  EXPECT_NEAR(lower / 6, y + 24, 8);
}

// One cross shooter run: where and when it stopped, its volleys, its exit.
struct CrossRun {
  // This stays -1 until counter0 first turns positive, the frame the approach ends.
  int stopFrame = -1;
  double stopX = 0;
  int leaveFrame = -1;
  std::vector<std::vector<int>> volleys;  // the four bullet angles of each
  // heading, finalSpeed and finalFrame come from the last frame the shooter was still active.
  int heading = 0;
  double finalSpeed = 0;
  int finalFrame = -1;
};

// The shooter starts at (700, 200) with the ship at x 100. The run ends after 320 frames, or on
// the first frame the shooter is no longer active.
CrossRun RunCrossShooter(double playerY) {
  gPlayerX = 100;
  gPlayerY = playerY;
  const short slot = SpawnActorB(700, 200, Stage1PoolBTypeCrossShooter, 0, -1, 1);
  CrossRun run;
  for (int f = 0; f < 320; ++f) {
    Frame();
    const Actor& a = gActorPoolB[slot];
    if (a.state != ActorStateActive) break;
    if (run.stopFrame < 0 && a.counter0 > 0) {
      run.stopFrame = f;
      run.stopX = a.posX;
    }
    // counter0 reaching 129 marks the start of its exit.
    if (run.leaveFrame < 0 && a.counter0 >= 129) run.leaveFrame = f;
    // A volley is the set of pointed bullets of age 1 in any frame that has new ones.
    if (NewBullets(BulletTypePointed) > 0) {
      std::vector<int> angles;
      for (const EnemyBullet& b : gEnemyBullets) {
        if (b.state != 0 && b.age == 1 && b.type == BulletTypePointed) angles.push_back(b.angle);
      }
      run.volleys.push_back(angles);
    }
    run.heading = a.heading;
    run.finalSpeed = a.speed;
    run.finalFrame = a.frame;
  }
  return run;
}

TEST_F(Pods, CrossShooterStopsOnScreenFiresTurningCrossesAndLeaves) {
  struct Case {
    const char* what;
    double playerY;
    int turn;
    int heading;
  };
  const Case cases[] = {
      {"ship above: crosses turn with the clock, leaves down", 50, 24, 128},
      {"ship below: against the clock, leaves up", 350, -24, 896},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.what);
    const CrossRun run = RunCrossShooter(c.playerY);
    // Braking starts inside the right edge (frame 17), 0.1 a frame from 4.8.
    EXPECT_EQ(run.stopFrame, 65);
    // 17 frames at 4.8, then 48 frames of braking at an average of 2.4, give 720 − 81.6 − 115.2 =
    // 523.2. 17 + 48 gives the stop frame, 65.
    EXPECT_NEAR(run.stopX, 720 - 17 * 4.8 - 4.8 * 48 / 2, 3);
    // It fires from the frame it stops, 127 frames in all.
    EXPECT_EQ(run.leaveFrame - run.stopFrame + 1, 127);
    // Normal, rank 0: volleys on frames 21 + 43k once the pod has opened,
    // 107 and 150.
    ASSERT_EQ(run.volleys.size(), 2u);
    for (size_t v = 0; v < run.volleys.size(); ++v) {
      // Each volley turns by turn from the one before. With the ship below, volley 1 starts at
      // (−24 mod 1024) = 1000, then 232, 488 and 744.
      const int a0 = ((static_cast<int>(v) * c.turn) % 1024 + 1024) % 1024;
      EXPECT_EQ(run.volleys[v], (std::vector<int>{a0, (a0 + 256) % 1024, (a0 + 512) % 1024,
                                                  (a0 + 768) % 1024}))
          << "volley " << v;
    }
    EXPECT_EQ(run.heading, c.heading);
    EXPECT_EQ(run.finalSpeed, 6.4);
    EXPECT_EQ(run.finalFrame, 0) << "closed again as it leaves";
  }
}

TEST_F(Pods, CrossShooterDiesOnATerrainEdgeAtAnyTime) {
  gTerrainLayer[5][14] = 1;  // a block at x 560-600, y 200-240
  // Spawned at y 210, inside the block's rows, it meets the block while flying left.
  const short slot = SpawnActorB(700, 210, Stage1PoolBTypeCrossShooter, 0, -1, 1);
  int frames = 0;
  // This counts frames until the slot is free, with 100 frames as a cap.
  for (; gActorPoolB[slot].state != ActorStateFree && frames < 100; ++frames) Frame();
  EXPECT_LT(frames, 40) << "still approaching, at speed, when it hits the block";
  int effects = 0;
  for (const Effect& e : gEffects) effects += e.state != 0;
  EXPECT_GT(effects, 0);
}

}  // namespace
