// The player shot types once spawned: how each flies, steers, explodes,
// fades and ends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/input.h"
#include "engine/shot_types.h"
#include "engine/weapons.h"
#include "tests/support/engine_stage.h"

using engine_test::DrawsSinceSeed;
using engine_test::ResetEngine;

namespace {

// Sets a known state for each shot test: stage frame 100, no death or shield, fire latch 8, all
// weapon power 0, main weapon 0, sub weapon 5 and cleared sound cooldowns and requests.
void ResetShots() {
  ResetEngine();
  gStageFrame = 100;
  gDeathTimer = 0;
  gShieldState = 0;
  gFireLatch = 8;
  std::memset(gMainWeaponPower, 0, sizeof gMainWeaponPower);
  std::memset(gSubWeaponPower, 0, sizeof gSubWeaponPower);
  gMainWeapon = 0;
  gSubWeapon1 = 5;
  gSubWeapon2 = 0;
  gActiveSubSlot = 0;
  for (short& c : gSoundEffectCooldowns) c = 0;
  ClearSoundEffectRequests();
}

// An active target with one body circle, for the hit code to find.
void MakeTarget(short slot, double x, double y) {
  // State 2 is what ShotFrame checks before colliding; 100000 hit points keep the target alive
  // through every hit.
  ResetActor(gActorPoolA, slot, 0, 0);
  Actor& a = gActorPoolA[slot];
  a.state = 2;
  a.posX = x;
  a.posY = y;
  a.hitPoints = 100000;
  a.cullMarginX = a.cullMarginY = -1;
  ClearActorHitCircles(gActorPoolA, slot);
  SetActorHitCircle(gActorPoolA, slot, 0, 10, 0, 0);
}

// One frame of the shots and of the hit code against pool A slot 0.
void ShotFrame() {
  // Only pool A slot 0 is collided, so only a target from MakeTarget(0, ...) can be hit.
  UpdatePlayerShots();
  if (gActorPoolA[0].state == 2) CollideActor(gActorPoolA, 0);
  ++gStageFrame;
}

TEST(StraightShot, OuterShotsTurnTwiceAsFast) {
  // 32 and 992 are inner angles, 64 and 960 outer; the first step turns toward 0 by 4 or 8, so 64
  // gives 56 and 992 gives 996, and nine updates reach 0.
  for (const int angle : {32, 992, 64, 960}) {
    ResetShots();
    SpawnPlayerShot(0, ShotTypeStraight, angle, 0, 100, 200, 1);
    std::string headings;
    for (int i = 0; i < 9; ++i) {
      UpdatePlayerShots();
      headings += std::to_string(gPlayerShots[0].heading) + " ";
    }
    EXPECT_EQ(gPlayerShots[0].angle, 0) << "drawn unrotated";
    EXPECT_EQ(gPlayerShots[0].heading, 0) << angle;
    const bool outer = angle == 64 || angle == 960;
    const int step = (angle < 512 ? -1 : 1) * (outer ? 8 : 4);
    EXPECT_EQ(gPlayerShots[0].counter0, outer ? 8 : 4);
    // Compares only the first recorded heading.
    EXPECT_EQ(headings.substr(0, headings.find(' ')), std::to_string((angle + step + 1024) % 1024));
  }
}

TEST(StraightShot, SpeedFollowsTheFiringWeaponsLevel) {
  // Levels 3, 4 and 8 give speeds 9, 12 and 15 with damage 11 each; after one update the first hit
  // point is at x 100 + speed.
  for (const auto& [level, speed] : {std::pair{3, 9}, std::pair{4, 12}, std::pair{8, 15}}) {
    ResetShots();
    gMainWeaponPower[0] = static_cast<short>(level);
    SpawnPlayerShot(0, ShotTypeStraight, 0, 0, 100, 200, 1);  // tier 0 whatever the level
    UpdatePlayerShots();
    EXPECT_EQ(gPlayerShots[0].speed, speed);
    EXPECT_EQ(gPlayerShots[0].damage, 11);
    EXPECT_EQ(gPlayerShots[0].hitX[0], 100 + speed);
  }
}

// A shell in open space brakes after frame 14 and bursts where it stops.
TEST(ShellShot, BrakesAndBurstsWhereItStops) {
  ResetShots();
  SpawnPlayerShot(0, ShotTypeShell, 0, 0, 100, 200, 1);
  PlayerShot& s = gPlayerShots[0];
  double lastX = 0;
  int updates = 0;
  // Runs until the shell changes type, at most 60 updates; 34 or 35 are expected.
  while (s.type == ShotTypeShell && updates < 60) {
    lastX = s.posX;
    UpdatePlayerShots();
    ++updates;
  }
  EXPECT_GE(updates, 34);
  EXPECT_LE(updates, 35);
  EXPECT_EQ(s.type, ShotTypeShellBurst);
  EXPECT_EQ(s.state, 1);
  EXPECT_EQ(s.age, 4);
  EXPECT_DOUBLE_EQ(s.scale, 0.2);
  EXPECT_LE(s.posX - lastX, 0.71) << "it had braked to a stop";
  int bursts = 0;
  for (const Effect& e : gEffects) bursts += e.state != 0 && e.type == EffectTypeDriftingBurst ? 1 : 0;
  EXPECT_EQ(bursts, 1);
  std::string damage;
  while (s.state != 0 && updates < 100) {
    UpdatePlayerShots();
    ++updates;
    if (s.state != 0) damage += std::to_string(s.damage) + " ";
  }
  EXPECT_EQ(damage, "16 16 16 16 16 16 16 6 6 6 6 1 1 1 1 ");
}

struct ExplosionCase {
  int type;
  int tier;
  bool child;  // spawned by a turning shot (age 4, frame 0, scale 0.2)
  int life;    // updates until freed
  int firstRadius;
  int firstDamage;
  int maxRadius;
};

// Explosions are never consumed by a hit; each grows, steps its frames and ends.
TEST(Explosions, GrowthDamageAndLife) {
  const ExplosionCase cases[] = {
      // Growth stops once the scale is no longer below its limit, so the
      // last step overshoots it (0.84 of 0.8, 1.46 of 1.4, 1.1 of 1).
      {ShotTypeShellBurst, 0, true, 16, 14, 16, 41},
      {ShotTypeShellBurst, 2, true, 16, 17, 21, 73},
      {ShotTypeWaveFlash, 0, true, 11, 36, 11, 65},
      {ShotTypeChargeMissileBlast, 0, true, 23, 17, 44, 71},
      {ShotTypeChargeBall, 0, false, 42, 63, 15, 540},
      {ShotTypeChargeBall, 1, false, 43, 68, 15, 651},
      {ShotTypeChargeBall, 2, false, 44, 74, 15, 773},
      {ShotTypeShieldBurst, 0, false, 24, 77, 6, 77},
  };
  for (const ExplosionCase& c : cases) {
    ResetShots();
    // Slot 130 at (300,200) with the row's type and tier.
    SpawnPlayerShot(130, c.type, 0, c.tier, 300, 200, 0);
    PlayerShot& s = gPlayerShots[130];
    if (c.child) {
      s.age = 4;
      s.animFrame = 0;
      s.scale = 0.2;
      s.blend = 1;
    }
    int updates = 0;
    int maxRadius = 0;
    while (s.state != 0 && updates < 200) {
      UpdatePlayerShots();
      ++updates;
      if (updates == 1) {
        EXPECT_EQ(s.hitRadius[0], c.firstRadius) << c.type << "/" << c.tier;
        EXPECT_EQ(s.damage, c.firstDamage) << c.type << "/" << c.tier;
        EXPECT_EQ(s.vanishOnHit, 0);
        EXPECT_EQ(s.cullMargin, 1600);
      }
      // Records the largest radius while the shot is live.
      if (s.state != 0 && s.hitRadius[0] > maxRadius) maxRadius = s.hitRadius[0];
      // Each update is followed by forcing state 3, the state a hit leaves, so the life counted
      // shows that hits do not end these shots.
      s.state = s.state == 0 ? 0 : 3;  // a hit never ends them
    }
    EXPECT_EQ(updates, c.life) << c.type << "/" << c.tier;
    EXPECT_EQ(maxRadius, c.maxRadius) << c.type << "/" << c.tier;
  }
}

TEST(Explosions, ShieldBurstSitsOnTheShip) {
  ResetShots();
  // The burst asks for its hit sound on its first update and, after the ship moves 30 px, sits on
  // it with its first hit point at the same x.
  SpawnPlayerShot(kShieldBurstSlot, ShotTypeShieldBurst, 0, 0, gPlayerX, gPlayerY, 0);
  UpdatePlayerShots();
  EXPECT_EQ(gSoundEffectRequests[SoundEffectShieldHit], 1);
  gPlayerX += 30;
  UpdatePlayerShots();
  EXPECT_EQ(gPlayerShots[kShieldBurstSlot].posX, gPlayerX);
  EXPECT_EQ(gPlayerShots[kShieldBurstSlot].hitX[0], static_cast<int>(gPlayerX));
}

// A volley spreads, stops after 20 frames, then flies right accelerating to 7.6.
TEST(FanShot, SpreadsStopsAndFliesRight) {
  ResetShots();
  // Angle 3 spreads downward by 6.27, 5.94 and so on, 0.33 less each frame: 0.33 * (19 + 18 + ...
  // + 1) = 0.33 * 190 = 62.7.
  SpawnPlayerShot(64, ShotTypeFan, 3, 0, 100, 200, 0);
  PlayerShot& s = gPlayerShots[64];
  int updates = 0;
  while (s.counter1 == 0 && updates < 40) {
    UpdatePlayerShots();
    ++updates;
  }
  EXPECT_GE(updates, 20);
  EXPECT_LE(updates, 21);
  EXPECT_NEAR(s.posY, 200 + 0.33 * 190, 1e-6) << "spread down by 6.27 + 5.94 + ... + 0.33";
  // Once stopped, it has two hit points 8 px apart, the second at posX.
  EXPECT_EQ(s.hitPointCount, 2);
  EXPECT_EQ(s.hitX[0], static_cast<int>(s.posX) - 8);
  EXPECT_EQ(s.hitX[1], static_cast<int>(s.posX));
  // 25 more updates bring it to speed 7.6, heading 0 and frames 5 to 7.
  for (int i = 0; i < 25; ++i) UpdatePlayerShots();
  EXPECT_DOUBLE_EQ(s.speed, 7.6);
  EXPECT_EQ(s.heading, 0);
  EXPECT_GE(s.animFrame, 5);
  EXPECT_LE(s.animFrame, 7);
}

// The turning shot rises until it reaches the height of the first target
// found up and to its right, turns in four frames, then flies along it.
TEST(TurningShot, TurnsAtTheTargetsHeight) {
  ResetShots();
  // The target at (600,100) is up and to the right of the shot at (100,200), the quadrant angle 3
  // searches.
  MakeTarget(0, 600, 100);
  SpawnPlayerShot(64, ShotTypeTurning, 3, 0, 100, 200, 1);
  PlayerShot& s = gPlayerShots[64];
  int updates = 0;
  while (s.counter0 == 0 && updates < 40) {
    ShotFrame();
    ++updates;
  }
  EXPECT_EQ(updates, 13) << "it overshot to y 92, then snapped";
  EXPECT_EQ(s.posY, 100);
  std::string frames = std::to_string(s.animFrame);
  for (int i = 0; i < 3; ++i) {
    ShotFrame();
    frames += " " + std::to_string(s.animFrame);
  }
  // The turn shows frames 5, 6 and 7, then 4 once it flies along at 9 px a frame.
  EXPECT_EQ(frames, "5 6 7 4");
  EXPECT_EQ(s.angle, 0);
  const double x = s.posX;
  ShotFrame();
  EXPECT_DOUBLE_EQ(s.posX - x, 9);
  EXPECT_EQ(s.posY, 100);
}

TEST(TurningShot, NoTargetInItsQuadrantNoTurn) {
  ResetShots();
  MakeTarget(0, 600, 100);  // up-right: not what a down-left shot looks for
  // Angle 9 flies straight down (angle 256) at 9 px a frame: 20 frames take it from y 100 to 280.
  SpawnPlayerShot(64, ShotTypeTurning, 9, 0, 300, 100, 1);
  for (int i = 0; i < 20; ++i) ShotFrame();
  EXPECT_EQ(gPlayerShots[64].counter0, 0);
  EXPECT_EQ(gPlayerShots[64].angle, 256);
  EXPECT_DOUBLE_EQ(gPlayerShots[64].posY, 100 + 9 * 20);
}

TEST(HomingShot, SteersForSixtyFramesOnly) {
  ResetShots();
  MakeTarget(0, 400, 340);
  // Heading 832 is up and to the right; the target at (400,340) is below and to the right.
  SpawnPlayerShot(64, ShotTypeHoming, 832, 0, 100, 200, 0);
  PlayerShot& s = gPlayerShots[64];
  // On the first frame the hit code finds the target without a turn; on the second the shot turns
  // 24 toward it.
  ShotFrame();
  EXPECT_EQ(s.heading, 832);
  EXPECT_EQ(s.targetSearchMode, 2) << "the hit code found the target";
  ShotFrame();
  EXPECT_EQ(s.heading, 832 + 24) << "turned by 24 toward it";
  EXPECT_EQ(s.targetSearchMode, 2);

  ResetShots();
  MakeTarget(0, 400, 340);
  SpawnPlayerShot(64, ShotTypeHoming, 832, 0, 100, 200, 0);
  ShotFrame();
  // At age 60 it no longer steers, so the heading stays 832.
  gPlayerShots[64].age = 59;  // the next update is age 60
  ShotFrame();
  EXPECT_EQ(gPlayerShots[64].heading, 832);
}

TEST(ChargeMissile, TrailsDrawOnceEverySecondFrameAndEndsInABlast) {
  ResetShots();
  // Seed 1 lets DrawsSinceSeed count from a known start: 8 missiles over 10 updates, one trail
  // every second frame, give 40 draws and 40 debris effects.
  SeedRuntimeRandom(1);
  for (int i = 0; i < 8; ++i) {
    SpawnPlayerShot(static_cast<short>(128 + i), ShotTypeChargeMissile, 64 + 128 * i, 1, 320, 200, 0);
  }
  for (int i = 0; i < 10; ++i) UpdatePlayerShots();
  EXPECT_EQ(DrawsSinceSeed(1), 40);
  int debris = 0;
  for (const Effect& e : gEffects) debris += e.state != 0 && e.type == EffectTypeDebris ? 1 : 0;
  EXPECT_EQ(debris, 40);
  PlayerShot& m = gPlayerShots[128];
  EXPECT_EQ(m.hitRadius[0], 20);
  // A hit turns the missile into its blast, which starts at state 1 with the missile's tier.
  m.state = 3;
  UpdatePlayerShots();
  EXPECT_EQ(m.type, ShotTypeChargeMissileBlast);
  EXPECT_EQ(m.state, 1);
  EXPECT_EQ(m.tier, 1);
}

// Fades in over four frames (harmless below alpha 128), circles the ship
// at 108 px, and fades out for good when SHOT is released.
TEST(OrbiterShot, FadesInCirclesAndFadesOut) {
  ResetShots();
  SpawnPlayerShot(64, ShotTypeOrbiter, 0, 0, gPlayerX, gPlayerY, 0);
  PlayerShot& s = gPlayerShots[64];
  std::string damage;
  for (int i = 0; i < 6; ++i) {
    UpdatePlayerShots();
    damage += std::to_string(s.damage);
  }
  EXPECT_EQ(damage, "000011");
  // It circles 108 px from the ship, 16 heading units per update: 96 after six.
  EXPECT_NEAR(std::hypot(s.posX - gPlayerX, s.posY - gPlayerY), 108, 1e-9);
  EXPECT_EQ(s.heading, 6 * 16);
  // Releasing SHOT makes it fade out and be freed after 8 updates.
  gFireLatch = 0;
  int updates = 0;
  while (s.state != 0 && updates < 20) {
    UpdatePlayerShots();
    ++updates;
  }
  EXPECT_EQ(updates, 8) << "dismissed on the first (still fading in, to 224), then 7 steps of 32";
}

// The sub weapon's fire finds the fading orbiters harmless and fires
// nothing, though it requests its sound and starts its cooldown.
TEST(OrbiterShot, NoBulletsWhileFadingIn) {
  ResetShots();
  // SHOT is mapped to pad button 4, held from frame 1, and main weapon -1 fires nothing, so only
  // sub weapon 5 acts.
  gPadButtonOfAction[ActionShot] = 4;
  for (int& c : gButtonCounters) c = 0;
  gMainWeapon = -1;
  std::string sounds;
  std::string bullets;
  for (int frame = 1; frame <= 12; ++frame) {
    gButtonCounters[4] += 1;
    ClearSoundEffectRequests();
    // Cooldowns are cleared every frame, so each attempt can request its sound again.
    for (short& c : gSoundEffectCooldowns) c = 0;
    RunPlayerWeapons();
    ++gStageFrame;
    if (frame == 1) gSubWeaponCooldown = 2;  // the next attempt in frame 3
    if (gSoundEffectRequests[SoundEffectSubWeapon5] == 1) sounds += std::to_string(frame) + " ";
    // Orbiter bullets are looked for in slots 68 to 127.
    for (int slot = 68; slot < 128; ++slot) {
      if (gPlayerShots[slot].state == 1 && gPlayerShots[slot].type == ShotTypeOrbiterBullet) {
        bullets += std::to_string(frame) + " ";
      }
    }
  }
  EXPECT_EQ(sounds, "1 3 9 ");
  EXPECT_EQ(bullets, "9 9 ") << "alpha 64 in frame 3; in frame 9 both orbiters fire";
}

TEST(BladeShot, FollowsTheShipAndGoesAtTheScreenEdge) {
  ResetShots();
  // Spawned 28 px ahead of the ship, it sits 24 ahead for four updates, then moves out 18 a frame,
  // following the ship's y one frame behind.
  SpawnPlayerShot(0, ShotTypeBlade, 0, 0, gPlayerX + 28, gPlayerY, 1);
  PlayerShot& s = gPlayerShots[0];
  std::string offsets;
  for (int i = 0; i < 6; ++i) {
    UpdatePlayerShots();
    offsets += std::to_string(static_cast<int>(s.posX - gPlayerX)) + " ";
    gPlayerY += 5;
  }
  EXPECT_EQ(offsets, "24 24 24 24 42 60 ") << "four frames at the ship, then 18 a frame";
  EXPECT_EQ(s.posY, gPlayerY - 5) << "it follows the ship";
  EXPECT_EQ(s.damage, 55);
  int updates = 6;
  // Runs while it is in state 2; it is expected to be freed directly, past x 656.
  while (s.state == 2 && updates < 60) {
    UpdatePlayerShots();
    ++updates;
  }
  EXPECT_EQ(s.state, 0) << "gone without a vanish animation";
  EXPECT_GT(s.posX, 656);
}

TEST(ChargeBeamShot, AWallOfEightCirclesThatFades) {
  ResetShots();
  SpawnPlayerShot(128, ShotTypeChargeBeam, 0, 0, 120, 200, 0);
  PlayerShot& s = gPlayerShots[128];
  // Age 1 before the direct call gives eight circles of radius 4 at x 120, placed symmetrically
  // from 18 above to 18 below y 200.
  s.age = 1;
  ChargeBeamShot(128);
  EXPECT_EQ(s.hitPointCount, 8);
  std::string ys;
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(s.hitRadius[i], 4);
    EXPECT_EQ(s.hitX[i], 120);
    ys += std::to_string(s.hitY[i] - 200) + " ";
  }
  EXPECT_EQ(ys, "-18 -13 -8 -2 2 8 13 18 ");
  int calls = 1;
  while (s.state != 0 && calls < 400) {
    // Age rises by one each call; the beam is freed on call 227.
    ++s.age;
    ChargeBeamShot(128);
    ++calls;
  }
  EXPECT_EQ(calls, 227);
}

// Off its surface it flies on with its launch velocity; on a solid box it
// lands and crawls along at half speed.
TEST(WallCrawlerShot, LandsOnASolidBoxAndCrawls) {
  ResetShots();
  // A solid block in pool B slot 0 with one part whose box is centred at (300,300), half-width 100
  // and half-height 10.
  ResetActor(gActorPoolB, 0, 0, 0);
  Actor& block = gActorPoolB[0];
  block.state = 2;
  block.solid = 1;
  InitPart(block.parts1, 0, 0, 0, 0, 0, 0);
  block.partCount1 = 1;
  block.parts1[0].state = 2;
  block.parts1[0].posX = 300;
  block.parts1[0].posY = 300;
  SetPartSolidBox(block.parts1, 0, 100, 10);  // x 200 to 400, top 290

  // Angle 192 launches it down and to the right; after one update aux1 holds its launch x
  // velocity.
  SpawnPlayerShot(64, ShotTypeWallCrawler, 192, 0, 250, 250, 1);
  PlayerShot& s = gPlayerShots[64];
  UpdatePlayerShots();
  const double launchX = s.aux1;
  int updates = 1;
  // work is nonzero while airborne and 0 once landed.
  while (s.work != 0 && updates < 30) {
    UpdatePlayerShots();
    ++updates;
  }
  ASSERT_EQ(s.work, 0);
  EXPECT_EQ(s.posY, 281) << "on the box top, its radius above it";
  double x = s.posX;
  UpdatePlayerShots();
  // On the box top it moves 2.8 px a frame and keeps y 281.
  EXPECT_NEAR(s.posX - x, 2.8, 1e-9);
  EXPECT_EQ(s.posY, 281);
  // Past x 400 it leaves the box: work is set again, and it moves on with its launch x velocity
  // while falling.
  while (s.posX <= 400 && updates < 200) {
    UpdatePlayerShots();
    ++updates;
  }
  UpdatePlayerShots();
  EXPECT_GT(s.work, 0) << "off the end of the box";
  x = s.posX;
  const double y = s.posY;
  UpdatePlayerShots();
  EXPECT_NEAR(s.posX - x, launchX, 1e-9);
  EXPECT_GT(s.posY, y);
}

TEST(WaveShot, CurvesAwayAndTurnsIntoItsFlash) {
  // The sign of the code picks whether velY grows or shrinks by 0.15, as a float, per update, so
  // five updates change it by 0.75 either way; its angle follows its velocity.
  for (const int code : {1, -1, 2, -2}) {
    ResetShots();
    SpawnPlayerShot(64, ShotTypeWave, code, 2, 200, 200, 1);
    PlayerShot& s = gPlayerShots[64];
    UpdatePlayerShots();
    const double v0 = s.velY;
    for (int i = 0; i < 5; ++i) UpdatePlayerShots();
    EXPECT_NEAR(s.velY - v0, (code > 0 ? 5 : -5) * static_cast<double>(0.15f), 1e-9) << code;
    EXPECT_EQ(s.damage, 1);
    EXPECT_EQ(s.angle, AngleToPoint(0, 0, s.velX, s.velY));
    // A hit turns it into its flash with tier 2, which on the next update has damage 11 and radius
    // 36.
    s.state = 3;
    UpdatePlayerShots();
    EXPECT_EQ(s.type, ShotTypeWaveFlash);
    EXPECT_EQ(s.tier, 2);
    UpdatePlayerShots();
    EXPECT_EQ(s.damage, 11);
    EXPECT_EQ(s.hitRadius[0], 36);
  }
}

TEST(OrbiterBulletShot, ShrinksAway) {
  ResetShots();
  // It is freed after 28 updates; a hit never removes it, and it pierces.
  SpawnPlayerShot(70, ShotTypeOrbiterBullet, 0, 0, 100, 200, 0);
  PlayerShot& s = gPlayerShots[70];
  int updates = 0;
  while (s.state != 0 && updates < 60) {
    UpdatePlayerShots();
    ++updates;
    if (updates == 10) {
      // Five frames of shrinking: scale 0.8 gives radius 14 and damage 16.
      EXPECT_EQ(s.hitRadius[0], 14);
      EXPECT_EQ(s.damage, 16);
    }
  }
  EXPECT_EQ(updates, 28);
  EXPECT_EQ(s.vanishOnHit, 0);
  EXPECT_EQ(s.piercing, 1);
}

}  // namespace
