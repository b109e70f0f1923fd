/*
 * Draws one stage frame back to front: the background and tile layers, the four actor pools with
 * their parts, the player's shots and ship, enemy bullets, effects, items, popups, overlays, the
 * HUD and the ending text. World positions become screen positions by adding the camera offset and
 * the shake offset, then truncating. Each pass sets its blend mode or brightness just before a
 * sprite and sets it back to opaque or full brightness after, so the next pass starts from that
 * state. The stage traits decide where pool D, pools A and B and the white fade fall in the order.
 */
#include "draw/stage_draw.h"

#include <cstdlib>

#include "core/game_state.h"
#include "core/resources.h"
#include "core/sound.h"
#include "draw/font_hud.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "engine/items.h"
#include "engine/stage_script.h"
#include "engine/stage_traits.h"
#include "engine/weapons.h"
#include "platform/kit.h"

namespace {

// The playfield is the top 400 rows of the 640 by 480 screen; the rows below it belong to the HUD
// panel. The chip counts bound the values read from the map layers before they index a chip table.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kPlayfieldHeight = 400;
constexpr int kBackChipSize = 80;
constexpr int kTileChipSize = 40;
constexpr int kBackChipCount = 144;
constexpr int kTileChipCount = 256;

// Handlers write frame and type numbers freely; a number outside its image
// table draws nothing rather than reading past the table.
template <typename T, size_t N>
bool InTable(const T (&)[N], long long index) {
  // The comparison is done in long long, so a negative index stays negative instead of wrapping to
  // a huge size_t value.
  return index >= 0 && index < static_cast<long long>(N);
}

// The entry [row][column] of an image table, or null when either index is
// outside it.
template <size_t Rows, size_t Columns>
const int* ImageAt(const int (&table)[Rows][Columns], long long row, long long column) {
  // Checked as signed values for the same reason as InTable; a negative row or column yields null,
  // not a wrapped lookup.
  if (row < 0 || row >= static_cast<long long>(Rows) || column < 0 ||
      column >= static_cast<long long>(Columns)) {
    return nullptr;
  }
  return &table[row][column];
}

// The stage frame runs negative before the curtain opens; a plain
// remainder would then pick an entry before the table.
int FloorMod(int value, int modulus) {
  // In C++ -3 % 4 is -3, so FloorMod(-3, 4) adds 4 and returns 1.
  const int r = value % modulus;
  return r < 0 ? r + modulus : r;
}

// Shake, world position and camera offset are summed as doubles and truncated once, so a shake of
// 1.5 on x 10.2 with offset -5.0 gives 6.7 and draws at 6.
int WorldToScreenXShaken(double x) {
  return static_cast<int>(gScreenShake.offsetX + x + gScreenOffsetX);
}

int WorldToScreenYShaken(double y) {
  return static_cast<int>(gScreenShake.offsetY + y + gScreenOffsetY);
}

void SetOpaque() { SetBlendMode(0, 0); }

// Actor and part blend values: 256 normal, below alpha, above additive.
void ApplyBlendValue(int16_t blend) {
  // Exactly 256 sets no mode and relies on the opaque state the previous draw left. For example,
  // 200 gives alpha 200 and 300 gives additive 44.
  if (blend < 256) {
    SetBlendMode(1, blend);
  } else if (blend > 256) {
    SetBlendMode(2, blend - 256);
  }
}

// Additive white over the whole screen, so strength 255 turns everything white and smaller values
// only lighten.
void DrawWhiteFlashOverlay(short strength) {
  SetBlendMode(2, strength);
  DrawRectangle(0, 0, kScreenWidth, kScreenHeight, MakeColor(255, 255, 255), 1);
  SetOpaque();
}

void DrawPart(const Actor& owner, ActorPart& part) {
  // Parts still being set up (state below 2) and parts with a negative frame are not drawn.
  if (part.state < 2 || part.frame < 0) return;
  // A negative drawMarginX, which InitPart sets as -1, turns off view culling for the part.
  if (part.drawMarginX >= 0 &&
      IsOffViewXY(part.posX, part.posY, part.drawMarginX, part.drawMarginY, 0, 0)) {
    return;
  }
  // kind picks the row and frame the column of the part image table; anything outside it draws
  // nothing.
  const int* entry = ImageAt(gActorPartImages, part.kind, part.frame);
  if (entry == nullptr) return;
  const int image = *entry;
  // Brightness is applied before the blend mode and stays for both the normal draw and the flash
  // draw; it is reset only at the end.
  const bool dimmed = ApplyBrightnessValue(part.brightness);
  const double x = part.posX;
  const double y = part.posY + part.drawOffsetY;
  const double radians = AngleToRadians(part.angle);
  ApplyBlendValue(part.blend);
  DrawSpriteAtWorld(x, y, 1, radians, image, 1, 0);
  SetOpaque();
  // The hit flash draws the same sprite a second time additively; the owner's flash wins over the
  // part's, so a hit on the body lights all its parts.
  if (owner.damageFlash > 0 || part.damageFlash > 0) {
    SetBlendMode(2, owner.damageFlash > 0 ? owner.damageFlash : part.damageFlash);
    DrawSpriteAtWorld(x, y, 1, radians, image, 1, 0);
    SetOpaque();
  }
  // Only restored when ApplyBrightnessValue changed it, that is for values below 256.
  if (dimmed) SetDrawBrightness(255, 255, 255);
}

const int* BodyImage(short letter, int type, int frame) {
  // letter 1 to 4 picks the image table of pool A to D; any other letter gives null and no body is
  // drawn.
  switch (letter) {
    case 1:
      return ImageAt(gActorImagesA, type, frame);
    case 2:
      return ImageAt(gActorImagesB, type, frame);
    case 3:
      return ImageAt(gActorImagesC, type, frame);
    case 4:
      return ImageAt(gActorImagesD, type, frame);
    default:
      return nullptr;
  }
}

void DrawBody(const Actor& actor, short letter) {
  // Unlike parts, the body is always tested against the view with its own margins.
  if (IsOffViewXY(actor.posX, actor.posY, actor.drawMarginX, actor.drawMarginY, 0, 0)) return;
  const bool dimmed = ApplyBrightnessValue(actor.brightness);
  // A negative frame skips the sprite, but the brightness set above is still put back below.
  const int* entry = actor.frame >= 0 ? BodyImage(letter, actor.type, actor.frame) : nullptr;
  if (entry != nullptr) {
    const int image = *entry;
    const double radians = AngleToRadians(actor.angle);
    // Pool D bodies ignore drawOffsetY and get no hit-flash overlay.
    if (letter == 4) {
      ApplyBlendValue(actor.blend);
      DrawSpriteAtWorld(actor.posX, actor.posY, 1, radians, image, 1, 0);
      SetOpaque();
    } else {
      const double y = actor.posY + actor.drawOffsetY;
      // Missiles ignore their blend value; their hit flash still shows.
      if (letter != 3) ApplyBlendValue(actor.blend);
      DrawSpriteAtWorld(actor.posX, y, 1, radians, image, 1, 0);
      SetOpaque();
      if (actor.damageFlash > 0) {
        SetBlendMode(2, actor.damageFlash);
        DrawSpriteAtWorld(actor.posX, y, 1, radians, image, 1, 0);
        SetOpaque();
      }
    }
  }
  if (dimmed) SetDrawBrightness(255, 255, 255);
}

// Layer 0 or 1 of the background: 80-pixel chips placed by the layer's own
// position, repeating downward every map height and looping columns S..E-1
// past E; each stage section reads the next block of E-S columns.
void DrawBackgroundCells(const int (&layer)[kBackMapMaxRows][kBackMapMaxColumns],
                         const int (&chips)[kBackChipCount], double drawX, double drawY,
                         short loopStart, short loopEnd) {
  // Returns early on an empty map; a zero height would also make the row modulo below divide by
  // zero.
  if (gBackMapHeight <= 0) return;
  // The visible row and column range comes from the layer's own draw position. For example, drawY
  // -100 gives rows 1 to 6 and drawX -1000 gives columns 12 to 20.
  const int rowFirst = static_cast<int>(-drawY / kBackChipSize);
  const int rowEnd = static_cast<int>((-drawY + kPlayfieldHeight) / kBackChipSize) + 1;
  const int colFirst = static_cast<int>(-drawX / kBackChipSize);
  const int colEnd = static_cast<int>((-drawX + kScreenWidth) / kBackChipSize) + 1;
  // Background layers use their own draw positions plus shake, not the camera offset that tiles
  // and sprites use.
  const int sx = static_cast<int>(gScreenShake.offsetX + drawX);
  const int sy = static_cast<int>(gScreenShake.offsetY + drawY);
  // With loopStart 4 and loopEnd 16 the length is 12, so screen column 18 reads map column 4 + (2
  // % 12) = 6.
  const int loopLength = loopEnd - loopStart;
  for (int row = rowFirst; row < rowEnd; row++) {
    // A negative row gives a negative remainder and is skipped below; other rows repeat every map
    // height.
    const int r = row % gBackMapHeight;
    if (r < 0 || r >= kBackMapMaxRows) continue;
    for (int column = colFirst; column < colEnd; column++) {
      int c = column;
      if (column >= loopEnd && loopLength > 0) c = loopStart + (column - loopEnd) % loopLength;
      // Each stage section shifts reading by one loop length; at section 1 the example column 6
      // becomes 18.
      c += loopLength * gStageSection;
      // Columns outside the 80 the layers hold stay empty.
      if (c < 0 || c >= kBackMapMaxColumns) continue;
      const int v = layer[r][c];
      if (v < 0 || v >= kBackChipCount) continue;
      // Positions use the unwrapped column so chips keep advancing across the screen while c picks
      // the looped content.
      DrawImage(sx + kBackChipSize * column, sy + kBackChipSize * row, chips[v], 1);
    }
  }
}

// Tile layers scroll with the camera offset; rows and columns stop at both the map size and the
// array capacity, whichever is smaller.
void DrawTileCells(const int (&layer)[kMapMaxRows][kMapMaxColumns], const int (&chips)[kTileChipCount]) {
  const double offX = gScreenOffsetX;
  const double offY = gScreenOffsetY;
  const int rowFirst = static_cast<int>(-offY / kTileChipSize);
  const int rowEnd = static_cast<int>((-offY + kPlayfieldHeight) / kTileChipSize) + 1;
  const int colFirst = static_cast<int>(-offX / kTileChipSize);
  const int colEnd = static_cast<int>((-offX + kScreenWidth) / kTileChipSize) + 1;
  const int sx = static_cast<int>(gScreenShake.offsetX + offX);
  const int sy = static_cast<int>(gScreenShake.offsetY + offY);
  // Rows before the map's start are skipped with continue rather than by clamping rowFirst.
  for (int row = rowFirst; row < rowEnd && row < gMapHeight && row < kMapMaxRows; row++) {
    if (row < 0) continue;
    for (int column = colFirst; column < colEnd && column < gMapWidth && column < kMapMaxColumns; column++) {
      if (column < 0) continue;
      const int v = layer[row][column];
      if (v < 0 || v >= kTileChipCount) continue;
      DrawImage(sx + kTileChipSize * column, sy + kTileChipSize * row, chips[v], 1);
    }
  }
}

void DrawBeam(EnemyBullet& b, int alpha, double scale, double radians) {
  ActorPart* owner = nullptr;
  // The beam belongs to the part that fired it, if any, so a part's beam is drawn only once per
  // frame even when several of its bullets carry it.
  if (b.ownerParts != nullptr && b.ownerPart >= 0) owner = &b.ownerParts[b.ownerPart];
  // When the part's beam is already drawn, this bullet also skips the tip glow.
  if (owner != nullptr && owner->beamDrawn != 0) return;
  // Only beam images 0 to 2 draw the band; the tip glow below is drawn for any beam image.
  if (b.beamImage >= 0 && b.beamImage < 3) {
    // The band fades in twice as fast as alpha rises: alpha 127 gives 0 and draws no band, 200
    // gives 146, and 255 gives 256 clamped to 255.
    int q = 2 * alpha - 254;
    if (q > 255) q = 255;
    if (q > 0) {
      SetBlendMode(2, q);
      const double h = b.beamHalfWidth;
      // The band's corners sit half-width h to either side of the line from the tip to the flash
      // point, at the angle turned a quarter circle (256 of 1024) each way.
      const int plus = WrapAngle(b.angle + 256);
      const int minus = WrapAngle(b.angle - 256);
      DrawQuadAtWorld(RotateOffsetX(b.beamTipX, h, 0, plus), RotateOffsetY(b.beamTipY, h, 0, plus),
                      RotateOffsetX(b.flashX, h, 0, plus), RotateOffsetY(b.flashY, h, 0, plus),
                      RotateOffsetX(b.flashX, h, 0, minus), RotateOffsetY(b.flashY, h, 0, minus),
                      RotateOffsetX(b.beamTipX, h, 0, minus), RotateOffsetY(b.beamTipY, h, 0, minus),
                      gLaserImages[b.beamImage], 1);
      // Back to the bullet's own mode for the tip glow and the flash.
      if (b.blend == 1) {
        SetBlendMode(2, alpha);
      } else {
        SetOpaque();
      }
    }
  }
  // The glow cycles frames 8 to 11, one step every 2 stage frames; at frame -5 the index is
  // FloorMod(-2, 4) = 2, so frame 10.
  const int* glow = ImageAt(gEnemyBulletImages, b.type, 8 + FloorMod(gStageFrame / 2, 4));
  if (glow != nullptr) DrawSpriteAtWorld(b.beamTipX, b.beamTipY, scale, radians, *glow, 1, 0);
  // WalkParts clears this flag on every update, so the beam is drawn again in the next frame.
  if (owner != nullptr) owner->beamDrawn = 1;
}

}  // namespace

void DrawSpriteAtWorld(double x, double y, double scale, double radians, int image, int transparent,
                       int mirror) {
  DrawImageRotated(WorldToScreenXShaken(x), WorldToScreenYShaken(y), scale, radians, image, transparent,
                   mirror);
}

void DrawQuadAtWorld(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                     double y4, int image, int transparent) {
  DrawImageQuad(WorldToScreenXShaken(x1), WorldToScreenYShaken(y1), WorldToScreenXShaken(x2),
                WorldToScreenYShaken(y2), WorldToScreenXShaken(x3), WorldToScreenYShaken(y3),
                WorldToScreenXShaken(x4), WorldToScreenYShaken(y4), image, transparent);
}

// For example, -20 draws fully dark and returns true; 300 leaves the colours and returns false, so
// the caller restores nothing.
bool ApplyBrightnessValue(int16_t value) {
  if (value >= 256) return false;
  const int v = value < 0 ? 0 : value;
  SetDrawBrightness(v, v, v);
  return true;
}

void DrawActorPool(Actor* pool, short count, short letter) {
  for (int slot = 0; slot < count; slot++) {
    Actor& actor = pool[slot];
    if (actor.state < 2) continue;
    // Part counts are clamped to the arrays' capacity so a too-large count cannot read past them.
    const int count1 = actor.partCount1 < kParts1Count ? actor.partCount1 : kParts1Count;
    // parts1 draw behind the body and parts2 in front of it.
    for (int i = 0; i < count1; i++) DrawPart(actor, actor.parts1[i]);
    DrawBody(actor, letter);
    const int count2 = actor.partCount2 < kParts2Count ? actor.partCount2 : kParts2Count;
    for (int i = 0; i < count2; i++) DrawPart(actor, actor.parts2[i]);
  }
}

void DrawEffects() {
  for (Effect& e : gEffects) {
    // Effects draw only in state 2 exactly; the other passes draw every state from 2 up.
    if (e.state != 2) continue;
    if (IsOffView(e.posX, e.posY, e.drawMargin, 0)) continue;
    const int* image = ImageAt(gEffectImages, e.type, e.frame);
    if (image == nullptr) continue;
    // The effect's own numbering is the reverse of the kit's.
    if (e.blend == 1) SetBlendMode(2, e.alpha);
    // The effect's blend 2 is alpha and blend 1 is additive; other values draw with the current
    // mode.
    if (e.blend == 2) SetBlendMode(1, e.alpha);
    DrawSpriteAtWorld(e.posX, e.posY, e.scale, AngleToRadians(e.angle), *image, 1, 0);
    // The mode is reset only when one of the two modes above was set.
    if (e.blend == 1 || e.blend == 2) SetOpaque();
  }
}

void DrawItems() {
  for (Item& item : gItems) {
    // Items draw at scale 1 with no rotation, using their animation frame.
    if (item.state < 2) continue;
    if (IsOffViewXY(item.posX, item.posY, item.drawMarginX, item.drawMarginY, 0, 0)) continue;
    const int* image = ImageAt(gItemImages, item.type, item.animFrame);
    if (image != nullptr) DrawSpriteAtWorld(item.posX, item.posY, 1, 0, *image, 1, 0);
  }
}

void DrawPopups() {
  for (TextPopup& popup : gPopups) {
    // Popups with a non-zero hidden flag stay live but are not drawn.
    if (popup.state < 2 || popup.hidden != 0) continue;
    if (!InTable(gPopupImages, popup.kind)) continue;
    DrawSpriteAtWorld(popup.posX, popup.posY, 1, 0, gPopupImages[popup.kind], 1, 0);
  }
}

void DrawPlayerShip() {
  // No ship while the death timer runs or once the ship is more than 64 pixels past the left
  // screen edge.
  if (gDeathTimer > 0 || WorldToScreenX(gPlayerX) < -64) return;
  const double x = gPlayerX;
  const double y = gPlayerY;
  // A four-step cycle that advances every 3 stage frames, shared by the shield and exhaust images.
  const int cycle = FloorMod(gStageFrame / 3, 4);
  // The shield, jet and exhaust draw additively at full strength, 32 pixels behind the ship's
  // centre.
  SetBlendMode(2, 255);
  if (gShieldState == ShieldStateUp) DrawSpriteAtWorld(x - 32, y, 1, 0, gShipShieldImages[cycle], 1, 0);
  // The jet image follows the speed-change flash counter in steps of 3; an index outside the table
  // draws no jet.
  const int jet = gSpeedChangeFlash / 3;
  if (InTable(gShipJetImages, jet)) DrawSpriteAtWorld(x - 32, y, 1, 0, gShipJetImages[jet], 1, 0);
  DrawSpriteAtWorld(x - 32, y, 1, 0, gShipExhaustImages[cycle], 1, 0);
  SetOpaque();
  // The bank value picks the ship image in steps of 9, so 20 picks image 2; a negative index draws
  // no ship sprite.
  const int bank = gPlayerBank / 9;
  if (InTable(gShipImages, bank)) DrawSpriteAtWorld(x, y, 1, 0, gShipImages[bank], 1, 0);
  const int flash = gChargeFullFlash;
  if (flash > 0) {
    // Shrinks and brightens as the counter runs down from 100.
    SetBlendMode(2, (100 - flash) * 255 / 100);
    // Counter 100 draws at scale 1 with no added light, 50 at scale 0.5 with additive 127.
    DrawSpriteAtWorld(x, y, flash / 100.0, 0, gChargeFlashImage, 1, 0);
    SetOpaque();
  }
}

void DrawPlayerShots() {
  for (PlayerShot& shot : gPlayerShots) {
    if (shot.state < 2) continue;
    if (IsOffView(shot.posX, shot.posY, shot.drawMargin, 0)) continue;
    // Type must be 0 to 17 and tier 0 to 2 before the reference into gPlayerShotImages is formed;
    // each strip holds 12 images.
    if (shot.type < 0 || shot.type >= 18 || shot.imageTier < 0 || shot.imageTier >= 3) continue;
    const int(&strip)[12] = gPlayerShotImages[shot.type][shot.imageTier];
    if (shot.blend == 1) SetBlendMode(2, shot.alpha);
    // The shot body appears only once age is positive.
    if (shot.age > 0 && shot.animFrame >= 0 && InTable(strip, shot.animFrame)) {
      DrawSpriteAtWorld(shot.posX, shot.posY, shot.scale, AngleToRadians(shot.angle), strip[shot.animFrame], 1, 0);
    }
    // Flash frames 0 to 3 share the shot's strip with the body frames.
    if (shot.flashFrame < 4 && InTable(strip, shot.flashFrame)) {
      // The muzzle flash rides with the ship.
      DrawSpriteAtWorld(gPlayerX + shot.offsetX, gPlayerY + shot.offsetY, 1, AngleToRadians(shot.flashAngle),
                        strip[shot.flashFrame], 1, 0);
    }
    // Reset only when the shot set additive mode above.
    if (shot.blend == 1) SetOpaque();
  }
}

void DrawEnemyBullets() {
  // Texture filtering is on for enemy bullets only and is turned off again after the loop.
  SetTextureFilter(1);
  for (EnemyBullet& b : gEnemyBullets) {
    if (b.state < 2) continue;
    if (IsOffView(b.posX, b.posY, b.drawMargin, 0)) continue;
    // The magnitude of alpha drives blending and the beam, but only a positive alpha draws the
    // bullet sprite itself.
    int alpha = std::abs(static_cast<int>(b.alpha));
    if (alpha > 255) alpha = 255;
    if (b.blend == 1) SetBlendMode(2, alpha);
    // Non-rotating bullets draw at angle 0.
    const double radians = AngleToRadians(b.rotates != 0 ? b.angle : 0);
    // scale is in percent: 150 draws at 1.5.
    const double scale = b.scale / 100.0;
    const int* sprite = ImageAt(gEnemyBulletImages, b.type, b.animFrame);
    if (sprite != nullptr && b.alpha > 0) DrawSpriteAtWorld(b.posX, b.posY, scale, radians, *sprite, 1, 0);
    // A negative beamTipX means the bullet has no beam.
    if (b.beamTipX >= 0) DrawBeam(b, alpha, scale, radians);
    // Muzzle flash frames 0 to 3 come from the bullet type's own image row.
    const int* flash = b.flashFrame < 4 ? ImageAt(gEnemyBulletImages, b.type, b.flashFrame) : nullptr;
    if (flash != nullptr) DrawSpriteAtWorld(b.flashX, b.flashY, scale, AngleToRadians(b.flashAngle), *flash, 1, 0);
    if (b.blend == 1) SetOpaque();
  }
  SetTextureFilter(0);
}

void DrawBackgroundLayer(short layer) {
  if (layer == 1) {
    // Argument 1 draws layer 0; DrawStageFrame passes 1 and then 2.
    DrawBackgroundLayer0();
  } else {
    DrawBackgroundLayer1();
  }
}

// From the last section of stage 1 on, one full-screen picture stands in for
// both layers.
void DrawBackgroundLayer0() {
  if (gStageSection >= 2) {
    // Drawn at the screen's top-left with no camera or shake offset.
    DrawImage(0, 0, gBackgroundPicture, 1);
    return;
  }
  DrawBackgroundCells(gBackLayer0, gBackgroundChips0, gBackDrawX0, gBackDrawY0, gBackLoopStart0, gBackLoopEnd0);
}

void DrawBackgroundLayer1() {
  // From section 2 on, layer 1 draws nothing because the picture in layer 0 covers both.
  if (gStageSection >= 2) return;
  DrawBackgroundCells(gBackLayer1, gBackgroundChips1, gBackDrawX1, gBackDrawY1, gBackLoopStart1, gBackLoopEnd1);
}

void DrawTileLayerA() { DrawTileLayerACells(); }
void DrawTileLayerB() { DrawTileLayerBCells(); }
void DrawTileLayerACells() { DrawTileCells(gTileLayerA, gTileChipsA); }

void DrawTileLayerBCells() {
  // The ending flight draws no front tile layer.
  if (CurrentStageTraits().endingFlight) return;
  DrawTileCells(gTileLayerB, gTileChipsB);
}

void DrawEndingText() {
  if (!CurrentStageTraits().endingFlight) return;
  if (gStageFrame > 1) {
    // gSceneScratch1 is the number of lines revealed so far, clamped to the table size.
    const int lines = gSceneScratch1 < kEndingTextRows ? gSceneScratch1 : kEndingTextRows;
    for (int i = 0; i < lines; i++) {
      const short y = static_cast<short>(490 + 30 * i - gSceneScratch0);
      // Lines outside rows 1 to 459 are skipped.
      if (y > 0 && y < 460) DrawFontText(32, y, gEndingText[i], 14);
    }
  }
  // The bars cover rows 0 to 80 and 400 to 480, drawn after the text so it shows only between
  // them.
  DrawRectangle(0, 0, kScreenWidth, 80, MakeColor(0, 0, 0), 1);
  DrawRectangle(0, kPlayfieldHeight, kScreenWidth, kScreenHeight, MakeColor(0, 0, 0), 1);
  // Soft edges on the two bars.
  DrawImageRotated(320, 80, 1, 0, gBlackEdgeImage, 1, 0);
  DrawImageRotated(320, kPlayfieldHeight, 1, 0, gBlackEdgeImage, 1, 0);
}

void DrawStageFrame() {
  // While fast-forwarding, the counter steps through 0 to 7 and only the frame where it returns to
  // 0 is drawn, one frame in eight.
  if (gFastForward == 1) {
    gFrameSkipCounter = static_cast<short>((gFrameSkipCounter + 1) % 8);
    if (gFrameSkipCounter != 0) return;
  }
  const StageTraits& traits = CurrentStageTraits();
  const bool poolD = IsPoolDLive();
  // Clipping is reset to the full screen before any layer draws.
  SetClipRect(0, 0, kScreenWidth, kScreenHeight);

  // Background layer 0 draws first, layer 1 over it, then tile layer A.
  DrawBackgroundLayer(1);
  // Pool D can sit behind layer 1, over the backgrounds, or over the bullets, as the stage's
  // traits choose.
  if (poolD && traits.poolDLayer == PoolDLayer::BehindBackground) {
    DrawActorPool(gActorPoolD, kPoolDCount, 4);
  }
  DrawBackgroundLayer(2);
  DrawTileLayerA();

  // The red flash is an additive red wash, only on stages whose traits allow it.
  if (traits.redFlash && gRedFlash > 0) {
    SetBlendMode(2, gRedFlash);
    DrawRectangle(0, 0, kScreenWidth, kScreenHeight, MakeColor(255, 0, 0), 1);
    SetOpaque();
  }
  if (traits.fadeLayer == FadeLayer::UnderPools && gScreenFade > 0) DrawWhiteFlashOverlay(gScreenFade);
  if (poolD && traits.poolDLayer == PoolDLayer::OverBackground) {
    DrawActorPool(gActorPoolD, kPoolDCount, 4);
  }

  // On stages with this trait, pools A and B draw under the shots while gMusicPhase is 0 and over
  // them otherwise; on other stages the trait alone decides.
  const bool underWhileNormalPlay = traits.poolsABLayer == PoolsABLayer::UnderShotsWhileMusicPhaseZero;
  const bool poolsUnderShots = underWhileNormalPlay && gMusicPhase == 0;
  const bool poolsOverShots =
      traits.poolsABLayer == PoolsABLayer::OverShots || (underWhileNormalPlay && gMusicPhase != 0);
  if (poolsUnderShots) {
    DrawActorPool(gActorPoolA, kPoolACount, 1);
    DrawActorPool(gActorPoolB, kPoolBCount, 2);
  }
  // Shots and the ship show only while the player is controllable or during the ending flight.
  if (gPlayerControllable == 1 || traits.endingFlight) DrawPlayerShots();
  if (poolsOverShots) {
    DrawActorPool(gActorPoolA, kPoolACount, 1);
    DrawActorPool(gActorPoolB, kPoolBCount, 2);
  }
  // Pool C always draws over pools A and B and the shots, and under effects, items and the ship.
  DrawActorPool(gActorPoolC, kPoolCCount, 3);
  DrawEffects();
  DrawItems();
  if (gPlayerControllable == 1 || traits.endingFlight) DrawPlayerShip();
  DrawEnemyBullets();
  if (poolD && traits.poolDLayer == PoolDLayer::OverBullets) DrawActorPool(gActorPoolD, kPoolDCount, 4);
  // Tile layer B draws over all actors and bullets, so it hides anything behind it.
  DrawTileLayerB();
  if (traits.fadeLayer == FadeLayer::OverTiles && gScreenFade > 0) DrawWhiteFlashOverlay(gScreenFade);

  // Popups and the HUD draw over everything in the playfield.
  DrawPopups();
  DrawHud();

  if (gStageFrame < 16) {
    // Closed while the frame is negative, then opening 20 px per side and frame.
    const uint32_t black = MakeColor(0, 0, 0);
    // At frame 0 each bar is 320 wide and the playfield is closed; at frame 8 the left bar ends at
    // x 160; from frame 16 on no bars are drawn. At frame -5 the left bar reaches 420, so the bars
    // overlap.
    DrawRectangle(0, 0, 320 - 20 * gStageFrame, kPlayfieldHeight, black, 1);
    DrawRectangle(320 + 20 * gStageFrame, 0, kScreenWidth, kPlayfieldHeight, black, 1);
  }
  // START shows while the stage frame is still negative.
  if (gStageFrame < 0) DrawFontText(280, 240, "START", 14);
  if (gPaused == 1) {
    // Pause dims the whole screen with black at alpha 128.
    SetBlendMode(1, 128);
    DrawRectangle(0, 0, kScreenWidth, kScreenHeight, MakeColor(0, 0, 0), 1);
    SetOpaque();
    DrawFontText(280, 240, "PAUSE", 14);
  }
  // Drawn last, so in the ending flight its bars also cover the HUD and the pause overlay.
  DrawEndingText();
}
