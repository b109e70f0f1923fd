// The resource sets loaded from the generated data/ tree, their release,
// an empty data/ folder, and the ending-text reader.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/resources.h"
#include "core/sound.h"
#include "platform/kit.h"
#include "shell/frame_loop.h"

#include "tests/support/headless_game.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder of this process, removed at the end of the test.
struct TempDir {
  // Declared before path on purpose: members start up in declaration order, and path's initializer
  // reads scratch.path(), so scratch must already exist when path is set.
  ScratchFolder scratch;
  fs::path path = scratch.path();
  // Makes data/ inside the scratch folder, so a test that works there finds a data/ folder even
  // when nothing is in it.
  explicit TempDir(const std::string& name) : scratch(name) { fs::create_directories(path / "data"); }
};

// Sets image handles, sound handles and the four set-loaded flags back to zero. CheckTable reads 0
// as "not filled", and each Free function checks its flag, so every test has to start from this
// state.
void ClearAllTables() {
  ClearImageHandles();
  std::memset(gSoundEffectHandles, 0, sizeof gSoundEffectHandles);
  gLogoLoaded = gTitleSetLoaded = gWeaponSelectSetLoaded = gWeaponBackSetLoaded = 0;
}

// What a set fills, written from the sets' file lists: [row] = list of frames.
struct Expect {
  const char* name;
  int* base;     // the table's first entry
  // rows * columns is the flat size read from base. frames may hold fewer rows than rows, and each
  // row it leaves out must read all zero.
  int rows, columns;
  std::vector<std::vector<int>> frames;  // frames[row] = frames filled
};

// Both ends are included: Range(0, 11) gives the 12 values 0 to 11, and Range(1, 5) gives 1, 2, 3,
// 4, 5.
std::vector<int> Range(int first, int last) {
  std::vector<int> v;
  for (int i = first; i <= last; i++) v.push_back(i);
  return v;
}

// Every entry listed is a loaded handle (> 0); every other entry is 0.
void CheckTable(const Expect& e) {
  // Builds a row-major mask of the entries that should be filled. Rows after frames.size() stay
  // false, so they are checked as all zero.
  std::vector<bool> filled(static_cast<size_t>(e.rows) * e.columns, false);
  for (size_t row = 0; row < e.frames.size(); row++)
    for (int f : e.frames[row]) filled[row * e.columns + f] = true;
  for (int row = 0; row < e.rows; row++)
    for (int f = 0; f < e.columns; f++) {
      // Reads the table as one flat row-major array, so a 2-D or 3-D table is checked by passing
      // its first element with rows * columns equal to its full size.
      const int v = e.base[row * e.columns + f];
      if (filled[static_cast<size_t>(row) * e.columns + f]) {
        EXPECT_GT(v, 0) << e.name << "[" << row << "][" << f << "]";
      } else {
        EXPECT_EQ(v, 0) << e.name << "[" << row << "][" << f << "]";
      }
    }
}

// Walks count entries from base as a flat array, the same way CheckTable does.
void CheckAllZero(const char* name, const int* base, int count) {
  for (int i = 0; i < count; i++) EXPECT_EQ(base[i], 0) << name << " entry " << i;
}

class ResourceSets : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without this, handles left by an earlier test would read as filled entries or keep a set's
    // flag set.
    ClearAllTables();
  }
};

bool KitLoadsImages() {
  // The path is relative, so this only finds the image when the current folder holds the generated
  // data/. The probe handle is released so it does not stay loaded.
  const int h = LoadImageFile("data/font.png");
  if (h > 0) ReleaseHandle(h);
  return h > 0;
}

#ifdef KORVANEX_DATA_ROOT

TEST_F(ResourceSets, EverySetLoadsFromTheGeneratedTreeAndReleasesToZero) {
  BuiltDataFolder folder(KORVANEX_DATA_ROOT);
  if (!KitLoadsImages()) GTEST_SKIP() << "the kit cannot load images yet";

  // ---- global set ----
  LoadGlobalResources();
  // Reused for every row or shot type that fills all 12 frames.
  const std::vector<int> all12 = Range(0, 11);
  // Rows 9, 18, 19 and 21 to 24 get no frames here, so CheckTable expects them to stay 0 after the
  // global load.
  std::vector<std::vector<int>> effects(35);
  for (int row : {0, 1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16, 25}) effects[row] = all12;
  for (int row : {10, 11, 12, 17, 31}) effects[row] = Range(0, 5);
  for (int row : {20, 26, 34}) effects[row] = Range(0, 7);
  effects[27] = all12;
  for (int row : {28, 29, 30}) effects[row] = Range(0, 3);
  // Row 32 fills only frame 0, and its frames 1 to 11 must stay 0.
  effects[32] = {0};
  effects[33] = Range(0, 5);
  CheckTable({"gEffectImages", &gEffectImages[0][0], 35, 12, effects});

  // Shots: [type * 3 + tier].
  std::vector<std::vector<int>> shots(18 * 3);
  // Fills tiers 0 to tiers-1 of one shot type at row type * 3 + tier. For example, shot(4, 1,
  // Range(0, 3)) fills row 12, frames 0 to 3, and leaves rows 13 and 14 expected all zero.
  auto shot = [&](int type, int tiers, const std::vector<int>& frames) {
    for (int t = 0; t < tiers; t++) shots[type * 3 + t] = frames;
  };
  for (int type : {0, 1, 2, 5, 6, 7, 8}) shot(type, 3, all12);
  shot(3, 3, Range(0, 4));
  shot(4, 1, Range(0, 3));
  shot(9, 3, Range(0, 5));
  shot(10, 3, Range(0, 4));
  shot(11, 3, Range(0, 3));
  shot(12, 3, Range(0, 3));
  shot(13, 1, Range(0, 7));
  shot(14, 3, Range(0, 4));
  shot(15, 3, Range(0, 5));
  shot(16, 1, Range(0, 5));
  shot(17, 1, Range(0, 4));
  CheckTable({"gPlayerShotImages", &gPlayerShotImages[0][0][0], 18 * 3, 12, shots});

  // All 8 rows of the 8x8 item table fill frames 0 to 3, and frames 4 to 7 stay 0.
  CheckTable({"gItemImages", &gItemImages[0][0], 8, 8, std::vector<std::vector<int>>(8, Range(0, 3))});
  CheckTable({"gPopupImages", gPopupImages, 1, 21, {Range(0, 20)}});
  CheckTable({"gFontGlyphs", gFontGlyphs, 1, 96, {Range(0, 95)}});
  CheckTable({"gWeaponIconImages", gWeaponIconImages, 1, 16, {Range(0, 15)}});
  CheckTable({"gShipImages", gShipImages, 1, 7, {Range(0, 6)}});
  CheckTable({"gShipExhaustImages", gShipExhaustImages, 1, 4, {Range(0, 3)}});
  // Jet frames 1 to 5 only: entries 0 and 6 must stay 0.
  CheckTable({"gShipJetImages", gShipJetImages, 1, 7, {Range(1, 5)}});
  CheckTable({"gShipShieldImages", gShipShieldImages, 1, 4, {Range(0, 3)}});
  CheckTable({"gHudCoverImages", gHudCoverImages, 1, 2, {Range(0, 1)}});
  // These single handles are not tables, so each one is checked on its own.
  for (int h : {gChargeFlashImage, gHudBoardImage, gHudSpeedImage, gHudStarImage, gUnlockedImage, gBlackEdgeImage}) EXPECT_GT(h, 0);
  // The global set fills sound slots 0 to 48. Slots 49 to 54 stay 0 here, and the title set fills
  // some of them later.
  for (int slot = 0; slot < 55; slot++) {
    if (slot < 49) {
      EXPECT_GT(gSoundEffectHandles[slot], 0) << "sound slot " << slot;
    } else {
      EXPECT_EQ(gSoundEffectHandles[slot], 0) << "sound slot " << slot;
    }
  }

  // ---- logo set ----
  LoadLogoImage();
  // Loading the logo sets both the shared scene picture and the logo flag, and freeing it must put
  // both back to 0.
  EXPECT_GT(gScenePicture, 0);
  EXPECT_EQ(gLogoLoaded, 1);
  FreeLogoImage();
  EXPECT_EQ(gScenePicture, 0);
  EXPECT_EQ(gLogoLoaded, 0);

  // ---- title set ----
  LoadTitleResources();
  // The title set fills only row 0, frames 0 to 7, of pools A and B, and only row 3, frames 0 to
  // 3, of pool D.
  CheckTable({"gActorImagesA", &gActorImagesA[0][0], 20, 16, {Range(0, 7)}});
  CheckTable({"gActorImagesB", &gActorImagesB[0][0], 20, 16, {Range(0, 7)}});
  CheckTable({"gActorImagesD", &gActorImagesD[0][0], 16, 16, {{}, {}, {}, Range(0, 3)}});
  CheckTable({"gBackgroundChips0", gBackgroundChips0, 1, 144, {Range(0, 2)}});
  CheckTable({"gBackgroundChips1", gBackgroundChips1, 1, 144, {Range(0, 2)}});
  EXPECT_GT(gTitleLogoImage, 0);
  EXPECT_GT(gWeaponBackImage, 0);
  // Of slots 49 to 51, the title set loads only 50 and 51. Slot 49 stays 0.
  EXPECT_EQ(gSoundEffectHandles[49], 0);
  EXPECT_GT(gSoundEffectHandles[50], 0);
  EXPECT_GT(gSoundEffectHandles[51], 0);
  EXPECT_EQ(gTitleSetLoaded, 1);
  // Freeing the title set must zero everything it filled, sound slots 49 to 51 included, and clear
  // its flag.
  FreeTitleResources();
  CheckAllZero("gActorImagesA", &gActorImagesA[0][0], 20 * 16);
  CheckAllZero("gActorImagesB", &gActorImagesB[0][0], 20 * 16);
  CheckAllZero("gActorImagesD", &gActorImagesD[0][0], 16 * 16);
  CheckAllZero("gBackgroundChips0", gBackgroundChips0, 144);
  CheckAllZero("gBackgroundChips1", gBackgroundChips1, 144);
  CheckAllZero("sound slots 49-51", &gSoundEffectHandles[49], 3);
  EXPECT_EQ(gTitleLogoImage, 0);
  EXPECT_EQ(gWeaponBackImage, 0);
  EXPECT_EQ(gTitleSetLoaded, 0);

  // ---- common enemy set ----
  LoadCommonEnemyImages();
  // Each vector is sized to its table's row count. Rows left unassigned, such as a[6], a[7] and
  // a[10] to a[19], must read 0.
  std::vector<std::vector<int>> a(20), b(20), c(8), parts(32), bullets(27);
  a[0] = a[1] = Range(0, 14);
  a[2] = a[3] = Range(0, 4);
  a[4] = a[5] = {0};
  a[8] = a[9] = Range(0, 5);
  b[0] = b[1] = b[2] = b[3] = Range(0, 3);
  b[4] = Range(0, 7);
  b[5] = b[6] = b[7] = b[8] = Range(0, 5);
  b[9] = all12;
  // Type 1 of pool C is skipped, so all of its row must stay 0.
  for (int t : {0, 2, 3, 4, 5, 6, 7}) c[t] = Range(0, 7);
  parts[0] = Range(0, 12);
  parts[1] = all12;
  for (int t : {0, 1, 2, 3, 4, 6, 9, 11, 12, 16}) bullets[t] = all12;
  bullets[5] = bullets[7] = Range(0, 5);
  // Rows 8 and 10 fill frames 0, 1, 4 and 5 with a gap between them, so frames 2 and 3 must stay
  // 0.
  bullets[8] = bullets[10] = {0, 1, 4, 5};
  bullets[13] = Range(0, 7);
  bullets[14] = {0, 1};
  CheckTable({"gActorImagesA", &gActorImagesA[0][0], 20, 16, a});
  CheckTable({"gActorImagesB", &gActorImagesB[0][0], 20, 16, b});
  CheckTable({"gActorImagesC", &gActorImagesC[0][0], 8, 16, c});
  CheckTable({"gActorPartImages", &gActorPartImages[0][0], 32, 16, parts});
  CheckTable({"gEnemyBulletImages", &gEnemyBulletImages[0][0], 27, 12, bullets});
  CheckTable({"gLaserImages", gLaserImages, 1, 3, {Range(0, 2)}});

  // ---- weapon-select and stage-clear sets, sharing pool D type 0 ----
  LoadWeaponSelectResources();
  // The weapon-select set reuses gScenePicture, the entry the logo set uses, and fills pool D row
  // 0, frames 0 and 1.
  EXPECT_GT(gScenePicture, 0);
  CheckTable({"gActorImagesD", &gActorImagesD[0][0], 16, 16, {Range(0, 1)}});
  FreeWeaponSelectResources();
  EXPECT_EQ(gScenePicture, 0);
  EXPECT_EQ(gWeaponSelectSetLoaded, 0);
  // The weapon-back set then fills pool D row 0, frames 0 to 2: the same row the weapon-select set
  // used.
  LoadWeaponBackResources();
  EXPECT_GT(gWeaponBackImage, 0);
  CheckTable({"gActorImagesD", &gActorImagesD[0][0], 16, 16, {Range(0, 2)}});
  FreeWeaponBackResources();
  EXPECT_EQ(gWeaponBackImage, 0);
  // After both releases pool D is all zero, so the weapon-back release also clears row-0 frames
  // that both sets fill.
  CheckAllZero("gActorImagesD", &gActorImagesD[0][0], 16 * 16);
  EXPECT_EQ(gWeaponBackSetLoaded, 0);

  // The common enemy set is released last, after the sets that share pool D. All six of its tables
  // must go back to zero.
  FreeCommonEnemyImages();
  CheckAllZero("gActorImagesA", &gActorImagesA[0][0], 20 * 16);
  CheckAllZero("gActorImagesB", &gActorImagesB[0][0], 20 * 16);
  CheckAllZero("gActorImagesC", &gActorImagesC[0][0], 8 * 16);
  CheckAllZero("gActorPartImages", &gActorPartImages[0][0], 32 * 16);
  CheckAllZero("gEnemyBulletImages", &gEnemyBulletImages[0][0], 27 * 12);
  CheckAllZero("gLaserImages", gLaserImages, 3);

  // Freeing the global set must zero its tables and every single handle it loaded.
  FreeGlobalResources();
  CheckAllZero("gEffectImages", &gEffectImages[0][0], 35 * 12);
  CheckAllZero("gPlayerShotImages", &gPlayerShotImages[0][0][0], 18 * 3 * 12);
  CheckAllZero("gFontGlyphs", gFontGlyphs, 96);
  CheckAllZero("gShipJetImages", gShipJetImages, 7);
  CheckAllZero("gItemImages", &gItemImages[0][0], 64);
  CheckAllZero("gPopupImages", gPopupImages, 21);
  for (int h : {gChargeFlashImage, gHudBoardImage, gHudSpeedImage, gHudStarImage, gUnlockedImage, gBlackEdgeImage}) EXPECT_EQ(h, 0);
}

#endif  // KORVANEX_DATA_ROOT

TEST_F(ResourceSets, ReleasingASetThatIsNotLoadedChangesNothing) {
  // Another set shares these entries: a stray release must leave them.
  gScenePicture = 77;
  gWeaponBackImage = 78;
  gActorImagesD[0][0] = 79;
  gActorImagesD[3][0] = 80;
  gTitleLogoImage = 81;
  FreeLogoImage();
  FreeWeaponSelectResources();
  FreeWeaponBackResources();
  FreeTitleResources();
  EXPECT_EQ(gScenePicture, 77);
  EXPECT_EQ(gWeaponBackImage, 78);
  EXPECT_EQ(gActorImagesD[0][0], 79);
  EXPECT_EQ(gActorImagesD[3][0], 80);
  EXPECT_EQ(gTitleLogoImage, 81);
  // The common enemy set has no flag: releasing it twice is harmless.
  FreeCommonEnemyImages();
  FreeCommonEnemyImages();
  // The common enemy set has no flag to check, so a release with nothing loaded must still leave
  // its entries at 0.
  EXPECT_EQ(gActorImagesA[0][0], 0);
}

TEST_F(ResourceSets, TitleSetFirstReleasesTheCommonEnemySet) {
  // Missing files leave -1; released entries read 0. After a game over the
  // title set must not leave enemy frames behind its beams.
  const TempDir empty("korvanex_no_data");
  // The scratch folder's data/ is empty, so every load in this test finds no file.
  WorkingFolder folder(empty.path);
  LoadCommonEnemyImages();
  // The common set has just written a nonzero value into frame 14 of row 0 (its row-0 range is 0
  // to 14). Only a release can bring it back to 0.
  ASSERT_NE(gActorImagesA[0][14], 0);
  ASSERT_NE(gEnemyBulletImages[0][0], 0);
  LoadTitleResources();
  // Frames 8 to 15 lie beyond the title set's own frames 0 to 7 in row 0, so they read 0 only if
  // the title load first released the common enemy set.
  for (int f = 8; f < 16; f++) EXPECT_EQ(gActorImagesA[0][f], 0) << "frame " << f;
  EXPECT_EQ(gActorImagesA[2][0], 0);
  EXPECT_EQ(gActorImagesB[4][0], 0);
  EXPECT_EQ(gEnemyBulletImages[0][0], 0);
  EXPECT_EQ(gLaserImages[0], 0);
  EXPECT_EQ(gTitleSetLoaded, 1);  // set even though nothing could be read
  FreeTitleResources();
}

TEST(EmptyDataFolder, TitleScenesRunAndEachMissingFileIsReportedOnce) {
  const TempDir empty("korvanex_empty_run");
  WorkingFolder folder(empty.path);
  // Runs directly, not through the ResourceSets fixture, so it clears the tables itself.
  ClearAllTables();
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(StartUp());
  // 40 frames of the opening scene, before the title is forced.
  for (int frame = 0; frame < 40; frame++) ASSERT_TRUE(RunFrame());
  // Straight into the title and its intro, whatever the logo scene does.
  gSceneState = SceneReturnToTitle;
  // 600 frames in the title and its intro. A load repeated on every frame would report the same
  // missing file hundreds of times.
  for (int frame = 0; frame < 600; frame++) ASSERT_TRUE(RunFrame());
  const std::string log = ::testing::internal::GetCapturedStderr();
  // Counts every match, overlapping ones included, because each search starts one character past
  // the last hit. For example, "aa" in "aaa" counts 2.
  auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) n++;
    return n;
  };
  // Loads happen once per scene entry, never per frame.
  EXPECT_LE(count("data/font.png"), 1u);
  EXPECT_LE(count("data/title/title.png"), 1u);
  EXPECT_LE(count("data/title/korv.png"), 1u);
  // Releases what the started game loaded, so later tests in this process start empty.
  FreeSceneResources();
  FreeGlobalResources();
}

// ---- the ending text ----

bool KitReadsText(const fs::path& dir) {
  // Writes a one-character line ending in CR LF as a probe of whether the kit can read text.
  std::ofstream(dir / "probe.txt") << "X\r\n";
  const int h = OpenFileForReading((dir / "probe.txt").string().c_str());
  // A handle of 0 means the kit could not open the file.
  if (h == 0) return false;
  char buf[8];
  const int n = ReadTextLine(buf, 8, h);
  CloseReadFile(h);
  // Expects length 1: the kit's line reader must strip the CR LF and return only "X".
  return n == 1;
}

TEST(EndingText, ReaderEdgeCases) {
  const TempDir dir("korvanex_ending");
  if (!KitReadsText(dir.path)) GTEST_SKIP() << "the kit cannot read text files yet";
  WorkingFolder folder(dir.path);
  // 63 characters is the longest line the tests expect to read whole.
  const std::string s63(63, 'A');
  std::string seventy;
  for (int i = 0; i < 70; i++) seventy += "LINE " + std::to_string(i) + "\r\n";
  struct Case {
    const char* name;
    std::string content;  // empty name of file: no file at all
    bool present;
    std::vector<std::string> lines;
  };
  // The "third line empty" case shows that an empty line ends the text: "FOUR" after it is never
  // read, and the count is 2.
  const Case cases[] = {
      {"two CR LF lines", "FIRST\r\nSECOND\r\n", true, {"FIRST", "SECOND"}},
      {"LF only", "FIRST\nSECOND\n", true, {"FIRST", "SECOND"}},
      {"last line without an end", "FIRST\r\nSECOND", true, {"FIRST", "SECOND"}},
      {"third line empty", "ONE\r\nTWO\r\n\r\nFOUR\r\n", true, {"ONE", "TWO"}},
      {"63 characters stay whole", s63 + "\r\nNEXT\r\n", true, {s63, "NEXT"}},
      {"empty file", "", true, {}},
      {"no file", "", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removed before each case, so the "no file" case really has no file and the others start
    // fresh.
    fs::remove("data/ed.txt");
    if (c.present) std::ofstream("data/ed.txt", std::ios::binary) << c.content;
    // The nonzero fill makes stale bytes fail the string checks. Setting the count to 99 makes
    // sure LoadEndingText writes the count even when it is zero.
    std::memset(gEndingText, 0x55, sizeof gEndingText);
    gSceneScratch1 = 99;
    LoadEndingText();
    // The line count is kept in gSceneScratch1 as a short.
    ASSERT_EQ(gSceneScratch1, static_cast<short>(c.lines.size()));
    for (size_t i = 0; i < c.lines.size(); i++) EXPECT_STREQ(gEndingText[i], c.lines[i].c_str()) << "line " << i;
  }
  // 70 lines: the first 64.
  fs::remove("data/ed.txt");
  std::ofstream("data/ed.txt", std::ios::binary) << seventy;
  LoadEndingText();
  EXPECT_EQ(gSceneScratch1, 64);
  EXPECT_STREQ(gEndingText[63], "LINE 63");
}

// A line longer than 63 characters reads as two (the first 63, then the rest).
TEST(EndingText, ALongerLineIsReadAsTwo) {
  const TempDir dir("korvanex_ending_long");
  WorkingFolder folder(dir.path);
  // 63 'B's followed by "CDEFGHI" is 70 characters. It splits into a 63-character line and a
  // 7-character line, and then "NEXT" follows as a third line.
  std::ofstream("data/ed.txt", std::ios::binary) << std::string(63, 'B') << "CDEFGHI\r\nNEXT\r\n";
  LoadEndingText();
  ASSERT_EQ(gSceneScratch1, 3);
  EXPECT_STREQ(gEndingText[0], std::string(63, 'B').c_str());
  EXPECT_STREQ(gEndingText[1], "CDEFGHI");
  EXPECT_STREQ(gEndingText[2], "NEXT");
}

}  // namespace
