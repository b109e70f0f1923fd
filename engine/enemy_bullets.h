// The enemy-bullet pool: spawning from the bottom and the top, binding to
// the part that fires, the shared mover and the walk, the bullet types every
// stage shares, and the laser protocol between an emitter part and its
// bullets.
#pragma once

#include <cstdint>

#include "engine/actors.h"

// One enemy projectile. Plain data: the pools are cleared with memset.
struct EnemyBullet {
  int32_t state;          // BulletState
  int32_t type;           // BulletType; image strip type x 12 + frame
  int32_t age;            // 0 at spawn: takes part in no collision
  int16_t heading;        // direction of movement
  int16_t angle;          // drawing angle; also turns the hit-point offsets
  double posX, posY;
  double speed;
  double velX, velY;      // without the scroll step
  int16_t hitRadius[4];   // -1: no such point
  double pointX[4], pointY[4];              // placed by the walk
  double pointOffsetX[4], pointOffsetY[4];  // along and across angle
  uint8_t harmful;        // 0: decoration, never hits and survives the shockwave
  uint8_t passesWalls;
  int16_t animFrame;      // flying 4..7, vanishing 8..11, negative no sprite
  int16_t work0, work1;
  double aux1, aux2;
  double muzzleX, muzzleY;            // bound types: the owner part's muzzle
  double muzzleAlong, muzzleAcross;   // muzzle offset from the part
  int16_t ownerSlot;
  int16_t ownerPart;      // -1: not bound
  Actor* ownerPool;
  ActorPart* ownerParts;  // parts1 or parts2 of the owner
  int16_t blend;          // 1 additive with alpha
  int16_t rotates;        // 1 drawn rotated by angle
  int16_t alpha;          // drawn only above 0; a beam's brightness is its magnitude
  int16_t scale;          // percent
  double beamTipX, beamTipY;  // -9999: no beam
  int16_t beamImage;      // gLaserImages index; -1 none
  int16_t beamHalfWidth;  // charge particle and ring keep their last frame here
  double flashX, flashY;  // muzzle flash; a beam segment keeps the muzzle here
  int16_t flashAngle;
  int16_t flashFrame;     // 0..3 drawn; 99 or 100 for types without a flash
  int16_t cullMargin;
  int16_t drawMargin;
  uint8_t collides;       // 0: skipped by the collision pass entirely
};

// Only state 2 or more is drawn.
enum BulletState : int {
  BulletStateFree = 0,
  BulletStateSpawned = 1,  // the type handler completes it on its first call
  BulletStateFlying = 2,
  BulletStateVanishing = 3,
  BulletStateBurningOut = 4,  // a stage's flame after it vanished: it drifts on and flares out
};

enum BulletType : int {
  BulletTypeSmallRound = 0,
  BulletTypePointed = 1,
  BulletTypeRound = 2,
  BulletTypeTwin = 3,
  BulletTypeLarge = 4,
  BulletTypeTrailSpark = 5,
  BulletTypeHoming = 6,
  BulletTypeTrailSpark2 = 7,
  BulletTypeWideLaserWarning = 8,
  BulletTypeWideLaserBeam = 9,
  BulletTypeLaserWarning = 10,
  BulletTypeLaserBeam = 11,
  BulletTypeLaserCharge = 12,
  BulletTypeLaserMuzzleRing = 13,
  BulletTypePartFollower = 14,
  BulletTypeShard = 15,
  BulletTypeWorldFixed = 16,
};

constexpr int kEnemyBulletCount = 256;

extern EnemyBullet gEnemyBullets[kEnemyBulletCount];

short FindFreeBulletSlot();
short FindFreeBulletSlotFromTop();
// The slot, or -1 when the pool is full or, with onScreenOnly 1, the point
// is not strictly inside the visible 640x400 screen.
short SpawnEnemyBullet(int type, int angle, double speed, double x, double y, short onScreenOnly);
// From the top, so that a trail is updated after the bullet that left it.
short SpawnEnemyBulletFromTop(int type, int angle, double speed, double x, double y,
                              short onScreenOnly);
// Ties a just-spawned bullet to the part that fired it; a slot of -1 (a
// failed spawn) is left alone.
void BindBulletToPart(short slot, short ownerSlot, short ownerPart, double muzzleAlong,
                      double muzzleAcross, Actor* ownerPool, ActorPart* ownerParts, short work0);

// The part a bound bullet belongs to; an unbound one is freed instead of
// reading past its owner, and null comes back.
ActorPart* OwnerPartOrFree(EnemyBullet& b);
// Steps the bullet types of every stage share.
void SetVelocity(EnemyBullet& b, int angle, double speed);
// More than 60 px outside the view: a bullet set up there frees itself.
bool IsFarOffView(const EnemyBullet& b);
// Bullets move with the screen.
void MoveWithScreen(EnemyBullet& b);
// The move this frame, scroll included, against the terrain.
bool HitsWallMovingWithScreen(const EnemyBullet& b);
bool HitsWallMovingInWorld(const EnemyBullet& b);
// Flying frames 4 to 7, one step every third frame of age.
void StepFlyingFrames(EnemyBullet& b);
// Frames 8 to 11, then the slot is free.
void StepVanish(EnemyBullet& b);
// A stage's own bullet with its set-up and flight: set up on its first
// call (freed there when far off the view, else its shot sound), then it
// flies in state 2 (the first call included) and vanishes in state 3.
void RunOwnBullet(EnemyBullet& b, void (*setUp)(EnemyBullet&), void (*fly)(EnemyBullet&),
                  short sound);

// A puff that keeps its place on the screen and ages through its frames:
// set up with hit radius 4, additive, no muzzle flash (freed at once far
// off the view), one frame step every ageStep frames, harmless from
// firstHarmlessFrame on, freed past lastFrame; cancelled, it is freed.
struct PuffSteps {
  int16_t drawMargin;
  int16_t ageStep;
  int16_t firstHarmlessFrame;
  int16_t lastFrame;
};
void RunScreenPuff(EnemyBullet& b, const PuffSteps& steps);

// The shared mover; sound -1 for none, upright 1 draws the sprite unrotated.
void RunGenericBullet(short slot, short hitRadius0, short sound, short upright);
// The shared mover with three hit points of radius 3 along the axis, at 0
// and 6 px before and behind (the twin bullet and the stages' double shots).
void RunTwinBullet(short slot, short sound);
void UpdateEnemyBullets();

// The generic bullet types (17 and above go through the per-stage dispatchers).
void PlainBullet(short slot);
void PointedBullet(short slot);
void RoundBullet(short slot);
void TwinBullet(short slot);
void LargeBullet(short slot);
void TrailSparkBullet(short slot);
void HomingBullet(short slot);
void TrailSpark2Bullet(short slot);
void LaserWarningBullet(short slot);
void WideLaserBeamBullet(short slot);
void LaserBeamBullet(short slot);
void LaserChargeBullet(short slot);
void LaserMuzzleRingBullet(short slot);
void PartFollowerBullet(short slot);
void ShardBullet(short slot);
void WorldFixedBullet(short slot);

// The laser bullets' steps, shared with the stage types that differ only
// in their look.
struct BeamLook {
  int16_t image;      // gLaserImages index
  int16_t halfWidth;
  int16_t hitRadius;
  int16_t drawMargin;
};
void RunBeamSegment(short slot, const BeamLook& look);
// firstFrame: the first of the particle's six frames (the ring's four)
// while its work0 is not negative.
void RunChargeParticle(short slot, short firstFrame);
void RunMuzzleRing(short slot, short firstFrame);

// The numbers of one laser emitter: the owner writes start into the part's
// command; warning while above switchValue, beam down to end, then rest.
// A start below the end counts up instead: warning while below
// switchValue, beam up to end, then rest.
struct LaserCycle {
  short start;
  short switchValue;
  short end;
  int warningType, beamType, chargeType, ringType;
  short sound;
  double muzzleAlong, muzzleAcross;
  short lineCullMargin;      // warning and beam segments; 0 keeps the spawn's
  short particleCullMargin;  // charge particles and rings; 0 keeps the spawn's
  // An emitter out of sight: no warning line, charge particles or muzzle
  // ring, and the part reports firing only once the beam runs.
  bool noWarning = false;
  // The beam's countdown steps only on even frame counts of the part, so
  // the beam lasts twice as long.
  bool beamStepsEverySecondFrame = false;
  // Warning and beam segments leave the muzzle at angle 0 (their flash
  // too); they take the part's angle as soon as they run.
  bool linesSpawnAtAngleZero = false;
};

// 120 / 70 / 0 with the generic laser bullets and sound.
LaserCycle CommonLaserCycle(double muzzleAlong, double muzzleAcross);
// The emitter's laser step, once per call of its part handler in its active
// state, after the part placed and aimed itself.
void RunLaserStep(Actor* pool, short slot, ActorPart* parts, short index, const LaserCycle& cycle);
