// What the fuzz targets of the game's other readers of outside data do with
// one input: put it where the game reads that kind of file, read it the way
// the game does, and use what was read the way the game does (draw it, play
// it, index with it). Shared with the test that replays every seed and
// every input that ever failed. The working folder is the caller's scratch
// folder; nothing outside it is touched.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/input.h"
#include "core/resources.h"
#include "core/sound.h"
#include "draw/stage_draw.h"
#include "engine/stage_script.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/mixer.h"
#include "shell/input_read.h"
#include "shell/replay.h"
#include "shell/settings_files.h"
#include "shell/title_menu.h"
#include "shell/weapon_select.h"

namespace fuzz_input {

inline void WriteWholeFile(const char* path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
}

// The folders the game expects in its working folder, the replay folder
// emptied.
inline void PrepareFolders() {
  for (const char* folder : {"data", "data/music", "Option", "replay", "replay/normal"}) mkdir(folder, 0700);
  if (DIR* dir = opendir("replay/normal")) {
    std::vector<std::string> names;
    for (const dirent* entry = readdir(dir); entry != nullptr; entry = readdir(dir)) {
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) names.push_back(entry->d_name);
    }
    closedir(dir);
    for (const std::string& name : names) unlink(("replay/normal/" + name).c_str());
  }
}

// Every run starts the same way: the kit up, the folders ready, and the
// input written where the game reads it (path null: nowhere yet).
inline void Begin(const char* path, const uint8_t* data, size_t size) {
  InitializeKit();
  PrepareFolders();
  if (path != nullptr) WriteWholeFile(path, data, size);
}

// The input cut at a separator byte into at most count parts.
inline std::vector<std::string> SplitInput(const uint8_t* data, size_t size, char separator, size_t count) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < size; i++) {
    if (data[i] == static_cast<uint8_t>(separator)) {
      if (parts.size() == count) break;
      parts.emplace_back();
    } else {
      parts.back() += static_cast<char>(data[i]);
    }
  }
  return parts;
}

}  // namespace fuzz_input

// A replay file: as it is (too short or too long is refused), then the same
// bytes at the length of a replay, played back from a stage's weapon
// choices at a position the input gives. Then the list: the input's lines
// become file names in replay/normal/ (a line whose first byte is even
// gets ".rpy"), scanned and drawn as the replay list.
inline void RunReplayFuzzInput(const uint8_t* data, size_t size) {
  using namespace fuzz_input;
  const char* path = "replay/normal/normal_000000001.rpy";
  Begin(path, data, size);
  LoadReplayFile(path);
  std::vector<uint8_t> whole(kReplayBufferSize, 0);
  std::memcpy(whole.data(), data, size < whole.size() ? size : whole.size());
  WriteWholeFile(path, whole.data(), whole.size());
  if (LoadReplayFile(path)) {
    const int from = size >= 8 ? static_cast<int>(data[4] | (data[5] << 8) | (data[6] << 16)) % (kReplayBufferSize + 8) - 4 : 0;
    gDemoActive = 1;
    gSceneState = SceneWeaponSelect;
    gSceneFrame = 1;
    gReplayPosition = from;
    UpdateWeaponSelectScene();
    gSceneState = ScenePlaying;
    for (int frame = 0; frame < 64; frame++) {
      UpdatePadCountersAndReplay();
      gReplayPosition += 1;
    }
    gDemoActive = 0;
  }
  unlink(path);

  for (std::string name : SplitInput(data, size, '\n', 12)) {
    for (char& c : name) {
      if (c == '/' || c == '\0') c = '_';
    }
    if (name.size() > 200) name.resize(200);
    if (!name.empty() && (static_cast<uint8_t>(name[0]) % 2) == 0) name += ".rpy";
    if (name.empty() || name == "." || name == "..") continue;
    WriteWholeFile(("replay/normal/" + name).c_str(), nullptr, 0);
  }
  gDifficulty = DifficultyNormal;
  gReplayFileCount = ScanReplayFiles(DifficultyNormal);
  gSceneState = SceneTitleMenu;
  gScreenFade = 0;
  gMenuPage = MenuPageReplayList;
  gMenuCursor[MenuPageReplayList] = static_cast<short>(gReplayFileCount > 0 ? gReplayFileCount - 1 : 0);
  gReplayListTopRow = 0;
  gReplayListVisibleRows = 29;
  gReplayListSlide = 0;
  DrawTitleMenuScene();
  for (int i = 0; i < gReplayFileCount; i++) FindReplayFileNode(i);
  ClearReplayFileList();
  gReplayFileCount = 0;
  gMenuPage = MenuPageTop;
}

// The Option/ number files: the input's parts (cut at '|') are the files in
// their order; an empty part leaves its file out. What was read is then
// drawn on the config pages and used by the loop head's counters and the
// volumes.
inline void RunOptionFuzzInput(const uint8_t* data, size_t size) {
  using namespace fuzz_input;
  Begin(nullptr, data, size);
  const std::vector<std::string> parts = SplitInput(data, size, '|', kOptionFileCount);
  for (int i = 0; i < kOptionFileCount; i++) {
    unlink(gOptionFileNames[i]);
    if (static_cast<size_t>(i) < parts.size() && !parts[static_cast<size_t>(i)].empty()) {
      const std::string& part = parts[static_cast<size_t>(i)];
      WriteWholeFile(gOptionFileNames[i], reinterpret_cast<const uint8_t*>(part.data()), part.size());
    }
  }
  LoadConfigFiles();
  LoadHighScores();
  LoadStageProgress();
  LoadScreenshotCounter();
  gSceneState = SceneTitleMenu;
  gScreenFade = 0;
  for (MenuPage page : {MenuPageDifficulty, MenuPagePractice, MenuPagePadConfig, MenuPageKeyConfig, MenuPageSound}) {
    gMenuPage = page;
    gMenuCursor[page] = 0;
    DrawTitleMenuScene();
  }
  gMenuPage = MenuPageTop;
  UpdateKeyboardCounters();
  UpdatePadCountersAndReplay();
  for (int action = ActionLeft; action <= ActionPause; action++) {
    if (action <= ActionScreenShot) GetButtonCounter(static_cast<unsigned>(gPadButtonOfAction[action]));
    GetKeyCounter(gKeyOfAction[action]);
  }
  ApplySoundEffectVolume(0);
  ApplyMusicVolume();
  IsHardOpen();
  IsInsaneOpen();
}

// data/ed.txt, read and drawn scrolling through the ending flight's window.
inline void RunEndingTextFuzzInput(const uint8_t* data, size_t size) {
  fuzz_input::Begin("data/ed.txt", data, size);
  LoadEndingText();
  const short stage = gStageNumber;
  gStageNumber = 7;
  gStageFrame = 2;
  for (short scroll : {0, 400, 1000, 2000}) {
    gSceneScratch0 = scroll;
    DrawEndingText();
  }
  gStageNumber = stage;
  gStageFrame = 0;
  gSceneScratch0 = 0;
}

// An image file (BMP or PNG, told apart by its content): loaded whole and
// cut into cells, keyed on magenta as the game's are, drawn every way the
// game draws, and released.
inline void RunImageFuzzInput(const uint8_t* data, size_t size) {
  const char* path = "data/picture.img";
  fuzz_input::Begin(path, data, size);
  SetTransparentColor(255, 0, 255);
  int handles[5] = {};
  handles[0] = LoadImageFile(path);
  int width = 0;
  int height = 0;
  if (GetImageSize(handles[0], &width, &height) == 0) {
    LoadImageFileDivided(path, 4, 2, 2, width / 2 > 0 ? width / 2 : 1, height / 2 > 0 ? height / 2 : 1, handles + 1);
  }
  for (int handle : handles) {
    DrawImage(10, 20, handle, 1);
    DrawImage(-5, 400, handle, 0);
    DrawImageRotated(320, 240, 1.5, 0.7, handle, 1, 1);
    DrawImageQuad(0, 0, 300, 10, 280, 200, 5, 190, handle, 1);
    const int part = CreateSubImage(0, 0, 1, 1, handle);
    DrawImage(0, 0, part, 1);
    ReleaseHandle(part);
  }
  for (int handle : handles) ReleaseHandle(handle);
  // The queued drawing is carried out: the pixels are read now.
  HeadlessBackBuffer();
}

// A sound file (WAV, or Ogg Vorbis streamed while it plays): loaded, played
// looped and once through the mixer, and released.
inline void RunSoundFuzzInput(const uint8_t* data, size_t size) {
  const char* path = "data/music/sound.snd";
  fuzz_input::Begin(path, data, size);
  const int handle = LoadSoundFile(path);
  if (handle > 0) {
    static int16_t mixed[2 * 4096];
    SetSoundVolume(200, handle);
    PlaySoundHandle(handle, 3, 1);
    for (int i = 0; i < 4; i++) MixerPull(mixed, 4096);
    PlaySoundHandle(handle, 1, 1);
    MixerPull(mixed, 4096);
    StopSoundHandle(handle);
  }
  ReleaseHandle(handle);
}
