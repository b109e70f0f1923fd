// The actor pools: slot search, spawning, the walk and its order, part
// placement and the shared pose and movement routines.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/frame_count.h"
#include "engine/handler_tables.h"
#include "stages/stage6/stage6_types.h"
#include "tests/support/engine_stage.h"

using engine_test::ResetEngine;
using engine_test::ScopedHandler;

namespace {

// ---- a log of handler calls, by frame ----

struct Call {
  std::string who;
  int slot;
  int frame;
};
// Each recorded handler call is appended here in call order, so the first match for a tag is also
// the earliest call; the ActorWalk fixture clears it before every case.
std::vector<Call> gCalls;
// Counts the frames run since the last fixture set-up; RunFrame raises it before walking, so calls
// made during the first walk are logged with frame 1, not 0.
int gFrame;

// The increment comes first so that every handler call made inside UpdateActors carries the number
// of the frame being run.
void RunFrame() {
  ++gFrame;
  UpdateActors();
}

// The recorders only log their tag, slot and frame; they never change the actor, so the actor
// keeps the state that Place or the walk gives it.
void RecordA(short slot) { gCalls.push_back({"A", slot, gFrame}); }
void RecordB(short slot) { gCalls.push_back({"B", slot, gFrame}); }
void RecordC(short slot) { gCalls.push_back({"C", slot, gFrame}); }
void RecordD(short slot) { gCalls.push_back({"D", slot, gFrame}); }

// Returns the frame of the earliest call logged with the tag `who`, or -1 when that handler never
// ran.
int FirstCallFrame(const std::string& who) {
  for (const Call& c : gCalls) {
    if (c.who == who) return c.frame;
  }
  return -1;
}

// A parent that, on its first call, spawns one child through gSpawn.
short (*gSpawn)();
// The state check limits each parent to one spawn: it acts only while still in state 1, moves
// itself to 2, then spawns, and on later frames it returns at once.
void SpawningParentA(short slot) {
  if (gActorPoolA[slot].state != 1) return;
  gActorPoolA[slot].state = 2;
  gSpawn();
}
void SpawningParentD(short slot) {
  if (gActorPoolD[slot].state != 1) return;
  gActorPoolD[slot].state = 2;
  gSpawn();
}

// Types whose real handlers would act are silenced for the walk tests.
class ActorWalk : public ::testing::Test {
 protected:
  // Both the engine and the call log are reset here; tests that loop over cases call SetUp again
  // so that no case sees another's actors or calls.
  void SetUp() override {
    ResetEngine();
    gCalls.clear();
    gFrame = 0;
  }
  // These entries stay replaced by EmptyTypeHandler for each walk test; a test that records one of
  // the same types installs its own ScopedHandler for that entry in its body.
  ScopedHandler<ActorHandler> quietA1_{gPoolAHandlers[1], EmptyTypeHandler};
  ScopedHandler<ActorHandler> quietA8_{gPoolAHandlers[8], EmptyTypeHandler};
  ScopedHandler<ActorHandler> quietB1_{gPoolBHandlers[1], EmptyTypeHandler};
  ScopedHandler<ActorHandler> quietB8_{gPoolBHandlers[8], EmptyTypeHandler};
  ScopedHandler<PartHandler> quietPart0_{gPartHandlers[0], EmptyTypeHandler};
  ScopedHandler<PartHandler> quietPart1_{gPartHandlers[1], EmptyTypeHandler};
};

// An actor in the middle of the view with handler type `type`.
Actor& Place(Actor* pool, short slot, int type, int state = 2) {
  // Place starts from ResetActor and then overrides position and state; state 2 marks an actor
  // already set up, while state 1 marks one whose first handler call is still to come, which
  // SpawningParentA and SpawningParentD rely on.
  ResetActor(pool, slot, type, 0);
  pool[slot].posX = 320;
  pool[slot].posY = 200;
  pool[slot].state = state;
  return pool[slot];
}

// ---- slot search and spawning ----

TEST(ActorSlots, FindFreeSlotFollowsHintAndDirection) {
  // Each slot in `busy` is marked taken with state 2; `downward` nonzero asks for a search toward
  // lower slots, and `expected` -1 means no free slot.
  struct Case {
    const char* what;
    std::vector<int> busy;
    short hint;
    short downward;
    short expected;
  };
  // The table pins the search start: upward from hint 10 finds 11, downward finds 9; a negative
  // hint starts upward at 0; a hint of 63, or 200 past the 64-slot pool, tests slot 63 only;
  // downward from 0 finds nothing, while a downward hint of -1 or 64 starts at 63.
  const Case cases[] = {
      {"upward from a negative hint starts at 0", {}, -5, 0, 0},
      {"upward skips busy slots", {0, 1, 2}, -1, 0, 3},
      {"upward starts above the hint", {}, 10, 0, 11},
      {"upward at the top tests the last slot only", {}, 63, 0, 63},
      {"upward at the top finds nothing when it is busy", {63}, 63, 0, -1},
      {"upward beyond the pool tests the last slot", {}, 200, 0, 63},
      {"downward starts below the hint", {}, 10, 1, 9},
      {"downward skips busy slots", {9, 8}, 10, 1, 7},
      {"downward from 0 finds nothing", {}, 0, 1, -1},
      {"downward with a hint outside starts at the top", {}, -1, 1, 63},
      {"downward with a hint beyond starts at the top", {63}, 64, 1, 62},
  };
  for (const Case& c : cases) {
    // Resetting each case keeps one case's busy slots out of the next.
    ResetEngine();
    for (int s : c.busy) gActorPoolA[s].state = 2;
    EXPECT_EQ(FindFreeActorSlot(gActorPoolA, kPoolACount, c.hint, c.downward), c.expected)
        << c.what;
  }
}

// Slots 0 and 7 start taken. The first call takes slot 1, which does not affect the second: from
// hint 8 the search goes below it, skips the taken 7 and lands on 6. The exact calls take slot 7
// even though it is busy, and return -1 for 64.
TEST(ActorSlots, SpawnPicksSlotByHintAndExactness) {
  ResetEngine();
  gActorPoolA[0].state = 2;
  gActorPoolA[7].state = 2;
  EXPECT_EQ(SpawnActorA(1, 2, 3, 4, -1, 0), 1) << "lowest free slot";
  EXPECT_EQ(SpawnActorA(1, 2, 3, 4, 8, 0), 6) << "highest free slot below the hint";
  EXPECT_EQ(SpawnActorA(1, 2, 3, 4, 7, 1), 7) << "exact takes the slot whatever it holds";
  EXPECT_EQ(gActorPoolA[7].state, 1);
  EXPECT_EQ(SpawnActorA(1, 2, 3, 4, 64, 1), -1) << "an exact slot outside the pool";
  EXPECT_EQ(SpawnActorB(1, 2, 3, 4, -1, 0), 0);
  EXPECT_EQ(SpawnActorC(1, 2, 3, 4), 0);
  EXPECT_EQ(SpawnActorD(1, 2, 3, 4, 5), 6) << "pool D searches upward from the hint";

  // Marks every slot of pool C taken, so the next spawn has no free slot.
  for (Actor& a : gActorPoolC) a.state = 2;
  EXPECT_EQ(SpawnActorC(1, 2, 3, 4), -1) << "a full pool spawns nothing";
}

// Every field below is dirtied first so that the checks show which ones the spawn resets and which
// it leaves: rankAtSpawn copies gTimeRank (77), while hitPoints keeps the old 1234.
TEST(ActorSlots, SpawnResetsTheRecord) {
  ResetEngine();
  gTimeRank = 77;
  Actor& old = gActorPoolB[0];
  old.partCount1 = 5;
  old.hitKind = 4;
  old.solid = 1;
  old.blend = 3;
  old.spawnEdge = -1;
  old.hitPoints = 1234;
  const short slot = SpawnActorB(50.5, 60.5, 12, 300, 0, 1);
  ASSERT_EQ(slot, 0);
  const Actor& a = gActorPoolB[slot];
  EXPECT_EQ(a.state, 1);
  EXPECT_EQ(a.frameCounter, 1);
  EXPECT_EQ(a.type, 12);
  EXPECT_EQ(a.angle, 300);
  EXPECT_EQ(a.posX, 50.5);
  EXPECT_EQ(a.posY, 60.5);
  EXPECT_EQ(a.facingSign, 1);
  EXPECT_EQ(a.solid, 0);
  EXPECT_EQ(a.partCount1, 0);
  EXPECT_EQ(a.hitKind, 1);
  EXPECT_EQ(a.blend, 256);
  EXPECT_EQ(a.brightness, 256);
  EXPECT_EQ(a.footHeight, 1.0);
  EXPECT_EQ(a.cullWrapAware, 1);
  EXPECT_EQ(a.spawnEdge, 0);
  EXPECT_EQ(a.allowedEdge, 1);
  EXPECT_EQ(a.param, 0);
  EXPECT_EQ(a.rankAtSpawn, 77);
  EXPECT_EQ(a.hitPoints, 1234) << "hit points are left to the type's set-up";
}

// ---- the body set-up of a type's first call ----

TEST(BodySetUp, WritesTheNamedFieldsAndClearsTheRestOfTheCircles) {
  // `powerRank` is written into gPowerRank before set-up; `hitPoints`, `scoreValue` and
  // `frameCounter` are the values expected afterwards.
  struct Case {
    const char* what;
    BodySetUp body;
    short powerRank;
    int hitPoints, scoreValue;
    int frameCounter;
  };
  // At power rank 200 the body's 45 hit points become 65, and the score follows the hit points;
  // `scores` false leaves the score at 0; HitKindNone gives -1 hit points and score whatever the
  // rank; keepsFrameCounter keeps the 37 written below instead of 0.
  const Case cases[] = {
      {"plain enemy", {.hitPoints = 45, .radius = 9, .circleY = 4, .cullMarginX = 40,
                       .cullMarginY = 50, .drawMarginX = 20, .drawMarginY = 30},
       0, 45, 45, 0},
      {"rank raises hit points and score", {.hitPoints = 45, .radius = 9}, 200, 65, 65, 0},
      {"projectile scores nothing", {.hitPoints = 20, .scores = false}, 0, 20, 0, 0},
      {"cannot be damaged", {.hitKind = HitKindNone, .frame = -1}, 200, -1, -1, 0},
      {"keeps counting from the spawn", {.hitPoints = 8, .keepsFrameCounter = true}, 0, 8, 8, 37},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetEngine();
    gPowerRank = c.powerRank;
    const short slot = SpawnActorB(0, 0, 0, 0, -1, 1);
    Actor& a = gActorPoolB[slot];
    // Setting the counter to 37 and filling all six circles with radius 50 makes visible whether
    // set-up restarts the counter and clears circles 1 to 5.
    a.frameCounter = 37;
    for (short i = 0; i < 6; ++i) SetActorHitCircle(gActorPoolB, slot, i, 50, 1, 1);
    SetUpBody(gActorPoolB, slot, c.body);
    EXPECT_EQ(a.state, ActorStateActive);
    EXPECT_EQ(a.frameCounter, c.frameCounter);
    EXPECT_EQ(a.hitPoints, c.hitPoints);
    EXPECT_EQ(a.maxHitPoints, c.hitPoints);
    EXPECT_EQ(a.scoreValue, c.scoreValue);
    EXPECT_EQ(a.hitRadius[0], c.body.radius);
    // Offsets of circle 0 are expected from the body only when it has a positive radius, and 0
    // otherwise.
    EXPECT_EQ(a.hitOffsetX[0], c.body.radius > 0 ? c.body.circleX : 0);
    EXPECT_EQ(a.hitOffsetY[0], c.body.radius > 0 ? c.body.circleY : 0);
    for (int i = 1; i < 6; ++i) EXPECT_EQ(a.hitRadius[i], 0) << "circle " << i;
    EXPECT_EQ(a.hitKind, c.body.hitKind);
    EXPECT_EQ(a.cullMarginX, c.body.cullMarginX);
    EXPECT_EQ(a.cullMarginY, c.body.cullMarginY);
    EXPECT_EQ(a.drawMarginX, c.body.drawMarginX);
    EXPECT_EQ(a.drawMarginY, c.body.drawMarginY);
    EXPECT_EQ(a.frame, c.body.frame);
  }
  // Puts the global rank back to 0 after the last case set it.
  gPowerRank = 0;
}

// ---- the order of the walk ----

struct SpawnOrderCase {
  // `parentInPoolD` picks whether the spawning parent is placed in pool D or pool A; `child` is
  // the recorder tag of the pool the child lands in.
  const char* what;
  bool parentInPoolD;
  short (*spawn)();
  const char* child;
  int expectedFrame;
};

// The expected frames imply the walk order: a child in a later slot of pool A runs in the parent's
// frame (1), one in a lower slot waits until frame 2, and children in pools B, C and D wait too,
// so those pools are walked before pool A; a pool D parent's child in pool A runs at once.
TEST_F(ActorWalk, SpawnedChildRunsInSameFrameOnlyWhenWalkedLater) {
  const SpawnOrderCase cases[] = {
      {"pool A, higher slot", false, [] { return SpawnActorA(320, 200, 1, 0, 5, 1); }, "A", 1},
      {"pool A, lower slot", false, [] { return SpawnActorA(320, 200, 1, 0, 2, 0); }, "A", 2},
      {"pool B", false, [] { return SpawnActorB(320, 200, 1, 0, -1, 0); }, "B", 2},
      {"pool C", false, [] { return SpawnActorC(320, 200, 1, 0); }, "C", 2},
      {"pool D", false, [] { return SpawnActorD(320, 200, 4, 0, -1); }, "D", 2},
      {"pool D parent into pool A", true, [] { return SpawnActorA(320, 200, 1, 0, -1, 0); }, "A",
       1},
  };
  // The parent uses type 0 in pool A or type 5 in pool D, and each child is spawned with a type
  // whose recorder is installed here (1 in A, B and C, 4 in D).
  ScopedHandler<ActorHandler> a0(gPoolAHandlers[0], SpawningParentA);
  ScopedHandler<ActorHandler> a1(gPoolAHandlers[1], RecordA);
  ScopedHandler<ActorHandler> b1(gPoolBHandlers[1], RecordB);
  ScopedHandler<ActorHandler> c1(gPoolCHandlers[1], RecordC);
  ScopedHandler<ActorHandler> d4(gPoolDHandlers[4], RecordD);
  ScopedHandler<ActorHandler> d5(gPoolDHandlers[5], SpawningParentD);
  for (const SpawnOrderCase& c : cases) {
    SetUp();
    gSpawn = c.spawn;
    if (c.parentInPoolD) {
      Place(gActorPoolD, 3, 5, 1);
    } else {
      // The parent sits in slot 3 in state 1, so its first call spawns the child and only the slot
      // the child lands in decides its first frame.
      Place(gActorPoolA, 3, 0, 1);
    }
    // Two frames are enough: the child's first call is either in the parent's frame or in the next
    // one.
    RunFrame();
    RunFrame();
    EXPECT_EQ(FirstCallFrame(c.child), c.expectedFrame) << c.what;
  }
}

// Owner first, then parts1 in index order, then parts2; a part whose link
// is still being set up waits one frame.
void RecordPart(Actor*, short, ActorPart* parts, short index) {
  // The array is told by comparing its address with the front array of pool A slot 0, so this
  // recorder gives the right tag only for parts owned by that slot.
  const bool front = parts == gActorPoolA[0].parts2;
  gCalls.push_back({std::string(front ? "parts2" : "parts1"), index, gFrame});
  // Moving a part from state 1 to 2 on its first call finishes its set-up, so parts linked to it
  // stop waiting from the next frame.
  if (parts[index].state == 1) parts[index].state = 2;
}

// Frame 1 trace: the owner runs; parts1[0] is skipped because its link parts1[1] is still in state
// 1; parts1[1] runs and reaches state 2; parts2[0] runs. In frame 2 every part runs, in index
// order.
TEST_F(ActorWalk, PartsRunAfterOwnerInArrayOrderAndWaitForTheirLink) {
  ScopedHandler<ActorHandler> owner(gPoolAHandlers[0], RecordA);
  ScopedHandler<PartHandler> part(gPartHandlers[0], RecordPart);
  Actor& a = Place(gActorPoolA, 0, 0);
  InitPart(a.parts2, 0, 0, 0, 0, 0, 0);
  InitPart(a.parts1, 0, 0, 0, 0, 0, 0);
  InitPart(a.parts1, 1, 0, 0, 0, 0, 0);
  a.parts1[0].linkedPart = 1;  // hangs from a part that comes after it
  a.partCount1 = 2;
  a.partCount2 = 1;
  RunFrame();
  RunFrame();
  std::vector<std::string> order;
  for (const Call& c : gCalls) {
    order.push_back(c.who + "[" + std::to_string(c.slot) + "]@" + std::to_string(c.frame));
  }
  const std::vector<std::string> expected = {"A[0]@1",      "parts1[1]@1", "parts2[0]@1",
                                             "A[0]@2",      "parts1[0]@2", "parts1[1]@2",
                                             "parts2[0]@2"};
  EXPECT_EQ(order, expected);
}

// parts1 has 25 entries: a link of 25-45 there names no part, and once read
// the front array's entry 0-20 behind it (here one still being set up).
TEST_F(ActorWalk, ALinkPastItsOwnArrayNeverWaits) {
  // kParts1Count + 5 lies past the 25-entry array, and parts2[5] is put in state 1; parts1[0]
  // still runs in frame 1, so no wait is applied to such a link, while partCount2 0 keeps the
  // front array out of the log.
  ScopedHandler<ActorHandler> owner(gPoolAHandlers[0], RecordA);
  ScopedHandler<PartHandler> part(gPartHandlers[0], RecordPart);
  Actor& a = Place(gActorPoolA, 0, 0);
  InitPart(a.parts1, 0, 0, 0, 0, 0, 0);
  a.parts1[0].linkedPart = kParts1Count + 5;
  a.parts2[5].state = 1;
  a.partCount1 = 1;
  RunFrame();
  std::vector<std::string> order;
  for (const Call& c : gCalls) order.push_back(c.who + "[" + std::to_string(c.slot) + "]");
  EXPECT_EQ(order, (std::vector<std::string>{"A[0]", "parts1[0]"}));
}

// Expected outcomes: slots 0 (26 parts in parts1) and 2 (type -1) are freed before their handler;
// slot 3 runs once and is then freed for its edge; slot 4, far off, is freed before its handler;
// slots 1, 5 and 6 stay and run, giving the calls {1, 3, 5, 6}.
TEST_F(ActorWalk, FreesForCountsTypeEdgeAndDistanceBeforeOrAfterTheHandler) {
  ScopedHandler<ActorHandler> handler(gPoolBHandlers[1], RecordB);
  Place(gActorPoolB, 0, 1).partCount1 = 26;  // freed before its handler
  Place(gActorPoolB, 1, 1).partCount2 = 46;  // the largest count is fine
  Place(gActorPoolB, 2, -1);                 // a negative type
  Actor& edge = Place(gActorPoolB, 3, 1, 1);  // runs once, then freed
  edge.spawnEdge = 1;
  edge.allowedEdge = -1;
  Actor& far = Place(gActorPoolB, 4, 1);
  far.posX = 2000;
  Actor& kept = Place(gActorPoolB, 5, 1);
  kept.posX = 2000;
  kept.cullMarginX = -1;  // never freed for distance
  Actor& fresh = Place(gActorPoolB, 6, 1, 1);
  fresh.posX = 2000;  // state 1 is never freed for distance
  RunFrame();
  EXPECT_EQ(gActorPoolB[0].state, 0);
  EXPECT_EQ(gActorPoolB[1].state, 2);
  EXPECT_EQ(gActorPoolB[2].state, 0);
  EXPECT_EQ(gActorPoolB[3].state, 0);
  EXPECT_EQ(gActorPoolB[4].state, 0);
  EXPECT_EQ(gActorPoolB[5].state, 2);
  EXPECT_EQ(gActorPoolB[6].state, 1);
  std::vector<int> called;
  for (const Call& c : gCalls) called.push_back(c.slot);
  EXPECT_EQ(called, (std::vector<int>{1, 3, 5, 6}));
}

// Type 8 is silenced, so only the walk's own step moves the counter: 65534 becomes 0, as
// NextFrameCount(65534) does below.
TEST_F(ActorWalk, FrameCounterWrapsBeforeReaching65535) {
  Actor& a = Place(gActorPoolA, 0, 8);
  a.frameCounter = 65534;
  RunFrame();
  EXPECT_EQ(a.frameCounter, 0);
}

// Any count steps as the remainder of count + 1 by 65535 would, negative
// and out-of-range ones included.
TEST(FrameCount, StepsLikeTheRemainderBy65535) {
  // Worked values: 70000 + 1 leaves 4466 after dividing by 65535; negatives keep their sign, so -2
  // gives -1 and -70000 gives -4464; INT32_MIN + 1 gives -32767.
  const int32_t steps[][2] = {{0, 1},         {65533, 65534}, {65534, 0},     {65535, 1},
                              {131069, 0},    {70000, 4466},  {-1, 0},        {-2, -1},
                              {-65536, 0},    {-70000, -4464}, {INT32_MIN, -32767}};
  for (const auto& s : steps) EXPECT_EQ(NextFrameCount(s[0]), s[1]) << s[0];
}

// A nonzero gStageClearTimer moves the live actors of pools A, B and C to state 3, while the pool
// D actor stays in state 1 and its handler is still called in frame 1.
TEST_F(ActorWalk, StageClearDestroysPoolsAToCButNotScenery) {
  ScopedHandler<ActorHandler> a(gPoolAHandlers[1], RecordA);
  ScopedHandler<ActorHandler> d(gPoolDHandlers[4], RecordD);
  Place(gActorPoolA, 0, 1);
  Place(gActorPoolB, 0, 8);
  Place(gActorPoolC, 0, 1, 1);
  Place(gActorPoolD, 0, 4, 1);
  gStageClearTimer = 5;
  RunFrame();
  EXPECT_EQ(gActorPoolA[0].state, 3);
  EXPECT_EQ(gActorPoolB[0].state, 3);
  EXPECT_EQ(gActorPoolC[0].state, 3);
  EXPECT_EQ(gActorPoolD[0].state, 1);
  EXPECT_EQ(FirstCallFrame("D"), 1) << "scenery keeps running";
}

TEST_F(ActorWalk, ShockwaveFlagDestroysPoolsBAndCOnly) {
  // Slot 0 of pools A, B and C is active; pool B also holds a state 1 actor and a state 4 actor.
  for (Actor* pool : {gActorPoolA, gActorPoolB, gActorPoolC}) Place(pool, 0, 1);
  Place(gActorPoolB, 1, 1, 1);
  Place(gActorPoolB, 2, 1, 4);  // a dying boss keeps its death
  gClearBulletsFlag = 1;
  RunFrame();
  EXPECT_EQ(gActorPoolA[0].state, 2);
  EXPECT_EQ(gActorPoolB[0].state, 3);
  EXPECT_EQ(gActorPoolB[1].state, 3);
  EXPECT_EQ(gActorPoolB[2].state, 4);
  EXPECT_EQ(gActorPoolC[0].state, 3);
}

// Each case reads: stage, music phase, the stage 6 work value, and whether the scenery actor's
// handler runs; stage 6 needs the work value to reach 100 (99 is not enough), and stage 7 did not
// run with 100.
TEST_F(ActorWalk, StageAndMusicDecideWhetherSceneryRuns) {
  struct Case {
    short stage;
    short musicPhase;
    int workA254;
    bool walked;
  };
  const Case cases[] = {
      {1, 2, 0, true},   {2, 0, 0, false},  {5, 0, 0, true},    {5, 1, 0, false},
      {6, 0, 99, false}, {6, 0, 100, true}, {7, 0, 100, false},
  };
  ScopedHandler<ActorHandler> d(gPoolDHandlers[4], RecordD);
  for (const Case& c : cases) {
    // SetUp clears the log, then ResetEngine is called again with the case's stage so that stage
    // governs the walk.
    SetUp();
    ResetEngine(c.stage);
    gMusicPhase = c.musicPhase;
    gStageWorkA[kStage6WorkRearLegsSlot] = c.workA254;
    Place(gActorPoolD, 0, 4);
    RunFrame();
    EXPECT_EQ(!gCalls.empty(), c.walked) << "stage " << c.stage;
    // Placing the actor leaves its counter at 1; a walked frame steps it to 2, while a skipped one
    // leaves it.
    EXPECT_EQ(gActorPoolD[0].frameCounter, c.walked ? 2 : 1);
  }
}

// An empty slot stays in state 1 until a stage clear destroys it; it is
// then freed as soon as it lies outside the view (its margins are 0).
TEST_F(ActorWalk, EmptyPerStageTypeWaitsForStageClear) {
  // Type 19 in pool A at stage 4 is the empty per-stage type; x 900 puts it outside the view, yet
  // state 1 keeps it from being freed for distance.
  ResetEngine(4);
  Actor& a = Place(gActorPoolA, 0, 19, 1);
  a.posX = 900;
  RunFrame();
  RunFrame();
  EXPECT_EQ(a.state, 1);
  gStageClearTimer = 1;
  RunFrame();
  EXPECT_EQ(a.state, 3);
  RunFrame();
  EXPECT_EQ(a.state, 0);
}

TEST_F(ActorWalk, SolidTimersRunDownEachFrame) {
  // The actor timer counts 2, 1, 0 and the part timer 1, 0, 0: each drops by one per frame and
  // stops at 0.
  gSolidActorTimer = 2;
  gSolidPartTimer = 1;
  RunFrame();
  EXPECT_EQ(gSolidActorTimer, 1);
  EXPECT_EQ(gSolidPartTimer, 0);
  RunFrame();
  EXPECT_EQ(gSolidActorTimer, 0);
  EXPECT_EQ(gSolidPartTimer, 0);
}

// Setting facing inside the handler shows that the walk derives facingSign after the handler has
// run: facing 2 gives -1 on the actor and on its parts.
void TurnToFacing2(short slot) { gActorPoolA[slot].facing = 2; }

// Worked steps per frame: actor flash 20 to 4 to 0, part flash 128 to 112, recoil 0.75 to 0.25 to
// 0.0; the beam length moves into beamLengthPrev and both beamLength and beamDrawn are cleared.
TEST_F(ActorWalk, WalkKeepsFacingSignFlashAndRecoilBookkeeping) {
  ScopedHandler<ActorHandler> owner(gPoolAHandlers[0], TurnToFacing2);
  Actor& a = Place(gActorPoolA, 0, 0);
  a.damageFlash = 20;
  InitPart(a.parts1, 0, 0, 0, 0, 0, 0);
  ActorPart& p = a.parts1[0];
  p.state = 2;
  p.recoil = 0.75;
  p.damageFlash = 128;
  p.beamLength = 7;
  p.beamDrawn = 1;
  a.partCount1 = 1;
  RunFrame();
  EXPECT_EQ(a.facingSign, -1);
  EXPECT_EQ(p.facingSign, -1);
  EXPECT_EQ(a.damageFlash, 4);
  EXPECT_EQ(p.damageFlash, 112);
  EXPECT_EQ(p.recoil, 0.25);
  EXPECT_EQ(p.beamLengthPrev, 7);
  EXPECT_EQ(p.beamLength, 0);
  EXPECT_EQ(p.beamDrawn, 0);
  RunFrame();
  EXPECT_EQ(a.damageFlash, 0);
  EXPECT_EQ(p.recoil, 0.0);
}

// ---- part placement ----

class PartPlacement : public ::testing::Test {
 protected:
  // The owner is type 8, silenced by no handler here but never walked; the cases below show the
  // part's offset is 10 along x and 4 along y from the owner at (100, 50).
  void SetUp() override {
    ResetEngine();
    owner_ = &Place(gActorPoolA, 0, 8);
    owner_->posX = 100;
    owner_->posY = 50;
    InitPart(owner_->parts1, 0, 0, 10, 4, 0, 0);
    owner_->partCount1 = 1;
  }
  ActorPart& part() { return owner_->parts1[0]; }
  Actor* owner_ = nullptr;
};

TEST_F(PartPlacement, FacingChoosesTheOffsetsAndRecoilPullsBack) {
  struct Case {
    const char* what;
    uint32_t facing;
    short ownerAngle;
    double recoil;
    double x, y;
  };
  // Traces: normal gives (110, 54); facing 2 flips x to (90, 54); facing 1 puts x on the axis at
  // 100 even with recoil; recoil 3 pulls x back to 107; owner angle 256, a quarter of 1024,
  // rotates the offset to (-4, 10), giving (96, 60).
  const Case cases[] = {
      {"normal", 0, 0, 0, 110, 54},
      {"mirrored", 2, 0, 0, 90, 54},
      {"turning sits on the axis", 1, 0, 3, 100, 54},
      {"recoil along the part's angle", 0, 0, 3, 107, 54},
      {"owner turned a quarter", 0, 256, 0, 96, 60},
  };
  for (const Case& c : cases) {
    part().facing = c.facing;
    owner_->angle = c.ownerAngle;
    part().recoil = c.recoil;
    PlacePartOnOwner(gActorPoolA, 0, owner_->parts1, 0, 0);
    EXPECT_NEAR(part().posX, c.x, 1e-9) << c.what;
    EXPECT_NEAR(part().posY, c.y, 1e-9) << c.what;
  }
}

TEST_F(PartPlacement, EaseMovesAFractionOfTheWay) {
  part().posX = 0;
  part().posY = 0;
  // From (0, 0) toward the placed spot (110, 54) with divisor 4 the part moves a quarter of the
  // way: 110 / 4 = 27.5 and 54 / 4 = 13.5.
  EasePartOnOwner(gActorPoolA, 0, owner_->parts1, 0, 4, 0);
  EXPECT_DOUBLE_EQ(part().posX, 27.5);
  EXPECT_DOUBLE_EQ(part().posY, 13.5);
}

// The last argument chooses whether the owner's facing is copied; the return value is 1 while the
// owner lives and 0 once it is in state 0.
TEST_F(PartPlacement, SyncCopiesStateAndStopsWithTheOwner) {
  owner_->facing = 2;
  part().state = 2;
  part().frameCounter = 40;
  part().beamFiring = 1;
  EXPECT_EQ(SyncPartToOwner(gActorPoolA, 0, owner_->parts1, 0, 0), 1);
  EXPECT_EQ(part().facing, 0u) << "facing copied only when asked";
  EXPECT_EQ(part().frameCounter, 40) << "same state keeps the counter";
  EXPECT_EQ(part().beamFiring, 1);
  owner_->state = 3;
  EXPECT_EQ(SyncPartToOwner(gActorPoolA, 0, owner_->parts1, 0, 1), 1);
  EXPECT_EQ(part().facing, 2u);
  EXPECT_EQ(part().state, 3);
  EXPECT_EQ(part().frameCounter, 0);
  EXPECT_EQ(part().beamFiring, 0) << "no beam while the owner is not active";
  owner_->state = 0;
  EXPECT_EQ(SyncPartToOwner(gActorPoolA, 0, owner_->parts1, 0, 1), 0);
  EXPECT_EQ(part().state, 0);
}

// Part 0 at (200, 100) with facing 2 still puts part 1 at x 210 but flips its y offset to 96;
// facing 1 puts it on the axis at y 100, so facing acts across the linked part's angle rather than
// along it.
TEST_F(PartPlacement, SyncToPartMirrorsAcrossNotAlong) {
  ActorPart* parts = owner_->parts1;
  InitPart(parts, 1, 0, 10, 4, 0, 0);
  parts[0].state = 2;
  parts[0].posX = 200;
  parts[0].posY = 100;
  parts[0].angle = 0;
  parts[0].facing = 2;
  EXPECT_EQ(SyncPartToPart(parts, 0, parts, 1), 1);
  EXPECT_NEAR(parts[1].posX, 210, 1e-9);
  EXPECT_NEAR(parts[1].posY, 96, 1e-9);
  EXPECT_EQ(parts[1].state, 2);
  parts[0].facing = 1;
  SyncPartToPart(parts, 0, parts, 1);
  EXPECT_NEAR(parts[1].posX, 210, 1e-9);
  EXPECT_NEAR(parts[1].posY, 100, 1e-9);
}

// A part whose link is still in state 1 keeps last frame's position.
void SyncToLink(Actor*, short, ActorPart* parts, short index) {
  // Only parts with a nonnegative link are moved; the link indexes the same array.
  if (parts[index].linkedPart >= 0) SyncPartToPart(parts, parts[index].linkedPart, parts, index);
}

// Part 1 gets part type 1, which the fixture silences, so it stays in state 1 until set by hand;
// the child keeps x -7 for that frame and then lands at 300 + 5.
TEST_F(ActorWalk, PartWaitingForItsLinkKeepsItsPosition) {
  ScopedHandler<PartHandler> part(gPartHandlers[0], SyncToLink);
  Actor& a = Place(gActorPoolA, 0, 8);
  InitPart(a.parts1, 0, 0, 5, 0, 0, 0);
  InitPart(a.parts1, 1, 1, 0, 0, 0, 0);
  ActorPart& child = a.parts1[0];
  child.linkedPart = 1;
  child.posX = -7;
  a.parts1[1].posX = 300;
  a.partCount1 = 2;
  RunFrame();
  EXPECT_EQ(child.posX, -7);
  a.parts1[1].state = 2;
  RunFrame();
  EXPECT_EQ(child.posX, 305);
}

// ---- angles and poses ----

TEST(ActorPoses, ClampAngleToArc) {
  struct Case {
    int angle, from, to, base, expected;
  };
  // Angles run 0 to 1023. Out-of-arc angles go to the nearer end: 530 is 394 from 924 (that is,
  // -100) and 430 from 100; 1000 is 24 from 0; 600 about 512 in -50..50 clamps to 562.
  const Case cases[] = {
      {512, -100, 100, 0, 100},  // a tie goes to the `to` end
      {500, -100, 100, 0, 100},  // 400 against 424
      {530, -100, 100, 0, 924},
      {950, -100, 100, 0, 950},  // inside, across 0
      {50, -100, 100, 0, 50},
      {100, -100, 100, 0, 100},
      {300, 0, 200, 0, 200},
      {1000, 0, 200, 0, 0},
      {600, -50, 50, 512, 562},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClampAngleToArc(c.angle, c.from, c.to, c.base), c.expected)
        << c.angle << " in " << c.from << ".." << c.to << " about " << c.base;
  }
}

TEST(ActorPoses, TurnPoseWaitsThenTurnsEveryOtherFrame) {
  ResetEngine();
  Actor& a = Place(gActorPoolA, 0, 8);
  a.frame = 0;
  a.frameCounter = 0;
  gPlayerX = 500;  // right of the actor
  std::vector<int> frames;
  // The counter is stepped by hand before each call, since UpdateTurnPose is called here without
  // the walk.
  for (int i = 0; i < 26; ++i) {
    ++a.frameCounter;
    UpdateTurnPose(gActorPoolA, 0);
    frames.push_back(a.frame);
  }
  // Held at frame 0 until the player has been right of it for 17 frames.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(frames[i], 0) << i;
  // After the wait the frame advances every other call, 1 at index 17, 2 at 19, 3 at 21, and holds
  // at 3; with facing 2 the timer has counted down to -26 over 26 calls.
  EXPECT_EQ(frames[16], 0);
  EXPECT_EQ(frames[17], 1);
  EXPECT_EQ(frames[18], 1);
  EXPECT_EQ(frames[19], 2);
  EXPECT_EQ(frames[21], 3);
  EXPECT_EQ(frames[25], 3);
  EXPECT_EQ(a.facing, 2u);
  EXPECT_EQ(a.playerSideTimer, -26);
  // With the player moved to the left the timer restarts at 1 and the end frame 3 is held.
  gPlayerX = 100;
  a.frameCounter += 2;
  UpdateTurnPose(gActorPoolA, 0);
  EXPECT_EQ(a.playerSideTimer, 1);
  EXPECT_EQ(a.frame, 3) << "a turn from an end frame waits again";
}

TEST(ActorPoses, VerticalLoopMovesActorAndItsLiveParts) {
  ResetEngine();
  // The actor at y 390 lies just above the view top of 400 with a zero draw margin, so it moves
  // down by 840 to 1230; its live part moves with it to 1235, while the state 0 entry in parts2
  // stays at 395.
  gWrapYTop = 400;
  gWrapYBottom = 1640;  // loop length 840
  gScreenOffsetY = -400;  // view 400..800, above the loop's middle
  Actor& a = Place(gActorPoolA, 0, 8);
  a.drawMarginY = 0;
  a.posY = 390;
  InitPart(a.parts1, 0, 0, 0, 0, 0, 0);
  a.parts1[0].posY = 395;
  a.parts2[3].state = 0;
  a.parts2[3].posY = 395;
  WrapActorVertically(gActorPoolA, 0);
  EXPECT_EQ(a.posY, 1230);
  EXPECT_EQ(a.parts1[0].posY, 1235);
  EXPECT_EQ(a.parts2[3].posY, 395);

  a.cullWrapAware = 0;
  a.posY = 390;
  WrapActorVertically(gActorPoolA, 0);
  EXPECT_EQ(a.posY, 390) << "not wrap aware";
}

// With the player straight below, the heading turns from 0 by at most the step 16; the scroll step
// 1.5 is added to x only, not to y.
TEST(ActorMovement, HomeTowardPlayerTurnsByStepAndAddsScroll) {
  ResetEngine();
  Actor& a = Place(gActorPoolA, 0, 8);
  a.posX = 100;
  a.posY = 100;
  a.heading = 0;
  a.speed = 2;
  gPlayerX = 100;
  gPlayerY = 300;  // straight below
  gScrollStepX = 1.5;
  HomeTowardPlayer(gActorPoolA, 0, 16);
  EXPECT_EQ(a.heading, 16);
  EXPECT_EQ(a.angle, 16);
  EXPECT_DOUBLE_EQ(a.velX, 2 * gCosineTable[16]);
  EXPECT_DOUBLE_EQ(a.posX, 100 + a.velX + 1.5);
  EXPECT_DOUBLE_EQ(a.posY, 100 + a.velY);

  a.heading = 0;
  a.posY = 100;  // screen y 100: above the middle, turns up and right
  // The heading goes from 0 to 1008, that is 16 steps the other way round the 1024-step circle.
  TurnAwayFromScreenMiddle(gActorPoolA, 0, 16);
  EXPECT_EQ(a.heading, 1008);
}

TEST(ActorMovement, ApproachTargetYAcceleratesThenBrakes) {
  ResetEngine();
  Actor& a = Place(gActorPoolA, 0, 8);
  a.posY = 200;
  a.velY = 0;
  // Both calls run with the actor at y 200: the first accelerates by 4 / 8 = 0.5 toward -4; the
  // second, with the target now below, brakes by half that toward 0; the third, with a flag of 0,
  // starts from -0.25 and gains 0.5 toward +4.
  ApproachTargetY(gActorPoolA, 0, 100, 1, 4, 8);  // target above: toward -4 by 0.5
  EXPECT_DOUBLE_EQ(a.velY, -0.5);
  ApproachTargetY(gActorPoolA, 0, 300, 1, 4, 8);  // passed: toward 0 by 0.25
  EXPECT_DOUBLE_EQ(a.velY, -0.25);
  ApproachTargetY(gActorPoolA, 0, 300, 0, 4, 8);  // downward toward +4
  EXPECT_DOUBLE_EQ(a.velY, 0.25);
}

TEST(ActorMovement, WalkOnFloorFallsWithoutGround) {
  ResetEngine();
  Actor& a = Place(gActorPoolA, 0, 8);
  a.posX = 100;
  a.posY = 100;
  a.velX = 1;
  a.speed = -2;
  a.velY = 0;
  a.groundAngle = 40;
  a.angle = 0;
  // With no ground under it: the angle turns from 0 toward the ground angle 40 by the step 8; x
  // moves by the old velX 1 before velX is replaced by speed -2; y gains the float gravity 0.15f;
  // the ground angle clears and airFrames counts the first airborne frame.
  WalkOnFloor(gActorPoolA, 0, 8);
  EXPECT_EQ(a.angle, 8) << "turns toward the slope it stood on";
  EXPECT_EQ(a.posX, 101) << "moves by the previous step's velocity";
  EXPECT_DOUBLE_EQ(a.velY, static_cast<double>(0.15f));
  EXPECT_DOUBLE_EQ(a.posY, 100 + static_cast<double>(0.15f));
  EXPECT_EQ(a.velX, -2);
  EXPECT_EQ(a.groundAngle, 0);
  EXPECT_EQ(a.airFrames, 1);
}

}  // namespace
