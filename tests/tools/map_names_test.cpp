// The map compiler keeps its own list of what each pool-A and pool-B type
// is called on each stage; a map names an object by the handler it runs.
#include <gtest/gtest.h>

#include "engine/handler_tables.h"
#include "tests/support/named_handlers.h"
#include "tools/mapc/map_names.h"

namespace {

// What a map cell of that type runs on the stage: the generic handler below
// type 10, else the stage's own (after the shared spawner, where there is one).
ActorHandler HandlerOfMapType(int pool, int type, int stage) {
  if (type < 10) return (pool == 0 ? gPoolAHandlers : gPoolBHandlers)[type];
  const StageActorHandlers& entry =
      (pool == 0 ? gPoolAStageHandlers : gPoolBStageHandlers)[type - 10][stage - 1];
  return entry.second != nullptr ? entry.second : entry.first;
}

// For the failure message: what the tables call that handler.
const char* NameOfActorHandler(ActorHandler handler) {
  for (const handler_names::NamedHandler& h : handler_names::kNamedHandlers) {
    if (h.actor == handler) return h.name;
  }
  return "a handler without a name";
}

TEST(MapNames, EveryTypeIsNamedForTheHandlerItsStageRuns) {
  for (int stage = 1; stage <= 7; ++stage) {
    for (int pool = 0; pool < 2; ++pool) {
      for (int type = 0; type < 20; ++type) {
        SCOPED_TRACE(testing::Message()
                     << "stage " << stage << ", " << (pool == 0 ? "A" : "B") << type);
        const char* name = TypeHandlerName(pool, type, stage);
        const ActorHandler runs = HandlerOfMapType(pool, type, stage);
        if (runs == nullptr) {
          EXPECT_EQ(name, nullptr) << name;
          continue;
        }
        ASSERT_NE(name, nullptr) << "the map has no name for " << NameOfActorHandler(runs);
        const handler_names::NamedHandler* named = handler_names::FindNamedHandler(name);
        ASSERT_NE(named, nullptr) << "no handler is called " << name;
        EXPECT_EQ(named->actor, runs)
            << "the map calls it " << name << ", the stage runs " << NameOfActorHandler(runs);
      }
    }
  }
}

}  // namespace
