/*
 * Turns a stage's background FMF map and its hard and optional easy main maps into a StageMapSet,
 * then prints that set as the text source form. ReadStageMaps reads the three files and passes
 * their bytes to ReadStageMapBytes. That function loads each map, rejects oversized ones, copies
 * the background's two picture layers and merges the main maps cell by cell. Terrain and pictures
 * must agree between the main maps, while checkpoints and objects are kept per variant.
 * WriteMapSource then writes the stages line and the background, terrain, optional tiles and
 * markers sections in that order, each grid with its own chip-to-character legend.
 */
#include "tools/mapc/map_decompile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/fmf_file.h"
#include "tools/mapc/map_names.h"

namespace {

// Larger maps than this are no stage's; showing them would only use memory.
constexpr uint64_t kMaxShownCells = 4 * 640 * 80;

// Checked before any width-times-height vector is sized; the product is taken in uint64_t so it
// cannot wrap.
bool TooLargeToShow(const FmfMap& map) {
  // Either side alone may be huge in a map without cells.
  return map.width > 4096 || map.height > 4096 ||
         static_cast<uint64_t>(map.width) * map.height > kMaxShownCells;
}

// Grid characters for chips, handed out in chip order.
const char kChipChars[] =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789#$%&*+-/:;<>?@^_~!()[]{}";

// Indexed by (param - 33) % 7 in ObjectComment, so params 33, 40 and 47 all name MainPower.
const char* const kItemNames[7] = {"MainPower", "SubPower", "SpeedUp", "SpeedDown",
                                   "ChargePower", "Star", "Shield"};

// An FmfMap that frees its data however the reading ends.
struct OwnedFmfMap {
  FmfMap map;
  OwnedFmfMap() { InitFmfMap(&map); }
  ~OwnedFmfMap() { DestroyFmfMap(&map); }
  // Copying is deleted so DestroyFmfMap runs once for each InitFmfMap.
  OwnedFmfMap(const OwnedFmfMap&) = delete;
  OwnedFmfMap& operator=(const OwnedFmfMap&) = delete;
};

// Succeeds only when the loader returns 1; otherwise the loader's error text is returned prefixed
// with what, e.g. "the hard map ...".
bool LoadBytes(OwnedFmfMap* owned, const std::vector<uint8_t>& bytes, const char* what,
               std::string* error) {
  if (LoadFmfMapFromMemory(&owned->map, bytes.data(), bytes.size()) == 1) return true;
  *error = std::string(what) + " " + owned->map.error;
  return false;
}

// False only when the file cannot be opened, so an empty file gives an empty vector and true.
bool ReadFile(const std::filesystem::path& path, std::vector<uint8_t>* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// A cell's column and row for messages.
std::string At(int column, int row) {
  return "column " + std::to_string(column) + ", row " + std::to_string(row);
}

// Codes below 192 are leading with n = code - 129, the rest trailing with n = code - 193. An n up
// to 14 is a speed of n * 0.5, 15 to 30 an angle of (n - 15) * 64, and anything higher is a name
// or the bare number. For example, 133 gives "speed 2.0", 200 gives "speed 3.5 trailing", and 149
// gives n 20 and "angle 320".
std::string CameraText(int code) {
  const bool trailing = code >= 192;
  const int n = trailing ? code - 193 : code - 129;
  char text[48];
  if (n <= 14) {
    std::snprintf(text, sizeof(text), "speed %.1f", n * 0.5);
  } else if (n <= 30) {
    std::snprintf(text, sizeof(text), "angle %d", (n - 15) * 64);
  } else if (CameraCodeName(n)[0] != '\0') {
    std::snprintf(text, sizeof(text), "%s", CameraCodeName(n));
  } else {
    std::snprintf(text, sizeof(text), "camera %d", n);
  }
  return std::string(text) + (trailing ? " trailing" : "");
}

std::string ObjectText(const MapObject& o, const std::vector<int>& stages) {
  std::string text;
  if (o.code >= 128) {
    text = CameraText(o.code);
  } else {
    text = ObjectCodeName(o.code, stages);
    if (text.empty()) text = "code " + std::to_string(o.code);
  }
  // p is shown as the value the game reads, p - 1, so p 1 prints "param 0" and p 0 prints nothing.
  if (o.p != 0) text += " param " + std::to_string(o.p - 1);
  return text;
}

// What an item dropper's parameter gives, for the reader.
std::string ObjectComment(const MapObject& o) {
  // Example: p 42 reads as 41, giving item (41 - 33) % 7 = 1, SubPower, and since 41 lies in
  // 40..46 the note adds ", 20 px higher".
  const int param = o.p - 1;
  if ((o.code != kObjectCodeItemCarrier && o.code != kObjectCodeFormationLeader) || param < 33 ||
      param > 53) {
    return "";
  }
  const char* place = param < 40 ? "" : param < 47 ? ", 20 px higher" : ", 20 px lower";
  return std::string("  # drops ") + kItemNames[(param - 33) % 7] + place;
}

// Assigns grid characters to the chips a set of layers uses.
bool AssignChipChars(const std::vector<const std::vector<int>*>& layers, const char* what,
                     std::map<int, char>* chars, std::string* error) {
  // Chips of all given layers are pooled, sorted and de-duplicated, so the lowest chip gets 'a',
  // the next 'b' and so on; -1 cells need no character.
  std::vector<int> chips;
  for (const std::vector<int>* layer : layers) {
    for (int chip : *layer) {
      if (chip >= 0) chips.push_back(chip);
    }
  }
  std::sort(chips.begin(), chips.end());
  chips.erase(std::unique(chips.begin(), chips.end()), chips.end());
  // sizeof counts the terminating null, hence the - 1.
  if (chips.size() > sizeof(kChipChars) - 1) {
    *error = std::string(what) + " uses " + std::to_string(chips.size()) +
             " different chips; a grid can show " + std::to_string(sizeof(kChipChars) - 1);
    return false;
  }
  // None of kChipChars is '.', '=' or '|', so chip characters never clash with the empty or
  // terrain-match markers or the row borders.
  for (size_t i = 0; i < chips.size(); ++i) (*chars)[chips[i]] = kChipChars[i];
  return true;
}

void WriteChips(const std::map<int, char>& chars, std::string* text) {
  for (const auto& entry : chars) {
    *text += std::string("chip ") + entry.second + " " + std::to_string(entry.first) + "\n";
  }
}

}  // namespace

// maps is reset first; on a false return it holds whatever was filled before the failure, and
// error says why.
bool ReadStageMapBytes(const std::vector<uint8_t>& background, const std::vector<uint8_t>& hard,
                       const std::vector<uint8_t>& easy, const std::vector<int>& stages,
                       StageMapSet* maps, std::string* error) {
  *maps = StageMapSet{};
  maps->stages = stages;
  std::sort(maps->stages.begin(), maps->stages.end());
  OwnedFmfMap back;
  if (!LoadBytes(&back, background, "the background map", error)) return false;
  if (TooLargeToShow(back.map)) {
    *error = "the background map is too large to show";
    return false;
  }
  maps->backWidth = static_cast<int>(back.map.width);
  maps->backHeight = static_cast<int>(back.map.height);
  for (int layer = 0; layer < 2; ++layer) {
    std::vector<int>& cells = maps->back[layer];
    cells.assign(static_cast<size_t>(maps->backWidth) * maps->backHeight, -1);
    for (int r = 0; r < maps->backHeight; ++r) {
      for (int c = 0; c < maps->backWidth; ++c) {
        cells[static_cast<size_t>(r) * maps->backWidth + c] =
            PictureChipOfCell(GetFmfCell(&back.map, layer, c, r), 12, 144);
      }
    }
  }
  OwnedFmfMap main[kVariantCount];
  if (!LoadBytes(&main[kVariantHard], hard, "the hard map", error)) return false;
  // With no easy bytes, variant[1] points at the hard map, so every comparison below passes and
  // both variants get the same checkpoints and objects.
  const bool easyGiven = !easy.empty();
  if (easyGiven && !LoadBytes(&main[kVariantEasy], easy, "the easy map", error)) return false;
  const FmfMap* variant[kVariantCount] = {&main[kVariantHard].map,
                                          easyGiven ? &main[kVariantEasy].map : &main[kVariantHard].map};
  if (TooLargeToShow(*variant[0])) {
    *error = "the main map is too large to show";
    return false;
  }
  maps->width = static_cast<int>(variant[0]->width);
  maps->height = static_cast<int>(variant[0]->height);
  // Sizes must match before the loop, which indexes both maps with the hard map's width and
  // height.
  if (variant[1]->width != variant[0]->width || variant[1]->height != variant[0]->height) {
    *error = "the hard and easy maps differ in size";
    return false;
  }
  const size_t cells = static_cast<size_t>(maps->width) * maps->height;
  maps->terrain.assign(cells, 0);
  for (int layer = 0; layer < 2; ++layer) maps->tiles[layer].assign(cells, -1);
  for (int v = 0; v < kVariantCount; ++v) {
    maps->checkpoint[v].assign(cells, -1);
    maps->object[v].assign(cells, MapObject{});
  }
  for (int r = 0; r < maps->height; ++r) {
    for (int c = 0; c < maps->width; ++c) {
      const size_t i = static_cast<size_t>(r) * maps->width + c;
      int terrain[kVariantCount];
      for (int v = 0; v < kVariantCount; ++v) {
        // Layer 2 yields both the checkpoint and the terrain; codes IsStoredTerrainCode rejects
        // are kept as empty (0).
        const int code = TerrainCodeOfCell(GetFmfCell(variant[v], 2, c, r));
        maps->checkpoint[v][i] = CheckpointOfTerrainCode(code);
        terrain[v] = IsStoredTerrainCode(code) ? code : 0;
        const int object = ObjectOfCells(GetFmfCell(variant[v], 3, c, r), GetFmfCell(variant[v], 4, c, r));
        // The combined value carries p in its thousands and the code in the remainder: 2009
        // becomes code 9 with p 2. Values of 0 or less leave code -1.
        if (object > 0) maps->object[v][i] = MapObject{object % 1000, object / 1000};
        for (int layer = 0; layer < 2; ++layer) {
          const int chip = PictureChipOfCell(GetFmfCell(variant[v], layer, c, r), 16, 256);
          // The hard map fills the picture layers; the easy map must then match them cell for
          // cell.
          if (v == 0) {
            maps->tiles[layer][i] = chip;
          } else if (chip != maps->tiles[layer][i]) {
            *error = "the hard and easy maps differ in picture layer " + std::to_string(layer) +
                     " at " + At(c, r) + "; the source form keeps one picture for both";
            return false;
          }
        }
      }
      if (terrain[0] != terrain[1]) {
        *error = "the hard and easy maps differ in terrain at " + At(c, r) +
                 "; the source form keeps one terrain for both";
        return false;
      }
      maps->terrain[i] = terrain[0];
    }
  }
  return true;
}

bool ReadStageMaps(const std::string& dataFolder, const std::vector<int>& stages,
                   StageMapSet* maps, std::string* error) {
  if (stages.empty()) {
    *error = "no stage named";
    return false;
  }
  // Folder and file names come only from the lowest stage.
  const int stage = *std::min_element(stages.begin(), stages.end());
  const std::filesystem::path folder = std::filesystem::path(dataFolder) / StageMapFolder(stage);
  std::vector<uint8_t> bytes[3];
  const std::string names[3] = {BackgroundMapName(stage), MainMapName(stage, kVariantHard),
                                MainMapName(stage, kVariantEasy)};
  for (int i = 0; i < 3; ++i) {
    // Only the background and hard files are required; a failed easy read leaves bytes[2] empty,
    // which means no easy map.
    if (!ReadFile(folder / names[i], &bytes[i]) && i < 2) {
      *error = "cannot read " + (folder / names[i]).string();
      return false;
    }
  }
  return ReadStageMapBytes(bytes[0], bytes[1], bytes[2], stages, maps, error);
}

// On false, text holds what was written so far.
bool WriteMapSource(const StageMapSet& maps, std::string* text, std::string* error) {
  text->clear();
  text->reserve(static_cast<size_t>(maps.width + 2) * maps.height * 3 +
                static_cast<size_t>(maps.backWidth + 2) * maps.backHeight * 2 + 4096);
  *text += "stages";
  for (int stage : maps.stages) *text += " " + std::to_string(stage);
  *text += "\n\n[background]\n";
  std::map<int, char> backChars;
  if (!AssignChipChars({&maps.back[0], &maps.back[1]}, "the background", &backChars, error)) {
    return false;
  }
  WriteChips(backChars, text);
  for (int layer = 0; layer < 2; ++layer) {
    *text += "layer " + std::to_string(layer) + "\n";
    for (int r = 0; r < maps.backHeight; ++r) {
      *text += "|";
      for (int c = 0; c < maps.backWidth; ++c) {
        const int chip = maps.back[layer][static_cast<size_t>(r) * maps.backWidth + c];
        *text += chip < 0 ? '.' : backChars[chip];
      }
      *text += "\n";
    }
  }
  *text += "\n[terrain]\n";
  // The legend lists each terrain code in use once, in ascending order, skipping 0, which the grid
  // writes as '.'; codes without a default character show as '?'.
  std::vector<int> used(maps.terrain);
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  for (int code : used) {
    if (code == 0) continue;
    *text += std::string("legend ") + DefaultTerrainChar(code) + " " + std::to_string(code) +
             "  # " + TerrainDescription(code) + "\n";
  }
  std::string row;
  for (int r = 0; r < maps.height; ++r) {
    // The row starts as width + 2 copies of '|'; the cells overwrite the middle and a newline
    // replaces the last, so width 3 gives "|abc" and a newline.
    row.assign(static_cast<size_t>(maps.width) + 2, '|');
    for (int c = 0; c < maps.width; ++c) {
      const int code = maps.terrain[static_cast<size_t>(r) * maps.width + c];
      row[c + 1] = code == 0 ? '.' : DefaultTerrainChar(code);
    }
    row.back() = '\n';
    *text += row;
  }
  // The pictures: a section only where they are not the defaults.
  const size_t cells = maps.terrain.size();
  // Layer A defaults to the terrain code wherever terrain is non-empty and to -1 elsewhere, while
  // layer B defaults to -1 everywhere. A layer equal to its default gets no section.
  for (int layer = 0; layer < 2; ++layer) {
    bool isDefault = true;
    for (size_t i = 0; i < cells; ++i) {
      const int expected = layer == 0 && maps.terrain[i] != 0 ? maps.terrain[i] : -1;
      if (maps.tiles[layer][i] != expected) isDefault = false;
    }
    if (isDefault) continue;
    std::vector<int> overrides(cells, -1);
    for (size_t i = 0; i < cells; ++i) {
      // Only chips differing from their cell's terrain, or lying on empty terrain, need legend
      // characters; a chip equal to non-empty terrain prints '='.
      if (maps.tiles[layer][i] != maps.terrain[i] || maps.terrain[i] == 0) {
        overrides[i] = maps.tiles[layer][i];
      }
    }
    std::map<int, char> chars;
    if (!AssignChipChars({&overrides}, layer == 0 ? "tiles a" : "tiles b", &chars, error)) {
      return false;
    }
    *text += layer == 0 ? "\n[tiles a]\n" : "\n[tiles b]\n";
    WriteChips(chars, text);
    for (int r = 0; r < maps.height; ++r) {
      row.assign(static_cast<size_t>(maps.width) + 2, '|');
      for (int c = 0; c < maps.width; ++c) {
        const size_t i = static_cast<size_t>(r) * maps.width + c;
        const int chip = maps.tiles[layer][i];
        if (chip < 0) {
          row[c + 1] = '.';
        } else if (maps.terrain[i] != 0 && chip == maps.terrain[i]) {
          row[c + 1] = '=';
        } else {
          row[c + 1] = chars[chip];
        }
      }
      row.back() = '\n';
      *text += row;
    }
  }
  *text += "\n[markers]\n";
  static const char* const kTags[kVariantCount] = {" only-hard", " only-easy"};
  // The column-outer walk orders marker lines by column, then row.
  for (int c = 0; c < maps.width; ++c) {
    for (int r = 0; r < maps.height; ++r) {
      const size_t i = static_cast<size_t>(r) * maps.width + c;
      const int hard = maps.checkpoint[kVariantHard][i];
      const int easy = maps.checkpoint[kVariantEasy][i];
      const MapObject& oh = maps.object[kVariantHard][i];
      const MapObject& oe = maps.object[kVariantEasy][i];
      if (hard < 0 && easy < 0 && oh.code < 0 && oe.code < 0) continue;
      const std::string at = std::to_string(c) + " " + std::to_string(r) + " ";
      // A checkpoint or object equal in both variants is written once; otherwise each variant that
      // has one gets a line tagged only-hard or only-easy. For example, checkpoint 2 on hard alone
      // yields "checkpoint 2 only-hard".
      if (hard >= 0 && hard == easy) {
        *text += at + "checkpoint " + std::to_string(hard) + "\n";
      } else {
        for (int v = 0; v < kVariantCount; ++v) {
          const int n = maps.checkpoint[v][i];
          if (n >= 0) *text += at + "checkpoint " + std::to_string(n) + kTags[v] + "\n";
        }
      }
      if (oh.code >= 0 && oh.code == oe.code && oh.p == oe.p) {
        *text += at + ObjectText(oh, maps.stages) + ObjectComment(oh) + "\n";
      } else {
        for (int v = 0; v < kVariantCount; ++v) {
          const MapObject& o = maps.object[v][i];
          if (o.code >= 0) *text += at + ObjectText(o, maps.stages) + kTags[v] + ObjectComment(o) + "\n";
        }
      }
    }
  }
  return true;
}
