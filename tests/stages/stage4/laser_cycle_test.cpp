// The laser cycle of emitter parts with the numbers of the emitters that
// use it: the stage-4 gate core's heavy laser, the wheel's long one, an
// emitter that rests at 1, one that counts up; a beam cut at a wall and
// growing back; and the look of stage 4's heavy laser bullets.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "engine/frame_count.h"
#include "engine/handler_tables.h"
#include "stages/stage4/stage4_types.h"
#include "tests/support/engine_stage.h"
#include "tests/support/test_laser_emitter.h"

using engine_test::PlaceTestEmitter;
using engine_test::ResetEngine;
using engine_test::ScopedHandler;

namespace {

LaserCycle& gCycle = engine_test::gTestLaserCycle;

LaserCycle GateCoreCycle() {
  LaserCycle c{200,
               140,
               0,
               Stage4BulletTypeLaserWarning,
               Stage4BulletTypeLaserBeam,
               Stage4BulletTypeLaserCharge,
               Stage4BulletTypeLaserMuzzleRing,
               SoundEffectEnemyShot8,
               64,
               0,
               640,
               0};
  c.linesSpawnAtAngleZero = true;
  return c;
}

LaserCycle WheelCycle() {
  LaserCycle c = CommonLaserCycle(25, 0);
  c.start = 1250;
  c.switchValue = 1200;
  c.lineCullMargin = c.particleCullMargin = 640;
  return c;
}

LaserCycle RestsAtOneCycle() {
  LaserCycle c = CommonLaserCycle(154, 0);
  c.end = 1;
  return c;
}

LaserCycle CountUpCycle() {
  LaserCycle c = CommonLaserCycle(132, 0);
  c.start = -320;
  c.switchValue = -270;
  return c;
}

// An emitter at (300, 200) aiming right, on stage 4, with the view on the
// world 0..640 x 0..400 and an empty map.
class LaserCycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine(4);
    ClearMapLayers();
    gMapWidth = 40;
    gMapHeight = 10;
    PlaceTestEmitter(300, 200);
  }
  void TearDown() override {
    ClearMapLayers();
    gMapWidth = savedMapWidth_;
    gMapHeight = savedMapHeight_;
  }

  static ActorPart& Part() { return gActorPoolA[0].parts1[0]; }

  struct Spawned {
    std::map<int, int> byType;
    std::map<int, int> cullMargin;  // by type, of the last one
    std::map<int, int> flashAngle;
  };

  // One frame: the actors (the emitter spawns), then the bullets.
  Spawned Frame() {
    ClearSoundEffectRequests();
    for (short& c : gSoundEffectCooldowns) c = 0;
    UpdateActors();
    Spawned s;
    for (const EnemyBullet& b : gEnemyBullets) {
      if (b.state != 1) continue;
      ++s.byType[b.type];
      s.cullMargin[b.type] = b.cullMargin;
      s.flashAngle[b.type] = b.flashAngle;
    }
    UpdateEnemyBullets();
    ++gStageFrame;
    return s;
  }

  static int Live(int type) {
    int n = 0;
    for (const EnemyBullet& b : gEnemyBullets) n += b.state != 0 && b.type == type;
    return n;
  }

  const short savedMapWidth_ = gMapWidth;
  const short savedMapHeight_ = gMapHeight;
  ScopedHandler<ActorHandler> owner_{gPoolAHandlers[0], engine_test::StillLaserOwner};
  ScopedHandler<PartHandler> emitter_{gPartHandlers[0], engine_test::TestLaserEmitter};
};

// Each emitter's cycle counted in the part's calls from the owner's
// write: warning segments one a call, charge particles on every other,
// the sound, ring and first beam segment at the switch value, a beam
// segment each call down (or up) to the end value, then rest.
TEST_F(LaserCycleTest, EmittersRunTheirNumbers) {
  struct Case {
    const char* what;
    LaserCycle (*cycle)();
    short written;
    int warnings, charges, switchCall, beams, restValue;
    short lineMargin, particleMargin;
  };
  const Case cases[] = {
      {"gate core", GateCoreCycle, 200, 60, 30, 61, 140, 0, 640, 60},
      {"wheel", WheelCycle, 1250, 50, 25, 51, 1200, 0, 640, 640},
      {"resting at 1", RestsAtOneCycle, 120, 50, 25, 51, 69, 1, 60, 60},
      {"counting up", CountUpCycle, -320, 50, 25, 51, 270, 0, 60, 60},
      {"wheel written below its switch value", WheelCycle, 128, 0, 0, 0, 128, 0, 640, 640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    gCycle = c.cycle();
    Part().command = c.written;
    std::map<int, int> totals;
    int soundCall = 0, restCall = 0;
    const int calls = c.switchCall + c.beams + 5;
    for (int call = 1; call <= calls; ++call) {
      const Spawned s = Frame();
      for (const auto& [type, n] : s.byType) totals[type] += n;
      for (int line : {gCycle.warningType, gCycle.beamType}) {
        if (s.byType.count(line)) {
          EXPECT_EQ(s.cullMargin.at(line), c.lineMargin);
          EXPECT_EQ(s.flashAngle.at(line), 0) << "aims right";
        }
      }
      for (int particle : {gCycle.chargeType, gCycle.ringType}) {
        if (s.byType.count(particle)) {
          EXPECT_EQ(s.cullMargin.at(particle), c.particleMargin);
        }
      }
      if (gSoundEffectRequests[gCycle.sound] != 0) soundCall = call;
      if (restCall == 0 && Part().beamFiring == 0) restCall = call;
    }
    EXPECT_EQ(totals[gCycle.warningType], c.warnings);
    EXPECT_EQ(totals[gCycle.chargeType], c.charges);
    EXPECT_EQ(totals[gCycle.ringType], c.switchCall > 0 ? 1 : 0);
    EXPECT_EQ(soundCall, c.switchCall);
    EXPECT_EQ(totals[gCycle.beamType], c.beams);
    EXPECT_EQ(restCall, std::max(c.switchCall, 1) + c.beams);
    EXPECT_EQ(Part().command, c.restValue);
    EXPECT_EQ(Live(gCycle.beamType) > 0, c.restValue != 0)
        << "a beam is freed when its command reaches 0, and only then";
  }
}

// The gate core's lines leave at angle 0 whatever the part's aim, and take
// the aim from their first update.
TEST_F(LaserCycleTest, GateCoreLinesLeaveAtAngleZeroAndTakeTheAim) {
  gCycle = GateCoreCycle();
  Part().angle = 256;
  Part().command = 141;
  Spawned s = Frame();
  EXPECT_EQ(s.flashAngle.at(Stage4BulletTypeLaserWarning), 0);
  s = Frame();
  EXPECT_EQ(s.flashAngle.at(Stage4BulletTypeLaserBeam), 0);
  for (const EnemyBullet& b : gEnemyBullets) {
    if (b.state == 2 && (b.type == Stage4BulletTypeLaserWarning || b.type == Stage4BulletTypeLaserBeam)) {
      EXPECT_EQ(b.angle, 256) << "type " << b.type;
    }
  }
}

// A wall 180 px ahead cuts the beam every frame, so it stays at the wall;
// once the wall goes the beam grows again by one 16 px segment a frame.
TEST_F(LaserCycleTest, BeamIsCutAtAWallAndGrowsBack) {
  gCycle = CommonLaserCycle(20, 0);
  for (int row = 0; row < 10; ++row) gTerrainLayer[row][12] = 1;  // x 480..519
  Part().command = 70;
  for (int call = 1; call <= 30; ++call) {
    Frame();
    if (call > 12) {
      // The muzzle is at 320: the wall starts 10 segments out.
      EXPECT_GE(Part().beamLengthPrev, 8) << "call " << call;
      EXPECT_LE(Part().beamLengthPrev, 10) << "call " << call;
      for (const EnemyBullet& b : gEnemyBullets) {
        if (b.state != 0 && b.type == BulletTypeLaserBeam) {
          EXPECT_LT(b.posX, 500) << "call " << call;
        }
      }
    }
  }
  const int cut = Part().beamLengthPrev;
  for (int row = 0; row < 10; ++row) gTerrainLayer[row][12] = 0;
  int grown = cut;
  for (int call = 1; call <= 12; ++call) {
    Frame();
    if (call >= 3) {
      EXPECT_EQ(Part().beamLength, grown + 1) << "call " << call << " after the wall went";
    }
    grown = Part().beamLength;
  }
  EXPECT_GT(grown, cut + 8);
}

// Stage 4's heavy laser bullets: the common steps with their own look.
TEST_F(LaserCycleTest, HeavyLaserBulletsHaveTheirOwnLook) {
  gCycle = CommonLaserCycle(20, 0);
  Part().state = ActorStateActive;
  Part().beamFiring = 1;
  Part().command = 50;
  struct Case {
    int type;
    short work0;
    int firstFrame, lastFrame;
  };
  const Case particles[] = {
      {Stage4BulletTypeLaserCharge, 80, 0, 5},
      {BulletTypeLaserCharge, 80, 6, 11},
      {Stage4BulletTypeLaserMuzzleRing, 80, 0, 3},
      {BulletTypeLaserMuzzleRing, 80, 4, 7},
  };
  for (const Case& c : particles) {
    const short slot = SpawnEnemyBullet(c.type, 0, 0, 0, 0, 0);
    BindBulletToPart(slot, 0, 0, 20, 0, gActorPoolA, gActorPoolA[0].parts1, c.work0);
    EnemyBullet& b = gEnemyBullets[slot];
    UpdateEnemyBullets();
    EXPECT_EQ(b.animFrame, c.firstFrame) << "type " << c.type;
    int last = b.animFrame;
    for (int i = 0; i < 60 && b.state != 0; ++i) {
      last = b.animFrame;
      UpdateEnemyBullets();
    }
    EXPECT_EQ(last, c.lastFrame) << "type " << c.type;
    b.state = 0;
  }
  struct Beam {
    int type;
    int image, halfWidth, hitRadius, drawMargin;
  };
  const Beam beams[] = {
      {Stage4BulletTypeLaserBeam, 2, 100, 25, 120},
      {BulletTypeLaserBeam, 0, 25, 5, 48},
  };
  for (const Beam& c : beams) {
    const short slot = SpawnEnemyBullet(c.type, 0, 15, 0, 0, 0);
    BindBulletToPart(slot, 0, 0, 20, 0, gActorPoolA, gActorPoolA[0].parts1, 0);
    const EnemyBullet& b = gEnemyBullets[slot];
    UpdateEnemyBullets();
    UpdateEnemyBullets();
    EXPECT_EQ(b.state, 2) << "type " << c.type;
    EXPECT_EQ(b.speed, 16) << "type " << c.type;
    EXPECT_EQ(b.beamImage, c.image) << "type " << c.type;
    EXPECT_EQ(b.beamHalfWidth, c.halfWidth) << "type " << c.type;
    EXPECT_EQ(b.hitRadius[0], c.hitRadius) << "type " << c.type;
    EXPECT_EQ(b.drawMargin, c.drawMargin) << "type " << c.type;
    EXPECT_DOUBLE_EQ(b.posX, 320 + 16 * 2) << "type " << c.type;
  }
}

}  // namespace
