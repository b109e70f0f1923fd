/*
 * Loads one stage's graphics and sounds and frees them again. LoadStage first calls
 * FreeStageResources, then LoadStageEnemyImages, which loads the stage's map chips and walks
 * kStageImages in order. Each entry whose stage matches goes to LoadStageImage, which finds its
 * target row through ImageRow. LoadStage then reloads the six stage sound slots and returns what
 * LoadStageMaps returns. gStageSetLoaded ties the two halves together: LoadStage sets it to 1, and
 * FreeStageResources acts only while it is 1 and then clears it, so a second FreeStageResources
 * call releases nothing.
 */
#include "shell/stage_resources.h"

#include <cstdio>

#include "core/game_state.h"
#include "core/resources.h"
#include "core/sound.h"
#include "engine/fmf_map.h"
#include "platform/kit.h"
#include "shell/power_on.h"

// LoadStage sets this to 1 once the images are in, and FreeStageResources and the power-on reset
// set it back to 0; any value other than 1 makes FreeStageResources return at once.
uint8_t gStageSetLoaded;

// Puts every global of this file back to the value the program starts with.
void ResetStageResourcesAtPowerOn() {
  // With the flag at 0, the next FreeStageResources releases nothing, whatever handles the image
  // tables still hold.
  gStageSetLoaded = 0;
}

namespace {

// One entry of a stage's image list: a file loaded whole (count 0) or cut
// into count cells of width x height from a grid of columns x rows, filling
// the row of its table from frame on; or, without a path, a sub-image of
// the rectangle (x, y, width x height) of the entry sourceFrame of the same
// row.
struct StageImage {
  // Compared with the stage passed to LoadStageEnemyImages; only entries equal to it are loaded.
  signed char stage;
  // Picked by ImageRow: any letter other than A, B, D or P goes to the enemy bullet table, whose
  // rows are 12 long rather than 16.
  char table;  // A, B, D: actor images of pools A, B, D; P: parts; Q: enemy bullets
  // Row index in the table. Every row the table fills lies inside the ranges FreeStageResources
  // releases: A and B 10 to 19, D 0 to 15, P 2 to 31 and Q 17 to 26.
  signed char type;
  // First index written in the row; a divided file fills frame to frame + count - 1.
  signed char frame;
  const char* path;
  // Zero loads the whole file into one index. Above zero the file is split, but only if frame +
  // count fits within the row length.
  signed char count;
  // The grid passed to the divided load. count can be smaller than columns times rows, as with
  // stage 4's P 9, which takes 5 cells from a 2 x 3 grid.
  signed char columns;
  signed char rows;
  // Cell size for a divided file, rectangle size for a sub-image, and 0 for a whole file.
  short width;
  short height;
  // Index in the same row of the image a sub-image is cut from; it is -1 in entries with a path,
  // where it is not read.
  signed char sourceFrame;
  // Top-left corner of the sub-image within its source image; 0 and not read in entries with a
  // path.
  short x;
  short y;
};

// Walked top to bottom, so order matters: a sub-image entry reads row[sourceFrame] when it is
// reached, so its source entry must come earlier. Stage 1's row P 2 loads roboasi.bmp into frame
// 15 first, then cuts frames 0, 1, 2, 6, 7 and 8 from it; frame 2 is the 64 x 128 rectangle at
// (192, 0). A divided entry such as stage 1's boss1.bmp (count 4, a 2 x 2 grid of 128 x 128 cells)
// fills gActorImagesA[10][0] to [3].
constexpr StageImage kStageImages[] = {
    {1, 'A', 10, 0, "data/enemy/stage1/boss1.bmp", 4, 2, 2, 128, 128, -1, 0, 0},
    {1, 'A', 11, 0, "data/enemy/stage1/robo.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {1, 'A', 12, 0, "data/enemy/stage1/enemyR1_12.bmp", 5, 5, 1, 64, 128, -1, 0, 0},
    {1, 'A', 13, 0, "data/enemy/stage1/hatch.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {1, 'A', 14, 0, "data/enemy/stage1/bokan.bmp", 3, 1, 3, 800, 288, -1, 0, 0},
    {1, 'B', 10, 0, "data/enemy/stage1/enemyR2_10.bmp", 6, 3, 2, 64, 64, -1, 0, 0},
    {1, 'B', 11, 0, "data/enemy/stage1/enemyR2_11.bmp", 4, 4, 1, 96, 64, -1, 0, 0},
    {1, 'B', 12, 0, "data/enemy/stage1/iwa_l.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {1, 'B', 13, 0, "data/enemy/stage1/iwa_m.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {1, 'B', 14, 0, "data/enemy/stage1/iwa_s1.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {1, 'B', 15, 0, "data/enemy/stage1/iwa_s1.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {1, 'B', 16, 0, "data/enemy/stage1/iwa_s2.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {1, 'B', 17, 0, "data/enemy/stage1/iwa_s3.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {1, 'D', 1, 0, "data/enemy/stage1/hougeki.png", 16, 4, 4, 32, 32, -1, 0, 0},
    {1, 'D', 2, 0, "data/enemy/stage1/skybaku.png", 0, 0, 0, 0, 0, -1, 0, 0},
    {1, 'D', 3, 0, "data/enemy/stage1/sora.png", 0, 0, 0, 0, 0, -1, 0, 0},
    {1, 'P', 2, 15, "data/enemy/stage1/roboasi.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {1, 'P', 2, 0, nullptr, 0, 0, 0, 192, 64, 15, 0, 0},
    {1, 'P', 2, 1, nullptr, 0, 0, 0, 192, 64, 15, 0, 64},
    {1, 'P', 2, 2, nullptr, 0, 0, 0, 64, 128, 15, 192, 0},
    {1, 'P', 2, 6, nullptr, 0, 0, 0, 192, 64, 15, 0, 128},
    {1, 'P', 2, 7, nullptr, 0, 0, 0, 192, 64, 15, 0, 192},
    {1, 'P', 2, 8, nullptr, 0, 0, 0, 64, 128, 15, 192, 128},
    {1, 'P', 5, 0, "data/enemy/stage1/enemyR2_11parts0.bmp", 12, 3, 4, 64, 64, -1, 0, 0},
    {1, 'P', 6, 0, "data/enemy/stage1/kabecore.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {1, 'P', 7, 0, "data/enemy/stage1/kabe.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {1, 'P', 7, 1, "data/enemy/stage1/kabe2.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {1, 'P', 7, 2, "data/enemy/stage1/kabe3.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {1, 'P', 7, 3, "data/enemy/stage1/kabe4.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {1, 'P', 8, 0, "data/enemy/stage1/jiki.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {1, 'P', 9, 0, "data/enemy/stage1/bokanhatch.bmp", 6, 1, 6, 192, 64, -1, 0, 0},
    {1, 'P', 10, 0, "data/enemy/stage1/bokanvernia.bmp", 4, 4, 1, 64, 256, -1, 0, 0},
    {1, 'P', 11, 1, "data/enemy/stage1/hougeki.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {1, 'P', 11, 2, "data/enemy/stage1/taikuu.bmp", 4, 4, 1, 64, 64, -1, 0, 0},
    {1, 'P', 12, 0, "data/enemy/stage1/kabehou.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {1, 'P', 20, 0, "data/enemy/stage1/boss1parts0.bmp", 6, 3, 2, 32, 32, -1, 0, 0},
    {1, 'P', 21, 0, "data/enemy/stage1/boss1parts1.bmp", 4, 1, 4, 256, 64, -1, 0, 0},
    {1, 'P', 22, 0, "data/enemy/stage1/boss1parts2.bmp", 2, 1, 2, 128, 64, -1, 0, 0},
    {1, 'P', 23, 0, "data/enemy/stage1/boss1parts3.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {1, 'P', 24, 0, "data/enemy/stage1/boss1parts4.bmp", 3, 1, 3, 128, 32, -1, 0, 0},
    {1, 'P', 25, 0, "data/robo/jiki0_jet2.bmp", 4, 1, 4, 96, 32, -1, 0, 0},
    {1, 'P', 26, 0, "data/enemy/stage1/boss1parts5.bmp", 5, 1, 5, 288, 64, -1, 0, 0},
    {1, 'P', 27, 1, "data/enemy/stage1/shuriken.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {1, 'P', 28, 0, "data/enemy/stage1/boss1parts.bmp", 2, 1, 2, 256, 64, -1, 0, 0},
    {1, 'Q', 17, 0, "data/bullet/stage1/b17.bmp", 12, 4, 3, 32, 32, -1, 0, 0},
    {2, 'A', 10, 0, "data/enemy/stage2/boss1.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {2, 'A', 11, 0, "data/enemy/stage2/marui.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {2, 'A', 12, 0, "data/enemy/stage2/sikaku.bmp", 4, 2, 2, 64, 64, -1, 0, 0},
    {2, 'A', 13, 0, "data/enemy/stage2/senkan.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {2, 'A', 14, 0, "data/enemy/stage2/senkan_2.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {2, 'A', 15, 0, "data/enemy/stage2/houdai.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {2, 'A', 16, 0, "data/enemy/stage2/houdai.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {2, 'B', 10, 0, "data/enemy/stage2/enemyR2_10.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {2, 'B', 11, 0, "data/enemy/stage2/enemyR2_11.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {2, 'B', 12, 0, "data/enemy/stage2/iwa_l.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {2, 'B', 13, 0, "data/enemy/stage2/iwa_m.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {2, 'B', 14, 0, "data/enemy/stage2/iwa_s1.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {2, 'B', 15, 0, "data/enemy/stage2/iwa_s2.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {2, 'B', 16, 0, "data/enemy/stage2/iwa_s3.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {2, 'B', 17, 0, "data/enemy/stage2/iwa_s4.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {2, 'B', 18, 0, "data/enemy/stage2/ion.bmp", 16, 4, 4, 32, 32, -1, 0, 0},
    {2, 'P', 2, 0, "data/enemy/stage2/partsR2_10.bmp", 2, 2, 1, 96, 160, -1, 0, 0},
    {2, 'P', 2, 2, "data/enemy/stage2/partsR2_10d.bmp", 2, 2, 1, 96, 160, -1, 0, 0},
    {2, 'P', 3, 0, "data/enemy/stage2/partsR2_11.bmp", 2, 1, 2, 160, 64, -1, 0, 0},
    {2, 'P', 4, 0, "data/enemy/stage2/marui_parts.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {2, 'P', 5, 0, "data/enemy/stage2/sikaku_jet.bmp", 8, 2, 4, 64, 32, -1, 0, 0},
    {2, 'P', 6, 0, "data/enemy/stage2/senkanparts0.bmp", 2, 1, 2, 352, 96, -1, 0, 0},
    {2, 'P', 6, 2, "data/enemy/stage2/senkanparts0_d.bmp", 2, 1, 2, 128, 64, -1, 0, 0},
    {2, 'P', 6, 4, "data/enemy/stage2/senkanparts3.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {2, 'P', 7, 0, "data/enemy/stage2/senkanparts1.bmp", 2, 1, 2, 64, 32, -1, 0, 0},
    {2, 'P', 8, 0, "data/enemy/stage2/senkanparts2.bmp", 2, 1, 2, 64, 32, -1, 0, 0},
    {2, 'P', 9, 0, "data/enemy/stage2/iwakabe.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {2, 'P', 10, 0, "data/enemy/stage2/kabecore.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {2, 'P', 10, 1, "data/enemy/stage2/kabehou.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {2, 'P', 20, 0, "data/enemy/stage2/boss1parts0.bmp", 6, 3, 2, 64, 64, -1, 0, 0},
    {2, 'P', 21, 0, "data/enemy/stage2/boss1parts1.bmp", 4, 1, 4, 288, 64, -1, 0, 0},
    {2, 'P', 21, 4, "data/enemy/stage2/boss1partsBlade.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {2, 'P', 22, 0, "data/enemy/stage2/boss1parts2.bmp", 4, 1, 4, 96, 64, -1, 0, 0},
    {2, 'P', 23, 0, "data/enemy/stage2/boss1parts3.bmp", 4, 2, 2, 224, 96, -1, 0, 0},
    {2, 'P', 24, 0, "data/enemy/stage2/boss1parts4.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {2, 'Q', 17, 0, "data/bullet/stage2/b17.bmp", 12, 4, 3, 32, 32, -1, 0, 0},
    {3, 'A', 10, 0, "data/enemy/stage3/boss2.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {3, 'A', 18, 0, "data/enemy/stage3/fire2.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {3, 'A', 19, 1, "data/enemy/stage3/shokushu_u.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {3, 'A', 19, 2, "data/enemy/stage3/shokushu_d.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {3, 'B', 10, 0, "data/enemy/stage3/fireball_l.bmp", 4, 2, 2, 64, 64, -1, 0, 0},
    {3, 'B', 11, 0, "data/enemy/stage3/fireball_s.bmp", 4, 2, 2, 48, 48, -1, 0, 0},
    {3, 'B', 12, 0, "data/enemy/stage3/iwa_s1.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {3, 'B', 13, 0, "data/enemy/stage3/iwa_s2.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {3, 'B', 14, 0, "data/enemy/stage3/iwa_s3.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {3, 'B', 15, 0, "data/enemy/stage3/enemyR2_15.bmp", 8, 4, 2, 48, 48, -1, 0, 0},
    {3, 'B', 16, 0, "data/enemy/stage3/enemyR2_16.bmp", 4, 4, 1, 64, 48, -1, 0, 0},
    {3, 'B', 17, 0, "data/enemy/stage3/enemyR2_17.bmp", 4, 4, 1, 64, 48, -1, 0, 0},
    {3, 'B', 19, 0, "data/enemy/stage3/fire.bmp", 2, 2, 1, 320, 560, -1, 0, 0},
    {3, 'P', 10, 0, "data/enemy/stage3/shokushu_u2.bmp", 2, 1, 2, 48, 24, -1, 0, 0},
    {3, 'P', 11, 0, "data/enemy/stage3/shokushu_u2.bmp", 2, 1, 2, 48, 24, -1, 0, 0},
    {3, 'P', 12, 0, "data/enemy/stage3/iwa.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {3, 'P', 13, 0, "data/enemy/stage3/hou3.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {3, 'P', 14, 0, "data/enemy/stage3/hou3_.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {3, 'P', 15, 0, "data/enemy/stage3/enemyR2_016_17parts.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {3, 'P', 16, 0, "data/enemy/stage3/enemyR2_016parts0.bmp", 12, 2, 6, 64, 16, -1, 0, 0},
    {3, 'P', 17, 0, "data/enemy/stage3/enemyR2_017parts0.bmp", 12, 2, 6, 64, 16, -1, 0, 0},
    {3, 'P', 18, 0, "data/enemy/stage3/snakeparts_joint.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {3, 'P', 19, 0, "data/enemy/stage3/snakeparts_head.bmp", 6, 3, 2, 96, 96, -1, 0, 0},
    {3, 'P', 19, 6, "data/enemy/stage3/snakeparts.bmp", 6, 3, 2, 64, 128, -1, 0, 0},
    {3, 'P', 19, 12, "data/enemy/stage3/snakepartsTail.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {3, 'P', 20, 0, "data/enemy/stage3/boss2parts0.bmp", 6, 2, 3, 64, 64, -1, 0, 0},
    {3, 'P', 21, 0, "data/enemy/stage3/boss2parts1.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {3, 'P', 22, 0, "data/enemy/stage3/boss2parts2.bmp", 2, 2, 1, 64, 64, -1, 0, 0},
    {3, 'P', 23, 0, "data/enemy/stage3/boss2parts2.bmp", 2, 2, 1, 64, 64, -1, 0, 0},
    {3, 'P', 24, 0, "data/enemy/stage3/boss2parts3.bmp", 2, 2, 1, 64, 192, -1, 0, 0},
    {3, 'P', 24, 2, "data/enemy/stage3/boss2parts3_2.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {3, 'P', 25, 0, "data/enemy/stage3/boss2parts3.bmp", 2, 2, 1, 64, 192, -1, 0, 0},
    {3, 'P', 25, 2, "data/enemy/stage3/boss2parts3_2.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {3, 'P', 26, 0, "data/enemy/stage3/boss2parts4.bmp", 5, 5, 1, 64, 64, -1, 0, 0},
    {3, 'P', 27, 0, "data/enemy/stage3/boss2parts5.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {3, 'P', 28, 0, "data/enemy/stage3/enemyR2_15parts.bmp", 4, 1, 4, 80, 20, -1, 0, 0},
    {3, 'Q', 17, 0, "data/bullet/stage3/b17.bmp", 8, 2, 4, 96, 96, -1, 0, 0},
    {3, 'Q', 18, 0, "data/bullet/stage3/b18.bmp", 12, 4, 3, 32, 32, -1, 0, 0},
    {3, 'Q', 19, 0, "data/bullet/b3.bmp", 12, 4, 3, 64, 32, -1, 0, 0},
    {3, 'Q', 20, 0, "data/bullet/stage3/flame.PNG", 8, 4, 2, 32, 32, -1, 0, 0},
    {3, 'Q', 21, 0, "data/bullet/stage3/flame_zanzou.PNG", 8, 4, 2, 32, 32, -1, 0, 0},
    {3, 'Q', 22, 0, "data/bullet/stage3/b16.bmp", 12, 4, 3, 16, 16, -1, 0, 0},
    {4, 'A', 12, 0, "data/enemy/stage4/enemyR1_12.bmp", 2, 1, 2, 96, 64, -1, 0, 0},
    {4, 'A', 13, 0, "data/enemy/stage4/enemyR1_13.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {4, 'A', 14, 0, "data/enemy/stage4/enemyR1_14.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {4, 'A', 15, 0, "data/enemy/stage4/enemyR1_15.bmp", 2, 1, 2, 80, 40, -1, 0, 0},
    {4, 'A', 16, 0, "data/enemy/stage4/fire.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {4, 'B', 10, 0, "data/enemy/stage2/enemyR2_10.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {4, 'B', 11, 0, "data/enemy/stage4/enemyR2_11.bmp", 6, 3, 2, 32, 32, -1, 0, 0},
    {4, 'B', 12, 0, "data/enemy/all/enemyR1_hatchZako1.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {4, 'B', 17, 0, "data/enemy/stage4/enemyR2_17.bmp", 5, 1, 5, 160, 64, -1, 0, 0},
    {4, 'B', 18, 0, "data/enemy/stage4/enemyR2_18.bmp", 12, 3, 4, 80, 80, -1, 0, 0},
    {4, 'P', 2, 0, "data/enemy/stage2/partsR2_10.bmp", 2, 2, 1, 96, 160, -1, 0, 0},
    {4, 'P', 2, 2, "data/enemy/stage2/partsR2_10d.bmp", 2, 2, 1, 96, 160, -1, 0, 0},
    {4, 'P', 3, 0, "data/enemy/stage4/partsR1_13.bmp", 12, 6, 2, 48, 96, -1, 0, 0},
    {4, 'P', 4, 0, "data/enemy/stage4/entry_core.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {4, 'P', 5, 0, "data/enemy/stage4/entry_v.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {4, 'P', 5, 1, "data/enemy/stage4/entry_v.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {4, 'P', 5, 2, "data/enemy/stage4/entry_s.bmp", 2, 2, 1, 200, 640, -1, 0, 0},
    {4, 'P', 6, 0, "data/enemy/stage4/entry_l.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {4, 'P', 7, 0, "data/enemy/stage4/senkanparts1.bmp", 2, 1, 2, 96, 32, -1, 0, 0},
    {4, 'P', 8, 0, "data/enemy/stage4/senkanparts2.bmp", 2, 1, 2, 96, 32, -1, 0, 0},
    {4, 'P', 9, 0, "data/enemy/stage4/enemyR2_14parts0.bmp", 5, 2, 3, 64, 64, -1, 0, 0},
    {4, 'P', 10, 0, "data/enemy/stage4/enemyR2_15parts0.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {4, 'P', 11, 0, "data/enemy/stage4/enemyR2_15parts1.bmp", 4, 1, 4, 160, 40, -1, 0, 0},
    {4, 'P', 12, 0, "data/enemy/stage4/enemyR2_16parts0.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {4, 'P', 12, 1, "data/enemy/stage4/enemyR2_16parts1.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {4, 'P', 13, 0, "data/enemy/stage4/enemyR1_14parts1.bmp", 4, 2, 2, 96, 64, -1, 0, 0},
    {4, 'P', 20, 0, "data/enemy/stage4/boss4parts2.bmp", 6, 3, 2, 64, 64, -1, 0, 0},
    {4, 'P', 21, 0, "data/enemy/stage4/boss4parts3.bmp", 6, 1, 6, 192, 64, -1, 0, 0},
    {4, 'P', 22, 0, "data/enemy/stage4/boss4.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {4, 'P', 23, 0, "data/enemy/stage4/boss4parts1.bmp", 4, 1, 4, 192, 64, -1, 0, 0},
    {4, 'P', 24, 0, "data/enemy/stage4/boss4parts0.bmp", 2, 1, 2, 352, 128, -1, 0, 0},
    {4, 'P', 25, 0, "data/enemy/stage4/boss4parts4.bmp", 4, 2, 2, 96, 64, -1, 0, 0},
    {4, 'P', 26, 0, "data/enemy/stage4/chubosu_parts0.bmp", 6, 3, 2, 64, 64, -1, 0, 0},
    {4, 'P', 27, 0, "data/enemy/stage4/chubosu.bmp", 2, 1, 2, 240, 120, -1, 0, 0},
    {4, 'P', 28, 0, "data/enemy/stage4/chubosu_parts1.bmp", 8, 1, 8, 240, 40, -1, 0, 0},
    {4, 'P', 29, 0, "data/enemy/stage4/chubosu_parts2.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {4, 'P', 30, 0, "data/enemy/stage4/chubosu_parts3.bmp", 4, 4, 1, 40, 40, -1, 0, 0},
    {4, 'Q', 17, 0, "data/bullet/b0.bmp", 12, 4, 3, 16, 16, -1, 0, 0},
    {4, 'Q', 18, 0, "data/bullet/stage4/b4.bmp", 12, 4, 3, 64, 64, -1, 0, 0},
    {4, 'Q', 19, 0, "data/bullet/stage4/b5.bmp", 6, 3, 2, 32, 32, -1, 0, 0},
    {4, 'Q', 20, 0, "data/bullet/stage4/b20.png", 4, 2, 2, 128, 128, -1, 0, 0},
    {4, 'Q', 21, 0, "data/bullet/b2.bmp", 12, 4, 3, 32, 32, -1, 0, 0},
    {4, 'Q', 22, 0, "data/bullet/b0.bmp", 12, 4, 3, 16, 16, -1, 0, 0},
    {4, 'Q', 23, 4, "data/bullet/stage4/laser02yokoku.bmp", 2, 1, 2, 160, 18, -1, 0, 0},
    {4, 'Q', 24, 0, "data/bullet/stage4/laser_tame.png", 0, 0, 0, 0, 0, -1, 0, 0},
    {4, 'Q', 24, 1, "data/bullet/stage4/laser_tame.png", 0, 0, 0, 0, 0, -1, 0, 0},
    {4, 'Q', 24, 2, "data/bullet/stage4/laser_tame.png", 0, 0, 0, 0, 0, -1, 0, 0},
    {4, 'Q', 24, 3, "data/bullet/stage4/laser_tame.png", 0, 0, 0, 0, 0, -1, 0, 0},
    {4, 'Q', 24, 4, "data/bullet/stage4/laser02.bmp", 4, 2, 2, 240, 200, -1, 0, 0},
    {4, 'Q', 24, 8, "data/bullet/stage4/laser02hit.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {4, 'Q', 24, 9, "data/bullet/stage4/laser02hit.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {4, 'Q', 24, 10, "data/bullet/stage4/laser02hit.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {4, 'Q', 24, 11, "data/bullet/stage4/laser02hit.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {4, 'Q', 25, 0, "data/bullet/stage4/laser02sui.bmp", 6, 3, 2, 16, 16, -1, 0, 0},
    {4, 'Q', 26, 0, "data/bullet/stage4/laser02kai.bmp", 4, 4, 1, 104, 104, -1, 0, 0},
    {5, 'A', 11, 0, "data/enemy/stage5/boss2.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {5, 'A', 12, 0, "data/enemy/stage5/boss3.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {5, 'A', 13, 0, "data/enemy/stage5/boss4.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {5, 'A', 14, 0, "data/enemy/stage5/boss5.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {5, 'A', 15, 0, "data/enemy/all/enemyR1_hatchZako1.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {5, 'A', 16, 0, "data/enemy/all/enemyR1_hatchZako1.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {5, 'A', 17, 0, "data/enemy/stage5/laserhou.bmp", 2, 2, 1, 80, 80, -1, 0, 0},
    {5, 'A', 18, 0, "data/enemy/stage5/laserhou2.bmp", 2, 1, 2, 80, 40, -1, 0, 0},
    {5, 'A', 19, 0, "data/enemy/stage5/maru.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {5, 'B', 10, 0, "data/enemy/stage1/enemyR2_10.bmp", 6, 3, 2, 64, 64, -1, 0, 0},
    {5, 'B', 11, 0, "data/enemy/stage4/enemyR2_11.bmp", 6, 3, 2, 32, 32, -1, 0, 0},
    {5, 'B', 12, 0, "data/enemy/stage5/shutter.bmp", 3, 3, 1, 40, 248, -1, 0, 0},
    {5, 'B', 13, 0, "data/enemy/stage5/enemyR2_13.bmp", 6, 2, 3, 128, 96, -1, 0, 0},
    {5, 'B', 15, 0, "data/enemy/stage5/enemyR2_14.bmp", 6, 3, 2, 64, 64, -1, 0, 0},
    {5, 'B', 16, 0, "data/enemy/stage5/enemyR2_16.bmp", 4, 1, 4, 128, 64, -1, 0, 0},
    {5, 'D', 0, 0, "data/enemy/stage5/enemyR4_00.png", 10, 5, 2, 80, 80, -1, 0, 0},
    {5, 'D', 1, 0, "data/enemy/stage5/enemyR2_14.png", 4, 2, 2, 128, 64, -1, 0, 0},
    {5, 'P', 3, 0, "data/enemy/stage5/laser_hou.bmp", 4, 2, 2, 128, 64, -1, 0, 0},
    {5, 'P', 4, 0, "data/enemy/stage5/enemyR2_13parts.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {5, 'P', 5, 0, "data/enemy/stage5/enemyR2_14parts.bmp", 8, 2, 4, 48, 32, -1, 0, 0},
    {5, 'P', 6, 0, "data/enemy/stage5/maruparts1.bmp", 2, 1, 2, 64, 32, -1, 0, 0},
    {5, 'P', 6, 2, "data/enemy/stage5/maruparts2.bmp", 2, 1, 2, 64, 32, -1, 0, 0},
    {5, 'P', 7, 0, "data/enemy/stage5/enemyR2_16jet.bmp", 4, 1, 4, 128, 64, -1, 0, 0},
    {5, 'P', 8, 0, "data/enemy/stage5/shutter40.bmp", 2, 2, 1, 40, 40, -1, 0, 0},
    {5, 'P', 8, 2, "data/enemy/stage5/shutter80.bmp", 2, 2, 1, 40, 80, -1, 0, 0},
    {5, 'P', 8, 4, "data/enemy/stage5/shutter120.bmp", 2, 2, 1, 40, 120, -1, 0, 0},
    {5, 'P', 9, 0, "data/enemy/stage5/enemyR2_17.bmp", 6, 3, 2, 48, 48, -1, 0, 0},
    {5, 'P', 10, 0, "data/enemy/stage5/boss1parts1.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {5, 'P', 11, 0, "data/enemy/stage5/boss1parts2.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {5, 'P', 12, 0, "data/enemy/stage5/boss1parts3.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {5, 'P', 13, 0, "data/enemy/stage5/boss1parts4.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {5, 'P', 14, 0, "data/enemy/stage5/boss1parts5.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {5, 'P', 15, 0, "data/enemy/stage5/boss2parts1.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {5, 'P', 16, 0, "data/enemy/stage5/boss2parts2.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {5, 'P', 17, 0, "data/enemy/stage5/boss2parts3.bmp", 4, 1, 4, 64, 32, -1, 0, 0},
    {5, 'P', 18, 0, "data/enemy/stage5/boss2parts4.bmp", 2, 1, 2, 160, 80, -1, 0, 0},
    {5, 'P', 19, 0, "data/enemy/stage5/boss2parts5.bmp", 2, 1, 2, 64, 64, -1, 0, 0},
    {5, 'P', 20, 0, "data/enemy/stage5/boss1parts0.bmp", 6, 3, 2, 32, 32, -1, 0, 0},
    {5, 'P', 21, 0, "data/enemy/stage5/boss3parts1.bmp", 2, 1, 2, 128, 64, -1, 0, 0},
    {5, 'P', 22, 0, "data/enemy/stage5/boss3parts2.bmp", 2, 1, 2, 256, 192, -1, 0, 0},
    {5, 'P', 23, 0, "data/enemy/stage5/boss3parts3.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {5, 'P', 24, 0, "data/enemy/stage5/boss4parts1.bmp", 2, 1, 2, 384, 160, -1, 0, 0},
    {5, 'P', 25, 0, "data/enemy/stage5/boss4parts2.bmp", 10, 5, 2, 32, 32, -1, 0, 0},
    {5, 'P', 27, 0, "data/enemy/stage5/boss5parts1.bmp", 2, 1, 2, 240, 240, -1, 0, 0},
    {5, 'P', 28, 0, "data/enemy/stage5/boss5parts2.bmp", 2, 1, 2, 200, 120, -1, 0, 0},
    {5, 'P', 29, 0, "data/enemy/stage5/boss5parts3.bmp", 2, 1, 2, 320, 80, -1, 0, 0},
    {5, 'P', 30, 0, "data/enemy/stage5/boss5parts4.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {5, 'P', 31, 0, "data/enemy/stage5/boss5parts5.bmp", 4, 1, 4, 320, 40, -1, 0, 0},
    {5, 'Q', 17, 0, "data/bullet/b3.bmp", 12, 4, 3, 64, 32, -1, 0, 0},
    {5, 'Q', 18, 0, "data/bullet/stage5/b18.bmp", 12, 4, 3, 32, 32, -1, 0, 0},
    {5, 'Q', 19, 0, "data/bullet/stage5/b19.png", 12, 4, 3, 64, 64, -1, 0, 0},
    {5, 'Q', 21, 0, "data/bullet/stage5/b21.bmp", 12, 4, 3, 64, 64, -1, 0, 0},
    {5, 'Q', 22, 0, "data/bullet/stage5/b22.png", 6, 3, 2, 128, 128, -1, 0, 0},
    {6, 'A', 10, 0, "data/enemy/stage6/boss.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {6, 'A', 11, 0, "data/enemy/stage6/robo.bmp", 9, 3, 3, 128, 128, -1, 0, 0},
    {6, 'A', 13, 0, "data/enemy/stage6/entry.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {6, 'A', 15, 0, "data/enemy/stage6/enemyR1_15_2.bmp", 4, 2, 2, 128, 64, -1, 0, 0},
    {6, 'A', 16, 0, "data/enemy/stage6/enemyR1_15.bmp", 4, 2, 2, 128, 64, -1, 0, 0},
    {6, 'B', 11, 0, "data/enemy/stage6/enemyR2_11.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {6, 'B', 16, 0, "data/enemy/stage6/fusha.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {6, 'B', 17, 0, "data/enemy/stage6/shutter.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {6, 'P', 2, 0, "data/enemy/stage6/enemyR2_10parts0.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {6, 'P', 3, 0, "data/enemy/stage6/enemyR2_11parts0.bmp", 4, 1, 4, 80, 20, -1, 0, 0},
    {6, 'P', 4, 0, "data/enemy/stage6/enemyR2_12parts0.bmp", 2, 1, 2, 80, 40, -1, 0, 0},
    {6, 'P', 4, 2, "data/enemy/stage6/enemyR2_12parts1.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {6, 'P', 5, 0, "data/enemy/stage6/enemyR2_13parts0.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {6, 'P', 7, 0, "data/enemy/stage6/enemyR2_14parts0.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {6, 'P', 8, 1, "data/enemy/stage6/enemyR2_14parts1.bmp", 6, 6, 1, 32, 192, -1, 0, 0},
    {6, 'P', 9, 0, "data/enemy/stage6/enemyR2_14parts2.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {6, 'P', 9, 1, "data/enemy/stage6/enemyR2_14parts3.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {6, 'P', 10, 0, "data/enemy/stage6/warp.png", 16, 4, 4, 120, 120, -1, 0, 0},
    {6, 'P', 11, 0, "data/enemy/stage6/fusha_bou.bmp", 2, 1, 2, 240, 32, -1, 0, 0},
    {6, 'P', 12, 15, "data/enemy/stage6/roboasi.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {6, 'P', 12, 0, nullptr, 0, 0, 0, 256, 96, 15, 0, 0},
    {6, 'P', 12, 1, nullptr, 0, 0, 0, 256, 96, 15, 0, 96},
    {6, 'P', 12, 2, nullptr, 0, 0, 0, 92, 192, 15, 256, 0},
    {6, 'P', 12, 6, nullptr, 0, 0, 0, 256, 96, 15, 0, 192},
    {6, 'P', 12, 7, nullptr, 0, 0, 0, 256, 96, 15, 0, 288},
    {6, 'P', 12, 8, nullptr, 0, 0, 0, 92, 192, 15, 256, 192},
    {6, 'P', 12, 9, "data/enemy/stage6/robojoint.bmp", 2, 1, 2, 32, 32, -1, 0, 0},
    {6, 'P', 13, 0, "data/enemy/stage6/robohead.bmp", 2, 1, 2, 384, 128, -1, 0, 0},
    {6, 'P', 13, 2, "data/enemy/stage6/robohou.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {6, 'P', 14, 0, "data/enemy/stage6/robohatch.bmp", 5, 5, 1, 32, 32, -1, 0, 0},
    {6, 'P', 15, 0, "data/enemy/stage6/clubparts0.bmp", 12, 2, 6, 512, 128, -1, 0, 0},
    {6, 'P', 16, 0, "data/enemy/stage6/club_core.bmp", 6, 3, 2, 96, 96, -1, 0, 0},
    {6, 'P', 16, 6, "data/enemy/stage6/club.bmp", 2, 1, 2, 192, 192, -1, 0, 0},
    {6, 'P', 16, 8, "data/enemy/stage6/gankyu.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {6, 'P', 17, 0, "data/enemy/stage6/clubparts1.bmp", 3, 1, 3, 320, 64, -1, 0, 0},
    {6, 'P', 18, 0, "data/enemy/stage6/clubparts2.bmp", 4, 1, 4, 192, 64, -1, 0, 0},
    {6, 'P', 19, 0, "data/enemy/stage6/shutter40.bmp", 2, 2, 1, 40, 40, -1, 0, 0},
    {6, 'P', 20, 0, "data/enemy/stage6/boss2parts0.bmp", 6, 2, 3, 120, 80, -1, 0, 0},
    {6, 'P', 21, 0, "data/enemy/stage6/boss2parts1.bmp", 6, 2, 3, 80, 120, -1, 0, 0},
    {6, 'P', 22, 0, "data/enemy/stage6/bossShell.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {6, 'P', 22, 1, "data/enemy/stage6/boss2parts2.bmp", 6, 3, 2, 96, 192, -1, 0, 0},
    {6, 'P', 23, 0, "data/enemy/stage6/boss2parts3.bmp", 2, 1, 2, 700, 200, -1, 0, 0},
    {6, 'P', 24, 0, "data/enemy/stage6/enemyR1_14.bmp", 4, 2, 2, 160, 160, -1, 0, 0},
    {6, 'P', 24, 5, "data/enemy/stage6/enemyR1_14_2.bmp", 4, 2, 2, 80, 80, -1, 0, 0},
    {6, 'P', 25, 0, "data/enemy/stage6/red.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {6, 'P', 26, 0, "data/enemy/stage6/blue.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {6, 'P', 27, 0, "data/enemy/stage6/warp.png", 16, 4, 4, 120, 120, -1, 0, 0},
    {6, 'P', 28, 0, "data/enemy/stage6/boss2parts4.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {6, 'P', 29, 0, "data/enemy/stage6/boss2parts5.bmp", 2, 1, 2, 128, 32, -1, 0, 0},
    {6, 'P', 30, 0, "data/enemy/stage6/clubparts0_2.bmp", 12, 2, 6, 512, 128, -1, 0, 0},
    {6, 'P', 31, 0, "data/enemy/stage6/bossani.png", 4, 2, 2, 64, 64, -1, 0, 0},
    {6, 'Q', 17, 0, "data/bullet/stage6/b17.bmp", 8, 2, 4, 96, 96, -1, 0, 0},
    {6, 'Q', 18, 0, "data/bullet/stage6/b18.bmp", 12, 4, 3, 64, 32, -1, 0, 0},
    {6, 'Q', 19, 0, "data/bullet/stage6/b19.bmp", 12, 4, 3, 64, 64, -1, 0, 0},
    {6, 'Q', 20, 0, "data/bullet/stage6/b20.png", 6, 3, 2, 128, 128, -1, 0, 0},
    {6, 'Q', 21, 0, "data/bullet/stage6/b21.bmp", 8, 2, 4, 128, 32, -1, 0, 0},
    {6, 'Q', 22, 0, "data/bullet/stage6/b22.bmp", 4, 1, 4, 320, 128, -1, 0, 0},
    {6, 'Q', 23, 6, "data/bullet/stage6/portalblue.bmp", 6, 3, 2, 16, 16, -1, 0, 0},
    {6, 'Q', 24, 6, "data/bullet/stage6/portalred.bmp", 6, 3, 2, 16, 16, -1, 0, 0},
    {6, 'Q', 25, 0, "data/bullet/stage5/b22.png", 6, 3, 2, 128, 128, -1, 0, 0},
    {6, 'Q', 26, 0, "data/bullet/stage5/b21.bmp", 12, 4, 3, 64, 64, -1, 0, 0},
    {7, 'A', 10, 0, "data/enemy/stage7/fire.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {7, 'A', 11, 0, "data/enemy/stage7/bokan.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {7, 'A', 12, 0, "data/enemy/stage7/bokan2.bmp", 0, 0, 0, 0, 0, -1, 0, 0},
    {7, 'P', 2, 0, "data/enemy/stage7/bokanvernia.bmp", 4, 1, 4, 128, 32, -1, 0, 0},
};

// The stage's sound slots 49 to 54; an empty entry leaves its slot silent.
const char* const kStageSounds[7][6] = {
    {"data/se/stage1/transform.wav", nullptr, nullptr, nullptr, nullptr, "data/se/stage1/don.wav"},
    {"data/se/stage2/bossarm.wav", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"data/se/stage3/kazan.wav", "data/se/stage3/shokushu1.wav", "data/se/stage3/shokushu2.wav",
     "data/se/stage3/hibashira.wav", "data/se/stage3/hibashira2.wav", "data/se/stage1/don.wav"},
    {"data/se/stage6/granade.wav", "data/se/enemy_death0.wav", "data/se/enemy_death1.wav",
     "data/se/enemy_death2.wav", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"data/se/stage6/granade.wav", "data/se/stage6/warp.wav", "data/se/stage6/tama1.wav",
     "data/se/stage6/tama2.wav", nullptr, "data/se/stage1/don.wav"},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

// LoadStage reloads the six slots from here, 49 to 54, which match the six columns of
// kStageSounds. For stage 3, slot 50 takes kStageSounds[2][1], the second stage-3 sound.
constexpr int kFirstStageSoundSlot = 49;

// The row of a table an entry fills, and that row's length.
int* ImageRow(char table, int type, int* frames) {
  *frames = 16;
  // Rows of A, B, D and P are 16 long, as set above. Any other letter falls to the default and
  // gets a 12-long bullet row; in the table that letter is only Q.
  switch (table) {
    case 'A': return gActorImagesA[type];
    case 'B': return gActorImagesB[type];
    case 'D': return gActorImagesD[type];
    case 'P': return gActorPartImages[type];
    default:
      *frames = 12;
      // Bullet rows hold 12 images, so a divided bullet entry needs frame + count at most 12;
      // stage 6's Q 23 fills frames 6 to 11 exactly.
      return gEnemyBulletImages[type];
  }
}

// Handles the three kinds of entry in turn: a null path means a sub-image, a count of 0 a whole
// file, and anything else a divided file written straight into the row from frame on.
void LoadStageImage(const StageImage& image) {
  int frames = 0;
  int* row = ImageRow(image.table, image.type, &frames);
  // The source handle is read at this moment, so the sub-image relies on the entry at sourceFrame
  // having been loaded earlier in the same walk.
  if (image.path == nullptr) {
    row[image.frame] = CreateSubImage(image.x, image.y, image.width, image.height, row[image.sourceFrame]);
  } else if (image.count == 0) {
    row[image.frame] = LoadImageFile(image.path);
  } else if (image.frame + image.count <= frames) {
    LoadImageFileDivided(image.path, image.count, image.columns, image.rows, image.width,
                         image.height, row + image.frame);
  }
}

// Releases the first frames entries of a row, whatever they hold. FreeStageResources passes 16 for
// actor and part rows and 12 for bullet rows, the same lengths ImageRow reports.
void ReleaseRow(int* row, int frames) {
  for (int f = 0; f < frames; ++f) ReleaseImageEntry(row[f]);
}

}  // namespace

// Builds each path from the stage number. Stage 3, for example, reads data/map/stage3_1/map3b.bmp,
// map3b2.bmp, map3_2.bmp and map3_1.bmp.
void LoadStageMapChips(short stage) {
  char path[64];
  // snprintf keeps each path within the 64-byte buffer, and these paths are far shorter than that.
  std::snprintf(path, sizeof(path), "data/map/stage%d_1/map%db.bmp", stage, stage);
  // Each background layer is cut into 144 cells of 80 x 80 from a 12 x 12 grid; the tile layers
  // below take 256 cells of 40 x 40 from a 16 x 16 grid.
  LoadImageFileDivided(path, 144, 12, 12, 80, 80, gBackgroundChips0);
  std::snprintf(path, sizeof(path), "data/map/stage%d_1/map%db2.bmp", stage, stage);
  LoadImageFileDivided(path, 144, 12, 12, 80, 80, gBackgroundChips1);
  std::snprintf(path, sizeof(path), "data/map/stage%d_1/map%d_2.bmp", stage, stage);
  LoadImageFileDivided(path, 256, 16, 16, 40, 40, gTileChipsA);
  // The ending flight has no front tile layer.
  if (stage >= 1 && stage <= 6) {
    // Stages outside 1 to 6 leave gTileChipsB as it was.
    std::snprintf(path, sizeof(path), "data/map/stage%d_1/map%d_1.bmp", stage, stage);
    LoadImageFileDivided(path, 256, 16, 16, 40, 40, gTileChipsB);
  }
  // Only stage 1 loads this whole background picture and other stages leave it untouched, yet
  // FreeStageMapChips releases it for every stage.
  if (stage == 1) gBackgroundPicture = LoadImageFile("data/map/stage1_1/map1b_2.bmp");
}

// Map chips load before the table walk. The walk checks every entry against stage, because the
// table is not indexed by stage, and keeps table order so each sub-image still follows its source.
void LoadStageEnemyImages(short stage) {
  LoadStageMapChips(stage);
  for (const StageImage& image : kStageImages) {
    if (image.stage == stage) LoadStageImage(image);
  }
}

// Releases every entry of all four chip tables and the background picture, including those
// LoadStageMapChips did not fill for the current stage, such as gTileChipsB for stages above 6.
void FreeStageMapChips() {
  for (int& chip : gBackgroundChips0) ReleaseImageEntry(chip);
  for (int& chip : gBackgroundChips1) ReleaseImageEntry(chip);
  for (int& chip : gTileChipsA) ReleaseImageEntry(chip);
  for (int& chip : gTileChipsB) ReleaseImageEntry(chip);
  ReleaseImageEntry(gBackgroundPicture);
}

// Works in this order: free the old set, load the images, mark the set loaded, reload the stage
// sound slots, set their volume, and last load the maps, whose result is returned unchanged.
int LoadStage(short stage) {
  // A set still loaded is let go first, so no handle of it leaks.
  FreeStageResources();
  LoadStageEnemyImages(stage);
  // Set before the sounds and maps load, so the flag is 1 whatever LoadStageMaps returns, and the
  // next FreeStageResources releases these images.
  gStageSetLoaded = 1;
  for (int slot = kFirstStageSoundSlot; slot < kFirstStageSoundSlot + 6; ++slot) {
    // Each slot's old sound is let go before its new one loads. A slot whose entry is null is only
    // let go, so it stays empty for this stage.
    ReleaseSoundSlot(gSoundEffectHandles[slot]);
    const char* path =
        stage >= 1 && stage <= kEndingStage ? kStageSounds[stage - 1][slot - kFirstStageSoundSlot] : nullptr;
    if (path != nullptr) gSoundEffectHandles[slot] = LoadSoundFile(path, 3, -1);
  }
  // Called after the loop, once all six slots hold this stage's sounds.
  ApplySoundEffectVolume(kFirstStageSoundSlot);
  // Stage 4's second copies of the explosions play at one eighth.
  if (stage == 4) ApplyStageFourExplosionVolumes();
  // The images and sounds stay loaded whatever LoadStageMaps returns.
  return LoadStageMaps(stage);
}

// Undoes LoadStage's images and map layers but not its sound slots; LoadStage releases those slot
// by slot on the next load.
void FreeStageResources() {
  // Without this check, a second call, or a call before any stage has loaded, would run all the
  // releases again.
  if (gStageSetLoaded != 1) return;
  FreeStageMapChips();
  // These fixed ranges cover every row kStageImages can fill. An entry added outside them would
  // not be released here.
  for (int type = 10; type < 20; ++type) {
    ReleaseRow(gActorImagesA[type], 16);
    ReleaseRow(gActorImagesB[type], 16);
  }
  for (int type = 0; type < 16; ++type) ReleaseRow(gActorImagesD[type], 16);
  for (int kind = 2; kind < 32; ++kind) ReleaseRow(gActorPartImages[kind], 16);
  // Bullet rows are released for 12 entries, which matches their row length in ImageRow.
  for (int type = 17; type < 27; ++type) ReleaseRow(gEnemyBulletImages[type], 12);
  // The map layers are cleared and the flag dropped last, so the next LoadStage starts from an
  // empty set.
  ClearMapLayers();
  gStageSetLoaded = 0;
}
