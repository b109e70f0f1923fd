/*
 * Tests the terrain queries against a 20 x 10 grid of 40-pixel cells: cell outlines and their top
 * and bottom polylines, point-to-cell lookup, move probes, segment-against-edge touching, surface
 * following for walkers, floor and ceiling search, and current direction. SetUp builds the sine
 * tables and clears the layers, so each test starts from an empty map and writes only the cells it
 * needs through Put. Cases that move between layouts call ClearMapLayers again so that one case's
 * cells never reach the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/angles.h"
#include "engine/fmf_map.h"
#include "engine/terrain.h"

namespace {

// A 20 x 10 map, empty but for the cells a test sets.
class Terrain : public ::testing::Test {
 protected:
  void SetUp() override {
    // Built before any case runs, because the walker tests compare speeds against gCosineTable
    // entries.
    BuildSineTables();
    ClearMapLayers();
    gMapWidth = 20;
    gMapHeight = 10;
  }
  void TearDown() override { ClearMapLayers(); }
  // The layer is indexed row first, so callers pass a column in 0..19 and a row in 0..9 to stay on
  // the 20 x 10 map.
  static void Put(int column, int row, int code) { gTerrainLayer[row][column] = code; }
};

// Yields 131 codes, -1 through 129, so that a negative code and codes past the stored range are
// checked to have no shape as well.
std::vector<int> AllCodes() {
  std::vector<int> codes;
  for (int code = -1; code < 130; ++code) codes.push_back(code);
  return codes;
}

// A code has an outline only when it is both solid and stored; the first test expects exactly 53
// such codes.
bool HasShape(int code) { return IsSolidTerrainCode(code) && IsStoredTerrainCode(code); }

// True when the point lies on the segment from a to b.
bool OnSegment(double ax, double ay, double bx, double by, double px, double py) {
  // The cross product is zero only when p is collinear with a and b. The comparison is exact, so
  // it holds only for corners and polyline points that land on the same line without rounding.
  const double cross = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
  if (cross != 0) return false;
  // The bounding-box check keeps p between the ends. For example, a (0,0), b (40,0) and p (20,0)
  // pass, while p (50,0) is collinear but fails.
  return std::fmin(ax, bx) <= px && px <= std::fmax(ax, bx) && std::fmin(ay, by) <= py &&
         py <= std::fmax(ay, by);
}

TEST_F(Terrain, EveryShapeHasItsPolylinesOnItsOutline) {
  int shapes = 0;
  for (int code : AllCodes()) {
    double px[4];
    double py[4];
    // In polygon mode the return value is the corner count, and a code without a shape must give
    // 0.
    const int corners = GetCellShape(px, py, code, kCellShapePolygon);
    if (!HasShape(code)) {
      EXPECT_EQ(corners, 0) << code;
      continue;
    }
    ++shapes;
    ASSERT_EQ(corners, 4) << code;
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(px[i] >= 0 && px[i] <= 40 && py[i] >= 0 && py[i] <= 40) << code;
    }
    for (int mode : {kCellShapeTop, kCellShapeBottom}) {
      double lx[4];
      double ly[4];
      // The top and bottom modes return a segment count, and the polyline has one point more than
      // that, so lx[s + 1] is always filled.
      const int segments = GetCellShape(lx, ly, code, mode);
      ASSERT_TRUE(segments == 1 || segments == 2) << code;
      for (int s = 0; s < segments; ++s) {
        // Strictly rising x means each polyline runs left to right and never has an upright
        // segment.
        EXPECT_LT(lx[s], lx[s + 1]) << "code " << code << " mode " << mode << " segment " << s;
        // The segment lies on one edge of the polygon.
        bool onEdge = false;
        for (int e = 0; e < 4; ++e) {
          // f wraps to 0, so the closing edge from corner 3 back to corner 0 is also tested.
          const int f = (e + 1) % 4;
          if (OnSegment(px[e], py[e], px[f], py[f], lx[s], ly[s]) &&
              OnSegment(px[e], py[e], px[f], py[f], lx[s + 1], ly[s + 1])) {
            onEdge = true;
          }
        }
        EXPECT_TRUE(onEdge) << "code " << code << " mode " << mode << " segment " << s;
      }
    }
  }
  EXPECT_EQ(shapes, 53);
}

TEST_F(Terrain, CellLookupTruncatesTowardZero) {
  // Cells (0,0) and (19,9) are the map's first and last, so the cases probe both borders.
  Put(0, 0, 1);
  Put(19, 9, 2);
  struct Case {
    double x, y;
    int code;
  } cases[] = {
      {-10, 5, 1},      // -39.9 < x < 0 still falls in column 0
      {-39.9, -39.9, 1},
      {-40, 5, 0},      // outside
      {799.9, 399.9, 2},
      {800, 399, 0},
      {799, 400, 0},
  };
  for (const Case& c : cases) {
    short column = -5;
    short row = -5;
    // Column and row start at -5 only so that a lookup that fails to write them would still leave
    // a visible value.
    EXPECT_EQ(GetTerrainCell(c.x, c.y, &column, &row), c.code) << c.x << "," << c.y;
  }
  short column = 0;
  short row = 0;
  // -50 / 40 = -1.25 truncates to -1 and 410 / 40 = 10.25 to 10, so out-of-range indices are still
  // written back.
  GetTerrainCell(-50, 410, &column, &row);
  EXPECT_EQ(column, -1);
  EXPECT_EQ(row, 10);
  // Coordinates no map reaches are outside, not an overflow.
  EXPECT_EQ(GetTerrainCell(1e300, NAN, &column, &row), 0);
}

// The probe takes the new point first, then the old one, then a radius, and returns -1 when no
// edge is reported. A current (code 48) and a move kept inside the empty half of slope 2 both give
// -1.
TEST_F(Terrain, MoveProbeReportsTheEdgeAngle) {
  // Cell (5, 5) spans x 200..240 and y 200..240.
  struct Case {
    const char* what;
    int code;
    double oldX, oldY, newX, newY;
    short angle;
  } cases[] = {
      {"from the left into a block", 1, 195, 220, 205, 220, 773},
      {"down onto a block", 1, 220, 195, 220, 205, 0},
      {"up into a block", 1, 220, 245, 220, 235, 0},
      {"from the right into a block", 1, 245, 220, 235, 220, 251},
      {"through a rising slope", 2, 220, 210, 220, 230, 897},
      {"through a falling slope", 3, 220, 210, 220, 230, 127},
      {"into a current", 48, 195, 220, 205, 220, -1},
      {"from inside a block out", 1, 205, 220, 195, 220, 773},
      {"within the empty half of a slope", 2, 205, 205, 206, 206, -1},
  };
  for (const Case& c : cases) {
    // Cleared per case so that only cell (5, 5) holds the code under test.
    ClearMapLayers();
    Put(5, 5, c.code);
    EXPECT_EQ(ProbeTerrainMove(c.newX, c.newY, c.oldX, c.oldY, 1), c.angle) << c.what;
  }
}

TEST_F(Terrain, MoveInEmptyCellsIgnoresSolidNeighbours) {
  Put(5, 5, 1);
  // Both points in the empty cell left of the block, the radius reaching in.
  EXPECT_EQ(ProbeTerrainMove(199, 220, 190, 220, 30), -1);
}

TEST_F(Terrain, EdgeTouchAndItsWithdrawals) {
  struct Case {
    const char* what;
    double ax, ay, bx, by, p1x, p1y, p2x, p2y, r;
    bool touches;
  } cases[] = {
      {"ends on the edge", 0, 0, 40, 0, 10, -5, 20, 0, 1, true},
      {"crosses the edge", 0, 0, 40, 0, 20, -5, 20, 5, 1, true},
      {"crosses beyond its end", 0, 0, 40, 0, 50, -5, 50, 5, 1, false},
      {"stays short of it", 0, 0, 40, 0, 20, -9, 20, -2, 1, false},
      {"level, grazing from below", 0, 0, 40, 0, 10, 5, 20, 5, 5, false},
      {"level, just inside the radius", 0, 0, 40, 0, 10, 4.9, 20, 4.9, 5, true},
      {"level, grazing from above", 0, 0, 40, 0, 10, -5, 20, -5, 5, false},
      {"upright, grazing from the right", 0, 0, 0, 40, 5, 10, 5, 20, 5, false},
      {"upright, just inside the radius", 0, 0, 0, 40, 4.9, 10, 4.9, 20, 5, true},
      {"upright, grazing from the left", 0, 0, 0, 40, -5, 10, -5, 20, 5, false},
  };
  for (const Case& c : cases) {
    // The edge runs from a to b, the move from p1 to p2, with radius r. A move parallel to the
    // edge at exactly r does not touch, while one at 4.9 does.
    EXPECT_EQ(IsMoveTouchingEdge(c.ax, c.ay, c.bx, c.by, c.p1x, c.p1y, c.p2x, c.p2y, c.r),
              c.touches)
        << c.what;
  }
}

TEST_F(Terrain, WalkerSnapsToFloorsWithinTwentyPixels) {
  struct Case {
    const char* what;
    int code;
    double height;  // above the surface at x 220
    int result;
    bool snapped;
  } cases[] = {
      {"flat, 25 above", 1, 25, 0, false},
      {"flat, 19 above", 1, 19, 1, true},
      {"flat, 19 below", 1, -19, 1, true},
      {"rising slope, 10 above", 2, 10, 1, true},
  };
  for (const Case& c : cases) {
    ClearMapLayers();
    Put(5, 5, c.code);
    double top[4];
    double topY[4];
    GetCellShape(top, topY, c.code, kCellShapeTop);
    // Linear interpolation of the first top segment at local x 20 (world x 220), offset by the
    // cell top at 200. For the flat block this gives a surface at 200.
    const double surface = 200 + topY[0] + (topY[1] - topY[0]) * (20 - top[0]) / (top[1] - top[0]);
    const double foot = 23;
    double x = 220;
    // foot is the distance from the walker's y to its feet. For example, "flat, 19 above" starts
    // at 200 - 23 - 19 = 158 and snaps to 177; at 25 above, the gap exceeds 20 and the walker
    // stays put.
    double y = surface - foot - c.height;
    double speed = 2;
    double groundSpeed = 0;
    short angle = -7;
    const int result =
        FollowTerrainSurface(x, y, 0, foot, foot, 219, y, speed, groundSpeed, angle);
    EXPECT_EQ(result, c.result) << c.what;
    // groundSpeed takes the unscaled speed in every case, snapped or not.
    EXPECT_EQ(groundSpeed, 2) << c.what;
    if (c.snapped) {
      EXPECT_EQ(y, surface - foot) << c.what;
      const int expectedAngle = c.code == 1 ? 0 : 897;
      EXPECT_EQ(angle, expectedAngle) << c.what;
      // A snap rescales speed by the cosine of the new angle; the flat block has angle 0.
      EXPECT_EQ(speed, 2 * gCosineTable[expectedAngle]) << c.what;
    } else {
      EXPECT_EQ(y, surface - foot - c.height) << c.what;
      EXPECT_EQ(angle, -7) << c.what;
    }
  }
}

TEST_F(Terrain, WalkerIntoAWallGoesBack) {
  for (int wall : {1, 44}) {
    ClearMapLayers();
    // The wall's cell spans x 200..240 and y 160..200. The walker steps from 199 to 201 into it,
    // and codes 1 and 44 both count as walls.
    Put(5, 4, wall);  // the wall ahead
    Put(4, 5, 1);     // the floor under the walker
    Put(5, 5, 1);
    double x = 201;
    double y = 177;
    double speed = 1;
    double groundSpeed = 0;
    short angle = 0;
    EXPECT_EQ(FollowTerrainSurface(x, y, 0, 23, 23, 199, 177, speed, groundSpeed, angle), 11)
        << wall;
    // Hitting a wall puts x back to the old x.
    EXPECT_EQ(x, 199);
    // In the air the wall still stops it, and nothing is below to land on.
    ClearMapLayers();
    Put(5, 4, wall);
    x = 201;
    y = 177;
    // Mode 3 with no floor under it returns 10 rather than the 11 of the grounded walk.
    EXPECT_EQ(FollowTerrainSurface(x, y, 3, 23, 23, 199, 177, speed, groundSpeed, angle), 10)
        << wall;
    EXPECT_EQ(x, 199);
  }
}

TEST_F(Terrain, AirborneWalkersLandOnlyFromTheRightSide) {
  // With foot 23, falling from 170 to 180 puts the feet at 203, past the floor top at 200, so the
  // walker lands at 177. From 150 to 160 the feet stay at 183 and nothing changes.
  Put(5, 5, 1);   // floor top at y 200
  Put(5, 1, 1);   // ceiling bottom at y 80
  struct Case {
    const char* what;
    double oldY, y;
    int result;
    double landedY;
  } cases[] = {
      {"falling through the floor surface", 170, 180, 1, 177},
      {"falling, surface still below", 150, 160, 0, 160},
      {"rising into the ceiling", 110, 100, 1, 103},
      {"rising, ceiling still above", 130, 120, 0, 120},
  };
  for (const Case& c : cases) {
    double x = 220;
    double y = c.y;
    double speed = 1;
    double groundSpeed = 0;
    short angle = 9;
    EXPECT_EQ(FollowTerrainSurface(x, y, 4, 23, 23, 220, c.oldY, speed, groundSpeed, angle),
              c.result)
        << c.what;
    EXPECT_EQ(y, c.landedY) << c.what;
    // Mode 4 landings leave speed alone, unlike the grounded snap.
    EXPECT_EQ(speed, 1) << c.what;
  }
}

TEST_F(Terrain, FloorAndCeilingSearch) {
  Put(5, 8, 1);     // floor top at y 320
  Put(5, 1, 124);   // ceiling piece covering only x 220..240 of its cell
  Put(5, 0, 1);     // bottom at y 40
  struct Case {
    const char* what;
    bool floor;
    double x, y, offset, expected;
  } cases[] = {
      {"stands on the floor below", true, 210, 150, 10, 310},
      {"nothing below", true, 250, 150, 10, 160},
      {"hangs from the nearest bottom spanning x", false, 230, 150, 10, 70},
      {"passes a piece that does not span x", false, 210, 150, 10, 50},
      {"nothing above", false, 250, 150, 10, 140},
      {"outside the map", true, -50, 150, 10, 150},
      {"below the map", false, 210, 410, 10, 410},
  };
  for (const Case& c : cases) {
    double y = c.y;
    if (c.floor) {
      // A found floor gives its top minus offset (320 - 10 = 310), and a found ceiling gives its
      // bottom plus offset (40 + 10 = 50 at x 210). With nothing found, y moves down by offset for
      // the floor and up for the ceiling; outside the map it is left unchanged.
      StandOnFloor(c.x, y, c.offset);
    } else {
      HangFromCeiling(c.x, y, c.offset);
    }
    EXPECT_EQ(y, c.expected) << c.what;
  }
}

TEST_F(Terrain, CurrentsByKind) {
  Put(3, 5, 48);  // kind 0 leftward
  Put(6, 5, 51);  // kind 1 rightward
  Put(9, 4, 53);  // kind 2 rightward, one row up
  struct Case {
    double x, y, height;
    short kind;
    int direction;
  } cases[] = {
      {130, 190, 20, 0, -1},  // probe y 208: row 5
      {130, 190, 20, 1, 0},   // another kind is ignored
      {250, 190, 20, 1, 1},
      {370, 190, 20, 2, 1},   // found one row above the probe
      {370, 150, 20, 2, 1},   // the probe's own row
      {370, 110, 20, 2, 1},   // one row below the probe
      {370, 70, 20, 2, 0},
      {130, 190, 20, -1, 0},  // no kind -1 (it would read walls)
      {130, 190, 20, 3, 0},
  };
  for (const Case& c : cases) {
    // x / 40 picks the column (130 is column 3, 250 is 6, 370 is 9). The cases show that a current
    // of the asked kind is found on the probe's row or on the rows just above and below it.
    EXPECT_EQ(GetCurrentDirection(c.x, c.y, c.height, c.kind), c.direction)
        << c.x << "," << c.y << " kind " << c.kind;
  }
}

}  // namespace
