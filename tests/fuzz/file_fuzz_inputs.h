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
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "engine/items.h"
#include "engine/map_spawn.h"
#include "engine/player_ship.h"
#include "engine/stage_script.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/mixer.h"
#include "shell/frame_loop.h"
#include "shell/input_read.h"
#include "shell/lifetimes.h"
#include "shell/replay.h"
#include "shell/settings_files.h"
#include "shell/title_menu.h"
#include "shell/weapon_select.h"
#include "tests/fuzz/fmf_fuzz_input.h"
#include "tests/support/headless_game.h"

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

// The generated stage maps linked into data/map/, for the inputs that play
// a stage. Their pictures are left out: every image is then a failed
// handle that draws nothing, and a stage loads at once. False when the
// build has no generated data.
inline bool LinkStageMaps() {
#ifdef KORVANEX_DATA_ROOT
  mkdir("data/map", 0700);
  for (int stage = 1; stage <= 7; stage++) {
    char folder[64];
    std::snprintf(folder, sizeof folder, "data/map/stage%d_1", stage);
    mkdir(folder, 0700);
    for (const char* pattern : {"map%db.fmf", "map%d.fmf", "map%de.fmf"}) {
      char name[32];
      std::snprintf(name, sizeof name, pattern, stage);
      const std::string link = std::string(folder) + "/" + name;
      const std::string target = KORVANEX_DATA_ROOT "/" + link;
      if (access(link.c_str(), F_OK) != 0 && symlink(target.c_str(), link.c_str()) != 0) return false;
    }
  }
  return true;
#else
  return false;
#endif
}

// The spawned actors' first frames, when their type's set-up reads the map
// parameter, then a picture of them; the pools are emptied for the next.
inline void RunAndClearSpawnedActors() {
  for (int frame = 0; frame < 3; frame++) {
    UpdateActors();
    UpdateItemsAndPopups();
    UpdateEnemyBullets();
    UpdateEffects();
  }
  DrawStageFrame();
  ClearAllPools();
}

// A pool-A or pool-B object code whose pool has no free slot.
inline bool ObjectPoolFull(int value) {
  const int code = value % 1000;
  if (code >= 1 && code < 64) return FindFreeActorSlot(gActorPoolA, kPoolACount, -1, 0) < 0;
  if (code >= 65 && code < 128) return FindFreeActorSlot(gActorPoolB, kPoolBCount, -1, 0) < 0;
  return false;
}

}  // namespace fuzz_input

// A map file through the file-reading half of the map loader and into the
// stage: the input is a stage's main map (and its background map too,
// unless bit 6 of its last byte asks for a one-cell background), read as
// the stage load reads them on the stage (bits 1-3) and difficulty (bits
// 4-5) of its last byte, from a checkpoint the byte before gives. Bytes
// past the layer data are not read as map, so a seed chooses with two
// bytes there. The area start then decodes the view as the game does and a
// few stage frames run (scrolling scans, camera codes, stage script).
// Then, on each stage in turn, every object cell of the map is decoded at
// both edges through the spawner, a pool's worth at a time, and the actors
// run their first frames, where their set-up reads the map parameter.
inline void RunFmfFileFuzzInput(const uint8_t* data, size_t size) {
  using namespace fuzz_input;
  if (size < 2) return;
  Begin(nullptr, data, size);
  ResetAtPowerOn();
  const uint8_t last = data[size - 1];
  const short stage = static_cast<short>(1 + ((last >> 1) & 7) % 7);
  const short difficulty = static_cast<short>((last >> 4) & 3);
  char folder[32];
  std::snprintf(folder, sizeof folder, "data/map/stage%d_1", stage);
  mkdir("data/map", 0700);
  mkdir(folder, 0700);
  char path[64];
  std::snprintf(path, sizeof path, stage == 7 || difficulty >= DifficultyHard ? "%s/map%d.fmf" : "%s/map%de.fmf",
                folder, stage);
  WriteWholeFile(path, data, size);
  std::snprintf(path, sizeof path, "%s/map%db.fmf", folder, stage);
  // "FMF_", 4 bytes of layer data, 1 x 1 cells of 40 pixels, 2 layers of 16 bits.
  static const uint8_t kOneCellBackground[] = {'F', 'M', 'F', '_', 4, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,
                                               40, 40, 2, 16, 0, 0, 0, 0};
  if ((last & 0x40) != 0) {
    WriteWholeFile(path, kOneCellBackground, sizeof kOneCellBackground);
  } else {
    WriteWholeFile(path, data, size);
  }
  gStageNumber = stage;
  gDifficulty = difficulty;
  InitStage(stage);
  if (LoadStageMaps(stage) != 1) return;
  gSceneState = ScenePlaying;
  gCheckpointIndex = static_cast<short>(data[size - 2] % gCheckpointCount);
  if (gCheckpointIndex > 0) RestartAtCheckpoint();
  gStageFrame = 0;
  for (int frame = 0; frame < 30; frame++) RunStageFrame();

  // Object codes mean a different actor on every stage: each stage's.
  for (short objectStage = 1; objectStage <= 7; objectStage++) {
    gStageNumber = objectStage;
    InitStage(objectStage);
    gStageFrame = 1;
    ClearAllPools();
    for (int column = 0; column < gMapWidth; column++) {
      for (int row = 0; row < gMapHeight; row++) {
        const int value = GetObjectCell(column, row);
        for (uint8_t leading : {1, 0}) {
          if (ObjectPoolFull(value)) RunAndClearSpawnedActors();
          DecodeMapCell(value, column, row, 0, leading);
        }
      }
    }
    RunAndClearSpawnedActors();
  }
}

// The fmf fuzz target: the map read from memory (fmf_fuzz_input.h), then
// from its file into a stage.
inline void RunWholeFmfFuzzInput(const uint8_t* data, size_t size) {
  RunFmfFuzzInput(data, size);
  RunFmfFileFuzzInput(data, size);
}

// A replay file as it is: shorter than a replay is refused, a longer one is
// read to the replay's length and the rest left unread. Then the same bytes
// padded with zeros (no button held) to a replay's length: a stage's weapon
// choices read at a position the input gives, and the replay watched from
// the start of a game on a difficulty its eighth byte gives, as a viewer
// holding shot watches it (seven frames in eight not drawn), until its
// stream passes the input's end, the game ends or kReplayFuzzFrames frames
// have run. Then the list: the input's lines become file names in
// replay/normal/ (a line whose first byte is even gets ".rpy"), scanned and
// drawn as the replay list.
constexpr int kReplayFuzzFrames = 1000;
inline void RunReplayFuzzInput(const uint8_t* data, size_t size) {
  using namespace fuzz_input;
  const char* path = "replay/normal/normal_000000001.rpy";
  Begin(path, data, size);
  ResetAtPowerOn();
  InitPowerOnDefaults();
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
    gDemoActive = 0;
    if (LinkStageMaps()) {
      gDifficulty = static_cast<short>(size >= 8 ? data[7] % 4 : DifficultyNormal);
      gMenuCursor[MenuPageTop] = GameModeReplay;
      gSceneState = SceneTitleMenu;
      StartGame();
      HeadlessSetPad(1 << gPadButtonOfAction[ActionShot]);
      const int end = static_cast<int>(size < whole.size() ? size : whole.size());
      for (int frame = 0; frame < kReplayFuzzFrames && gReplayPosition <= end; frame++) {
        if (!RunFrame()) break;
        const int scene = gSceneState;
        if (scene != SceneWeaponSelectLoad && scene != SceneWeaponSelect && scene != SceneStageLoad &&
            scene != ScenePlaying && scene != SceneStageClear && scene != SceneContinuePrompt) {
          break;
        }
      }
      HeadlessReleaseAllInput();
      FreeSceneResources();
    }
    gSceneState = SceneTitleMenu;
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
// their order; an empty part leaves its file out. All that follows the
// 27th '|' is the record of a cut-off config save. The start-up reads them
// as the boot does; what was read is then drawn on the config pages and
// used by the loop head's counters and the volumes.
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
  constexpr const char* kSetRecord = "Option/configset.pending";
  unlink(kSetRecord);
  size_t cuts = 0;
  for (size_t at = 0; at < size; at++) {
    if (data[at] == '|' && ++cuts == kOptionFileCount) {
      WriteWholeFile(kSetRecord, data + at + 1, size - at - 1);
      break;
    }
  }
  InitPowerOnDefaults();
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
