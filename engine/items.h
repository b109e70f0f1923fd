// Power-up items, which the ship collects by touching them, and the rising
// text popups that announce a bonus, a weapon tier-up or the star count.
#pragma once

#include <cstdint>

enum ItemType : short {
  ItemMainPower = 0,
  ItemSubPower = 1,
  ItemSpeedUp = 2,
  ItemSpeedDown = 3,
  ItemChargePower = 4,
  ItemStar = 5,
  ItemShield = 6,
  ItemUnlock = 7,  // a boss's token: homes in on the ship, no effect of its own
};
constexpr int kItemTypeCount = 8;

// The picture gPopupImages[kind].
enum PopupKind : short {
  PopupBonus = 0,  // + 2d the small bonus of difficulty d, + 2d + 1 the large one
  PopupMainPowerUp = 8,
  PopupSubPowerUp = 9,
  PopupChargePowerUp = 10,
  PopupStarCount = 11,  // + stars held before the pick-up, up to the tenth star
};
constexpr int kPopupKindCount = 21;

struct Item {
  int32_t state;  // 0 free, 1 new, 2 active, 3 taken (freed at the end of that update)
  int32_t frameCounter;
  int32_t type;   // ItemType, also the image row
  double posX, posY;
  int16_t animFrame;
  int16_t pickRadius;
  int32_t cullMarginX, cullMarginY;
  int32_t drawMarginX, drawMarginY;
  double homingSpeed;       // ItemUnlock only
  double screenX, screenY;  // ItemUnlock only: it keeps its place on the screen
  int16_t homingAngle;      // ItemUnlock only
};

struct TextPopup {
  int32_t state;  // 0 free, 1 new, 2 active
  int32_t frameCounter;
  int32_t kind;   // PopupKind
  double posX, posY;
  double riseSpeed;
  int16_t hidden;  // blink phase: 1 = not drawn this frame
};

constexpr int kItemCount = 24;
constexpr int kPopupCount = 16;
// The last popup slot shows the star count only.
constexpr int kStarPopupSlot = 15;

extern Item gItems[kItemCount];
extern TextPopup gPopups[kPopupCount];

short FindFreeItemSlot();
// A type outside the item types, or a full pool, spawns nothing.
void SpawnItem(short type, double x, double y);
short FindFreePopupSlot();
void SpawnPopup(short kind, double x, double y);
// Restarts the star popup with that kind and position, whatever it showed.
void SetStarPopup(short kind, double x, double y);
void UpdateItem(short slot);
void UpdatePopup(short slot);
void UpdateItemsAndPopups();
