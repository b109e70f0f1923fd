// The weapon driver: what each weapon spawns at each power tier, the fire
// latch and cooldowns, the blade's swing, weapon change, the charge gauge,
// the max-level reserve and the guard against weapon numbers out of range.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/input.h"
#include "engine/shot_types.h"
#include "engine/weapons.h"
#include "tests/support/engine_stage.h"

using engine_test::ResetEngine;

namespace {

// Bit indices into gButtonCounters, bound to the shot, charge and change actions in ResetWeapons
// so that Frame's counters reach the driver.
constexpr int kShotBit = 4;
constexpr int kChargeBit = 5;
constexpr int kChangeBit = 6;

void ResetWeapons() {
  ResetEngine();
  // Stage frames 0 and 1 block firing and weapon change, so tests start at 10.
  gStageFrame = 10;
  gDeathTimer = 0;
  // Power and experience tables are cleared here, so each test or case sets only the levels it
  // needs.
  ClearWeaponPowerAndExperience();
  gMainWeapon = 0;
  gSubWeapon1 = 0;
  // Sub slot 2 holds weapon 1 while slot 1 holds 0, so a switch is visible in the shot types.
  gSubWeapon2 = 1;
  gActiveSubSlot = 0;
  gChargeWeapon = 0;
  gFireLatch = gMainWeaponCooldown = gSubWeaponCooldown = gBladeTimer = 0;
  gChargeGauge = 0;
  gChargeCapacity = 1800;
  gChargeFullFlash = 0;
  gShieldState = 0;
  gPadButtonOfAction[ActionShot] = kShotBit;
  gPadButtonOfAction[ActionChargeWeapon] = kChargeBit;
  gPadButtonOfAction[ActionWeaponChange] = kChangeBit;
  // A counter of 1 means the button was just pressed this frame, which the change and charge tests
  // rely on.
  for (int& c : gButtonCounters) c = 0;
  for (short& c : gSoundEffectCooldowns) c = 0;
  ClearSoundEffectRequests();
}

// One frame of the driver with the buttons as the loop head would leave them.
void Frame(bool shot, bool charge = false, bool change = false) {
  // A held button's counter grows by one each frame and drops to 0 on release.
  auto step = [](int bit, bool down) { gButtonCounters[bit] = down ? gButtonCounters[bit] + 1 : 0; };
  step(kShotBit, shot);
  step(kChargeBit, charge);
  step(kChangeBit, change);
  // Cleared before the driver so that each request count reflects this frame alone.
  ClearSoundEffectRequests();
  RunPlayerWeapons();
  ++gStageFrame;
  // The loop tail plays the requests and counts their cooldowns down.
  for (short& c : gSoundEffectCooldowns) {
    if (c > 0) --c;
  }
}

int LiveShots(int first, int end) {
  int n = 0;
  // A slot counts as live whenever its state is non-zero, whatever its type.
  for (int slot = first; slot < end; ++slot) n += gPlayerShots[slot].state != 0 ? 1 : 0;
  return n;
}

// "slot:type@angle Ttier +dx+dy F" for each live shot, positions relative to the ship.
std::string DescribeShots(int first, int end) {
  std::string out;
  for (int slot = first; slot < end; ++slot) {
    const PlayerShot& s = gPlayerShots[slot];
    if (s.state == 0) continue;
    char buf[96];
    // %+g prints signed offsets such as +20+0 or -12-6, and " F" marks a shot whose flashFrame is
    // 0.
    std::snprintf(buf, sizeof buf, "%s%d:%d@%d T%d %+g%+g%s", out.empty() ? "" : ", ", slot,
                  s.type, s.angle, s.tier, s.posX - gPlayerX, s.posY - gPlayerY,
                  s.flashFrame == 0 ? " F" : "");
    out += buf;
  }
  return out;
}

std::string DescribeSpeeds(int first, int end) {
  std::string out;
  for (int slot = first; slot < end; ++slot) {
    const PlayerShot& s = gPlayerShots[slot];
    if (s.state == 0) continue;
    char buf[32];
    // %g drops trailing zeros, so the speeds read as 9, 5.6 or 6.27.
    std::snprintf(buf, sizeof buf, "%s%g", out.empty() ? "" : " ", s.speed);
    out += buf;
  }
  return out;
}

// Chooses which weapon variable and power table a case sets, and which slot range it inspects:
// main from 0, sub from kSubShotFirst, charge from kSpecialShotFirst up to kPlayerShotCount.
enum Kind { Main, Sub, Charge };

struct FireCase {
  Kind kind;
  short weapon;
  // The levels 0, 4 and 8 used in the table sample each tier of a weapon's growth.
  short level;
  const char* spawned;  // in the frame of the fire
  const char* speeds;   // after the shots' first update
  short sound;
  short cooldown;       // main or sub cooldown left by the fire
};

// clang-format off
const FireCase kFireCases[] = {
  {Main, 0, 0, "0:0@0 T1 +20+0 F, 1:0@32 T0 +10+0, 2:0@992 T0 +10+0", "9 9 9", SoundEffectMainWeapon0, 9},
  {Main, 0, 4, "0:0@0 T2 +20+0 F, 1:0@32 T1 +10+0, 2:0@992 T1 +10+0", "12 12 12", SoundEffectMainWeapon0, 7},
  {Main, 0, 8, "0:0@0 T2 +20+0 F, 1:0@32 T2 +10+0, 2:0@992 T2 +10+0, 3:0@64 T0 +0+0, 4:0@960 T0 +0+0",
   "15 15 15 15 15", SoundEffectMainWeapon0, 5},
  {Main, 1, 0, "1:1@928 T0 -10-4 F, 2:1@96 T0 -10+4 F, 3:1@0 T0 +14-2, 4:1@0 T0 +14+2, "
               "5:1@560 T0 -20-6 F, 6:1@464 T0 -20+6 F", "10 10 10 10 10 10", SoundEffectMainWeapon1, 9},
  {Main, 1, 4, "1:1@928 T1 -14-6 F, 2:1@96 T1 -14+6 F, 3:1@0 T1 +14-2, 4:1@0 T1 +14+2, "
               "5:1@560 T1 -20-6 F, 6:1@464 T1 -20+6 F", "13 13 13 13 13 13", SoundEffectMainWeapon1, 7},
  {Main, 1, 8, "1:1@928 T2 -14-6 F, 2:1@96 T2 -14+6 F, 3:1@0 T2 +14-2, 4:1@0 T2 +14+2, "
               "5:1@560 T2 -20-6 F, 6:1@464 T2 -20+6 F", "16 16 16 16 16 16", SoundEffectMainWeapon1, 5},
  {Main, 2, 0, "0:2@0 T0 +28+0 F", "18", SoundEffectMainWeapon2, 0},
  {Main, 2, 4, "0:2@0 T1 +28+0 F", "18", SoundEffectMainWeapon2, 0},
  {Main, 2, 8, "0:2@0 T2 +28+0 F", "18", SoundEffectMainWeapon2, 0},
  {Main, 3, 0, "0:3@0 T0 +13+0 F", "14", SoundEffectMainWeapon3, 21},
  {Main, 3, 4, "0:3@0 T1 +13+0 F", "15", SoundEffectMainWeapon3, 18},
  {Main, 3, 8, "0:3@0 T2 +13+0 F", "16", SoundEffectMainWeapon3, 16},
  {Sub, 0, 0, "64:5@832 T0 +4-3 F, 65:5@192 T0 +4+3 F, 66:5@704 T0 -12-3 F, 67:5@320 T0 -12+3 F",
   "5.6 5.6 5.6 5.6", SoundEffectSubWeapon0, 32},
  {Sub, 0, 4, "64:5@832 T1 +4-3 F, 65:5@192 T1 +4+3 F, 66:5@704 T1 -12-3 F, 67:5@320 T1 -12+3 F",
   "6 6 6 6", SoundEffectSubWeapon0, 24},
  {Sub, 0, 8, "64:5@832 T2 +4-3 F, 65:5@192 T2 +4+3 F, 66:5@704 T2 -12-3 F, 67:5@320 T2 -12+3 F",
   "6.4 6.4 6.4 6.4", SoundEffectSubWeapon0, 16},
  // The fan's speed is the index x 2.2, already braked once by its first update.
  {Sub, 1, 0, "64:6@-3 T0 -12-6, 65:6@-1 T0 -12-6 F, 66:6@1 T0 -12+6 F, 67:6@3 T0 -12+6",
   "6.27 2.09 2.09 6.27", SoundEffectSubWeapon1, 16},
  {Sub, 1, 4, "64:6@-5 T1 -12-6, 65:6@-3 T1 -12-6, 66:6@-1 T1 -12-6 F, 67:6@1 T1 -12+6 F, "
              "68:6@3 T1 -12+6, 69:6@5 T1 -12+6", "10.45 6.27 2.09 2.09 6.27 10.45", SoundEffectSubWeapon1, 16},
  {Sub, 1, 8, "64:6@-7 T2 -12-6, 65:6@-5 T2 -12-6, 66:6@-3 T2 -12-6, 67:6@-1 T2 -12-6 F, "
              "68:6@1 T2 -12+6 F, 69:6@3 T2 -12+6, 70:6@5 T2 -12+6, 71:6@7 T2 -12+6",
   "14.63 10.45 6.27 2.09 2.09 6.27 10.45 14.63", SoundEffectSubWeapon1, 16},
  {Sub, 2, 0, "64:7@3 T0 +1-3 F, 65:7@5 T0 +1+3 F, 66:7@7 T0 -11-3 F, 67:7@9 T0 -11+3 F",
   "9 9 9 9", SoundEffectSubWeapon2, 12},
  {Sub, 2, 4, "64:7@3 T1 +1-3 F, 65:7@5 T1 +1+3 F, 66:7@7 T1 -11-3 F, 67:7@9 T1 -11+3 F",
   "9 9 9 9", SoundEffectSubWeapon2, 9},
  {Sub, 2, 8, "64:7@3 T2 +1-3 F, 65:7@5 T2 +1+3 F, 66:7@7 T2 -11-3 F, 67:7@9 T2 -11+3 F",
   "9 9 9 9", SoundEffectSubWeapon2, 6},
  {Sub, 3, 0, "64:8@832 T1 +0-3, 69:8@192 T1 +0+3", "18 18", SoundEffectSubWeapon3, 9},
  {Sub, 3, 4, "64:8@832 T1 +0-3, 66:8@960 T0 +0-3, 67:8@64 T0 +0+3, 69:8@192 T1 +0+3",
   "18 12 12 18", SoundEffectSubWeapon3, 9},
  {Sub, 3, 8, "64:8@832 T2 +0-3, 66:8@960 T1 +0-3, 67:8@64 T1 +0+3, 69:8@192 T2 +0+3",
   "24 18 18 24", SoundEffectSubWeapon3, 9},
  {Sub, 4, 0, "64:10@-1 T0 +4-6 F, 65:10@1 T0 +4+6 F, 66:10@-2 T0 -12-6 F, 67:10@2 T0 -12+6 F",
   "3.2 3.2 3.2 3.2", SoundEffectSubWeapon4, 30},
  {Sub, 4, 4, "64:10@-1 T1 +4-6 F, 65:10@1 T1 +4+6 F, 66:10@-2 T1 -12-6 F, 67:10@2 T1 -12+6 F",
   "4 4 4 4", SoundEffectSubWeapon4, 22},
  {Sub, 4, 8, "64:10@-1 T2 +4-6 F, 65:10@1 T2 +4+6 F, 66:10@-2 T2 -12-6 F, 67:10@2 T2 -12+6 F",
   "4.8 4.8 4.8 4.8", SoundEffectSubWeapon4, 14},
  // The orbiters are just spawned, so their block of bullets is found but none fires.
  {Sub, 5, 0, "64:9@0 T0 +0+0, 65:9@512 T0 +0+0", "15 15", SoundEffectSubWeapon5, 6},
  {Sub, 5, 4, "64:9@0 T1 +0+0, 65:9@341 T1 +0+0, 66:9@682 T1 +0+0", "15 15 15", SoundEffectSubWeapon5, 6},
  {Sub, 5, 8, "64:9@0 T2 +0+0, 65:9@256 T2 +0+0, 66:9@512 T2 +0+0, 67:9@768 T2 +0+0", "15 15 15 15",
   SoundEffectSubWeapon5, 6},
  {Charge, 0, 0, "128:12@64 T0 +0+0, 129:12@192 T0 +0+0, 130:12@320 T0 +0+0, 131:12@448 T0 +0+0, "
                 "132:12@576 T0 +0+0, 133:12@704 T0 +0+0, 134:12@832 T0 +0+0, 135:12@960 T0 +0+0",
   "9 9 9 9 9 9 9 9", SoundEffectChargeWeapon0, 0},
  {Charge, 0, 8, "128:12@64 T2 +0+0, 129:12@192 T2 +0+0, 130:12@320 T2 +0+0, 131:12@448 T2 +0+0, "
                 "132:12@576 T2 +0+0, 133:12@704 T2 +0+0, 134:12@832 T2 +0+0, 135:12@960 T2 +0+0",
   "9 9 9 9 9 9 9 9", SoundEffectChargeWeapon0, 0},
  {Charge, 1, 0, "128:14@0 T0 +20+0, 129:14@512 T0 -20+0", "0.1 0.1", SoundEffectChargeWeapon1, 0},
  {Charge, 1, 4, "128:14@0 T1 +20+0, 129:14@512 T1 -20+0", "0.1 0.1", SoundEffectChargeWeapon1, 0},
  {Charge, 2, 0, "128:15@0 T0 +0+0", "0", SoundEffectChargeWeapon2, 0},
  {Charge, 2, 8, "128:15@0 T2 +0+0", "0", SoundEffectChargeWeapon2, 0},
};
// clang-format on

TEST(WeaponFire, EachWeaponAtEachTierSpawnsItsShots) {
  for (const FireCase& c : kFireCases) {
    ResetWeapons();
    int first = 0;
    int end = kSubShotFirst;
    if (c.kind == Main) {
      gMainWeapon = c.weapon;
      gMainWeaponPower[c.weapon] = c.level;
      Frame(true);
    } else if (c.kind == Sub) {
      gSubWeapon1 = c.weapon;
      gSubWeaponPower[c.weapon] = c.level;
      first = kSubShotFirst;
      end = kSpecialShotFirst;
      Frame(true);
    } else {
      gChargeWeapon = c.weapon;
      gChargeWeaponPower[c.weapon] = c.level;
      // A full gauge is needed, or the charge press fires nothing.
      gChargeGauge = gChargeCapacity;
      first = kSpecialShotFirst;
      end = kPlayerShotCount;
      // Only the charge button goes down, so its counter is 1 and no main or sub shot adds to the
      // charge slots.
      Frame(false, true);
    }
    const std::string what = std::to_string(c.kind) + "/" + std::to_string(c.weapon) + " level " +
                             std::to_string(c.level);
    EXPECT_EQ(DescribeShots(first, end), c.spawned) << what;
    // Exactly one request, so a weapon that asks for its sound twice in the frame would fail.
    EXPECT_EQ(gSoundEffectRequests[c.sound], 1) << what;
    if (c.kind == Main) {
      EXPECT_EQ(gMainWeaponCooldown, c.cooldown) << what;
    } else if (c.kind == Sub) {
      EXPECT_EQ(gSubWeaponCooldown, c.cooldown) << what;
    } else {
      EXPECT_EQ(gChargeGauge, 0) << what;
    }
    // One update turns spawned shots into moving ones, which is when the speeds in the table
    // apply.
    UpdatePlayerShots();
    EXPECT_EQ(DescribeSpeeds(first, end), c.speeds) << what;
  }
}

TEST(WeaponFire, ShotsSpawnedThisFrameFirstMoveNextFrame) {
  ResetWeapons();
  Frame(true);
  // State 1 marks a shot spawned in this frame; it has not moved from its spawn offset of +20.
  EXPECT_EQ(gPlayerShots[0].state, 1);
  EXPECT_EQ(gPlayerShots[0].age, 0);
  EXPECT_EQ(gPlayerShots[0].posX, gPlayerX + 20);
  Frame(true);
  EXPECT_EQ(gPlayerShots[0].state, 2);
  EXPECT_EQ(gPlayerShots[0].age, 1);
  // The next frame's update advances it by its speed of 9, to +29, and moves it to state 2.
  EXPECT_EQ(gPlayerShots[0].posX, gPlayerX + 29);
}

TEST(WeaponFire, SpawnFillsTheRecordAndKeepsTheVelocity) {
  ResetWeapons();
  PlayerShot& s = gPlayerShots[7];
  s.velX = 3;
  s.velY = 4;
  s.speed = 5;
  s.hitRadius[5] = 9;
  s.targetX = 1;
  // Position is passed in world terms, and the record keeps it as offsets from the ship (-14, +6).
  SpawnPlayerShot(7, ShotTypeSpread, 96, 2, gPlayerX - 14, gPlayerY + 6, 1);
  EXPECT_EQ(s.state, 1);
  EXPECT_EQ(s.imageTier, 2);
  EXPECT_EQ(s.heading, 96);
  EXPECT_EQ(s.offsetX, -14);
  EXPECT_EQ(s.offsetY, 6);
  EXPECT_EQ(s.flashFrame, 0);
  EXPECT_EQ(s.animFrame, 4);
  // Spawning zeroes the hit table and target but leaves velocity and speed as they were.
  EXPECT_EQ(s.hitRadius[5], 0);
  EXPECT_EQ(s.hitPointCount, 1);
  EXPECT_EQ(s.vanishOnHit, 1);
  EXPECT_EQ(s.cullMargin, 16);
  EXPECT_EQ(s.drawMargin, 60);
  EXPECT_EQ(s.targetX, 0);
  EXPECT_EQ(s.velX, 3);
  EXPECT_EQ(s.velY, 4);
  EXPECT_EQ(s.speed, 5);
  // A last argument of 0 gives flashFrame 100 instead of 0.
  SpawnPlayerShot(7, ShotTypeSpread, 0, 0, 0, 0, 0);
  EXPECT_EQ(s.flashFrame, 100);
}

// Held SHOT keeps the latch at 8; after release the weapons may fire on the
// next seven frames, cooldowns permitting.
TEST(WeaponFire, FireLatchOutlivesTheButtonBySevenFrames) {
  ResetWeapons();
  gMainWeapon = 0;
  // Level 8 of weapon 0 gives cooldown 5, so after frame 1 the next allowed fire is frame 6, then
  // frame 11.
  gMainWeaponPower[0] = 8;  // cooldown 5
  gSubWeapon1 = -1;         // no sub weapon fires
  std::string fired;
  for (int frame = 1; frame <= 14; ++frame) {
    Frame(frame == 1);
    // The request is cleared each frame, so a 1 marks a fire in exactly this frame.
    if (gSoundEffectRequests[SoundEffectMainWeapon0] == 1) fired += std::to_string(frame) + " ";
    if (frame == 1) {
      EXPECT_EQ(gFireLatch, 8);
    }
  }
  // Frame 6 still sees the latch at 3; frame 11, the next the cooldown allows, sees 0.
  EXPECT_EQ(fired, "1 6 ");
  EXPECT_EQ(gFireLatch, 0);
}

TEST(WeaponFire, MainWeaponWantsAWholeBlockOfFive) {
  ResetWeapons();
  gSubWeapon1 = -1;
  // Slot 3 of every five-slot block from 0 to 59 is busy, and 60..63 are only four, so no whole
  // block of five is free even though weapon 0 at level 0 spawns three shots.
  for (int block = 0; block < 60; block += 5) gPlayerShots[block + 3].state = 2;
  for (int slot = 60; slot < 64; ++slot) gPlayerShots[slot].state = 0;
  Frame(true);
  EXPECT_EQ(LiveShots(0, 64), 12) << "nothing new";
  // The cooldown is set even though nothing spawned.
  EXPECT_EQ(gMainWeaponCooldown, 9) << "the cooldown is set all the same";
  EXPECT_EQ(gSoundEffectRequests[SoundEffectMainWeapon0], 0);
}

TEST(WeaponFire, NothingFiresInTheFirstFramesNorWhileDead) {
  for (const int stageFrame : {0, 1}) {
    ResetWeapons();
    gMainWeapon = 2;
    gBladeTimer = 20;
    gStageFrame = stageFrame;
    ClearSoundEffectRequests();
    // The counter is set directly and RunPlayerWeapons is called without Frame, so gStageFrame
    // stays at 0 or 1 during the call.
    gButtonCounters[kShotBit] = 1;
    RunPlayerWeapons();
    EXPECT_EQ(LiveShots(0, kPlayerShotCount), 0);
    // The blade timer is reset in these frames as well.
    EXPECT_EQ(gBladeTimer, 0);
    EXPECT_EQ(gFireLatch, 8) << "the latch still follows the button";
  }
  ResetWeapons();
  // A running death timer stops main, sub and charge fire alike, even with a full gauge and a
  // fresh charge press.
  gDeathTimer = 5;
  gChargeGauge = gChargeCapacity;
  Frame(true, true);
  EXPECT_EQ(LiveShots(0, kPlayerShotCount), 0);
}

// The frames (from 1) in which a blade was spawned, over n frames.
std::string BladeFrames(int n, int heldFrames) {
  std::string frames;
  for (int frame = 1; frame <= n; ++frame) {
    Frame(frame <= heldFrames);
    for (int slot = 0; slot < 64; ++slot) {
      // Only blades spawned this frame have state 1, so each one adds its frame number once.
      if (gPlayerShots[slot].state == 1) frames += std::to_string(frame) + " ";
    }
  }
  return frames;
}

// A swing spawns 8, 12 or 16 blades, one on its first frame, one on the
// next, then one every second frame; held SHOT starts the next swing 51
// frames after the previous one, this time with the cooldown running.
TEST(WeaponFire, BladeSwingCountsAndRhythm) {
  const char* const kSwings[3] = {
      "1 2 4 6 8 10 12 14 52 ",
      "1 2 4 6 8 10 12 14 16 18 20 22 52 ",
      "1 2 4 6 8 10 12 14 16 18 20 22 24 26 28 30 52 ",
  };
  for (int tier = 0; tier < 3; ++tier) {
    ResetWeapons();
    gMainWeapon = 2;
    // Levels 0, 4 and 8 give the 8-, 12- and 16-blade swings listed above.
    gMainWeaponPower[2] = static_cast<short>(4 * tier);
    gSubWeapon1 = -1;
    EXPECT_EQ(BladeFrames(53, 53), kSwings[tier]) << "tier " << tier;
  }
}

TEST(WeaponFire, ReleasingShotEndsTheSwingsSpawning) {
  ResetWeapons();
  gMainWeapon = 2;
  gSubWeapon1 = -1;
  // Held two frames: the latch runs out at frame 10, which cuts the timer
  // below the threshold; the next swing waits for a new press.
  EXPECT_EQ(BladeFrames(60, 2), "1 2 4 6 8 ");
}

TEST(WeaponChange, JustPressedSwitchesTheActiveSubWeapon) {
  ResetWeapons();
  gMainWeapon = -1;  // nothing from the main weapon
  gSubWeapon1 = 3;   // homing
  gSubWeapon2 = 2;   // turning
  // Shot and change are pressed together, and the switched-to weapon fires in that same frame, so
  // the switch comes before the sub weapon's fire.
  Frame(true, false, true);
  EXPECT_EQ(gActiveSubSlot, 1);
  EXPECT_EQ(gSoundEffectRequests[SoundEffectWeaponChange], 1);
  EXPECT_EQ(gPlayerShots[64].type, ShotTypeTurning) << "the new sub weapon fires at once";
  // The change counter is now 2, not a fresh press.
  Frame(true, false, true);  // still held: no switch
  EXPECT_EQ(gActiveSubSlot, 1);
  EXPECT_EQ(gSoundEffectRequests[SoundEffectWeaponChange], 0);
  Frame(true);
  // A release and a new press toggle back to slot 0.
  Frame(true, false, true);
  EXPECT_EQ(gActiveSubSlot, 0);

  ResetWeapons();
  // A fresh press at stage frame 1 is ignored.
  gStageFrame = 1;
  gButtonCounters[kChangeBit] = 1;
  RunPlayerWeapons();
  EXPECT_EQ(gActiveSubSlot, 0) << "no change before stage frame 2";
}

TEST(WeaponChange, OrbitersOfAnInactiveSubWeaponFadeBeforeANewSet) {
  ResetWeapons();
  gSubWeapon1 = 5;
  gSubWeapon2 = 0;
  gMainWeapon = -1;
  Frame(true);
  EXPECT_EQ(gPlayerShots[64].type, ShotTypeOrbiter);
  for (int i = 0; i < 10; ++i) Frame(true);
  Frame(true, false, true);  // to the wall crawler
  Frame(true, false, false);
  // Switching back while the old orbiters are still dismissed must not reuse them.
  Frame(true, false, true);  // and back to the orbiters while the old set fades
  EXPECT_EQ(gActiveSubSlot, 0);
  EXPECT_EQ(gPlayerShots[64].counter0, 1) << "the old set stays dismissed";
  int frames = 0;
  // Bounded at 60 frames so that a set that never frees its slots ends the loop.
  while (gPlayerShots[64].type == ShotTypeOrbiter && gPlayerShots[64].counter0 == 1 && frames < 60) {
    Frame(true);
    ++frames;
  }
  EXPECT_EQ(gPlayerShots[64].type, ShotTypeOrbiter);
  EXPECT_EQ(gPlayerShots[64].counter0, 0) << "a new set once all four slots were free";
  // The fade takes more than two frames before all four slots are free.
  EXPECT_GT(frames, 2);
}

// Empty to full in 900 frames at 2 a frame; holding SHOT halves the rate.
TEST(ChargeGauge, FillsFlashesAndFiresOnAPress) {
  ResetWeapons();
  gMainWeapon = -1;
  gSubWeapon1 = -1;
  int frames = 0;
  while (gChargeGauge < gChargeCapacity && frames < 5000) {
    // SHOT is held for the first 100 frames only, which halves the fill rate meanwhile.
    Frame(frames < 100);
    ++frames;
  }
  // Frame 1 still at 2 (the latch is set after the gauge), frames 2 to 108
  // at 1 (held, then the latch), then 2 a frame: 2 + 107 + 2 x 846 >= 1800.
  EXPECT_EQ(frames, 954);
  // Reaching full sets the flash to 100 and requests the full sound once.
  EXPECT_EQ(gChargeFullFlash, 100);
  EXPECT_EQ(gSoundEffectRequests[SoundEffectChargeFull], 1);
  Frame(false);
  // The flash falls by 4 a frame, so 30 more frames bring it to 0.
  EXPECT_EQ(gChargeFullFlash, 96);
  EXPECT_EQ(gSoundEffectRequests[SoundEffectChargeFull], 0);
  for (int i = 0; i < 30; ++i) Frame(false);
  EXPECT_EQ(gChargeFullFlash, 0);

  // A fresh press with the full gauge fires charge weapon 0: eight shots in slots 128..135, and
  // the gauge empties.
  Frame(false, true);
  EXPECT_EQ(gChargeGauge, 0);
  EXPECT_EQ(LiveShots(128, 136), 8);
  EXPECT_EQ(gSoundEffectRequests[SoundEffectChargeWeapon0], 1);
}

TEST(ChargeGauge, HoldingTheButtonOrBusySlotsFireNothing) {
  ResetWeapons();
  gChargeGauge = gChargeCapacity;
  // Frame raises this to 6, which is not a fresh press, so the gauge stays full.
  gButtonCounters[kChargeBit] = 5;  // held since before the gauge was full
  Frame(false, true);
  EXPECT_EQ(LiveShots(128, 139), 0);
  EXPECT_EQ(gChargeGauge, gChargeCapacity);

  ResetWeapons();
  gChargeWeapon = 1;
  gChargeGauge = gChargeCapacity;
  // A live beam in slot 129 keeps charge weapon 1 from spawning its pair in 128 and 129.
  gPlayerShots[129].state = 2;
  gPlayerShots[129].type = ShotTypeChargeBeam;
  gPlayerShots[129].alpha = 200;
  gPlayerShots[129].flashFrame = 100;
  gPlayerShots[129].posX = 300;
  Frame(false, true);
  EXPECT_EQ(gPlayerShots[128].state, 0) << "the press is lost";
  // The gauge is not spent when the press is lost.
  EXPECT_EQ(gChargeGauge, gChargeCapacity);
}

// The reserve of the weapons in use counts down; reaching 0 at level 8
// costs a level, below 8 nothing.
TEST(MaxLevelReserve, CountsDownAndCostsTheTopLevel) {
  ResetWeapons();
  gMainWeapon = 1;
  gMainWeaponPower[1] = 8;
  // A reserve of 1 runs out on this frame's countdown.
  gMainWeaponExperience[1] = 1;
  gSubWeapon1 = 2;
  gSubWeapon2 = 4;
  gSubWeaponPower[2] = 7;
  // Level 7 below the top: the reserve still counts down to 0, but the level stays.
  gSubWeaponExperience[2] = 1;
  gSubWeaponPower[4] = 8;
  gSubWeaponExperience[4] = 1;  // inactive: keeps its reserve
  gChargeWeapon = 2;
  gChargeWeaponPower[2] = 8;
  // A reserve of 3000 only counts down by one, to 2999.
  gChargeWeaponExperience[2] = 3000;
  Frame(false);
  EXPECT_EQ(gMainWeaponPower[1], 7);
  EXPECT_EQ(gMainWeaponExperience[1], 0);
  EXPECT_EQ(gSubWeaponPower[2], 7);
  EXPECT_EQ(gSubWeaponExperience[2], 0);
  EXPECT_EQ(gSubWeaponPower[4], 8);
  EXPECT_EQ(gSubWeaponExperience[4], 1);
  EXPECT_EQ(gChargeWeaponPower[2], 8);
  EXPECT_EQ(gChargeWeaponExperience[2], 2999);
  Frame(false);
  EXPECT_EQ(gMainWeaponPower[1], 7) << "a spent reserve costs one level only";
}

// A corrupt replay can carry any weapon number: nothing fires and no table
// is read or written out of range.
TEST(WeaponChoice, OutOfRangeNumbersFireNothingAndTouchNoTable) {
  // Both signs, values just past the table ends, and the extreme short.
  for (const short bad : {short{-1}, short{6}, short{9}, short{-300}, short{32767}}) {
    ResetWeapons();
    gMainWeapon = bad;
    gSubWeapon1 = bad;
    gSubWeapon2 = bad;
    gChargeWeapon = bad;
    for (short& p : gMainWeaponPower) p = 5;
    for (short& p : gSubWeaponPower) p = 5;
    for (short& p : gChargeWeaponPower) p = 5;
    for (short& e : gMainWeaponExperience) e = 1;
    for (short& e : gSubWeaponExperience) e = 1;
    for (short& e : gChargeWeaponExperience) e = 1;
    // A copy of the whole player state, so that the arrays compared afterward show any stray
    // write.
    const PlayerState before = gPlayerState;
    gChargeGauge = gChargeCapacity;
    // SHOT is held throughout, charge is pressed at i 3 and change at i 5, so every path of the
    // driver is visited.
    for (int i = 0; i < 20; ++i) Frame(true, i == 3, i == 5);
    EXPECT_EQ(LiveShots(0, kPlayerShotCount), 0) << bad;
    EXPECT_EQ(std::memcmp(gPlayerState.mainWeaponPower, before.mainWeaponPower,
                          sizeof before.mainWeaponPower), 0);
    EXPECT_EQ(std::memcmp(gPlayerState.subWeaponExperience, before.subWeaponExperience,
                          sizeof before.subWeaponExperience), 0);
    EXPECT_EQ(std::memcmp(gPlayerState.chargeWeaponExperience, before.chargeWeaponExperience,
                          sizeof before.chargeWeaponExperience), 0);
  }
}

// The walk keeps a shot whose muzzle flash still plays at the ship.
TEST(ShotWalk, OffViewShotsGoOnlyOnceTheirFlashIsOver) {
  ResetWeapons();
  // Both shots start at x 700. With last argument 1 the shot begins its flash (flashFrame 0); with
  // 0 it does not.
  SpawnPlayerShot(0, ShotTypeSpread, 0, 0, 700, 200, 1);
  SpawnPlayerShot(1, ShotTypeSpread, 0, 0, 700, 200, 0);
  UpdatePlayerShots();
  EXPECT_NE(gPlayerShots[0].state, 0);
  // Without a flash, the off-view shot is removed on the first update.
  EXPECT_EQ(gPlayerShots[1].state, 0);
  int frames = 1;
  while (gPlayerShots[0].state != 0 && frames < 20) {
    UpdatePlayerShots();
    ++frames;
  }
  EXPECT_EQ(frames, 8) << "flash frames 0-3 advance on even ages";
}

TEST(ShotWalk, VanishStepPlaysFramesEightToElevenAndSparksOnce) {
  ResetWeapons();
  gScrollStepX = 1.5;
  SpawnPlayerShot(3, ShotTypeStraight, 0, 0, 200, 100, 0);
  PlayerShot& s = gPlayerShots[3];
  // State 3 with age 40 enters the vanish step directly; age is advanced by the loop here because
  // only StepShotVanish runs.
  s.state = 3;
  s.age = 40;
  s.sparkPending = 1;
  std::string frames;
  int steps = 0;
  while (s.state != 0 && steps < 30) {
    // Each step shows frames 8 through 11, then a final call ends the shot with frame 12.
    StepShotVanish(3, 3);
    frames += std::to_string(s.animFrame) + " ";
    ++s.age;
    ++steps;
  }
  EXPECT_EQ(frames, "8 8 9 9 9 10 10 10 11 11 11 12 ");
  // All 12 calls add the 1.5 scroll step, including the one that ends the shot.
  EXPECT_EQ(s.posX, 200 + 1.5 * 12) << "it drifts with the scroll, also on the last call";
  int sparks = 0;
  for (const Effect& e : gEffects) sparks += e.state != 0 && e.type == EffectTypeHitSpark ? 1 : 0;
  // sparkPending yields one hit spark across all 12 steps, not one per step.
  EXPECT_EQ(sparks, 1);
}

}  // namespace
