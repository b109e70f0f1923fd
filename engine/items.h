// Power-up items and the rising text popups.
#pragma once

// An item's type is also its image row.
enum ItemType : short {
  ItemMainPower = 0,
  ItemSubPower = 1,
  ItemSpeedUp = 2,
  ItemSpeedDown = 3,
  ItemChargePower = 4,
  ItemStar = 5,
  ItemShield = 6,
  ItemUnlock = 7,
};

struct Item {
  short state;
};
struct TextPopup {
  short state;
};

extern Item gItems[24];
extern TextPopup gPopups[16];

void UpdateItemsAndPopups();
