/*
 * Answers terrain questions about the main map, whose cells are 40 pixels square and hold one code
 * each in gTerrainLayer. Each shaped code has a row in kCellShapes giving a four-vertex outline
 * and top and bottom polylines in quarter cells. kShapeIndex, built at compile time, maps a code
 * to its row, and GetCellShape scales that row to pixels within the cell. ProbeTerrainMove tests a
 * circle's move against one cell's outline, FollowTerrainSurface and PlaceOnSurface interpolate a
 * height along a polyline and move y to it, and GetCurrentDirection reads the current codes
 * 48..53. Cell reads go through IsInsideMap, so points off the map read as the empty code 0.
 */
#include "engine/terrain.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/fmf_map.h"

namespace {

// One shape: the polygon's four vertices and the two polylines (2 or 3
// points each, x increasing), all in quarter cells.
struct CellShapeData {
  // The terrain code this row describes; it must lie in 0..127 so BuildShapeIndex can index by it.
  int code;
  // Four x,y pairs; a triangle repeats a vertex, as code 3 does with its first and last pairs,
  // which ProbeTerrainMove skips as a zero-length edge.
  signed char polygon[8];
  // 2 or 3; pairs past this count are zero padding that GetCellShape does not copy.
  signed char topPoints;
  signed char top[6];
  // Same rule as topPoints, for the bottom polyline.
  signed char bottomPoints;
  signed char bottom[6];
};

// At 10 pixels per quarter cell, code 1's polygon (0,0),(4,0),(4,4),(0,4) covers the whole cell
// and its top runs along y = 0. Codes such as 16, 17 and 32..43 have no row and so no shape.
constexpr CellShapeData kCellShapes[] = {
    {1, {0, 0, 4, 0, 4, 4, 0, 4}, 2, {0, 0, 4, 0, 0, 0}, 2, {0, 4, 4, 4, 0, 0}},
    {2, {0, 4, 4, 0, 4, 4, 0, 4}, 2, {0, 4, 4, 0, 0, 0}, 2, {0, 4, 4, 4, 0, 0}},
    {3, {0, 0, 4, 4, 0, 4, 0, 0}, 2, {0, 0, 4, 4, 0, 0}, 2, {0, 4, 4, 4, 0, 0}},
    {4, {0, 4, 4, 2, 4, 4, 0, 4}, 2, {0, 4, 4, 2, 0, 0}, 2, {0, 4, 4, 4, 0, 0}},
    {5, {0, 2, 4, 0, 4, 4, 0, 4}, 2, {0, 2, 4, 0, 0, 0}, 2, {0, 4, 4, 4, 0, 0}},
    {6, {0, 0, 4, 2, 4, 4, 0, 4}, 2, {0, 0, 4, 2, 0, 0}, 2, {0, 4, 4, 4, 0, 0}},
    {7, {0, 2, 4, 4, 0, 4, 0, 2}, 2, {0, 2, 4, 4, 0, 0}, 2, {0, 4, 4, 4, 0, 0}},
    {8, {0, 4, 4, 3, 4, 4, 0, 4}, 2, {0, 4, 4, 3, 0, 0}, 2, {0, 4, 4, 4, 0, 0}},
    {9, {0, 3, 4, 2, 4, 4, 0, 4}, 2, {0, 3, 4, 2, 0, 0}, 2, {0, 4, 4, 4, 0, 0}},
    {10, {0, 2, 4, 1, 4, 4, 0, 4}, 2, {0, 2, 4, 1, 0, 0}, 2, {0, 4, 4, 4, 0, 0}},
    {11, {0, 1, 4, 0, 4, 4, 0, 4}, 2, {0, 1, 4, 0, 0, 0}, 2, {0, 4, 4, 4, 0, 0}},
    {12, {0, 0, 4, 1, 4, 4, 0, 4}, 2, {0, 0, 4, 1, 0, 0}, 2, {0, 4, 4, 4, 0, 0}},
    {13, {0, 1, 4, 2, 4, 4, 0, 4}, 2, {0, 1, 4, 2, 0, 0}, 2, {0, 4, 4, 4, 0, 0}},
    {14, {0, 2, 4, 3, 4, 4, 0, 4}, 2, {0, 2, 4, 3, 0, 0}, 2, {0, 4, 4, 4, 0, 0}},
    {15, {0, 3, 4, 4, 0, 4, 0, 3}, 2, {0, 3, 4, 4, 0, 0}, 2, {0, 4, 4, 4, 0, 0}},
    {18, {0, 0, 4, 4, 4, 0, 0, 0}, 2, {0, 0, 4, 0, 0, 0}, 2, {0, 0, 4, 4, 0, 0}},
    {19, {0, 4, 4, 0, 0, 0, 0, 4}, 2, {0, 0, 4, 0, 0, 0}, 2, {0, 4, 4, 0, 0, 0}},
    {20, {0, 0, 4, 2, 4, 0, 0, 0}, 2, {0, 0, 4, 0, 0, 0}, 2, {0, 0, 4, 2, 0, 0}},
    {21, {0, 2, 4, 4, 4, 0, 0, 0}, 2, {0, 0, 4, 0, 0, 0}, 2, {0, 2, 4, 4, 0, 0}},
    {22, {0, 4, 4, 2, 4, 0, 0, 0}, 2, {0, 0, 4, 0, 0, 0}, 2, {0, 4, 4, 2, 0, 0}},
    {23, {0, 2, 4, 0, 0, 0, 0, 2}, 2, {0, 0, 4, 0, 0, 0}, 2, {0, 2, 4, 0, 0, 0}},
    {24, {0, 0, 4, 1, 4, 0, 0, 0}, 2, {0, 0, 4, 0, 0, 0}, 2, {0, 0, 4, 1, 0, 0}},
    {25, {0, 1, 4, 2, 4, 0, 0, 0}, 2, {0, 0, 4, 0, 0, 0}, 2, {0, 1, 4, 2, 0, 0}},
    {26, {0, 2, 4, 3, 4, 0, 0, 0}, 2, {0, 0, 4, 0, 0, 0}, 2, {0, 2, 4, 3, 0, 0}},
    {27, {0, 3, 4, 4, 4, 0, 0, 0}, 2, {0, 0, 4, 0, 0, 0}, 2, {0, 3, 4, 4, 0, 0}},
    {28, {0, 4, 4, 3, 4, 0, 0, 0}, 2, {0, 0, 4, 0, 0, 0}, 2, {0, 4, 4, 3, 0, 0}},
    {29, {0, 3, 4, 2, 4, 0, 0, 0}, 2, {0, 0, 4, 0, 0, 0}, 2, {0, 3, 4, 2, 0, 0}},
    {30, {0, 2, 4, 1, 4, 0, 0, 0}, 2, {0, 0, 4, 0, 0, 0}, 2, {0, 2, 4, 1, 0, 0}},
    {31, {0, 1, 4, 0, 0, 0, 0, 1}, 2, {0, 0, 4, 0, 0, 0}, 2, {0, 1, 4, 0, 0, 0}},
    {44, {3, 4, 4, 0, 4, 4, 3, 4}, 2, {3, 4, 4, 0, 0, 0}, 2, {3, 4, 4, 4, 0, 0}},
    {45, {0, 0, 1, 4, 0, 4, 0, 0}, 2, {0, 0, 1, 4, 0, 0}, 2, {0, 4, 1, 4, 0, 0}},
    {46, {2, 4, 4, 0, 4, 4, 2, 4}, 2, {2, 4, 4, 0, 0, 0}, 2, {2, 4, 4, 4, 0, 0}},
    {47, {0, 0, 2, 4, 0, 4, 0, 0}, 2, {0, 0, 2, 4, 0, 0}, 2, {0, 4, 2, 4, 0, 0}},
    {60, {2, 4, 3, 0, 4, 0, 4, 4}, 3, {2, 4, 3, 0, 4, 0}, 2, {2, 4, 4, 4, 0, 0}},
    {61, {1, 0, 2, 4, 0, 4, 0, 0}, 3, {0, 0, 1, 0, 2, 4}, 2, {0, 4, 2, 4, 0, 0}},
    {62, {0, 4, 2, 0, 4, 0, 4, 4}, 3, {0, 4, 2, 0, 4, 0}, 2, {0, 4, 4, 4, 0, 0}},
    {63, {2, 0, 4, 4, 0, 4, 0, 0}, 3, {0, 0, 2, 0, 4, 4}, 2, {0, 4, 4, 4, 0, 0}},
    {76, {1, 4, 2, 0, 4, 0, 4, 4}, 3, {1, 4, 2, 0, 4, 0}, 2, {1, 4, 4, 4, 0, 0}},
    {77, {2, 0, 3, 4, 0, 4, 0, 0}, 3, {0, 0, 2, 0, 3, 4}, 2, {0, 4, 3, 4, 0, 0}},
    {78, {0, 0, 1, 4, 4, 4, 4, 0}, 2, {0, 0, 4, 0, 0, 0}, 3, {0, 0, 1, 4, 4, 4}},
    {79, {3, 4, 4, 0, 0, 0, 0, 4}, 2, {0, 0, 4, 0, 0, 0}, 3, {0, 4, 3, 4, 4, 0}},
    {92, {0, 4, 1, 0, 4, 0, 4, 4}, 3, {0, 4, 1, 0, 4, 0}, 2, {0, 4, 4, 4, 0, 0}},
    {93, {3, 0, 4, 4, 0, 4, 0, 0}, 3, {0, 0, 3, 0, 4, 4}, 2, {0, 4, 4, 4, 0, 0}},
    {94, {1, 0, 2, 4, 4, 4, 4, 0}, 2, {1, 0, 4, 0, 0, 0}, 3, {1, 0, 2, 4, 4, 4}},
    {95, {2, 4, 3, 0, 0, 0, 0, 4}, 2, {0, 0, 3, 0, 0, 0}, 3, {0, 4, 2, 4, 3, 0}},
    {108, {0, 0, 2, 4, 4, 4, 4, 0}, 2, {0, 0, 4, 0, 0, 0}, 3, {0, 0, 2, 4, 4, 4}},
    {109, {2, 4, 4, 0, 0, 0, 0, 4}, 2, {0, 0, 4, 0, 0, 0}, 3, {0, 4, 2, 4, 4, 0}},
    {110, {2, 0, 3, 4, 4, 4, 4, 0}, 2, {2, 0, 4, 0, 0, 0}, 3, {2, 0, 3, 4, 4, 4}},
    {111, {1, 4, 2, 0, 0, 0, 0, 4}, 2, {0, 0, 2, 0, 0, 0}, 3, {0, 4, 1, 4, 2, 0}},
    {124, {2, 0, 4, 4, 4, 0, 2, 0}, 2, {2, 0, 4, 0, 0, 0}, 2, {2, 0, 4, 4, 0, 0}},
    {125, {0, 4, 2, 0, 0, 0, 0, 4}, 2, {0, 0, 2, 0, 0, 0}, 2, {0, 4, 2, 0, 0, 0}},
    {126, {3, 0, 4, 4, 4, 0, 3, 0}, 2, {3, 0, 4, 0, 0, 0}, 2, {3, 0, 4, 4, 0, 0}},
    {127, {0, 4, 1, 0, 0, 0, 0, 4}, 2, {0, 0, 1, 0, 0, 0}, 2, {0, 4, 1, 0, 0, 0}},
};
constexpr int kCellShapeCount = sizeof(kCellShapes) / sizeof(kCellShapes[0]);

struct ShapeIndex {
  // -1 for a code without a row, else that row's position in kCellShapes; signed char holds
  // positions up to 127, more than the table has.
  signed char ofCode[128];
};

constexpr ShapeIndex BuildShapeIndex() {
  ShapeIndex index{};
  // Every entry starts at -1 so absent codes read as shapeless; a code listed twice would keep its
  // later row.
  for (int i = 0; i < 128; ++i) index.ofCode[i] = -1;
  for (int i = 0; i < kCellShapeCount; ++i) index.ofCode[kCellShapes[i].code] = static_cast<signed char>(i);
  return index;
}

constexpr ShapeIndex kShapeIndex = BuildShapeIndex();

// Null for a code outside 0..127 or one with no row, e.g. 16 or 48; callers treat that as a cell
// without shape.
const CellShapeData* FindShape(int code) {
  if (code < 0 || code >= 128 || kShapeIndex.ofCode[code] < 0) return nullptr;
  return &kCellShapes[kShapeIndex.ofCode[code]];
}

// Truncation toward zero; coordinates far outside any map (or not numbers)
// become a value that lies outside it, never an overflowing conversion.
int TruncateCoordinate(double v) {
  // NaN fails both comparisons and has v > 0 false, so it maps to -1000000; divided by 40 either
  // extreme gives 25000 or -25000, which still fits the short outputs of GetTerrainCell.
  if (!(v > -1.0e6 && v < 1.0e6)) return v > 0 ? 1000000 : -1000000;
  // Truncation and the later division by 40 both round toward zero, so x = -39.5 becomes -39 and
  // -39 / 40 = 0, column 0.
  return static_cast<int>(v);
}

// Checks both the loaded map size and the array bounds, so gTerrainLayer[row][column] stays inside
// the array even if gMapWidth or gMapHeight exceeds kMapMaxColumns or kMapMaxRows.
bool IsInsideMap(int column, int row) {
  return column >= 0 && column < gMapWidth && row >= 0 && row < gMapHeight &&
         column < kMapMaxColumns && row < kMapMaxRows;
}

int TerrainAt(int column, int row) {
  return IsInsideMap(column, row) ? gTerrainLayer[row][column] : 0;
}

// Mirrors an angle of the left half into the right half, so a surface's
// angle does not depend on the direction its edge runs.
int FoldAngle(int a) {
  // For example 300 folds to 212; 256 is left alone and 768 is sent to it, so both come out as
  // 256.
  if (a > 256 && a < 768) return WrapAngle(512 - a);
  if (a == 768) return 256;
  return a;
}

// Linear interpolation along a segment given in cell pixels. Code 4's top runs (0,40) to (40,20);
// in column 2, row 3 at x = 100 the height is 120 + 40 + (20 - 40) * (100 - 80) / 40 = 150.
double SurfaceHeight(int column, int row, double x0, double y0, double x1, double y1, double x) {
  // Every table polyline has x increasing, so x1 - x0 is at least 10 pixels here.
  return row * 40 + y0 + (y1 - y0) * (x - (column * 40 + x0)) / (x1 - x0);
}

// The segment of a polyline that an x falls on: the second one when the
// middle vertex lies left of x.
int SegmentFor(const double px[4], int segments, int column, double x) {
  // Code 61's top runs x = 0, 10, 20; in column 0 an x of 15 lies past the middle vertex at 10, so
  // segment 1 is used.
  return segments == 2 && column * 40 + px[1] < x ? 1 : 0;
}

}  // namespace

// Any code above 43 except the currents 48..53 counts, including shapeless ones such as 54; of
// 1..15 only the full block 1 does.
bool IsWallTerrainCode(int code) {
  return (code == 1 || code > 43) && !(code >= 48 && code <= 53);
}

// Column and row are written even off the map, where the result is 0; for x = 95, y = 130 the cell
// is column 2, row 3.
int GetTerrainCell(double x, double y, short* column, short* row) {
  const int c = TruncateCoordinate(x) / 40;
  const int r = TruncateCoordinate(y) / 40;
  *column = static_cast<short>(c);
  *row = static_cast<short>(r);
  return TerrainAt(c, r);
}

void StoreCellPolygon(double x[4], double y[4], int x0, int y0, int x1, int y1, int x2, int y2,
                      int x3, int y3) {
  // Multiplying before dividing keeps the scale exact: a value of 3 becomes 3 * 40 / 4 = 30
  // pixels.
  x[0] = x0 * 40 / 4;
  y[0] = y0 * 40 / 4;
  x[1] = x1 * 40 / 4;
  y[1] = y1 * 40 / 4;
  x[2] = x2 * 40 / 4;
  y[2] = y2 * 40 / 4;
  x[3] = x3 * 40 / 4;
  y[3] = y3 * 40 / 4;
}

int GetCellShape(double x[4], double y[4], int code, int mode) {
  const CellShapeData* shape = FindShape(code);
  // On an unknown code the arrays are left unwritten.
  if (shape == nullptr) return 0;
  if (mode == kCellShapePolygon) {
    const signed char* v = shape->polygon;
    StoreCellPolygon(x, y, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    return 4;
  }
  const bool top = mode == kCellShapeTop;
  const signed char* v = top ? shape->top : shape->bottom;
  const int points = top ? shape->topPoints : shape->bottomPoints;
  // Clearing all four entries means a 2-point polyline leaves x[2], y[2], x[3], y[3] at 0 rather
  // than stale values.
  for (int i = 0; i < 4; ++i) {
    x[i] = 0;
    y[i] = 0;
  }
  for (int i = 0; i < points; ++i) {
    x[i] = v[i * 2] * 40 / 4;
    y[i] = v[i * 2 + 1] * 40 / 4;
  }
  // 2 points give 1 segment, 3 give 2; FollowTerrainSurface and PlaceOnSurface use this count to
  // keep s + 1 inside the points.
  return points - 1;
}

bool IsMoveTouchingEdge(double ax, double ay, double bx, double by, double p1x, double p1y,
                        double p2x, double p2y, double r) {
  // Works in a frame along AB: u is its unit direction, m its midpoint and half its half-length. A
  // equal to B would divide by zero, which ProbeTerrainMove avoids by skipping such edges.
  const double length = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
  const double ux = (bx - ax) / length;
  const double uy = (by - ay) / length;
  const double mx = (ax + bx) / 2;
  const double my = (ay + by) / 2;
  const double half = length / 2;
  struct Foot {
    double x, y;
  };
  // Projects a point onto the infinite line through A and B.
  auto footOf = [&](double px, double py) {
    const double along = ux * (px - ax) + uy * (py - ay);
    return Foot{ax + ux * along, ay + uy * along};
  };
  // Accepts a projection within sqrt(half² + r²) of the midpoint, e.g. within about 21.5 pixels
  // for a 40-pixel edge and r = 8, a bound a little past each end.
  auto near = [&](double px, double py) {
    const Foot f = footOf(px, py);
    return (f.x - mx) * (f.x - mx) + (f.y - my) * (f.y - my) - half * half <= r * r;
  };
  // A point counts when its projection is near and it lies at most r from the line.
  auto touching = [&](double px, double py) {
    if (!near(px, py)) return false;
    const Foot f = footOf(px, py);
    return std::sqrt((f.x - px) * (f.x - px) + (f.y - py) * (f.y - py)) <= r;
  };
  // Signed perpendicular offset from the line; only its sign is used, to tell which side of AB a
  // point is on.
  auto side = [&](double px, double py) {
    const Foot f = footOf(px, py);
    return ux * (f.y - py) - uy * (f.x - px);
  };
  bool hit = touching(p1x, p1y) || touching(p2x, p2y);
  if (!hit) {
    const double s1 = side(p1x, p1y);
    const double s2 = side(p2x, p2y);
    // A point exactly on the line counts with the non-negative side, so a move from the negative
    // side onto the line crosses.
    const bool crosses = (s1 >= 0 && s2 < 0) || (s1 < 0 && s2 >= 0);
    hit = crosses && (near(p1x, p1y) || near(p2x, p2y));
  }
  if (!hit) return false;
  // A level move that passes wholly above or below the edge, or an upright
  // one wholly beside it, does not count.
  if (p1y == p2y) {
    // P1 shares P2's y in this branch, so P2 alone decides: with r = 8 and both edge ends at y
    // 100, a level move at y 108 or more, or 92 or less, is dropped.
    if ((p2y >= ay + r && p2y >= by + r) || (p2y <= ay - r && p2y <= by - r)) return false;
  } else if (p1x == p2x) {
    if ((p2x >= ax + r && p2x >= bx + r) || (p2x <= ax - r && p2x <= bx - r)) return false;
  }
  return true;
}

// Only one cell is tested: the new position's if solid, otherwise the old position's; with neither
// solid the answer is -1 without any edge test.
short ProbeTerrainMove(double newX, double newY, double oldX, double oldY, short radius) {
  short column = 0;
  short row = 0;
  int code = GetTerrainCell(newX, newY, &column, &row);
  if (!IsSolidTerrainCode(code)) {
    code = GetTerrainCell(oldX, oldY, &column, &row);
    if (!IsSolidTerrainCode(code)) return -1;
  }
  double px[4];
  double py[4];
  GetCellShape(px, py, code, kCellShapePolygon);
  for (int i = 0; i < 4; ++i) {
    // Shifts the cell-local outline to world pixels to match the positions passed in.
    px[i] += column * 40;
    py[i] += row * 40;
  }
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    // A triangle's repeated vertex makes a zero-length edge, which would make IsMoveTouchingEdge
    // divide by zero.
    if (px[i] == px[j] && py[i] == py[j]) continue;
    // Edges are tried in vertex order and the first one touched wins; the short radius widens to
    // double.
    if (IsMoveTouchingEdge(px[i], py[i], px[j], py[j], oldX, oldY, newX, newY, radius)) {
      return static_cast<short>(FoldAngle(AngleToPoint(px[i], py[i], px[j], py[j])));
    }
  }
  return -1;
}

short FollowTerrainSurface(double& x, double& y, short airborne, double down, double up,
                         double oldX, double oldY, double& speed, double& groundSpeed,
                         short& angle) {
  // groundSpeed keeps the speed from before any slope scaling below.
  groundSpeed = speed;
  int result = 0;
  short column = 0;
  short row = 0;
  // A wall at the new point cancels only the horizontal step; y is kept and the later column uses
  // the restored x.
  if (IsWallTerrainCode(GetTerrainCell(x, y, &column, &row))) {
    x = oldX;
    result = 10;
  }
  // The direction comes only from y against oldY, also for a grounded actor: rising reads bottom
  // polylines and sets y to surface + up, otherwise top polylines and surface - down.
  const bool movingUp = y < oldY;
  // The probe starts 20 pixels inside the extent: falling with y = 100 and down = 30 gives probeY
  // 110, so rows 2, 3 and 4 are scanned.
  const double probeY = movingUp ? y - up + 20 : y + down - 20;
  const double offset = movingUp ? up : -down;
  const int mode = movingUp ? kCellShapeBottom : kCellShapeTop;
  const int step = movingUp ? -1 : 1;
  const int c = TruncateCoordinate(x) / 40;
  const int firstRow = TruncateCoordinate(probeY) / 40;
  for (int i = 0; i < 3; ++i) {
    const int r = firstRow + step * i;
    // At most three cells in one column are tried, nearest first; off-map ones are skipped.
    if (!IsInsideMap(c, r)) continue;
    const int code = gTerrainLayer[r][c];
    if (!IsSolidTerrainCode(code)) continue;
    double px[4];
    double py[4];
    const int segments = GetCellShape(px, py, code, mode);
    // A solid code with no shape, such as 54, is passed over.
    if (segments == 0) continue;
    const int s = SegmentFor(px, segments, c, x);
    // The old point is measured on its own segment, so a step across a 3-point polyline's middle
    // vertex compares against the right line.
    const int so = SegmentFor(px, segments, c, oldX);
    const double surfNew = SurfaceHeight(c, r, px[s], py[s], px[s + 1], py[s + 1], x) + offset;
    const double surfOld =
        SurfaceHeight(c, r, px[so], py[so], px[so + 1], py[so + 1], oldX) + offset;
    const int surfaceAngle = FoldAngle(AngleToPoint(px[s], py[s], px[s + 1], py[s + 1]));
    // A grounded actor only looks at the first shaped cell: it snaps when that surface is under 20
    // pixels from y, otherwise the search ends with no contact.
    if (airborne == 0) {
      if (std::fabs(surfNew - y) < 20) {
        y = surfNew;
        angle = static_cast<short>(surfaceAngle);
        // Speed is scaled by the cosine table at the folded surface angle; groundSpeed still holds
        // the unscaled value.
        speed = speed * gCosineTable[surfaceAngle];
        return result + 1;
      }
      return result;
    }
    // Landing needs the surface crossed this step: falling with surfaces at 200, oldY 203 and y
    // 210 lands, since the old point was at most 5 past it; oldY 206 does not.
    const bool lands = movingUp ? surfNew >= y && surfOld - 5 <= oldY
                                : surfNew <= y && surfOld + 5 >= oldY;
    if (lands) {
      y = surfNew;
      angle = static_cast<short>(surfaceAngle);
      return result + 1;
    }
  }
  return result;
}

namespace {

// Searches the column of (x, y) from its cell toward row 0 (step -1, bottom
// surfaces) or the last row (step +1, top surfaces) for a surface over x.
void PlaceOnSurface(double x, double& y, double offset, int step) {
  short column = 0;
  short row = 0;
  GetTerrainCell(x, y, &column, &row);
  // Off the map y is left unchanged.
  if (!IsInsideMap(column, row)) return;
  const int mode = step < 0 ? kCellShapeBottom : kCellShapeTop;
  const double signedOffset = step < 0 ? offset : -offset;
  // Stops at row 0 or at the last row inside both the map and the array.
  for (int r = row; r >= 0 && r < gMapHeight && r < kMapMaxRows; r += step) {
    const int code = gTerrainLayer[r][column];
    if (!IsSolidTerrainCode(code)) continue;
    double px[4];
    double py[4];
    const int segments = GetCellShape(px, py, code, mode);
    // Unlike FollowTerrainSurface, a cell whose polyline does not span x, such as code 44's top
    // from x 30 to 40, is skipped and the search goes on; both ends are inclusive.
    for (int s = 0; s < segments; ++s) {
      if (column * 40 + px[s] <= x && x <= column * 40 + px[s + 1]) {
        y = SurfaceHeight(column, r, px[s], py[s], px[s + 1], py[s + 1], x) + signedOffset;
        return;
      }
    }
  }
  // With no surface found y still moves by the offset: StandOnFloor with offset 16 adds 16,
  // HangFromCeiling subtracts 16.
  y = y - signedOffset;
}

}  // namespace

// Sets y to the nearest bottom polyline in the point's row or rows of lower number, plus offset.
void HangFromCeiling(double x, double& y, double offset) { PlaceOnSurface(x, y, offset, -1); }

// Sets y to the nearest top polyline in the point's row or rows of higher number, minus offset.
void StandOnFloor(double x, double& y, double offset) { PlaceOnSurface(x, y, offset, 1); }

short GetCurrentDirection(double x, double y, double height, short k) {
  // Only kinds 0..2 exist; others would name wall codes.
  if (k < 0 || k > 2) return 0;
  // The probe sits 2 pixels short of y + height; the cell above and the cell below are tried after
  // it, and the first current of kind k found decides.
  const double probeY = y + height - 2;
  const double probes[3] = {probeY, probeY - 40, probeY + 40};
  for (double py : probes) {
    short column = 0;
    short row = 0;
    const int code = GetTerrainCell(x, py, &column, &row);
    // For kind 1, code 50 gives -1 and 51 gives +1; currents of other kinds are ignored.
    if (code == 48 + 2 * k) return -1;
    if (code == 49 + 2 * k) return 1;
  }
  return 0;
}
