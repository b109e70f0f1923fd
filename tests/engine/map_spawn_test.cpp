#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/fmf_map.h"
#include "engine/map_spawn.h"
#include "tests/support/engine_stage.h"
#include "tests/support/test_map_stage_fixture.h"

namespace {

using engine_test::ScopedHandler;

void StayPut(short) {}

class MapSpawnTest : public StageMapTest {
 protected:
  ScopedHandler<ActorHandler> stillB_{gPoolBHandlers[0], StayPut};
};

TEST_F(MapSpawnTest, TurretSpawnsOnceAtTheLeadingEdgeAndItsTrailingCopyIsFreed) {
  LoadMap("runway.map");
  WatchTurrets();
  StartArea();
  // The turret of column 20 (x 800..840, row 10, parameter 5), scrolled
  // right at 1 px per frame: one copy as its column enters on the right,
  // one as it leaves on the left; the walk frees the second after its
  // first call.
  struct Seen {
    double viewLeft;  // when the frame's scan ran
    int frame;
  };
  std::vector<Seen> leading;
  std::vector<Seen> trailing;
  std::vector<short> leadingSlots;
  for (int i = 0; i < 1000 && trailing.empty(); ++i) {
    const double viewLeft = -gScreenOffsetX;
    const size_t seen = TurretCalls().size();
    Frame();
    for (size_t k = seen; k < TurretCalls().size(); ++k) {
      const TurretCall& call = TurretCalls()[k];
      if (call.x != 820) continue;
      EXPECT_EQ(call.y, 420);
      EXPECT_EQ(call.param, 5);
      if (call.spawnEdge == 1) {
        if (leading.empty()) leading.push_back({viewLeft, call.stageFrame});
        leadingSlots.push_back(call.slot);
      } else {
        EXPECT_EQ(call.spawnEdge, -1);
        trailing.push_back({viewLeft, call.stageFrame});
        EXPECT_EQ(gActorPoolA[call.slot].state, 0) << "freed in the frame it came";
      }
    }
  }
  ASSERT_EQ(leading.size(), 1u);
  ASSERT_EQ(trailing.size(), 1u);
  // Leading: the view's right edge at 800, the column's left edge.
  EXPECT_EQ(leading[0].viewLeft, 160);
  // Trailing: the first scan column reaches 20 once the view's left edge is at 840.
  EXPECT_EQ(trailing[0].viewLeft, 840);
  EXPECT_EQ(trailing[0].frame - leading[0].frame, 680);
  // One leading copy, called once in every frame from its spawn on.
  for (short slot : leadingSlots) EXPECT_EQ(slot, leadingSlots[0]);
  EXPECT_EQ(leadingSlots.size(), 681u);
  EXPECT_EQ(gActorPoolA[leadingSlots[0]].state, 1);
  EXPECT_EQ(gActorPoolA[leadingSlots[0]].spawnEdge, 1);
}

TEST_F(MapSpawnTest, CameraCodesApplyAsTheirColumnCrossesTheirEdge) {
  LoadMap("codes.map");
  StartArea();
  EXPECT_EQ(gScrollSpeedTarget, 2.0);  // the trailing code of column 4 was in view: not applied
  struct Row {
    const char* code;
    bool trailing;  // else leading
    int column;
    std::function<bool()> applied;
  } rows[] = {
      {"scan-full-height", false, 17, [] { return gObjectScanFullHeight == 1; }},
      {"window-top, row 2", false, 19,
       [] { return gCameraTopTarget == 80 && gCameraTop == 64; }},  // the top eases by 4
      {"window-bottom, row 12", false, 20,
       [] { return gCameraBottomTarget == 520 && gCameraBottom == 520; }},  // taken at once
      {"speed 3.0 trailing", true, 4, [] { return gScrollSpeedTarget == 3.0; }},
      {"window-move, row 3", false, 22,
       [] { return gCameraTopTarget == 120 && gCameraBottomTarget == 520; }},
      {"loop-x-start, column 24", false, 24, [] { return gWrapXStart == 960; }},
      {"window-right, column 26", false, 26,
       [] {
         return std::fabs(gCameraLeft - gScrollStepX - 440) < 1e-9 && gCameraRight == gCameraLeft + 640;
       }},
      {"loop-y-bottom then scan-view-height", false, 28,
       [] { return gCameraBottomTarget == 520 && gWrapYBottom == 0 && gObjectScanFullHeight == 0; }},
      {"window-jump, row 4", false, 30,
       [] {
         return gCameraTop == 160 && gCameraTopTarget == 160 && gCameraBottom == 560 &&
                gCameraBottomTarget == 560 && -gScreenOffsetY == 160 && gViewJumpY == 0;
       }},
      {"speed 1.5", false, 32, [] { return gScrollSpeedTarget == 1.5; }},
      {"angle 64", false, 34, [] { return gScrollAngle == 64; }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    auto edge = [&] { return r.trailing ? gScanColumnFirst : gScanColumnEnd; };
    RunUntil([&] { return edge() >= r.column - 1; });
    EXPECT_FALSE(r.applied());
    const double playerY = gPlayerY;
    RunUntil([&] { return edge() >= r.column; });
    EXPECT_EQ(edge(), r.column);
    EXPECT_TRUE(r.applied());
    // The window jump moves the ship (and everything) with the view.
    if (r.column == 30) {
      EXPECT_EQ(gPlayerY, playerY + 40);
    }
  }
}

TEST_F(MapSpawnTest, NothingSpawnsWhileTheStageClearCountdownRuns) {
  // The turret of column 18 enters just before the window-top code of
  // column 19: with the countdown running the code applies, the turret
  // does not come.
  for (short countdown : {0, 2}) {
    SCOPED_TRACE(countdown);
    LoadMap("codes.map");
    WatchTurrets();
    StartArea();
    gStageClearTimer = countdown;
    RunUntil([] { return gScanColumnEnd >= 19; });
    EXPECT_EQ(gSceneState, ScenePlaying);
    EXPECT_EQ(gCameraTopTarget, 80);
    EXPECT_EQ(TurretCalls().empty(), countdown != 0);
    EXPECT_EQ(LiveActors(gActorPoolA, kPoolACount), countdown != 0 ? 0 : 1);
  }
}

TEST_F(MapSpawnTest, ObjectCodesOutsideTheHandlerTablesSpawnNothing) {
  LoadMap("runway.map");
  // Codes the map compiler refuses, written into the loaded layer: pool-A
  // types 20 and 62, pool-B types 20 and 62; then a turret and a walker.
  const int column = 18;
  const int values[] = {21, 2063, 85, 127, 1, 65};
  for (int i = 0; i < 6; ++i) gObjectLayer[2 + i][column] = values[i];
  WatchTurrets();
  StartArea();
  RunUntil([] { return gScanColumnEnd >= column; });
  struct Pool {
    const char* name;
    const Actor* actors;
    int count;
  } pools[] = {{"A", gActorPoolA, kPoolACount}, {"B", gActorPoolB, kPoolBCount}};
  for (const Pool& p : pools) {
    SCOPED_TRACE(p.name);
    int live = 0;
    for (int i = 0; i < p.count; ++i) {
      if (p.actors[i].state == 0) continue;
      ++live;
      EXPECT_EQ(p.actors[i].type, 0);
      EXPECT_EQ(p.actors[i].posX, column * 40 + 20);
    }
    EXPECT_EQ(live, 1);
  }
}

TEST_F(MapSpawnTest, CellValuesDecodeToActorsAndCameraCodes) {
  LoadMap("runway.map");
  StartArea();
  struct Case {
    int value;
    uint8_t suppress, leading;
    int poolA, poolB;  // live actors after the decoding
    double speedTarget;
  } cases[] = {
      {3015, 0, 1, 1, 0, 1.0},   // pool-A type 14, parameter 2
      {11068, 0, 0, 0, 1, 1.0},  // pool-B type 3, parameter 10, from the trailing edge
      {3015, 1, 1, 0, 0, 1.0},   // suppressed at an area start
      {1128, 0, 1, 0, 0, -0.5},  // code 128 at the leading edge
      {1128, 0, 0, 0, 0, 1.0},   // ... and at the trailing edge
      {192, 0, 0, 0, 0, -0.5},   // its trailing twin
      {192, 0, 1, 0, 0, 1.0},
      {0, 0, 1, 0, 0, 1.0},      // empty cell
      {64, 0, 1, 0, 0, 1.0},     // pool-B type -1
      {-7, 0, 1, 0, 0, 1.0},     // negative code
      {300, 0, 1, 0, 0, 1.0},    // beyond the camera codes
      {21, 0, 1, 0, 0, 1.0},     // pool-A type 20: no handler
      {127, 0, 1, 0, 0, 1.0},    // pool-B type 62
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ClearAllPools();
    gScrollSpeedTarget = 1.0;
    DecodeMapCell(c.value, 7, 5, c.suppress, c.leading);
    EXPECT_EQ(LiveActors(gActorPoolA, kPoolACount), c.poolA);
    EXPECT_EQ(LiveActors(gActorPoolB, kPoolBCount), c.poolB);
    EXPECT_EQ(gScrollSpeedTarget, c.speedTarget);
    const Actor* a = c.poolA ? &gActorPoolA[0] : c.poolB ? &gActorPoolB[0] : nullptr;
    if (a == nullptr) continue;
    EXPECT_EQ(a->type, c.poolA ? 14 : 3);
    EXPECT_EQ(a->param, c.poolA ? 2 : 10);
    EXPECT_EQ(a->spawnEdge, c.leading ? 1 : -1);
    EXPECT_EQ(a->posX, 300);
    EXPECT_EQ(a->posY, 220);
  }
  // A boss on screen is not spawned twice.
  ClearAllPools();
  gActiveBossType = 14;
  DecodeMapCell(15, 7, 5, 0, 1);
  EXPECT_EQ(LiveActors(gActorPoolA, kPoolACount), 0);
  gActiveBossType = -1;

  // Placement offsets asked for by the parameter.
  const int params[] = {-1, 30, 31, 32, 39, 40, 46, 47, 53, 54};
  const int offsets[] = {0, 0, -20, 20, 0, -20, -20, 20, 20, 0};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(GetMapParamYOffset(static_cast<short>(params[i])), offsets[i]) << params[i];
}

TEST_F(MapSpawnTest, ScanWindowAndLoopPlacement) {
  LoadMap("vloop.map");
  StartArea();
  // With the view's left edge at 1000 and its top at 0 the scan covers
  // columns 24 to 41 and rows -1 to 10 (first and end, one cell outside).
  gScreenOffsetX = -1000;
  gScreenOffsetY = 0;
  gStageFrame = 5;
  gScrollStepX = gScrollStepY = 0;
  ScanMapObjects();
  EXPECT_EQ(gScanColumnFirst, 24);
  EXPECT_EQ(gScanColumnEnd, 41);
  EXPECT_EQ(gScanRowFirst, -1);
  EXPECT_EQ(gScanRowEnd, 10);

  // In the vertical loop (400..1640) with the view in its lower part, a cell
  // near the loop's top places its actor in the lower copy: y + 1240.
  ASSERT_EQ(gWrapYBottom, 1640);
  struct Case {
    double viewTop;
    int row;
    double y;
  } cases[] = {{1000, 12, 500 + 1240}, {1000, 20, 820}, {800, 12, 500}, {841, 12, 500 + 1240}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.viewTop);
    ClearAllPools();
    gScreenOffsetY = -c.viewTop;
    DecodeMapCell(1, 5, c.row, 0, 1);
    EXPECT_EQ(gActorPoolA[0].posY, c.y) << c.row;
  }
}

}  // namespace
