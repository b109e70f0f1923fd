// Items and popups: the pick-up of each item with its bonus cases, the
// homing token, the pools' limits, and the popups' placement, rise and life.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/items.h"
#include "engine/weapons.h"
#include "tests/support/engine_stage.h"

using engine_test::ResetEngine;

namespace {

// Gives every test the same baseline: a fresh engine, the chosen difficulty, rank 50 for power and
// time, no stars, shield or speed, and main weapon 1, sub weapons 0 and 4 in slots 0 and 1 with
// slot 1 active, and charge weapon 2. Target and Reserve index these same weapon numbers, so
// changing a selection here means changing them too.
void ResetItems(short difficulty = 0) {
  ResetEngine();
  FillDifficultyScoreTable();
  gDifficulty = difficulty;
  gStageFrame = 7;  // no rank tick of its own
  gScore = gExtendProgress = 0;
  gExtendCount = 0;
  gPowerRank = 50;
  gTimeRank = 50;
  gStars = 0;
  gShieldState = 0;
  gSpeedLevel = 0;
  gSpeedChangeFlash = 0;
  gMainWeapon = 1;
  gSubWeapon1 = 0;
  gSubWeapon2 = 4;
  gActiveSubSlot = 1;
  gChargeWeapon = 2;
  ClearWeaponPowerAndExperience();
  // The ship's three hit circles are radius 6 at the centre and radius 3 at x ±9. The touch-reach
  // distances below depend on these values.
  const short radius[3] = {6, 3, 3};
  const short offsetX[3] = {0, 9, -9};
  for (int i = 0; i < 3; ++i) {
    gPlayerHitRadius[i] = radius[i];
    gPlayerHitOffsetX[i] = offsetX[i];
    gPlayerHitOffsetY[i] = 0;
  }
  // Cooldowns and requests are cleared so that every pick-up's sound shows as exactly one request.
  for (short& c : gSoundEffectCooldowns) c = 0;
  ClearSoundEffectRequests();
}

// A taken item frees its slot, so a count of 0 after one update means the item was picked up.
int LiveItems() {
  int n = 0;
  for (const Item& item : gItems) n += item.state != 0 ? 1 : 0;
  return n;
}

// Counts only live effects of the given type, which lets a test check that exactly one glow of the
// right colour appeared.
int LiveEffectOfType(int type) {
  int n = 0;
  for (const Effect& e : gEffects) n += e.state != 0 && e.type == type ? 1 : 0;
  return n;
}

// The first live popup among the general slots, or -1.
int FirstPopupKind() {
  // The slots below kStarPopupSlot are the general pool. The star slot is checked on its own.
  for (int slot = 0; slot < kStarPopupSlot; ++slot) {
    if (gPopups[slot].state != 0) return gPopups[slot].kind;
  }
  return -1;
}

// The value an item works on: the fed weapon's level, the speed level, the
// stars or the shield.
short* Target(short type) {
  // Indices 1, 4 and 2 are the main, active sub and charge weapons ResetItems selects. The default
  // branch covers ItemShield.
  switch (type) {
    case ItemMainPower: return &gMainWeaponPower[1];
    case ItemSubPower: return &gSubWeaponPower[4];
    case ItemChargePower: return &gChargeWeaponPower[2];
    case ItemSpeedUp:
    case ItemSpeedDown: return &gSpeedLevel;
    case ItemStar: return &gStars;
    default: return &gShieldState;
  }
}

// Reached only for the three power items, so the default branch serves just ItemChargePower.
short* Reserve(short type) {
  switch (type) {
    case ItemMainPower: return &gMainWeaponExperience[1];
    case ItemSubPower: return &gSubWeaponExperience[4];
    default: return &gChargeWeaponExperience[2];
  }
}

// One table row. The `before` and `reserve` fields are written into the target before the pick-up.
// The remaining fields hold what is expected after a single update.
struct PickCase {
  const char* what;
  short type;
  short before;
  short reserve;
  short difficulty;
  short after;
  short reserveAfter;
  int score;
  int popup;      // in the general slots, -1 none
  int starPopup;  // in the star slot, -1 none
  int glow;       // effect type, -1 none
  short sound;
  int powerRank;  // from 50
};

// Each row picks up one item once. For example, "main 7 to 8" reaches the top and banks 1500 in
// reserve with no power-rank step. At 8, a reserve of 2000 rises only to 3000. A first step into a
// new tier raises the power rank from 50 by 40, 30 or 20 for main, sub or charge. A star shows the
// popup PopupStarCount + stars - 1, stopping at + 9. So 3 stars give + 2, and both 10 and 11 stars
// give + 9.
TEST(ItemPickUp, EachItemAndItsBonusCase) {
  // clang-format off
  const PickCase cases[] = {
    {"main 3 to 4: a new tier", ItemMainPower, 3, 0, 0, 4, 0, 0, PopupMainPowerUp, -1, EffectTypePickupGlowRed, SoundEffectItem0, 90},
    {"main 5 to 6", ItemMainPower, 5, 0, 0, 6, 0, 0, -1, -1, -1, SoundEffectItem0, 50},
    {"main 7 to 8: no rank step, a reserve", ItemMainPower, 7, 0, 0, 8, 1500, 0, PopupMainPowerUp, -1, EffectTypePickupGlowRed, SoundEffectItem0, 50},
    {"main at 8: reserve only, capped", ItemMainPower, 8, 2000, 0, 8, 3000, 0, -1, -1, -1, SoundEffectItem0, 50},
    {"active sub 3 to 4", ItemSubPower, 3, 0, 0, 4, 0, 0, PopupSubPowerUp, -1, EffectTypePickupGlowGreen, SoundEffectItem1, 80},
    {"charge 3 to 4", ItemChargePower, 3, 0, 0, 4, 0, 0, PopupChargePowerUp, -1, EffectTypePickupGlowYellow, SoundEffectItem4, 70},
    {"charge 7 to 8", ItemChargePower, 7, 100, 0, 8, 1600, 0, PopupChargePowerUp, -1, EffectTypePickupGlowYellow, SoundEffectItem4, 50},
    {"speed up", ItemSpeedUp, 1, 0, 0, 2, 0, 0, -1, -1, -1, SoundEffectItem2, 50},
    {"speed up at 3: small bonus on hard", ItemSpeedUp, 3, 0, 2, 3, 0, 7500, PopupBonus + 4, -1, -1, SoundEffectItem5, 50},
    {"speed down", ItemSpeedDown, 2, 0, 0, 1, 0, 0, -1, -1, -1, SoundEffectItem3, 50},
    {"speed down at 0: small bonus on easy", ItemSpeedDown, 0, 0, 0, 0, 0, 2500, PopupBonus, -1, -1, SoundEffectItem5, 50},
    {"third star", ItemStar, 2, 0, 0, 3, 0, 0, -1, PopupStarCount + 2, -1, SoundEffectItem5, 50},
    {"eleventh star keeps the tenth's picture", ItemStar, 10, 0, 0, 11, 0, 0, -1, PopupStarCount + 9, -1, SoundEffectItem5, 50},
    {"shield", ItemShield, 0, 0, 0, 8, 0, 0, -1, -1, -1, SoundEffectItem6, 50},
    {"breaking shield is renewed", ItemShield, 3, 0, 0, 8, 0, 0, -1, -1, -1, SoundEffectItem6, 50},
    {"shield up: large bonus on insane", ItemShield, 8, 0, 3, 8, 0, 40000, PopupBonus + 7, -1, -1, SoundEffectItem5, 50},
  };
  // clang-format on
  for (const PickCase& c : cases) {
    // Each row starts from a fresh state at its own difficulty, which sets the bonus: 2500 on
    // difficulty 0, 7500 on 2, 40000 on 3.
    ResetItems(c.difficulty);
    *Target(c.type) = c.before;
    // Only the weapon items have an experience reserve to seed and check.
    if (c.type == ItemMainPower || c.type == ItemSubPower || c.type == ItemChargePower) {
      *Reserve(c.type) = c.reserve;
    }
    // Ten pixels to the right lies well inside the touch reach, so the single update below takes
    // the item.
    SpawnItem(c.type, gPlayerX + 10, gPlayerY);
    UpdateItemsAndPopups();
    EXPECT_EQ(LiveItems(), 0) << c.what;
    EXPECT_EQ(*Target(c.type), c.after) << c.what;
    if (c.type == ItemMainPower || c.type == ItemSubPower || c.type == ItemChargePower) {
      EXPECT_EQ(*Reserve(c.type), c.reserveAfter) << c.what;
    }
    EXPECT_EQ(gScore, c.score) << c.what;
    EXPECT_EQ(FirstPopupKind(), c.popup) << c.what;
    // The star popup lives only in its dedicated slot, never in the general pool.
    EXPECT_EQ(gPopups[kStarPopupSlot].state != 0 ? gPopups[kStarPopupSlot].kind : -1, c.starPopup)
        << c.what;
    // All three glow types are checked, so a wrong colour fails twice: once for the missing glow
    // and once for the extra one.
    for (const int glow : {EffectTypePickupGlowRed, EffectTypePickupGlowGreen, EffectTypePickupGlowYellow}) {
      EXPECT_EQ(LiveEffectOfType(glow), glow == c.glow ? 1 : 0) << c.what;
    }
    EXPECT_EQ(gSoundEffectRequests[c.sound], 1) << c.what;
    // The star's own sound is already SoundEffectItem5, so star rows are skipped. For speed items,
    // the sound index is SoundEffectItem2 plus the type's offset from ItemSpeedUp, giving Item2
    // for up and Item3 for down, as the table's sound column shows.
    if (c.sound == SoundEffectItem5 && c.type != ItemStar) {
      EXPECT_EQ(gSoundEffectRequests[c.type == ItemShield ? SoundEffectItem6 : SoundEffectItem2 + (c.type - ItemSpeedUp)], 0)
          << c.what << ": the bonus replaces the item's own sound";
    }
    EXPECT_EQ(gPowerRank, c.powerRank) << c.what;
  }
}

// A speed change sets the gauge's flash counter to 3.
TEST(ItemPickUp, SpeedItemsFlashTheGauge) {
  ResetItems();
  gSpeedLevel = 1;
  SpawnItem(ItemSpeedUp, gPlayerX, gPlayerY);
  UpdateItemsAndPopups();
  EXPECT_EQ(gSpeedChangeFlash, 3);
}

// The outer ship circles reach twice as far and count twice as wide.
TEST(ItemPickUp, TouchReachOfTheShipCircles) {
  struct Case {
    double dx, dy;
    bool taken;
  };
  // Along x, an item 39.9 px away is taken and one 40 px away is not. Along y, 21.9 px is taken
  // and 22 px is not.
  const Case cases[] = {{21.9, 0, true}, {-21.9, 0, true}, {18 + 6 + 15.9, 0, true},
                        {18 + 6 + 16, 0, false}, {0, 21.9, true}, {0, 22, false}};
  for (const Case& c : cases) {
    ResetItems();
    SpawnItem(ItemStar, gPlayerX + c.dx, gPlayerY + c.dy);
    UpdateItemsAndPopups();
    EXPECT_EQ(LiveItems() == 0, c.taken) << c.dx << "," << c.dy;
  }
}

// The item pool holds 24. The 25th spawn is dropped, so slot 23 holds the 24th spawn at x 300 +
// 23. Types -1, -32768 and 8 are refused.
TEST(ItemPool, LimitsAndRefusedTypes) {
  ResetItems();
  for (int i = 0; i < 25; ++i) SpawnItem(ItemStar, 300 + i, 100);
  EXPECT_EQ(LiveItems(), 24);
  EXPECT_EQ(gItems[23].posX, 323) << "the 25th is dropped";

  // A carrier whose parameter gives a negative type drops nothing.
  ResetItems();
  SpawnItem(-1, 300, 100);
  SpawnItem(-32768, 300, 100);
  SpawnItem(8, 300, 100);
  EXPECT_EQ(LiveItems(), 0);
}

TEST(ItemPool, ItemsLeavingTheCameraWindowVanishButTheToken) {
  ResetItems();
  gPlayerX = 50;
  // With the ship at x 50, an item at 721 is removed and one at 719 survives. The token spawned at
  // 840 also survives and is moved to x 656.
  SpawnItem(ItemMainPower, 640 + 81, 200);
  SpawnItem(ItemMainPower, 640 + 79, 200);
  SpawnItem(ItemUnlock, 640 + 200, 200);
  UpdateItemsAndPopups();
  EXPECT_EQ(gItems[0].state, 0);
  EXPECT_EQ(gItems[1].state, 2);
  EXPECT_EQ(gItems[2].state, 2);
  EXPECT_EQ(gItems[2].posX, 656) << "the token is brought to the screen's edge";
}

// While the camera scrolls 2 px a frame, the token holds screen x 500 until its frame counter
// reaches 32. After that it homes in with a speed that grows each step and never passes 4.8. It is
// taken after more than 70 frames and adds no score.
TEST(ItemUnlockToken, StaysOnTheScreenThenHomesIn) {
  ResetItems();
  gPlayerX = 100;
  gPlayerY = 200;
  gScrollStepX = 2;
  SpawnItem(ItemUnlock, 500, 200);
  UpdateItemsAndPopups();
  for (int frame = 2; frame <= 33; ++frame) {
    // The camera moves on; the token keeps its place on the screen.
    gScreenOffsetX -= 2;
    UpdateItemsAndPopups();
  }
  const Item& token = gItems[0];
  EXPECT_EQ(token.frameCounter, 32);
  EXPECT_DOUBLE_EQ(token.screenX, 500);
  EXPECT_DOUBLE_EQ(WorldToScreenX(token.posX), 500);
  UpdateItemsAndPopups();  // frame counter 33: three steps of 0, 0.025 and 0.05
  EXPECT_NEAR(token.screenX, 500 - 0.075, 1e-9);
  EXPECT_NEAR(token.homingSpeed, 0.075, 1e-12);
  int frames = 34;
  // The frame limit of 400 stops the loop if the token is never taken.
  while (token.state != 0 && frames < 400) {
    UpdateItemsAndPopups();
    ++frames;
    EXPECT_LE(token.homingSpeed, 4.8);
  }
  EXPECT_EQ(token.state, 0) << "taken on touch";
  EXPECT_GT(frames, 70);
  EXPECT_EQ(gScore, 0) << "no effect of its own";
}

// A token that spawns on the ship is ignored until its frame counter passes 32, even while
// touching. It is taken on the next update.
TEST(ItemUnlockToken, TouchedEarlyItStays) {
  ResetItems();
  SpawnItem(ItemUnlock, gPlayerX, gPlayerY);
  for (int i = 0; i < 33; ++i) UpdateItemsAndPopups();
  EXPECT_EQ(gItems[0].state, 2);
  EXPECT_EQ(gItems[0].frameCounter, 32);
  UpdateItemsAndPopups();
  EXPECT_EQ(gItems[0].state, 0);
}

// Samples taken every fifth update show the animation frame cycling through 0 to 3 and wrapping
// after 3.
TEST(ItemAnimation, FrameStepsEveryFiveFrames) {
  ResetItems();
  SpawnItem(ItemStar, 400, 100);
  std::string frames;
  for (int i = 0; i < 21; ++i) {
    UpdateItemsAndPopups();
    if (i % 5 == 0) frames += std::to_string(gItems[0].animFrame) + " ";
  }
  EXPECT_EQ(frames, "1 2 3 0 1 ");
}

// ---- popups ----

TEST(Popups, PoolLimitsAndTheStarSlot) {
  // The general pool holds 15 popups. A 16th request is dropped rather than placed in the star
  // slot. SetStarPopup replaces whatever star popup is showing and restarts it at state 1.
  ResetItems();
  for (int i = 0; i < 16; ++i) SpawnPopup(PopupMainPowerUp, 300, 100 + i);
  int live = 0;
  for (int slot = 0; slot < kStarPopupSlot; ++slot) live += gPopups[slot].state != 0 ? 1 : 0;
  EXPECT_EQ(live, 15);
  EXPECT_EQ(gPopups[kStarPopupSlot].state, 0) << "the 16th request is dropped";
  SpawnPopup(-1, 300, 100);
  SetStarPopup(PopupStarCount + 1, 300, 100);
  EXPECT_EQ(gPopups[kStarPopupSlot].kind, PopupStarCount + 1);
  UpdateItemsAndPopups();
  SetStarPopup(PopupStarCount + 2, 310, 100);
  EXPECT_EQ(gPopups[kStarPopupSlot].state, 1) << "restarted at once";
  EXPECT_EQ(gPopups[kStarPopupSlot].kind, PopupStarCount + 2);
}

TEST(Popups, PushedInwardFromTheScreenSides) {
  struct Case {
    short kind;
    double screenX;
    double shownX;
  };
  // A popup past its kind's side limit is moved inward by a fixed step, not clamped. Power-ups go
  // 59→119 and 581→521, while 580 stays. Bonuses go 20→90 and 600→530, while 70 stays. Stars go
  // 39→79 and 601→561.
  const Case cases[] = {{PopupBonus, 20, 90},          {PopupBonus + 7, 600, 530},
                        {PopupBonus, 70, 70},          {PopupMainPowerUp, 59, 119},
                        {PopupChargePowerUp, 581, 521}, {PopupChargePowerUp, 580, 580},
                        {PopupStarCount, 39, 79},      {PopupStarCount + 9, 601, 561}};
  for (const Case& c : cases) {
    ResetItems();
    // The view's left edge is set at 300 so that world and screen x differ, and the positions are
    // converted both ways.
    gScreenOffsetX = -300;
    SpawnPopup(c.kind, ScreenToWorldX(c.screenX), 200);
    UpdateItemsAndPopups();
    EXPECT_DOUBLE_EQ(WorldToScreenX(gPopups[0].posX), c.shownX) << c.kind << " at " << c.screenX;
  }
}

// A popup rises 4 px on its first update, then 0.2 px less on each update. It follows the scroll
// in x (300→301 at a scroll step of 1) and is freed after 62 updates.
TEST(Popups, RiseBlinkAndGoAfterSixtyOneFrames) {
  ResetItems();
  gScrollStepX = 1;
  SpawnPopup(PopupSubPowerUp, 300, 200);
  UpdateItemsAndPopups();
  const TextPopup& p = gPopups[0];
  EXPECT_DOUBLE_EQ(p.posY, 196);
  EXPECT_DOUBLE_EQ(p.posX, 301) << "it keeps its place on the screen";
  std::string hidden;
  int updates = 1;
  // The limit of 100 updates stops the loop if the popup never expires.
  while (p.state != 0 && updates < 100) {
    UpdateItemsAndPopups();
    ++updates;
    if (updates >= 48 && updates <= 54) hidden += std::to_string(p.hidden);
  }
  EXPECT_EQ(updates, 62) << "frame counters 0 to 61";
  EXPECT_EQ(hidden, "0010101") << "blinking from frame counter 49";
  // 4 + 3.8 + ... + 0.2: it rises 42 px, then stops.
  EXPECT_NEAR(p.posY, 200 - 42, 1e-9);
}

}  // namespace
