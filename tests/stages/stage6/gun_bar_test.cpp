// Stage 6's boss escorts: the rotating gun bar (its turn, breathing radius,
// ring and twin guns, pods going down and coming back, leaving with the side
// cores), the missile crawlers (entry, volleys, pacing, leaving at the
// shell break) and the levelling missile with its smoke trail.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/rank_score.h"
#include "stages/stage6/stage6_handlers.h"
#include "stages/stage6/stage6_types.h"
#include "tests/support/stage_actors_fixture.h"

namespace {

class Stage6Escorts : public StageActorsTest {
 protected:
  void SetUp() override {
    Reset(6);
    gStageWorkA[kStage6WorkBossFight] = 1;
    gStageWorkA[kStage6WorkCrawlerPhase] = 2;
    gScrollSpeedTarget = 0;
  }

  // A bar past its set-up call, turning (or still waiting when the target
  // is not 0).
  static Actor& SpawnBar() {
    const short slot = SpawnA(Stage6PoolATypeRotatingGunBar, 0, 0);
    Step();
    return gActorPoolA[slot];
  }

  // The bar with its pods faded in and armed.
  static Actor& ArmedBar() {
    Actor& a = SpawnBar();
    while (a.parts2[3].blend < 256) Step();
    return a;
  }

  static std::vector<const EnemyBullet*> Bullets(int type) {
    std::vector<const EnemyBullet*> out;
    for (const EnemyBullet& b : gEnemyBullets) {
      if (b.state != 0 && b.type == type) out.push_back(&b);
    }
    return out;
  }
};

// Set-up: an invisible, invulnerable hub at screen (180, 200), four pods
// on the bar's ends, twins riding on the ring pods; the view moved off the
// world origin shows the screen placement.
TEST_F(Stage6Escorts, BarSetUp) {
  SetView(1000, -200);
  const Actor& a = SpawnBar();
  EXPECT_EQ(a.state, ActorStateActive);
  EXPECT_EQ(a.frame, -1);
  EXPECT_EQ(a.hitPoints, -1);
  EXPECT_EQ(a.hitKind, HitKindNone);
  EXPECT_DOUBLE_EQ(a.posX, 1180);
  EXPECT_DOUBLE_EQ(a.posY, 0);
  ASSERT_EQ(a.partCount2, 4);
  Step();
  for (short i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const ActorPart& p = a.parts2[i];
    EXPECT_EQ(p.state, ActorStateActive);
    EXPECT_EQ(p.kind, Stage6PartKindBarGunPod);
    EXPECT_EQ(p.hitPoints, ScaleHitPoints(1600));
    EXPECT_EQ(p.hitRadius[0], 55);
    EXPECT_EQ(p.hitKind, HitKindNone);
    EXPECT_EQ(p.frame, i < 2 ? 0 : 5);
    EXPECT_LT(p.blend, 256);
  }
  // Twins sit on their ring pods, the ring pods R apart on the bar.
  EXPECT_DOUBLE_EQ(a.parts2[2].posX, a.parts2[0].posX);
  EXPECT_DOUBLE_EQ(a.parts2[3].posY, a.parts2[1].posY);
  EXPECT_NEAR(a.parts2[0].posX - a.parts2[1].posX, 2 * a.aux1, 1.0);
}

// The turn per frame for each speed code, in both senses.
TEST_F(Stage6Escorts, BarTurnBySpeedCode) {
  struct Case {
    int code;
    int frameCounter;  // the call's
    short phase;
    int turn;
  };
  const Case cases[] = {
      {-3, 101, 0, 3},  {-1, 101, 0, 1}, {-2, 101, 1, -2}, {0, 101, 0, 0},
      {1, 101, 0, 1},   {1, 102, 0, 0},  {29, 120, 0, 0},  {29, 121, 0, 1},
      {29, 121, 1, -1}, {30, 101, 0, 0}, {32, 101, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " frame " << c.frameCounter);
    SetUp();
    Actor& a = SpawnBar();
    a.counter0 = c.code;
    a.counter1 = 1;  // no easing of the code on this call
    a.phase = c.phase;
    a.angle = 500;
    a.frameCounter = c.frameCounter - 1;
    Step();
    EXPECT_EQ(a.angle, 500 + c.turn);
  }
}

// Waiting for the scroll to stop; then the radius breathes 80..180 and the
// turn slows from the 800th frame, reverses at code 32 and speeds up again.
TEST_F(Stage6Escorts, BarWaitsBreathesAndReverses) {
  gScrollSpeedTarget = 1;
  Actor& a = SpawnBar();
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(a.phase, -1);
  EXPECT_EQ(a.angle, 0);
  gScrollSpeedTarget = 0;
  Step();
  EXPECT_EQ(a.phase, 0);
  EXPECT_EQ(a.angle, 0);  // leaving the wait turns nothing yet
  double lowest = 1000;
  double highest = 0;
  int reversedAt = -1;
  int fastAgainAt = -1;
  while (a.frameCounter < 1400) {
    const short phase = a.phase;
    Step();
    lowest = std::min(lowest, a.aux1);
    highest = std::max(highest, a.aux1);
    if (a.phase != phase) reversedAt = a.frameCounter;
    if (reversedAt > 0 && fastAgainAt < 0 && a.counter0 == -3) fastAgainAt = a.frameCounter;
    ASSERT_TRUE(a.frameCounter >= 800 || a.counter0 == -3) << a.frameCounter;
  }
  EXPECT_DOUBLE_EQ(lowest, 80);
  EXPECT_DOUBLE_EQ(highest, 180);
  EXPECT_EQ(reversedAt, 800 + 34 * 8);
  EXPECT_EQ(a.phase, 1);
  EXPECT_EQ(fastAgainAt, reversedAt + 35 * 8);
}

// Pods fade in over 128 frames; only the ring pods become shootable.
TEST_F(Stage6Escorts, PodsFadeIn) {
  Actor& a = SpawnBar();
  int frames = 0;
  while (a.parts2[0].blend < 256) {
    EXPECT_EQ(a.parts2[0].hitKind, HitKindNone);
    Step();
    ++frames;
  }
  EXPECT_EQ(frames, 127);  // the set-up call already faded one step
  EXPECT_EQ(a.parts2[0].hitKind, HitKindShootableHarmful);
  EXPECT_EQ(a.parts2[1].hitKind, HitKindShootableHarmful);
  Step();
  EXPECT_EQ(a.parts2[2].hitKind, HitKindNone);
  EXPECT_EQ(a.parts2[3].hitKind, HitKindNone);
}

// Closed pods (R below 125) fire rings, open pods (R above 130) twin shots;
// in the dead band between neither fires.
TEST_F(Stage6Escorts, PodGunsByRadius) {
  struct Case {
    double radius;
    int rings;     // twin-type bullets from both ring pods
    int pointed;   // from both twin pods
  };
  for (const Case& c : {Case{100, 16, 0}, Case{127, 0, 0}, Case{160, 0, 4}}) {
    SCOPED_TRACE(c.radius);
    SetUp();
    Actor& a = ArmedBar();
    ClearBullets();
    a.aux1 = c.radius;
    a.aux2 = 0;
    a.angle = 100;
    a.counter0 = 0;  // the bar stands
    for (short i = 0; i < 2; ++i) {
      a.parts2[i].frame = 0;
      a.parts2[i].aux1 = 10000;
      a.parts2[i + 2].frame = 8;
      // The twins' beat falls on this call.
      a.parts2[i + 2].frameCounter = ScaleIntervalFlat(12, 0) + ScaleIntervalFlat(4, 0) - 1;
    }
    Step();
    const auto rings = Bullets(BulletTypeTwin);
    const auto pointed = Bullets(BulletTypePointed);
    EXPECT_EQ(static_cast<int>(rings.size()), c.rings);
    EXPECT_EQ(static_cast<int>(pointed.size()), c.pointed);
    for (const EnemyBullet* b : rings) {
      // 69 px out from a pod (50, 50 on the diagonals) along its angle.
      const ActorPart& pod = std::abs(b->posX - a.parts2[0].posX) < 80 &&
                                     std::abs(b->posY - a.parts2[0].posY) < 80
                                 ? a.parts2[0]
                                 : a.parts2[1];
      EXPECT_NEAR(std::remainder(std::atan2(b->posY - pod.posY, b->posX - pod.posX) -
                                     AngleToRadians(b->heading),
                                 2 * M_PI),
                  0, 2e-3);
      EXPECT_NEAR(b->speed, 2.5 * 16 / 19, 1e-12);  // normal, rank 0
    }
    for (const EnemyBullet* b : pointed) {
      EXPECT_TRUE(b->heading == WrapAngle(512 - 100) || b->heading == WrapAngle(1024 - 100));
      EXPECT_NEAR(b->speed, 3.0 * 16 / 19, 1e-12);
    }
  }
}

// A ring pod shot down takes its twin with it; both come back together
// after 90 calls with fresh hit points, the regenerated ring faster.
TEST_F(Stage6Escorts, PodDownAndBack) {
  Actor& a = ArmedBar();
  a.parts2[0].state = ActorStateDestroyed;
  Step();
  EXPECT_GT(CountNewEffects(), 0);
  for (short i : {0, 2}) {
    EXPECT_EQ(a.parts2[i].state, ActorStateDestroyed);
    EXPECT_EQ(a.parts2[i].frame, 4);
    EXPECT_EQ(a.parts2[i].hitKind, HitKindNone);
  }
  EXPECT_EQ(a.parts2[1].state, ActorStateActive);
  for (int call = 2; call < 90; ++call) Step();
  EXPECT_EQ(a.parts2[0].state, ActorStateDestroyed);
  Step();
  for (short i : {0, 2}) {
    SCOPED_TRACE(i);
    const ActorPart& p = a.parts2[i];
    EXPECT_EQ(p.state, ActorStateActive);
    EXPECT_EQ(p.hitPoints, ScaleHitPoints(1600));
    EXPECT_EQ(p.blend, 0);
    EXPECT_EQ(p.hitKind, HitKindNone);
  }
  EXPECT_EQ(a.parts2[0].counter1, 96);
  EXPECT_EQ(a.parts2[0].frame, 0);
  EXPECT_EQ(a.parts2[2].frame, 5);
}

// The side cores' death: the pods leave in that frame (the ring pods in an
// explosion each), the hub on its next call. A bar spawned after that has
// happened only leaves its wait first.
TEST_F(Stage6Escorts, BarLeavesWithTheSideCores) {
  for (const bool late : {false, true}) {
    SCOPED_TRACE(late);
    SetUp();
    if (late) gStageWorkA[kStage6WorkBossFight] = 0;
    Actor& a = late ? SpawnBar() : ArmedBar();
    if (late) {
      EXPECT_EQ(a.state, ActorStateActive);
      Step();
      EXPECT_EQ(a.state, ActorStateActive);
      EXPECT_EQ(a.phase, 0);
    }
    gStageWorkA[kStage6WorkBossFight] = 0;
    Step();
    EXPECT_EQ(a.state, ActorStateDying);
    for (short i = 0; i < 4; ++i) EXPECT_EQ(a.parts2[i].state, ActorStateFree) << i;
    if (!late) {
      EXPECT_GT(CountNewEffects(), 0);
    }
    Step();
    EXPECT_EQ(a.state, ActorStateFree);
  }
}

// Both crawlers: invulnerable, in from 64 px beyond their line at 1 px a
// frame, then volleys of four missiles slowing by 0.8, straight up from the
// floor and down from the ceiling.
TEST_F(Stage6Escorts, CrawlersEnterAndFireVolleys) {
  struct Case {
    int type;
    double startX, startY, lineY;
    int missileAngle;
    double muzzleDy;
  };
  const Case cases[] = {
      {Stage6PoolATypeFloorMissileCrawler, 300, 432, 368, kAngleUp, -10},
      {Stage6PoolATypeCeilingMissileCrawler, 0, -32, 32, kAngleDown, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SetUp();
    SetView(2000, 100);
    gPlayerX = 1000;  // off to the left: no missile levels during the test
    const short slot = SpawnA(c.type, 0, 0);
    Step();
    const Actor& a = gActorPoolA[slot];
    EXPECT_EQ(a.hitPoints, -1);
    EXPECT_EQ(a.scoreValue, 0);
    EXPECT_EQ(a.hitKind, HitKindShootableHarmful);
    EXPECT_DOUBLE_EQ(WorldToScreenX(a.posX), c.startX);
    EXPECT_DOUBLE_EQ(WorldToScreenY(a.posY), c.startY);
    for (int i = 0; i < 64; ++i) {
      ASSERT_DOUBLE_EQ(WorldToScreenX(a.posX), c.startX);
      Step();
    }
    EXPECT_DOUBLE_EQ(WorldToScreenY(a.posY), c.lineY);
    std::vector<double> speeds;
    while (speeds.size() < 8 && a.frameCounter < 2000) {
      ClearBullets();
      Step();
      for (const EnemyBullet* b : Bullets(Stage6BulletTypeLevellingMissile)) {
        EXPECT_EQ(b->heading, c.missileAngle);
        // Launched from 10 px toward its way, then one frame of flight.
        EXPECT_DOUBLE_EQ(b->posY, a.posY + c.muzzleDy + b->speed * gSineTable[c.missileAngle]);
        EXPECT_NEAR(b->posX, a.posX, 2.5);  // the same call may bounce the crawler
        speeds.push_back(b->speed);
      }
      ASSERT_GE(WorldToScreenX(a.posX), 0);
      ASSERT_LE(WorldToScreenX(a.posX), 450);
    }
    ASSERT_EQ(speeds.size(), 8u);
    for (size_t i = 0; i < speeds.size(); ++i) {
      EXPECT_NEAR(speeds[i], (4 - 0.8 * static_cast<double>(i % 4)) * 16 / 19, 1e-9) << i;  // normal, rank 0
    }
  }
}

// What the escorts fire, frame by frame, on normal and hard at rank 0.
// The bar from a fixed state: pods armed, its count and the pods' counts
// at 0, angle 0 turning 3 a frame, radius 80 growing by 0.25, ring bases
// 128. Worked out by hand: the radius is below 125 on frames 1-179 and
// 621-800 and above 130 on 201-599. A ring base falls by 1 a frame (not on
// multiples of 80) to 64, whose rank interval is 64 x 120 / 44 = 174
// (normal) or / 82 = 93 (hard); a ring needs that many frames since the
// last and the pod closed (frame 0; it opens on multiples of 4 above 130
// and closes below 125, so again from 632): normal 174 and 632, hard 93,
// 632 and 725. A ring is eight twins at 2.5 scaled (x 16/19, 16/17), 69 px
// out along each eighth of a turn (50, 50 on the diagonals), refused off
// the screen: at 174 on normal pod 0 stands near x 57, so its leftward
// shot is refused. The twin pods are fully open from frame 212 and fire
// on the flat beat (12, 4) of their count, 25 / 8 (normal) and 19 / 6
// (hard), while above 130: two pointed shots at 3 scaled, 20 px either
// side, along 512 - 3f (pod 2) and 1024 - 3f (pod 3).
// The crawlers from their spawn at rank 0: 64 frames to come in; a volley
// starts where the count modulo the third-rank interval of 200 / 150
// (normal 545 / 409, hard 292 / 219) equals that of 40 (109 / 58) while
// roaming; the launcher opens on the next three multiples of 4, then one
// levelling missile on counts divisible by the half-rank interval of 20 /
// 15 (54 / 40 normal, 29 / 21 hard) at 4, 3.2, 2.4, 1.6 scaled, up from 10
// px above the floor crawler, down from 10 px below the ceiling one.
TEST_F(Stage6Escorts, AttacksFrameByFrame) {
  struct Case {
    short difficulty;
    double scale;
    std::vector<int> rings;
    int refusedAt;  // the ring in which pod 0 loses its leftward shot, or 0
    std::vector<int> twins;
    std::vector<int> floorMissiles, ceilingMissiles;
  };
  const Case cases[] = {
      {DifficultyNormal, 16.0 / 19, {174, 632}, 174,
       {233, 258, 283, 308, 333, 358, 383, 408, 433, 458, 483, 508, 533, 558, 583},
       {162, 216, 270, 324, 702, 756, 810, 864},
       {120, 160, 200, 240, 560, 600, 640, 680, 960, 1000}},
      {DifficultyHard, 16.0 / 17, {93, 632, 725}, 0,
       {215, 234, 253, 272, 291, 310, 329, 348, 367, 386, 405, 424, 443, 462, 481, 500, 519, 538, 557, 576, 595},
       {377, 406, 435, 464, 667, 696, 725, 754, 957, 986},
       {294, 315, 336, 357, 525, 546, 567, 588, 735, 756, 777, 798, 945, 966, 987}},
  };
  const double kTurn = 2 * 3.14159265358979323846 / 1024;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
    SetUp();
    gDifficulty = c.difficulty;
    gTimeRank = 0;
    Actor& bar = ArmedBar();
    bar.frameCounter = 0;
    bar.angle = 0;
    bar.aux1 = 80;
    bar.aux2 = 0.25;
    bar.phase = 0;
    bar.counter0 = -3;
    bar.counter1 = 0;
    for (short i = 0; i < 4; ++i) {
      ActorPart& pod = bar.parts2[i];
      pod.frameCounter = 0;
      pod.frame = i < 2 ? 0 : 5;
      pod.aux1 = 0;
      pod.counter1 = 128;
    }
    ClearBullets();
    std::map<int, std::vector<int>> rings, ringSizes;
    std::vector<int> twins[2];
    for (int f = 1; f <= 800; ++f) {
      gScrollStepX = 0;
      UpdateActors();
      std::map<int, int> ringShots;
      int twinShots[2] = {0, 0};
      for (const EnemyBullet& b : gEnemyBullets) {
        if (b.state != 1) continue;
        const double ca = std::cos(b.angle * kTurn), sa = std::sin(b.angle * kTurn);
        if (b.type == BulletTypeTwin) {
          EXPECT_NEAR(b.speed, 2.5 * c.scale, 1e-12);
          const double out = b.angle % 256 == 0 ? 69 : 50 * std::sqrt(2.0);
          int from = -1;
          for (short i = 0; i < 2; ++i) {
            const ActorPart& pod = bar.parts2[i];
            if (std::abs(b.posX - pod.posX - out * ca) < 1e-6 && std::abs(b.posY - pod.posY - out * sa) < 1e-6) {
              from = i;
            }
          }
          ASSERT_GE(from, 0) << "frame " << f;
          ++ringShots[from];
        } else {
          ASSERT_EQ(b.type, BulletTypePointed) << "frame " << f;
          EXPECT_NEAR(b.speed, 3 * c.scale, 1e-12);
          const int pod2 = ((512 - 3 * f) % 1024 + 1024) % 1024;
          const int pod3 = ((1024 - 3 * f) % 1024 + 1024) % 1024;
          const int k = b.angle == pod2 ? 0 : 1;
          EXPECT_EQ(b.angle, k == 0 ? pod2 : pod3) << "frame " << f;
          const ActorPart& pod = bar.parts2[2 + k];
          EXPECT_NEAR(std::abs((b.posX - pod.posX) * ca + (b.posY - pod.posY) * sa), 0, 1e-6);
          EXPECT_NEAR(std::abs(-(b.posX - pod.posX) * sa + (b.posY - pod.posY) * ca), 20, 1e-6);
          ++twinShots[k];
        }
      }
      for (const auto& [pod, n] : ringShots) {
        rings[pod].push_back(f);
        ringSizes[pod].push_back(n);
      }
      for (int k = 0; k < 2; ++k) {
        if (twinShots[k] == 0) continue;
        EXPECT_EQ(twinShots[k], 2) << "frame " << f;
        twins[k].push_back(f);
      }
      UpdateEnemyBullets();
      ++gStageFrame;
    }
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(testing::Message() << "pod " << i);
      EXPECT_EQ(rings[i], c.rings);
      for (size_t k = 0; k < ringSizes[i].size() && k < c.rings.size(); ++k) {
        EXPECT_EQ(ringSizes[i][k], i == 0 && c.rings[k] == c.refusedAt ? 7 : 8) << "ring at " << c.rings[k];
      }
      EXPECT_EQ(twins[i], c.twins);
    }

    // The crawlers.
    SetUp();
    gDifficulty = c.difficulty;
    gTimeRank = 0;
    SetView(2000, 100);
    gPlayerX = 1000;  // off to the left: no missile levels
    const short floor = SpawnA(Stage6PoolATypeFloorMissileCrawler, 0, 0);
    const short ceiling = SpawnA(Stage6PoolATypeCeilingMissileCrawler, 0, 0);
    Step();
    std::vector<int> missiles[2];
    std::vector<double> speeds[2];
    for (int f = 1; f <= 1000; ++f) {
      UpdateActors();
      for (const EnemyBullet& b : gEnemyBullets) {
        if (b.state != 1 || b.type == Stage6BulletTypeMissileSmokePuff) continue;
        ASSERT_EQ(b.type, Stage6BulletTypeLevellingMissile);
        const bool up = b.angle == kAngleUp;
        const Actor& a = gActorPoolA[up ? floor : ceiling];
        EXPECT_EQ(b.angle, up ? kAngleUp : kAngleDown);
        EXPECT_EQ(a.frameCounter, f);
        EXPECT_DOUBLE_EQ(b.posY, a.posY + (up ? -10 : 10));
        EXPECT_NEAR(b.posX, a.posX, 2.5);  // the same call may bounce the crawler
        missiles[up ? 0 : 1].push_back(f);
        speeds[up ? 0 : 1].push_back(b.speed);
      }
      UpdateEnemyBullets();
      ++gStageFrame;
    }
    EXPECT_EQ(missiles[0], c.floorMissiles);
    EXPECT_EQ(missiles[1], c.ceilingMissiles);
    for (int k = 0; k < 2; ++k) {
      for (size_t i = 0; i < speeds[k].size(); ++i) {
        EXPECT_NEAR(speeds[k][i], (4 - 0.8 * static_cast<double>(i % 4)) * c.scale, 1e-9) << k << " " << i;
      }
    }
  }
}

// The crawlers pace screen x 0..450, turning at either end.
TEST_F(Stage6Escorts, CrawlersBounceBetweenTheEnds) {
  const short slot = SpawnA(Stage6PoolATypeCeilingMissileCrawler, 0, 0);
  const Actor& a = gActorPoolA[slot];
  double lowest = 1000;
  double highest = -1000;
  for (int i = 0; i < 600; ++i) {
    Step();
    lowest = std::min(lowest, WorldToScreenX(a.posX));
    highest = std::max(highest, WorldToScreenX(a.posX));
  }
  EXPECT_DOUBLE_EQ(lowest, 0);
  EXPECT_DOUBLE_EQ(highest, 450);
}

// The shell break clears the crawler phase: each crawler explodes once and
// is gone; a crawler still coming in finishes its entry first.
TEST_F(Stage6Escorts, CrawlersLeaveAtTheShellBreak) {
  const short floor = SpawnA(Stage6PoolATypeFloorMissileCrawler, 0, 0);
  const short ceiling = SpawnA(Stage6PoolATypeCeilingMissileCrawler, 0, 0);
  for (int i = 0; i < 100; ++i) Step();
  const short late = SpawnA(Stage6PoolATypeFloorMissileCrawler, 0, 0);
  Step();
  gStageWorkA[kStage6WorkCrawlerPhase] = 0;
  Step();
  EXPECT_EQ(gActorPoolA[floor].state, ActorStateFree);
  EXPECT_EQ(gActorPoolA[ceiling].state, ActorStateFree);
  EXPECT_GT(CountNewEffects(), 0);
  EXPECT_EQ(gActorPoolA[late].state, ActorStateActive);
  for (int i = 0; i < 64; ++i) Step();
  EXPECT_EQ(gActorPoolA[late].state, ActorStateFree);
}

// The missile flies straight for 20 frames at least, then levels once at
// the player's height: stopped for that frame, turned level toward the
// player's side, and back to its launch speed in the next 64 frames. Smoke on even ages while it moves.
TEST_F(Stage6Escorts, LevellingMissile) {
  struct Case {
    int heading;
    double playerX, playerY;
    int levelAge;  // the age of the levelling call
    int levelHeading;
  };
  const Case cases[] = {
      {kAngleUp, 100, 150, 26, kAngleLeft},   // 50 px above, 2 px a frame
      {kAngleUp, 400, 195, 21, kAngleRight},  // already passed: levels at once
      {kAngleDown, 400, 260, 31, kAngleRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levelAge);
    SetUp();
    gPlayerX = c.playerX;
    gPlayerY = c.playerY;
    const short slot = SpawnEnemyBullet(Stage6BulletTypeLevellingMissile, c.heading, 2, 300, 200, 1);
    const EnemyBullet& b = gEnemyBullets[slot];
    Step();
    EXPECT_TRUE(gSoundEffectRequests[SoundEffectEnemyShot10]);
    EXPECT_EQ(b.harmful, 1);
    while (b.work0 == 0 && b.age < 200) {
      EXPECT_EQ(b.heading, c.heading);
      Step();
    }
    EXPECT_EQ(b.age, c.levelAge);
    EXPECT_EQ(b.heading, c.levelHeading);
    EXPECT_EQ(b.speed, 0);
    const double levelY = b.posY;
    const int levelAge = b.age;
    while (b.speed < 2) {
      ASSERT_LT(b.age, levelAge + 64);
      Step();
    }
    EXPECT_EQ(b.age, levelAge + 64);
    for (int i = 0; i < 10; ++i) {
      Step();
      bool puffHere = false;
      for (const EnemyBullet* puff : Bullets(Stage6BulletTypeMissileSmokePuff)) {
        puffHere = puffHere || (puff->posX == b.posX && puff->posY == b.posY);
      }
      EXPECT_EQ(puffHere, b.age % 2 == 0) << b.age;
      EXPECT_DOUBLE_EQ(b.posY, levelY);  // never aims again
    }
  }
}

}  // namespace
