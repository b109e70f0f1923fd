// What a stage fills in to plug its handlers into the per-stage slots of
// the handler tables, and the checks that hold its slot names to them.
#pragma once

#include "engine/handler_tables.h"

// One stage's column of the dispatch grids, in slot order; an entry left
// out or null calls nothing on that stage.
struct StageSlotHandlers {
  StageActorHandlers poolA[10] = {};  // types 10-19
  StageActorHandlers poolB[10] = {};  // types 10-19
  StageActorHandlers poolD[4] = {};   // types 0-3
  PartHandler parts[30] = {};         // kinds 2-31
  ActorHandler bullets[10] = {};      // types 17-26
};

constexpr StageActorHandlers kNone = {nullptr, nullptr};
constexpr StageActorHandlers One(ActorHandler handler) { return {handler, nullptr}; }
// The second runs after the first, even when the first has freed the record.
constexpr StageActorHandlers Two(ActorHandler first, ActorHandler second) {
  return {first, second};
}

// The slot of a named type or kind reaches the handler it is named for.
// Only equal addresses are compared: a sanitizer build cannot fold the
// comparison of two different functions, nor of a function with null.
constexpr bool PoolASlotCalls(const StageSlotHandlers& slots, int type, ActorHandler handler) {
  return slots.poolA[type - 10].first == handler;
}
// A pair's own handler is its second (the first is the shared spawner).
constexpr bool PoolASlotCallsSecond(const StageSlotHandlers& slots, int type,
                                    ActorHandler handler) {
  return slots.poolA[type - 10].second == handler;
}
constexpr bool PoolBSlotCalls(const StageSlotHandlers& slots, int type, ActorHandler handler) {
  return slots.poolB[type - 10].first == handler;
}
constexpr bool PoolDSlotCalls(const StageSlotHandlers& slots, int type, ActorHandler handler) {
  return slots.poolD[type].first == handler;
}
constexpr bool PartSlotCalls(const StageSlotHandlers& slots, int kind, PartHandler handler) {
  return slots.parts[kind - 2] == handler;
}
constexpr bool BulletSlotCalls(const StageSlotHandlers& slots, int type, ActorHandler handler) {
  return slots.bullets[type - 17] == handler;
}
