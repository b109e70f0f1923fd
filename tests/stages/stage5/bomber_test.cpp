// Stage 5's bomber: its set-up and edge, the flight toward its point behind
// the player, the drop of eight missiles per beat, the jet, and what the
// solid actors (deflectors, blocks, others) do to it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/sound.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/hit_geometry.h"
#include "engine/missiles.h"
#include "engine/rank_score.h"
#include "stages/stage5/stage5_handlers.h"
#include "stages/stage5/stage5_types.h"
#include "tests/support/stage_actors_fixture.h"

namespace {

class Stage5Bomber : public StageActorsTest {
 protected:
  void SetUp() override {
    Reset(5);
    gSolidActorTimer = 0;
    gTimeRank = 0;
  }

  // A bomber set up at (x, y) in the world (the cell is 64 px further on).
  static short SpawnBomber(double x, double y) {
    const short slot = SpawnB(Stage5PoolBTypeBomber, x + 64, y);
    Step();
    return slot;
  }

  static std::vector<const Actor*> Missiles() {
    std::vector<const Actor*> out;
    for (const Actor& m : gActorPoolC) {
      if (m.state != ActorStateFree && m.type == PoolCTypeLevellingMissile) out.push_back(&m);
    }
    return out;
  }
};

TEST_F(Stage5Bomber, SetUp) {
  struct Case {
    short param;
    double y;
  };
  for (const Case& c : {Case{0, 200}, Case{31, 180}, Case{32, 220}}) {
    SCOPED_TRACE(c.param);
    Reset(5);
    const short slot = SpawnB(Stage5PoolBTypeBomber, 300, 200, c.param);
    Step();
    const Actor& a = gActorPoolB[slot];
    EXPECT_EQ(a.state, ActorStateActive);
    EXPECT_EQ(a.posX, 236);
    EXPECT_EQ(a.posY, c.y);
    EXPECT_EQ(a.hitPoints, ScaleHitPoints(80));
    EXPECT_EQ(a.scoreValue, ScaleHitPoints(80));
    EXPECT_EQ(a.hitKind, HitKindShootableHarmful);
    EXPECT_EQ(Circles(a), (CircleList{{26, 0, 0}, {12, 34, 0}}));
    EXPECT_EQ(a.speed, 4.8);
    EXPECT_EQ(a.counter3, -1);
    EXPECT_EQ(a.cullMarginX, 240);
    EXPECT_EQ(a.drawMarginX, 64);
    ASSERT_EQ(a.partCount1, 1);
    const ActorPart& jet = a.parts1[0];
    EXPECT_EQ(jet.kind, Stage5PartKindBomberJet);
    EXPECT_EQ(jet.hitKind, HitKindNone);
    EXPECT_EQ(jet.hitPoints, -1);
    EXPECT_EQ(jet.blend, kAdditiveFullBlend);
  }
}

// Only the copy decoded at the trailing edge lives on.
TEST_F(Stage5Bomber, OnlyTheTrailingEdgeCopyLives) {
  for (short edge : {1, -1}) {
    SCOPED_TRACE(edge);
    Reset(5);
    const short slot = SpawnB(Stage5PoolBTypeBomber, 300, 200);
    gActorPoolB[slot].spawnEdge = edge;
    Step();
    EXPECT_EQ(gActorPoolB[slot].state, edge == -1 ? ActorStateActive : ActorStateFree);
  }
}

// It settles within 80 px of its point 240 px behind the player (never left
// of screen x 32) at 0.9, then after 320 frames leaves at 4.8 heading right.
TEST_F(Stage5Bomber, FollowsThePointBehindThePlayer) {
  struct Case {
    double playerX, playerY, viewLeft;
    double targetX;
  };
  for (const Case& c : {Case{500, 300, 0, 260}, Case{100, 100, 0, 32}, Case{1100, 200, 1000, 1032}}) {
    SCOPED_TRACE(c.playerX);
    Reset(5);
    SetView(c.viewLeft, 0);
    gPlayerX = c.playerX;
    gPlayerY = c.playerY;
    const short slot = SpawnBomber(c.viewLeft + 100, 200);
    const Actor& a = gActorPoolB[slot];
    for (int i = 0; i < 250; ++i) Step();
    EXPECT_LT(DistanceSquared(a.posX, a.posY, c.targetX, c.playerY), 80 * 80);
    EXPECT_DOUBLE_EQ(a.speed, 0.9);
    while (a.frameCounter <= 320) Step();
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_EQ(a.heading, 0);
    EXPECT_DOUBLE_EQ(a.speed, 4.8);
    EXPECT_EQ(a.angle, 0);
  }
}

// Outside the widened playfield band it does not aim and slows by 0.01.
TEST_F(Stage5Bomber, OutsideTheBandItDrifts) {
  gPlayerX = 600;
  gPlayerY = 100;
  const short slot = SpawnBomber(100, 470);
  const Actor& a = gActorPoolB[slot];
  for (int i = 1; i <= 10; ++i) {
    Step();
    EXPECT_EQ(a.heading, 0);
    EXPECT_NEAR(a.speed, 4.8 - 0.01 * i, 1e-9);
  }
}

// The tilt is an eighth of the heading's turn, reached 2 units a frame.
TEST_F(Stage5Bomber, TiltFollowsTheHeading) {
  gPlayerX = 540;
  gPlayerY = 390;  // down and to the right: the heading turns down
  const short slot = SpawnBomber(100, 40);
  const Actor& a = gActorPoolB[slot];
  for (int i = 0; i < 20; ++i) {
    const short before = a.angle;
    Step();
    const int heading = a.heading;
    const int expected = heading < 512 ? heading / 8 : WrapAngle(1024 - (1024 - heading) / 8);
    EXPECT_EQ(a.angle2, expected) << i;
    EXPECT_LE(std::abs(AngleDifference(a.angle, before)), 2) << i;
  }
  EXPECT_GT(a.angle, 0);
}

// One beat: the bay opens at counts 3, 6 and 9, a pair leaves at 16, 24, 32
// and 40, 30 px ahead and 20 px to either side, and the count ends after 40.
TEST_F(Stage5Bomber, DropsEightMissilesPerBeat) {
  gPlayerX = 600;
  gPlayerY = 200;
  const short slot = SpawnBomber(100, 200);
  const Actor& a = gActorPoolB[slot];
  const int beat = ScaleIntervalByRank(80, 0);
  while (a.frameCounter < beat) Step();
  ASSERT_EQ(a.counter0, 2);
  std::vector<int> pairCounts;
  std::vector<int> bayOpenings;
  size_t seen = 0;
  while (a.counter0 != 0) {
    const int frame = a.frame;
    Step();
    if (a.frame > frame) bayOpenings.push_back(a.counter0);
    const std::vector<const Actor*> missiles = Missiles();
    if (missiles.size() == seen) continue;
    ASSERT_EQ(missiles.size(), seen + 2);
    pairCounts.push_back(a.counter0);
    for (int k = 0; k < 2; ++k) {
      const Actor& m = *missiles[seen + k];
      const double side = k == 0 ? -20 : 20;
      EXPECT_DOUBLE_EQ(m.posX, RotateOffsetX(a.posX, 30, side, a.angle));
      EXPECT_DOUBLE_EQ(m.posY, RotateOffsetY(a.posY, 30, side, a.angle));
    }
    seen = missiles.size();
  }
  EXPECT_EQ(pairCounts, (std::vector<int>{16, 24, 32, 40}));
  EXPECT_EQ(bayOpenings, (std::vector<int>{3, 6, 9}));
  EXPECT_EQ(a.frame, 3);
  // The bay closes one step every third frame.
  for (int i = 0; i < 9; ++i) Step();
  EXPECT_EQ(a.frame, 0);
}

// The beat follows the rank at spawn and the difficulty.
TEST_F(Stage5Bomber, FirstBeatByRank) {
  struct Case {
    short difficulty;
    short rank;
    int beat;
  };
  for (const Case& c : {Case{DifficultyEasy, 0, 369}, Case{DifficultyInsane, 200, 52},
                        Case{DifficultyNormal, 0, ScaleIntervalByRank(80, 0)}}) {
    SCOPED_TRACE(c.difficulty);
    Reset(5);
    gDifficulty = c.difficulty;
    gTimeRank = c.rank;
    gPlayerX = 600;
    gPlayerY = 200;
    const short slot = SpawnBomber(100, 200);
    const Actor& a = gActorPoolB[slot];
    while (a.counter0 == 0 && a.frameCounter < 400) Step();
    EXPECT_EQ(a.frameCounter, c.beat);
  }
}

// The jet cycles its four frames, one step every third frame, at the
// bomber's angle.
TEST_F(Stage5Bomber, JetFollowsTheBody) {
  gPlayerX = 540;
  gPlayerY = 390;
  const short slot = SpawnBomber(100, 40);
  const Actor& a = gActorPoolB[slot];
  const ActorPart& jet = a.parts1[0];
  std::vector<int> frames;
  for (int i = 0; i < 15; ++i) {
    Step();
    frames.push_back(jet.frame);
    EXPECT_EQ(jet.angle, a.angle);
    EXPECT_EQ(jet.posX, a.posX);
    EXPECT_EQ(jet.posY, a.posY);
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0, 0, 1, 1, 1}));
}

// The shockwave ends the bomber after its own call: the jet blows up large
// on that frame and the bomber small on the next.
TEST_F(Stage5Bomber, ShockwaveExplodesJetThenBomber) {
  const short slot = SpawnBomber(300, 200);
  const Actor& a = gActorPoolB[slot];
  gClearBulletsFlag = 1;
  Step();
  gClearBulletsFlag = 0;
  EXPECT_EQ(a.parts1[0].state, ActorStateFree);
  EXPECT_EQ(a.state, ActorStateDestroyed);
  EXPECT_NE(gSoundEffectRequests[SoundEffectEnemyDeath0], 0);
  EXPECT_EQ(gSoundEffectRequests[SoundEffectEnemyDeath2], 0);
  Step();
  EXPECT_EQ(a.state, ActorStateFree);
  EXPECT_NE(gSoundEffectRequests[SoundEffectEnemyDeath2], 0);
}

// A deflector turns it to the heading of its parameter for the 7 frames
// after the contact; only a positive heading forces full speed.
TEST_F(Stage5Bomber, DeflectorSteersForSevenFrames) {
  struct Case {
    short param;
    short heading;
  };
  for (const Case& c : {Case{0, 768}, Case{1, 0}, Case{2, 256}, Case{3, 512}}) {
    SCOPED_TRACE(c.param);
    Reset(5);
    gSolidActorTimer = 0;
    const short marker = SpawnB(Stage5PoolBTypeBomberDeflector, 300, 200, c.param);
    gPlayerX = 880;  // the aim point straight right of the bomber
    gPlayerY = 200;
    const short slot = SpawnBomber(280, 200);
    ASSERT_GT(slot, marker);
    const Actor& a = gActorPoolB[slot];
    Step();
    ASSERT_EQ(a.counter3, c.heading);
    EXPECT_EQ(a.counter2, 7);
    gActorPoolB[marker].state = ActorStateFree;
    int steered = 0;
    while (a.counter3 != -1 && steered < 20) {
      const double speed = a.speed;
      Step();
      ++steered;
      if (c.heading > 0) {
        EXPECT_DOUBLE_EQ(a.speed, 4.8);
      } else {
        EXPECT_LT(a.speed, speed);
      }
    }
    EXPECT_EQ(steered, 7);
  }
}

// With the solid timer running, the first solid actor in contact (lowest
// slot) decides: a deflector steers, a block presses down 2 px, anything
// else destroys the bomber. Without the timer nothing is touched.
TEST_F(Stage5Bomber, SolidActorContacts) {
  // A type with no handler here, so the record stays as placed; with
  // radius 0 it is touched only within 8 px of its centre.
  constexpr int kOtherType = 40;
  enum Outcome { kSteered, kPressed, kDestroyed, kUntouched };
  struct Case {
    const char* name;
    std::vector<int> types;  // solid actors at the bomber's position, in slot order
    bool timer;
    Outcome outcome;
  };
  const Case cases[] = {
      {"block", {Stage5PoolBTypeSolidBlock}, true, kPressed},
      {"block without timer", {Stage5PoolBTypeSolidBlock}, false, kUntouched},
      {"block before deflector", {Stage5PoolBTypeSolidBlock, Stage5PoolBTypeBomberDeflector}, true,
       kPressed},
      {"deflector before block", {Stage5PoolBTypeBomberDeflector, Stage5PoolBTypeSolidBlock}, true,
       kSteered},
      {"other solid", {kOtherType}, true, kDestroyed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(5);
    gPlayerX = 20;
    gPlayerY = 20;
    const short slot = SpawnBomber(300, 200);
    Actor& a = gActorPoolB[slot];
    // Hold the bomber still so the only change is the contact's.
    a.speed = 0;
    a.frameCounter = 400;
    a.heading = 0;
    for (int type : c.types) {
      const short other = SpawnB(type, 0, 0, 2);
      ASSERT_GT(other, slot);
      Actor& o = gActorPoolB[other];
      o.state = ActorStateActive;
      o.solid = 1;
      o.posX = a.posX;
      o.posY = a.posY;
      o.cullMarginX = o.cullMarginY = 100;
      o.hitRadius[0] = type == kOtherType ? 0 : 20;
    }
    const double y = a.posY;
    gSolidActorTimer = c.timer ? 16 : 0;
    a.speed = 0;
    Step();
    gSolidActorTimer = 0;
    switch (c.outcome) {
      case kSteered:
        EXPECT_EQ(a.counter3, 256);
        EXPECT_EQ(a.posY, y);
        break;
      case kPressed:
        EXPECT_EQ(a.counter3, -1);
        EXPECT_EQ(a.posY, y + 2);
        break;
      case kDestroyed:
        EXPECT_EQ(a.state, ActorStateFree);
        break;
      case kUntouched:
        EXPECT_EQ(a.state, ActorStateActive);
        EXPECT_EQ(a.posY, y);
        EXPECT_EQ(a.counter3, -1);
        break;
    }
  }
}

}  // namespace
