#include "engine/items.h"

Item gItems[24];
TextPopup gPopups[16];

void UpdateItemsAndPopups() {}
