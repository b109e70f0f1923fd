// The battleship and the laser cruiser: where each stops for its one laser
// and for how long, the hull sections, the turrets' aim and bursts, what a
// shot-down section takes with it, the deaths, and a laser that finds the
// bullet pool full.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "stages/stage2/stage2_types.h"
#include "tests/support/stage_actors_fixture.h"

namespace {

class Stage2Battleship : public StageActorsTest {};

// Hit points, circles and margins of both ships and of the battleship's
// parts, and where the chain of hull, turret base and gun puts a gun.
TEST_F(Stage2Battleship, SetUpTable) {
  struct Body {
    int type;
    int hp;
    CircleList circles;
    int cullX, cullY, drawX, drawY;
    double speed;
    short parts1, parts2;
    double shiftX;
  };
  const Body bodies[] = {
      {Stage2PoolATypeBattleship, 400, {{60, 54, 0}, {14, -14, 0}, {25, 30, 0}}, 180, 240, 160, 64, 1.8,
       11, 3, 128},
      {Stage2PoolATypeLaserCruiser, 290, {{26, -91, 0}, {31, -36, 0}, {33, 26, 0}, {20, 75, 0}}, 128, 160,
       128, 48, 2.4, 0, 1, 108},
  };
  for (const Body& b : bodies) {
    SCOPED_TRACE(b.type);
    Reset();
    const short slot = SpawnA(b.type, 100, 200, 0, 47);
    Step();
    const Actor& a = gActorPoolA[slot];
    EXPECT_EQ(a.hitPoints, ScaleHitPoints(b.hp));
    EXPECT_EQ(a.scoreValue, ScaleHitPoints(b.hp));
    EXPECT_EQ(Circles(a), b.circles);
    EXPECT_EQ(a.cullMarginX, b.cullX);
    EXPECT_EQ(a.cullMarginY, b.cullY);
    EXPECT_EQ(a.drawMarginX, b.drawX);
    EXPECT_EQ(a.drawMarginY, b.drawY);
    EXPECT_EQ(a.speed, b.speed);
    EXPECT_EQ(a.partCount1, b.parts1);
    EXPECT_EQ(a.partCount2, b.parts2);
    EXPECT_EQ(a.posX, 100 + b.shiftX);
    EXPECT_EQ(a.posY, 220) << "parameter 47 sits half a cell lower";
  }

  struct Part {
    int type;
    bool front;
    short index;
    int kind;
    int hp;  // before scaling; -1 none
    short hitKind;
    int frame;
    CircleList circles;
    int drawX, drawY;
  };
  const CircleList upper = {{18, -132, 26}, {26, -83, 23}, {28, -36, 18}, {36, 25, 10}, {40, 102, 11}};
  const CircleList lower = {{18, -132, -26}, {26, -83, -23}, {28, -36, -18}, {36, 25, -10}, {40, 102, -11}};
  const Part parts[] = {
      {Stage2PoolATypeBattleship, false, 0, Stage2PartKindBattleshipHull, 480, 0, 4, {}, 160, 96},
      {Stage2PoolATypeBattleship, false, 1, Stage2PartKindBattleshipHull, 480, 1, 0, upper, 176, 48},
      {Stage2PoolATypeBattleship, false, 2, Stage2PartKindBattleshipHull, 480, 1, 1, lower, 176, 48},
      {Stage2PoolATypeBattleship, false, 3, Stage2PartKindBattleshipUpperTurret, 140, 0, 0, {}, 32, 16},
      {Stage2PoolATypeBattleship, false, 4, Stage2PartKindBattleshipUpperTurret, 140, 1, 1, {{16, 0, 13}}, 32, 16},
      {Stage2PoolATypeBattleship, false, 8, Stage2PartKindBattleshipLowerTurret, 140, 1, 1, {{16, 0, -13}}, 32, 16},
      {Stage2PoolATypeBattleship, true, 0, Stage2PartKindBattleshipLaser, 0, 0, -1, {}, 0, 0},
      {Stage2PoolATypeBattleship, true, 2, Stage2PartKindBattleshipHull, 480, 0, 3, {}, 64, 32},
      {Stage2PoolATypeLaserCruiser, true, 0, Stage2PartKindCruiserLaser, 0, 0, -1, {}, 0, 0},
  };
  for (const Part& c : parts) {
    SCOPED_TRACE(c.kind * 100 + c.front * 10 + c.index);
    Reset();
    const short slot = SpawnA(c.type, 300, 200);
    // A gun waits a frame for the base it hangs from.
    Step();
    Step();
    const Actor& a = gActorPoolA[slot];
    const ActorPart& p = (c.front ? a.parts2 : a.parts1)[c.index];
    EXPECT_EQ(p.state, ActorStateActive);
    EXPECT_EQ(p.kind, c.kind);
    EXPECT_EQ(p.hitPoints, ScaleHitPoints(c.hp));
    EXPECT_EQ(p.hitKind, c.hitKind);
    EXPECT_EQ(p.frame, c.frame);
    EXPECT_EQ(Circles(p), c.circles);
    EXPECT_EQ(p.drawMarginX, c.drawX);
    EXPECT_EQ(p.drawMarginY, c.drawY);
  }

  const short slot = SpawnA(Stage2PoolATypeBattleship, 300 - 128, 200);
  Step();
  gActorPoolA[slot].speed = 0;
  Step();
  const Actor& a = gActorPoolA[slot];
  // Base 88 back and 19 above the upper section, which sits 48 above the
  // centre; the gun 8 below the base.
  EXPECT_EQ(a.parts1[4].posX, 300 - 88);
  EXPECT_EQ(a.parts1[4].posY, 200 - 48 - 19);
  EXPECT_EQ(a.parts1[3].posX, 300 - 88);
  EXPECT_EQ(a.parts1[3].posY, 200 - 48 - 19 + 8);
  // The emitters fire to the left from the bow.
  EXPECT_EQ(a.parts2[0].posX, 300 - 26);
  EXPECT_EQ(a.parts2[0].angle, 512);
}

struct ShipFrame {
  double screenX;
  short laserCommand;
  int counter1;
  double speed;
  int warnings;
  int beams;
  int otherBeams;
  bool laserSound;
};

struct LaserCase {
  int type;
  double setUpShift;  // x added by the set-up
  double triggerX;    // screen x at which it fires
  short start;        // the laser cycle
  int warningType;
  int beamType;
  int otherBeamType;
  double cruise;
  short sound;
};

const LaserCase kLaserCases[] = {
    {Stage2PoolATypeBattleship, 128, 640, 130, BulletTypeWideLaserWarning, BulletTypeWideLaserBeam,
     BulletTypeLaserBeam, 1.6, SoundEffectEnemyShot7},
    {Stage2PoolATypeLaserCruiser, 108, 580, 120, BulletTypeLaserWarning, BulletTypeLaserBeam,
     BulletTypeWideLaserBeam, 2.4, SoundEffectEnemyShot6},
};

// Each ship fires its laser once, as soon as its screen x reaches its line:
// 60 (battleship) or 50 (cruiser) frames of warning, 69 of beam, and it
// holds still on screen until the beam is over, then cruises on.
TEST_F(Stage2Battleship, OneLaserFromItsStopLine) {
  for (const LaserCase& c : kLaserCases) {
    SCOPED_TRACE(c.type);
    Reset();
    gPlayerX = 100;
    gPlayerY = 60;
    const short slot = SpawnA(c.type, c.triggerX + 40 - c.setUpShift, 200);
    ASSERT_GE(slot, 0);
    Step();
    const Actor& a = gActorPoolA[slot];
    ASSERT_EQ(a.state, ActorStateActive);
    ASSERT_EQ(a.posX, c.triggerX + 40);
    std::vector<ShipFrame> frames;
    for (int i = 0; i < 400; ++i) {
      Step();
      ASSERT_EQ(a.state, ActorStateActive);
      frames.push_back({WorldToScreenX(a.posX), a.parts2[0].command, a.counter1, a.speed,
                        CountBullets(c.warningType),
                        CountBullets(c.beamType), CountBullets(c.otherBeamType),
                        gSoundEffectRequests[c.sound] != 0});
    }
    size_t fire = 0;
    while (fire < frames.size() && frames[fire].laserCommand == 0) ++fire;
    ASSERT_LT(fire, frames.size());
    ASSERT_GT(fire, 0u);
    EXPECT_GT(frames[fire - 1].screenX, c.triggerX);
    EXPECT_LE(frames[fire].screenX, c.triggerX);
    EXPECT_EQ(frames[fire].laserCommand, c.start - 1);
    EXPECT_EQ(frames[fire].counter1, 1);
    EXPECT_GT(frames[fire].warnings, 0);

    const size_t warning = static_cast<size_t>(c.start - 70);
    ASSERT_LT(fire + 140, frames.size());
    EXPECT_EQ(frames[fire + warning - 1].beams, 0);
    EXPECT_GT(frames[fire + warning].beams, 0);
    EXPECT_TRUE(frames[fire + warning].laserSound);
    // The count passes from 2 to 1 with the last segment: the ship moves on.
    const size_t last = fire + warning + 68;
    EXPECT_EQ(frames[last - 1].counter1, 1);
    EXPECT_EQ(frames[last].counter1, 0);
    EXPECT_EQ(frames[last].laserCommand, 1);
    // Stopped well before the beam, and not a pixel of drift until it ends.
    EXPECT_EQ(frames[fire + warning].speed, 0);
    EXPECT_EQ(frames[last].screenX, frames[fire + warning].screenX);
    for (size_t i = last; i < frames.size(); ++i) {
      EXPECT_EQ(frames[i].laserCommand, 1) << "fired again at frame " << i;
      EXPECT_EQ(frames[i].otherBeams, 0);
    }
    EXPECT_EQ(frames.back().speed, c.cruise);
    EXPECT_LT(frames.back().screenX, frames[last].screenX - 100);
  }
}

// The line is inclusive: a ship that lands exactly on it fires at once,
// one a quarter pixel short waits.
TEST_F(Stage2Battleship, FiresOnTheFrameItReachesItsLine) {
  struct Case {
    int type;
    double firstStep;  // its speed in its first active frame
    double landsAt;    // screen x after that frame, from its line
    bool fires;
  };
  const Case cases[] = {{Stage2PoolATypeBattleship, 1.8, 0.25, false},
                        {Stage2PoolATypeBattleship, 1.8, 0, true},
                        {Stage2PoolATypeLaserCruiser, 2.4, 0.25, false},
                        {Stage2PoolATypeLaserCruiser, 2.4, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 10 + c.fires);
    Reset();
    const LaserCase& laser = kLaserCases[c.type == Stage2PoolATypeBattleship ? 0 : 1];
    const short slot =
        SpawnA(c.type, laser.triggerX + c.landsAt + c.firstStep - laser.setUpShift, 200);
    Step();
    Step();
    EXPECT_EQ(WorldToScreenX(gActorPoolA[slot].posX), laser.triggerX + c.landsAt);
    EXPECT_EQ(gActorPoolA[slot].parts2[0].command != 0, c.fires);
  }
}

// The four moving hull sections open while the ship is between screen x
// 640 and 400 and close again past 400; the centre stays.
TEST_F(Stage2Battleship, HullSectionsOpenInTheFiringZone) {
  const short slot = SpawnA(Stage2PoolATypeBattleship, 700 - 128, 200);
  const Actor& a = gActorPoolA[slot];
  struct Section {
    const ActorPart* part;
    double closed;
    double open;
  };
  const Section sections[] = {{&a.parts1[1], -48, -80},
                              {&a.parts1[2], 48, 80},
                              {&a.parts2[1], -32, -48},
                              {&a.parts2[2], 32, 48}};
  bool sawOpen = false;
  for (int i = 0; i < 700 && WorldToScreenX(a.posX) > 300; ++i) {
    const int zone = a.counter0;
    const double x = WorldToScreenX(a.posX);
    Step();
    if (zone == 1 && a.counter0 == 0) {
      EXPECT_GT(x, 400);
      EXPECT_LE(WorldToScreenX(a.posX), 400);
    }
    EXPECT_EQ(a.parts1[0].offsetAcross, 0);
    if (a.counter0 == 1 && a.frameCounter > 200) {
      sawOpen = true;
      for (const Section& s : sections) EXPECT_EQ(s.part->offsetAcross, s.open);
    }
  }
  EXPECT_TRUE(sawOpen);
  ASSERT_LE(WorldToScreenX(a.posX), 300);
  EXPECT_EQ(a.counter0, 0);
  for (const Section& s : sections) EXPECT_EQ(s.part->offsetAcross, s.closed);
}

// The upper guns cover the upper half and swing over the top; the lower
// guns cover the lower half and swing under.
TEST_F(Stage2Battleship, TurretGunsAimWithinTheirHalf) {
  struct Case {
    short gun;  // parts1 index
    int toPlayer;
    int aim;
    int passes;      // an angle the gun must pass on its way
    int neverPasses;
  };
  const Case cases[] = {
      {3, 700, 700, -1, -1}, {3, 100, 0, 768, 256}, {3, 300, 512, -1, -1},
      {7, 300, 300, -1, -1}, {7, 700, 512, -1, -1}, {7, 900, 0, 256, 768},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gun * 10000 + c.toPlayer);
    Reset();
    const short slot = SpawnA(Stage2PoolATypeBattleship, 400 - 128, 200);
    Actor& a = gActorPoolA[slot];
    Step();
    bool passed = false;
    bool wrongWay = false;
    for (int i = 0; i < 200; ++i) {
      // Hold the ship and keep the player at a fixed angle from the gun.
      a.speed = 0;
      a.counter1 = 1;
      const ActorPart& gun = a.parts1[c.gun];
      gPlayerX = gun.posX + 300 * gCosineTable[c.toPlayer];
      gPlayerY = gun.posY + 300 * gSineTable[c.toPlayer];
      Step();
      passed = passed || gun.angle == c.passes;
      wrongWay = wrongWay || gun.angle == c.neverPasses;
    }
    // The angle to the player is good to a step.
    EXPECT_NEAR(a.parts1[c.gun].angle, c.aim, 1);
    if (c.passes >= 0) {
      EXPECT_TRUE(passed);
      EXPECT_FALSE(wrongWay);
    }
  }
}

// On each of its turns in the 100-frame cycle a gun fires five twin
// bullets four frames apart; the first pair of guns fires 20 frames (as
// scaled) before the second.
TEST_F(Stage2Battleship, GunsFireFiveShotBursts) {
  gPlayerX = 60;
  gPlayerY = 200;
  const short slot = SpawnA(Stage2PoolATypeBattleship, 400 - 128, 200);
  Actor& a = gActorPoolA[slot];
  std::vector<int> fireFrames;
  int total = 0;
  const int period = ScaleIntervalByRank(100, 0);
  for (int i = 0; i < period + 2; ++i) {
    a.speed = 0;
    a.counter1 = 1;
    ClearBullets();
    Step();
    const int n = CountBullets(BulletTypeTwin);
    if (n > 0) fireFrames.push_back(a.frameCounter);
    total += n;
  }
  // Two guns at a time, five shots each, for both pairs.
  EXPECT_EQ(total, 20);
  const int first = ScaleIntervalByRank(10, 0);
  const int second = ScaleIntervalByRank(30, 0);
  const std::vector<int> expected = {first + 2,  first + 6,  first + 10, first + 14, first + 18,
                                     second + 2, second + 6, second + 10, second + 14,
                                     second + 18};
  EXPECT_EQ(fireFrames, expected);
}

// A shot-down hull section stays as a hidden anchor; the two turret bases
// on it blow up the next frame and their guns vanish a frame later,
// without an explosion. The other side keeps its turrets.
TEST_F(Stage2Battleship, ShotDownSectionTakesItsTurrets) {
  const short slot = SpawnA(Stage2PoolATypeBattleship, 400 - 128, 200);
  Actor& a = gActorPoolA[slot];
  Step();
  Step();
  a.counter1 = 1;
  a.speed = 0;
  ASSERT_GE(DamagePart(a.parts1, 1, ScaleHitPoints(480) + 1), 1);
  ASSERT_EQ(a.parts1[1].state, ActorStateDestroyed);

  Step();
  const ActorPart& hull = a.parts1[1];
  EXPECT_EQ(hull.state, ActorStateActive);
  EXPECT_EQ(hull.frame, -1);
  EXPECT_EQ(hull.hitPoints, -1);
  EXPECT_EQ(hull.hitKind, HitKindNone);
  EXPECT_EQ(hull.hitRadius[0], 0);
  EXPECT_EQ(a.parts1[4].state, ActorStateFree);
  EXPECT_EQ(a.parts1[6].state, ActorStateFree);
  EXPECT_EQ(a.parts1[3].state, ActorStateActive);
  EXPECT_EQ(a.parts1[5].state, ActorStateActive);

  Step();
  EXPECT_EQ(CountNewEffects(), 0);
  EXPECT_EQ(a.parts1[3].state, ActorStateFree);
  EXPECT_EQ(a.parts1[5].state, ActorStateFree);
  for (short i : {2, 7, 8, 9, 10}) EXPECT_EQ(a.parts1[i].state, ActorStateActive) << i;
  EXPECT_EQ(hull.state, ActorStateActive);
}

// Shot down, a ship explodes, lingers while its frame counter (two counts
// a frame) passes 16, and its laser fades from at most 30 by 3 a frame.
TEST_F(Stage2Battleship, DeathsLingerAndCutTheBeam) {
  struct Case {
    int type;
    int extraEffects;  // the cruiser throws two more explosions
  };
  for (const Case& c : {Case{Stage2PoolATypeBattleship, 0}, Case{Stage2PoolATypeLaserCruiser, 2}}) {
    SCOPED_TRACE(c.type);
    Reset();
    const short slot = SpawnA(c.type, 500 - 128, 200);
    Actor& a = gActorPoolA[slot];
    Step();
    // Late in the beam.
    for (int i = 0; i < 200 && (a.parts2[0].command == 0 || a.parts2[0].command > 40); ++i) {
      Step();
    }
    ASSERT_LE(a.parts2[0].command, 40);
    ASSERT_GT(a.parts2[0].command, 30);
    ASSERT_GE(DamageActor(gActorPoolA, slot, a.hitPoints + 1), 1);
    Step();
    EXPECT_EQ(a.state, ActorStateDying);
    int medium = 0;
    for (const Effect& e : gEffects) {
      medium += e.state != 0 && e.age == 1 && e.type == EffectTypeExplosionMedium &&
                e.slowing == 0 && (e.posX == a.posX - 60 || e.posX == a.posX + 60);
    }
    EXPECT_EQ(medium, c.extraEffects);
    // The emitter sees the death in the same frame: cut to 30, then less 3.
    EXPECT_EQ(a.parts2[0].command, 27);
    int frames = 1;
    while (a.state != ActorStateFree && frames < 50) {
      Step();
      ++frames;
    }
    EXPECT_EQ(frames, 10);
  }
}

// With every bullet slot taken the laser spawns nothing, binds nothing and
// still runs its count, so the ship still moves on.
TEST_F(Stage2Battleship, LaserIntoAFullBulletPool) {
  const short slot = SpawnA(Stage2PoolATypeBattleship, 600 - 128, 200);
  Actor& a = gActorPoolA[slot];
  UpdateActors();
  for (EnemyBullet& b : gEnemyBullets) {
    b.state = 2;
    b.type = BulletTypePointed;
    b.ownerPart = -1;
  }
  int frames = 0;
  while (a.parts2[0].command == 0 && frames < 100) {
    UpdateActors();
    ++frames;
  }
  ASSERT_EQ(a.parts2[0].command, 129);
  for (int i = 0; i < 128; ++i) UpdateActors();
  EXPECT_EQ(a.parts2[0].command, 1);
  EXPECT_EQ(a.counter1, 0);
  for (const EnemyBullet& b : gEnemyBullets) {
    EXPECT_EQ(b.type, BulletTypePointed);
    EXPECT_EQ(b.ownerPart, -1);
  }
}

}  // namespace
