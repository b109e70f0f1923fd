// The player's shot pool and the weapon driver: which weapon fires, into
// which slots, with which shot types, angles, positions and power tiers.
#pragma once

#include <cstdint>

// Only state 2 or more is drawn.
enum ShotState : int {
  ShotStateFree = 0,
  ShotStateSpawned = 1,  // the type handler completes it on its first call
  ShotStateFlying = 2,
  ShotStateVanishing = 3,
};

// One player projectile. Plain data: the pools are cleared with memset.
struct PlayerShot {
  int32_t state;          // ShotState; only flying shots hit
  int32_t damage;         // below 1 hits nothing
  int32_t tier;           // power tier at spawn, 0..2
  int32_t imageTier;      // image row: type x 36 + imageTier x 12 + frame
  int32_t age;            // 0 at spawn: neither drawn nor able to hit
  int32_t type;           // ShotType
  int16_t subState;       // turned into its explosion once
  int16_t angle;          // drawing angle; the hit test sweeps along it
  int16_t heading;        // direction of movement
  int16_t hitRadius[8];
  int16_t hitX[8];
  int16_t hitY[8];
  int16_t hitPointCount;
  double posX, posY;
  double velX, velY;      // without the scroll step
  double speed;
  double aux1, aux2, aux3, aux4;
  int16_t counter0, counter1, counter2;  // counter2 gates a piercing shot's hits
  int16_t animFrame;      // 4 at spawn, vanish frames 8..11, negative not drawn
  int16_t blend;          // 1 additive with alpha
  int16_t alpha;
  double scale;
  double offsetX, offsetY;  // muzzle flash position relative to the ship
  int16_t flashAngle;
  int16_t flashFrame;     // drawn while below 4; 100 = no flash
  uint8_t passThroughKills;
  uint8_t sparkPending;
  uint8_t vanishStarted;
  int16_t targetSearchMode;  // odd: searching (1 any, 3/5/7/9 a quadrant); next even: found
  double targetX, targetY;
  uint8_t vanishOnHit;
  uint8_t piercing;
  int16_t cullMargin;
  int16_t drawMargin;
  int16_t work;           // the wall crawler's airborne frame count
};

constexpr int kPlayerShotCount = 139;
// 0-63 main weapon, 64-127 sub weapons, 128-135 charge weapons, 138 the
// shield burst. Only the special slots cancel enemy bullets.
constexpr int kSubShotFirst = 64;
constexpr int kSpecialShotFirst = 128;
constexpr int kShieldBurstSlot = 138;

// 7 down to 1: just broken, the ship cannot be hit.
enum ShieldState : short {
  ShieldStateNone = 0,
  ShieldStateBroken = 7,
  ShieldStateUp = 8,
};

constexpr short kMaxWeaponPower = 8;
constexpr short kMaxWeaponExperience = 3000;
constexpr int kMainWeaponCount = 4;
constexpr int kSubWeaponCount = 6;
constexpr int kChargeWeaponCount = 3;

extern PlayerShot gPlayerShots[kPlayerShotCount];
// Counts the shot walks and the spawns, the only steps that move a shot or
// set one flying: what the collision pass keeps of the flying shots holds
// while this stands still.
extern uint32_t gShotMoves;
// 8 while SHOT is held, then counting down; main and sub weapons fire while it is not 0.
extern short gFireLatch;
extern short gMainWeaponCooldown;
extern short gSubWeaponCooldown;
extern short gBladeTimer;

// The chosen weapons' power level and reserve. A choice outside its range
// (a corrupt replay can carry one) has neither: null.
short* MainWeaponPowerOrNull();
short* MainWeaponExperienceOrNull();
short* ActiveSubWeaponPowerOrNull();
short* ActiveSubWeaponExperienceOrNull();
short* ChargeWeaponPowerOrNull();
short* ChargeWeaponExperienceOrNull();
// gSubWeapon1 or gSubWeapon2 by gActiveSubSlot.
short ActiveSubWeapon();
// Level / 4: 0 for levels 0-3, 1 for 4-7, 2 at 8. 0 for a null level.
short PowerTier(const short* power);

// Fills a slot whatever it holds; velocity and speed are left to the type.
void SpawnPlayerShot(short slot, int type, int angle, int tier, double x, double y,
                     short flashFlag);
short IsShotSlotFree(short slot);

// Once per stage frame while the ship is controllable.
void RunPlayerWeapons();
void UpdatePlayerShots();
void UpdateWeaponController();
void FireMainWeapon();
void FireSubWeapon();
void FireChargeWeapon();

// Steps the shot types share.
void StepShotMuzzleFlash(short slot);
void StepShotVanish(short slot, int rate);
