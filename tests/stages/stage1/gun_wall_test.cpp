// Stage 1's gun wall: three solid slabs stacked over a core, two guns on
// the top slab; the core's death bursts the base and sinks the upper slabs
// 60 px with the guns; the guns' bursts and arcs.
#include <gtest/gtest.h>

#include <vector>

#include "core/sound.h"
#include "engine/solid_actors.h"
#include "stage1_field.h"
#include "stages/stage1/stage1_types.h"

using stage1_test::Frame;
using stage1_test::NewBullets;
using stage1_test::Stage1Field;

namespace {

// Where the parts sit, for a wall placed at (300, 300).
constexpr double kWallX = 360;
constexpr double kWallY = 290;

class GunWall : public Stage1Field {
 protected:
  static short SpawnWall() {
    const short slot = SpawnActorB(300, 300, Stage1PoolBTypeGunWall, 0, -1, 1);
    Frame();  // the wall and its slabs and core
    Frame();  // the guns, which waited for the top slab
    return slot;
  }
};

TEST_F(GunWall, ThreeSolidSlabsStackOverTheCoreWithTheGunsOnTop) {
  const short slot = SpawnWall();
  const Actor& w = gActorPoolB[slot];
  EXPECT_EQ(w.posX, kWallX);
  EXPECT_EQ(w.posY, kWallY);
  EXPECT_EQ(w.solid, 1);
  EXPECT_EQ(w.frame, -1) << "the wall itself is not drawn";
  EXPECT_EQ(w.hitKind, HitKindNone);
  EXPECT_EQ(w.partCount1, 1);
  EXPECT_EQ(w.partCount2, 6);

  struct PartCase {
    const char* what;
    const ActorPart* part;
    int kind;
    double x, y;
    short hitKind;
    short halfWidth, halfHeight;  // of the solid box
    int frame;
  };
  const PartCase parts[] = {
      {"picture behind", &w.parts1[0], 7, kWallX, kWallY, HitKindNone, 0, 0, 3},
      {"left gun", &w.parts2[0], 12, kWallX - 56, kWallY - 180, HitKindShootableHarmful, 0, 0, 0},
      {"right gun", &w.parts2[1], 12, kWallX + 56, kWallY - 180, HitKindShootableHarmful, 0, 0, 0},
      {"base slab", &w.parts2[2], 7, kWallX, kWallY, HitKindSolidBox, 35, 50, 0},
      {"middle slab", &w.parts2[3], 7, kWallX, kWallY - 90, HitKindSolidBox, 35, 60, 1},
      {"top slab", &w.parts2[4], 7, kWallX, kWallY - 180, HitKindSolidBox, 56, 30, 2},
      {"core", &w.parts2[5], 6, kWallX - 35, kWallY, HitKindShootableHarmful, 0, 0, 0},
  };
  for (const PartCase& c : parts) {
    SCOPED_TRACE(c.what);
    const ActorPart& p = *c.part;
    EXPECT_EQ(p.state, ActorStateActive);
    EXPECT_EQ(p.kind, c.kind);
    EXPECT_EQ(p.posX, c.x);
    EXPECT_EQ(p.posY, c.y);
    EXPECT_EQ(p.hitKind, c.hitKind);
    EXPECT_EQ(p.frame, c.frame);
    if (c.hitKind == HitKindSolidBox) {
      EXPECT_EQ(p.hitOffsetX[1], c.halfWidth);
      EXPECT_EQ(p.hitOffsetY[1], c.halfHeight);
    }
  }
  EXPECT_EQ(w.parts2[5].hitPoints, 295);
  EXPECT_EQ(w.parts2[0].hitPoints, 28);
  // The slabs block like terrain, from the base to the top.
  for (double y : {kWallY + 45, kWallY - 90, kWallY - 205}) {
    EXPECT_TRUE(IsPointInSolidActor(kWallX + 30, y, 1, -1)) << y;
  }
  EXPECT_FALSE(IsPointInSolidActor(kWallX + 60, kWallY, 1, -1));
}

TEST_F(GunWall, CoreKillBurstsTheBaseAndSinksTheUpperSlabsSixtyPixels) {
  struct Case {
    short difficulty;
    int wait;
  };
  for (const Case& c : {Case{DifficultyNormal, 192}, Case{DifficultyHard, 96},
                        Case{DifficultyInsane, 96}}) {
    SetUp();
    gDifficulty = c.difficulty;
    SCOPED_TRACE(c.difficulty);
    const short slot = SpawnWall();
    const Actor& w = gActorPoolB[slot];
    gActorPoolB[slot].parts2[5].state = ActorStateDestroyed;  // shot through
    Frame();  // frame 0: the core explodes
    EXPECT_EQ(w.parts2[5].state, ActorStateFree) << "the core explodes";
    EXPECT_EQ(w.parts2[2].state, ActorStateDestroyed) << "the base bursts at once";
    Frame();
    EXPECT_EQ(w.parts2[2].state, ActorStateFree);

    int firstMove = -1;
    int landed = -1;
    for (int j = 2; j < 400 && landed < 0; ++j) {
      ClearSoundEffectRequests();
      gSoundEffectCooldowns[SoundEffectStageSlot5] = 0;
      Frame();
      if (firstMove < 0 && w.parts2[3].posY > kWallY - 90) firstMove = j;
      if (gSoundEffectRequests[SoundEffectStageSlot5] != 0) landed = j;
    }
    // They wait 192 (96) frames counting the core's last; the first step is
    // 0, the next grow by 0.01875 each: 81 steps to 60 px. A slab is placed
    // before it steps, so it shows each step a frame later.
    EXPECT_EQ(firstMove, c.wait + 1);
    EXPECT_EQ(landed, c.wait + 79);
    for (int j = 0; j < 20; ++j) Frame();
    EXPECT_EQ(w.parts2[3].posY, kWallY - 90 + 60) << "the middle slab rests";
    EXPECT_EQ(w.parts2[4].posY, kWallY - 180 + 60) << "the top slab rests";
    EXPECT_EQ(w.parts2[0].posY, kWallY - 180 + 60) << "the guns sank with it";
    EXPECT_EQ(w.parts1[0].posY, kWallY) << "the picture behind never moves";
    EXPECT_EQ(w.parts2[0].state, ActorStateActive) << "the guns fire on";
  }
}

TEST_F(GunWall, GunsFireBurstsOfFiveWithinTheirArcs) {
  struct Case {
    const char* what;
    short difficulty;
    short timeRank;
    double playerX, playerY;
    int leftAngle, rightAngle;
    std::vector<int> burstFrames;  // the guns' frame counters at each shot
  };
  // Normal, rank 0: a burst every 163 frames at 81, its clock starting at
  // 2; shots on the clock's 4, 8, 12, 16 and 20.
  const std::vector<int> normal = {83, 87, 91, 95, 99, 246, 250, 254, 258, 262};
  const Case cases[] = {
      {"ship left, level", DifficultyNormal, 0, 100, kWallY - 180, 512, 64, normal},
      {"ship far above", DifficultyNormal, 0, kWallX, -3000, 576, 960, normal},
      {"ship far below", DifficultyNormal, 0, kWallX, 3000, 448, 64, normal},
      {"easy, low rank: aims, never fires", DifficultyEasy, 0, 100, kWallY - 180, 512, 64, {}},
  };
  for (const Case& c : cases) {
    SetUp();
    gDifficulty = c.difficulty;
    gTimeRank = c.timeRank;
    gPlayerX = c.playerX;
    gPlayerY = c.playerY;
    SCOPED_TRACE(c.what);
    const short slot = SpawnWall();
    const Actor& w = gActorPoolB[slot];
    std::vector<int> shots;
    for (int f = 0; f < 280; ++f) {
      Frame();
      const int fresh = NewBullets(BulletTypePointed);
      EXPECT_TRUE(fresh == 0 || fresh == 2) << "both guns fire together";
      if (fresh > 0) shots.push_back(w.parts2[0].frameCounter);
    }
    EXPECT_EQ(shots, c.burstFrames);
    EXPECT_EQ(w.parts2[0].angle, c.leftAngle);
    EXPECT_EQ(w.parts2[1].angle, c.rightAngle);
  }
}

TEST_F(GunWall, AShotDownGunBurstsAndTheOtherFiresOn) {
  const short slot = SpawnWall();
  Actor& w = gActorPoolB[slot];
  w.parts2[0].state = ActorStateDestroyed;
  Frame();
  EXPECT_EQ(w.parts2[0].state, ActorStateFree);
  EXPECT_EQ(w.parts2[1].state, ActorStateActive);
  int effects = 0;
  for (const Effect& e : gEffects) effects += e.state != 0;
  EXPECT_GT(effects, 0);
}

}  // namespace
