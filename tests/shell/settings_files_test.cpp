// The Option/ files and screenshots, each test in its own temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/input.h"
#include "core/sound.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "shell/lifetimes.h"
#include "shell/power_on.h"
#include "shell/settings_files.h"
#include "shell/title_menu.h"
#include "tests/support/cut_off_save.h"
#include "tests/support/scratch_folder.h"

namespace {

// The default keys in the order of the files confKey0 to confKey9.
struct DefaultKey {
  Action action;
  // The key code the file's action gets when no usable file is there.
  int code;
};
// Indexed by the N in confKeyN. The action order here differs from the Action enum's order, so
// gKeyOfAction is looked up through each entry's action.
constexpr DefaultKey kDefaultKeysInFileOrder[10] = {
    {ActionLeft, 75},          // NUMPAD4
    {ActionRight, 77},         // NUMPAD6
    {ActionUp, 72},            // NUMPAD8
    {ActionDown, 80},          // NUMPAD2
    {ActionShot, 44},          // Z
    {ActionChargeWeapon, 45},  // X
    {ActionWeaponChange, 46},  // C
    {ActionScreenShot, 25},    // P
    {ActionBackToTitle, 19},   // R
    {ActionPause, 16},         // Q
};

void WriteText(const std::string& path, const std::string& text) {
  // Binary mode writes "\r\n" byte for byte. The ASSERT below can only return from this void
  // helper, so the test itself goes on.
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

bool Exists(const std::string& path) {
  struct stat info;
  // stat is true for a folder as well as a file, and it follows links.
  return stat(path.c_str(), &info) == 0;
}

std::string ReadText(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  // Returns a marker, not "", so an absent file never compares equal to an expected empty text.
  if (file == nullptr) return "<missing>";
  std::string text;
  char buffer[256];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  std::fclose(file);
  return text;
}

long FileSize(const std::string& path) {
  struct stat info;
  // Returns -1 when stat fails, which no real file size can equal.
  return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

int CountLines(const std::string& text) {
  int lines = 0;
  // Counts '\n' only, so a message that does not end in a newline counts one line short.
  for (char c : text) lines += c == '\n';
  return lines;
}

class SettingsFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    // Each test works in a fresh folder with an empty Option/.
    ASSERT_TRUE(folder_.Enter("korvanex_settings"));
    ASSERT_EQ(mkdir("Option", 0755), 0);
    // Settings-file state is reset before the globals, so nothing recorded in an earlier test
    // affects this one.
    ResetSettingsFilesAtPowerOn();
    ResetToPowerOn();
  }

  void TearDown() override {
    // Undoes the per-session file state before leaving the folder, then puts the menu, demo and
    // button globals back for the next test.
    ResetFileOpenAtPowerOn();
    ResetSettingsFilesAtPowerOn();
    folder_.Leave();
    gMenuPage = MenuPageTop;
    gMenuCursor[MenuPageTop] = 0;
    gDemoActive = 0;
    for (int& counter : gButtonCounters) counter = 0;
  }

  // Everything these files set holds 0 at power-on.
  static void ResetToPowerOn() {
    gSoundEffectVolume = 0;
    gMusicVolume = 0;
    for (int& bit : gPadButtonOfAction) bit = 0;
    for (int& key : gKeyOfAction) key = 0;
    for (int& score : gHighScores) score = 0;
    for (short& progress : gStageProgress) progress = 0;
    gScreenshotCounter = 0;
    gMenuPage = MenuPageTop;
    // The high-score and progress saves look at this cursor and skip practice games, so normal
    // mode is the default here.
    gMenuCursor[MenuPageTop] = GameModeNormal;
    gDemoActive = 0;
    for (int& counter : gButtonCounters) counter = 0;
  }

  static void ExpectDefaultAssignments() {
    // Pad defaults: shot 4, charge 5, weapon change 6, screenshot 8.
    EXPECT_EQ(gPadButtonOfAction[ActionShot], 4);
    EXPECT_EQ(gPadButtonOfAction[ActionChargeWeapon], 5);
    EXPECT_EQ(gPadButtonOfAction[ActionWeaponChange], 6);
    EXPECT_EQ(gPadButtonOfAction[ActionScreenShot], 8);
    for (const DefaultKey& key : kDefaultKeysInFileOrder) {
      EXPECT_EQ(gKeyOfAction[key.action], key.code) << "action " << key.action;
    }
  }

  // A valid, non-default set of assignment files.
  static void WriteCustomAssignments() {
    // The pad values are written to conf0 to conf3, which are shot, charge, weapon change and
    // screenshot. confKeyN holds 2 + N. So, for example, the shot key (confKey4) reads 6 and the
    // charge key (confKey5) reads 7.
    const int pads[4] = {9, 7, 11, 10};
    for (int i = 0; i < 4; i++) WriteText("Option/conf" + std::to_string(i) + ".dat", std::to_string(pads[i]) + "\r\n");
    for (int i = 0; i < 10; i++) WriteText("Option/confKey" + std::to_string(i) + ".dat", std::to_string(2 + i) + "\r\n");
  }

  FreshWorkingFolder folder_;
};

TEST_F(SettingsFilesTest, FirstRunWithoutFiles) {
  // With no Option files, volumes keep their power-on 0, bindings take their defaults and progress
  // starts at stage 1.
  LoadConfigFiles();
  LoadHighScores();
  LoadStageProgress();
  LoadScreenshotCounter();
  EXPECT_EQ(gSoundEffectVolume, 0);
  EXPECT_EQ(gMusicVolume, 0);
  ExpectDefaultAssignments();
  for (int d = 0; d < 4; d++) {
    EXPECT_EQ(gHighScores[d], 0);
    // Progress defaults to 1, not 0.
    EXPECT_EQ(gStageProgress[d], 1);
  }
  EXPECT_EQ(gScreenshotCounter, 0);
}

TEST_F(SettingsFilesTest, ConfigRoundTripInFileOrder) {
  gSoundEffectVolume = 75;
  gMusicVolume = 25;
  gPadButtonOfAction[ActionShot] = 7;
  gPadButtonOfAction[ActionChargeWeapon] = 11;
  gPadButtonOfAction[ActionWeaponChange] = 4;
  gPadButtonOfAction[ActionScreenShot] = 9;
  for (int a = 0; a < 10; a++) gKeyOfAction[a] = 30 + a;  // by Action: left 30, up 31, right 32, down 33, ...
  SaveConfigFiles();

  // In file order confKey1 is right and confKey2 is up. That is why they hold 32 and 31: in Action
  // order, up comes before right.
  const struct {
    const char* path;
    const char* text;
  } expected[] = {
      {"Option/volumese.dat", "75\r\n"}, {"Option/volumemusic.dat", "25\r\n"}, {"Option/conf0.dat", "7\r\n"},
      {"Option/conf1.dat", "11\r\n"},    {"Option/conf2.dat", "4\r\n"},        {"Option/conf3.dat", "9\r\n"},
      {"Option/confKey0.dat", "30\r\n"}, {"Option/confKey1.dat", "32\r\n"},    {"Option/confKey2.dat", "31\r\n"},
      {"Option/confKey3.dat", "33\r\n"}, {"Option/confKey4.dat", "34\r\n"},    {"Option/confKey5.dat", "35\r\n"},
      {"Option/confKey6.dat", "36\r\n"}, {"Option/confKey7.dat", "37\r\n"},    {"Option/confKey8.dat", "38\r\n"},
      {"Option/confKey9.dat", "39\r\n"},
  };
  for (const auto& file : expected) EXPECT_EQ(ReadText(file.path), file.text) << file.path;
  // The save writes exactly 4 pad files and 10 key files, and nothing past them.
  EXPECT_FALSE(Exists("Option/conf4.dat"));
  EXPECT_FALSE(Exists("Option/confKey10.dat"));

  // Clearing to power-on values first makes sure every value below came from the files.
  ResetToPowerOn();
  LoadConfigFiles();
  EXPECT_EQ(gSoundEffectVolume, 75);
  EXPECT_EQ(gMusicVolume, 25);
  EXPECT_EQ(gPadButtonOfAction[ActionShot], 7);
  EXPECT_EQ(gPadButtonOfAction[ActionChargeWeapon], 11);
  EXPECT_EQ(gPadButtonOfAction[ActionWeaponChange], 4);
  EXPECT_EQ(gPadButtonOfAction[ActionScreenShot], 9);
  for (int a = 0; a < 10; a++) EXPECT_EQ(gKeyOfAction[a], 30 + a) << "action " << a;
}

TEST_F(SettingsFilesTest, NumberReadingAndVolumeClamping) {
  const struct {
    const char* text;
    int expected;  // -1: the value stays as it was (50)
  } cases[] = {
      {"25", 25},         {"25\r\n", 25},     {" \t\r\n 50 junk", 50}, {"+75\r\n", 75},    {"100x", 100},
      {"abc", -1},        {"", -1},           {"-", -1},               {"- 5", -1},        {"x25", -1},
      {"150", 100},       {"-20", 0},         {"99999999999999999999999999", 100},     {"-99999999999999999999", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
    WriteText("Option/volumese.dat", c.text);
    // Set to 50 before each read, so "value kept" shows up as 50.
    gSoundEffectVolume = 50;
    LoadConfigFiles();
    EXPECT_EQ(gSoundEffectVolume, c.expected < 0 ? 50 : c.expected);
  }
}

TEST_F(SettingsFilesTest, EqualShotAndChargeButtonsMeanDefaults) {
  WriteCustomAssignments();
  // conf0 also holds 9, so shot and charge share a pad button, and every binding goes back to its
  // default.
  WriteText("Option/conf1.dat", "9\r\n");  // the same as conf0
  WriteText("Option/volumemusic.dat", "50\r\n");
  LoadConfigFiles();
  ExpectDefaultAssignments();
  // The volumes are still read from their files even though the bindings went back to defaults.
  EXPECT_EQ(gMusicVolume, 50);

  // While the two are equal the config page's RETURN writes nothing.
  for (const std::filesystem::directory_entry& file : std::filesystem::directory_iterator("Option")) {
    // Empties Option/, so anything found afterwards was written by the save below.
    std::filesystem::remove(file.path());
  }
  // Shot and charge set equal in memory, so the save must write no file at all, volumes included.
  gPadButtonOfAction[ActionChargeWeapon] = gPadButtonOfAction[ActionShot];
  SaveConfigFiles();
  EXPECT_FALSE(Exists("Option/volumese.dat"));
  EXPECT_FALSE(Exists("Option/conf0.dat"));
}

// Each assignment file stands on its own: one that gives no usable value
// (missing, empty, no number, unreadable, out of the range the counters are
// indexed by) gives its action the default, and the others keep theirs.
TEST_F(SettingsFilesTest, UnusableAssignmentFileGivesOnlyItsActionTheDefault) {
  // Missing removes the file. Folder puts a directory at its path, which cannot be read as a file.
  // Text writes the given text.
  enum Content { Missing, Folder, Text };
  const struct {
    const char* path;
    Content content;
    const char* text;
    int action;
    bool pad;
    int expected;
  } cases[] = {
      {"Option/confKey4.dat", Text, "", ActionShot, false, 44},
      {"Option/confKey4.dat", Text, "\r\n", ActionShot, false, 44},
      {"Option/confKey4.dat", Missing, "", ActionShot, false, 44},
      {"Option/confKey4.dat", Folder, "", ActionShot, false, 44},
      {"Option/confKey8.dat", Text, "R", ActionBackToTitle, false, 19},
      {"Option/confKey0.dat", Text, "256", ActionLeft, false, 75},
      {"Option/confKey9.dat", Text, "-3", ActionPause, false, 16},
      {"Option/confKey5.dat", Text, "-99999999999999", ActionChargeWeapon, false, 45},
      {"Option/confKey7.dat", Text, "255", ActionScreenShot, false, 255},
      {"Option/confKey8.dat", Text, "0", ActionBackToTitle, false, 0},
      {"Option/conf2.dat", Text, "", ActionWeaponChange, true, 6},
      {"Option/conf3.dat", Missing, "", ActionScreenShot, true, 8},
      {"Option/conf3.dat", Text, "16", ActionScreenShot, true, 8},
      {"Option/conf2.dat", Text, "99999999999999", ActionWeaponChange, true, 6},
      {"Option/conf2.dat", Text, "0", ActionWeaponChange, true, 0},
      {"Option/conf3.dat", Text, "15", ActionScreenShot, true, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.path << " \"" << c.text << '"' << (c.content == Missing ? " missing" : "")
                                    << (c.content == Folder ? " a folder" : ""));
    // Each case rewrites the whole custom set, so one case's file cannot leak into the next.
    ResetToPowerOn();
    WriteCustomAssignments();
    WriteText("Option/volumese.dat", "25\r\n");
    // The path is removed first, so the Folder case can create a directory under that name.
    std::filesystem::remove(c.path);
    if (c.content == Folder) std::filesystem::create_directory(c.path);
    if (c.content == Text) WriteText(c.path, c.text);
    LoadConfigFiles();
    // The path is removed again after the load, because WriteText could not later overwrite a
    // directory left at this path.
    std::filesystem::remove(c.path);
    EXPECT_EQ(c.pad ? gPadButtonOfAction[c.action] : gKeyOfAction[c.action], c.expected);
    // The rest keep the files' values (pads 9, 7, 11, 10; keys 2 to 11 in file order).
    EXPECT_EQ(gPadButtonOfAction[ActionShot], 9);
    // The charge key is skipped only when it is the key under test, and the same goes for the shot
    // key and the screenshot pad below.
    if (c.action != ActionChargeWeapon || c.pad) {
      EXPECT_EQ(gKeyOfAction[ActionChargeWeapon], 7);
    }
    if (c.action != ActionShot || c.pad) {
      EXPECT_EQ(gKeyOfAction[ActionShot], 6);
    }
    if (c.action != ActionScreenShot || !c.pad) {
      EXPECT_EQ(gPadButtonOfAction[ActionScreenShot], 10);
    }
    EXPECT_EQ(gSoundEffectVolume, 25);
  }
  // A default that meets the other shot or charge button still means all defaults.
  ResetToPowerOn();
  WriteCustomAssignments();
  // An empty conf0 gives the shot pad its default, 4, which equals conf1's 4. The
  // defaults-on-equal rule then applies to every binding.
  WriteText("Option/conf1.dat", "4\r\n");
  WriteText("Option/conf0.dat", "");
  LoadConfigFiles();
  ExpectDefaultAssignments();
}

// A save cut off part way (a full disk) keeps the old file whole, leaves
// nothing else behind, and names the file and the system's reason.
TEST_F(SettingsFilesTest, CutOffSaveKeepsTheOldFile) {
  const struct {
    const char* name;
    // Each entry sets a value whose saved text is longer than two bytes, so every save runs into
    // the size limit.
    bool (*save)();
    const char* file;
  } saves[] = {
      {"settings",
       [] {
         gSoundEffectVolume = 75;
         gPadButtonOfAction[ActionShot] = 4;
         gPadButtonOfAction[ActionChargeWeapon] = 5;
         SaveConfigFiles();
         return true;
       },
       "Option/volumese.dat"},
      {"high score",
       [] {
         gHighScores[DifficultyNormal] = 4321000;
         SaveHighScore(DifficultyNormal);
         return true;
       },
       "Option/score_normal.dat"},
      {"progress",
       [] {
         SaveStageProgress(DifficultyNormal, 4);
         return true;
       },
       "Option/start1.dat"},
      {"screenshot counter",
       [] {
         gScreenshotCounter = 12;
         SaveScreenshotCounter();
         return true;
       },
       "Option/savess.dat"},
  };
  // The log must contain the system's text for EFBIG, the error a write past a file size limit
  // reports.
  const std::string reason = std::strerror(EFBIG);
  for (const auto& s : saves) {
    SCOPED_TRACE(s.name);
    std::filesystem::remove_all("Option");
    std::filesystem::create_directory("Option");
    // An old value is written before the limit applies. After the failed save it must be there
    // unchanged.
    WriteText(s.file, "3\r\n");
    // Two bytes: every new value is longer.
    const CutOffSave result = RunSaveCutOff({.fileSizeLimit = 2}, s.save);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(ReadText(s.file), "3\r\n");
    int files = 0;
    // Exactly one entry in Option/: no partial or temporary file may stay beside the old one.
    for (const auto& entry : std::filesystem::directory_iterator("Option")) files += entry.exists();
    EXPECT_EQ(files, 1) << "a cut-off file was left behind";
    EXPECT_EQ(CountLines(result.log), 1) << result.log;
    EXPECT_NE(result.log.find(s.file), std::string::npos) << result.log;
    EXPECT_NE(result.log.find(reason), std::string::npos) << result.log;
  }
}

// A save replaces a link in Option/ rather than writing to where it points.
TEST_F(SettingsFilesTest, SaveReplacesALinkNotItsTarget) {
  WriteText("elsewhere.dat", "7\r\n");
  // The link's target is relative to Option/, so it points at elsewhere.dat in the working folder.
  std::filesystem::create_symlink("../elsewhere.dat", "Option/score_hard.dat");
  gHighScores[DifficultyHard] = 900;
  SaveHighScore(DifficultyHard);
  // After the save the path is a plain file holding the new score, and the file the link pointed
  // at still holds 7.
  EXPECT_FALSE(std::filesystem::is_symlink("Option/score_hard.dat"));
  EXPECT_EQ(ReadText("Option/score_hard.dat"), "900\r\n");
  EXPECT_EQ(ReadText("elsewhere.dat"), "7\r\n");
}

TEST_F(SettingsFilesTest, HighScoresReadSavedOnlyByANormalGame) {
  WriteText("Option/score_easy.dat", "12345\r\n");
  WriteText("Option/score_normal.dat", "-7\r\n");
  WriteText("Option/score_hard.dat", "lots");
  WriteText("Option/score_insane.dat", "99999999999999999");
  // Reading a score: a negative value or one with no digits gives 0, and a value past the int
  // range saturates to INT_MAX.
  LoadHighScores();
  EXPECT_EQ(gHighScores[DifficultyEasy], 12345);
  EXPECT_EQ(gHighScores[DifficultyNormal], 0);
  EXPECT_EQ(gHighScores[DifficultyHard], 0);
  EXPECT_EQ(gHighScores[DifficultyInsane], INT_MAX);

  gHighScores[DifficultyHard] = 4321000;
  // A practice game and a demo must both leave the file as it is, so it still reads "lots".
  gMenuCursor[MenuPageTop] = GameModePractice;
  SaveHighScore(DifficultyHard);
  gMenuCursor[MenuPageTop] = GameModeNormal;
  gDemoActive = 1;
  SaveHighScore(DifficultyHard);
  gDemoActive = 0;
  EXPECT_EQ(ReadText("Option/score_hard.dat"), "lots");
  // 4 and -1 are outside the four difficulties. Afterwards a valid save still works, and the easy
  // file is untouched.
  SaveHighScore(4);
  SaveHighScore(-1);
  SaveHighScore(DifficultyHard);
  EXPECT_EQ(ReadText("Option/score_hard.dat"), "4321000\r\n");
  EXPECT_EQ(ReadText("Option/score_easy.dat"), "12345\r\n");
}

TEST_F(SettingsFilesTest, StageProgressClampedAndOnlyRaised) {
  WriteText("Option/start0.dat", "5");
  WriteText("Option/start1.dat", "9\r\n");
  WriteText("Option/start2.dat", "-3\r\n");
  WriteText("Option/start3.dat", "0");
  // Loaded progress is clamped to 1..7: 9 becomes 7, while -3 and 0 become 1.
  LoadStageProgress();
  EXPECT_EQ(gStageProgress[0], 5);
  EXPECT_EQ(gStageProgress[1], 7);
  EXPECT_EQ(gStageProgress[2], 1);
  EXPECT_EQ(gStageProgress[3], 1);

  SaveStageProgress(DifficultyEasy, 4);  // lower: kept
  SaveStageProgress(DifficultyEasy, 5);  // equal: kept
  // The file still has no CR LF, which shows that neither call rewrote it.
  EXPECT_EQ(ReadText("Option/start0.dat"), "5");
  // Stage 8 (above 7), stage 0, difficulty 5 and a practice game are all refused. Hard progress
  // stays at its clamped 1, and its file keeps "-3".
  SaveStageProgress(DifficultyHard, 8);
  SaveStageProgress(DifficultyHard, 0);
  SaveStageProgress(5, 3);
  gMenuCursor[MenuPageTop] = GameModePractice;
  SaveStageProgress(DifficultyHard, 4);
  gMenuCursor[MenuPageTop] = GameModeNormal;
  EXPECT_EQ(gStageProgress[2], 1);
  EXPECT_EQ(ReadText("Option/start2.dat"), "-3\r\n");
  // A raise is compared with the clamped value in memory (1), not with the file's -3, so 4 is
  // saved.
  SaveStageProgress(DifficultyHard, 4);
  EXPECT_EQ(gStageProgress[2], 4);
  EXPECT_EQ(ReadText("Option/start2.dat"), "4\r\n");
  SaveStageProgress(DifficultyEasy, 7);
  EXPECT_EQ(ReadText("Option/start0.dat"), "7\r\n");
}

TEST_F(SettingsFilesTest, UnwritableFolderGivesOneLinePerSave) {
  for (bool folderIsAFile : {false, true}) {
    SCOPED_TRACE(folderIsAFile ? "Option is a regular file" : "no Option folder");
    ResetToPowerOn();
    std::filesystem::remove_all("Option");
    // Option as a regular file is the second way Option/ cannot be written into.
    if (folderIsAFile) WriteText("Option", "not a folder");

    LoadConfigFiles();
    LoadStageProgress();
    // With nothing readable, loads give defaults and progress 1.
    ExpectDefaultAssignments();
    EXPECT_EQ(gStageProgress[0], 1);

    const struct {
      const char* name;
      void (*save)();
      const char* file;
    } saves[] = {
        {"settings", [] { SaveConfigFiles(); }, "Option/volumese.dat"},
        {"high score", [] { SaveHighScore(DifficultyNormal); }, "Option/score_normal.dat"},
        {"progress", [] { SaveStageProgress(DifficultyNormal, 3); }, "Option/start1.dat"},
        {"screenshot counter", [] { SaveScreenshotCounter(); }, "Option/savess.dat"},
    };
    for (const auto& s : saves) {
      SCOPED_TRACE(s.name);
      testing::internal::CaptureStderr();
      s.save();
      const std::string message = testing::internal::GetCapturedStderr();
      // One stderr line per failed save, naming the file it could not write.
      EXPECT_EQ(CountLines(message), 1) << message;
      EXPECT_NE(message.find(s.file), std::string::npos) << message;
    }
    // The game goes on with the raised value.
    EXPECT_EQ(gStageProgress[DifficultyNormal], 3);
  }
}

// A file that is there but cannot be read (here an I/O error on its read)
// is said in a line and its default is played; a save of that session
// that would write over it is refused with a line naming it, and the next
// start reads the player's value again. A missing file says nothing.
TEST_F(SettingsFilesTest, AFileThatCannotBeReadIsNeverWrittenOverInThatSession) {
  // Reads every Option file into a list to compare before and after. A missing file reads as the
  // "<missing>" marker.
  const auto OptionTexts = [] {
    std::vector<std::string> texts;
    for (const char* name : gOptionFileNames) texts.push_back(ReadText(name));
    return texts;
  };
  const std::string ioError = std::strerror(EIO);
  const struct {
    const char* name;
    const char* file;  // the one that cannot be read
    void (*load)();
    // The index follows the load's read order. From the cases, LoadConfigFiles reads volumemusic
    // second (1) and conf1 fourth (3).
    int read;  // which file that load reads it as, from 0
    void (*changeAndSave)();
    bool (*playsDefault)();
    bool (*playsPlayersValue)();
  } cases[] = {
      // conf0 holds 5, conf1's default: with conf1 unread, shot and charge
      // share a button and every binding goes back to its default.
      {"a pad file", "Option/conf1.dat", [] { LoadConfigFiles(); }, 3,
       [] {
         gMusicVolume = 40;
         SaveConfigFiles();
       },
       [] { return gPadButtonOfAction[ActionShot] == 4 && gKeyOfAction[ActionShot] == 44; },
       [] {
         // With every file read, conf0 gives shot 5, conf1 gives charge 4, and confKey4 gives the
         // shot key 6.
         return gPadButtonOfAction[ActionShot] == 5 && gPadButtonOfAction[ActionChargeWeapon] == 4 &&
                gKeyOfAction[ActionShot] == 6;
       }},
      {"a volume", "Option/volumemusic.dat", [] { LoadConfigFiles(); }, 1,
       [] {
         gSoundEffectVolume = 10;
         SaveConfigFiles();
       },
       [] { return gMusicVolume == 0; }, [] { return gMusicVolume == 70; }},
      {"a high score", "Option/score_normal.dat", [] { LoadHighScores(); }, 1,
       [] {
         gHighScores[DifficultyNormal] = 500;
         SaveHighScore(DifficultyNormal);
       },
       [] { return gHighScores[DifficultyNormal] == 0; }, [] { return gHighScores[DifficultyNormal] == 12345; }},
      {"stage progress", "Option/start1.dat", [] { LoadStageProgress(); }, 1,
       [] { SaveStageProgress(DifficultyNormal, 7); }, [] { return gStageProgress[DifficultyNormal] == 1; },
       [] { return gStageProgress[DifficultyNormal] == 6; }},
      {"the screenshot counter", "Option/savess.dat", [] { LoadScreenshotCounter(); }, 0,
       [] {
         gScreenshotCounter = 43;
         SaveScreenshotCounter();
       },
       [] { return gScreenshotCounter == 0; },
       [] { return gScreenshotCounter == 42; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all("Option");
    ASSERT_EQ(mkdir("Option", 0755), 0);
    ResetSettingsFilesAtPowerOn();
    ResetToPowerOn();
    // Every Option file gets a readable, non-default value, so any save that wrote would change
    // some text.
    WriteText("Option/volumese.dat", "30\r\n");
    WriteText("Option/volumemusic.dat", "70\r\n");
    const int pads[4] = {5, 4, 11, 10};
    for (int i = 0; i < 4; i++) WriteText("Option/conf" + std::to_string(i) + ".dat", std::to_string(pads[i]) + "\r\n");
    for (int i = 0; i < 10; i++) WriteText("Option/confKey" + std::to_string(i) + ".dat", std::to_string(2 + i) + "\r\n");
    for (const char* name : {"easy", "normal", "hard", "insane"}) {
      WriteText("Option/score_" + std::string(name) + ".dat", "12345\r\n");
    }
    for (int d = 0; d < 4; d++) WriteText("Option/start" + std::to_string(d) + ".dat", "6\r\n");
    WriteText("Option/savess.dat", "42\r\n");
    const std::vector<std::string> before = OptionTexts();

    // Makes the read at index c.read fail once with EIO. The call with zeros after the load turns
    // this off.
    FailDiskOperations(DiskFileRead, c.read, 1, EIO);
    testing::internal::CaptureStderr();
    c.load();
    std::string log = testing::internal::GetCapturedStderr();
    FailDiskOperations(DiskFileRead, 0, 0, 0);
    EXPECT_EQ(CountLines(log), 1) << log;
    EXPECT_NE(log.find("cannot read \"" + std::string(c.file) + "\": " + ioError), std::string::npos) << log;
    // With conf1 unread, its default 5 meets conf0's 5, and the pad case falls back to all
    // defaults: shot pad 4, shot key 44.
    EXPECT_TRUE(c.playsDefault());

    testing::internal::CaptureStderr();
    c.changeAndSave();
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountLines(log), 1) << log;
    EXPECT_NE(log.find("not saving"), std::string::npos) << log;
    EXPECT_NE(log.find('"' + std::string(c.file) + "\": " + ioError), std::string::npos) << log;
    // Every file is unchanged, including ones whose values the refused save had changed (the
    // volumes in the pad and volume cases).
    EXPECT_EQ(OptionTexts(), before);

    // The next start reads it, and saves over it again.
    ResetSettingsFilesAtPowerOn();
    ResetToPowerOn();
    testing::internal::CaptureStderr();
    c.load();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(c.playsPlayersValue());
    testing::internal::CaptureStderr();
    c.changeAndSave();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(OptionTexts(), before);
  }

  // Missing files say nothing, and are written by the saves.
  std::filesystem::remove_all("Option");
  ASSERT_EQ(mkdir("Option", 0755), 0);
  ResetSettingsFilesAtPowerOn();
  ResetToPowerOn();
  testing::internal::CaptureStderr();
  // With no files at all, each load is quiet, and each save writes its file.
  for (const auto& c : cases) {
    c.load();
    c.changeAndSave();
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  for (const auto& c : cases) EXPECT_TRUE(Exists(c.file)) << c.file;
}

// The folders the game saves in, made at a start that holds the guard
// (a game started in a folder beside its data/), and nothing else: what is
// there stays, and what cannot be made is said in one line.
TEST_F(SettingsFilesTest, AGuardedStartMakesTheMissingFoldersAndNothingElse) {
  // Nothing empties the three folders. SomeFolders leaves Option/ and replay/hard with a file in
  // each. FilesInTheWay puts plain files at ScreenShots and replay.
  enum Before { Nothing, SomeFolders, FilesInTheWay };
  const struct {
    const char* name;
    Before before;
    bool guarded;
    std::vector<std::string> after;  // every name below the working folder
    std::vector<std::string> named;  // the folders the line names
  } cases[] = {
      {"no folder", Nothing, true,
       {"Option", "ScreenShots", "replay", "replay/easy", "replay/hard", "replay/insane", "replay/normal"}, {}},
      {"some folders", SomeFolders, true,
       {"Option", "Option/score_easy.dat", "ScreenShots", "replay", "replay/easy", "replay/hard",
        "replay/hard/hard_000000001.rpy", "replay/insane", "replay/normal"},
       {}},
      {"files in the way", FilesInTheWay, true, {"Option", "ScreenShots", "replay"}, {"ScreenShots", "replay"}},
      {"no folder, without the guard", Nothing, false, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the three names, so each case starts from the state set up below.
    for (const char* name : {"Option", "ScreenShots", "replay"}) std::filesystem::remove_all(name);
    if (c.before == SomeFolders) {
      ASSERT_TRUE(std::filesystem::create_directories("replay/hard"));
      ASSERT_EQ(mkdir("Option", 0755), 0);
      WriteText("Option/score_easy.dat", "12345\r\n");
      WriteText("replay/hard/hard_000000001.rpy", "");
    } else if (c.before == FilesInTheWay) {
      WriteText("ScreenShots", "a file");
      WriteText("replay", "a file");
    }
    // True makes this start run without the guard. It is turned back off right after.
    HeadlessLoseInstanceGuard(!c.guarded);
    testing::internal::CaptureStderr();
    InitPowerOnDefaults();
    const std::string log = testing::internal::GetCapturedStderr();
    HeadlessLoseInstanceGuard(false);

    std::vector<std::string> after;
    // Lists every file and folder under the working folder, sorted, so extra or missing entries
    // show up in the comparison.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
      after.push_back(entry.path().lexically_relative(".").string());
    }
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, c.after);
    if (c.named.empty()) {
      EXPECT_EQ(log, "");
    } else {
      EXPECT_EQ(CountLines(log), 1) << log;
      for (const std::string& folder : c.named) EXPECT_NE(log.find('"' + folder + '"'), std::string::npos) << log;
      // When replay is a file its subfolders are never tried, so the line must not name any
      // replay/ path.
      EXPECT_EQ(log.find("replay/"), std::string::npos) << log;
    }
    if (c.before == FilesInTheWay) {
      // The file that was in the way is left as it was.
      EXPECT_EQ(ReadText("replay"), "a file");
    }
  }
}

class ScreenshotTest : public SettingsFilesTest {
 protected:
  void SetUp() override {
    SettingsFilesTest::SetUp();
    // Adds the screenshot folder and puts the screenshot action on pad button 8.
    ASSERT_EQ(mkdir("ScreenShots", 0755), 0);
    gPadButtonOfAction[ActionScreenShot] = 8;
  }
};

TEST_F(ScreenshotTest, PressSavesTheNextNumberAndTheCounterAtOnce) {
  // A counter of 1 is a fresh press, and 2 (below) is a held button, which takes no screenshot.
  gButtonCounters[8] = 1;
  TakeScreenshotOnRequest();
  // 921654 bytes is a 54-byte header plus 640 * 480 pixels * 3 bytes.
  EXPECT_EQ(FileSize("ScreenShots/SS0000.bmp"), 921654);
  EXPECT_EQ(gScreenshotCounter, 1);
  EXPECT_EQ(ReadText("Option/savess.dat"), "1\r\n");

  // Held, not pressed: nothing.
  gButtonCounters[8] = 2;
  TakeScreenshotOnRequest();
  EXPECT_FALSE(Exists("ScreenShots/SS0001.bmp"));

  // Numbers beyond four digits keep all their digits.
  gScreenshotCounter = 12345;
  gButtonCounters[8] = 1;
  // Counter 12345 gives SS12345.bmp, and the counter file is saved at once as 12346.
  TakeScreenshotOnRequest();
  EXPECT_TRUE(Exists("ScreenShots/SS12345.bmp"));
  EXPECT_EQ(ReadText("Option/savess.dat"), "12346\r\n");

  // A run killed now starts the next one after the last screenshot.
  gScreenshotCounter = 0;
  // Reloading reads the value saved with the last screenshot.
  LoadScreenshotCounter();
  EXPECT_EQ(gScreenshotCounter, 12346);
}

// Without a counter file, or with one behind the files already there, a
// screenshot takes the next free number instead of replacing a file.
TEST_F(ScreenshotTest, NeverReplacesAnExistingFile) {
  for (const char* name : {"ScreenShots/SS0000.bmp", "ScreenShots/SS0001.bmp", "ScreenShots/SS0003.bmp"}) {
    WriteText(name, "old");
  }
  // With no counter file the counter starts at 0. The first shot skips the existing 0 and 1 and
  // takes 2, and the second skips 3 and takes 4.
  LoadScreenshotCounter();
  gButtonCounters[8] = 1;
  TakeScreenshotOnRequest();
  EXPECT_EQ(FileSize("ScreenShots/SS0002.bmp"), 921654);
  EXPECT_EQ(gScreenshotCounter, 3);
  TakeScreenshotOnRequest();
  EXPECT_EQ(FileSize("ScreenShots/SS0004.bmp"), 921654);
  EXPECT_EQ(gScreenshotCounter, 5);
  EXPECT_EQ(ReadText("Option/savess.dat"), "5\r\n");
  for (const char* name : {"ScreenShots/SS0000.bmp", "ScreenShots/SS0001.bmp", "ScreenShots/SS0003.bmp"}) {
    EXPECT_EQ(ReadText(name), "old") << name;
  }
}

TEST_F(ScreenshotTest, FileHoldsThePictureDrawnSoFar) {
  // Starts a fresh headless kit, so the back buffer holds only what is drawn below.
  HeadlessReset();
  ASSERT_EQ(InitializeKit(), 0);
  ASSERT_EQ(ClearDrawTarget(nullptr), 0);
  DrawRectangle(0, 0, 640, 480, MakeColor(10, 20, 30), 1);
  DrawRectangle(100, 50, 300, 200, MakeColor(255, 0, 128), 1);
  // One-pixel rectangles at the bottom-right and top-left corners make a flipped row or column
  // order show up as mismatches.
  DrawRectangle(639, 479, 640, 480, MakeColor(1, 2, 3), 1);
  DrawRectangle(0, 0, 1, 1, MakeColor(200, 150, 100), 1);
  gButtonCounters[8] = 1;
  TakeScreenshotOnRequest();

  FILE* file = std::fopen("ScreenShots/SS0000.bmp", "rb");
  ASSERT_NE(file, nullptr);
  std::vector<unsigned char> bytes(1000000);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
  std::fclose(file);
  ASSERT_EQ(bytes.size(), 921654u);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  EXPECT_EQ(bytes[28], 24);  // bits per pixel
  // The pixel data offset is a little-endian 32-bit value in bytes 10 to 13.
  const unsigned offset = bytes[10] | bytes[11] << 8 | bytes[12] << 16 | static_cast<unsigned>(bytes[13]) << 24;
  ASSERT_EQ(offset, 54u);
  const uint32_t* picture = HeadlessBackBuffer();
  ASSERT_NE(picture, nullptr);
  int mismatches = 0;
  for (int y = 0; y < 480; y++) {
    for (int x = 0; x < 640; x++) {
      // Rows bottom-up, blue-green-red.
      const unsigned char* p = &bytes[offset + (479 - y) * 640 * 3 + x * 3];
      // Rebuilds RGB from the file's blue, green, red order and compares it with the low 24 bits
      // of the back buffer.
      const uint32_t rgb = static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
      mismatches += rgb != (picture[y * 640 + x] & 0xFFFFFF);
    }
  }
  EXPECT_EQ(mismatches, 0);
  // (200, 100) lies inside the second rectangle, so it reads 255, 0, 128 as 0xFF0080.
  EXPECT_EQ(HeadlessPixel(200, 100) & 0xFFFFFF, 0xFF0080u);
  ShutDownKit();
}

TEST_F(ScreenshotTest, NoScreenshotOnConfigPagesOrWhenTurnedOff) {
  gButtonCounters[8] = 1;
  // The config and sound pages both block screenshots, so the counter stays 0.
  gMenuPage = MenuPageConfig;
  TakeScreenshotOnRequest();
  gMenuPage = MenuPageSound;
  TakeScreenshotOnRequest();
  EXPECT_EQ(gScreenshotCounter, 0);

  gMenuPage = MenuPageTop;
  // A counter of -1 turns screenshots off. No file is written and the counter file keeps "-1".
  WriteText("Option/savess.dat", "-1\r\n");
  LoadScreenshotCounter();
  TakeScreenshotOnRequest();
  EXPECT_EQ(gScreenshotCounter, -1);
  EXPECT_FALSE(Exists("ScreenShots/SS0000.bmp"));
  EXPECT_FALSE(Exists("ScreenShots/SS-001.bmp"));
  EXPECT_EQ(ReadText("Option/savess.dat"), "-1\r\n");

  // The last number there is turns screenshots off instead of wrapping.
  gScreenshotCounter = INT_MAX;
  // INT_MAX is still used as a file number, and afterwards the counter becomes -1.
  TakeScreenshotOnRequest();
  EXPECT_TRUE(Exists("ScreenShots/SS2147483647.bmp"));
  EXPECT_EQ(gScreenshotCounter, -1);
}

TEST_F(ScreenshotTest, FollowsTheAssignedButton) {
  gPadButtonOfAction[ActionScreenShot] = 11;
  // Button 8 no longer counts once the action is on 11. Only a press of 11 takes the screenshot.
  gButtonCounters[8] = 1;
  TakeScreenshotOnRequest();
  EXPECT_EQ(gScreenshotCounter, 0);
  gButtonCounters[11] = 1;
  TakeScreenshotOnRequest();
  gButtonCounters[11] = 0;
  EXPECT_EQ(gScreenshotCounter, 1);
}

TEST_F(ScreenshotTest, MissingFolderStillAdvancesTheCounter) {
  std::filesystem::remove_all("ScreenShots");
  gScreenshotCounter = 7;
  gButtonCounters[8] = 1;
  testing::internal::CaptureStderr();
  // With no ScreenShots/ the write fails with one line naming SS0007.bmp, yet the counter moves to
  // 8 and is saved.
  TakeScreenshotOnRequest();
  const std::string message = testing::internal::GetCapturedStderr();
  EXPECT_EQ(CountLines(message), 1) << message;
  EXPECT_NE(message.find("ScreenShots/SS0007.bmp"), std::string::npos) << message;
  EXPECT_EQ(gScreenshotCounter, 8);
  EXPECT_EQ(ReadText("Option/savess.dat"), "8\r\n");
}

}  // namespace
