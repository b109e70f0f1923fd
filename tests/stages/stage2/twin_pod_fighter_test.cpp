// The twin-pod fighter on stages 2 and 4: kept out early in the stage, its
// arrival, its pods closing, the opening fan that is not mirrored in
// speed, and how it and its pods die.
#include <gtest/gtest.h>

#include <vector>

#include "stages/stage2/stage2_types.h"
#include "tests/support/stage_actors_fixture.h"

namespace {

class Stage2TwinPodFighter : public StageActorsTest {};

TEST_F(Stage2TwinPodFighter, KeptOutBeforeStageFrame200) {
  for (int frame : {-80, 199, 200}) {
    Reset();
    gStageFrame = frame;
    const short slot = SpawnB(Stage2PoolBTypeTwinPodFighter, 500, 200);
    Step();
    EXPECT_EQ(gActorPoolB[slot].state, frame < 200 ? ActorStateFree : ActorStateActive) << frame;
  }
}

// The fighter and its two pods as set up: the pods start swung open to
// either side and mirror each other's circles.
TEST_F(Stage2TwinPodFighter, SetUpTable) {
  const short slot = SpawnB(Stage2PoolBTypeTwinPodFighter, 300, 200, 47);
  Step();
  const Actor& a = gActorPoolB[slot];
  EXPECT_EQ(a.hitPoints, ScaleHitPoints(80));
  EXPECT_EQ(Circles(a), (CircleList{{16, 0, 0}, {7, 19, 0}}));
  EXPECT_EQ(a.cullMarginX, 120);
  EXPECT_EQ(a.cullMarginY, 120);
  EXPECT_EQ(a.drawMarginX, 32);
  EXPECT_EQ(a.drawMarginY, 32);
  EXPECT_EQ(a.airFrames, -1);
  EXPECT_EQ(a.footHeight, 0);
  EXPECT_EQ(a.angle, 512);
  EXPECT_EQ(a.posX, 392);
  EXPECT_EQ(a.posY, 220);
  EXPECT_EQ(a.partCount2, 2);
  struct Pod {
    short index;
    int baseAngle;
    CircleList circles;
  };
  const Pod pods[] = {{0, 192, {{8, -32, -7}, {8, 7, -47}, {8, 0, -32}, {12, -10, -11}}},
                      {1, 832, {{8, -32, 7}, {8, 7, 47}, {8, 0, 32}, {12, -10, 11}}}};
  for (const Pod& pod : pods) {
    const ActorPart& p = a.parts2[pod.index];
    SCOPED_TRACE(pod.index);
    EXPECT_EQ(p.kind, Stage2PartKindArmourPod);
    EXPECT_EQ(p.state, ActorStateActive);
    EXPECT_EQ(p.hitPoints, -1);
    EXPECT_EQ(p.hitKind, HitKindShootableHarmful);
    EXPECT_EQ(p.frame, pod.index);
    EXPECT_EQ(p.baseAngle, pod.baseAngle);
    EXPECT_EQ(p.angle, WrapAngle(512 + pod.baseAngle));
    EXPECT_EQ(Circles(p), pod.circles);
    EXPECT_EQ(p.drawMarginX, 80);
    EXPECT_EQ(p.drawMarginY, 80);
  }
}

// It comes in fast and brakes from the first frame it is left of screen x
// 560, faster on stage 4; stopped, it remembers where the player was.
TEST_F(Stage2TwinPodFighter, BrakesPastScreenX560) {
  struct Case {
    short stage;
    double speed;
    double brake;
  };
  for (const Case& c : {Case{2, 7.2, 0.15}, Case{4, 11.6, 0.3}}) {
    SCOPED_TRACE(c.stage);
    Reset(c.stage);
    const short slot = SpawnB(Stage2PoolBTypeTwinPodFighter, 700 - 92, 200);
    const Actor& a = gActorPoolB[slot];
    Step();
    ASSERT_EQ(a.posX, 700);
    ASSERT_EQ(a.speed, c.speed);
    double before = a.posX;
    bool braked = false;
    for (int i = 0; i < 200 && a.counter0 == 0; ++i) {
      gPlayerX = 100 + i;
      gPlayerY = 300 - i;
      Step();
      if (!braked && a.speed < c.speed) {
        braked = true;
        EXPECT_LT(before, 560);
        EXPECT_GE(before + c.speed, 560);
        EXPECT_DOUBLE_EQ(a.speed, c.speed - c.brake);
      }
      before = a.posX;
    }
    ASSERT_EQ(a.counter0, 1);
    EXPECT_EQ(a.speed, 0);
    EXPECT_EQ(a.aux1, gPlayerX);
    EXPECT_EQ(a.aux2, gPlayerY);
  }
}

struct Shot {
  int type;
  int turn;  // heading minus the fighter's angle
  double speed;
  bool operator==(const Shot&) const = default;
};

// From its 49th frame at rest, one volley every scaled 8 frames: three
// bullets straight ahead, then fans at 32, 80, 128 and 176 either side,
// then nothing. The round bullet on the minus side is the slower one.
TEST_F(Stage2TwinPodFighter, OpensItsFanAndStops) {
  gPlayerX = 100;
  gPlayerY = 120;
  const short slot = SpawnB(Stage2PoolBTypeTwinPodFighter, 500 - 92, 200);
  const Actor& a = gActorPoolB[slot];
  for (int i = 0; i < 200 && a.counter0 == 0; ++i) Step();
  ASSERT_EQ(a.counter0, 1);
  const double fast = ScaleBulletSpeed(4.4);
  const double minusFast = ScaleBulletSpeed(4);
  const double mid = ScaleBulletSpeed(3.6);
  const double slow = ScaleBulletSpeed(3.2);
  std::vector<std::vector<Shot>> expected = {
      {{BulletTypeRound, 0, fast}, {BulletTypeSmallRound, 0, mid}, {BulletTypeSmallRound, 0, slow}}};
  for (int w : {32, 80, 128, 176}) {
    expected.push_back({{BulletTypeRound, w, fast},
                        {BulletTypeSmallRound, w, mid},
                        {BulletTypeSmallRound, w, slow},
                        {BulletTypeRound, -w, minusFast},
                        {BulletTypeSmallRound, -w, mid},
                        {BulletTypeSmallRound, -w, slow}});
  }
  std::vector<std::vector<Shot>> volleys;
  std::vector<int> volleyCounts;
  for (int i = 0; i < 160; ++i) {
    ClearBullets();
    const int count = a.counter0;
    Step();
    std::vector<Shot> volley;
    for (const EnemyBullet& b : gEnemyBullets) {
      if (b.state == 0) continue;
      volley.push_back({b.type, AngleDifference(b.heading, a.angle), b.speed});
    }
    if (!volley.empty()) {
      volleys.push_back(volley);
      volleyCounts.push_back(count);
    }
    if (count == 30) {
      // Both pods have swung shut over the nose.
      EXPECT_EQ(a.parts2[0].baseAngle, 0);
      EXPECT_EQ(a.parts2[1].baseAngle, 0);
      EXPECT_EQ(a.parts2[0].angle, a.angle);
      EXPECT_EQ(a.parts2[1].angle, a.angle);
    }
  }
  EXPECT_EQ(volleys, expected);
  const int every = ScaleIntervalByRank(8, 0);
  ASSERT_FALSE(volleyCounts.empty());
  EXPECT_GE(volleyCounts[0], 49);
  EXPECT_LT(volleyCounts[0], 49 + every);
  for (size_t k = 0; k < volleyCounts.size(); ++k) {
    EXPECT_EQ(volleyCounts[k], volleyCounts[0] + static_cast<int>(k) * every);
  }
  // Turned toward where the player was, then backing away.
  EXPECT_LT(a.speed, 0);
}

// Shot down, the pods burst with the fighter; caught by a shockwave they
// first show their damaged image for a frame.
TEST_F(Stage2TwinPodFighter, PodsDieWithTheFighter) {
  struct Case {
    bool shockwave;
    int damagedFrames;  // frames a pod shows its damaged image
  };
  for (const Case& c : {Case{false, 0}, Case{true, 1}}) {
    SCOPED_TRACE(c.shockwave);
    Reset();
    const short slot = SpawnB(Stage2PoolBTypeTwinPodFighter, 500 - 92, 200);
    Actor& a = gActorPoolB[slot];
    Step();
    Step();
    if (c.shockwave) {
      gClearBulletsFlag = 1;
    } else {
      ASSERT_GE(DamageActor(gActorPoolB, slot, a.hitPoints + 1), 1);
    }
    int damaged = 0;
    int frames = 0;
    while (a.state != ActorStateFree && frames < 10) {
      Step();
      gClearBulletsFlag = 0;
      ++frames;
      damaged += a.parts2[0].state == ActorStateDying && a.parts2[0].frame == 2;
    }
    EXPECT_EQ(damaged, c.damagedFrames);
    EXPECT_EQ(frames, 3 + c.damagedFrames);
  }
}

}  // namespace
