/*
 * Builds the handler tables that a record's type selects for each actor pool, each part kind and
 * each enemy-bullet type, plus the small dispatchers that fill the per-stage slots. Fixed types
 * point straight at their handler. Per-stage slots point at a dispatcher. On every call, the
 * dispatcher looks up the current stage's column in gStageHandlerGrids and runs whatever that
 * stage placed there. Unused slots hold EmptyTypeHandler, so no entry in these tables is null;
 * nulls occur only in the stage grids, where the dispatchers skip them.
 */
#include "engine/handler_tables.h"

#include "core/game_state.h"
#include "engine/enemy_bullets.h"
#include "engine/missiles.h"
#include "engine/part_kinds.h"
#include "engine/pool_a_actors.h"
#include "engine/pool_b_actors.h"
#include "engine/stage_traits.h"

// Each table entry below takes whichever overload matches its slice's pointer type, so the part
// slice gets the four-argument form.
void EmptyTypeHandler(short) {}
void EmptyTypeHandler(Actor*, short, ActorPart*, short) {}

// The braced lists fill poolA, poolB, poolC, poolD and parts in declaration order. They must hold
// exactly 20, 20, 8, 16 and 32 entries, because a short list would leave the tail null and
// GetActorHandler would then return it.
ActorHandlerTable gActorHandlerTable = {
    // Pool A: 0-9 the same on every stage, 10-19 per stage.
    {FloorTurret, CeilingTurret, FloorHatch, CeilingHatch, HatchFighterLeft, HatchFighterRight,
     SwooperSpawner, WaveFlyerSpawner, ItemCarrier, FormationLeader, DispatchPoolAType10,
     DispatchPoolAType11, DispatchPoolAType12, DispatchPoolAType13, DispatchPoolAType14,
     DispatchPoolAType15, DispatchPoolAType16, DispatchPoolAType17, DispatchPoolAType18,
     DispatchPoolAType19},
    // Pool B: likewise.
    {FloorWalker, CeilingWalker, FloorWalkerFromBehind, CeilingWalkerFromBehind, Swooper,
     WaveFlyer, FormationEscort, Interceptor, HomingFlyer, AmbushDasher, DispatchPoolBType10,
     DispatchPoolBType11, DispatchPoolBType12, DispatchPoolBType13, DispatchPoolBType14,
     DispatchPoolBType15, DispatchPoolBType16, DispatchPoolBType17, DispatchPoolBType18,
     DispatchPoolBType19},
    // Pool C: no per-stage types; type 1 is never spawned.
    {HomingMissile, EmptyTypeHandler, LevellingMissile, ArtilleryShell, TargetMissile, TimedBomb,
     Torpedo, Grenade},
    // Pool D: 0-3 per stage, the rest empty.
    {DispatchPoolDType0, DispatchPoolDType1, DispatchPoolDType2, DispatchPoolDType3,
     EmptyTypeHandler, EmptyTypeHandler, EmptyTypeHandler, EmptyTypeHandler, EmptyTypeHandler,
     EmptyTypeHandler, EmptyTypeHandler, EmptyTypeHandler, EmptyTypeHandler, EmptyTypeHandler,
     EmptyTypeHandler, EmptyTypeHandler},
    // Part kinds: 0-1 the generic legs, 2-31 per stage.
    {FloorLegOrRotorPart, CeilingLegPart, DispatchPartKind2, DispatchPartKind3,
     DispatchPartKind4, DispatchPartKind5, DispatchPartKind6, DispatchPartKind7,
     DispatchPartKind8, DispatchPartKind9, DispatchPartKind10, DispatchPartKind11,
     DispatchPartKind12, DispatchPartKind13, DispatchPartKind14, DispatchPartKind15,
     DispatchPartKind16, DispatchPartKind17, DispatchPartKind18, DispatchPartKind19,
     DispatchPartKind20, DispatchPartKind21, DispatchPartKind22, DispatchPartKind23,
     DispatchPartKind24, DispatchPartKind25, DispatchPartKind26, DispatchPartKind27,
     DispatchPartKind28, DispatchPartKind29, DispatchPartKind30, DispatchPartKind31},
};

// Indexed by bullet type. Types 8 and 10 share one handler, and entries 17 to 26 must stay in step
// with the BULLET_DISPATCHER numbers.
const ActorHandler gBulletHandlers[kBulletHandlerCount] = {
    PlainBullet, PointedBullet, RoundBullet, TwinBullet, LargeBullet, TrailSparkBullet,
    HomingBullet, TrailSpark2Bullet, LaserWarningBullet, WideLaserBeamBullet,
    LaserWarningBullet, LaserBeamBullet, LaserChargeBullet, LaserMuzzleRingBullet,
    PartFollowerBullet, ShardBullet, WorldFixedBullet, DispatchBulletType17,
    DispatchBulletType18, DispatchBulletType19, DispatchBulletType20, DispatchBulletType21,
    DispatchBulletType22, DispatchBulletType23, DispatchBulletType24, DispatchBulletType25,
    DispatchBulletType26,
};

// Each pool is checked against its own count, so a type valid in pool A, such as 15, yields null
// in pool C, whose slice ends at 7.
ActorHandler GetActorHandler(short poolIndex, int type) {
  if (type < 0) return nullptr;
  switch (poolIndex) {
    case 0: return type < kPoolAHandlerCount ? gPoolAHandlers[type] : nullptr;
    case 1: return type < kPoolBHandlerCount ? gPoolBHandlers[type] : nullptr;
    case 2: return type < kPoolCHandlerCount ? gPoolCHandlers[type] : nullptr;
    case 3: return type < kPoolDHandlerCount ? gPoolDHandlers[type] : nullptr;
    default: return nullptr;
  }
}

namespace {

// The choice is made anew on every call; a stage number outside 1-7 calls nothing.
void RunStageHandlers(const StageActorHandlers (&row)[7], short slot) {
  const int column = CurrentStageColumn();
  if (column < 0) return;
  const StageActorHandlers& entry = row[column];
  if (entry.first != nullptr) entry.first(slot);
  // The second runs even when the first has freed the record.
  if (entry.second != nullptr) entry.second(slot);
}

// The bullet form runs a single handler per stage instead of a pair.
void RunStageHandler(const ActorHandler (&row)[7], short slot) {
  const int column = CurrentStageColumn();
  if (column >= 0 && row[column] != nullptr) row[column](slot);
}

// The part form passes all four arguments unchanged to the stage's handler.
void RunStagePartHandler(const PartHandler (&row)[7], Actor* pool, short slot, ActorPart* parts,
                         short index) {
  const int column = CurrentStageColumn();
  if (column >= 0 && row[column] != nullptr) row[column](pool, slot, parts, index);
}

}  // namespace

// Each dispatcher's row comes from its own number, so name and row cannot drift apart.
#define POOL_A_DISPATCHER(n) \
  void DispatchPoolAType##n(short slot) { RunStageHandlers(gPoolAStageHandlers[n - 10], slot); }
// Pool B uses the same offset of 10, so DispatchPoolBType13 reads row 3.
#define POOL_B_DISPATCHER(n) \
  void DispatchPoolBType##n(short slot) { RunStageHandlers(gPoolBStageHandlers[n - 10], slot); }
// Pool D's per-stage types start at 0, so the type is the row.
#define POOL_D_DISPATCHER(n) \
  void DispatchPoolDType##n(short slot) { RunStageHandlers(gPoolDStageHandlers[n], slot); }
// Part kinds start at 2, so DispatchPartKind31 reads row 29, the last of the grid's 30 rows.
#define PART_DISPATCHER(n)                                                               \
  void DispatchPartKind##n(Actor* pool, short slot, ActorPart* parts, short index) {    \
    RunStagePartHandler(gPartStageHandlers[n - 2], pool, slot, parts, index);           \
  }
// Bullet types start at 17, so DispatchBulletType26 reads row 9, the last of 10.
#define BULLET_DISPATCHER(n) \
  void DispatchBulletType##n(short slot) { RunStageHandler(gBulletStageHandlers[n - 17], slot); }

// The expansions cover 10-19, 10-19, 0-3, 2-31 and 17-26, matching the grid row counts exactly.
// Adding a per-stage slot means growing the grid, the table and this list together.
POOL_A_DISPATCHER(10)
POOL_A_DISPATCHER(11)
POOL_A_DISPATCHER(12)
POOL_A_DISPATCHER(13)
POOL_A_DISPATCHER(14)
POOL_A_DISPATCHER(15)
POOL_A_DISPATCHER(16)
POOL_A_DISPATCHER(17)
POOL_A_DISPATCHER(18)
POOL_A_DISPATCHER(19)

POOL_B_DISPATCHER(10)
POOL_B_DISPATCHER(11)
POOL_B_DISPATCHER(12)
POOL_B_DISPATCHER(13)
POOL_B_DISPATCHER(14)
POOL_B_DISPATCHER(15)
POOL_B_DISPATCHER(16)
POOL_B_DISPATCHER(17)
POOL_B_DISPATCHER(18)
POOL_B_DISPATCHER(19)

POOL_D_DISPATCHER(0)
POOL_D_DISPATCHER(1)
POOL_D_DISPATCHER(2)
POOL_D_DISPATCHER(3)

PART_DISPATCHER(2)
PART_DISPATCHER(3)
PART_DISPATCHER(4)
PART_DISPATCHER(5)
PART_DISPATCHER(6)
PART_DISPATCHER(7)
PART_DISPATCHER(8)
PART_DISPATCHER(9)
PART_DISPATCHER(10)
PART_DISPATCHER(11)
PART_DISPATCHER(12)
PART_DISPATCHER(13)
PART_DISPATCHER(14)
PART_DISPATCHER(15)
PART_DISPATCHER(16)
PART_DISPATCHER(17)
PART_DISPATCHER(18)
PART_DISPATCHER(19)
PART_DISPATCHER(20)
PART_DISPATCHER(21)
PART_DISPATCHER(22)
PART_DISPATCHER(23)
PART_DISPATCHER(24)
PART_DISPATCHER(25)
PART_DISPATCHER(26)
PART_DISPATCHER(27)
PART_DISPATCHER(28)
PART_DISPATCHER(29)
PART_DISPATCHER(30)
PART_DISPATCHER(31)

BULLET_DISPATCHER(17)
BULLET_DISPATCHER(18)
BULLET_DISPATCHER(19)
BULLET_DISPATCHER(20)
BULLET_DISPATCHER(21)
BULLET_DISPATCHER(22)
BULLET_DISPATCHER(23)
BULLET_DISPATCHER(24)
BULLET_DISPATCHER(25)
BULLET_DISPATCHER(26)
