// Actor and part records, the four actor pools, their walk, part placement
// and the movement routines the type handlers share.
#pragma once

#include <cstdint>

#include "engine/angles.h"

enum ActorState : int {
  ActorStateFree = 0,
  ActorStateSpawned = 1,
  ActorStateActive = 2,
  ActorStateDestroyed = 3,
  ActorStateDying = 4,
};

// An odd kind touches the player; a kind not divisible by 3 takes shots.
enum HitKind : short {
  HitKindNone = 0,
  HitKindShootableHarmful = 1,
  HitKindShootableOnly = 2,
  HitKindHarmfulOnly = 3,
  HitKindSolidBox = 4,
  HitKindPushBox = 5,
};

// Blend value of a record drawn additively at full strength.
constexpr int16_t kAdditiveFullBlend = 511;

// A gun, leg, plate, core or emitter hanging from an actor (or from another
// part of the same array). What the walk, the placing and the contact tests
// read of every live part each frame fills the first two cache lines; the
// record is aligned to them so that no part straddles a third one.
struct alignas(64) ActorPart {
  int32_t state;
  int32_t frameCounter;
  int32_t kind;
  uint32_t facing;        // 0 normal, 2 mirrored, 1 turning
  int16_t angle;
  int16_t baseAngle;
  int32_t frame;          // -1: hidden and not collidable
  double recoil;
  double posX, posY;
  double offsetAlong, offsetAcross;
  int16_t facingSign;
  int16_t linkedPart;     // index in the same array; -1 hangs from the owner
  int16_t beamLength;
  int16_t beamLengthPrev;
  int16_t damageFlash;
  int16_t hitKind;
  int16_t drawOffsetY;
  int16_t beamCutAge;
  uint8_t beamCut;
  uint8_t beamDrawn;
  uint8_t beamFiring;
  uint8_t frameSet;
  int32_t hitPoints;
  int16_t hitRadius[6];   // box kinds keep their edges in entries 0 and 1
  int16_t hitOffsetX[6];
  int16_t hitOffsetY[6];
  int16_t variant;
  int16_t command;        // written by the owner
  // The rest is read by the kinds' own handlers.
  int32_t maxHitPoints;
  int32_t scoreValue;
  int32_t drawMarginX, drawMarginY;
  int16_t counter0, counter1;
  int16_t unlockValue;
  int16_t blend, brightness;
  double aux1, aux2, aux3, aux4;
};
static_assert(sizeof(ActorPart) == 192, "three cache lines a part");

constexpr int kParts1Count = 25;
constexpr int kParts2Count = 46;

struct Actor {
  int32_t state;
  int32_t frameCounter;
  int32_t type;           // negative: the walk frees the slot
  uint32_t facing;        // 0 faces left, 2 faces right, 1 turning
  uint8_t solid;          // pool B: blocks like terrain
  int32_t playerSideTimer;
  int32_t scoreValue;
  int16_t angle;
  int16_t angle2;
  int16_t groundAngle;
  double posX, posY;
  int32_t hitPoints;      // negative: cannot be damaged
  int32_t maxHitPoints;
  int32_t frame;          // -1: body not drawn, no contact damage
  double velX, velY;
  double speed;
  double groundSpeed;
  int16_t airFrames;
  int16_t heading;
  int16_t hitRadius[6];
  int16_t hitOffsetX[6];
  int16_t hitOffsetY[6];
  int16_t phase;
  int32_t counter0, counter1, counter2, counter3;
  double aux1, aux2;
  int16_t hitKind;
  int16_t facingSign;
  int32_t cullMarginX, cullMarginY;
  int32_t drawMarginX, drawMarginY;
  uint8_t cullWrapAware;
  int16_t damageFlash;
  double footHeight;
  int16_t partCount1, partCount2;
  ActorPart parts1[kParts1Count];  // drawn behind the body
  ActorPart parts2[kParts2Count];  // drawn in front of it
  int16_t drawOffsetY;
  double aux3, aux4;
  int16_t blend;
  int16_t brightness;
  int16_t spawnEdge;      // +1 leading edge, -1 trailing edge, 0 by code
  int16_t allowedEdge;
  int16_t param;
  int16_t rankAtSpawn;
};

// The four actor pools, walked D, C, B, A every frame:
// A: large enemies, turrets, hatches, bosses and invisible spawners; from
//    map codes 1-63 or SpawnActorA. Types 0-9 generic, 10-19 per stage.
// B: ordinary enemies, walkers, solid and waypoint blocks; from map codes
//    65-127 or SpawnActorB. Types 0-9 generic, 10-19 per stage. The
//    shockwave destroys them.
// C: destructible missiles, shells, bombs, torpedoes and grenades; from
//    SpawnActorC only. Eight generic types, none per stage. The shockwave
//    destroys them.
// D: background scenery; from SpawnActorD only, walked only where the
//    stage's traits say (stages 1, 5 and 6). Types 0-3 per stage.
// Pools A to C are destroyed whole once a boss is dead; D is not.
constexpr int kPoolACount = 64;
constexpr int kPoolBCount = 128;
constexpr int kPoolCCount = 64;
constexpr int kPoolDCount = 64;

extern Actor gActorPoolA[kPoolACount];
extern Actor gActorPoolB[kPoolBCount];
extern Actor gActorPoolC[kPoolCCount];
extern Actor gActorPoolD[kPoolDCount];
extern short gActiveBossType;

// Empties every pool of the stage: actors, items, popups, bullets, shots
// and effects, with the red flash and the shake.
void ClearAllPools();

// The walk.
void UpdateActors();
void UpdateActorPool(Actor* pool, short poolIndex, short count);

// Slots and spawning.
short FindFreeActorSlot(const Actor* pool, short count, short hint, short downward);
void ResetActor(Actor* pool, short slot, int type, short param);
void InitActorAt(Actor* pool, short slot, int type, double x, double y);
short SpawnActorA(double x, double y, int type, short angle, short hint, short exact);
short SpawnActorB(double x, double y, int type, short angle, short hint, short exact);
short SpawnActorC(double x, double y, int type, short angle);
short SpawnActorD(double x, double y, int type, short angle, short hint);
// A generator's first step: it frees its slot and takes the highest free one,
// reset as the same type at the same place and edge, so that what it spawns
// below itself runs from the next frame. The new slot, or -1 when there is
// none above the old one (the generator is then simply gone).
short MoveActorToTopSlot(Actor* pool, short count, short slot);

// What a type's set-up call gives its body; fields left out keep these
// values. Velocity, counters and parts stay the type's own business.
struct BodySetUp {
  int hitPoints = -1;  // base value through ScaleHitPoints; -1: cannot be damaged
  bool scores = true;  // false: shot down for no score
  short radius = 0;    // the first hit circle; 0: all six stay cleared
  short circleX = 0, circleY = 0;
  int16_t hitKind = HitKindShootableHarmful;
  int cullMarginX = 0, cullMarginY = 0;
  int drawMarginX = 0, drawMarginY = 0;
  int frame = 0;                   // -1: body not drawn
  bool keepsFrameCounter = false;  // true: counts on from the spawn
};

// Active from the next call, with the body as given.
void SetUpBody(Actor* pool, short slot, const BodySetUp& body);

// Parts.
void InitPart(ActorPart* parts, short index, int kind, double offsetAlong, double offsetAcross,
              short angle, int frame);
// The number of entries of the owner's array that parts is (25 or 46):
// a part's link is an index into its own array.
short PartArraySize(const Actor& owner, const ActorPart* parts);
// size: the entries of the array parts is; a link outside it never waits.
bool IsPartLinkReady(const ActorPart* parts, short index, short size);
// Where a part sits on its owner, recoil included; false while turning,
// when it sits on the owner's axis and nothing more applies. This and the
// two placing calls below are always inline: every live part of every actor
// runs them each frame, and a call would cost more than the work.
[[gnu::always_inline]] inline bool PartTargetOnOwner(const Actor& owner, const ActorPart& p,
                                                     short extraAngle, double& x, double& y) {
  if (p.facing == 1) {
    RotateOffsetXY(owner.posX, owner.posY, 0, p.offsetAcross, owner.angle, x, y);
    return false;
  }
  const double along = p.facing == 2 ? -p.offsetAlong : p.offsetAlong;
  const int a = WrapAngle(p.angle + extraAngle);
  double onX;
  double onY;
  RotateOffsetXY(owner.posX, owner.posY, along, p.offsetAcross, owner.angle, onX, onY);
  x = onX - p.recoil * gCosineTable[a];
  y = onY - p.recoil * gSineTable[a];
  return true;
}
// The part takes on the given state (its frame count restarts when that is
// a change, and only an active part keeps firing); 0 once it is free.
inline short CopyPartState(int32_t state, ActorPart& p) {
  if (p.state != state) p.frameCounter = 0;
  p.state = state;
  if (state != ActorStateActive) p.beamFiring = 0;
  return state != ActorStateFree ? 1 : 0;
}
[[gnu::always_inline]] inline void PlacePartOnOwner(Actor* pool, short slot, ActorPart* parts,
                                                    short index, short extraAngle) {
  ActorPart& p = parts[index];
  PartTargetOnOwner(pool[slot], p, extraAngle, p.posX, p.posY);
}
void EasePartOnOwner(Actor* pool, short slot, ActorPart* parts, short index, double divisor,
                     short extraAngle);
[[gnu::always_inline]] inline short SyncPartToOwner(Actor* pool, short slot, ActorPart* parts,
                                                    short index, short copyFacing) {
  const Actor& owner = pool[slot];
  ActorPart& p = parts[index];
  p.facing = copyFacing == 1 ? owner.facing : 0;
  PlacePartOnOwner(pool, slot, parts, index, 0);
  return CopyPartState(owner.state, p);
}
// EasePartOnOwner, then the state copy of SyncPartToOwner (same result).
short EaseSyncPartToOwner(Actor* pool, short slot, ActorPart* parts, short index, double divisor,
                          short copyFacing);
short SyncPartToPart(ActorPart* parentParts, short parentIndex, ActorPart* parts, short index);

// Poses and angles.
int ClampAngleToArc(int angle, int from, int to, int base);
void UpdatePlayerSideTimer(Actor* pool, short slot);
void UpdateTurnPose(Actor* pool, short slot);
void WrapActorVertically(Actor* pool, short slot);

// Movement routines for type handlers, once per frame.
void WalkOnFloor(Actor* pool, short slot, short turnStep);
void WalkOnCeiling(Actor* pool, short slot, short turnStep);
void StepWithGravity(Actor* pool, short slot, short turnFlag, short upwardFlag);
bool IsOnMatchingCurrent(Actor* pool, short slot, short currentKind, short ceilingFlag);
void StopOnMatchingCurrent(Actor* pool, short slot, short currentKind, short ceilingFlag);
void HomeTowardPlayer(Actor* pool, short slot, short step);
void TurnAwayFromScreenMiddle(Actor* pool, short slot, short step);
void ApproachTargetY(Actor* pool, short slot, double targetY, short upwardFlag, double maxSpeed,
                     double divisor);

// Small steps the enemy and projectile handlers share.
void CountFramesOnScreen(Actor& a);
bool IsRankTiming(const Actor& a, short period, short at);
void TestTerrainEdge(Actor& a, double oldX, double oldY);
void TestTerrainAndSolids(Actor& a, double oldX, double oldY);
bool DieWithTinyExplosion(Actor& a);
bool DieWithSmallExplosion(Actor& a);
void Weave(Actor& a);
// The first point of the rim of hit circle 0 (left, right, top, bottom)
// whose move touches terrain turns the heading about that surface and puts
// the actor back where it was; true when it bounced.
bool BounceOffTerrainRim(Actor& a, double oldX, double oldY);
// Velocity from the speed along the heading, then one step of it through
// the world (without the scroll).
void FlyAlongHeading(Actor& a);
// Walkers walk in from 30 px beyond the screen edge nearer to x.
double NearerEdgeEntryX(double x);
// Walkers that keep 240 px beside the player at up to topSpeed: aux1 is the
// x they walk to, counter0 above 0 (firing) brakes them, and after 600
// frames counter1 picks the way they leave (1 left, 2 right).
void SteerBesidePlayer(Actor& a, double topSpeed);
// A walker's gun (its angle) mirrored across the vertical when it points
// to the side the walker does not face.
void KeepGunOnFacingSide(Actor& a);
