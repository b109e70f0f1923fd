// A clean stage 3 for the family tests: the stage actors fixture's
// empty pools and frame step, on a cave with a ceiling (rows 0 and 1,
// surface at world y 80) and a floor (rows 8 and 9, surface at y 320).
#pragma once

#include <gtest/gtest.h>

#include "engine/fmf_map.h"
#include "stages/stage3/stage3_handlers.h"
#include "tests/support/stage_actors_fixture.h"

namespace stage3_test {

constexpr double kCeilingY = 80;
constexpr double kFloorY = 320;

class CaveTest : public StageActorsTest {
 protected:
  void SetUp() override { MakeCave(); }

  static void MakeCave(short columns = 280) {
    Reset(3);
    gMapWidth = columns;
    gMapHeight = 10;
    for (int c = 0; c < columns; ++c) {
      for (int r : {0, 1, 8, 9}) gTerrainLayer[r][c] = 1;
    }
  }

  // A full column of rock from the ceiling to the floor.
  static void AddWall(int column) {
    for (int r = 0; r < 10; ++r) gTerrainLayer[r][column] = 1;
  }

  static int CountLive(const Actor* pool, int count, int type) {
    int n = 0;
    for (int i = 0; i < count; ++i) n += pool[i].state != 0 && pool[i].type == type;
    return n;
  }
};

}  // namespace stage3_test
