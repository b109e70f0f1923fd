// What the stage-1 boss fires, worked out by hand and pinned as numbers:
// from a fixed state (counters at 0, ranks 0) every attack of the patrol
// and of the fight over at least one whole cycle, on normal and hard.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/missiles.h"
#include "stages/stage1/boss.h"
#include "stages/stage1/stage1_types.h"
#include "tests/stages/stage1/boss_fixture.h"
#include "tests/support/bullet_spawn_log.h"

namespace stage1_boss_test {
namespace {

using BossAttacks = BossFixture;

// The scenes the table's rows belong to, each run from a fixed state.
enum Scene { ArmsSpread, ArmsClosed, SideGlide, CornerGlide };

// One row: shots of one kind, one volley per listed frame (frames counted
// from the fixed state, the first logged frame being 1), count shots per
// volley. Offsets are from the boss's centre for the patrol (its angle is
// 0 there); in the fight they are along the firing arm's angle from the arm.
struct Volleys {
  Scene scene;
  short difficulty;
  const char* what;
  int type;
  std::vector<int> frames;
  int count;
  std::vector<double> speeds;  // one per volley, or one for all
  double along, across;        // muzzle
  std::vector<int> angles;     // one per shot of a volley; empty: see the test
};

constexpr short N = DifficultyNormal;
constexpr short H = DifficultyHard;
constexpr double kN = 16.0 / 19;  // bullet speed scale, normal, time rank 0
constexpr double kH = 16.0 / 17;  // hard

// Intervals at rank 0: base x 120 / 44 on normal, / 82 on hard, truncated.
// Fans every 130 at 65 (normal), every 70 at 35 (hard). Outer guns every
// 245 at 81 / 204 (normal), 131 at 43 / 109 (hard), on their own frame
// counter; a volley's command then reaches 8, 16, 24, 32 on the 7th, 15th,
// 23rd and 31st call. Pods every 245 at 81 (normal), 131 at 43 (hard), the
// same four steps. Arm bursts every 109 at 54 (normal), 58 at 29 (hard)
// once 41 frames of the glide have passed; the arm's counter0 goes 101,
// 102, ... and fires at 104, 108, ..., 120: calls 4, 8, 12, 16, 20.
const std::vector<Volleys>& Table() {
  static const std::vector<Volleys> rows = {
      // Patrol, arms spread: fans of five re-aiming bullets from fixed points.
      {ArmsSpread, N, "fan", Stage1BulletTypeReaiming, {65, 195}, 5, {4.8 * kN}, 0, 0, {896, 960, 0, 64, 128}},
      {ArmsSpread, H, "fan", Stage1BulletTypeReaiming, {35, 105, 175, 245}, 5, {4.8 * kH}, 0, 0,
       {896, 960, 0, 64, 128}},
      // The upper front gun at (30, -21) fires from (40, 0) ahead of it.
      {ArmsSpread, N, "upper gun", BulletTypeTwin, {87, 95, 103, 111}, 1, {4.0 * kN}, 70, -21, {0}},
      {ArmsSpread, H, "upper gun", BulletTypeTwin, {49, 57, 65, 73, 180, 188, 196, 204}, 1, {4.0 * kH}, 70, -21, {0}},
      // The lower front gun at (30, 21).
      {ArmsSpread, N, "lower gun", BulletTypeTwin, {210, 218, 226, 234}, 1, {4.0 * kN}, 70, 21, {0}},
      {ArmsSpread, H, "lower gun", BulletTypeTwin, {115, 123, 131, 139, 246, 254}, 1, {4.0 * kH}, 70, 21, {0}},
      // The middle gun at (34, 0), muzzle 56 ahead: one laser per spreading,
      // from the first frame: warning on calls 1-50, ring and beam from 51
      // to 120.
      {ArmsSpread, N, "middle gun ring", BulletTypeLaserMuzzleRing, {51}, 1, {0}, 56, 0, {0}},
      {ArmsSpread, H, "middle gun ring", BulletTypeLaserMuzzleRing, {51}, 1, {0}, 56, 0, {0}},
      // Patrol, arms closed: the pods at (-10, -30) and (-10, 30) launch
      // levelling missiles from (48, -14) and (48, 14) of theirs.
      {ArmsClosed, N, "pods", PoolCTypeLevellingMissile, {87, 95, 103, 111}, 2, {0}, 38, 0, {0, 0}},
      {ArmsClosed, H, "pods", PoolCTypeLevellingMissile, {49, 57, 65, 73, 180, 188, 196, 204}, 2, {0}, 38, 0, {0, 0}},
      // Fight, glide to the side point: each arm fires five twin bullets,
      // each faster, from 72 along its angle.
      {SideGlide, N, "arm bursts", BulletTypeTwin, {57, 61, 65, 69, 73, 166, 170, 174, 178, 182}, 4,
       {2.0 * kN, 2.4 * kN, 2.8 * kN, 3.2 * kN, 3.6 * kN}, 72, 0, {}},
      {SideGlide, H, "arm bursts", BulletTypeTwin,
       {90, 94, 98, 102, 106, 148, 152, 156, 160, 164, 206, 210, 214, 218, 222}, 4,
       {2.0 * kH, 2.4 * kH, 2.8 * kH, 3.2 * kH, 3.6 * kH}, 72, 0, {}},
      // Fight, glide to the corner: the four arms' lasers from frame 42 (the
      // glide's 41st frame has passed), ring and beam from call 51, 96 ahead.
      {CornerGlide, N, "arm lasers ring", BulletTypeLaserMuzzleRing, {92}, 4, {0}, 96, 0, {}},
      {CornerGlide, H, "arm lasers ring", BulletTypeLaserMuzzleRing, {92}, 4, {0}, 96, 0, {}},
  };
  return rows;
}

// Angle of each arm against the body once folded into the X.
constexpr int kFoldedArmAngle[4] = {640, 896, 384, 128};

class Stage1BossAttacks : public BossAttacks {
 protected:
  BulletSpawnLog log;

  std::vector<SpawnedBullet> Step() { return log.Still(); }

  // Every counter the attacks time by starts from 0.
  static void ZeroCounters(Actor& boss) {
    boss.frameCounter = 0;
    for (ActorPart& p : boss.parts1) p.frameCounter = 0;
    for (ActorPart& p : boss.parts2) p.frameCounter = 0;
  }

  // Standing in its patrol at screen (200, 200), level, the arms in place.
  Actor& Patrol(int arms) {
    Actor& boss = PatrollingBoss(200, 200);
    boss.rankAtSpawn = 0;
    boss.counter0 = static_cast<int16_t>(arms);
    const double spread[4] = {-38, -61, 38, 61};
    const double closed[4] = {-20, -43, 20, 43};
    for (short i = 0; i < 4; ++i) {
      boss.parts2[kStage1BossArm1 + i].offsetAcross = arms > 0 ? spread[i] : closed[i];
    }
    ZeroCounters(boss);
    return boss;
  }

  // In the fight, arms folded, at screen (560, 200) facing 512 and spinning
  // 3 a frame, starting the given step toward a target far to the left.
  Actor& Fight(short step) {
    Actor& boss = FightingBoss();
    boss.rankAtSpawn = 0;
    for (int i = 0; i < 60; ++i) Step();
    log = BulletSpawnLog{};
    for (EnemyBullet& b : gEnemyBullets) b.state = 0;
    boss.posX = ScreenToWorldX(560);
    boss.posY = ScreenToWorldY(200);
    boss.counter0 = step;
    boss.counter1 = 3;
    boss.counter2 = 1;
    boss.counter3 = 0;
    boss.speed = 0;
    boss.angle = 512;
    boss.playerSideTimer = 0;
    boss.aux1 = ScreenToWorldX(-3000);
    boss.aux2 = boss.posY;
    boss.heading = 512;
    for (short i = kStage1BossArm1; i <= kStage1BossArm4; ++i) {
      ActorPart& arm = boss.parts2[i];
      EXPECT_EQ(arm.baseAngle, kFoldedArmAngle[i - 1]);
      arm.counter0 = arm.counter1 = arm.command = 0;
    }
    ZeroCounters(boss);
    return boss;
  }
};

TEST_F(Stage1BossAttacks, EachAttackFiresAsWorkedOut) {
  for (const short difficulty : {N, H}) {
    for (const Scene scene : {ArmsSpread, ArmsClosed, SideGlide, CornerGlide}) {
      SCOPED_TRACE(testing::Message() << "difficulty " << difficulty << " scene " << scene);
      SetUp();
      log = BulletSpawnLog{};
      gDifficulty = difficulty;
      Actor& boss = scene == ArmsSpread   ? Patrol(kStage1BossArmsSpreadDone)
                    : scene == ArmsClosed ? Patrol(kStage1BossArmsClosedDone)
                                          : Fight(scene == SideGlide ? 1 : 3);
      // Per frame: the boss's centre, angle, and the arms' places.
      std::vector<double> bx{0}, by{0};
      std::vector<int> bodyAngle{0};
      std::vector<std::array<double, 4>> armX{{}}, armY{{}};
      std::vector<int> steps;
      for (int f = 1; f <= 260; ++f) {
        Step();
        bx.push_back(boss.posX);
        by.push_back(boss.posY);
        bodyAngle.push_back(boss.angle);
        std::array<double, 4> ax{}, ay{};
        for (short i = 0; i < 4; ++i) {
          ax[i] = boss.parts2[kStage1BossArm1 + i].posX;
          ay[i] = boss.parts2[kStage1BossArm1 + i].posY;
        }
        armX.push_back(ax);
        armY.push_back(ay);
        if (f <= 190) steps.push_back(boss.counter0);
        ASSERT_EQ(boss.state, ActorStateActive);
      }
      // The fixed state holds: no route, no arrival, no turn.
      for (const int s : steps) {
        ASSERT_EQ(s, scene == ArmsSpread ? 2 : scene == ArmsClosed ? -2 : scene == SideGlide ? 1 : 3);
      }
      EXPECT_EQ(boss.phase, scene <= ArmsClosed ? Stage1BossPatrol : Stage1BossFighting);

      // Every bullet and missile of the scene is one of the table's.
      std::vector<SpawnedBullet> shots;
      for (const SpawnedBullet& s : log.spawned) {
        if (s.type == BulletTypeLaserWarning || s.type == BulletTypeLaserCharge ||
            s.type == BulletTypeLaserBeam) {
          continue;  // the laser's own stream, counted below
        }
        shots.push_back(s);
      }
      size_t expectedShots = 0;
      for (const Volleys& row : Table()) {
        if (row.scene != scene || row.difficulty != difficulty) continue;
        SCOPED_TRACE(row.what);
        const bool missiles = row.type == PoolCTypeLevellingMissile;
        const std::vector<SpawnedBullet>& pool = missiles ? log.missiles : shots;
        std::vector<SpawnedBullet> mine;
        for (const SpawnedBullet& s : pool) {
          if (s.type != row.type) continue;
          // The two guns share a type: told apart by the side they fire from.
          if (scene == ArmsSpread && row.type == BulletTypeTwin && (s.y - by[s.frame] < 0) != (row.across < 0)) {
            continue;
          }
          mine.push_back(s);
        }
        if (!missiles) expectedShots += row.frames.size() * row.count;
        ASSERT_EQ(mine.size(), row.frames.size() * row.count);
        for (size_t v = 0; v < row.frames.size(); ++v) {
          for (int k = 0; k < row.count; ++k) {
            const SpawnedBullet& s = mine[v * row.count + k];
            SCOPED_TRACE(testing::Message() << "volley " << v << " shot " << k);
            const int f = row.frames[v];
            EXPECT_EQ(s.frame, f);
            const double speed = row.speeds.size() == 1 ? row.speeds[0] : row.speeds[v % row.speeds.size()];
            if (!missiles) {
              EXPECT_NEAR(s.speed, speed, 1e-9);
            }
            if (row.type == Stage1BulletTypeReaiming) {
              const double fan[5][2] = {{1, -22}, {16, -14}, {22, 0}, {16, 14}, {1, 22}};
              EXPECT_EQ(s.angle, row.angles[k]);
              EXPECT_DOUBLE_EQ(s.x - bx[f], fan[k][0]);
              EXPECT_DOUBLE_EQ(s.y - by[f], fan[k][1]);
            } else if (missiles) {
              EXPECT_EQ(s.angle, 0);
              EXPECT_DOUBLE_EQ(s.x - bx[f], row.along);
              EXPECT_DOUBLE_EQ(s.y - by[f], k == 0 ? -44 : 44);
            } else if (scene <= ArmsClosed) {
              EXPECT_EQ(s.angle, row.angles[k]);
              if (row.type == BulletTypeLaserMuzzleRing) {
                EXPECT_EQ(s.ownerPart, kStage1BossGunMiddle);
                EXPECT_EQ(s.muzzleAlong, row.along);
                EXPECT_EQ(s.muzzleAcross, row.across);
              } else {
                EXPECT_DOUBLE_EQ(s.x - bx[f], row.along);
                EXPECT_DOUBLE_EQ(s.y - by[f], row.across);
              }
            } else {
              // Arm k+1: at the body's angle plus its folded angle, the body
              // turning 3 a frame from 512.
              const int armAngle = (512 + 3 * f + kFoldedArmAngle[k]) % 1024;
              if (row.type == BulletTypeLaserMuzzleRing) {
                EXPECT_EQ(s.ownerPart, kStage1BossArm1 + k);
                EXPECT_EQ(s.muzzleAlong, row.along);
                EXPECT_EQ(s.muzzleAcross, row.across);
              } else {
                EXPECT_EQ(bodyAngle[f], (512 + 3 * f) % 1024);
                EXPECT_EQ(s.angle, armAngle);
                EXPECT_NEAR(s.x, armX[f][k] + row.along * gCosineTable[armAngle], 1e-9);
                EXPECT_NEAR(s.y, armY[f][k] + row.along * gSineTable[armAngle], 1e-9);
              }
            }
          }
        }
      }
      EXPECT_EQ(shots.size(), expectedShots);
      if (scene == ArmsClosed) {
        EXPECT_EQ(shots.size(), 0u);
      }
      if (scene == SideGlide || scene == ArmsClosed) {
        EXPECT_TRUE(log.OfTypes({BulletTypeLaserWarning, BulletTypeLaserBeam}).empty());
      }
      if (scene != ArmsClosed) {
        EXPECT_TRUE(log.missiles.empty());
      }
    }
  }
}

// A laser cycle, from the write of 120: a warning segment on calls 1 to 50
// with a charge particle on every even part frame, the ring and the first
// beam segment on call 51, beam segments to call 120, then rest. The
// middle gun fires once per spreading; the arms once per corner glide.
TEST_F(Stage1BossAttacks, LasersRunTheirCycleFromTheWrite) {
  struct Case {
    Scene scene;
    int firstCall;  // the frame of the write
    int emitters;
    short part;     // the first emitter's part
    double muzzle;
  };
  const Case cases[] = {
      {ArmsSpread, 1, 1, kStage1BossGunMiddle, 56},
      {CornerGlide, 42, 4, kStage1BossArm1, 96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    SetUp();
    log = BulletSpawnLog{};
    if (c.scene == ArmsSpread) {
      Patrol(kStage1BossArmsSpreadDone);
    } else {
      Fight(3);
    }
    for (int f = 1; f <= 260; ++f) Step();
    struct Stream {
      int type;
      int first, last, perEmitter;
    };
    // Part frames count from 1 on the first logged frame: the even ones of
    // the warning carry a charge particle.
    const int w0 = c.firstCall;
    const Stream streams[] = {
        {BulletTypeLaserWarning, w0, w0 + 49, 50},
        {BulletTypeLaserCharge, w0 + (w0 % 2), w0 + 49 - ((w0 + 49) % 2), 25},
        {BulletTypeLaserMuzzleRing, w0 + 50, w0 + 50, 1},
        {BulletTypeLaserBeam, w0 + 50, w0 + 119, 70},
    };
    for (const Stream& s : streams) {
      SCOPED_TRACE(s.type);
      const std::vector<SpawnedBullet> got = log.OfTypes({s.type});
      ASSERT_EQ(got.size(), static_cast<size_t>(s.perEmitter * c.emitters));
      EXPECT_EQ(got.front().frame, s.first);
      EXPECT_EQ(got.back().frame, s.last);
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].ownerPart, c.part + static_cast<short>(i % c.emitters));
        EXPECT_EQ(got[i].muzzleAlong, c.muzzle);
        EXPECT_EQ(got[i].muzzleAcross, 0);
      }
    }
  }
}

}  // namespace
}  // namespace stage1_boss_test
