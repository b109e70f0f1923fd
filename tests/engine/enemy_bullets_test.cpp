// The enemy-bullet pool: spawning, the walk, the shared mover and the
// generic types, and the laser protocol driven by a test emitter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/handler_tables.h"
#include "engine/shot_types.h"
#include "engine/weapons.h"
#include "tests/support/engine_stage.h"
#include "tests/support/test_laser_emitter.h"

using engine_test::DrawsSinceSeed;
using engine_test::ResetEngine;
using engine_test::gTestLaserCycle;
using engine_test::PlaceTestEmitter;
using engine_test::ScopedHandler;
using engine_test::StillLaserOwner;
using engine_test::TestLaserEmitter;

namespace {

void ResetBullets() {
  // Stage frame 100 with no death timer and no shield; the ship sits at 100, 200.
  ResetEngine();
  gStageFrame = 100;
  gDeathTimer = 0;
  gShieldState = 0;
  gPlayerX = 100;
  gPlayerY = 200;
  // The ship's circles sit far from the bullets unless a test moves it.
  for (int i = 0; i < 3; ++i) {
    gPlayerHitRadius[i] = 0;
    gPlayerHitOffsetX[i] = 0;
    gPlayerHitOffsetY[i] = 0;
  }
  // Cooldowns and requests are zeroed, so the sound checks start from nothing.
  for (short& c : gSoundEffectCooldowns) c = 0;
  ClearSoundEffectRequests();
}

void FillBulletPool() {
  for (EnemyBullet& b : gEnemyBullets) {
    // Trail sparks with state 2 fill every slot, so both spawn directions find no free record.
    b.state = 2;
    b.type = BulletTypeTrailSpark;
  }
}

// Counts live bullets, of one type or, by default, of any type.
int LiveBullets(int type = -1) {
  int n = 0;
  for (const EnemyBullet& b : gEnemyBullets) n += b.state != 0 && (type < 0 || b.type == type) ? 1 : 0;
  return n;
}

// ---- spawning ----

TEST(BulletSpawn, FillsTheRecordAndLeavesVelocityToTheType) {
  // Fields are planted in slot 0 first, to show which ones the spawn overwrites and which it
  // leaves for the type's set-up.
  ResetBullets();
  EnemyBullet& b = gEnemyBullets[0];
  b.velX = 7;
  b.blend = 1;
  b.hitRadius[2] = 9;
  b.ownerPart = 3;
  EXPECT_EQ(SpawnEnemyBullet(BulletTypeRound, -256, 2.5, 50, 60, 0), 0);
  EXPECT_EQ(b.state, 1);
  // The angle -256 is brought into 0 to 1023: -256 + 1024 = 768.
  EXPECT_EQ(b.angle, 768);
  EXPECT_EQ(b.heading, 768);
  EXPECT_EQ(b.flashAngle, 768);
  EXPECT_EQ(b.speed, 2.5);
  EXPECT_EQ(b.flashX, 50);
  EXPECT_EQ(b.flashY, 60);
  // Hit point 2 is marked unused with -1, and the owner part is reset to -1.
  EXPECT_EQ(b.hitRadius[2], -1);
  EXPECT_EQ(b.ownerPart, -1);
  EXPECT_EQ(b.beamTipX, -9999);
  EXPECT_EQ(b.scale, 100);
  EXPECT_EQ(b.collides, 1);
  EXPECT_EQ(b.harmful, 1);
  // velX and blend still hold the planted values: the spawn leaves them to the type.
  EXPECT_EQ(b.velX, 7);
  EXPECT_EQ(b.blend, 1);
}

TEST(BulletSpawn, OnScreenOnlyIsStrictAndFollowsTheView) {
  ResetBullets();
  // With offsets -1000 and -40, the on-screen test runs strictly inside x 1000 to 1640 and y 40 to
  // 440. Both edges are refused and points just inside them are accepted.
  gScreenOffsetX = -1000;  // the view shows world x 1000 to 1640
  gScreenOffsetY = -40;
  struct Case {
    double x, y;
    bool spawned;
  };
  const Case cases[] = {{1000, 200, false}, {1000.5, 200, true}, {1640, 200, false},
                        {1639.9, 200, true}, {1300, 40, false}, {1300, 440, false},
                        {1300, 439, true},   {300, 200, false}};
  for (const Case& c : cases) {
    const short slot = SpawnEnemyBullet(BulletTypePointed, 0, 1, c.x, c.y, 1);
    EXPECT_EQ(slot >= 0, c.spawned) << c.x << "," << c.y;
    // With the last argument 0, the same point always spawns.
    EXPECT_GE(SpawnEnemyBullet(BulletTypePointed, 0, 1, c.x, c.y, 0), 0) << "not limited";
  }
}

TEST(BulletSpawn, BottomAndTopAndAFullPool) {
  ResetBullets();
  gEnemyBullets[0].state = 2;
  gEnemyBullets[255].state = 2;
  // The bottom search skips busy slot 0 and takes slot 1.
  EXPECT_EQ(SpawnEnemyBullet(BulletTypePointed, 0, 1, 10, 10, 0), 1);
  // The top search skips busy slot 255 and takes slot 254.
  EXPECT_EQ(SpawnEnemyBulletFromTop(BulletTypePointed, 0, 1, 10, 10, 0), 254);
  FillBulletPool();
  EXPECT_EQ(SpawnEnemyBullet(BulletTypePointed, 0, 1, 10, 10, 0), -1);
  EXPECT_EQ(SpawnEnemyBulletFromTop(BulletTypePointed, 0, 1, 10, 10, 0), -1);
  // A failed spawn binds nothing anywhere.
  EnemyBullet copy[kEnemyBulletCount];
  std::memcpy(copy, gEnemyBullets, sizeof copy);
  // Slot -1, the result of a failed spawn, is passed to the binder; the byte compare shows it
  // leaves every record untouched.
  BindBulletToPart(-1, 0, 0, 1, 2, gActorPoolA, gActorPoolA[0].parts1, 80);
  EXPECT_EQ(std::memcmp(copy, gEnemyBullets, sizeof copy), 0);
}

// ---- the walk and the shared mover ----

TEST(BulletWalk, FirstUpdateSetsUpAndMovesOnce) {
  ResetBullets();
  gScrollStepX = 1;
  // Heading 256 moves the bullet straight down at 3 a frame, and the scroll adds 1 to x.
  const short slot = SpawnEnemyBullet(BulletTypeSmallRound, 256, 3, 200, 100, 1);
  UpdateEnemyBullets();
  const EnemyBullet& b = gEnemyBullets[slot];
  EXPECT_EQ(b.state, 2);
  EXPECT_EQ(b.age, 1);
  EXPECT_EQ(b.heading, 256);
  EXPECT_EQ(b.angle, 0) << "the plain bullet is drawn upright";
  EXPECT_EQ(b.hitRadius[0], 4);
  EXPECT_EQ(b.drawMargin, 8);
  // One move on the first update: x 200 + 1 (scroll) = 201, y 100 + 3 = 103.
  EXPECT_DOUBLE_EQ(b.posX, 201);
  EXPECT_DOUBLE_EQ(b.posY, 103);
  // Hit point 0 follows the bullet's position.
  EXPECT_DOUBLE_EQ(b.pointY[0], 103);
  std::string frames;
  for (int i = 0; i < 12; ++i) {
    UpdateEnemyBullets();
    frames += std::to_string(b.animFrame) + " ";
  }
  // The sprite loops through frames 4 to 7, three updates each; the first frame 4 shown is the
  // last of its three.
  EXPECT_EQ(frames, "4 5 5 5 6 6 6 7 7 7 4 4 ");
}

// Stage 4's world shot is a plain bullet that does not drift with the scroll.
TEST(BulletWalk, WorldShotKeepsItsCourseOverTheMap) {
  ResetBullets();
  gStageNumber = 4;
  gScrollStepX = 1.5;
  gScrollStepY = -1;
  // Type 17 on stage 4 is the world shot.
  const short world = SpawnEnemyBullet(17, 0, 3, 200, 100, 1);
  const short plain = SpawnEnemyBullet(BulletTypeSmallRound, 0, 3, 200, 100, 1);
  UpdateEnemyBullets();
  EXPECT_DOUBLE_EQ(gEnemyBullets[world].posX, 203) << "moved once by its velocity alone";
  EXPECT_DOUBLE_EQ(gEnemyBullets[world].posY, 100);
  // The plain bullet gets the scroll as well: 200 + 3 + 1.5 = 204.5.
  EXPECT_DOUBLE_EQ(gEnemyBullets[plain].posX, 204.5);
  EXPECT_EQ(gEnemyBullets[world].angle, 0);
  EXPECT_EQ(gEnemyBullets[world].hitRadius[0], 4);
  gScrollStepX = gScrollStepY = 0;
  UpdateEnemyBullets();
  // With both scroll steps 0, the two bullets move the same distance.
  EXPECT_DOUBLE_EQ(gEnemyBullets[world].posX - 203, gEnemyBullets[plain].posX - 204.5)
      << "during a scroll stop it is a plain bullet";
}

TEST(BulletWalk, FarOffViewSpawnsGoAtOnceAndSilently) {
  ResetBullets();
  // The cut-off lies between x -59 and x -61 on the left.
  const short near = SpawnEnemyBullet(BulletTypeRound, 0, 0, -59, 200, 0);
  const short far = SpawnEnemyBullet(BulletTypeRound, 0, 0, -61, 200, 0);
  UpdateEnemyBullets();
  EXPECT_EQ(gEnemyBullets[near].state, 2);
  // The far spawn is freed by its first update, before it can request its sound.
  EXPECT_EQ(gEnemyBullets[far].state, 0);
  EXPECT_EQ(gSoundEffectRequests[SoundEffectEnemyShot2], 1) << "the near one's sound";

  ResetBullets();
  SpawnEnemyBullet(BulletTypeRound, 0, 0, -61, 200, 0);
  UpdateEnemyBullets();
  EXPECT_EQ(gSoundEffectRequests[SoundEffectEnemyShot2], 0);
}

TEST(BulletWalk, VanishPlaysFramesEightToEleven) {
  ResetBullets();
  const short slot = SpawnEnemyBullet(BulletTypePointed, 0, 1, 200, 100, 1);
  UpdateEnemyBullets();
  EnemyBullet& b = gEnemyBullets[slot];
  // State 3 starts the vanish.
  b.state = 3;
  std::string frames;
  int updates = 0;
  while (b.state != 0 && updates < 30) {
    UpdateEnemyBullets();
    frames += std::to_string(b.animFrame) + " ";
    ++updates;
  }
  // Frame 8 is shown once, frames 9 to 11 three updates each, and the update that reaches frame 12
  // frees the bullet.
  EXPECT_EQ(frames, "8 9 9 9 10 10 10 11 11 11 12 ");
}

TEST(BulletWalk, ShockwaveCancelsOnlyHarmfulFlyingBullets) {
  ResetBullets();
  const short plain = SpawnEnemyBullet(BulletTypeSmallRound, 0, 0, 200, 100, 1);
  const short spark = SpawnEnemyBullet(BulletTypeTrailSpark, 0, 0, 250, 100, 1);
  UpdateEnemyBullets();
  gClearBulletsFlag = 1;
  // One update with the flag raised sends the plain bullet into its vanish (state 3).
  UpdateEnemyBullets();
  gClearBulletsFlag = 0;
  EXPECT_EQ(gEnemyBullets[plain].state, 3);
  // The spark has harmful 0, so the flag leaves it alone.
  EXPECT_NE(gEnemyBullets[spark].state, 3);
}

// The muzzle flash of a stage-4 shell fragment plays twice as long, and the
// walk keeps the bullet while it plays.
TEST(BulletWalk, OffViewBulletsGoOnceTheirFlashIsOver) {
  for (const auto& [type, frames] : {std::pair{0, 8}, std::pair{22, 16}}) {
    ResetBullets();
    gStageNumber = 4;  // type 22 is the plain bullet there
    // Heading 0 at speed 5 from x 690.
    const short slot = SpawnEnemyBullet(type, 0, 5, 690, 100, 0);  // off view from x 705
    int updates = 0;
    while (gEnemyBullets[slot].state != 0 && updates < 40) {
      UpdateEnemyBullets();
      ++updates;
    }
    // Type 0 goes after 8 updates and type 22 after 16.
    EXPECT_EQ(updates, frames) << "type " << type;
  }
}

// A bullet spawned into a higher slot during the walk runs in the same frame.
TEST(BulletWalk, TrailsAboveRunTheSameFrame) {
  ResetBullets();
  const short large = SpawnEnemyBullet(BulletTypeLarge, 0, 2, 200, 100, 1);
  UpdateEnemyBullets();
  // The large bullet drops its first spark on age 2.
  UpdateEnemyBullets();  // age 2: leaves a spark
  EXPECT_EQ(gEnemyBullets[large].blend, 1);
  EXPECT_EQ(gEnemyBullets[large].hitRadius[0], 7);
  EXPECT_EQ(gSoundEffectRequests[SoundEffectEnemyShot10], 1);
  // The spark takes the slot just above the large bullet, the lowest free one.
  const short spark = static_cast<short>(large + 1);
  EXPECT_EQ(gEnemyBullets[spark].type, BulletTypeTrailSpark);
  // The walk reaches the higher slot after spawning it, so the spark has its first update in the
  // same frame.
  EXPECT_EQ(gEnemyBullets[spark].age, 1) << "updated in the frame it was spawned";
  EXPECT_EQ(gEnemyBullets[spark].harmful, 0);
  int updates = 1;
  while (gEnemyBullets[spark].state != 0 && updates < 40) {
    // Freeing the large bullet on every pass stops it from making sparks, so only the first spark
    // is watched.
    gEnemyBullets[large].state = 0;  // no more sparks
    UpdateEnemyBullets();
    ++updates;
  }
  // The spark lives 12 updates: frames 4 and 5, six updates each.
  EXPECT_EQ(updates, 12) << "frames 4 and 5, six updates each";
}

// ---- the generic types ----

TEST(BulletTypes, TwinTurnedDownHasItsPointsAboveAndBelow) {
  ResetBullets();
  // Heading 256 at speed 0 holds the twin at 200, 100.
  const short slot = SpawnEnemyBullet(BulletTypeTwin, 256, 0, 200, 100, 1);
  UpdateEnemyBullets();
  const EnemyBullet& b = gEnemyBullets[slot];
  EXPECT_EQ(b.hitRadius[0], 3);
  EXPECT_EQ(b.hitRadius[1], 3);
  EXPECT_EQ(b.hitRadius[2], 3);
  // Three circles of radius 3 are used; point 3 is marked unused with -1.
  EXPECT_EQ(b.hitRadius[3], -1);
  EXPECT_NEAR(b.pointX[1], 200, 1e-9);
  // Points 1 and 2 sit 6 px below and 6 px above the centre, on a line across the heading.
  EXPECT_NEAR(b.pointY[1], 106, 1e-9);
  EXPECT_NEAR(b.pointX[2], 200, 1e-9);
  EXPECT_NEAR(b.pointY[2], 94, 1e-9);
}

TEST(BulletTypes, HomingTurnsTowardTheShipThenStopsTurning) {
  ResetBullets();
  // The ship is straight below the bullet.
  gPlayerX = 200;
  gPlayerY = 300;  // straight below
  const short slot = SpawnEnemyBullet(BulletTypeHoming, 0, 0, 200, 100, 1);
  UpdateEnemyBullets();
  EnemyBullet& b = gEnemyBullets[slot];
  // The first update already turns the bullet by 8, toward heading 256.
  EXPECT_EQ(b.angle, 8) << "turned by 8 toward 256";
  EXPECT_EQ(b.posX, 200) << "speed 0 keeps its place";
  EXPECT_EQ(gSoundEffectRequests[SoundEffectEnemyShot10], 1);
  for (int i = 0; i < 40; ++i) UpdateEnemyBullets();
  EXPECT_EQ(b.angle, 255) << "straight below reads as 255: the angle routine takes a zero dx as 1";
  int age = b.age;
  // work1 is read as the turn budget left; the loop runs until it reaches zero.
  while (b.work1 > 0 && age < 400) {
    UpdateEnemyBullets();
    age = b.age;
  }
  // The budget runs out at age 152.
  EXPECT_EQ(age, 152) << "the turn rate runs out";
  // The homing bullet leaves the second kind of trail spark.
  EXPECT_GT(LiveBullets(BulletTypeTrailSpark2), 0);
}

TEST(BulletTypes, ShardFliesThroughTheWorldTrailingExplosions) {
  ResetBullets();
  // A scroll step is set to show that the shard ignores it.
  gScrollStepX = 3;
  SeedRuntimeRandom(1);
  const short slot = SpawnEnemyBullet(BulletTypeShard, 0, 5.2, 200, 100, 1);
  int updates = 0;
  while (gEnemyBullets[slot].state != 0 && updates < 100) {
    UpdateEnemyBullets();
    ++updates;
    if (updates == 1) {
      // Only its own speed moves it: 200 + 5.2 = 205.2.
      EXPECT_DOUBLE_EQ(gEnemyBullets[slot].posX, 205.2) << "no scroll step";
      // Frame -1 gives no sprite, and collides 0 takes it out of hit checks.
      EXPECT_EQ(gEnemyBullets[slot].animFrame, -1);
      EXPECT_EQ(gEnemyBullets[slot].collides, 0);
    }
  }
  // Freed on the 76th update, once its age passes 75.
  EXPECT_EQ(updates, 76) << "freed past age 75";
  int explosions = 0;
  for (const Effect& e : gEffects) explosions += e.state != 0 && e.type == EffectTypeExplosionMedium ? 1 : 0;
  // Nineteen medium explosions over 76 updates is one every fourth age.
  EXPECT_EQ(explosions, 19) << "one every fourth age";
  // One draw per explosion, with no other draws over the shard's life.
  EXPECT_EQ(DrawsSinceSeed(1), 19);
}

TEST(BulletTypes, WorldFixedReachesFullSpeedAfterThirtyTwoFrames) {
  ResetBullets();
  gScrollStepX = 2;
  // Heading 0, top speed 3.2, with a scroll step of 2 that should not move it.
  const short slot = SpawnEnemyBullet(BulletTypeWorldFixed, 0, 3.2, 200, 100, 1);
  EnemyBullet& b = gEnemyBullets[slot];
  UpdateEnemyBullets();
  EXPECT_EQ(b.angle, 0);
  EXPECT_EQ(b.heading, 0);
  // The first update leaves it at x 200: it starts from speed 0.
  EXPECT_EQ(b.posX, 200) << "starts from rest";
  for (int i = 1; i < 31; ++i) UpdateEnemyBullets();
  // After 31 updates it is still at 3.1 at most.
  EXPECT_LT(b.speed, 3.1 + 1e-9);
  UpdateEnemyBullets();
  // Update 32 brings the speed to 3.2.
  EXPECT_DOUBLE_EQ(b.speed, 3.2) << "after 32 updates";
  const double x = b.posX;
  UpdateEnemyBullets();
  EXPECT_NEAR(b.posX - x, 3.2, 1e-9) << "the scroll does not carry it";
}

// ---- the laser protocol, with a test emitter ----

LaserCycle& gLaserCycle = gTestLaserCycle;

class Laser : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetBullets();
    // Each test starts from the common cycle with arguments 20 and 0 and can change its flags
    // afterwards.
    gLaserCycle = CommonLaserCycle(20, 0);
    // The emitter is placed at 300, 200; with angle 0 its muzzle is at x 320, as the beam test
    // shows.
    PlaceTestEmitter(300, 200);
  }

  // The emitter part in actor 0 of pool A.
  ActorPart& Part() { return gActorPoolA[0].parts1[0]; }

  // One frame: the actors (the emitter spawns), then the bullets. Returns
  // what was spawned this frame, by type.
  std::map<int, int> Frame() {
    // Requests and cooldowns are zeroed every frame, so each frame's sound request can be checked
    // on its own.
    ClearSoundEffectRequests();
    for (short& c : gSoundEffectCooldowns) c = 0;
    // The actors run first, so the emitter's new bullets are stored before the bullet walk.
    UpdateActors();
    std::map<int, int> spawned;
    for (const EnemyBullet& b : gEnemyBullets) {
      // State 1 marks a bullet spawned this frame that has not had its first update yet.
      if (b.state == 1) ++spawned[b.type];
    }
    UpdateEnemyBullets();
    ++gStageFrame;
    // gStageFrame is advanced by hand, since no stage loop runs here.
    return spawned;
  }

  // While the fixture exists, handler 0 of pool A and part handler 0 hold the still owner and the
  // test emitter.
  ScopedHandler<ActorHandler> owner_{gPoolAHandlers[0], StillLaserOwner};
  ScopedHandler<PartHandler> emitter_{gPartHandlers[0], TestLaserEmitter};
};

// Calls 1-50 warn (commands 120 to 71), call 51 switches (sound, ring and
// the first segment), calls 51-120 fire the beam, and from call 121 the
// part rests at 0.
TEST_F(Laser, CommonCycleWarnsChargesAndFires) {
  // Command 120 sets off the whole cycle: 50 warning calls and 70 beam calls.
  Part().command = 120;
  std::map<int, int> totals;
  for (int call = 1; call <= 130; ++call) {
    const std::map<int, int> spawned = Frame();
    for (const auto& [type, n] : spawned) totals[type] += n;
    const ActorPart& p = Part();
    const std::string at = "call " + std::to_string(call);
    const bool warning = call <= 50;
    const bool beam = call >= 51 && call <= 120;
    // The command drops by one per call and rests at 0 after call 120.
    EXPECT_EQ(p.command, call <= 120 ? 120 - call : 0) << at;
    EXPECT_EQ(p.beamFiring, warning || beam ? 1 : 0) << at;
    EXPECT_EQ(spawned.count(BulletTypeLaserWarning) ? spawned.at(BulletTypeLaserWarning) : 0,
              warning ? 1 : 0) << at;
    // A charge particle comes only on odd calls of the warning, 25 in all.
    EXPECT_EQ(spawned.count(BulletTypeLaserCharge) ? 1 : 0, warning && call % 2 == 1 ? 1 : 0) << at;
    EXPECT_EQ(spawned.count(BulletTypeLaserBeam) ? 1 : 0, beam ? 1 : 0) << at;
    EXPECT_EQ(spawned.count(BulletTypeLaserMuzzleRing) ? 1 : 0, call == 51 ? 1 : 0) << at;
    EXPECT_EQ(gSoundEffectRequests[SoundEffectEnemyShot6], call == 51 ? 1 : 0) << at;
    if (call == 120) {
      // When the command reaches 0, no beam segment is left alive.
      EXPECT_EQ(LiveBullets(BulletTypeLaserBeam), 0) << "the whole beam goes with the command";
    }
  }
  EXPECT_EQ(totals[BulletTypeLaserWarning], 50);
  EXPECT_EQ(totals[BulletTypeLaserCharge], 25);
  EXPECT_EQ(totals[BulletTypeLaserMuzzleRing], 1);
  EXPECT_EQ(totals[BulletTypeLaserBeam], 70);
}

// An emitter out of sight fires without warning line, charge particles or
// ring and reports firing only with the beam; a beam that steps every
// second frame lasts 139 calls. The part's first call counts frame 2, so
// the switch call (51) steps and the beam ends on call 189.
TEST_F(Laser, OptionsDropTheWarningAndSlowTheBeam) {
  struct Case {
    bool noWarning, everySecondFrame;
    int warnings, charges, rings, beams, lastBeamCall;
  };
  const Case cases[] = {
      {false, false, 50, 25, 1, 70, 120},
      {true, false, 0, 0, 0, 70, 120},
      {false, true, 50, 25, 1, 139, 189},
      {true, true, 0, 0, 0, 139, 189},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "no warning " << c.noWarning << ", every second frame "
                                      << c.everySecondFrame);
    // SetUp is run again for each case, so every case starts from a clean pool and a fresh cycle.
    SetUp();
    gLaserCycle.noWarning = c.noWarning;
    gLaserCycle.beamStepsEverySecondFrame = c.everySecondFrame;
    Part().command = 120;
    std::map<int, int> totals;
    int sounds = 0;
    int lastBeamCall = 0;
    // 200 calls reach past call 189, where the slow beam ends.
    for (int call = 1; call <= 200; ++call) {
      const std::map<int, int> spawned = Frame();
      for (const auto& [type, n] : spawned) totals[type] += n;
      sounds += gSoundEffectRequests[SoundEffectEnemyShot6];
      if (spawned.count(BulletTypeLaserBeam)) lastBeamCall = call;
      const bool warning = call <= 50;
      if (warning) {
        EXPECT_EQ(Part().beamFiring, c.noWarning ? 0 : 1) << "call " << call;
      } else {
        // After the warning, firing is reported up to the case's last beam call and not after it.
        EXPECT_EQ(Part().beamFiring, call <= c.lastBeamCall ? 1 : 0) << "call " << call;
      }
    }
    EXPECT_EQ(Part().command, 0);
    EXPECT_EQ(totals[BulletTypeLaserWarning], c.warnings);
    EXPECT_EQ(totals[BulletTypeLaserCharge], c.charges);
    EXPECT_EQ(totals[BulletTypeLaserMuzzleRing], c.rings);
    EXPECT_EQ(totals[BulletTypeLaserBeam], c.beams);
    EXPECT_EQ(lastBeamCall, c.lastBeamCall);
    // In every case the laser sound is requested once, at the switch.
    EXPECT_EQ(sounds, 1);
  }
}

TEST_F(Laser, BeamSegmentsStringOutAndFadeHarmless) {
  // Command 70 skips the warning, so a segment comes on every call.
  Part().command = 70;  // straight into the beam
  for (int call = 1; call <= 20; ++call) Frame();
  // Segments 16 px apart from the muzzle at x 320, the oldest farthest out.
  int oldest = 0;
  for (const EnemyBullet& b : gEnemyBullets) {
    if (b.state == 0 || b.type != BulletTypeLaserBeam) continue;
    // A segment's distance from the muzzle is 16 px times its age, so the segment of age 20 is 320
    // px out.
    EXPECT_DOUBLE_EQ(b.posX, 320 + 16.0 * b.age);
    EXPECT_DOUBLE_EQ(b.posY, 200);
    EXPECT_EQ(b.beamHalfWidth, 25);
    EXPECT_EQ(b.hitRadius[0], 5);
    EXPECT_EQ(b.harmful, 1);
    if (b.age > oldest) oldest = b.age;
  }
  EXPECT_EQ(oldest, 20);
  // beamLength counts the 20 segments.
  EXPECT_EQ(Part().beamLength, 20);
  // Every third segment has a sprite; the others leave the quad to draw it.
  int sprites = 0;
  for (const EnemyBullet& b : gEnemyBullets) {
    sprites += b.state != 0 && b.type == BulletTypeLaserBeam && b.animFrame >= 0 ? 1 : 0;
  }
  // One in three of the 20 segments has a sprite: 7.
  EXPECT_EQ(sprites, 7);

  // Turning the emitter swings the whole beam at once.
  Part().angle = 256;
  Frame();
  for (const EnemyBullet& b : gEnemyBullets) {
    if (b.state == 0 || b.type != BulletTypeLaserBeam) continue;
    EXPECT_NEAR(b.posX, 300, 1e-9);
    // With the muzzle now 20 px below the centre, every segment sits at x 300 and y 220 + 16 × age
    // after one frame.
    EXPECT_NEAR(b.posY, 220 + 16.0 * b.age, 1e-9);
  }
  // Below command 16 the beam is harmless.
  auto harmfulSegments = [] {
    int n = 0;
    for (const EnemyBullet& b : gEnemyBullets) {
      n += b.state != 0 && b.type == BulletTypeLaserBeam && b.harmful == 1 ? 1 : 0;
    }
    return n;
  };
  while (Part().command > 16) Frame();
  EXPECT_GT(harmfulSegments(), 0);
  Frame();
  // One more frame brings the command to 15 and makes every segment harmless.
  EXPECT_EQ(harmfulSegments(), 0);
}

TEST_F(Laser, WarningLineStepsOutFromItsThirdUpdate) {
  Part().command = 120;
  Frame();
  // The first warning line is the first bullet stored, so it lands in slot 0.
  const EnemyBullet& first = gEnemyBullets[0];
  ASSERT_EQ(first.type, BulletTypeLaserWarning);
  EXPECT_EQ(first.harmful, 0);
  EXPECT_EQ(first.alpha, 32);
  std::string xs = std::to_string(static_cast<int>(first.posX));
  for (int i = 0; i < 4; ++i) {
    Frame();
    xs += " " + std::to_string(static_cast<int>(first.posX));
  }
  // It stays at the muzzle for two updates and then moves out 15 px per update.
  EXPECT_EQ(xs, "320 320 335 350 365");
  // A part that stops being active ends its warning line.
  Part().state = 3;
  Frame();
  // The warning line follows it into its vanish.
  EXPECT_EQ(first.state, 3);
}

TEST_F(Laser, ChargeParticleConvergesAndRingGrowsAndGoes) {
  SeedRuntimeRandom(7);
  Part().command = 120;
  Frame();
  // Slot 1, because the warning line of the same frame took slot 0.
  const EnemyBullet& particle = gEnemyBullets[1];
  ASSERT_EQ(particle.type, BulletTypeLaserCharge);
  EXPECT_EQ(particle.collides, 0);
  const double start = std::hypot(particle.posX - 320, particle.posY - 200);
  // The particle starts 72 px from the muzzle.
  EXPECT_NEAR(start, 72, 1e-9);
  int updates = 1;
  while (particle.state == 2 && updates < 60) {
    // The command is held at 120 so the warning goes on while the particle flies.
    Part().command = 120;  // keep warning
    Frame();
    ++updates;
  }
  // It reaches the muzzle in 23 updates and is flagged on the 24th.
  EXPECT_EQ(updates, 24) << "at the muzzle in 23 updates, flagged on the 24th";
  EXPECT_EQ(particle.scale, 80);

  // The ring: scale +8 per update from 100, frames once past 320.
  Part().command = 71;
  Frame();
  Frame();  // command 70: the ring
  short ring = -1;
  for (short slot = 0; slot < kEnemyBulletCount; ++slot) {
    if (gEnemyBullets[slot].state != 0 && gEnemyBullets[slot].type == BulletTypeLaserMuzzleRing) ring = slot;
  }
  ASSERT_GE(ring, 0);
  int ringUpdates = 1;
  while (gEnemyBullets[ring].state != 0 && ringUpdates < 80) {
    Frame();
    ++ringUpdates;
  }
  // The ring lives 40 updates, counting the one in the frame it was found.
  EXPECT_EQ(ringUpdates, 40);
}

// A segment destroyed by a special shot cuts the beam at its age; older
// segments vanish and the beam stays cut while the shot stays.
TEST_F(Laser, ASpecialShotCutsTheBeam) {
  // x 480 is ten segments of 16 px past the muzzle at 320; the charge ball is placed there as the
  // blocker.
  SpawnPlayerShot(128, ShotTypeChargeBall, 0, 0, 320 + 160, 200, 0);
  PlayerShot& blocker = gPlayerShots[128];
  blocker.state = 2;
  blocker.age = 5;
  blocker.hitRadius[0] = 10;
  blocker.hitX[0] = 480;
  blocker.hitY[0] = 200;
  Part().command = 70;
  for (int call = 0; call < 40; ++call) {
    Frame();
    for (const EnemyBullet& b : gEnemyBullets) {
      if (b.state == 2 && b.type == BulletTypeLaserBeam) {
        // No segment older than age 10 stays alive while the blocker is there.
        EXPECT_LE(b.age, 10) << "call " << call;
      }
    }
  }
  EXPECT_LE(Part().beamLengthPrev, 10);
  // Freeing the blocker lets the beam grow past the cut.
  blocker.state = 0;
  for (int call = 0; call < 8; ++call) Frame();
  EXPECT_GT(Part().beamLength, 12) << "the beam grows again";
}

// The mended fault: with the pool full the step spawns nothing, writes
// nothing and still counts down, requesting its sound on time.
TEST_F(Laser, FullPoolLeavesGapsButKeepsTheCountdown) {
  // Command 71: the next call is the switch, which spawns the ring and the first segment and
  // requests the sound.
  Part().command = 71;
  FillBulletPool();
  ClearSoundEffectRequests();
  EnemyBullet copy[kEnemyBulletCount];
  std::memcpy(copy, gEnemyBullets, sizeof copy);
  UpdateActors();
  // The byte compare shows that no bullet record was written on a full pool.
  EXPECT_EQ(std::memcmp(copy, gEnemyBullets, sizeof copy), 0);
  EXPECT_EQ(Part().command, 70);
  UpdateActors();
  EXPECT_EQ(std::memcmp(copy, gEnemyBullets, sizeof copy), 0);
  EXPECT_EQ(Part().command, 69);
  // The sound is still requested on the switch call.
  EXPECT_EQ(gSoundEffectRequests[SoundEffectEnemyShot6], 1);
}

TEST_F(Laser, PartFollowerRidesTheMuzzleWhileThePartFires) {
  Part().beamFiring = 1;
  Part().state = 2;
  // Angle 512 points the part left, so its muzzle is 20 px left of the centre, at x 280.
  Part().angle = 512;
  // Spawn angle 3 is odd; the frame check below depends on it.
  const short slot = SpawnEnemyBullet(BulletTypePartFollower, 3, 0, 0, 0, 0);
  // The follower is bound to part 0 of actor 0 with offset 20.
  BindBulletToPart(slot, 0, 0, 20, 0, gActorPoolA, gActorPoolA[0].parts1, 0);
  for (int i = 0; i < 20; ++i) UpdateEnemyBullets();
  const EnemyBullet& b = gEnemyBullets[slot];
  EXPECT_NEAR(b.posX, 280, 1e-9);
  EXPECT_NEAR(b.posY, 200, 1e-9);
  EXPECT_EQ(b.scale, 60);
  // An odd spawn angle gives frame 1.
  EXPECT_EQ(b.animFrame, 1) << "odd spawn angle";
  Part().beamFiring = 0;
  UpdateEnemyBullets();
  // The follower is freed once the part stops firing.
  EXPECT_EQ(b.state, 0);
}

TEST(BoundBullets, AnUnboundLaserBulletIsFreedNotRead) {
  ResetBullets();
  // Every type from the wide laser warning to the part follower is spawned with no part bound.
  for (int type = BulletTypeWideLaserWarning; type <= BulletTypePartFollower; ++type) {
    const short slot = SpawnEnemyBullet(type, 0, 15, 200, 100, 0);
    UpdateEnemyBullets();
    // Each one is freed by its first update.
    EXPECT_EQ(gEnemyBullets[slot].state, 0) << "type " << type;
  }
}

}  // namespace
