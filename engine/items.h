// Power-up items and the rising text popups.
#pragma once

struct Item {
  short state;
};
struct TextPopup {
  short state;
};

extern Item gItems[24];
extern TextPopup gPopups[16];

void UpdateItemsAndPopups();
