/*
 * Keeps two fixed pools, one of items the ship collects and one of rising text popups, and runs
 * both each frame. SpawnItem and SpawnPopup claim the lowest free slot; UpdateItemsAndPopups then
 * applies any pending wrap shift and steps each live slot through the states 1 (set up on the next
 * update), 2 (active) and back to 0. An active item touching one of the three player circles calls
 * ApplyItem, which changes the weapon power, speed, stars or shield, adds score and starts popups.
 * The last popup slot is never handed out by FindFreePopupSlot and is written only by
 * SetStarPopup, so the star count always has room.
 */
#include "engine/items.h"

#include <cstring>
#include <type_traits>

#include "core/game_state.h"
#include "core/sound.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/collisions.h"
#include "engine/effects.h"
#include "engine/frame_count.h"
#include "engine/power_on.h"
#include "engine/rank_score.h"
#include "engine/weapons.h"

// The pools are cleared with memset.
static_assert(std::is_trivially_copyable_v<Item> && std::is_trivially_copyable_v<TextPopup>);

// Zeroed at power on, so every slot starts with state 0 (free).
Item gItems[kItemCount];
TextPopup gPopups[kPopupCount];

// Puts every global of this file back to the value the program starts with.
void ResetItemsAtPowerOn() {
  // State 0 in every slot marks both pools empty.
  std::memset(&gItems, 0, sizeof gItems);
  std::memset(&gPopups, 0, sizeof gPopups);
}

namespace {

// 11 + 9 = 20, the highest kind below kPopupKindCount (21).
constexpr short kLastStarPopup = PopupStarCount + 9;

// Clamps the difficulty to 0..3 so it can pick a row of gDifficultyScoreTable, for example -1
// gives 0 and 5 gives 3.
int DifficultyIndex() {
  const int d = GetDifficulty();
  return d < 0 ? 0 : (d > 3 ? 3 : d);
}

// A weapon's power item: one level up to 8, a popup and a glow at a new
// tier, and the max-level reserve once at 8. A weapon without a valid
// choice takes nothing.
void RaisePower(short* power, short* experience, int rankReason, short popup, int glow) {
  // Null stands for a weapon with nothing to raise.
  if (power == nullptr) return;
  if (*power < kMaxWeaponPower) {
    *power = static_cast<short>(*power + 1);
    // Every fourth level is a tier: going from 3 to 4 shows the popup and glow and updates the
    // rank, while reaching the maximum shows the popup and glow without a rank update.
    if (*power % 4 == 0) {
      if (*power < kMaxWeaponPower) UpdateRank(rankReason);
      SpawnPopup(popup, gPlayerX, gPlayerY);
      SpawnEffect(glow, gPlayerX, gPlayerY, 0, 0, 0);
    }
  }
  // Checked after the increment, so the pick-up that reaches the maximum already adds the 1500
  // reserve, as does each later one.
  if (*power >= kMaxWeaponPower && experience != nullptr) {
    // Summed as int so the clamp to kMaxWeaponExperience happens before the value is narrowed to
    // short.
    const int reserve = *experience + 1500;
    *experience = static_cast<short>(reserve > kMaxWeaponExperience ? kMaxWeaponExperience : reserve);
  }
}

// A speed or shield item with nothing left to give pays a bonus instead.
void PayBonus(int amountIndex, short popup) {
  RequestSoundEffect(SoundEffectItem5);
  // amountIndex 0 is the small bonus column and 1 the large one, matching the two popup kinds per
  // difficulty.
  AddScore(gDifficultyScoreTable[DifficultyIndex()][amountIndex], 0);
  SpawnPopup(popup, gPlayerX, gPlayerY);
}

void ApplyItem(int type) {
  const short d = static_cast<short>(DifficultyIndex());
  // For difficulty 2 this gives kind 4 for the small bonus and 5 for the large one.
  const short smallBonus = static_cast<short>(PopupBonus + 2 * d);
  switch (type) {
    case ItemMainPower:
      RequestSoundEffect(SoundEffectItem0);
      RaisePower(MainWeaponPowerOrNull(), MainWeaponExperienceOrNull(), RankReasonMainWeaponTier,
                 PopupMainPowerUp, EffectTypePickupGlowRed);
      break;
    case ItemSubPower:
      RequestSoundEffect(SoundEffectItem1);
      RaisePower(ActiveSubWeaponPowerOrNull(), ActiveSubWeaponExperienceOrNull(),
                 RankReasonSubWeaponTier, PopupSubPowerUp, EffectTypePickupGlowGreen);
      break;
    case ItemSpeedUp:
      // Speed levels run 0..3; an item that can't move the level further pays the small bonus
      // instead.
      if (gSpeedLevel < 3) {
        RequestSoundEffect(SoundEffectItem2);
        gSpeedLevel = static_cast<short>(gSpeedLevel + 1);
        gSpeedChangeFlash = 3;
      } else {
        PayBonus(0, smallBonus);
      }
      break;
    case ItemSpeedDown:
      if (gSpeedLevel > 0) {
        RequestSoundEffect(SoundEffectItem3);
        gSpeedLevel = static_cast<short>(gSpeedLevel - 1);
        gSpeedChangeFlash = 3;
      } else {
        PayBonus(0, smallBonus);
      }
      break;
    case ItemChargePower:
      RequestSoundEffect(SoundEffectItem4);
      RaisePower(ChargeWeaponPowerOrNull(), ChargeWeaponExperienceOrNull(),
                 RankReasonChargeWeaponTier, PopupChargePowerUp, EffectTypePickupGlowYellow);
      break;
    case ItemStar: {
      RequestSoundEffect(SoundEffectItem5);
      gStars = static_cast<short>(gStars + 1);
      // Past ten stars the tenth star's picture stays.
      const int kind = PopupStarCount - 1 + gStars;
      // After the increment kind is 10 + gStars, so the first star shows kind 11, the tenth kind
      // 20, and the eleventh would be 21, clamped to 20.
      SetStarPopup(static_cast<short>(kind > kLastStarPopup ? kLastStarPopup : kind), gPlayerX,
                   gPlayerY);
      break;
    }
    case ItemShield:
      // A shield already up pays the large bonus, the kind just after the small one.
      if (gShieldState < ShieldStateUp) {
        RequestSoundEffect(SoundEffectItem6);
        gShieldState = ShieldStateUp;
      } else {
        PayBonus(1, static_cast<short>(smallBonus + 1));
      }
      break;
    // ItemUnlock lands here and changes nothing when collected.
    default:
      break;
  }
}

// The homing token keeps its place on the screen and, from frame 33 on,
// steps toward the ship, a little faster each step.
void StepUnlockItem(Item& item) {
  // Before frame 33 only the world position is rebuilt from the stored screen point, so scrolling
  // leaves the token still on the screen.
  if (item.frameCounter > 32) {
    item.homingAngle = static_cast<int16_t>(AngleToPoint(item.posX, item.posY, gPlayerX, gPlayerY));
    const int a = WrapAngle(item.homingAngle);
    // Each step starts from the stored screen point and adds homingSpeed along the angle, so the
    // token moves homingSpeed pixels per step relative to the screen.
    item.posX = ScreenToWorldX(item.screenX) + item.homingSpeed * gCosineTable[a];
    item.posY = ScreenToWorldY(item.screenY) + item.homingSpeed * gSineTable[a];
    // From 0, growing 0.025 per step, the speed reaches the 4.8 cap after 192 steps.
    item.homingSpeed += 0.025;
    if (item.homingSpeed > 4.8) item.homingSpeed = 4.8;
    item.screenX = WorldToScreenX(item.posX);
    item.screenY = WorldToScreenY(item.posY);
  } else {
    item.posX = ScreenToWorldX(item.screenX);
    item.posY = ScreenToWorldY(item.screenY);
  }
}

// The outer player circles count twice as wide, and twice as far out.
bool IsTouchingPlayer(const Item& item, int k) {
  const double radius = k == 0 ? gPlayerHitRadius[k] : 2.0 * gPlayerHitRadius[k];
  // Only the x offset is doubled; the y offset is used as it is.
  return CirclesOverlap(gPlayerX + 2 * gPlayerHitOffsetX[k], gPlayerY + gPlayerHitOffsetY[k],
                        item.posX, item.posY, radius, item.pickRadius);
}

void StartPopup(TextPopup& p, short kind, double x, double y) {
  // State 1 makes the next UpdatePopup run the set-up.
  p.state = 1;
  p.frameCounter = 0;
  p.kind = kind;
  p.posX = x;
  p.posY = y;
}

// Popups near the screen's side edges are moved inward, farther for wider pictures.
void PushPopupInward(TextPopup& p) {
  // Kinds 0..7 push 70 px, 8..10 push 60 and the star kinds 40; for kind 9 at screen x 30, 30 < 60
  // moves it 60 px right.
  const double push = p.kind <= 7 ? 70 : (p.kind <= 10 ? 60 : 40);
  const double screenX = WorldToScreenX(p.posX);
  if (screenX < push) {
    p.posX += push;
  } else if (screenX > 640 - push) {
    p.posX -= push;
  }
}

}  // namespace

short FindFreeItemSlot() {
  // Lowest free slot first; -1 when all are taken.
  for (short slot = 0; slot < kItemCount; ++slot) {
    if (gItems[slot].state == 0) return slot;
  }
  return -1;
}

// A carrier whose map value gives a negative type drops nothing.
void SpawnItem(short type, double x, double y) {
  if (type < 0 || type >= kItemTypeCount) return;
  const short slot = FindFreeItemSlot();
  if (slot < 0) return;
  Item& item = gItems[slot];
  item.state = 1;
  item.frameCounter = 0;
  item.type = type;
  item.posX = x;
  item.posY = y;
}

short FindFreePopupSlot() {
  // Stops before kStarPopupSlot, so ordinary popups use slots 0..14 only and are dropped when
  // those are all busy.
  for (short slot = 0; slot < kStarPopupSlot; ++slot) {
    if (gPopups[slot].state == 0) return slot;
  }
  return -1;
}

void SpawnPopup(short kind, double x, double y) {
  if (kind < 0 || kind >= kPopupKindCount) return;
  const short slot = FindFreePopupSlot();
  if (slot < 0) return;
  StartPopup(gPopups[slot], kind, x, y);
}

void SetStarPopup(short kind, double x, double y) {
  if (kind < 0 || kind >= kPopupKindCount) return;
  // Overwrites the star slot even while it is still showing.
  StartPopup(gPopups[kStarPopupSlot], kind, x, y);
}

void UpdateItem(short slot) {
  Item& item = gItems[slot];
  // Advanced before the state test; the set-up below resets it, so an item's first active frame
  // counts from 0.
  item.frameCounter = NextFrameCount(item.frameCounter);
  if (item.state == 1) {
    item.state = 2;
    item.frameCounter = 0;
    // Set-up happens on the first update, not at spawn time.
    item.cullMarginX = item.cullMarginY = 80;
    item.drawMarginX = item.drawMarginY = 16;
    item.pickRadius = 16;
    item.animFrame = 0;
    item.homingSpeed = 0;
    item.homingAngle = 0;
    item.screenX = 0;
    // A token spawned more than 16 px outside the screen's sides is pulled to 16 px outside, for
    // example screen x -100 becomes -16, and that screen point becomes its anchor.
    if (item.type == ItemUnlock) {
      const double screenX = WorldToScreenX(item.posX);
      if (screenX < -16) {
        item.posX = ScreenToWorldX(0) - 16;
      } else if (screenX > 656) {
        item.posX = ScreenToWorldX(640) + 16;
      }
      item.screenX = WorldToScreenX(item.posX);
      item.screenY = WorldToScreenY(item.posY);
    }
  }
  if (item.state == 2) {
    // Only the token survives leaving the camera window.
    if (IsOffViewXY(item.posX, item.posY, item.cullMarginX, item.cullMarginY, 1, 0)) {
      // The token returns without being freed, so it skips the pick-up test and animation while
      // outside the window.
      if (item.type != ItemUnlock) item.state = 0;
      return;
    }
    for (int k = 0; k < 3; ++k) {
      // The token steps before each circle test, so it can move up to three times in one frame.
      if (item.type == ItemUnlock) StepUnlockItem(item);
      if (!IsTouchingPlayer(item, k)) continue;
      ApplyItem(item.type);
      // A token touched before frame 33 stays active; ApplyItem does nothing for it either way.
      if (item.type != ItemUnlock || item.frameCounter > 32) item.state = 3;
      break;
    }
    // The picture cycles 0..3, one step every 5 frames.
    if (item.frameCounter % 5 == 0) {
      item.animFrame = static_cast<int16_t>(item.animFrame + 1);
      if (item.animFrame > 3) item.animFrame = 0;
    }
  }
  // A taken item is freed in the same update, so state 3 is never seen on a later frame.
  if (item.state == 3) item.state = 0;
}

void UpdatePopup(short slot) {
  TextPopup& p = gPopups[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  // First update: blinking off, pushed inward, rising at 4 px per frame.
  if (p.state == 1) {
    p.state = 2;
    p.frameCounter = 0;
    p.hidden = 0;
    PushPopupInward(p);
    // Losing 0.2 per frame, the rise stops after 20 frames, about 42 px up in all.
    p.riseSpeed = 4;
  }
  if (p.state != 2) return;
  p.posY -= p.riseSpeed;
  p.riseSpeed -= 0.2;
  if (p.riseSpeed < 0) p.riseSpeed = 0;
  // From frame 49 the popup is hidden on every other frame.
  if (p.frameCounter > 48) p.hidden = static_cast<int16_t>(p.hidden == 0 ? 1 : 0);
  // Freed after frame 60; the scroll step below still applies this frame.
  if (p.frameCounter > 60) p.state = 0;
  // The popup keeps its place on the screen.
  p.posX += gScrollStepX;
  p.posY += gScrollStepY;
}

void UpdateItemsAndPopups() {
  for (short slot = 0; slot < kItemCount; ++slot) {
    Item& item = gItems[slot];
    if (item.state == 0) continue;
    // Each live item and popup takes the wrap shift before its update, so positions agree with the
    // shifted view.
    if (IsWrapShiftPending()) ApplyWrapShift(item.posX, item.posY);
    UpdateItem(slot);
  }
  for (short slot = 0; slot < kPopupCount; ++slot) {
    TextPopup& p = gPopups[slot];
    if (p.state == 0) continue;
    if (IsWrapShiftPending()) ApplyWrapShift(p.posX, p.posY);
    UpdatePopup(slot);
  }
}
