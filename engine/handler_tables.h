// The handler tables of the actor, part and enemy-bullet pools, and the
// dispatchers that pick a stage's own handler for the per-stage slots.
#pragma once

#include "engine/actors.h"

using ActorHandler = void (*)(short slot);
using PartHandler = void (*)(Actor* pool, short slot, ActorPart* parts, short index);

constexpr int kPoolAHandlerCount = 20;
constexpr int kPoolBHandlerCount = 20;
constexpr int kPoolCHandlerCount = 8;
constexpr int kPoolDHandlerCount = 16;
constexpr int kPartHandlerCount = 32;
constexpr int kBulletHandlerCount = 27;

// One block, cut into a slice per pool and one for the part kinds. The game
// never writes it; tests may swap an entry to watch the walk.
struct ActorHandlerTable {
  ActorHandler poolA[kPoolAHandlerCount];
  ActorHandler poolB[kPoolBHandlerCount];
  ActorHandler poolC[kPoolCHandlerCount];
  ActorHandler poolD[kPoolDHandlerCount];
  PartHandler parts[kPartHandlerCount];
};
extern ActorHandlerTable gActorHandlerTable;

inline auto& gPoolAHandlers = gActorHandlerTable.poolA;
inline auto& gPoolBHandlers = gActorHandlerTable.poolB;
inline auto& gPoolCHandlers = gActorHandlerTable.poolC;
inline auto& gPoolDHandlers = gActorHandlerTable.poolD;
inline auto& gPartHandlers = gActorHandlerTable.parts;

extern const ActorHandler gBulletHandlers[kBulletHandlerCount];

// The handler of an actor type in the slice of pool 0-3 (A-D); null for a
// type outside the slice.
ActorHandler GetActorHandler(short poolIndex, int type);
// Inline: the part walk asks for every live part.
inline PartHandler GetPartHandler(int kind) {
  if (kind < 0 || kind >= kPartHandlerCount) return nullptr;
  return gPartHandlers[kind];
}

// What a dispatcher calls on one stage: up to two handlers, in this order.
// Rows are the dispatcher's slot, columns stages 1 to 7; a null entry calls
// nothing. Each stage fills in its column (stages/stageN/stageN_tables.h,
// the slot names in stageN_types.h); stages/stage_tables.cpp assembles them.
struct StageActorHandlers {
  ActorHandler first;
  ActorHandler second;
};
struct StageHandlerGrids {
  StageActorHandlers poolA[10][7];  // types 10-19
  StageActorHandlers poolB[10][7];  // types 10-19
  StageActorHandlers poolD[4][7];   // types 0-3
  PartHandler parts[30][7];         // kinds 2-31
  ActorHandler bullets[10][7];      // types 17-26
};
extern const StageHandlerGrids gStageHandlerGrids;

inline auto& gPoolAStageHandlers = gStageHandlerGrids.poolA;
inline auto& gPoolBStageHandlers = gStageHandlerGrids.poolB;
inline auto& gPoolDStageHandlers = gStageHandlerGrids.poolD;
inline auto& gPartStageHandlers = gStageHandlerGrids.parts;
inline auto& gBulletStageHandlers = gStageHandlerGrids.bullets;

// Fills the empty entries; the part-shaped one ignores its arguments too.
void EmptyTypeHandler(short slot);
void EmptyTypeHandler(Actor* pool, short slot, ActorPart* parts, short index);

void DispatchPoolAType10(short slot);
void DispatchPoolAType11(short slot);
void DispatchPoolAType12(short slot);
void DispatchPoolAType13(short slot);
void DispatchPoolAType14(short slot);
void DispatchPoolAType15(short slot);
void DispatchPoolAType16(short slot);
void DispatchPoolAType17(short slot);
void DispatchPoolAType18(short slot);
void DispatchPoolAType19(short slot);

void DispatchPoolBType10(short slot);
void DispatchPoolBType11(short slot);
void DispatchPoolBType12(short slot);
void DispatchPoolBType13(short slot);
void DispatchPoolBType14(short slot);
void DispatchPoolBType15(short slot);
void DispatchPoolBType16(short slot);
void DispatchPoolBType17(short slot);
void DispatchPoolBType18(short slot);
void DispatchPoolBType19(short slot);

void DispatchPoolDType0(short slot);
void DispatchPoolDType1(short slot);
void DispatchPoolDType2(short slot);
void DispatchPoolDType3(short slot);

void DispatchPartKind2(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind3(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind4(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind5(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind6(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind7(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind8(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind9(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind10(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind11(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind12(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind13(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind14(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind15(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind16(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind17(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind18(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind19(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind20(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind21(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind22(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind23(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind24(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind25(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind26(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind27(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind28(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind29(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind30(Actor* pool, short slot, ActorPart* parts, short index);
void DispatchPartKind31(Actor* pool, short slot, ActorPart* parts, short index);

void DispatchBulletType17(short slot);
void DispatchBulletType18(short slot);
void DispatchBulletType19(short slot);
void DispatchBulletType20(short slot);
void DispatchBulletType21(short slot);
void DispatchBulletType22(short slot);
void DispatchBulletType23(short slot);
void DispatchBulletType24(short slot);
void DispatchBulletType25(short slot);
void DispatchBulletType26(short slot);
