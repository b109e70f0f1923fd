/*
 * Keeps the kit's image handles in global tables and sound handles in gSoundEffectHandles, loading
 * and releasing them in sets: global, logo, title, weapon select, weapon back and common enemies.
 * Loading is mostly table driven, each entry a file loaded whole or cut into consecutive cells. A
 * handle of 0 means empty; ReleaseImageEntry and ReleaseSoundSlot release only positive handles
 * and always store 0. Sets share cells, so order matters: the title frees the common enemy images
 * before writing pool A and B type 0, and gScenePicture and gWeaponBackImage each belong to two
 * sets.
 */
#include "core/resources.h"

#include <cstring>

#include "core/game_state.h"
#include "core/power_on.h"
#include "core/sound.h"
#include "platform/kit.h"

// Actor pools: one row per type, up to 16 frames each.
int gActorImagesA[20][16];
int gActorImagesB[20][16];
int gActorImagesC[8][16];
int gActorImagesD[16][16];
int gActorPartImages[32][16];
int gEnemyBulletImages[27][12];
int gLaserImages[3];
int gEffectImages[35][12];
// Indexed by shot type, power tier and frame; kShotStrips fills it.
int gPlayerShotImages[18][3][12];
int gItemImages[8][8];
int gPopupImages[21];
int gFontGlyphs[96];
int gWeaponIconImages[16];
int gShipImages[7];
int gShipExhaustImages[4];
int gShipJetImages[7];
int gShipShieldImages[4];
int gChargeFlashImage;
int gHudBoardImage;
int gHudCoverImages[2];
int gHudSpeedImage;
int gHudStarImage;
int gUnlockedImage;
int gBlackEdgeImage;
int gTitleLogoImage;
int gWeaponBackImage;
int gScenePicture;
// Only cells 0 to 2 are written here, by the title set.
int gBackgroundChips0[144];
int gBackgroundChips1[144];
int gTileChipsA[256];
int gTileChipsB[256];
int gBackgroundPicture;

// Each set's Load sets its flag and its Free clears it; a Free finding 0 returns at once, so
// freeing a set that is not in touches nothing. The global and common enemy sets have no flag.
uint8_t gLogoLoaded;
uint8_t gTitleSetLoaded;
uint8_t gWeaponSelectSetLoaded;
uint8_t gWeaponBackSetLoaded;

// A row ends in a NUL once LoadEndingText stores it; rows after the last stored line keep what
// they held.
char gEndingText[kEndingTextRows][kEndingTextColumns];

// Empties every image table (the handles only: the kit's images are left
// alone).
void ClearImageHandles() {
  std::memset(&gActorImagesA, 0, sizeof gActorImagesA);
  std::memset(&gActorImagesB, 0, sizeof gActorImagesB);
  std::memset(&gActorImagesC, 0, sizeof gActorImagesC);
  std::memset(&gActorImagesD, 0, sizeof gActorImagesD);
  std::memset(&gActorPartImages, 0, sizeof gActorPartImages);
  std::memset(&gEnemyBulletImages, 0, sizeof gEnemyBulletImages);
  std::memset(&gLaserImages, 0, sizeof gLaserImages);
  std::memset(&gEffectImages, 0, sizeof gEffectImages);
  std::memset(&gPlayerShotImages, 0, sizeof gPlayerShotImages);
  std::memset(&gItemImages, 0, sizeof gItemImages);
  std::memset(&gPopupImages, 0, sizeof gPopupImages);
  std::memset(&gFontGlyphs, 0, sizeof gFontGlyphs);
  std::memset(&gWeaponIconImages, 0, sizeof gWeaponIconImages);
  std::memset(&gShipImages, 0, sizeof gShipImages);
  std::memset(&gShipExhaustImages, 0, sizeof gShipExhaustImages);
  std::memset(&gShipJetImages, 0, sizeof gShipJetImages);
  std::memset(&gShipShieldImages, 0, sizeof gShipShieldImages);
  gChargeFlashImage = 0;
  gHudBoardImage = 0;
  std::memset(&gHudCoverImages, 0, sizeof gHudCoverImages);
  gHudSpeedImage = 0;
  gHudStarImage = 0;
  gUnlockedImage = 0;
  gBlackEdgeImage = 0;
  gTitleLogoImage = 0;
  gWeaponBackImage = 0;
  gScenePicture = 0;
  std::memset(&gBackgroundChips0, 0, sizeof gBackgroundChips0);
  std::memset(&gBackgroundChips1, 0, sizeof gBackgroundChips1);
  std::memset(&gTileChipsA, 0, sizeof gTileChipsA);
  std::memset(&gTileChipsB, 0, sizeof gTileChipsB);
  gBackgroundPicture = 0;
}

// Puts every table back to no image and no sound, as the program starts:
// the kit must have forgotten its handles too.
void ResetResourcesAtPowerOn() {
  // ClearImageHandles only zeroes handle cells, so the flags and the ending text are cleared
  // separately here.
  ClearImageHandles();
  gLogoLoaded = 0;
  gTitleSetLoaded = 0;
  gWeaponSelectSetLoaded = 0;
  gWeaponBackSetLoaded = 0;
  std::memset(&gEndingText, 0, sizeof gEndingText);
}

namespace {

// A file cut into count cells of w x h from a grid of columns x rows,
// left to right then down, into consecutive entries from first.
struct CutFile {
  const char* path;
  // In kEffectFiles a width of 0 marks a file loaded whole instead of cut.
  short count, columns, rows, width, height;
};

// The cell is overwritten without releasing what it held, so it must already be empty or released.
void LoadWhole(int& entry, const char* path) { entry = LoadImageFile(path); }

// The kit writes count handles into consecutive ints from first, so first needs that many cells
// after it.
void LoadCut(int* first, const CutFile& f) {
  LoadImageFileDivided(f.path, f.count, f.columns, f.rows, f.width, f.height, first);
}

// Each cell is released if positive and set to 0, so a row of empty cells is left unchanged.
template <size_t N>
void ReleaseAll(int (&entries)[N]) {
  for (int& e : entries) ReleaseImageEntry(e);
}

// Walks a two-dimensional table row by row through the one-row overload.
template <size_t N, size_t M>
void ReleaseAll(int (&rows)[N][M]) {
  for (auto& row : rows) ReleaseAll(row);
}

// ---- the global set ----

struct EffectFile {
  // row picks the gEffectImages row and first its first cell; a second file starting at 6 (4 in
  // row 34) completes the row, e.g. bak5 fills row 5 cells 0 to 5 and bak5_2 cells 6 to 11.
  short row, first;
  CutFile file;
};

// Rows 9, 18, 19 and 21 to 24 get no file and stay 0. Row 8 cuts bak3 exactly as row 3 does, into
// handles of its own.
const EffectFile kEffectFiles[] = {
    {0, 0, {"data/effect/bak0.bmp", 12, 3, 4, 200, 200}},
    {1, 0, {"data/effect/bak1.bmp", 12, 3, 4, 96, 96}},
    {2, 0, {"data/effect/bak2.bmp", 12, 3, 4, 48, 48}},
    {3, 0, {"data/effect/bak3.bmp", 12, 3, 4, 37, 37}},
    {4, 0, {"data/effect/bak_jiki.bmp", 12, 3, 4, 128, 128}},
    {5, 0, {"data/effect/bak5.bmp", 6, 1, 6, 39, 39}},
    {5, 6, {"data/effect/bak5_2.bmp", 6, 1, 6, 39, 39}},
    {6, 0, {"data/effect/bak6.bmp", 6, 1, 6, 24, 24}},
    {6, 6, {"data/effect/bak6_2.bmp", 6, 1, 6, 24, 24}},
    {7, 0, {"data/effect/bak7.bmp", 6, 1, 6, 24, 24}},
    {7, 6, {"data/effect/bak7_2.bmp", 6, 1, 6, 24, 24}},
    {8, 0, {"data/effect/bak3.bmp", 12, 3, 4, 37, 37}},
    {10, 0, {"data/effect/bak10.png", 6, 3, 2, 96, 96}},
    {11, 0, {"data/effect/bak11.png", 6, 3, 2, 64, 64}},
    {12, 0, {"data/effect/bak12.png", 6, 3, 2, 64, 64}},
    {13, 0, {"data/effect/bak13.bmp", 6, 3, 2, 96, 96}},
    {13, 6, {"data/effect/bak13_2.bmp", 6, 3, 2, 96, 96}},
    {14, 0, {"data/effect/bak14.bmp", 6, 3, 2, 64, 64}},
    {14, 6, {"data/effect/bak14_2.bmp", 6, 3, 2, 64, 64}},
    {15, 0, {"data/effect/bak15.bmp", 6, 3, 2, 48, 48}},
    {15, 6, {"data/effect/bak15_2.bmp", 6, 3, 2, 48, 48}},
    {16, 0, {"data/effect/bak16.png", 6, 3, 2, 40, 40}},
    {16, 6, {"data/effect/bak16_2.png", 6, 3, 2, 52, 52}},
    {17, 0, {"data/effect/bak17.png", 6, 3, 2, 64, 64}},
    {20, 0, {"data/effect/homing_k2.png", 8, 4, 2, 64, 32}},
    {25, 0, {"data/effect/biteff.bmp", 6, 3, 2, 64, 32}},
    {25, 6, {"data/effect/biteff2.bmp", 6, 3, 2, 64, 32}},
    {26, 0, {"data/effect/homing_k.png", 8, 4, 2, 32, 32}},
    {27, 0, {"data/effect/hibana.png", 12, 2, 6, 51, 26}},
    {28, 0, {"data/effect/pr.bmp", 4, 2, 2, 192, 128}},
    {29, 0, {"data/effect/pg.bmp", 4, 2, 2, 192, 128}},
    {30, 0, {"data/effect/py.bmp", 4, 2, 2, 192, 128}},
    {31, 0, {"data/effect/hiteff.bmp", 6, 3, 2, 48, 48}},
    {32, 0, {"data/effect/boss_death.png", 1, 1, 1, 0, 0}},  // whole
    {33, 0, {"data/effect/boss_dead1.bmp", 6, 1, 6, 1280, 80}},
    {34, 0, {"data/effect/bak34.bmp", 4, 2, 2, 96, 96}},
    {34, 4, {"data/effect/bak34_2.bmp", 4, 2, 2, 64, 64}},
};

// One strip of a shot type at one power tier: the main file from frame 0,
// then either a second cut file from frame 8 or a whole image in frame 4.
struct ShotStrip {
  // type and tier are the first two indices of gPlayerShotImages.
  short type, tier;
  CutFile main;
  const char* extraPath;
  short extraFrame;  // 8: cut like extraCut; 4: whole
  // Read only when extraFrame is 8.
  CutFile extraCut;
};

// Null path and zero sizes: the filler for strips without a cut second file.
constexpr CutFile kNoCut = {nullptr, 0, 0, 0, 0, 0};
// Several strips use each of these; every strip loads its own copy into its own cells.
constexpr CutFile kParti1 = {"data/weapon/parti1.png", 4, 2, 2, 56, 28};
constexpr CutFile kParti2 = {"data/weapon/parti2.png", 4, 2, 2, 68, 34};
constexpr CutFile kParti3 = {"data/weapon/parti3.png", 4, 2, 2, 80, 40};
constexpr CutFile kParti4 = {"data/weapon/parti4.png", 4, 2, 2, 92, 46};
constexpr CutFile kParti5 = {"data/weapon/parti5.png", 4, 2, 2, 104, 52};
constexpr CutFile kMissileHit = {"data/weapon/missile_hit.png", 4, 4, 1, 80, 80};
constexpr CutFile kMuzzleNapalm = {"data/weapon/mazu_napalm.png", 4, 4, 1, 32, 32};
constexpr CutFile kMuzzleNapalmSub = {"data/weapon/mazu_napalmsub.png", 4, 4, 1, 32, 32};
constexpr CutFile kMissile = {"data/weapon/missile.png", 8, 4, 2, 40, 40};
constexpr CutFile kRolling = {"data/weapon/rolling.bmp", 6, 3, 2, 24, 24};
constexpr CutFile kNapalmSubBack = {"data/weapon/napalmsub_bak.bmp", 4, 4, 1, 120, 120};
constexpr CutFile kBomb = {"data/weapon/bomb.bmp", 6, 3, 2, 256, 256};

// An 8-frame main cut plus a 4-frame extra cut fills cells 0 to 11; the napalm strips put 4 muzzle
// frames in 0 to 3 and their whole shot image in cell 4. Types 4, 13, 16 and 17 list tier 0 only,
// so their tiers 1 and 2 stay 0.
const ShotStrip kShotStrips[] = {
    {0, 0, {"data/weapon/vulcan_lav1.png", 8, 4, 2, 76, 76}, kParti3.path, 8, kParti3},
    {0, 1, {"data/weapon/vulcan_lav2.png", 8, 4, 2, 86, 86}, kParti4.path, 8, kParti4},
    {0, 2, {"data/weapon/vulcan_lav3.png", 8, 4, 2, 96, 96}, kParti5.path, 8, kParti5},
    {1, 0, {"data/weapon/wide_lav1.png", 8, 4, 2, 56, 56}, kParti1.path, 8, kParti1},
    {1, 1, {"data/weapon/wide_lav2.png", 8, 4, 2, 66, 66}, kParti2.path, 8, kParti2},
    {1, 2, {"data/weapon/wide_lav3.png", 8, 4, 2, 76, 76}, kParti3.path, 8, kParti3},
    {2, 0, {"data/weapon/laser_lav1.png", 8, 4, 2, 128, 64}, kParti3.path, 8, kParti3},
    {2, 1, {"data/weapon/laser_lav2.png", 8, 4, 2, 128, 96}, kParti4.path, 8, kParti4},
    {2, 2, {"data/weapon/laser_lav3.png", 8, 4, 2, 128, 128}, kParti5.path, 8, kParti5},
    {3, 0, kMuzzleNapalm, "data/weapon/napalm_lav0.bmp", 4, kNoCut},
    {3, 1, kMuzzleNapalm, "data/weapon/napalm_lav1.bmp", 4, kNoCut},
    {3, 2, kMuzzleNapalm, "data/weapon/napalm_lav2.bmp", 4, kNoCut},
    {4, 0, {"data/weapon/napalmbomb.bmp", 4, 4, 1, 120, 120}, nullptr, 0, kNoCut},
    {5, 0, {"data/weapon/twoway.png", 8, 4, 2, 64, 64}, kMissileHit.path, 8, kMissileHit},
    {5, 1, {"data/weapon/twoway2.png", 8, 4, 2, 64, 64}, kMissileHit.path, 8, kMissileHit},
    {5, 2, {"data/weapon/twoway3.png", 8, 4, 2, 64, 64}, kMissileHit.path, 8, kMissileHit},
    {6, 0, kMissile, kMissileHit.path, 8, kMissileHit},
    {6, 1, kMissile, kMissileHit.path, 8, kMissileHit},
    {6, 2, kMissile, kMissileHit.path, 8, kMissileHit},
    {7, 0, {"data/weapon/search_lav1.bmp", 12, 4, 3, 32, 32}, nullptr, 0, kNoCut},
    {7, 1, {"data/weapon/search_lav2.bmp", 12, 4, 3, 48, 48}, nullptr, 0, kNoCut},
    {7, 2, {"data/weapon/search_lav3.bmp", 12, 4, 3, 64, 64}, nullptr, 0, kNoCut},
    {8, 0, {"data/weapon/homing_lav1.bmp", 12, 4, 3, 32, 32}, nullptr, 0, kNoCut},
    {8, 1, {"data/weapon/homing_lav2.bmp", 12, 4, 3, 40, 40}, nullptr, 0, kNoCut},
    {8, 2, {"data/weapon/homing_lav3.bmp", 12, 4, 3, 48, 48}, nullptr, 0, kNoCut},
    {9, 0, kRolling, nullptr, 0, kNoCut},
    {9, 1, kRolling, nullptr, 0, kNoCut},
    {9, 2, kRolling, nullptr, 0, kNoCut},
    {10, 0, kMuzzleNapalmSub, "data/weapon/napalmsub.bmp", 4, kNoCut},
    {10, 1, kMuzzleNapalmSub, "data/weapon/napalmsub2.bmp", 4, kNoCut},
    {10, 2, kMuzzleNapalmSub, "data/weapon/napalmsub3.bmp", 4, kNoCut},
    {11, 0, kNapalmSubBack, nullptr, 0, kNoCut},
    {11, 1, kNapalmSubBack, nullptr, 0, kNoCut},
    {11, 2, kNapalmSubBack, nullptr, 0, kNoCut},
    {12, 0, {"data/weapon/homingbomb1.bmp", 4, 2, 2, 40, 40}, nullptr, 0, kNoCut},
    {12, 1, {"data/weapon/homingbomb2.bmp", 4, 2, 2, 52, 52}, nullptr, 0, kNoCut},
    {12, 2, {"data/weapon/homingbomb3.bmp", 4, 2, 2, 64, 64}, nullptr, 0, kNoCut},
    {13, 0, {"data/weapon/homingbomb_bak.bmp", 8, 4, 2, 256, 256}, nullptr, 0, kNoCut},
    {14, 0, {"data/weapon/wave1.bmp", 5, 5, 1, 128, 192}, nullptr, 0, kNoCut},
    {14, 1, {"data/weapon/wave2.bmp", 5, 5, 1, 128, 280}, nullptr, 0, kNoCut},
    {14, 2, {"data/weapon/wave3.bmp", 5, 5, 1, 128, 400}, nullptr, 0, kNoCut},
    {15, 0, kBomb, nullptr, 0, kNoCut},
    {15, 1, kBomb, nullptr, 0, kNoCut},
    {15, 2, kBomb, nullptr, 0, kNoCut},
    {16, 0, {"data/weapon/shieldeff_.bmp", 6, 2, 3, 240, 240}, nullptr, 0, kNoCut},
    {17, 0, {"data/weapon/wave_sub.png", 5, 5, 1, 128, 64}, nullptr, 0, kNoCut},
};

// Loaded in order into sound slots 0 to 48; slots 49 to 51 belong to the title set.
const char* const kGlobalSounds[49] = {
    "data/se/jiki/m1.wav",         "data/se/jiki/m2.wav",         "data/se/jiki/m3.wav",
    "data/se/jiki/m4.wav",         "data/se/jiki/s1.wav",         "data/se/jiki/s2.wav",
    "data/se/jiki/s3.wav",         "data/se/jiki/s4.wav",         "data/se/jiki/s5.wav",
    "data/se/jiki/s6.wav",         "data/se/jiki/c1.wav",         "data/se/jiki/c1_2.wav",
    "data/se/jiki/c2.wav",         "data/se/jiki/c3.wav",         "data/se/jiki/charge.wav",
    "data/se/jiki/jiki_death.wav", "data/se/jiki/shieldhit.wav",  "data/se/item/item0.wav",
    "data/se/item/item1.wav",      "data/se/item/item2.wav",      "data/se/item/item3.wav",
    "data/se/item/item4.wav",      "data/se/item/item5.wav",      "data/se/item/item6.wav",
    "data/se/menu/cursor.wav",     "data/se/menu/ok.wav",         "data/se/menu/cancel.wav",
    "data/se/boss_death.wav",      "data/se/charge.wav",          "data/se/enemy_death0.wav",
    "data/se/enemy_death1.wav",    "data/se/enemy_death2.wav",    "data/se/jiki/w_change.wav",
    "data/se/enemy_shot2.wav",     "data/se/enemy_shot3.wav",     "data/se/enemy_shot4.wav",
    "data/se/enemy_shot5.wav",     "data/se/enemy_shot6.wav",     "data/se/enemy_shot7.wav",
    "data/se/enemy_shot8.wav",     "data/se/enemy_shot9.wav",     "data/se/enemy_shot10.wav",
    "data/se/ext.wav",             "data/se/hit.wav",             "data/se/mech.wav",
    "data/se/mech2.wav",           "data/se/mech3.wav",           "data/se/quake.wav",
    "data/se/robo_down.wav",
};

// ---- the common enemy set ----

struct ActorFile {
  // Points into a row of one of the enemy tables, usually its first cell.
  int* first;  // first entry filled
  CutFile file;
};

}  // namespace

// A second call finds 0 and does nothing more; a negative handle is only cleared, never passed to
// the kit.
void ReleaseImageEntry(int& entry) {
  if (entry > 0) ReleaseHandle(entry);
  entry = 0;
}

// A sound still playing is stopped before its handle is released, and the slot ends at 0 whatever
// it held.
void ReleaseSoundSlot(int& entry) {
  if (entry > 0) {
    if (IsSoundPlaying(entry) == 1) StopSoundHandle(entry);
    ReleaseHandle(entry);
  }
  entry = 0;
}

void LoadGlobalResources() {
  SetSoundLoadMode(2);
  LoadWhole(gBlackEdgeImage, kFirstResourceFile);

  // The jet strip goes to cells 1 to 5; cells 0 and 6 are set empty, and FreeGlobalResources
  // releases only 1 to 5 to match.
  LoadCut(&gShipJetImages[1], {"data/robo/jiki0_jet.bmp", 5, 1, 5, 256, 32});
  gShipJetImages[0] = 0;
  gShipJetImages[6] = 0;
  LoadCut(gShipExhaustImages, {"data/robo/jiki0_jet2.bmp", 4, 1, 4, 96, 32});
  LoadCut(gShipImages, {"data/robo/jiki.bmp", 7, 1, 7, 64, 64});
  LoadWhole(gChargeFlashImage, "data/robo/charge.bmp");
  LoadCut(gShipShieldImages, {"data/robo/jikishield.bmp", 4, 2, 2, 160, 96});

  static const char* const kItemFiles[8] = {
      "data/item/item0.bmp", "data/item/item1.bmp", "data/item/item2.bmp", "data/item/item3.bmp",
      "data/item/item4.bmp", "data/item/item5.bmp", "data/item/item6.bmp", "data/item/unlock.bmp",
  };
  // Eight item rows of 4 frames each from a 4 by 1 grid; row 7 is the unlock item.
  for (int row = 0; row < 8; row++) LoadCut(gItemImages[row], {kItemFiles[row], 4, 4, 1, 32, 32});

  // Popup cells 0 to 7 are cut from info.png, 8 to 10 are the three power-up images and 11 to 20
  // the ten stars, so star file n lands in cell 10 + n.
  LoadCut(gPopupImages, {"data/info/info.png", 8, 2, 4, 140, 20});
  LoadWhole(gPopupImages[8], "data/info/powerupM.png");
  LoadWhole(gPopupImages[9], "data/info/powerupS.png");
  LoadWhole(gPopupImages[10], "data/info/powerupC.png");
  static const char* const kStarFiles[10] = {
      "data/info/star01.png", "data/info/star02.png", "data/info/star03.png", "data/info/star04.png",
      "data/info/star05.png", "data/info/star06.png", "data/info/star07.png", "data/info/star08.png",
      "data/info/star09.png", "data/info/star10.png",
  };
  for (int i = 0; i < 10; i++) LoadWhole(gPopupImages[11 + i], kStarFiles[i]);

  LoadWhole(gHudBoardImage, "data/board/board.bmp");
  LoadCut(gHudCoverImages, {"data/board/hide.bmp", 2, 2, 1, 84, 78});
  LoadCut(gWeaponIconImages, {"data/weapon/weaponicon.bmp", 16, 4, 4, 64, 74});
  LoadWhole(gUnlockedImage, "data/weapon/UNLOCKED.bmp");
  LoadWhole(gHudSpeedImage, "data/board/speed.bmp");
  LoadWhole(gHudStarImage, "data/board/bonus.bmp");
  // 96 glyphs of 20 by 20 cut from a 16 by 16 grid.
  LoadCut(gFontGlyphs, {"data/font.png", 96, 16, 16, 20, 20});

  // Only boss_death has width 0, loaded whole into row 32 cell 0.
  for (const EffectFile& e : kEffectFiles) {
    if (e.file.width == 0) LoadWhole(gEffectImages[e.row][e.first], e.file.path);
    else LoadCut(&gEffectImages[e.row][e.first], e.file);
  }

  for (const ShotStrip& s : kShotStrips) {
    // The tier's 12 cells.
    int* strip = gPlayerShotImages[s.type][s.tier];
    LoadCut(strip, s.main);
    // Four extra frames after the 8 main frames fill cells 8 to 11.
    if (s.extraPath && s.extraFrame == 8) LoadCut(&strip[8], s.extraCut);
    // The whole napalm image follows the muzzle frames in cells 0 to 3.
    if (s.extraPath && s.extraFrame == 4) LoadWhole(strip[4], s.extraPath);
  }

  // One slot per path, in table order.
  for (int slot = 0; slot < 49; slot++) gSoundEffectHandles[slot] = LoadSoundFile(kGlobalSounds[slot], 3, -1);
  ApplySoundEffectVolume(0);
}

// Besides the global set this releases the actor, part and bullet pools and every effect and shot
// cell; jet cells 1 to 5 match what was loaded.
void FreeGlobalResources() {
  ReleaseImageEntry(gBlackEdgeImage);
  for (int i = 1; i <= 5; i++) ReleaseImageEntry(gShipJetImages[i]);
  ReleaseAll(gShipExhaustImages);
  ReleaseAll(gShipImages);
  ReleaseAll(gShipShieldImages);
  ReleaseImageEntry(gChargeFlashImage);
  ReleaseAll(gActorImagesA);
  ReleaseAll(gActorImagesB);
  ReleaseAll(gActorImagesC);
  ReleaseAll(gActorImagesD);
  ReleaseAll(gActorPartImages);
  ReleaseAll(gEnemyBulletImages);
  ReleaseAll(gItemImages);
  ReleaseAll(gPopupImages);
  ReleaseImageEntry(gHudBoardImage);
  ReleaseAll(gHudCoverImages);
  ReleaseAll(gWeaponIconImages);
  ReleaseImageEntry(gUnlockedImage);
  ReleaseImageEntry(gHudSpeedImage);
  ReleaseImageEntry(gHudStarImage);
  ReleaseAll(gFontGlyphs);
  ReleaseAll(gEffectImages);
  // Each type is a tier-by-frame table released row by row.
  for (auto& type : gPlayerShotImages) ReleaseAll(type);
}

void LoadLogoImage() {
  // The logo scene starts with scratch 1 at 0 and scratch 2 at 255.
  gSceneScratch1 = 0;
  gSceneScratch2 = 255;
  LoadWhole(gScenePicture, "data/demo/logo.bmp");
  gLogoLoaded = 1;
}

void FreeLogoImage() {
  if (gLogoLoaded == 0) return;
  ReleaseImageEntry(gScenePicture);
  gLogoLoaded = 0;
}

void LoadTitleResources() {
  FreeCommonEnemyImages();  // the title beams reuse pool A and B type 0
  LoadWhole(gTitleLogoImage, "data/title/title.png");
  LoadWhole(gWeaponBackImage, "data/title/weaponback.bmp");
  // All five scratch values are zeroed, then 0 and 3 start at 640.
  gSceneScratch0 = gSceneScratch1 = gSceneScratch2 = gSceneScratch3 = gSceneScratch4 = 0;
  gSceneScratch0 = 640;
  gSceneScratch3 = 640;
  LoadWhole(gBackgroundChips0[0], "data/map/stage4_1/map4b.bmp");
  // Cell 1 is a 960 by 400 region from the top left of the map4b image held in cell 0;
  // FreeTitleResources releases cells 0 to 2 of both chip tables.
  gBackgroundChips0[1] = CreateSubImage(0, 0, 960, 400, gBackgroundChips0[0]);
  LoadWhole(gBackgroundChips0[2], "data/title/boss.bmp");
  LoadWhole(gBackgroundChips1[0], "data/map/stage4_1/map4b2.bmp");
  // Likewise a 320 by 400 region of map4b2.
  gBackgroundChips1[1] = CreateSubImage(0, 0, 320, 400, gBackgroundChips1[0]);
  LoadWhole(gBackgroundChips1[2], "data/title/korv.png");
  // Pool D type 3 cells 0 to 3 hold the menu backgrounds and frame, released together by
  // FreeTitleResources.
  LoadWhole(gActorImagesD[3][0], "data/title/weaponback2.png");
  LoadWhole(gActorImagesD[3][1], "data/title/menu_bg.png");
  LoadWhole(gActorImagesD[3][2], "data/title/menu_bg_.png");
  LoadWhole(gActorImagesD[3][3], "data/title/quillwaku.bmp");
  // Eight 640 by 40 beam frames in pool A type 0 and eight 640 by 80 in pool B type 0: cells the
  // common enemy set also fills.
  LoadCut(gActorImagesA[0], {"data/title/beam2.png", 8, 1, 8, 640, 40});
  LoadCut(gActorImagesB[0], {"data/title/beam.png", 8, 1, 8, 640, 80});
  // Slots 49 to 51 are released, stopping a playing sound, before being overwritten, so a handle
  // from an earlier title visit is let go first; slot 49 is then left empty.
  for (int slot = 49; slot <= 51; slot++) ReleaseSoundSlot(gSoundEffectHandles[slot]);
  gSoundEffectHandles[50] = LoadSoundFile("data/se/op/beam1.wav", 3, -1);
  gSoundEffectHandles[51] = LoadSoundFile("data/se/op/beam2.wav", 3, -1);
  gTitleSetLoaded = 1;
}

void FreeTitleResources() {
  if (gTitleSetLoaded == 0) return;
  ReleaseImageEntry(gTitleLogoImage);
  ReleaseImageEntry(gWeaponBackImage);
  for (int i = 0; i < 3; i++) {
    ReleaseImageEntry(gBackgroundChips0[i]);
    ReleaseImageEntry(gBackgroundChips1[i]);
  }
  for (int f = 0; f < 4; f++) ReleaseImageEntry(gActorImagesD[3][f]);
  ReleaseAll(gActorImagesA[0]);
  ReleaseAll(gActorImagesB[0]);
  // The same three slots LoadTitleResources clears.
  for (int slot = 49; slot <= 51; slot++) ReleaseSoundSlot(gSoundEffectHandles[slot]);
  gTitleSetLoaded = 0;
}

void LoadWeaponSelectResources() {
  // gScenePicture is also the logo picture and each set's Free releases it, so only one of the two
  // sets may be loaded at a time.
  LoadWhole(gScenePicture, "data/weapon/weaponselect.bmp");
  // Two cursor frames go to pool D type 0 cells 0 and 1, cells the weapon back set also uses.
  LoadCut(gActorImagesD[0], {"data/weapon/weaponiconcursor.bmp", 2, 2, 1, 64, 74});
  gWeaponSelectSetLoaded = 1;
}

void FreeWeaponSelectResources() {
  if (gWeaponSelectSetLoaded == 0) return;
  ReleaseImageEntry(gScenePicture);
  ReleaseAll(gActorImagesD[0]);
  gWeaponSelectSetLoaded = 0;
}

void LoadCommonEnemyImages() {
  // Rows pairs A 0 and 1, A 2 and 3, B 0 and 2, B 1 and 3 load the same file into separate cells.
  // Laser warning rows 8 and 10 get two copies of a 2-frame cut, at cells 0 and 1 and at 4 and 5;
  // beam rows 9 and 11 take 8 frames then 4 hit frames at cells 8 to 11.
  const ActorFile files[] = {
      {gActorImagesA[0], {"data/enemy/all/enemyR1_000.bmp", 15, 5, 3, 40, 40}},
      {gActorImagesA[1], {"data/enemy/all/enemyR1_000.bmp", 15, 5, 3, 40, 40}},
      {gActorImagesA[2], {"data/enemy/all/enemyR1_hatch1.bmp", 5, 1, 5, 80, 64}},
      {gActorImagesA[3], {"data/enemy/all/enemyR1_hatch1.bmp", 5, 1, 5, 80, 64}},
      {gActorImagesA[8], {"data/enemy/all/itembox.bmp", 6, 3, 2, 64, 64}},
      {gActorImagesA[9], {"data/enemy/all/itemcarry.bmp", 6, 3, 2, 64, 64}},
      {gActorImagesB[0], {"data/enemy/all/enemyR2_0.bmp", 4, 4, 1, 64, 48}},
      {gActorImagesB[1], {"data/enemy/all/enemyR2_1.bmp", 4, 4, 1, 64, 48}},
      {gActorImagesB[2], {"data/enemy/all/enemyR2_0.bmp", 4, 4, 1, 64, 48}},
      {gActorImagesB[3], {"data/enemy/all/enemyR2_1.bmp", 4, 4, 1, 64, 48}},
      {gActorImagesB[4], {"data/enemy/all/enemyR2_4.bmp", 8, 4, 2, 32, 32}},
      {gActorImagesB[5], {"data/enemy/all/enemyR2_5.bmp", 6, 3, 2, 32, 32}},
      {gActorImagesB[6], {"data/enemy/all/enemyR2_6.bmp", 6, 3, 2, 32, 32}},
      {gActorImagesB[7], {"data/enemy/all/enemyR2_7.bmp", 6, 2, 3, 64, 64}},
      {gActorImagesB[8], {"data/enemy/all/enemyR2_8.bmp", 6, 2, 3, 64, 32}},
      {gActorImagesB[9], {"data/enemy/all/enemyR2_9.bmp", 12, 3, 4, 32, 32}},
      {gActorImagesC[0], {"data/enemy/all/enemyR3_000.bmp", 8, 4, 2, 32, 32}},
      {gActorImagesC[2], {"data/enemy/all/enemyR3_002.bmp", 8, 4, 2, 56, 56}},
      {gActorImagesC[3], {"data/enemy/all/enemyR3_003.bmp", 8, 4, 2, 32, 32}},
      {gActorImagesC[4], {"data/enemy/stage4/enemyR3_004.bmp", 8, 4, 2, 64, 64}},
      {gActorImagesC[5], {"data/enemy/stage5/enemyR3_005.bmp", 8, 4, 2, 64, 64}},
      {gActorImagesC[6], {"data/enemy/stage5/enemyR3_006.bmp", 8, 4, 2, 64, 64}},
      {gActorImagesC[7], {"data/enemy/stage6/enemyR3_007.bmp", 8, 4, 2, 64, 64}},
      {gActorPartImages[0], {"data/enemy/all/enemyR2_0parts0.bmp", 12, 3, 4, 48, 48}},
      {gActorPartImages[1], {"data/enemy/all/enemyR2_1parts0.bmp", 12, 3, 4, 48, 48}},
      {gEnemyBulletImages[0], {"data/bullet/b0.bmp", 12, 4, 3, 16, 16}},
      {gEnemyBulletImages[1], {"data/bullet/b1.bmp", 12, 4, 3, 16, 16}},
      {gEnemyBulletImages[2], {"data/bullet/b2.bmp", 12, 4, 3, 32, 32}},
      {gEnemyBulletImages[3], {"data/bullet/b3.bmp", 12, 4, 3, 64, 32}},
      {gEnemyBulletImages[4], {"data/bullet/b4.bmp", 12, 4, 3, 64, 64}},
      {gEnemyBulletImages[5], {"data/bullet/b5.png", 6, 3, 2, 128, 64}},
      {gEnemyBulletImages[6], {"data/bullet/b6.bmp", 12, 4, 3, 64, 64}},
      {gEnemyBulletImages[7], {"data/bullet/b7.png", 6, 3, 2, 128, 64}},
      {&gEnemyBulletImages[8][0], {"data/bullet/laser02yokoku.bmp", 2, 1, 2, 160, 18}},
      {&gEnemyBulletImages[8][4], {"data/bullet/laser02yokoku.bmp", 2, 1, 2, 160, 18}},
      {gEnemyBulletImages[9], {"data/bullet/laser02.bmp", 8, 4, 2, 96, 96}},
      {&gEnemyBulletImages[9][8], {"data/bullet/laser02hit.bmp", 4, 2, 2, 192, 96}},
      {&gEnemyBulletImages[10][0], {"data/bullet/laser01yokoku.bmp", 2, 1, 2, 160, 18}},
      {&gEnemyBulletImages[10][4], {"data/bullet/laser01yokoku.bmp", 2, 1, 2, 160, 18}},
      {gEnemyBulletImages[11], {"data/bullet/laser01.bmp", 8, 4, 2, 96, 96}},
      {&gEnemyBulletImages[11][8], {"data/bullet/laser01hit.bmp", 4, 2, 2, 192, 96}},
      {gEnemyBulletImages[12], {"data/bullet/laser01sui.bmp", 6, 3, 2, 16, 16}},
      {&gEnemyBulletImages[12][6], {"data/bullet/laser02sui.bmp", 6, 3, 2, 16, 16}},
      {gEnemyBulletImages[13], {"data/bullet/laser01kai.bmp", 4, 4, 1, 104, 104}},
      {&gEnemyBulletImages[13][4], {"data/bullet/laser02kai.bmp", 4, 4, 1, 104, 104}},
      {gEnemyBulletImages[16], {"data/bullet/b16.bmp", 12, 4, 3, 32, 32}},
  };
  // Cut files first; the whole images below go into cells the cuts leave free.
  for (const ActorFile& f : files) LoadCut(f.first, f.file);
  LoadWhole(gActorImagesA[4][0], "data/enemy/all/enemyR1_hatchZako1.bmp");
  LoadWhole(gActorImagesA[5][0], "data/enemy/all/enemyR1_hatchZako1.bmp");
  // Part row 0 cells 0 to 11 come from its 12-frame cut, so the hatch part image takes cell 12.
  LoadWhole(gActorPartImages[0][12], "data/enemy/all/enemyR1_hatchZako1parts.bmp");
  // Bullet row 14 holds two whole images, in cells 0 and 1.
  LoadWhole(gEnemyBulletImages[14][0], "data/bullet/b14.png");
  LoadWhole(gEnemyBulletImages[14][1], "data/bullet/b14_2.png");
  LoadWhole(gLaserImages[0], "data/bullet/laser1.bmp");
  LoadWhole(gLaserImages[1], "data/bullet/laser2.bmp");
  LoadWhole(gLaserImages[2], "data/bullet/stage4/laser2.bmp");
}

// Covers every cell LoadCommonEnemyImages fills: pool A and B types 0 to 9, all of pool C, part
// rows 0 and 1, bullet rows 0 to 16 and the three laser images. Sharing pool A and B type 0, it
// also releases the title beams when those are in.
void FreeCommonEnemyImages() {
  for (int type = 0; type < 10; type++) {
    ReleaseAll(gActorImagesA[type]);
    ReleaseAll(gActorImagesB[type]);
  }
  ReleaseAll(gActorImagesC);
  ReleaseAll(gActorPartImages[0]);
  ReleaseAll(gActorPartImages[1]);
  for (int type = 0; type <= 16; type++) ReleaseAll(gEnemyBulletImages[type]);
  ReleaseAll(gLaserImages);
}

void LoadWeaponBackResources() {
  // gWeaponBackImage is also loaded by the title set, and both sets' Frees release it.
  LoadWhole(gWeaponBackImage, "data/title/weaponback.bmp");
  // geji.png gives 2 frames to cells 0 and 1 and weaponback2 takes cell 2; FreeWeaponBackResources
  // releases those 3 cells.
  LoadCut(gActorImagesD[0], {"data/board/geji.png", 2, 1, 3, 253, 20});
  LoadWhole(gActorImagesD[0][2], "data/title/weaponback2.png");
  gWeaponBackSetLoaded = 1;
}

void FreeWeaponBackResources() {
  if (gWeaponBackSetLoaded == 0) return;
  ReleaseImageEntry(gWeaponBackImage);
  for (int f = 0; f < 3; f++) ReleaseImageEntry(gActorImagesD[0][f]);
  gWeaponBackSetLoaded = 0;
}

void LoadEndingText() {
  // Scratch 1 counts the lines stored, and stays 0 when the file cannot be opened.
  gSceneScratch1 = 0;
  const int file = OpenFileForReading("data/ed.txt");
  // A handle of 0 means the open failed; the rows then keep what they held.
  if (file == 0) return;
  for (int row = 0; row < kEndingTextRows; row++) {
    char* line = gEndingText[row];
    const int count = ReadTextLine(line, 64, file);
    // A read that stores nothing (the end, or an empty line) ends the text.
    if (count <= 0) {
      line[0] = '\0';
      break;
    }
    // The NUL goes right after the characters read, moved back to the last column when they would
    // not fit: a 10-character count puts it in cell 10.
    line[count < kEndingTextColumns ? count : kEndingTextColumns - 1] = '\0';
    // Once per stored line, so the count never passes kEndingTextRows.
    gSceneScratch1 = static_cast<short>(gSceneScratch1 + 1);
  }
  // Only reached with a file that opened.
  CloseReadFile(file);
}
