/*
 * Turns the map's object layer into actor spawns and camera changes as the view moves. Each frame
 * ScanMapObjects derives a scan window of 40 px cells around the 640 by 400 view; at stage frame 0
 * it decodes the whole window, otherwise only the cell column and row on each side of the window,
 * and only when the window's first column or row has changed. A cell value holds a parameter in
 * its thousands and a code below 1000; DecodeMapCell sends codes to pool A or pool B spawns or to
 * ApplyCameraMapCode, which sets scroll speed and angle, camera targets and wrap bounds. Camera
 * codes apply only at the edge they belong to, leading or trailing.
 */
#include "engine/map_spawn.h"

#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/fmf_map.h"
#include "engine/handler_tables.h"
#include "engine/power_on.h"

// The window is one cell wider on the top and left than the view, and its ends are exclusive.
int gScanColumnFirst;
int gScanColumnEnd;
int gScanRowFirst;
int gScanRowEnd;
// -1 matches no window, so the first scan after loading always runs.
int gLastScanColumn = -1;
int gLastScanRow = -1;
// Set by camera codes 35 and 51 or by the checkpoint's upper neighbour.
uint8_t gObjectScanFullHeight;

// Puts every global of this file back to the value the program starts with.
void ResetMapSpawnAtPowerOn() {
  gScanColumnFirst = 0;
  gScanColumnEnd = 0;
  gScanRowFirst = 0;
  gScanRowEnd = 0;
  gLastScanColumn = -1;
  gLastScanRow = -1;
  gObjectScanFullHeight = 0;
}

namespace {

// Object codes: 1..63 pool A, 65..127 pool B, 128..191 camera codes of the
// leading edge, 192..255 of the trailing edge.
constexpr int kPoolBCodeBase = 64;
// Codes 0 and 64 map to type -1, and 256..999 fall past every branch, so those spawn or apply
// nothing.
constexpr int kLeadingCameraCodeBase = 128;
constexpr int kTrailingCameraCodeBase = 192;
constexpr int kObjectCodeEnd = 256;

bool IsRowInMap(int row) { return row >= 0 && row < gMapHeight; }
bool IsColumnInMap(int column) { return column >= 0 && column < gMapWidth; }

void ComputeScanWindow() {
  const double viewLeft = -gScreenOffsetX;
  const double viewTop = -gScreenOffsetY;
  // For view left 1000, first is 25 - 1 = 24 and end is 1640 / 40 = 41, so the scans touch column
  // 24, left of the view, and column 41, just past its right side.
  gScanColumnFirst = static_cast<int>(viewLeft / 40) - 1;
  gScanColumnEnd = static_cast<int>((viewLeft + 640) / 40);
  gScanRowFirst = static_cast<int>(viewTop / 40) - 1;
  gScanRowEnd = static_cast<int>((viewTop + 400) / 40);
}

// The rows a column scan covers.
int ScanRowFirst() { return gObjectScanFullHeight == 1 ? 0 : gScanRowFirst; }
// With full height a column scan covers rows 0 to gMapHeight, so objects above and below the view
// are found too.
int ScanRowEnd() { return gObjectScanFullHeight == 1 ? gMapHeight : gScanRowEnd; }

void DecodeCellAt(int column, int row, uint8_t suppress, uint8_t leading) {
  DecodeMapCell(GetObjectCell(column, row), column, row, suppress, leading);
}

// The checkpoint's neighbours choose the scroll direction and the scan
// height the area starts with.
void ApplyCheckpointNeighbours() {
  const short slot = CurrentCheckpointSlot();
  const int column = gCheckpointColumn[slot];
  const int row = gCheckpointRow[slot];
  // % 1000 drops the parameter; codes 144..159 are the same values as leading camera codes 15..30,
  // so 148 gives angle (148 - 144) * 64 = 256.
  const int below = GetObjectCell(column, row + 1) % 1000;
  if (below >= 144 && below <= 159) gScrollAngle = static_cast<short>((below - 144) * 64);
  const int above = GetObjectCell(column, row - 1) % 1000;
  // 164 and 180 are the leading and trailing forms of camera codes 35 and 51.
  if (above == 164) gObjectScanFullHeight = 1;
  if (above == 180) gObjectScanFullHeight = 0;
}

// Stage frame 0: the whole view at once. Actors come only at the first
// checkpoint; camera codes of the leading kind always apply.
void StartArea() {
  gBackOffsetX0 = gBackOffsetY0 = gBackOffsetX1 = gBackOffsetY1 = 0;
  ApplyCheckpointNeighbours();
  // Resuming from a later checkpoint decodes camera codes but spawns no actors.
  const uint8_t suppress = gCheckpointIndex != 0 ? 1 : 0;
  for (int c = gScanColumnFirst; c < gScanColumnEnd; ++c) {
    if (!IsColumnInMap(c)) continue;
    const int rowEnd = ScanRowEnd();
    for (int r = ScanRowFirst(); r < rowEnd; ++r) {
      if (IsRowInMap(r)) DecodeCellAt(c, r, suppress, 1);
    }
  }
  // Runs after decoding so the camera snaps to the targets the codes just set.
  gCameraTop = gCameraTopTarget;
  gCameraBottom = gCameraBottomTarget;
  // With a 400 px camera both clamps yield top + 200, the vertical middle.
  if (gPlayerY < gCameraTop + 200) gPlayerY = gCameraTop + 200;
  if (gPlayerY > gCameraBottom - 200) gPlayerY = gCameraBottom - 200;
  gPlayerX = gCameraLeft + 160;
  gScrollSpeed = gScrollSpeedTarget;
}

void ScanColumns() {
  // Unchanged first column means no new column has entered since the last scan.
  if (gScanColumnFirst == gLastScanColumn) return;
  // A scan needs horizontal movement, so a changed column with zero gScrollStepX decodes nothing.
  const bool right = gScrollStepX > 0 && gScanColumnEnd < gMapWidth;
  const bool left = gScrollStepX < 0 && gScanColumnFirst >= 0;
  if (!right && !left) return;
  const int rowEnd = ScanRowEnd();
  for (int r = ScanRowFirst(); r < rowEnd; ++r) {
    if (!IsRowInMap(r)) continue;
    // Both sides are decoded and actors spawn from either; only the side the view moves toward
    // counts as leading for camera codes and spawnEdge.
    if (gScanColumnEnd < gMapWidth) DecodeCellAt(gScanColumnEnd, r, 0, gScrollStepX > 0 ? 1 : 0);
    if (gScanColumnFirst >= 0) DecodeCellAt(gScanColumnFirst, r, 0, gScrollStepX < 0 ? 1 : 0);
  }
}

void ScanRows() {
  if (gScanRowFirst == gLastScanRow) return;
  const bool down = gScrollStepY > 0 && gScanRowEnd < gMapHeight;
  const bool up = gScrollStepY < 0 && gScanRowFirst >= 0;
  if (!down && !up) return;
  // Row scans span the camera's columns, not the wider scan window.
  const int columnFirst = static_cast<int>(gCameraLeft) / 40;
  const int columnEnd = static_cast<int>(gCameraRight) / 40;
  for (int c = columnFirst; c < columnEnd; ++c) {
    if (!IsColumnInMap(c)) continue;
    if (gScanRowEnd < gMapHeight) DecodeCellAt(c, gScanRowEnd, 0, gScrollStepY > 0 ? 1 : 0);
    if (gScanRowFirst >= 0) DecodeCellAt(c, gScanRowFirst, 0, gScrollStepY < 0 ? 1 : 0);
  }
}

// Spawns into the lowest free slot of a pool; types beyond the pool's
// handler table have nothing to run and spawn nothing.
void SpawnMapActor(Actor* pool, short count, int handlerCount, int type, int column, int row,
                   uint8_t leading, short param) {
  // Types past the handler table are rejected, which also covers type -1 from codes 0 and 64.
  if (type < 0 || type >= handlerCount) return;
  const short slot = FindFreeActorSlot(pool, count, -1, 0);
  if (slot < 0) return;
  InitActorAtCell(pool, slot, type, column, row, leading, param);
}

}  // namespace

void ScanMapObjects() {
  ComputeScanWindow();
  if (gStageFrame == 0) {
    StartArea();
    return;
  }
  ScanColumns();
  ScanRows();
  // Stored even when nothing was scanned, so a column passed while not scrolling sideways is not
  // decoded later.
  gLastScanColumn = gScanColumnFirst;
  gLastScanRow = gScanRowFirst;
}

void DecodeMapCell(int value, int column, int row, uint8_t suppressActors, uint8_t leading) {
  // For 3017: param 2, code 17, pool A type 16; for 70: param -1, pool B type 5.
  const short param = static_cast<short>(value / 1000 - 1);
  const int code = value % 1000;
  if (code < 0) return;
  // Actors spawn only while no stage clear is running and the caller doesn't suppress them.
  const bool spawns = gStageClearTimer == 0 && suppressActors == 0;
  if (code < kPoolBCodeBase) {
    if (spawns) SpawnMapActorA(code - 1, column, row, leading, param);
  } else if (code < kLeadingCameraCodeBase) {
    if (spawns) SpawnMapActorB(code - 65, column, row, leading, param);
  } else if (code < kTrailingCameraCodeBase) {
    // 128..191 act on the leading edge, as n = code - 129.
    if (leading == 1) ApplyCameraMapCode(static_cast<short>(code - 129), column, row);
  } else if (code < kObjectCodeEnd) {
    // 192..255 act on the trailing edge, as n = code - 193.
    if (leading == 0) ApplyCameraMapCode(static_cast<short>(code - 193), column, row);
  }
}

void SpawnMapActorA(int type, int column, int row, uint8_t leading, short param) {
  // A boss on screen is not spawned twice.
  if (type == gActiveBossType) return;
  // Type filtering happens in SpawnMapActor against the pool's handler count.
  SpawnMapActor(gActorPoolA, kPoolACount, kPoolAHandlerCount, type, column, row, leading, param);
}

void SpawnMapActorB(int type, int column, int row, uint8_t leading, short param) {
  SpawnMapActor(gActorPoolB, kPoolBCount, kPoolBHandlerCount, type, column, row, leading, param);
}

void ApplyCameraMapCode(short n, int column, int row) {
  if (n < -1) return;
  // Speed codes: 0..14 give 0 to 7 in steps of 0.5.
  if (n <= 14) {
    gScrollSpeedTarget = n * 0.5;
    return;
  }
  // Angle codes: 15..30 give (n - 15) * 64, for example 19 gives 256.
  if (n <= 30) {
    gScrollAngle = static_cast<short>((n - 15) * 64);
    return;
  }
  // Every window code ends a vertical loop; the one that starts it must come last.
  gWrapYBottom = 0;
  // Codes 37..46 and 50 land in default and only clear gWrapYBottom.
  const double rowTop = row * 40.0;
  switch (n) {
    case 31:
      gCameraTopTarget = rowTop;
      break;
    case 32:
      gWrapXStart = static_cast<short>(column * 40);
      break;
    case 33: {
      // The current view top, kept inside the map, becomes the offset from the new camera top in
      // gViewJumpY, while the camera itself is set at once rather than by target.
      double viewTop = -gScreenOffsetY;
      const double lowest = gMapHeight * 40.0 - 400;
      if (viewTop > lowest) viewTop = lowest;
      if (viewTop < 0) viewTop = 0;
      gCameraTop = gCameraTopTarget = rowTop;
      gCameraBottom = gCameraBottomTarget = rowTop + 400;
      gViewJumpY = viewTop - rowTop;
      break;
    }
    case 34:
      gCameraTopTarget = rowTop;
      gCameraBottomTarget = rowTop + 400;
      break;
    case 35:
      gObjectScanFullHeight = 1;
      break;
    case 36:
      gCameraTopTarget = rowTop;
      gWrapYTop = static_cast<short>(row * 40);
      break;
    case 47:
      // Bottom set at the cell's lower edge, not its top.
      gCameraBottomTarget = (row + 1) * 40.0;
      break;
    case 48:
      gWrapXEnd = static_cast<short>((column + 1) * 40);
      gWrapXState = 1;
      break;
    case 49:
      // The camera's right side ends after this column and spans 640 px to the left.
      gCameraRight = (column + 1) * 40.0;
      gCameraLeft = gCameraRight - 640;
      break;
    case 51:
      gObjectScanFullHeight = 0;
      break;
    case 52:
      // Eleven rows below the cell's top, that is rowTop + 440.
      gCameraBottomTarget = (row + 11) * 40.0;
      gWrapYBottom = static_cast<short>((row + 11) * 40);
      break;
    default:
      break;
  }
}

void InitActorAtCell(Actor* pool, short slot, int type, int column, int row, uint8_t leading,
                     short param) {
  ResetActor(pool, slot, type, param);
  Actor& a = pool[slot];
  // Actors start at the centre of their 40 px cell.
  a.posX = column * 40 + 20;
  a.posY = AdjustSpawnYForLoop(row * 40 + 20);
  // 1 for the leading edge, -1 for the trailing one.
  a.spawnEdge = leading == 1 ? 1 : -1;
}

double AdjustSpawnYForLoop(double y) {
  // The shift is the loop's bottom less a screen, not the loop length.
  if (gWrapYBottom > 0 && ScreenToWorldY(400) > gWrapYBottom - 400 && y <= gWrapYTop + 400) {
    // With loop top 0, bottom 2000 and the view's bottom at world y 1800 (above 1600), a spawn at
    // y 220 (within 400) moves to 220 + 1600 = 1820.
    return y + (gWrapYBottom - 400);
  }
  return y;
}

int GetMapParamYOffset(short param) {
  // Parameters 31 and 40..46 lift by 20 px; 32 and 47..53 lower by 20.
  if (param == 31 || (param >= 40 && param <= 46)) return -20;
  if (param == 32 || (param >= 47 && param <= 53)) return 20;
  return 0;
}
