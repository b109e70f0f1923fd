// Terrain collision on the main map's 40-pixel terrain cells: the shape of
// every terrain code, the move test, surface following for walkers, the
// floor and ceiling searches and the currents.
#pragma once

// Terrain codes: -1 or 0 empty; 1..15, 18..31, 44..47, 60..63, 76..79,
// 92..95, 108..111, 124..127 solid shapes; 48..53 currents (48 + 2k flows
// left, 49 + 2k right, for current kind k = 0..2).
constexpr int kCellShapePolygon = 0;
constexpr int kCellShapeTop = 1;
constexpr int kCellShapeBottom = 2;

// Solid: a shape, not empty and not a current. (Inline: the map compiler
// reads it too.)
inline bool IsSolidTerrainCode(int code) { return code > 0 && !(code >= 48 && code <= 53); }
// A wall stops walkers: a full block or a steep piece.
bool IsWallTerrainCode(int code);

// The code at a world point, 0 outside the map; writes the cell.
int GetTerrainCell(double x, double y, short* column, short* row);
// Eight vertex values in quarter cells, to pixels from the cell's corner.
void StoreCellPolygon(double x[4], double y[4], int x0, int y0, int x1, int y1, int x2, int y2,
                      int x3, int y3);
// mode 0: the polygon (returns 4); 1: the top polyline, any other mode the
// bottom one (returns its segment count, 1 or 2, with 2 or 3 points);
// 0 for a code without a shape.
int GetCellShape(double x[4], double y[4], int code, int mode);
// True when a circle of radius r moving from P1 to P2 touches edge AB.
bool IsMoveTouchingEdge(double ax, double ay, double bx, double by, double p1x, double p1y,
                        double p2x, double p2y, double r);
// The folded angle of the edge the move touches, or -1.
short ProbeTerrainMove(double newX, double newY, double oldX, double oldY, short radius);
// One step of a walking actor whose new position the caller computed:
// 0 nothing, 1 on a surface, 10 a wall blocked it, 11 both.
short FollowTerrainSurface(double& x, double& y, short airborne, double down, double up,
                         double oldX, double oldY, double& speed, double& groundSpeed,
                         short& angle);
void HangFromCeiling(double x, double& y, double offset);
void StandOnFloor(double x, double& y, double offset);
// -1 leftward, +1 rightward, 0 no current of kind k.
short GetCurrentDirection(double x, double y, double height, short k);
