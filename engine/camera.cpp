/*
 * Each frame, UpdateCameraAndPlayer moves the camera window along the scroll angle at the scroll
 * speed and clamps it to the map. It then eases the window edges and the speed toward their
 * targets, and lets the vertical view follow the ship. When the camera or view reaches a loop end,
 * UpdateWrapScroll jumps it back by the loop length and sets a state flag. In the same frame,
 * ApplyWrapShiftToAll reads that flag and moves every object with a position by the same amount.
 * All state lives in globals shared with other modules, and the visibility tests and screen/world
 * conversions below read gScreenOffsetX/Y.
 */
#include "engine/camera.h"

#include <cstring>

#include "core/game_state.h"
#include "core/input.h"
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/collisions.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "engine/map_spawn.h"
#include "engine/player_ship.h"
#include "engine/power_on.h"
#include "engine/stage_script.h"
#include "engine/stage_traits.h"
#include "engine/terrain.h"
#include "engine/weapons.h"

short gCheckpointIndex;
short gPlayerControllable;
short gWrapXState;
short gWrapYState;
double gViewJumpY;
double gBackDivisorX0;
double gBackDivisorY0;
double gBackDivisorX1;
double gBackDivisorY1;
short gBackLoopStart0;
short gBackLoopStart1;
short gBackLoopEnd0;
short gBackLoopEnd1;
double gCameraLeft;
double gCameraRight;
double gCameraTop;
double gCameraBottom;
double gCameraTopTarget;
double gCameraBottomTarget;
double gScrollSpeed;
double gScrollSpeedTarget;
short gScrollAngle;
double gScrollStepX;
double gScrollStepY;
double gScreenOffsetX;
double gScreenOffsetY;
uint8_t gCameraSnap;
short gWrapXStart;
short gWrapXEnd;
short gWrapYTop;
short gWrapYBottom;
double gBackOffsetX0;
double gBackOffsetY0;
double gBackOffsetX1;
double gBackOffsetY1;
double gBackDrawX0;
double gBackDrawY0;
double gBackDrawX1;
double gBackDrawY1;
double gStage4BackOriginX;

// Puts every global of this file back to the value the program starts with.
void ResetCameraAtPowerOn() {
  gCheckpointIndex = 0;
  gPlayerControllable = 0;
  gWrapXState = 0;
  gWrapYState = 0;
  gViewJumpY = 0;
  gBackDivisorX0 = 0;
  gBackDivisorY0 = 0;
  gBackDivisorX1 = 0;
  gBackDivisorY1 = 0;
  gBackLoopStart0 = 0;
  gBackLoopStart1 = 0;
  gBackLoopEnd0 = 0;
  gBackLoopEnd1 = 0;
  gCameraLeft = 0;
  gCameraRight = 0;
  gCameraTop = 0;
  gCameraBottom = 0;
  gCameraTopTarget = 0;
  gCameraBottomTarget = 0;
  gScrollSpeed = 0;
  gScrollSpeedTarget = 0;
  gScrollAngle = 0;
  gScrollStepX = 0;
  gScrollStepY = 0;
  gScreenOffsetX = 0;
  gScreenOffsetY = 0;
  gCameraSnap = 0;
  gWrapXStart = 0;
  gWrapXEnd = 0;
  gWrapYTop = 0;
  gWrapYBottom = 0;
  gBackOffsetX0 = 0;
  gBackOffsetY0 = 0;
  gBackOffsetX1 = 0;
  gBackOffsetY1 = 0;
  gBackDrawX0 = 0;
  gBackDrawY0 = 0;
  gBackDrawX1 = 0;
  gBackDrawY1 = 0;
  gStage4BackOriginX = 0;
}

namespace {

// A divisor this large holds its background axis still.
constexpr double kFrozenDivisor = 1000;

// The jump is the loop span less one screen width, so a camera whose right edge reached gWrapXEnd
// lands with its left edge on gWrapXStart. Example: start 400, end 3000 gives 1960, moving left
// 2360 to 400.
double LoopLengthX() { return static_cast<double>(gWrapXEnd) - 640 - gWrapXStart; }
// The same rule vertically, with the 400-pixel screen height.
double LoopLengthY() { return static_cast<double>(gWrapYBottom) - 400 - gWrapYTop; }

// The push-down of a push box counts as vertical movement for the view.
double ViewVelocityY() {
  double vy = gPlayerVelY;
  // While a push box is pushing the ship down, the view counts 1.6 (3.2 on hard or above) of extra
  // downward speed.
  if (gPushDownFlag == 1) vy += GetDifficulty() >= DifficultyHard ? 3.2 : 1.6;
  return vy;
}

// Wraps once into -limit .. limit.
double WrapOnce(double v, double limit) {
  // Adds or subtracts limit only once, so a value beyond twice the limit stays outside. With limit
  // 800, -1000 gives -200 but 2000 gives 1200.
  if (v < -limit) return v + limit;
  if (v > limit) return v - limit;
  return v;
}

// The steps are cos and sin of the angle times gScrollSpeed, so zeroing the speed also stops
// sideways scrolling from the next frame on.
void StopVerticalScroll() {
  gScrollStepY = 0;
  gScrollSpeed = 0;
  gScrollSpeedTarget = 0;
}

bool InRange(double v, double lo, double hi) { return v >= lo && v <= hi; }

// At most one checkpoint per frame; the next one is taken near the screen's
// middle line while scrolling sideways, near the window's middle otherwise.
void AdvanceCheckpoint() {
  // Checks the map's checkpoint count first, then the size of the coordinate tables.
  if (gCheckpointIndex + 1 >= gCheckpointCount) return;
  const int next = gCheckpointIndex + 1;
  if (next < 0 || next >= kCheckpointSlots) return;
  const double x = gCheckpointX[next];
  const double y = gCheckpointY[next];
  bool reached;
  // Sideways scrolling tests the visible rows, or the whole camera window when
  // gObjectScanFullHeight is set. The horizontal band is 40 pixels either side of the screen's
  // centre column (320).
  if (gScrollStepX != 0) {
    double top = -gScreenOffsetY;
    double bottom = top + 400;
    if (gObjectScanFullHeight != 0) {
      top = gCameraTop;
      bottom = gCameraBottom;
    }
    reached = InRange(y, top, bottom) && InRange(x, gCameraLeft + 280, gCameraLeft + 360);
  } else {
    // Without sideways scrolling, the vertical band is 40 pixels either side of row 200.
    reached = InRange(x, gCameraLeft, gCameraRight) && InRange(y, gCameraTop + 160, gCameraTop + 240);
  }
  if (reached) gCheckpointIndex = static_cast<short>(next);
}

// The pools whose records carry a position. Items and popups shift
// themselves in their own update.
void ApplyWrapShiftToEffects() {
  for (Effect& e : gEffects) {
    if (e.state >= 1) ApplyWrapShift(e.posX, e.posY);
  }
}

void ApplyWrapShiftToPlayerShots() {
  for (PlayerShot& shot : gPlayerShots) {
    if (shot.state > ShotStateFree) ApplyWrapShift(shot.posX, shot.posY);
  }
}

// A bullet's spawn point, position and muzzle point all move with the loop.
void ApplyWrapShiftToEnemyBullets() {
  for (EnemyBullet& bullet : gEnemyBullets) {
    if (bullet.state <= BulletStateFree) continue;
    ApplyWrapShift(bullet.flashX, bullet.flashY);
    ApplyWrapShift(bullet.posX, bullet.posY);
    ApplyWrapShift(bullet.muzzleX, bullet.muzzleY);
  }
}

}  // namespace

void UpdateCameraAndPlayer() {
  // A negative angle counts as 0, and the mask keeps the table index in 0..1023, so 1024 acts as
  // 0.
  if (gScrollAngle < 0) gScrollAngle = 0;
  const int angle = gScrollAngle & 1023;
  gScrollStepX = gCosineTable[angle] * gScrollSpeed;
  gScrollStepY = gSineTable[angle] * gScrollSpeed;

  // A running flash counts up each frame and drops to 0 on reaching 18; a flash at 0 stays at 0.
  if (gSpeedChangeFlash > 0) {
    gSpeedChangeFlash = static_cast<short>(gSpeedChangeFlash + 1);
    if (gSpeedChangeFlash >= 18) gSpeedChangeFlash = 0;
  }

  gCameraLeft += gScrollStepX;
  if (gCameraLeft < 0) {
    gCameraLeft = 0;
    gScrollStepX = 0;
  }
  ClampCameraRight();

  // Map tiles are 40 pixels, so a map 50 tiles high ends at 2000.
  const double mapBottom = gMapHeight * 40.0;
  gCameraTop += gScrollStepY;
  if (gCameraTop < 0) {
    gCameraTop = 0;
    StopVerticalScroll();
  }
  // The targets move with the scroll as well, so a window that is opening or closing keeps its
  // pace relative to the moving camera.
  gCameraTopTarget += gScrollStepY;
  if (gCameraTopTarget < 0) {
    gCameraTopTarget = 0;
    StopVerticalScroll();
  }
  gCameraBottom += gScrollStepY;
  if (gCameraBottom > mapBottom) {
    gCameraBottom = mapBottom;
    StopVerticalScroll();
  }
  gCameraBottomTarget += gScrollStepY;
  if (gCameraBottomTarget > mapBottom) {
    gCameraBottomTarget = mapBottom;
    StopVerticalScroll();
  }
  // Keeps both the window and its target at least one screen (400) tall.
  if (gCameraTop + 400 > gCameraBottom) gCameraBottom = gCameraTop + 400;
  if (gCameraTopTarget + 400 > gCameraBottomTarget) gCameraBottomTarget = gCameraTopTarget + 400;

  // The view is placed before the loop test, which reads this frame's view top. A snap then clamps
  // and recentres once more and is cleared, so it lasts a single frame.
  UpdateVerticalView();
  if (gCameraSnap == 1) {
    ClampCameraRight();
    UpdateVerticalView();
    gCameraSnap = 0;
  }

  // Order matters: the loop jump sets the states, the shift moves every object by the same amount
  // in this frame, and the view is placed again from the shifted ship.
  UpdateWrapScroll();
  ApplyWrapShiftToAll();
  UpdateVerticalView();

  // The window opens at once and closes gradually.
  if (gCameraTopTarget < gCameraTop) {
    gCameraTop = gCameraTopTarget;
  } else if (gCameraTopTarget > gCameraTop) {
    // Closes by at most 4 per frame. Example: top 100 and target 110 go 104, 108, then 110.
    gCameraTop = gCameraTop + 4 > gCameraTopTarget ? gCameraTopTarget : gCameraTop + 4;
  }
  if (gCameraBottomTarget > gCameraBottom) {
    gCameraBottom = gCameraBottomTarget;
  } else if (gCameraBottomTarget < gCameraBottom) {
    gCameraBottom = gCameraBottom - 4 < gCameraBottomTarget ? gCameraBottomTarget : gCameraBottom - 4;
  }

  // A zero target stops at once; otherwise the speed ramps by 0.02 a frame, so going from 0 to 1
  // takes 50 frames.
  if (gScrollSpeedTarget == 0) gScrollSpeed = 0;
  if (gScrollSpeedTarget > gScrollSpeed) {
    gScrollSpeed += 0.02;
    if (gScrollSpeed > gScrollSpeedTarget) gScrollSpeed = gScrollSpeedTarget;
  }
  if (gScrollSpeedTarget < gScrollSpeed) {
    gScrollSpeed -= 0.02;
    if (gScrollSpeed < gScrollSpeedTarget) gScrollSpeed = gScrollSpeedTarget;
  }

  // Checkpoints are tested against the settled camera, and the ship does not move while the death
  // timer runs.
  AdvanceCheckpoint();

  if (gDeathTimer > 0) return;
  MovePlayer();
}

void UpdateVerticalView() {
  const double vy = ViewVelocityY();
  gScreenOffsetX = -gCameraLeft;
  if (gCameraSnap == 1) {
    // A snap puts the ship on row 200 with no easing and no window clamp.
    gScreenOffsetY = 200 - gPlayerY;
  } else {
    // The view follows the ship while it is outside the band 160..260.
    if (gPlayerY + gScreenOffsetY < 160) {
      const double limit = 160 - gPlayerY;
      gScreenOffsetY += vy < -2 ? -vy : 2;
      if (gScreenOffsetY > limit) gScreenOffsetY = limit;
    }
    if (gPlayerY + gScreenOffsetY > 260) {
      const double limit = 260 - gPlayerY;
      gScreenOffsetY += vy > 2 ? -vy : -2;
      if (gScreenOffsetY < limit) gScreenOffsetY = limit;
    }
    // These clamps come after the band, so the camera window wins: the screen's top never shows
    // above gCameraTop, nor its bottom below gCameraBottom.
    if (gScreenOffsetY > -gCameraTop) gScreenOffsetY = -gCameraTop;
    if (gScreenOffsetY < -(gCameraBottom - 400)) gScreenOffsetY = -(gCameraBottom - 400);
  }
  // A layer moves at 1/divisor of the view, so divisor 2 scrolls at half speed. A divisor of 1000
  // or more leaves the last draw position as it was.
  if (gBackDivisorX0 < kFrozenDivisor) gBackDrawX0 = GetBackLayerOriginX() / gBackDivisorX0 + gBackOffsetX0;
  if (gBackDivisorY0 < kFrozenDivisor) gBackDrawY0 = gScreenOffsetY / gBackDivisorY0 + gBackOffsetY0;
  if (gBackDivisorX1 < kFrozenDivisor) gBackDrawX1 = GetBackLayerOriginX() / gBackDivisorX1 + gBackOffsetX1;
  if (gBackDivisorY1 < kFrozenDivisor) gBackDrawY1 = gScreenOffsetY / gBackDivisorY1 + gBackOffsetY1;
}

void ClampCameraRight() {
  gCameraRight = gCameraLeft + 640;
  const double mapRight = gMapWidth * 40.0;
  // Past the map's right edge (width times 40), the left edge is pulled back to keep 640 pixels,
  // and the horizontal step is cancelled.
  if (mapRight < gCameraRight) {
    gCameraRight = mapRight;
    gCameraLeft = gCameraRight - 640;
    gScrollStepX = 0;
  }
}

double GetBackLayerOriginX() {
  // Stages whose traits script the back origin use gStage4BackOriginX, but only in section 0.
  if (CurrentStageTraits().scriptedBackOrigin && gStageSection == 0) return gStage4BackOriginX;
  return gScreenOffsetX;
}

void UpdateWrapScroll() {
  const double vy = ViewVelocityY();
  const double backWidth = gBackMapWidth * 80.0;
  const double backHeight = gBackMapHeight * 80.0;
  const bool movesY0 = gBackDivisorY0 < kFrozenDivisor;
  const bool movesY1 = gBackDivisorY1 < kFrozenDivisor;

  // Fires only while armed (1). State 2 tells ApplyWrapShift to move objects by the same length
  // this frame. The backgrounds shift by length/divisor so they show no seam, then wrap into plus
  // or minus one background width.
  if (gWrapXState == 1 && gWrapXEnd <= gCameraRight) {
    const double lx = LoopLengthX();
    gCameraLeft -= lx;
    gCameraRight -= lx;
    gWrapXState = 2;
    if (gBackDivisorX0 < kFrozenDivisor) gBackOffsetX0 = WrapOnce(gBackOffsetX0 - lx / gBackDivisorX0, backWidth);
    if (gBackDivisorX1 < kFrozenDivisor) gBackOffsetX1 = WrapOnce(gBackOffsetX1 - lx / gBackDivisorX1, backWidth);
  }

  // Only tested while no vertical state is set and a loop exists (gWrapYBottom above 0).
  if (gWrapYState == 0 && gWrapYBottom > 0) {
    const double ly = LoopLengthY();
    const double viewTop = -gScreenOffsetY;
    // Integer halving: top 100, bottom 901 gives 500.
    const double middle = gWrapYTop + (gWrapYBottom - gWrapYTop) / 2;
    // When the view bottom reaches the loop bottom while moving down, the view jumps up by the
    // loop length (1). When the view top reaches the loop top while moving up, it jumps down (2).
    // Crossing the middle only sets 3 or 4, which lets objects near the far end be moved ahead of
    // the jump.
    if (viewTop + 400 >= gWrapYBottom && vy > 0) {
      gWrapYState = 1;
      gScreenOffsetY += ly;
      if (movesY0) gBackOffsetY0 -= ly / gBackDivisorY0;
      if (movesY1) gBackOffsetY1 -= ly / gBackDivisorY1;
    } else if (viewTop <= gWrapYTop && vy < 0) {
      gWrapYState = 2;
      gScreenOffsetY -= ly;
      if (movesY0) gBackOffsetY0 = gBackOffsetY0 + ly / gBackDivisorY0 - backHeight;
      if (movesY1) gBackOffsetY1 = gBackOffsetY1 + ly / gBackDivisorY1 - backHeight;
    } else if (viewTop + 200 >= middle && vy > 0) {
      gWrapYState = 3;
    } else if (viewTop + 200 <= middle && vy < 0) {
      gWrapYState = 4;
    }
  }

  // Offset and objects move by the same jump in opposite signs (ApplyWrapShift subtracts it), so
  // screen positions stay put.
  if (gViewJumpY != 0) {
    gScreenOffsetY += gViewJumpY;
    if (movesY0) gBackOffsetY0 -= gViewJumpY / gBackDivisorY0;
    if (movesY1) gBackOffsetY1 -= gViewJumpY / gBackDivisorY1;
  }
  if (gWrapYState > 0 || gViewJumpY != 0) {
    if (movesY0) gBackOffsetY0 = WrapOnce(gBackOffsetY0, backHeight);
    if (movesY1) gBackOffsetY1 = WrapOnce(gBackOffsetY1, backHeight);
  }
}

bool IsWrapShiftPending() {
  // Every vertical state from 1 to 4 counts, not only the two jump states.
  return gWrapXState == 2 || (gWrapYState >= 1 && gWrapYState <= 4) || gViewJumpY != 0;
}

void ApplyWrapShift(double& x, double& y) {
  if (gWrapXState == 2) x -= LoopLengthX();
  // Only objects within one screen of the loop end move. Example: with bottom 2000, y of 1600 or
  // more moves up by the loop length.
  if ((gWrapYState == 1 || gWrapYState == 4) && y >= gWrapYBottom - 400) y -= LoopLengthY();
  if ((gWrapYState == 2 || gWrapYState == 3) && y <= gWrapYTop + 400) y += LoopLengthY();
  if (gViewJumpY != 0) y -= gViewJumpY;
}

void ApplyWrapShiftToActors(Actor* pool, short count) {
  for (short slot = 0; slot < count; ++slot) {
    Actor& a = pool[slot];
    // Empty slots are skipped, as are parts whose state is 0.
    if (a.state < 1) continue;
    ApplyWrapShift(a.posX, a.posY);
    for (ActorPart& p : a.parts1) {
      if (p.state != 0) ApplyWrapShift(p.posX, p.posY);
    }
    for (ActorPart& p : a.parts2) {
      if (p.state != 0) ApplyWrapShift(p.posX, p.posY);
    }
  }
}

void ApplyWrapShiftToAll() {
  // Nothing moves in a frame without a jump or a pending state.
  if (!IsWrapShiftPending()) return;
  ApplyWrapShift(gPlayerX, gPlayerY);
  ApplyWrapShiftToEffects();
  // Pool D is shifted only on stages whose traits ask for it, and only while it is live.
  if (CurrentStageTraits().poolDShiftedByLoops && IsPoolDLive()) {
    ApplyWrapShiftToActors(gActorPoolD, kPoolDCount);
  }
  ApplyWrapShiftToActors(gActorPoolC, kPoolCCount);
  ApplyWrapShiftToActors(gActorPoolB, kPoolBCount);
  ApplyWrapShiftToActors(gActorPoolA, kPoolACount);
  ApplyWrapShiftToPlayerShots();
  ApplyWrapShiftToEnemyBullets();
}

short CurrentCheckpointSlot() {
  // A stage script may move the index past the map's last checkpoint; the
  // last one the map has stands in for it.
  short slot = gCheckpointIndex;
  // Clamped in this order, a map with no checkpoints gives -1 and then 0.
  if (slot >= gCheckpointCount) slot = static_cast<short>(gCheckpointCount - 1);
  if (slot >= kCheckpointSlots) slot = kCheckpointSlots - 1;
  if (slot < 0) slot = 0;
  return slot;
}

bool IsOffScreen(double x, double y, int margin) { return IsOffScreenXY(x, y, margin, margin); }

bool IsOffScreenXY(double x, double y, int marginX, int marginY) {
  const double sx = WorldToScreenX(x);
  const double sy = WorldToScreenY(y);
  return sx < -marginX || sx > 640 + marginX || sy < -marginY || sy > 400 + marginY;
}

bool IsOutsideCameraWindow(double x, double y, int margin) {
  return IsOutsideCameraWindowXY(x, y, margin, margin);
}

bool IsOutsideCameraWindowXY(double x, double y, int marginX, int marginY) {
  // The horizontal limits always apply.
  if (x < gCameraLeft - marginX || x > gCameraRight + marginX) return true;
  // A vertical loop moves things up and down by itself.
  if (gWrapYBottom > 0) return false;
  return y < gCameraTop - marginY || y > gCameraBottom + marginY;
}

bool IsOffView(double x, double y, int margin, uint8_t cameraWindow) {
  // A negative margin returns "on view" before any position test.
  if (margin < 0) return false;
  if (cameraWindow != 0) return IsOutsideCameraWindow(x, y, margin);
  return IsOffScreen(x, y, margin);
}

bool IsOffViewXY(double x, double y, int marginX, int marginY, uint8_t cameraWindow, uint8_t force) {
  // With force set, negative margins are passed on and shrink the area instead.
  if (force == 0 && (marginX < 0 || marginY < 0)) return false;
  if (cameraWindow != 0) return IsOutsideCameraWindowXY(x, y, marginX, marginY);
  return IsOffScreenXY(x, y, marginX, marginY);
}

// Screen = world + offset, so these four are exact inverses.
double ScreenToWorldX(double x) { return x - gScreenOffsetX; }
double ScreenToWorldY(double y) { return y - gScreenOffsetY; }
double WorldToScreenX(double x) { return x + gScreenOffsetX; }
double WorldToScreenY(double y) { return y + gScreenOffsetY; }

// Returns x pulled to within margin of the screen's left and right edges, in world units. Example:
// offset -1000 and margin 16 keep x in 1016..1624.
double ClampToScreenX(double x, double margin) {
  const double lo = ScreenToWorldX(margin);
  if (lo > x) return lo;
  const double hi = ScreenToWorldX(640 - margin);
  if (hi < x) return hi;
  return x;
}

// The same as ClampToScreenX, for the 400-pixel height.
double ClampToScreenY(double y, double margin) {
  const double lo = ScreenToWorldY(margin);
  if (lo > y) return lo;
  const double hi = ScreenToWorldY(400 - margin);
  if (hi < y) return hi;
  return y;
}
