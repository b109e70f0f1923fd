// What the FMF fuzz target does with one input: read it as a map file, fill
// the stage's layers from it both as a background and as a main map, probe
// its terrain, and show it in the source form. Shared with the regression
// test that replays the corpus and every input that ever failed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/angles.h"
#include "engine/fmf_map.h"
#include "engine/terrain.h"
#include "tools/mapc/map_decompile.h"

inline void RunFmfFuzzInput(const uint8_t* data, size_t size) {
  static bool tablesBuilt = false;
  if (!tablesBuilt) {
    BuildSineTables();
    tablesBuilt = true;
  }
  FmfMap map;
  InitFmfMap(&map);
  if (LoadFmfMapFromMemory(&map, data, size) == 1) {
    char error[192];
    FillBackgroundLayers(&map, error, sizeof(error));
    gMapLoopRows = (data[size - 1] & 1) != 0 ? 1 : 0;
    if (FillMainLayers(&map, nullptr, error, sizeof(error)) == 1) {
      for (int i = 0; i + 1 < static_cast<int>(size) && i < 64; i += 2) {
        const double x = data[i] * 10.0 - 100;
        const double y = data[i + 1] * 2.0 - 20;
        ProbeTerrainMove(x, y, x - 7, y - 3, 1);
        double fx = x;
        double fy = y;
        double speed = 2;
        double groundSpeed = 0;
        short angle = 0;
        FollowTerrainSurface(fx, fy, static_cast<short>(i & 1), 23, 23, x - 2, y - 1, speed,
                             groundSpeed, angle);
        double floorY = y;
        StandOnFloor(x, floorY, 12);
        HangFromCeiling(x, floorY, 12);
        GetCurrentDirection(x, y, 16, static_cast<short>(i % 3));
      }
    }
    gMapLoopRows = 0;
    // The decompiler, on maps of a size a stage can have (larger ones cost
    // time and test nothing new).
    if (static_cast<uint64_t>(map.width) * map.height <= 640u * 80u) {
      const std::vector<uint8_t> bytes(data, data + size);
      StageMapSet maps;
      std::string text;
      std::string message;
      if (ReadStageMapBytes(bytes, bytes, {}, {1}, &maps, &message)) WriteMapSource(maps, &text, &message);
    }
  }
  DestroyFmfMap(&map);
}
