// Stage 4's hatch carrier and its drones: which copy of the carrier lives,
// where it enters, when its hatches open and what they drop, how it dies;
// how a drone flies, aims and fires.
#include <gtest/gtest.h>

#include <vector>

#include "core/sound.h"
#include "engine/part_kinds.h"
#include "stages/stage4/stage4_types.h"
#include "tests/support/stage_actors_fixture.h"

namespace {

class Stage4Carrier : public StageActorsTest {
 protected:
  void SetUp() override {
    Reset(4);
    SetView(1000, 0);
  }

  // A carrier spawned from its map cell's copy at the given edge (+1
  // leading, -1 trailing, 0 by code).
  static short Carrier(short edge, short param = 0) {
    const short slot = SpawnA(Stage4PoolATypeHatchCarrier, 1300, 200, 0, param);
    gActorPoolA[slot].spawnEdge = edge;
    Step();
    return slot;
  }

  static std::vector<const Actor*> Drones() {
    std::vector<const Actor*> out;
    for (const Actor& a : gActorPoolB) {
      if (a.state != 0 && a.type == Stage4PoolBTypeHatchDrone) out.push_back(&a);
    }
    return out;
  }

  static double ScreenX(double worldX) { return worldX - gCameraLeft; }
};

// Only the copy made as the cell leaves the view behind (or one spawned by
// code) lives; it enters 192 px left of the view, inside its 200 px cull
// margin.
TEST_F(Stage4Carrier, KeepsOnlyTheTrailingCopy) {
  struct Case {
    short edge;
    short param;
    bool kept;
    double y;
  };
  const Case cases[] = {
      {1, 0, false, 0}, {-1, 0, true, 200}, {0, 0, true, 200}, {-1, 31, true, 180},
      {-1, 32, true, 220},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.edge << " " << c.param);
    Reset(4);
    SetView(1000, 0);
    const short slot = Carrier(c.edge, c.param);
    const Actor& a = gActorPoolA[slot];
    if (!c.kept) {
      EXPECT_EQ(a.state, ActorStateFree);
      continue;
    }
    EXPECT_EQ(a.state, ActorStateActive);
    EXPECT_EQ(a.posX, 1000 - 192);
    EXPECT_EQ(a.posY, c.y);
    EXPECT_EQ(a.hitPoints, ScaleHitPoints(560));
    EXPECT_EQ(Circles(a), (CircleList{{40, -89, 0}, {45, -34, 0}, {45, 45, 0}, {45, 124, 0}}));
    EXPECT_EQ(a.partCount1, 1);
    EXPECT_EQ(a.parts1[0].kind, Stage4PartKindExhaust);
    EXPECT_EQ(a.parts1[0].posX, 1000 - 192 - 176);
    EXPECT_EQ(a.partCount2, 4);
    for (int i = 0; i < 4; i++) {
      EXPECT_EQ(a.parts2[i].kind, Stage4PartKindCarrierHatch);
      EXPECT_EQ(a.parts2[i].offsetAlong, -48 + 48 * i);
      EXPECT_EQ(a.parts2[i].hitKind, HitKindNone);
    }
    // Not culled while it comes in from behind, the view scrolling too.
    for (int i = 0; i < 20; i++) Step(1);
    EXPECT_EQ(a.state, ActorStateActive);
    EXPECT_EQ(a.posX, 1000 - 192 + 3.5 * 20);
  }
}

// Hatch i is commanded in the frame the hull's centre passes screen x
// 240 + 30 i; 24 frames later it drops two drones, 26 px above and below
// it, one heading up and one down; it is open 44 frames after its command.
// Past screen x 360 the hull speeds up by 0.05 a frame.
TEST_F(Stage4Carrier, HatchesOpenInTurnAndDropEightDrones) {
  const short slot = Carrier(-1);
  const Actor& a = gActorPoolA[slot];
  int commandFrame[4] = {-1, -1, -1, -1};
  int launchFrame[4] = {-1, -1, -1, -1};
  int openFrame[4] = {-1, -1, -1, -1};
  int launched = 0;
  double previousScreenX = ScreenX(a.posX);
  for (int frame = 0; frame < 300 && openFrame[3] < 0; frame++) {
    const double speedBefore = a.speed;
    Step();
    ASSERT_EQ(a.state, ActorStateActive);
    const double x = ScreenX(a.posX);
    EXPECT_DOUBLE_EQ(a.speed, x > 360 ? speedBefore + 0.05 : speedBefore);
    for (int i = 0; i < 4; i++) {
      const ActorPart& hatch = a.parts2[i];
      if (commandFrame[i] < 0 && hatch.command != 0) {
        commandFrame[i] = frame;
        EXPECT_GT(x, 240 + 30 * i);
        EXPECT_LE(previousScreenX, 240 + 30 * i);
      }
      if (openFrame[i] < 0 && hatch.command == 2) {
        openFrame[i] = frame;
        EXPECT_EQ(hatch.frame, 11);
      }
    }
    // Drones spawned in this frame have not run yet: they are still at the
    // hatch, with the launch angle.
    int up = 0;
    int down = 0;
    for (const Actor* d : Drones()) {
      if (d->state != ActorStateSpawned) continue;
      int hatchIndex = -1;
      for (int i = 0; i < 4; i++) {
        if (a.parts2[i].posX == d->posX) hatchIndex = i;
      }
      ASSERT_GE(hatchIndex, 0);
      const ActorPart& hatch = a.parts2[hatchIndex];
      EXPECT_EQ(hatch.frame, 6);
      launchFrame[hatchIndex] = frame;
      if (d->angle == 768) {
        EXPECT_EQ(d->posY, hatch.posY - 26);
        ++up;
      } else {
        EXPECT_EQ(d->angle, 256);
        EXPECT_EQ(d->posY, hatch.posY + 26);
        ++down;
      }
    }
    EXPECT_EQ(up, down);
    launched += up + down;
    previousScreenX = x;
  }
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    ASSERT_GE(commandFrame[i], 0);
    EXPECT_EQ(launchFrame[i], commandFrame[i] + 23);
    EXPECT_EQ(openFrame[i], commandFrame[i] + 43);
    if (i > 0) {
      EXPECT_GT(commandFrame[i], commandFrame[i - 1]);
    }
  }
  EXPECT_EQ(launched, 8);
  // It runs off the right of the view and past its cull margin, dropping
  // nothing more.
  for (int i = 0; i < 300 && a.state != ActorStateFree; i++) {
    Step();
    for (const Actor* d : Drones()) EXPECT_NE(d->state, ActorStateSpawned);
  }
  EXPECT_EQ(a.state, ActorStateFree);
}

// With pool B full the drones are simply missing; the hatches open all the
// same.
TEST_F(Stage4Carrier, HatchesOpenWithPoolBFull) {
  // Records of a type with no handler on stage 4, never culled.
  for (Actor& b : gActorPoolB) {
    b = Actor{};
    b.state = ActorStateActive;
    b.type = 19;
    b.cullMarginX = b.cullMarginY = -1;
    b.hitKind = HitKindNone;
    b.frame = -1;
  }
  const short slot = Carrier(-1);
  const Actor& a = gActorPoolA[slot];
  for (int i = 0; i < 300 && a.parts2[3].command != 2; i++) Step();
  for (int i = 0; i < 4; i++) EXPECT_EQ(a.parts2[i].command, 2) << i;
  EXPECT_TRUE(Drones().empty());
  for (Actor& b : gActorPoolB) b.state = ActorStateFree;
}

TEST_F(Stage4Carrier, DiesInThreeMediumExplosionsAlongTheHull) {
  const short slot = Carrier(-1);
  Actor& a = gActorPoolA[slot];
  for (int i = 0; i < 100; i++) Step();
  const double x = a.posX;
  a.state = ActorStateDestroyed;
  Step();
  EXPECT_EQ(a.state, ActorStateFree);
  EXPECT_EQ(gSoundEffectRequests[SoundEffectEnemyDeath1], 1);
  // The centre flash of each medium explosion.
  std::vector<double> centres;
  for (const Effect& e : gEffects) {
    if (e.state != 0 && e.age == 1 && e.type == EffectTypeExplosionMedium && e.speed == 0) {
      centres.push_back(e.posX);
    }
  }
  ASSERT_EQ(centres.size(), 3u);
  EXPECT_NEAR(centres[0], x - 96, 1);
  EXPECT_NEAR(centres[1], x, 1);
  EXPECT_NEAR(centres[2], x + 96, 1);
}

// A drone flies out at 6.4, brakes by 0.7 once 16 px clear of its hatch,
// hangs still re-aiming at the player (63 aims, the stop frame included),
// then leaves along its last aim, easing up to 3.2 and then 8. Its rotor
// spins by the launch direction.
TEST_F(Stage4Carrier, DroneFlightAndAim) {
  struct Case {
    short angle;
    short rotorVariant;
  };
  const Case cases[] = {{768, 100}, {256, 101}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    Reset(4);
    SetView(1000, 0);
    gPlayerX = 1100;
    gPlayerY = 300;
    const short slot = SpawnActorB(1300, 200, Stage4PoolBTypeHatchDrone, c.angle, -1, 0);
    const Actor& d = gActorPoolB[slot];
    Step();
    EXPECT_EQ(d.hitPoints, ScaleHitPoints(8));
    EXPECT_EQ(Circles(d), (CircleList{{9, 0, 0}}));
    EXPECT_EQ(d.heading, c.angle);
    EXPECT_EQ(d.speed, 6.4);
    EXPECT_EQ(d.parts1[0].kind, PartKindFloorLegOrRotor);
    EXPECT_EQ(d.parts1[0].variant, c.rotorVariant);
    std::vector<int> counts;
    int stopFrame = -1;
    int lastAim = -1;
    for (int frame = 0; frame < 120; frame++) {
      // The player drifts while the drone hangs: each aim is at where it
      // is in that frame.
      gPlayerX = 1100 + frame;
      Step();
      counts.push_back(d.counter1);
      if (stopFrame < 0 && d.speed == 0) stopFrame = frame;
      if (d.counter1 >= 2 && d.counter1 <= 65) {
        lastAim = AngleToPoint(d.posX, d.posY, gPlayerX, gPlayerY);
        EXPECT_EQ(d.heading, lastAim);
      } else if (d.counter1 > 65) {
        EXPECT_EQ(d.heading, lastAim);
      }
      if (d.counter1 > 64 && d.counter1 <= 80) {
        EXPECT_NEAR(d.speed, 0.2 * (d.counter1 - 64), 1e-9);
      }
    }
    // Clear of the hatch after 3 frames (19.2 px), stopped in the 10th
    // frame of braking.
    EXPECT_EQ(counts[1], 0);
    EXPECT_EQ(counts[2], 1);
    EXPECT_EQ(stopFrame, 11);
    EXPECT_EQ(counts[11], 2);
    EXPECT_EQ(counts[72], 63);
    EXPECT_EQ(counts[73], 65) << "the 63rd aim, then the first leaving frame";
    EXPECT_GT(d.speed, 3.2);
    EXPECT_LE(d.speed, 8);
  }
}

// It fires only while braking or early in its hang (count 1 to 39), only
// after more than 32 frames in view, on the beat (16, 2).
TEST_F(Stage4Carrier, DroneFiresOnlyEarlyInItsHang) {
  for (short difficulty : {DifficultyNormal, DifficultyInsane}) {
    SCOPED_TRACE(difficulty);
    Reset(4);
    SetView(1000, 0);
    gDifficulty = difficulty;
    gPlayerX = 1100;
    gPlayerY = 350;
    const short slot = SpawnActorB(1300, 150, Stage4PoolBTypeHatchDrone, 768, -1, 0);
    const Actor& d = gActorPoolB[slot];
    const int period = ScaleIntervalByRank(16, d.rankAtSpawn);
    const int beat = ScaleIntervalByRank(2, d.rankAtSpawn);
    int shots = 0;
    for (int frame = 0; frame < 120; frame++) {
      ClearBullets();
      Step();
      const int fired = CountBullets(BulletTypeSmallRound);
      const bool expected = d.counter1 >= 1 && d.counter1 <= 39 && d.phase > 32 &&
                            d.frameCounter % period == beat;
      EXPECT_EQ(fired, expected ? 1 : 0) << frame;
      shots += fired;
    }
    EXPECT_GT(shots, 0);
  }
}

}  // namespace
