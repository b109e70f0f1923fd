/*
 * Zeroes every global image handle table and single image handle of the game, so that a test
 * starts with none set. Each table is cleared with memset over its whole sizeof, and the single
 * handles are cleared with chained assignments.
 */
#include "tests/support/image_tables.h"

#include <cstring>

#include "core/resources.h"

void ClearImageTables() {
  // sizeof covers the whole array whatever its element count, which holds only while these globals
  // stay arrays rather than pointers.
  std::memset(gActorImagesA, 0, sizeof gActorImagesA);
  std::memset(gActorImagesB, 0, sizeof gActorImagesB);
  std::memset(gActorImagesC, 0, sizeof gActorImagesC);
  std::memset(gActorImagesD, 0, sizeof gActorImagesD);
  std::memset(gActorPartImages, 0, sizeof gActorPartImages);
  std::memset(gEnemyBulletImages, 0, sizeof gEnemyBulletImages);
  std::memset(gLaserImages, 0, sizeof gLaserImages);
  std::memset(gEffectImages, 0, sizeof gEffectImages);
  std::memset(gPlayerShotImages, 0, sizeof gPlayerShotImages);
  std::memset(gItemImages, 0, sizeof gItemImages);
  std::memset(gPopupImages, 0, sizeof gPopupImages);
  std::memset(gFontGlyphs, 0, sizeof gFontGlyphs);
  std::memset(gWeaponIconImages, 0, sizeof gWeaponIconImages);
  std::memset(gShipImages, 0, sizeof gShipImages);
  std::memset(gShipExhaustImages, 0, sizeof gShipExhaustImages);
  std::memset(gShipJetImages, 0, sizeof gShipJetImages);
  std::memset(gShipShieldImages, 0, sizeof gShipShieldImages);
  std::memset(gHudCoverImages, 0, sizeof gHudCoverImages);
  std::memset(gBackgroundChips0, 0, sizeof gBackgroundChips0);
  std::memset(gBackgroundChips1, 0, sizeof gBackgroundChips1);
  std::memset(gTileChipsA, 0, sizeof gTileChipsA);
  std::memset(gTileChipsB, 0, sizeof gTileChipsB);
  gChargeFlashImage = gHudBoardImage = gHudSpeedImage = gHudStarImage = 0;
  gUnlockedImage = gBlackEdgeImage = gTitleLogoImage = gWeaponBackImage = gScenePicture = 0;
  gBackgroundPicture = 0;
}
