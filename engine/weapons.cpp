/*
 * Fires and steps the player's shots, all kept in the fixed pool gPlayerShots. RunPlayerWeapons
 * runs once a frame: UpdatePlayerShots moves each live shot through its handler in gShotHandlers
 * and frees it off view, the cooldowns tick, then UpdateWeaponController charges the gauge, spends
 * max-level reserves, latches SHOT and calls the main, sub and charge fire routines. These claim
 * slots by range: main weapons search 0..63, sub weapons blocks from 64, orbiters kSubShotFirst
 * and charge weapons kSpecialShotFirst. SpawnPlayerShot resets every field of a claimed slot, and
 * cooldowns and the gauge are shared counters set when firing.
 */
#include "engine/weapons.h"

#include <cstring>
#include <type_traits>

#include "core/game_state.h"
#include "core/input.h"
#include "core/sound.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/power_on.h"
#include "engine/shot_types.h"

// The pools are cleared with memset.
static_assert(std::is_trivially_copyable_v<PlayerShot>);

// A slot is in use while its state is above ShotStateFree; IsShotSlotFree tests for the free
// state.
PlayerShot gPlayerShots[kPlayerShotCount];
// Incremented by each spawn and each update pass.
uint32_t gShotMoves;
// Set to 8 each frame SHOT is held and lowered by one each frame, so firing goes on for 7 frames
// after release.
short gFireLatch;
// Frames until the main weapon may fire again; set when firing, lowered in RunPlayerWeapons.
short gMainWeaponCooldown;
short gSubWeaponCooldown;
// Counts a blade swing down from 26; see FireBlade.
short gBladeTimer;

// Puts the shots and the fire timers back as the program starts. The move
// count stays: the hit test's sorted strips remember it.
void ResetWeaponsAtPowerOn() {
  std::memset(&gPlayerShots, 0, sizeof gPlayerShots);
  gFireLatch = 0;
  gMainWeaponCooldown = 0;
  gSubWeaponCooldown = 0;
  gBladeTimer = 0;
}

namespace {

// Main weapons use slots below this; sub-weapon blocks start at it.
constexpr int kMainShotEnd = 64;

// Null when choice is outside 0..count-1; callers check before dereferencing.
short* ChoiceOrNull(short* table, short choice, int count) {
  return choice >= 0 && choice < count ? &table[choice] : nullptr;
}

// A missing weapon reads as level 0.
short Level(const short* power) { return power != nullptr ? *power : 0; }

// Cooldown of main weapons 0 and 1: shorter at levels 4 and 8.
short StepCooldown(short base, short level) {
  // Base 9 gives 9 below level 4, 7 from 4 and 5 from 8.
  short cooldown = base;
  if (level >= 4) cooldown = static_cast<short>(cooldown - 2);
  if (level >= 8) cooldown = static_cast<short>(cooldown - 2);
  return cooldown;
}

bool AreSlotsFree(int first, int count) {
  for (int i = 0; i < count; ++i) {
    // Stops at the first occupied slot.
    if (IsShotSlotFree(static_cast<short>(first + i)) == 0) return false;
  }
  return true;
}

// The first block start (first, first + step, ... up to last) whose tested
// slots are all free, or -1.
int FindFreeBlock(int first, int step, int last, int tested) {
  // FindFreeBlock(0, 5, 55, 5) tries starts 0, 5, ..., 55, the last covering slots 55..59.
  for (int start = first; start <= last; start += step) {
    if (AreSlotsFree(start, tested)) return start;
  }
  return -1;
}

// The lowest free slot in first..end-1, or -1.
int FindFreeSlotIn(int first, int end) {
  for (int slot = first; slot < end; ++slot) {
    if (IsShotSlotFree(static_cast<short>(slot)) != 0) return slot;
  }
  return -1;
}

// A counter above 0 means held; exactly 1 is taken as the first frame of a press.
bool IsHeld(Action action) { return GetButtonCounter(gPadButtonOfAction[action]) > 0; }
bool IsJustPressed(Action action) { return GetButtonCounter(gPadButtonOfAction[action]) == 1; }

// One shot of a table row: slot offset in the block, angle argument, shot
// tier, position relative to the ship, muzzle flash.
struct ShotLayout {
  short offset;
  short angle;
  short tier;
  double dx, dy;
  short flash;
};

// Slot is block + offset, and the position is offset from the ship's current gPlayerX, gPlayerY.
void SpawnLayout(int block, int type, const ShotLayout* layout, int count) {
  for (int i = 0; i < count; ++i) {
    const ShotLayout& s = layout[i];
    SpawnPlayerShot(static_cast<short>(block + s.offset), type, s.angle, s.tier, gPlayerX + s.dx,
                    gPlayerY + s.dy, s.flash);
  }
}

void FireStraight(short level, short tier) {
  // The cooldown is set before the slot search, so a full pool still waits a whole cooldown before
  // retrying.
  gMainWeaponCooldown = StepCooldown(9, level);
  // Tiers 0 and 1 use three slots but still want the whole block of five.
  const int block = FindFreeBlock(0, 5, 55, 5);
  if (block < 0) return;
  // Tier 0 fires the centre shot at tier 1, higher tiers at tier 2; only tier 2 adds the outer
  // pair at angles 64 and 960.
  const short centreTier = tier == 0 ? 1 : 2;
  const short sideTier = tier;
  const ShotLayout layout[5] = {
      {0, 0, centreTier, 20, 0, 1},
      {1, 32, sideTier, 10, 0, 0},
      {2, 992, sideTier, 10, 0, 0},
      {3, 64, 0, 0, 0, 0},
      {4, 960, 0, 0, 0, 0},
  };
  SpawnLayout(block, ShotTypeStraight, layout, tier == 2 ? 5 : 3);
  RequestSoundEffect(SoundEffectMainWeapon0);
}

void FireSpread(short level, short tier) {
  gMainWeaponCooldown = StepCooldown(9, level);
  // Blocks of 8 from 0 to 48; only offsets 1..6 are filled, so offsets 0 and 7 are just kept
  // clear.
  const int block = FindFreeBlock(0, 8, 48, 8);
  if (block < 0) return;
  // Tier 0 puts the rear diagonal pair 10 back and 4 out, higher tiers 14 and 6.
  const double backX = tier == 0 ? -10 : -14;
  const double backY = tier == 0 ? 4 : 6;
  const ShotLayout layout[6] = {
      {3, 0, tier, 14, -2, 0},
      {4, 0, tier, 14, 2, 0},
      {1, 928, tier, backX, -backY, 1},
      {2, 96, tier, backX, backY, 1},
      {5, 560, tier, -20, -6, 1},
      {6, 464, tier, -20, 6, 1},
  };
  SpawnLayout(block, ShotTypeSpread, layout, 6);
  RequestSoundEffect(SoundEffectMainWeapon1);
}

// A swing spawns one blade a frame while the timer runs from 26 down to
// the tier's threshold; releasing SHOT cuts the spawning short.
void FireBlade(short tier) {
  // Tier 0 spawns while the timer is 26..19 (8 blades), tier 1 at 26..15, tier 2 at 26..11.
  const short threshold = tier == 0 ? 19 : (tier == 1 ? 15 : 11);
  // Each call with the timer running lowers it by one and sets the main cooldown to 2;
  // RunPlayerWeapons counts that down first, so FireMainWeapon reaches here again two frames
  // later.
  if (gBladeTimer > 0) {
    gBladeTimer = static_cast<short>(gBladeTimer - 1);
    gMainWeaponCooldown = 2;
  }
  // A new swing starts only once the timer has run out; with the latch at 0 the timer drops below
  // the threshold, ending the spawning while it keeps running down.
  if (gFireLatch > 0 && gBladeTimer <= 0) {
    gBladeTimer = 26;
    RequestSoundEffect(SoundEffectMainWeapon2);
  } else if (gFireLatch == 0 && gBladeTimer >= threshold) {
    gBladeTimer = static_cast<short>(threshold - 1);
  }
  if (gBladeTimer < threshold) return;
  const int slot = FindFreeSlotIn(0, kMainShotEnd);
  if (slot < 0) return;
  // Blades take the lowest free main slot, 28 pixels ahead of the ship.
  SpawnPlayerShot(static_cast<short>(slot), ShotTypeBlade, 0, tier, gPlayerX + 28, gPlayerY, 1);
}

void FireShell(short level, short tier) {
  // Level 0 gives 16 * 4 / 3 = 21 frames, level 4 gives 18, level 8 gives 16.
  gMainWeaponCooldown = static_cast<short>(StepCooldown(16, level) * 4 / 3);
  const int slot = FindFreeSlotIn(0, kMainShotEnd);
  if (slot < 0) return;
  SpawnPlayerShot(static_cast<short>(slot), ShotTypeShell, 0, tier, gPlayerX + 13, gPlayerY, 1);
  RequestSoundEffect(SoundEffectMainWeapon3);
}

void SpawnOrbiters(short tier) {
  // All four orbiter slots must be free whatever the tier, so a new set appears only once every
  // orbiter is gone.
  if (!AreSlotsFree(kSubShotFirst, 4)) return;
  static constexpr short kAngles[3][4] = {{0, 512}, {0, 341, 682}, {0, 256, 512, 768}};
  // Tier 0 spawns 2 orbiters, tier 2 four, evenly spaced by kAngles.
  const int count = tier + 2;
  for (int i = 0; i < count; ++i) {
    SpawnPlayerShot(static_cast<short>(kSubShotFirst + i), ShotTypeOrbiter, kAngles[tier][i], tier,
                    gPlayerX, gPlayerY, 0);
  }
}

// The angle argument of a fan shot is its index in the fan.
void SpawnFan(int block, short tier) {
  const int count = 4 + 2 * tier;
  for (int i = 0; i < count; ++i) {
    // Indexes are odd and symmetric: 4 shots give -3, -1, 1, 3, and only the middle two flash.
    const short index = static_cast<short>(2 * i - (count - 1));
    const double dy = index < 0 ? -6 : 6;
    const short flash = (index == -1 || index == 1) ? 1 : 0;
    SpawnPlayerShot(static_cast<short>(block + i), ShotTypeFan, index, tier, gPlayerX - 12,
                    gPlayerY + dy, flash);
  }
}

void SpawnHoming(int block, short tier) {
  static constexpr short kTiers[3][4] = {{1, -1, -1, 1}, {1, 0, 0, 1}, {2, 1, 1, 2}};
  // Offsets 0, 2, 3, 5 leave block slots 1 and 4 empty.
  static constexpr short kOffsets[4] = {0, 2, 3, 5};
  static constexpr short kAngles[4] = {832, 960, 64, 192};
  for (int i = 0; i < 4; ++i) {
    // Tier 1 fires the inner pair at shot tier 0; tier 2 lifts every shot by one.
    const short shotTier = kTiers[tier][i];
    if (shotTier < 0) continue;  // tier 0 fires only the outer pair
    const double dy = i < 2 ? -3 : 3;
    SpawnPlayerShot(static_cast<short>(block + kOffsets[i]), ShotTypeHoming, kAngles[i], shotTier,
                    gPlayerX, gPlayerY + dy, 0);
  }
}

void SpawnOrbiterBullets(int block, short tier) {
  for (int i = 0; i <= tier + 1; ++i) {
    const PlayerShot& orbiter = gPlayerShots[kSubShotFirst + i];
    // Only a flying orbiter with damage above 0 fires; its bullet takes slot block + i, so a
    // skipped orbiter leaves its slot empty.
    if (orbiter.type != ShotTypeOrbiter || orbiter.state != ShotStateFlying ||
        orbiter.damage <= 0) {
      continue;
    }
    SpawnPlayerShot(static_cast<short>(block + i), ShotTypeOrbiterBullet, 0, 0, orbiter.posX + 6,
                    orbiter.posY, 0);
  }
}

}  // namespace

short* MainWeaponPowerOrNull() {
  return ChoiceOrNull(gMainWeaponPower, gMainWeapon, kMainWeaponCount);
}
short* MainWeaponExperienceOrNull() {
  return ChoiceOrNull(gMainWeaponExperience, gMainWeapon, kMainWeaponCount);
}
// Slot 1 picks gSubWeapon2, any other value gSubWeapon1.
short ActiveSubWeapon() { return gActiveSubSlot == 1 ? gSubWeapon2 : gSubWeapon1; }
short* ActiveSubWeaponPowerOrNull() {
  return ChoiceOrNull(gSubWeaponPower, ActiveSubWeapon(), kSubWeaponCount);
}
short* ActiveSubWeaponExperienceOrNull() {
  return ChoiceOrNull(gSubWeaponExperience, ActiveSubWeapon(), kSubWeaponCount);
}
short* ChargeWeaponPowerOrNull() {
  return ChoiceOrNull(gChargeWeaponPower, gChargeWeapon, kChargeWeaponCount);
}
short* ChargeWeaponExperienceOrNull() {
  return ChoiceOrNull(gChargeWeaponExperience, gChargeWeapon, kChargeWeaponCount);
}

// A level outside 0..8 would give a tier outside the image rows.
short PowerTier(const short* power) {
  const short level = Level(power);
  if (level <= 0) return 0;
  // Below kMaxWeaponPower the tier is level / 4: 3 gives 0, 5 gives 1.
  return static_cast<short>(level >= kMaxWeaponPower ? 2 : level / 4);
}

void SpawnPlayerShot(short slot, int type, int angle, int tier, double x, double y,
                     short flashFlag) {
  ++gShotMoves;
  PlayerShot& s = gPlayerShots[slot];
  s.state = ShotStateSpawned;
  s.type = type;
  s.tier = tier;
  s.imageTier = tier;
  s.age = 0;
  s.subState = 0;
  s.angle = static_cast<int16_t>(angle);
  s.heading = static_cast<int16_t>(angle);
  s.posX = x;
  s.posY = y;
  s.aux1 = s.aux2 = s.aux3 = s.aux4 = 0;
  s.offsetX = x - gPlayerX;
  s.offsetY = y - gPlayerY;
  s.flashAngle = static_cast<int16_t>(angle);
  // A shot without muzzle flash starts at frame 100, already past the 4 at which UpdatePlayerShots
  // allows off-view culling.
  s.flashFrame = flashFlag == 1 ? 0 : 100;
  s.animFrame = 4;
  s.blend = 0;
  s.alpha = 255;
  s.scale = 1.0;
  s.targetSearchMode = 0;
  s.targetX = s.targetY = 0;
  s.counter0 = s.counter1 = s.counter2 = 0;
  s.passThroughKills = 0;
  s.sparkPending = 0;
  s.vanishStarted = 0;
  s.piercing = 0;
  s.damage = 0;
  for (int i = 0; i < 8; ++i) {
    s.hitRadius[i] = 0;
    s.hitX[i] = 0;
    s.hitY[i] = 0;
  }
  s.hitPointCount = 1;
  s.vanishOnHit = 1;
  s.cullMargin = 16;
  s.drawMargin = 60;
  s.work = 0;
}

short IsShotSlotFree(short slot) { return gPlayerShots[slot].state == ShotStateFree ? 1 : 0; }

// Shots spawned by the controller first move, and can first hit, next frame.
void RunPlayerWeapons() {
  UpdatePlayerShots();
  // Cooldowns tick before the controller, so a cooldown of 9 reaches 0 nine frames after it is set
  // and a held weapon fires every 9 frames.
  if (gMainWeaponCooldown > 0) gMainWeaponCooldown = static_cast<short>(gMainWeaponCooldown - 1);
  if (gSubWeaponCooldown > 0) gSubWeaponCooldown = static_cast<short>(gSubWeaponCooldown - 1);
  UpdateWeaponController();
}

void UpdatePlayerShots() {
  ++gShotMoves;
  for (short slot = 0; slot < kPlayerShotCount; ++slot) {
    PlayerShot& s = gPlayerShots[slot];
    // Any state not above ShotStateFree is treated as unused.
    if (s.state <= ShotStateFree) continue;
    // Age rises before the handler runs, so a shot spawned last frame sees age 1 on its first
    // step.
    s.age += 1;
    // A type with no handler frees the slot instead of indexing past gShotHandlers.
    if (s.type < 0 || s.type >= kShotHandlerCount) {
      s.state = ShotStateFree;
      continue;
    }
    gShotHandlers[s.type](slot);
    // The muzzle flash is drawn at the ship, so it plays out even off view.
    if (s.flashFrame >= 4 && IsOffView(s.posX, s.posY, s.cullMargin, 0)) s.state = ShotStateFree;
  }
}

void UpdateWeaponController() {
  // Shield states 1..7 count down to 0; 0 and values above 7 are left alone.
  if (gShieldState >= 1 && gShieldState <= 7) gShieldState = static_cast<short>(gShieldState - 1);

  if (gChargeFullFlash > 0) {
    // A full flash of 100 fades out in 25 frames.
    gChargeFullFlash = static_cast<short>(gChargeFullFlash - 4);
    if (gChargeFullFlash < 0) gChargeFullFlash = 0;
  }

  // Holding SHOT halves the charging.
  if (gChargeGauge < gChargeCapacity) {
    // Charging adds 2 a frame, or 1 while the latch is above 0, including the 7 frames after SHOT
    // is released.
    gChargeGauge = static_cast<short>(gChargeGauge + (gFireLatch > 0 ? 1 : 2));
    if (gChargeGauge >= gChargeCapacity) {
      gChargeGauge = gChargeCapacity;
      // The flash and sound come once, on the frame the gauge fills.
      gChargeFullFlash = 100;
      RequestSoundEffect(SoundEffectChargeFull);
    }
  }

  // Only the weapons in use spend their max-level reserve.
  short* powers[3] = {MainWeaponPowerOrNull(), ActiveSubWeaponPowerOrNull(),
                      ChargeWeaponPowerOrNull()};
  short* reserves[3] = {MainWeaponExperienceOrNull(), ActiveSubWeaponExperienceOrNull(),
                        ChargeWeaponExperienceOrNull()};
  // A power pointer is null exactly when its reserve pointer is, since both use the same choice
  // and count, so *powers[i] is only read when valid.
  for (int i = 0; i < 3; ++i) {
    if (reserves[i] == nullptr || *reserves[i] <= 0) continue;
    *reserves[i] = static_cast<short>(*reserves[i] - 1);
    // When a reserve runs out at max level the weapon loses one level.
    if (*reserves[i] == 0 && *powers[i] >= kMaxWeaponPower) *powers[i] = static_cast<short>(*powers[i] - 1);
  }

  if (gFireLatch > 0) gFireLatch = static_cast<short>(gFireLatch - 1);
  // The latch decays first and is then refreshed, so holding keeps it at 8.
  if (IsHeld(ActionShot)) gFireLatch = 8;

  // Charging, reserve spending and the latch still run on these frames; only weapon change and
  // firing are skipped, and a swing in progress is dropped.
  if (gStageFrame <= 1 || gDeathTimer > 0) {
    gBladeTimer = 0;
    return;
  }
  if (IsJustPressed(ActionWeaponChange)) {
    RequestSoundEffect(SoundEffectWeaponChange);
    gActiveSubSlot = static_cast<short>(gActiveSubSlot == 0 ? 1 : 0);
  }
  FireMainWeapon();
  FireSubWeapon();
  FireChargeWeapon();
}

void FireMainWeapon() {
  if (gMainWeaponCooldown > 0) return;
  const short* power = MainWeaponPowerOrNull();
  if (power == nullptr) return;
  const short level = *power;
  const short tier = PowerTier(power);
  // The blade ignores the latch here: FireBlade itself ends a swing when SHOT is released.
  if (gMainWeapon == 2) {
    FireBlade(tier);
    return;
  }
  if (gFireLatch == 0) return;
  switch (gMainWeapon) {
    case 0: FireStraight(level, tier); break;
    case 1: FireSpread(level, tier); break;
    case 3: FireShell(level, tier); break;
    default: break;
  }
}

void FireSubWeapon() {
  if (gFireLatch == 0) return;
  const short* power = ActiveSubWeaponPowerOrNull();
  if (power == nullptr) return;
  const short weapon = ActiveSubWeapon();
  const short tier = PowerTier(power);
  // Orbiters are checked on every latched frame, ahead of the sub cooldown.
  if (weapon == 5) SpawnOrbiters(tier);
  if (gSubWeaponCooldown > 0) return;

  static constexpr short kCooldowns[6][3] = {{32, 24, 16}, {16, 16, 16}, {12, 9, 6},
                                             {9, 9, 9},    {30, 22, 14}, {6, 6, 6}};
  // Weapon 2 at tier 2 waits 6 frames; as with main weapons the cooldown is set even when no block
  // is found.
  gSubWeaponCooldown = kCooldowns[weapon][tier];
  int block = -1;
  switch (weapon) {
    case 0: {
      // Blocks of 4 start at 64, 68, ..., 120.
      block = FindFreeBlock(64, 4, 120, 4);
      if (block < 0) return;
      const ShotLayout layout[4] = {{0, 832, tier, 4, -3, 1},
                                 {1, 192, tier, 4, 3, 1},
                                 {2, 704, tier, -12, -3, 1},
                                 {3, 320, tier, -12, 3, 1}};
      SpawnLayout(block, ShotTypeWallCrawler, layout, 4);
      break;
    }
    case 1:
      // Starts step by 6 but 8 slots are tested, enough for the 8-shot fan of tier 2.
      block = FindFreeBlock(64, 6, 118, 8);
      if (block < 0) return;
      SpawnFan(block, tier);
      break;
    case 2: {
      // The angle argument is the quadrant the shot searches.
      block = FindFreeBlock(64, 4, 120, 4);
      if (block < 0) return;
      const ShotLayout layout[4] = {{0, 3, tier, 1, -3, 1},
                                 {1, 5, tier, 1, 3, 1},
                                 {2, 7, tier, -11, -3, 1},
                                 {3, 9, tier, -11, 3, 1}};
      SpawnLayout(block, ShotTypeTurning, layout, 4);
      break;
    }
    case 3:
      // 6-slot blocks cover SpawnHoming's offsets 0..5.
      block = FindFreeBlock(64, 6, 118, 6);
      if (block < 0) return;
      SpawnHoming(block, tier);
      break;
    case 4: {
      // The angle argument is the direction code.
      block = FindFreeBlock(64, 6, 118, 6);
      if (block < 0) return;
      const ShotLayout layout[4] = {{0, -1, tier, 4, -6, 1},
                                 {1, 1, tier, 4, 6, 1},
                                 {2, -2, tier, -12, -6, 1},
                                 {3, 2, tier, -12, 6, 1}};
      SpawnLayout(block, ShotTypeWave, layout, 4);
      break;
    }
    case 5:
      // Starts at 68; bullets use at most tier + 2 slots of the block.
      block = FindFreeBlock(68, 4, 120, 4);
      if (block < 0) return;
      SpawnOrbiterBullets(block, tier);
      break;
    default:
      return;
  }
  // The sound follows the weapon number and plays only when a block was found.
  RequestSoundEffect(static_cast<short>(SoundEffectSubWeapon0 + weapon));
}

// A press without free slots is lost; the gauge stays full.
void FireChargeWeapon() {
  // Needs a fresh press and a full gauge.
  if (!IsJustPressed(ActionChargeWeapon) || gChargeGauge < gChargeCapacity) return;
  const short* power = ChargeWeaponPowerOrNull();
  if (power == nullptr) return;
  const short tier = PowerTier(power);
  switch (gChargeWeapon) {
    case 0:
      if (!AreSlotsFree(kSpecialShotFirst, 8)) return;
      for (int i = 0; i < 8; ++i) {
        // Eight missiles at angles 64, 192, ..., 960, 128 apart.
        SpawnPlayerShot(static_cast<short>(kSpecialShotFirst + i), ShotTypeChargeMissile,
                        64 + 128 * i, tier, gPlayerX, gPlayerY, 0);
      }
      RequestSoundEffect(SoundEffectChargeWeapon0);
      break;
    case 1:
      if (!AreSlotsFree(kSpecialShotFirst, 2)) return;
      // Two beams: 20 pixels ahead at angle 0 and 20 behind at 512.
      SpawnPlayerShot(kSpecialShotFirst, ShotTypeChargeBeam, 0, tier, gPlayerX + 20, gPlayerY, 0);
      SpawnPlayerShot(kSpecialShotFirst + 1, ShotTypeChargeBeam, 512, tier, gPlayerX - 20,
                      gPlayerY, 0);
      RequestSoundEffect(SoundEffectChargeWeapon1);
      break;
    case 2:
      if (!AreSlotsFree(kSpecialShotFirst, 1)) return;
      SpawnPlayerShot(kSpecialShotFirst, ShotTypeChargeBall, 0, tier, gPlayerX, gPlayerY, 0);
      RequestSoundEffect(SoundEffectChargeWeapon2);
      break;
    default:
      return;
  }
  // Only a successful spawn empties the gauge.
  gChargeGauge = 0;
}

void StepShotMuzzleFlash(short slot) {
  PlayerShot& s = gPlayerShots[slot];
  // Advances on even ages: from 0 the frame reaches 4 at age 8, after which the shot can be culled
  // off view.
  if (s.age % 2 == 0) s.flashFrame = static_cast<int16_t>(s.flashFrame + 1);
}

void StepShotVanish(short slot, int rate) {
  PlayerShot& s = gPlayerShots[slot];
  if (s.vanishStarted == 0) {
    s.vanishStarted = 1;
    // The first vanish call restarts age at 1 so the animation timing counts from here.
    s.age = 1;
  }
  if (s.sparkPending != 0) {
    SpawnEffect(EffectTypeHitSpark, s.posX, s.posY, 0, 0, 0);
    s.sparkPending = 0;
  }
  // Vanish frames run 8..11 and the shot is freed once past 11; with rate 2 that happens on the
  // eighth call.
  if (s.animFrame < 8) s.animFrame = 8;
  if (s.age % rate == 0) s.animFrame = static_cast<int16_t>(s.animFrame + 1);
  if (s.animFrame > 11) s.state = ShotStateFree;
  // The shot moves by the scroll step each call.
  s.posX += gScrollStepX;
  s.posY += gScrollStepY;
}
