// Collisions, damage and kill score: the swept circle test, shots against
// actors and parts, rams and the shield, boxes under the ship, enemy bullets
// against the ship, the special shots and solid actors, beam cuts, and the
// ship's death.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <cstring>
#include <random>

#include "engine/enemy_bullets.h"
#include "engine/handler_tables.h"
#include "engine/map_spawn.h"
#include "engine/shot_types.h"
#include "engine/weapons.h"
#include "tests/support/engine_stage.h"

using engine_test::PlaceView;
using engine_test::ResetEngine;

namespace {

void ResetCombat(short difficulty = 0) {
  ResetEngine();
  FillDifficultyScoreTable();
  gDifficulty = difficulty;
  gScore = 0;
  gExtendProgress = 0;
  gExtendCount = 0;
  gLives = 3;
  gStars = 0;
  gDeathTimer = 0;
  gShieldState = 0;
  gPushDownFlag = 0;
  gStageFrame = 100;
  gUnlockCode = -1;
  const short radius[3] = {6, 3, 3};
  const short offsetX[3] = {0, 9, -9};
  for (int i = 0; i < 3; ++i) {
    gPlayerHitRadius[i] = radius[i];
    gPlayerHitOffsetX[i] = offsetX[i];
    gPlayerHitOffsetY[i] = 0;
  }
  gMainWeapon = 0;
  gSubWeapon1 = 0;
  gSubWeapon2 = 1;
  gActiveSubSlot = 0;
  gChargeWeapon = 0;
  std::memset(gMainWeaponPower, 0, sizeof gMainWeaponPower);
  std::memset(gSubWeaponPower, 0, sizeof gSubWeaponPower);
  std::memset(gChargeWeaponPower, 0, sizeof gChargeWeaponPower);
  for (short& c : gSoundEffectCooldowns) c = 0;
  ClearSoundEffectRequests();
}

// An active actor with one body circle at its centre.
Actor& MakeActor(Actor* pool, short slot, double x, double y, int hitPoints, short radius) {
  ResetActor(pool, slot, 0, 0);
  Actor& a = pool[slot];
  a.state = 2;
  a.posX = x;
  a.posY = y;
  a.hitPoints = a.maxHitPoints = hitPoints;
  a.scoreValue = hitPoints;
  a.cullMarginX = a.cullMarginY = 40;
  a.frame = 0;
  ClearActorHitCircles(pool, slot);
  if (radius > 0) SetActorHitCircle(pool, slot, 0, radius, 0, 0);
  return a;
}

ActorPart& MakePart(Actor& owner, short index, double x, double y, int hitPoints, short radius) {
  InitPart(owner.parts1, index, 0, 0, 0, 0, 0);
  ActorPart& p = owner.parts1[index];
  p.state = 2;
  p.posX = x;
  p.posY = y;
  p.hitPoints = p.maxHitPoints = hitPoints;
  p.hitKind = HitKindShootableHarmful;
  p.facingSign = 1;
  ClearPartHitCircles(owner.parts1, index);
  if (radius > 0) SetPartHitCircle(owner.parts1, index, 0, radius, 0, 0);
  if (owner.partCount1 <= index) owner.partCount1 = static_cast<int16_t>(index + 1);
  return p;
}

// A flying shot of one still point.
PlayerShot& MakeShot(short slot, double x, double y, int damage, short radius) {
  SpawnPlayerShot(slot, ShotTypeSpread, 0, 0, x, y, 0);
  PlayerShot& s = gPlayerShots[slot];
  s.state = 2;
  s.age = 1;
  s.damage = damage;
  s.hitRadius[0] = radius;
  s.hitX[0] = static_cast<int16_t>(x);
  s.hitY[0] = static_cast<int16_t>(y);
  s.speed = 0;
  return s;
}

int LiveEffectsOfType(int type) {
  int n = 0;
  for (const Effect& e : gEffects) n += e.state != 0 && e.type == type ? 1 : 0;
  return n;
}

// ---- the circle tests ----

TEST(SweptCircle, SamplesBehindAlongTheAngleReadAsRadians) {
  // length 10, s = 4, angle 0: samples 10, 6 and 2 px behind, then the present.
  EXPECT_TRUE(IsSweptCircleHit(0, 0, -6, 3.9, 2, 2, 10, 0));
  EXPECT_TRUE(IsSweptCircleHit(0, 0, -10, 3.9, 2, 2, 10, 0));
  EXPECT_FALSE(IsSweptCircleHit(0, 0, -8, 3.9, 2, 2, 10, 0)) << "between two samples";
  EXPECT_FALSE(IsSweptCircleHit(0, 0, -12, 3.9, 2, 2, 10, 0));
  EXPECT_FALSE(IsSweptCircleHit(0, 0, -6, 3.9, 2, 2, 3, 0)) << "no samples when s >= length";
  // A downward bullet (angle 256) samples along 256 radians, not above itself.
  EXPECT_FALSE(IsSweptCircleHit(0, 0, 0, -6, 2, 2, 10, 256));
  const double bx = 10 * std::cos(256 + 3.1415926535898);
  const double by = 10 * std::sin(256 + 3.1415926535898);
  EXPECT_TRUE(IsSweptCircleHit(0, 0, bx, by, 2, 2, 10, 256));
  // The present position is strict and needs both radii.
  EXPECT_FALSE(IsSweptCircleHit(0, 0, 4, 0, 2, 2, 0, 0));
  EXPECT_TRUE(IsSweptCircleHit(0, 0, 3.99, 0, 2, 2, 0, 0));
  EXPECT_FALSE(IsSweptCircleHit(0, 0, 0, 0, 0, 2, 0, 0));
  EXPECT_FALSE(IsSweptCircleHit(0, 0, 0, 0, 2, -1, 0, 0));
  EXPECT_FALSE(CirclesOverlap(0, 0, 3, 4, 2, 3));
  EXPECT_TRUE(CirclesOverlap(0, 0, 3, 4, 2, 3.01));
}

// ---- damage and kill score ----

struct KillScoreCase {
  bool part;
  int scoreValue;
  int difficulty;
  int expected;
};

TEST(KillScore, ByHitPointsAndDifficulty) {
  const KillScoreCase cases[] = {
      // A body scores 2 x value, raised to 30 when positive and below 30.
      {false, 10, 0, 30},  {false, 15, 0, 30},   {false, 16, 0, 32},  {false, 16, 3, 128},
      {false, 0, 2, 0},    {false, 1, 1, 60},    {false, 200, 1, 800}, {false, 200, 3, 1600},
      // A part scores max(value, 30).
      {true, 0, 0, 30},    {true, 0, 3, 120},    {true, 29, 1, 60},   {true, 45, 2, 135},
  };
  for (const KillScoreCase& c : cases) {
    ResetCombat(static_cast<short>(c.difficulty));
    Actor& a = MakeActor(gActorPoolA, 0, 300, 200, 5, 10);
    a.scoreValue = c.scoreValue;
    if (c.part) {
      ActorPart& p = MakePart(a, 0, 300, 200, 5, 8);
      p.scoreValue = c.scoreValue;
      EXPECT_EQ(DamagePart(a.parts1, 0, 9), 4);
      EXPECT_EQ(p.state, ActorStateDestroyed);
    } else {
      EXPECT_EQ(DamageActor(gActorPoolA, 0, 9), 4);
      EXPECT_EQ(a.state, ActorStateDestroyed);
    }
    EXPECT_EQ(gScore, c.expected) << (c.part ? "part " : "body ") << c.scoreValue << " on "
                                  << c.difficulty;
  }
}

TEST(Damage, ZeroHitPointsLiveAndInvulnerableTargetsTakeNothing) {
  ResetCombat();
  Actor& a = MakeActor(gActorPoolA, 0, 300, 200, 10, 10);
  EXPECT_EQ(DamageActor(gActorPoolA, 0, 10), 0);
  EXPECT_EQ(a.hitPoints, 0);
  EXPECT_EQ(a.state, 2) << "0 hit points is still alive";
  EXPECT_EQ(a.damageFlash, 128);
  EXPECT_EQ(gSoundEffectRequests[SoundEffectHit], 1);
  EXPECT_EQ(DamageActor(gActorPoolA, 0, 1), 1);
  EXPECT_EQ(a.state, ActorStateDestroyed);

  ResetCombat();
  Actor& wall = MakeActor(gActorPoolA, 1, 300, 200, -1, 10);
  EXPECT_EQ(DamageActor(gActorPoolA, 1, 50), 0);
  EXPECT_EQ(wall.hitPoints, -1);
  EXPECT_EQ(wall.damageFlash, 0);
  EXPECT_EQ(gSoundEffectRequests[SoundEffectHit], 0);
  EXPECT_EQ(gScore, 0);
}

TEST(Damage, ShotPartsUnlockTheStageWeapon) {
  const short codes[8] = {0, 2, 8, 3, 9, 14, -3, -3};
  for (short stage = 1; stage <= 7; ++stage) {
    ResetCombat();
    gStageNumber = stage;
    Actor& a = MakeActor(gActorPoolA, 0, 300, 200, 100, 10);
    MakePart(a, 0, 300, 200, 0, 8).unlockValue = 1;
    MakePart(a, 1, 320, 200, 0, 8).unlockValue = 1;
    DamagePart(a.parts1, 0, 5);
    EXPECT_EQ(gUnlockCode, -2) << "-2 or more leaves the code";
    DamagePart(a.parts1, 1, 5);
    EXPECT_EQ(gUnlockCode, codes[stage]) << "stage " << stage;
  }
}

// ---- the player's shots against actors ----

TEST(ShotVsActor, ConsumedShotsSparkOnlyOnSurvivors) {
  ResetCombat();
  MakeActor(gActorPoolA, 0, 300, 200, 100, 10);
  PlayerShot& s = MakeShot(5, 305, 200, 12, 4);
  CollideActor(gActorPoolA, 0);
  EXPECT_EQ(s.state, 3);
  EXPECT_EQ(s.sparkPending, 1);
  EXPECT_EQ(gActorPoolA[0].hitPoints, 88);

  // An invulnerable target stops the shot without a spark.
  ResetCombat();
  MakeActor(gActorPoolA, 0, 300, 200, -1, 10);
  PlayerShot& t = MakeShot(5, 305, 200, 12, 4);
  CollideActor(gActorPoolA, 0);
  EXPECT_EQ(t.state, 3);
  EXPECT_EQ(t.sparkPending, 0);

  // A shot of age 0 or without damage hits nothing.
  ResetCombat();
  MakeActor(gActorPoolA, 0, 300, 200, 100, 10);
  MakeShot(1, 305, 200, 12, 4).age = 0;
  MakeShot(2, 305, 200, 0, 4);
  CollideActor(gActorPoolA, 0);
  EXPECT_EQ(gActorPoolA[0].hitPoints, 100);
}

// The actor walk tests its actors against every flying shot up to the last
// flying slot; a spawned shot is not tested yet.
TEST(ShotVsActor, TheWalkTestsEveryFlyingShotUpToTheLast) {
  ResetCombat();
  EXPECT_EQ(FlyingShotEnd(), 0);
  engine_test::ScopedHandler<ActorHandler> handler(gPoolAHandlers[0], EmptyTypeHandler);
  MakeActor(gActorPoolA, 0, 300, 200, 100, 10);
  MakeShot(0, 305, 200, 1, 4);
  MakeShot(70, 305, 200, 5, 4).state = 1;
  MakeShot(kShieldBurstSlot, 305, 200, 10, 4);
  EXPECT_EQ(FlyingShotEnd(), kShieldBurstSlot + 1);
  UpdateActorPool(gActorPoolA, 0, 1);
  EXPECT_EQ(gActorPoolA[0].hitPoints, 89);
  EXPECT_EQ(gPlayerShots[70].state, 1);
}

TEST(ShotVsActor, PassThroughKillGoesOnToTheNextPartAndTheBody) {
  ResetCombat();
  Actor& a = MakeActor(gActorPoolA, 0, 300, 200, 100, 10);
  MakePart(a, 0, 300, 200, 5, 8);
  MakePart(a, 1, 300, 200, 20, 8);
  PlayerShot& s = MakeShot(0, 300, 200, 60, 7);
  s.passThroughKills = 1;
  CollideActor(gActorPoolA, 0);
  EXPECT_EQ(a.parts1[0].state, ActorStateDestroyed);
  EXPECT_EQ(a.parts1[1].state, ActorStateDestroyed);
  EXPECT_EQ(a.hitPoints, 40) << "the body took the third hit in the same frame";
  EXPECT_EQ(s.state, 3) << "the body survived: the shot is spent there";
  EXPECT_EQ(s.sparkPending, 1);

  // Without the flag the first part stops it.
  ResetCombat();
  Actor& b = MakeActor(gActorPoolA, 0, 300, 200, 100, 10);
  MakePart(b, 0, 300, 200, 5, 8);
  MakePart(b, 1, 300, 200, 20, 8);
  MakeShot(0, 300, 200, 60, 7);
  CollideActor(gActorPoolA, 0);
  EXPECT_EQ(b.parts1[1].hitPoints, 20);
  EXPECT_EQ(b.hitPoints, 100);
}

TEST(ShotVsActor, PiercingShotDamagesEveryFourthFrameOnly) {
  ResetCombat();
  MakeActor(gActorPoolA, 0, 300, 200, 1000, 20);
  SpawnPlayerShot(64, ShotTypeOrbiterBullet, 0, 0, 300, 200, 0);
  std::string hits;
  for (int frame = 1; frame <= 12; ++frame) {
    const int before = gActorPoolA[0].hitPoints;
    UpdatePlayerShots();
    gPlayerShots[64].posX = 300;  // keep it inside the target
    gPlayerShots[64].hitX[0] = 300;
    CollideActor(gActorPoolA, 0);
    if (gActorPoolA[0].hitPoints != before) hits += std::to_string(frame) + " ";
  }
  // A hit resets its gate to 0; it opens again at 4, five frames later.
  EXPECT_EQ(hits, "1 6 11 ");
}

TEST(ShotVsActor, SolidBoxesTakeShotsAtTheFirstThreePoints) {
  ResetCombat();
  Actor& a = MakeActor(gActorPoolA, 0, 300, 200, 100, 0);
  MakePart(a, 0, 300, 200, 50, 0);
  SetPartSolidBox(a.parts1, 0, 10, 10);
  PlayerShot& s = MakeShot(0, 311, 200, 7, 4);  // within the box grown by 1
  CollideActor(gActorPoolA, 0);
  EXPECT_EQ(a.parts1[0].hitPoints, 43);
  EXPECT_EQ(s.state, 3);
}

struct TrackCase {
  int mode;
  double x, y;    // candidates in this order
  double x2, y2;
  int modeAfter;
  double targetX, targetY;
};

// The shot sits at (100, 100).
TEST(ShotVsActor, TrackingKeepsTheNearestCandidateInTheQuadrant) {
  const TrackCase cases[] = {
      {1, 300, 100, 150, 100, 2, 150, 100},  // any: the nearest
      {1, 150, 100, 300, 100, 2, 150, 100},
      {3, 150, 150, 200, 50, 4, 200, 50},    // up-right only
      {5, 150, 50, 300, 150, 6, 300, 150},   // down-right only
      {7, 50, 150, 90, 90, 8, 90, 90},       // up-left only
      {9, 90, 90, 40, 160, 10, 40, 160},     // down-left only
      {3, 100, 50, 150, 150, 3, 0, 0},       // straight above is not right of it
      {0, 150, 100, 120, 100, 0, 0, 0},      // not searching
  };
  for (const TrackCase& c : cases) {
    ResetCombat();
    PlayerShot& s = MakeShot(0, 100, 100, 1, 4);
    s.targetSearchMode = static_cast<int16_t>(c.mode);
    TrackHomingTarget(0, c.x, c.y);
    TrackHomingTarget(0, c.x2, c.y2);
    EXPECT_EQ(s.targetSearchMode, c.modeAfter) << "mode " << c.mode;
    EXPECT_EQ(s.targetX, c.targetX) << "mode " << c.mode;
    EXPECT_EQ(s.targetY, c.targetY) << "mode " << c.mode;
  }
}

// ---- the ship against actors and parts ----

struct RamCase {
  const char* what;
  short shield;
  int hitPoints;
  short hitKind;
  bool dies;
  short shieldAfter;
  bool burst;
  int hitPointsAfter;
};

TEST(Ram, BodyContactAndTheShield) {
  const RamCase cases[] = {
      {"no shield", 0, 10, HitKindShootableHarmful, true, 0, false, -40},
      {"no shield, survivor", 0, 100, HitKindShootableHarmful, true, 0, false, 50},
      {"shield, destroyed with damage to spare", 8, 10, HitKindShootableHarmful, false, 7, true, -40},
      {"shield, 49 hit points", 8, 49, HitKindShootableHarmful, false, 7, true, -1},
      {"shield, 50 hit points", 8, 50, HitKindShootableHarmful, true, 0, false, 0},
      {"shield, invulnerable", 8, -1, HitKindShootableHarmful, true, 0, false, -1},
      {"breaking shield", 4, 10, HitKindShootableHarmful, false, 4, false, 10},
      {"shootable only", 0, 10, HitKindShootableOnly, false, 0, false, 10},
      {"harmful only", 0, 10, HitKindHarmfulOnly, true, 0, false, -40},
  };
  for (const RamCase& c : cases) {
    ResetCombat();
    gLives = 3;
    gShieldState = c.shield;
    Actor& a = MakeActor(gActorPoolA, 0, gPlayerX + 8, gPlayerY, c.hitPoints, 6);
    a.hitKind = c.hitKind;
    CollideActor(gActorPoolA, 0);
    EXPECT_EQ(gDeathTimer != 0, c.dies) << c.what;
    EXPECT_EQ(gLives, c.dies ? 2 : 3) << c.what;
    EXPECT_EQ(gShieldState, c.shieldAfter) << c.what;
    EXPECT_EQ(gPlayerShots[kShieldBurstSlot].state == 1, c.burst) << c.what;
    EXPECT_EQ(a.hitPoints, c.hitPointsAfter) << c.what;
  }
}

TEST(Ram, NothingTouchesADeadShip) {
  ResetCombat();
  gDeathTimer = 3;
  gLives = 2;
  Actor& a = MakeActor(gActorPoolA, 0, gPlayerX, gPlayerY, 10, 6);
  ActorPart& p = MakePart(a, 0, 300, 200, 10, 8);
  p.beamCutAge = 12;
  CollideActor(gActorPoolA, 0);
  EXPECT_EQ(gLives, 2);
  EXPECT_EQ(a.hitPoints, 10);
  EXPECT_EQ(p.beamCutAge, 12) << "not even the beam cut is reset";
}

struct BoxCase {
  const char* what;
  bool solid;
  double dx;         // box centre relative to the ship
  short halfWidth;
  short shield;
  int hitPoints;
  bool dies;
  short pushDown;
};

TEST(Ram, BoxesUnderTheShip) {
  const BoxCase cases[] = {
      {"solid box on the right half", true, 5, 2, 0, 50, true, 0},
      {"solid box on the left half only", true, -5, 4, 0, 50, false, 0},
      {"solid box through a breaking shield", true, 4, 3, 3, 50, true, 0},
      {"invulnerable solid box through a full shield", true, 4, 3, 8, -1, true, 0},
      {"solid box destroyed by the ram with a full shield", true, 4, 3, 8, 10, false, 0},
      {"push box", false, 4, 3, 0, 50, false, 1},
  };
  for (const BoxCase& c : cases) {
    ResetCombat();
    gShieldState = c.shield;
    Actor& a = MakeActor(gActorPoolA, 0, 300, 300, 100, 0);
    MakePart(a, 0, gPlayerX + c.dx, gPlayerY, c.hitPoints, 0);
    if (c.solid) {
      SetPartSolidBox(a.parts1, 0, c.halfWidth, 10);
    } else {
      SetPartPushBox(a.parts1, 0, c.halfWidth, 10);
    }
    CollideActor(gActorPoolA, 0);
    EXPECT_EQ(gDeathTimer != 0, c.dies) << c.what;
    EXPECT_EQ(gPushDownFlag, c.pushDown) << c.what;
  }
}

TEST(Ram, PartCirclesKillButNotThroughABreakingShield) {
  ResetCombat();
  Actor& a = MakeActor(gActorPoolA, 0, 300, 300, 100, 0);
  MakePart(a, 0, gPlayerX - 9, gPlayerY + 4, 100, 2);
  gShieldState = 6;
  CollideActor(gActorPoolA, 0);
  EXPECT_EQ(gDeathTimer, 0);
  gShieldState = 0;
  CollideActor(gActorPoolA, 0);
  EXPECT_EQ(gDeathTimer, 1);
  EXPECT_EQ(a.parts1[0].hitPoints, 50);
}

// ---- enemy bullets ----

TEST(BulletVsShip, AHitKillsOrSpendsTheShield) {
  ResetCombat();
  gLives = 3;
  const short slot = SpawnEnemyBullet(BulletTypeSmallRound, 512, 4, gPlayerX + 40, gPlayerY, 1);
  int frames = 0;
  while (gDeathTimer == 0 && frames < 30) {
    UpdateEnemyBullets();
    ++frames;
  }
  // The bullet's circle (4) meets the front circle (r 3 at x + 9) once
  // nearer than 7 px (strictly): from x + 40 at 4 px a frame, the 7th move.
  EXPECT_EQ(frames, 7);
  EXPECT_EQ(gLives, 2);
  EXPECT_EQ(gEnemyBullets[slot].state, 3);
  EXPECT_EQ(LiveEffectsOfType(EffectTypePlayerExplosion), 1);

  ResetCombat();
  gShieldState = ShieldStateUp;
  SpawnEnemyBullet(BulletTypeSmallRound, 512, 4, gPlayerX + 40, gPlayerY, 1);
  SpawnEnemyBullet(BulletTypeSmallRound, 512, 4, gPlayerX + 44, gPlayerY, 1);
  for (int i = 0; i < 9; ++i) UpdateEnemyBullets();
  EXPECT_EQ(gDeathTimer, 0);
  EXPECT_EQ(gEnemyBullets[0].state, 3);
  EXPECT_EQ(gEnemyBullets[1].state, 2) << "the breaking shield lets the second pass";
  EXPECT_EQ(gShieldState, ShieldStateBroken);
  EXPECT_EQ(gPlayerShots[kShieldBurstSlot].type, ShotTypeShieldBurst);
}

// With a bullet on the ship every frame, in the stage frame's order (the
// weapon pass counts the shield down, then the bullets are tested): a full
// shield stays up until hit; broken, it lets bullets pass for the rest of
// that frame and the six frames after it, and the next one kills.
TEST(BulletVsShip, ABrokenShieldProtectsSevenFramesAndAFullOneStaysUp) {
  struct Case {
    const char* what;
    short shield;
    int quietFrames;   // frames before a bullet is let in at all
    int deathFrame;    // frame of the death, counted from 1
    int breakFrame;    // frame the shield breaks in (0: never)
  } cases[] = {
      {"full shield, hit at once", ShieldStateUp, 0, 8, 1},
      {"full shield kept 100 frames first", ShieldStateUp, 100, 108, 101},
      {"no shield", ShieldStateNone, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetCombat();
    gShieldState = c.shield;
    int breakFrame = 0;
    int deathFrame = 0;
    for (int frame = 1; frame <= 200 && deathFrame == 0; ++frame) {
      UpdateWeaponController();
      if (frame > c.quietFrames) SpawnEnemyBullet(BulletTypeSmallRound, 0, 0, gPlayerX, gPlayerY, 1);
      const short before = gShieldState;
      UpdateEnemyBullets();
      if (before == ShieldStateUp && gShieldState == ShieldStateBroken) breakFrame = frame;
      if (gDeathTimer != 0) deathFrame = frame;
      if (frame == c.quietFrames) {
        EXPECT_EQ(gShieldState, c.shield) << "a full shield does not wear off";
      }
    }
    EXPECT_EQ(breakFrame, c.breakFrame);
    EXPECT_EQ(deathFrame, c.deathFrame);
  }
}

TEST(BulletVsShip, AgeZeroAndNonCollidingBulletsNeverHit) {
  ResetCombat();
  const short slot = SpawnEnemyBullet(BulletTypeSmallRound, 0, 0, gPlayerX, gPlayerY, 1);
  EnemyBullet& b = gEnemyBullets[slot];
  b.state = 2;
  b.hitRadius[0] = 4;
  b.pointX[0] = gPlayerX;
  b.pointY[0] = gPlayerY;
  CollideEnemyBullet(slot);
  EXPECT_EQ(gDeathTimer, 0) << "age 0";
  b.age = 1;
  b.collides = 0;
  CollideEnemyBullet(slot);
  EXPECT_EQ(gDeathTimer, 0) << "collides 0";
  b.harmful = 0;
  b.collides = 1;
  CollideEnemyBullet(slot);
  EXPECT_EQ(gDeathTimer, 0) << "harmless";
  b.harmful = 1;
  CollideEnemyBullet(slot);
  EXPECT_EQ(gDeathTimer, 1);
}

// The ship's terrain test kills and then spends the shield: terrain kills
// through a full shield.
TEST(BulletVsShip, TerrainContactKillsThroughTheShield) {
  ResetCombat();
  gShieldState = ShieldStateUp;
  KillPlayer();
  ConsumeShield();
  EXPECT_EQ(gDeathTimer, 1);
  EXPECT_EQ(gShieldState, ShieldStateNone);
  EXPECT_EQ(gPlayerShots[kShieldBurstSlot].state, 0);
}

// Only the special slots 128 to 138 (charge weapon and shield burst)
// cancel bullets; the main weapon's 0-63 and the sub weapons' 64-127 do not.
TEST(BulletVsShots, SpecialShotsCancelBulletsOthersDoNot) {
  ResetCombat();
  gPlayerX = 100;
  for (const short shot : {short{0}, short{20}, short{63}, short{64}, short{127}, short{128}, short{133}, short{138}}) {
    ResetCombat();
    MakeShot(shot, 400, 300, 5, 10);
    const short slot = SpawnEnemyBullet(BulletTypeSmallRound, 512, 0, 400, 300, 1);
    UpdateEnemyBullets();
    UpdateEnemyBullets();
    EXPECT_EQ(gEnemyBullets[slot].state, shot >= 128 ? 3 : 2) << shot;
  }
}

TEST(BulletVsSolidActors, CircleBodiesAndBoxesStopBullets) {
  ResetCombat();
  Actor& body = MakeActor(gActorPoolB, 3, 400, 300, 100, 12);
  body.solid = 1;
  MarkSolidActorsPresent();
  const short a = SpawnEnemyBullet(BulletTypeSmallRound, 0, 0, 410, 300, 1);
  Actor& box = MakeActor(gActorPoolB, 5, 200, 100, 100, 0);
  box.solid = 1;
  MakePart(box, 0, 200, 100, -1, 0);
  SetPartSolidBox(box.parts1, 0, 20, 20);
  const short b = SpawnEnemyBullet(BulletTypeSmallRound, 0, 0, 215, 100, 1);
  const short c = SpawnEnemyBullet(BulletTypeSmallRound, 0, 0, 215, 100, 1);
  gEnemyBullets[c].passesWalls = 1;
  UpdateEnemyBullets();
  UpdateEnemyBullets();
  EXPECT_EQ(gEnemyBullets[a].state, 3);
  EXPECT_EQ(gEnemyBullets[b].state, 3);
  EXPECT_EQ(gEnemyBullets[c].state, 2) << "a wall-passing bullet ignores boxes";

  // Stage 2's full-height scan switches the solid actors off for bullets.
  ResetCombat(0);
  gStageNumber = 2;
  gObjectScanFullHeight = 1;
  MakeActor(gActorPoolB, 3, 400, 300, 100, 12).solid = 1;
  MarkSolidActorsPresent();
  const short d = SpawnEnemyBullet(BulletTypeSmallRound, 0, 0, 410, 300, 1);
  UpdateEnemyBullets();
  UpdateEnemyBullets();
  EXPECT_EQ(gEnemyBullets[d].state, 2);
  gObjectScanFullHeight = 0;
}

// A destroyed bound bullet lowers its part's cut age every frame it stays
// destroyed; the actor's pass resets the cut after a frame without one.
TEST(BeamCut, DestroyedSegmentsCutAndTheActorPassResets) {
  ResetCombat();
  Actor& a = MakeActor(gActorPoolA, 0, 300, 300, 100, 0);
  ActorPart& p = MakePart(a, 0, 300, 300, 100, 0);
  EnemyBullet& b = gEnemyBullets[0];
  b.state = 3;
  b.age = 7;
  b.collides = 1;
  b.ownerPart = 0;
  b.ownerParts = a.parts1;
  CollideEnemyBullet(0);
  EXPECT_EQ(p.beamCutAge, 7);
  EXPECT_EQ(p.beamCut, 1);
  CollideActor(gActorPoolA, 0);
  EXPECT_EQ(p.beamCutAge, 7) << "cut this frame: kept";
  EXPECT_EQ(p.beamCut, 0);
  CollideActor(gActorPoolA, 0);
  EXPECT_EQ(p.beamCutAge, 9999) << "a frame without a cut";

  b.collides = 0;
  CollideEnemyBullet(0);
  EXPECT_EQ(p.beamCutAge, 9999) << "a non-colliding bullet reports no cut";
}

// ---- the ship's death ----

TEST(ShipDeath, PenaltiesAndRank) {
  ResetCombat();
  gLives = 4;
  gMainWeapon = 2;
  gMainWeaponPower[2] = 5;
  gSubWeapon1 = 1;
  gSubWeapon2 = 3;
  gActiveSubSlot = 1;
  gSubWeaponPower[3] = 6;
  gSubWeaponPower[1] = 6;
  gChargeWeapon = 1;
  gChargeWeaponPower[1] = 1;
  gSpeedLevel = 0;
  gStars = 7;
  gStageClearTimer = 40;
  gPowerRank = 150;
  gTimeRank = 100;
  gShieldState = ShieldStateUp;
  KillPlayer();
  EXPECT_EQ(gLives, 3);
  EXPECT_EQ(gMainWeaponPower[2], 3);
  EXPECT_EQ(gSubWeaponPower[3], 4);
  EXPECT_EQ(gSubWeaponPower[1], 6) << "the inactive sub weapon keeps its level";
  EXPECT_EQ(gChargeWeaponPower[1], 0);
  EXPECT_EQ(gSpeedLevel, 0);
  EXPECT_EQ(gStars, 0);
  EXPECT_EQ(gDeathTimer, 1);
  EXPECT_EQ(gStageClearTimer, 0);
  EXPECT_EQ(LiveEffectsOfType(EffectTypePlayerExplosion), 1);
  EXPECT_EQ(gSoundEffectRequests[SoundEffectPlayerDeath], 1);
  // Main now below 4 (-50) and charge below 4 (-30); three lives left cost nothing more.
  EXPECT_EQ(gPowerRank, 70);
  EXPECT_EQ(gTimeRank, 100);
  ConsumeShield();
  EXPECT_EQ(gShieldState, ShieldStateNone);

  KillPlayer();
  EXPECT_EQ(gLives, 3) << "a dying ship does not die again";
}

TEST(ShipDeath, LivesFloorAtZero) {
  ResetCombat();
  gLives = 0;
  KillPlayer();
  EXPECT_EQ(gLives, 0);
}

// ---- the coarse test in front of the circle tests ----

// Random actors with rotated and mirrored parts, boxes and body circles,
// and shots whose points (or one of their sweep samples) lie within a pixel
// or two of the edge of a circle or a box, so that hits and near misses
// both come up.
class CoarseShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCombat();
    gDeathTimer = 1;  // only the shots are under test
  }
  void TearDown() override {
    SetCoarseShotTest(true);
    PlaceView(0, 0);
    gDeathTimer = 0;
  }

  // Empty pools; every other case looks from elsewhere, so that actors may
  // lie far off the view as well as inside it.
  void StartCase(int n) {
    ClearAllPools();
    if (n % 2 == 0) {
      PlaceView(0, 0);
    } else {
      PlaceView(Real(-1100, 700), Real(-1100, 700));
    }
  }

  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }

  void RandomCircles(int16_t (&radius)[6], int16_t (&dx)[6], int16_t (&dy)[6]) {
    for (int k = 0; k < 6; ++k) {
      radius[k] = static_cast<int16_t>(Pick(0, 3) == 0 ? 0 : Pick(-2, 18));
      dx[k] = static_cast<int16_t>(Pick(-30, 30));
      dy[k] = static_cast<int16_t>(Pick(-30, 30));
    }
  }

  void RandomPart(ActorPart* parts, short index, const Actor& a) {
    InitPart(parts, index, 0, 0, 0, 0, 0);
    ActorPart& p = parts[index];
    static constexpr int16_t kKinds[] = {HitKindNone, HitKindShootableHarmful, HitKindShootableOnly,
                                         HitKindHarmfulOnly, HitKindSolidBox, HitKindPushBox};
    p.state = Pick(0, 5) == 0 ? 3 : 2;
    p.posX = a.posX + Real(-50, 50);
    p.posY = a.posY + Real(-50, 50);
    p.angle = static_cast<int16_t>(Pick(0, 1023));
    p.facingSign = static_cast<int16_t>(Pick(0, 1) == 0 ? 1 : -1);
    p.drawOffsetY = static_cast<int16_t>(Pick(-12, 12));
    p.frame = Pick(0, 6) == 0 ? -1 : 0;
    p.hitPoints = p.maxHitPoints = Pick(0, 3) == 0 ? -1 : Pick(0, 40);
    p.hitKind = kKinds[Pick(0, 5)];
    RandomCircles(p.hitRadius, p.hitOffsetX, p.hitOffsetY);
    if (p.hitKind == HitKindSolidBox || p.hitKind == HitKindPushBox) {
      SetPartSolidBox(parts, index, static_cast<short>(Pick(1, 30)), static_cast<short>(Pick(1, 30)));
      if (Pick(0, 1) == 0) p.hitKind = HitKindPushBox;
    }
  }

  void RandomActor() {
    Actor& a = MakeActor(gActorPoolA, 0, Real(60, 580), Real(40, 360), 0, 0);
    a.hitPoints = a.maxHitPoints = Pick(0, 3) == 0 ? -1 : Pick(0, 60);
    a.angle = static_cast<int16_t>(Pick(0, 1023));
    a.facingSign = static_cast<int16_t>(Pick(0, 1) == 0 ? 1 : -1);
    a.drawOffsetY = static_cast<int16_t>(Pick(-12, 12));
    a.hitKind = static_cast<int16_t>(Pick(0, 3));
    a.cullMarginX = a.cullMarginY = -1;
    RandomCircles(a.hitRadius, a.hitOffsetX, a.hitOffsetY);
    a.partCount1 = static_cast<int16_t>(Pick(0, 6));
    a.partCount2 = static_cast<int16_t>(Pick(0, 6));
    for (short i = 0; i < a.partCount1; ++i) RandomPart(a.parts1, i, a);
    for (short i = 0; i < a.partCount2; ++i) RandomPart(a.parts2, i, a);
    // Now and then a part flung out of all reach, which leaves only the
    // exact test to tell for the whole actor.
    if (a.partCount2 > 0 && Pick(0, 15) == 0) a.parts2[0].posY = std::numeric_limits<double>::infinity();
  }

  // A spot just inside or just outside one of the actor's circles or boxes.
  void EdgeSpot(double radius, double& x, double& y) {
    Actor& a = gActorPoolA[0];
    const int which = Pick(0, 12);
    ActorPart* parts = Pick(0, 1) == 0 ? a.parts1 : a.parts2;
    const int count = parts == a.parts1 ? a.partCount1 : a.partCount2;
    if (which == 0 || count == 0) {
      const short c = static_cast<short>(Pick(0, 5));
      GetActorHitCircleCentre(gActorPoolA, 0, c, x, y);
      radius += a.hitRadius[c];
    } else {
      const short i = static_cast<short>(Pick(0, count - 1));
      const ActorPart& p = parts[i];
      if (p.hitKind == HitKindSolidBox || p.hitKind == HitKindPushBox) {
        // On the box's edge, grown by the test's one pixel.
        x = p.posX + (Pick(0, 1) == 0 ? p.hitOffsetX[0] - 1 : p.hitOffsetX[1] + 1) + Real(-1.5, 1.5);
        y = p.posY + Real(p.hitOffsetY[0] - 2, p.hitOffsetY[1] + 2);
        return;
      }
      const short c = static_cast<short>(Pick(0, 5));
      GetPartHitCircleCentre(parts, i, c, x, y);
      radius += p.hitRadius[c];
    }
    const double turn = Real(0, 6.283185307179586);
    const double distance = radius + Real(-1.5, 1.5);
    x += distance * std::cos(turn);
    y += distance * std::sin(turn);
  }

  void RandomShot(short slot) {
    PlayerShot& s = MakeShot(slot, 0, 0, Pick(1, 30), 0);
    s.angle = static_cast<int16_t>(Pick(0, 1023));
    s.speed = Pick(0, 2) == 0 ? 0 : Real(0, 40);
    s.hitPointCount = static_cast<int16_t>(Pick(0, 9));
    s.vanishOnHit = static_cast<uint8_t>(Pick(0, 1));
    s.piercing = static_cast<uint8_t>(Pick(0, 3) == 0);
    s.counter2 = static_cast<int16_t>(Pick(0, 6));
    s.passThroughKills = static_cast<uint8_t>(Pick(0, 1));
    s.targetSearchMode = static_cast<int16_t>(Pick(0, 2) == 0 ? Pick(1, 10) : 0);
    s.posX = Real(0, 640);
    s.posY = Real(0, 400);
    s.targetX = Real(0, 640);
    s.targetY = Real(0, 400);
    const double ux = std::cos(static_cast<double>(s.angle));
    const double uy = std::sin(static_cast<double>(s.angle));
    for (int k = 0; k < 8; ++k) {
      s.hitRadius[k] = static_cast<int16_t>(Pick(0, 4) == 0 ? 0 : Pick(1, 16));
      double x = 0;
      double y = 0;
      EdgeSpot(s.hitRadius[k], x, y);
      // Sometimes it is a sweep sample that lands on the edge, not the point.
      const double s2 = s.hitRadius[k] + 8.0;
      if (s.speed > s2 && Pick(0, 1) == 0) {
        const double back = s.speed - Pick(0, static_cast<int>(s.speed / s2)) * s2;
        x += back * ux;
        y += back * uy;
      }
      s.hitX[k] = static_cast<int16_t>(std::lround(x));
      s.hitY[k] = static_cast<int16_t>(std::lround(y));
    }
  }

  struct World {
    Actor actor;
    PlayerShot shots[kPlayerShotCount];
    int score;
    short unlock;
  };
  static void Save(World& w) {
    std::memcpy(&w.actor, &gActorPoolA[0], sizeof w.actor);
    std::memcpy(w.shots, gPlayerShots, sizeof w.shots);
    w.score = gScore;
    w.unlock = gUnlockCode;
  }
  static void Restore(const World& w) {
    std::memcpy(&gActorPoolA[0], &w.actor, sizeof w.actor);
    std::memcpy(gPlayerShots, w.shots, sizeof w.shots);
    gScore = w.score;
    gUnlockCode = w.unlock;
  }
  static bool Same(const World& a, const World& b) {
    return std::memcmp(&a.actor, &b.actor, sizeof a.actor) == 0 &&
           std::memcmp(a.shots, b.shots, sizeof a.shots) == 0 && a.score == b.score && a.unlock == b.unlock;
  }

  std::mt19937 rng_{20240917u};
};

// Whatever the coarse test rejects, the exact test alone would not hit;
// and with the coarse test on, shots, actor, parts, score and the homing
// targets come out bit for bit as with the exact test alone.
TEST_F(CoarseShotTest, NeverRejectsAHitAndChangesNothing) {
  int rejected = 0;
  int hits = 0;
  constexpr int kCases = 4000;
  for (int n = 0; n < kCases; ++n) {
    StartCase(n);
    RandomActor();
    // One shot in each quarter of the slots, in slot order.
    short slots[4];
    for (int i = 0; i < 4; ++i) {
      slots[i] = static_cast<short>(Pick(i * kPlayerShotCount / 4, (i + 1) * kPlayerShotCount / 4 - 1));
      RandomShot(slots[i]);
    }
    World start;
    Save(start);
    for (const short slot : slots) {
      Restore(start);
      const bool reach = CanShotReachActor(gActorPoolA, slot, 0);
      rejected += reach ? 0 : 1;
      SetCoarseShotTest(false);
      TestShotVsActor(gActorPoolA, slot, 0);
      World exact;
      Save(exact);
      const bool hit = !Same(start, exact) &&
                       (gPlayerShots[slot].state != 2 || gPlayerShots[slot].sparkPending != 0 ||
                        std::memcmp(&start.actor, &exact.actor, sizeof exact.actor) != 0 ||
                        start.score != exact.score);
      Restore(start);
      SetCoarseShotTest(true);
      TestShotVsActor(gActorPoolA, slot, 0);
      World coarse;
      Save(coarse);
      ASSERT_TRUE(Same(exact, coarse)) << "case " << n << " shot " << slot;
      if (hit) {
        ++hits;
        ASSERT_TRUE(reach) << "case " << n << " shot " << slot << " was rejected but hits";
      }
    }
    // All four shots through the pass, which shares the placed circles.
    Restore(start);
    SetCoarseShotTest(false);
    CollideActor(gActorPoolA, 0);
    World exact;
    Save(exact);
    Restore(start);
    SetCoarseShotTest(true);
    CollideActor(gActorPoolA, 0);
    World coarse;
    Save(coarse);
    ASSERT_TRUE(Same(exact, coarse)) << "case " << n;
  }
  // The placements must have tried the test both ways.
  EXPECT_GT(rejected, kCases / 4);
  EXPECT_GT(hits, kCases / 4);
}

// A pool's actors one after another, as the actor walk meets them: the
// shots are sorted once for all of them, and a shot spent on one actor is
// gone for the next. Shots, actors, parts and score come out bit for bit as
// with the exact test alone.
TEST_F(CoarseShotTest, PoolPassMatchesTheExactTest) {
  constexpr short kActors = 4;
  constexpr int kShotsPerActor = 5;
  struct Pass {
    Actor actors[kActors];
    PlayerShot shots[kPlayerShotCount];
    int score;
    short unlock;
  };
  // Large: kept off the stack.
  static Pass start, exact, coarse;
  const auto save = [](Pass& p) {
    std::memcpy(p.actors, gActorPoolA, sizeof p.actors);
    std::memcpy(p.shots, gPlayerShots, sizeof p.shots);
    p.score = gScore;
    p.unlock = gUnlockCode;
  };
  const auto restore = [](const Pass& p) {
    std::memcpy(gActorPoolA, p.actors, sizeof p.actors);
    std::memcpy(gPlayerShots, p.shots, sizeof p.shots);
    gScore = p.score;
    gUnlockCode = p.unlock;
  };
  const auto run = [&](bool coarseTest, Pass& out) {
    restore(start);
    SetCoarseShotTest(coarseTest);
    short shotEnd = -1;
    for (short slot = 0; slot < kActors; ++slot) CollideActorWithShotsBelow(gActorPoolA, slot, shotEnd);
    save(out);
  };
  constexpr int kCases = 500;
  int changed = 0;
  for (int n = 0; n < kCases; ++n) {
    StartCase(n);
    short slots[kPlayerShotCount];
    for (short i = 0; i < kPlayerShotCount; ++i) slots[i] = i;
    std::shuffle(std::begin(slots), std::end(slots), rng_);
    // Each actor is made in slot 0 with its shots around it, then moved up.
    int used = 0;
    for (short k = kActors - 1; k >= 0; --k) {
      RandomActor();
      for (int i = 0; i < kShotsPerActor; ++i) RandomShot(slots[used++]);
      if (k > 0) std::memcpy(&gActorPoolA[k], &gActorPoolA[0], sizeof(Actor));
    }
    save(start);
    run(false, exact);
    run(true, coarse);
    ASSERT_EQ(std::memcmp(&exact, &coarse, sizeof exact), 0) << "case " << n;
    changed += std::memcmp(&start, &exact, sizeof exact) != 0 ? 1 : 0;
  }
  EXPECT_GT(changed, kCases / 4);
}

}  // namespace
