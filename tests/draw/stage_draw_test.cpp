// The in-stage drawing passes, read back from the headless draw log: the
// order of the passes on each stage, the overlays, and the rules of each
// pool's pass (blend, brightness, flashes, culling, frame indexes).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/resources.h"
#include "draw/stage_draw.h"
#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "engine/items.h"
#include "engine/weapons.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "shell/frame_loop.h"
#include "stages/stage6/stage6_types.h"
#include "tests/support/engine_stage.h"
#include "tests/support/play_folder.h"
#include "tests/support/screen_text.h"
#include "tests/support/stage_load.h"

using engine_test::ResetEngine;

namespace {

// Every image table entry gets a handle that tells its table and index.
constexpr int kPoolABase = 10000;  // + type x 16 + frame
constexpr int kPoolBBase = 20000;
constexpr int kPoolCBase = 30000;
constexpr int kPoolDBase = 40000;
constexpr int kPartBase = 50000;
constexpr int kBulletBase = 60000;  // + type x 12 + frame
constexpr int kLaserBase = 65000;
constexpr int kEffectBase = 70000;  // + type x 12 + frame
constexpr int kShotBase = 80000;    // + type x 36 + tier x 12 + frame
constexpr int kItemBase = 90000;    // + type x 8 + frame
constexpr int kPopupBase = 95000;
constexpr int kShipBase = 96000;
constexpr int kExhaustBase = 96100;
constexpr int kJetBase = 96200;
constexpr int kShieldBase = 96300;
constexpr int kChargeFlash = 96400;
constexpr int kHudBase = 97000;
constexpr int kBlackEdge = 97500;
// The chip and picture bases sit above every sprite base because PassOf tests the highest ranges
// first.
constexpr int kBackChips0Base = 100000;
constexpr int kBackChips1Base = 110000;
constexpr int kTileChipsABase = 120000;
constexpr int kTileChipsBBase = 130000;
constexpr int kBackPicture = 140000;

// The overlay colours, as a rectangle logs them in its handle.
const uint32_t kBlack = 0xFF000000u;
const uint32_t kWhite = 0xFFFFFFFFu;
const uint32_t kRed = 0xFFFF0000u;

// Gives a table consecutive handles from base, so a logged handle minus the base is the entry's
// index.
template <size_t N>
void Number(int (&table)[N], int base) {
  for (size_t i = 0; i < N; i++) table[i] = base + static_cast<int>(i);
}
// Row i starts at base + i × M, so entry [i][j] logs base + i × M + j; with 16 frames a row, pool
// A's type 2, frame 5 logs 10000 + 37.
template <size_t N, size_t M>
void Number(int (&table)[N][M], int base) {
  for (size_t i = 0; i < N; i++) Number(table[i], base + static_cast<int>(i * M));
}

void NumberAllImages() {
  Number(gActorImagesA, kPoolABase);
  Number(gActorImagesB, kPoolBBase);
  Number(gActorImagesC, kPoolCBase);
  Number(gActorImagesD, kPoolDBase);
  Number(gActorPartImages, kPartBase);
  Number(gEnemyBulletImages, kBulletBase);
  Number(gLaserImages, kLaserBase);
  Number(gEffectImages, kEffectBase);
  // Each of the 18 shot types is numbered as its own two-level table, 36 handles apart.
  for (int t = 0; t < 18; t++) Number(gPlayerShotImages[t], kShotBase + t * 36);
  Number(gItemImages, kItemBase);
  Number(gPopupImages, kPopupBase);
  Number(gShipImages, kShipBase);
  Number(gShipExhaustImages, kExhaustBase);
  Number(gShipJetImages, kJetBase);
  Number(gShipShieldImages, kShieldBase);
  gChargeFlashImage = kChargeFlash;
  gHudBoardImage = kHudBase;
  gHudSpeedImage = kHudBase + 1;
  gHudStarImage = kHudBase + 2;
  Number(gHudCoverImages, kHudBase + 10);
  Number(gWeaponIconImages, kHudBase + 20);
  gBlackEdgeImage = kBlackEdge;
  Number(gBackgroundChips0, kBackChips0Base);
  Number(gBackgroundChips1, kBackChips1Base);
  Number(gTileChipsA, kTileChipsABase);
  Number(gTileChipsB, kTileChipsBBase);
  gBackgroundPicture = kBackPicture;
  // Glyphs log as 1000 + their code, which PassOf reads as HUD text.
  UseLoggedFontGlyphs();
}

// -1 marks an empty cell: with every layer emptied, only the chips a test places are drawn.
void EmptyMapLayers() {
  for (auto& row : gBackLayer0) for (int& v : row) v = -1;
  for (auto& row : gBackLayer1) for (int& v : row) v = -1;
  for (auto& row : gTileLayerA) for (int& v : row) v = -1;
  for (auto& row : gTileLayerB) for (int& v : row) v = -1;
}

// The pass a logged draw belongs to.
std::string PassOf(const HeadlessDrawCall& call) {
  // Rectangles carry their colour in the handle; the three overlay colours have passes of their
  // own, and any other colour counts as HUD.
  const int h = call.handle;
  if (call.op == HeadlessDrawOp::Rectangle) {
    const uint32_t color = static_cast<uint32_t>(h);
    if (color == kBlack) return "black";
    if (color == kWhite) return "white";
    if (color == kRed) return "red";
    return "hud";
  }
  // Glyph handles lie below every base, so they are picked out first. The range tests then run
  // from the highest base down, and each pass owns the handles from its base up to the next base
  // above it.
  if (h >= 1000 && h < 1096) return "hud";  // glyphs: the score line and the panel
  if (h >= kBackPicture) return "picture";
  if (h >= kTileChipsBBase) return "tileB";
  if (h >= kTileChipsABase) return "tileA";
  if (h >= kBackChips1Base) return "back1";
  if (h >= kBackChips0Base) return "back0";
  // Tested for equality before kHudBase, whose range would otherwise take 97500.
  if (h == kBlackEdge) return "edge";
  if (h >= kHudBase) return "hud";
  if (h >= kShipBase) return "ship";
  if (h >= kPopupBase) return "popups";
  if (h >= kItemBase) return "items";
  if (h >= kShotBase) return "shots";
  if (h >= kEffectBase) return "effects";
  if (h >= kBulletBase) return "bullets";
  if (h >= kPartBase) return "parts";
  if (h >= kPoolDBase) return "D";
  if (h >= kPoolCBase) return "C";
  if (h >= kPoolBBase) return "B";
  if (h >= kPoolABase) return "A";
  // An unknown handle becomes a pass of its own, "?" plus the number, so a failing order names the
  // stray draw.
  return "?" + std::to_string(h);
}

// The passes of the log in order, each run of one pass once.
std::vector<std::string> Passes() {
  // Adjacent draws of one pass fold into one entry, but a pass that comes back later is listed
  // again: A, A, B, A gives A, B, A.
  std::vector<std::string> passes;
  for (const HeadlessDrawCall& call : HeadlessDrawLog()) {
    const std::string pass = PassOf(call);
    if (passes.empty() || passes.back() != pass) passes.push_back(pass);
  }
  return passes;
}

// The range is inclusive and covers images only; rectangles are left out because their handle is a
// colour.
std::vector<HeadlessDrawCall> DrawsOf(int firstHandle, int lastHandle) {
  std::vector<HeadlessDrawCall> calls;
  for (const HeadlessDrawCall& call : HeadlessDrawLog()) {
    if (call.op != HeadlessDrawOp::Rectangle && call.handle >= firstHandle && call.handle <= lastHandle) {
      calls.push_back(call);
    }
  }
  return calls;
}

// A zeroed record in state 2, which the passes draw, with the neutral blend and brightness of 256
// (blend mode 0 at full brightness) and 40-pixel margins.
Actor& PlaceActor(Actor* pool, short slot, int type, double x, double y) {
  Actor& a = pool[slot];
  std::memset(&a, 0, sizeof a);
  a.state = 2;
  a.type = type;
  a.posX = x;
  a.posY = y;
  a.blend = 256;
  a.brightness = 256;
  a.drawMarginX = a.drawMarginY = 40;
  return a;
}

// Front parts go to parts2 and are drawn after parts1; each call appends, so parts are added in
// draw order.
ActorPart& AddPart(Actor& a, bool front, int kind, double x, double y) {
  ActorPart& p = front ? a.parts2[a.partCount2++] : a.parts1[a.partCount1++];
  std::memset(&p, 0, sizeof p);
  p.state = 2;
  p.kind = kind;
  p.posX = x;
  p.posY = y;
  p.blend = 256;
  p.brightness = 256;
  p.drawMarginX = p.drawMarginY = 40;
  return p;
}

// Defaults for one plain sprite: frame 4, alpha 255, scale 100 (50 draws at 0.5), no beam tip,
// beam image or owner part, and a flash frame of 100, which draws no muzzle flash.
EnemyBullet& PlaceBullet(short slot, int type, double x, double y) {
  EnemyBullet& b = gEnemyBullets[slot];
  std::memset(&b, 0, sizeof b);
  b.state = 2;
  b.type = type;
  b.posX = x;
  b.posY = y;
  b.animFrame = 4;
  b.alpha = 255;
  b.scale = 100;
  b.beamTipX = b.beamTipY = -9999;
  b.beamImage = -1;
  b.ownerPart = -1;
  b.flashFrame = 100;
  b.drawMargin = 40;
  return b;
}

// A shot of age 0 is not drawn, so placed shots start at age 1.
PlayerShot& PlaceShot(short slot, int type, double x, double y) {
  PlayerShot& s = gPlayerShots[slot];
  std::memset(&s, 0, sizeof s);
  s.state = 2;
  s.type = type;
  s.posX = x;
  s.posY = y;
  s.age = 1;
  s.animFrame = 4;
  s.scale = 1;
  s.flashFrame = 100;
  s.drawMargin = 40;
  return s;
}

class StageDraw : public ::testing::Test {
 protected:
  // Stage 2 with empty layers and a 20 × 10 map, at frame 20 so the curtain of the first 16 frames
  // is open, with nothing paused, flashing or dying, and 17 ms frames so the HUD shows its FPS
  // text.
  void SetUp() override {
    HeadlessReset();
    ResetEngine(2);
    NumberAllImages();
    EmptyMapLayers();
    gMapWidth = 20;
    gMapHeight = 10;
    gBackMapWidth = 80;
    gBackMapHeight = 5;
    gBackDrawX0 = gBackDrawY0 = gBackDrawX1 = gBackDrawY1 = 0;
    gBackLoopStart0 = gBackLoopStart1 = 0;
    gBackLoopEnd0 = gBackLoopEnd1 = 24;
    gStageSection = 0;
    gScreenShake = {};
    gStageFrame = 20;
    gPaused = 0;
    gFastForward = 0;
    gFrameSkipCounter = 0;
    gScreenFade = 0;
    gRedFlash = 0;
    gPlayerControllable = 1;
    gDeathTimer = 0;
    gShieldState = 0;
    gSpeedChangeFlash = 0;
    gChargeFullFlash = 0;
    gPlayerBank = 27;
    gSceneScratch0 = gSceneScratch1 = 0;
    gFrameTimeMs = 17;
    HeadlessEnableDrawLog(true);
  }
  void TearDown() override {
    HeadlessEnableDrawLog(false);
    // Clears the numbered handles, the layers and the pools so later tests start without them.
    ClearImageHandles();
    EmptyMapLayers();
    ClearAllPools();
    gMapWidth = gMapHeight = gBackMapWidth = gBackMapHeight = 0;
    gScreenShake = {};
  }

  // One thing in every pass: a chip in each layer, an actor in each pool,
  // a shot, an effect, an item, a popup, a bullet and the ship.
  static void FillEveryPass() {
    gBackLayer0[0][0] = 1;
    gBackLayer1[0][1] = 2;
    gTileLayerA[1][1] = 3;
    gTileLayerB[2][2] = 4;
    // Type 0, frame 0 makes each body log its pool's base handle.
    PlaceActor(gActorPoolA, 0, 0, 100, 100).frame = 0;
    PlaceActor(gActorPoolB, 0, 0, 120, 100).frame = 0;
    PlaceActor(gActorPoolC, 0, 0, 140, 100).frame = 0;
    PlaceActor(gActorPoolD, 0, 0, 160, 100).frame = 0;
    PlaceShot(0, 0, 200, 150);
    Effect& e = gEffects[0];
    e.state = 2;
    e.posX = e.posY = 300;
    e.scale = 1;
    e.drawMargin = 40;
    gItems[0].state = 2;
    gItems[0].posX = gItems[0].posY = 320;
    gPopups[0].state = 2;
    gPopups[0].posX = gPopups[0].posY = 330;
    PlaceBullet(0, 0, 400, 200);
    gPlayerX = 250;
    gPlayerY = 250;
  }
};

TEST_F(StageDraw, PassesFollowTheStageOrder) {
  struct Case {
    const char* name;
    short stage;
    short musicPhase;
    short controllable;
    short fade;
    short redFlash;
    // Written to stage 6's rear-legs entry of work table A: 100 draws pool D before the shots, and
    // 99 leaves it out.
    int work254;
    std::vector<std::string> passes;
  };
  // The cases show several rules. Stage 1 draws pool D right after back0. Stage 5 draws it after
  // the bullets until music phase 2. Shots come after pools A and B only in stage 1's opening.
  // There is no shots or ship pass when the ship is not controllable, except on stage 7. A fade
  // draws white after tileA, with red before it only on stage 4. Stage 7 draws its white after the
  // bullets, has no tileB or HUD, and ends with black bars and their edges.
  const std::vector<Case> cases = {
      {"stage 2", 2, 0, 1, 0, 0, 0,
       {"back0", "back1", "tileA", "shots", "A", "B", "C", "effects", "items", "ship", "bullets", "tileB",
        "popups", "hud"}},
      {"stage 1 opening", 1, 0, 1, 0, 0, 0,
       {"back0", "D", "back1", "tileA", "A", "B", "shots", "C", "effects", "items", "ship", "bullets", "tileB",
        "popups", "hud"}},
      {"stage 1 after the opening", 1, 1, 1, 0, 0, 0,
       {"back0", "D", "back1", "tileA", "shots", "A", "B", "C", "effects", "items", "ship", "bullets", "tileB",
        "popups", "hud"}},
      {"stage 3 whitened, ship not controllable", 3, 0, 0, 30, 0, 0,
       {"back0", "back1", "tileA", "white", "A", "B", "C", "effects", "items", "bullets", "tileB", "popups",
        "hud"}},
      {"stage 4 alarm", 4, 1, 1, 30, 50, 0,
       {"back0", "back1", "tileA", "red", "white", "shots", "A", "B", "C", "effects", "items", "ship", "bullets",
        "tileB", "popups", "hud"}},
      {"red flash only on stage 4", 3, 1, 1, 0, 50, 0,
       {"back0", "back1", "tileA", "shots", "A", "B", "C", "effects", "items", "ship", "bullets", "tileB",
        "popups", "hud"}},
      {"stage 5 before the boss", 5, 0, 1, 0, 0, 0,
       {"back0", "back1", "tileA", "shots", "A", "B", "C", "effects", "items", "ship", "bullets", "D", "tileB",
        "popups", "hud"}},
      {"stage 5 boss", 5, 2, 1, 0, 0, 0,
       {"back0", "back1", "tileA", "shots", "A", "B", "C", "effects", "items", "ship", "bullets", "tileB",
        "popups", "hud"}},
      {"stage 6 rear legs shown", 6, 0, 1, 0, 0, 100,
       {"back0", "back1", "tileA", "D", "shots", "A", "B", "C", "effects", "items", "ship", "bullets", "tileB",
        "popups", "hud"}},
      {"stage 6 rear legs hidden", 6, 0, 1, 0, 0, 99,
       {"back0", "back1", "tileA", "shots", "A", "B", "C", "effects", "items", "ship", "bullets", "tileB",
        "popups", "hud"}},
      {"stage 7", 7, 0, 0, 30, 0, 0,
       {"back0", "back1", "tileA", "shots", "A", "B", "C", "effects", "items", "ship", "bullets", "white",
        "popups", "black", "edge"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetEngine(c.stage);
    gStageFrame = 20;  // the curtain is open
    FillEveryPass();
    gMusicPhase = c.musicPhase;
    gPlayerControllable = c.controllable;
    gScreenFade = c.fade;
    gRedFlash = c.redFlash;
    gStageWorkA[kStage6WorkRearLegsSlot] = c.work254;
    HeadlessClearDrawLog();
    DrawStageFrame();
    EXPECT_EQ(Passes(), c.passes);
  }
}

TEST_F(StageDraw, CurtainOpensFromFrameZeroAndStartShowsOnlyBeforeIt) {
  // A white screen under the curtain shows where it lies.
  gScreenFade = 255;
  // The curtain leaves open the middle from 320 - 20 × frame to 320 + 20 × frame. Frame 15 covers
  // only x below 20 and from 620 on, negative frames cover the whole width, and from 16 on it is
  // gone.
  for (int frame : {-80, -1, 0, 1, 15, 16}) {
    SCOPED_TRACE(frame);
    gStageFrame = frame;
    HeadlessClearDrawLog();
    DrawStageFrame();
    const int left = 320 - 20 * frame;
    const int right = 320 + 20 * frame;
    for (int x : {0, 19, 20, 299, 300, 319, 320, 339, 340, 619, 620, 639}) {
      const bool covered = frame < 16 && (x < left || x >= right);
      EXPECT_EQ(HeadlessPixel(x, 200), covered ? kBlack : kWhite) << "x " << x;
    }
    // The curtain stops at the panel.
    EXPECT_EQ(HeadlessPixel(0, 400), kWhite);
    const std::vector<ScreenText> texts = ScreenTexts();
    // START is shown at 280, 240 only before frame 0.
    const ScreenText* start = FindScreenText(texts, "START");
    if (frame < 0) {
      ASSERT_NE(start, nullptr);
      EXPECT_EQ(start->x, 280);
      EXPECT_EQ(start->y, 240);
    } else {
      EXPECT_EQ(start, nullptr);
    }
  }
}

TEST_F(StageDraw, PauseDimsEverythingAndSaysSo) {
  gScreenFade = 255;
  gPaused = 1;
  DrawStageFrame();
  const std::vector<HeadlessDrawCall>& log = HeadlessDrawLog();
  const std::vector<ScreenText> texts = ScreenTexts();
  const ScreenText* pause = FindScreenText(texts, "PAUSE");
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(pause->x, 280);
  EXPECT_EQ(pause->y, 240);
  // The dimming rectangle right before the text, half transparent, then opaque again.
  size_t dim = 0;
  // The last black rectangle in the log is taken as the dimming one.
  for (size_t i = 0; i < log.size(); i++) {
    if (log[i].op == HeadlessDrawOp::Rectangle && static_cast<uint32_t>(log[i].handle) == kBlack) dim = i;
  }
  EXPECT_EQ(log[dim].blendMode, 1);
  EXPECT_EQ(log[dim].blendParam, 128);
  EXPECT_EQ(log[dim + 1].blendMode, 0);
  EXPECT_EQ(log[dim + 1].handle, 1000 + 'P');
  // The white fade under a half-strength black dim reads back as neither white nor black.
  const uint32_t grey = HeadlessPixel(100, 100);
  EXPECT_NE(grey, kWhite);
  EXPECT_NE(grey, kBlack);
}

// With fast forward only every eighth call draws; SetUp zeroes gFrameSkipCounter, so calls 8 and
// 16 are the ones that draw.
TEST_F(StageDraw, FastForwardDrawsOneFrameInEight) {
  gFastForward = 1;
  std::vector<int> drawn;
  for (int i = 1; i <= 16; i++) {
    HeadlessClearDrawLog();
    DrawStageFrame();
    if (!HeadlessDrawLog().empty()) drawn.push_back(i);
  }
  EXPECT_EQ(drawn, (std::vector<int>{8, 16}));
}

TEST_F(StageDraw, ActorBlendBrightnessAndFlash) {
  struct Case {
    const char* name;
    short pool;  // 1..4
    int16_t blend, brightness, flash;
    int mode, param, bright;
    bool flashDrawn;
  };
  // A blend below 256 is alpha mode 1 with the blend as strength, and above 256 it is additive
  // mode 2 with blend - 256 (300 gives 44). Brightness up to 255 is used as given, and negatives
  // become 0. A flash adds a second, additive copy at the flash's strength. Pool 3 ignores its
  // blend, and pool 4 draws no flash and no drawOffsetY.
  const Case cases[] = {
      {"normal", 1, 256, 256, 0, 0, 0, 255, false},
      {"half transparent", 1, 128, 256, 0, 1, 128, 255, false},
      {"additive", 2, 300, 256, 0, 2, 44, 255, false},
      {"darkened", 1, 256, 100, 0, 0, 0, 100, false},
      {"negative brightness is black", 2, 256, -3, 0, 0, 0, 0, false},
      {"flashing", 1, 256, 256, 128, 0, 0, 255, true},
      {"missile ignores its blend", 3, 128, 256, 90, 0, 0, 255, true},
      {"background object has no flash", 4, 300, 256, 90, 2, 44, 255, false},
  };
  Actor* pools[] = {gActorPoolA, gActorPoolB, gActorPoolC, gActorPoolD};
  const int bases[] = {kPoolABase, kPoolBBase, kPoolCBase, kPoolDBase};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearAllPools();
    Actor& a = PlaceActor(pools[c.pool - 1], 3, 2, 100, 80);
    a.frame = 5;
    a.blend = c.blend;
    a.brightness = c.brightness;
    a.damageFlash = c.flash;
    a.drawOffsetY = 7;
    HeadlessClearDrawLog();
    DrawActorPool(pools[c.pool - 1], 64, c.pool);
    // A plain draw after the pass shows that blend and brightness were put back to normal.
    DrawImage(0, 0, 1, 1);  // whatever comes next is drawn normally again
    const std::vector<HeadlessDrawCall>& log = HeadlessDrawLog();
    ASSERT_EQ(log.size(), c.flashDrawn ? 3u : 2u);
    EXPECT_EQ(log[0].handle, bases[c.pool - 1] + 2 * 16 + 5);
    EXPECT_EQ(log[0].op, HeadlessDrawOp::Rotated);
    EXPECT_EQ(log[0].x, 100);
    // Pool 4 is drawn at its own y; the others are drawn 7 lower by drawOffsetY.
    EXPECT_EQ(log[0].y, c.pool == 4 ? 80 : 87);
    EXPECT_EQ(log[0].blendMode, c.mode);
    if (c.mode != 0) {
      EXPECT_EQ(log[0].blendParam, c.param);
    }
    EXPECT_EQ(log[0].brightG, c.bright);
    if (c.flashDrawn) {
      EXPECT_EQ(log[1].handle, log[0].handle);
      EXPECT_EQ(log[1].blendMode, 2);
      EXPECT_EQ(log[1].blendParam, c.flash);
    }
    EXPECT_EQ(log.back().blendMode, 0);
    EXPECT_EQ(log.back().brightG, 255);
  }
}

TEST_F(StageDraw, PartsBehindAndInFrontOfTheBodyFlashWithTheirOwner) {
  Actor& a = PlaceActor(gActorPoolB, 0, 1, 200, 200);
  a.frame = -1;  // no body, parts still shown
  AddPart(a, false, 4, 180, 200).frame = 1;
  AddPart(a, false, 4, 181, 200).frame = -1;  // hidden
  ActorPart& front = AddPart(a, true, 5, 220, 200);
  front.frame = 2;
  front.damageFlash = 50;
  front.blend = 200;
  front.drawOffsetY = -4;
  // A body frame of -1 skips only the body, and a part with frame -1 is skipped as well.
  DrawActorPool(gActorPoolB, 128, 2);
  std::vector<HeadlessDrawCall> log = HeadlessDrawLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].handle, kPartBase + 4 * 16 + 1);
  EXPECT_EQ(log[1].handle, kPartBase + 5 * 16 + 2);
  // The front part is drawn at 200 plus its drawOffsetY of -4, blended by its own 200, then
  // flashed by its own 50.
  EXPECT_EQ(log[1].y, 196);
  EXPECT_EQ(log[1].blendMode, 1);
  EXPECT_EQ(log[1].blendParam, 200);
  EXPECT_EQ(log[2].blendMode, 2);
  EXPECT_EQ(log[2].blendParam, 50);

  // The owner's flash wins over the part's own.
  a.damageFlash = 128;
  a.parts1[0].damageFlash = 0;
  HeadlessClearDrawLog();
  DrawActorPool(gActorPoolB, 128, 2);
  log = HeadlessDrawLog();
  ASSERT_EQ(log.size(), 4u);
  // Each part's flash now uses the owner's 128: the behind part's at entry 1 and the front part's
  // at entry 3.
  EXPECT_EQ(log[1].handle, kPartBase + 4 * 16 + 1);
  EXPECT_EQ(log[1].blendParam, 128);
  EXPECT_EQ(log[3].blendParam, 128);
}

// Screen position is pos + gScreenOffset + shake, truncated. An actor with a negative drawMarginX
// is drawn at any distance, and an actor culled for distance still has its parts tested against
// their own margins.
TEST_F(StageDraw, CullingByDrawMarginsAndTheShakenScreenPosition) {
  gScreenOffsetX = -20.5;
  gScreenOffsetY = 10.25;
  gScreenShake.offsetX = 3;
  gScreenShake.offsetY = -2;
  Actor& a = PlaceActor(gActorPoolA, 0, 0, 100.7, 50.2);
  a.frame = 0;
  // Off the screen: only a negative margin is drawn.
  Actor& far = PlaceActor(gActorPoolA, 1, 0, 2000, 50);
  far.frame = 1;
  far.drawMarginX = -1;
  Actor& culled = PlaceActor(gActorPoolA, 2, 0, 2000, 50);
  culled.frame = 2;
  AddPart(culled, false, 0, 2000, 50).drawMarginX = -1;
  AddPart(culled, true, 0, 2000, 50).frame = 3;
  DrawActorPool(gActorPoolA, 64, 1);
  const std::vector<HeadlessDrawCall>& log = HeadlessDrawLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].handle, kPoolABase);
  EXPECT_EQ(log[0].x, 83);  // trunc(3 + 100.7 - 20.5)
  EXPECT_EQ(log[0].y, 58);  // trunc(-2 + 50.2 + 10.25)
  EXPECT_EQ(log[1].handle, kPoolABase + 1);
  EXPECT_EQ(log[2].handle, kPartBase);  // the part with no margin
}

TEST_F(StageDraw, EffectsMapTheirBlendOntoTheKitModes) {
  struct Case {
    int16_t blend;
    int mode;
  };
  // Effect blend 0 is plain, 1 is additive (kit mode 2) and 2 is alpha (kit mode 1), each using
  // the effect's alpha as strength; an effect in state 1 or far off screen draws nothing.
  for (const Case& c : {Case{0, 0}, Case{1, 2}, Case{2, 1}}) {
    SCOPED_TRACE(c.blend);
    Effect& e = gEffects[5];
    e = {};
    e.state = 2;
    e.type = 3;
    e.frame = 7;
    e.blend = c.blend;
    e.alpha = 90;
    e.scale = 1.5;
    e.angle = 256;
    e.posX = e.posY = 100;
    e.drawMargin = 40;
    gEffects[6] = e;
    gEffects[6].state = 1;  // not yet live
    gEffects[7] = e;
    gEffects[7].posX = 900;  // off the screen
    HeadlessClearDrawLog();
    DrawEffects();
    DrawImage(0, 0, 1, 1);
    const std::vector<HeadlessDrawCall>& log = HeadlessDrawLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].handle, kEffectBase + 3 * 12 + 7);
    EXPECT_EQ(log[0].blendMode, c.mode);
    if (c.mode != 0) {
      EXPECT_EQ(log[0].blendParam, 90);
    }
    EXPECT_EQ(log[0].scale, 1.5);
    EXPECT_DOUBLE_EQ(log[0].angle, AngleToRadians(256));
    EXPECT_EQ(log[1].blendMode, 0);
  }
}

TEST_F(StageDraw, OneBeamQuadPerPartAndFrameOnlyWhileBright) {
  gStageFrame = -2;  // (-2 / 2) is -1: the glow takes frame 8 + 3
  Actor& owner = PlaceActor(gActorPoolA, 0, 0, 500, 200);
  AddPart(owner, false, 0, 500, 200);
  // Two bullets share one owner part, and the part's beamDrawn flag lets only the first draw the
  // beam quad.
  for (short slot : {3, 4}) {
    EnemyBullet& b = PlaceBullet(slot, 11, 300, 200);
    b.blend = 1;
    b.alpha = 200;
    b.angle = 0;
    b.beamTipX = 100;
    b.beamTipY = 200;
    b.flashX = 480;
    b.flashY = 200;
    b.beamImage = 1;
    b.beamHalfWidth = 9;
    b.ownerPool = gActorPoolA;
    b.ownerParts = owner.parts1;
    b.ownerPart = 0;
  }
  DrawEnemyBullets();
  std::vector<HeadlessDrawCall> quads;
  for (const HeadlessDrawCall& c : HeadlessDrawLog()) {
    if (c.op == HeadlessDrawOp::Quad) quads.push_back(c);
  }
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].handle, kLaserBase + 1);
  EXPECT_EQ(quads[0].x, 100);  // the tip moved 9 along angle + 256 (down)
  EXPECT_EQ(quads[0].y, 209);
  EXPECT_EQ(quads[0].blendMode, 2);
  EXPECT_EQ(quads[0].blendParam, 146);  // 2 x 200 - 254
  EXPECT_EQ(owner.parts1[0].beamDrawn, 1);
  const std::vector<HeadlessDrawCall> glow = DrawsOf(kBulletBase + 11 * 12 + 8, kBulletBase + 11 * 12 + 11);
  ASSERT_EQ(glow.size(), 1u);
  EXPECT_EQ(glow[0].handle, kBulletBase + 11 * 12 + 11);
  EXPECT_EQ(glow[0].x, 100);
  EXPECT_EQ(glow[0].blendParam, 200);  // back to the bullet's own strength

  // At 127 or below: no quad, the glow stays.
  owner.parts1[0].beamDrawn = 0;
  // With bullet 4 gone and beamDrawn cleared by hand, since the pass leaves it set, only bullet 3
  // is drawn.
  gEnemyBullets[4].state = 0;
  gEnemyBullets[3].alpha = 127;
  // Stage frame 2 gives 2 / 2 = 1, so the glow takes frame 8 + 1.
  gStageFrame = 2;
  HeadlessClearDrawLog();
  DrawEnemyBullets();
  for (const HeadlessDrawCall& c : HeadlessDrawLog()) EXPECT_NE(c.op, HeadlessDrawOp::Quad);
  EXPECT_EQ(DrawsOf(kBulletBase + 11 * 12 + 9, kBulletBase + 11 * 12 + 9).size(), 1u);
}

TEST_F(StageDraw, BulletSpriteScaleAngleAndMuzzleFlash) {
  // Scale 100 is 1.0, so 50 draws at 0.5. With rotates 0 the sprite is drawn at angle 0 whatever
  // its angle; with rotates 1 it is drawn at its angle.
  EnemyBullet& b = PlaceBullet(0, 2, 100, 100);
  b.scale = 50;
  b.angle = 128;
  b.rotates = 0;
  // Flash frame 2 draws the muzzle flash right after its bullet, from the bullet's own row of the
  // table, at flashX, flashY and flashAngle.
  b.flashFrame = 2;
  b.flashX = 110;
  b.flashY = 90;
  b.flashAngle = 512;
  EnemyBullet& turning = PlaceBullet(1, 3, 150, 100);
  turning.angle = 128;
  turning.rotates = 1;
  EnemyBullet& dark = PlaceBullet(2, 3, 150, 100);
  dark.alpha = 0;  // not drawn
  DrawEnemyBullets();
  const std::vector<HeadlessDrawCall>& log = HeadlessDrawLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].handle, kBulletBase + 2 * 12 + 4);
  EXPECT_EQ(log[0].scale, 0.5);
  EXPECT_EQ(log[0].angle, 0);
  EXPECT_EQ(log[1].handle, kBulletBase + 2 * 12 + 2);
  EXPECT_EQ(log[1].x, 110);
  EXPECT_DOUBLE_EQ(log[1].angle, AngleToRadians(512));
  EXPECT_DOUBLE_EQ(log[2].angle, AngleToRadians(128));
}

TEST_F(StageDraw, ShipFramesNeverIndexBeforeTheirTables) {
  gShieldState = ShieldStateUp;
  gPlayerX = 200;
  gPlayerY = 150;
  struct Case {
    int stageFrame;
    int cycle;
  };
  // The cases fit a cycle of (stageFrame / 3) % 4, with a negative remainder moved up by 4: -4 / 3
  // is -1, whose % 4 is -1, taken as 3; -13 / 3 is -4, with remainder 0.
  for (const Case& c : {Case{-4, 3}, Case{-3, 3}, Case{-1, 0}, Case{-13, 0}, Case{7, 2}, Case{12, 0}}) {
    SCOPED_TRACE(c.stageFrame);
    gStageFrame = c.stageFrame;
    HeadlessClearDrawLog();
    DrawPlayerShip();
    const std::vector<HeadlessDrawCall> shield = DrawsOf(kShieldBase, kShieldBase + 3);
    const std::vector<HeadlessDrawCall> exhaust = DrawsOf(kExhaustBase, kExhaustBase + 3);
    ASSERT_EQ(shield.size(), 1u);
    ASSERT_EQ(exhaust.size(), 1u);
    EXPECT_EQ(shield[0].handle, kShieldBase + c.cycle);
    EXPECT_EQ(exhaust[0].handle, kExhaustBase + c.cycle);
    // The exhaust sits 32 pixels left of the ship's x of 200 and is drawn additively.
    EXPECT_EQ(exhaust[0].x, 168);
    EXPECT_EQ(exhaust[0].blendMode, 2);
  }
}

TEST_F(StageDraw, ShipJetBodyAndChargeFlash) {
  gPlayerX = 200;
  gPlayerY = 150;
  // Bank 40 selects body frame 4, and a speed flash of 2 selects jet frame 0; a speed flash of 17
  // selects jet frame 5.
  gPlayerBank = 40;
  gSpeedChangeFlash = 2;
  DrawPlayerShip();
  EXPECT_EQ(DrawsOf(kJetBase, kJetBase + 6)[0].handle, kJetBase);  // entry 0: nothing shows
  const std::vector<HeadlessDrawCall> body = DrawsOf(kShipBase, kShipBase + 6);
  ASSERT_EQ(body.size(), 1u);
  EXPECT_EQ(body[0].handle, kShipBase + 4);
  EXPECT_EQ(body[0].blendMode, 0);
  EXPECT_TRUE(DrawsOf(kShieldBase, kShieldBase + 3).empty());

  gSpeedChangeFlash = 17;
  gChargeFullFlash = 40;
  HeadlessClearDrawLog();
  DrawPlayerShip();
  EXPECT_EQ(DrawsOf(kJetBase, kJetBase + 6)[0].handle, kJetBase + 5);
  const std::vector<HeadlessDrawCall> flash = DrawsOf(kChargeFlash, kChargeFlash);
  ASSERT_EQ(flash.size(), 1u);
  EXPECT_EQ(flash[0].blendMode, 2);
  // A charge flash of 40 draws additively at 153 and scale 0.4, as the ship's last draw.
  EXPECT_EQ(flash[0].blendParam, 153);
  EXPECT_DOUBLE_EQ(flash[0].scale, 0.4);
  EXPECT_EQ(HeadlessDrawLog().back().handle, kChargeFlash);

  // Dead, or far left of the screen: nothing.
  gDeathTimer = 1;
  HeadlessClearDrawLog();
  DrawPlayerShip();
  EXPECT_TRUE(HeadlessDrawLog().empty());
  gDeathTimer = 0;
  // The ship is drawn from player x -64 and skipped at -65 and further left.
  gPlayerX = -65;
  DrawPlayerShip();
  EXPECT_TRUE(HeadlessDrawLog().empty());
  gPlayerX = -64;
  DrawPlayerShip();
  EXPECT_FALSE(HeadlessDrawLog().empty());
}

TEST_F(StageDraw, ShotsAndTheirMuzzleFlashThatRidesWithTheShip) {
  gPlayerX = 100;
  gPlayerY = 100;
  // Logs type × 36 + tier × 12 + frame, here 180 + 24 + 6 past kShotBase; shot blend 1 is additive
  // at the shot's alpha.
  PlayerShot& s = PlaceShot(64, 5, 300, 120);
  s.imageTier = 2;
  s.animFrame = 6;
  s.blend = 1;
  s.alpha = 77;
  s.scale = 2;
  s.flashFrame = 1;
  s.offsetX = 30;
  s.offsetY = -5;
  s.flashAngle = 256;
  PlayerShot& young = PlaceShot(65, 5, 300, 120);
  young.age = 0;  // not yet drawn
  DrawPlayerShots();
  DrawImage(0, 0, 1, 1);
  const std::vector<HeadlessDrawCall>& log = HeadlessDrawLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].handle, kShotBase + 5 * 36 + 2 * 12 + 6);
  EXPECT_EQ(log[0].blendMode, 2);
  EXPECT_EQ(log[0].blendParam, 77);
  EXPECT_EQ(log[0].scale, 2);
  // The flash is frame flashFrame of the same row, placed at the ship plus the shot's offset (100
  // + 30, 100 - 5), at scale 1 whatever the shot's scale.
  EXPECT_EQ(log[1].handle, kShotBase + 5 * 36 + 2 * 12 + 1);
  EXPECT_EQ(log[1].x, 130);
  EXPECT_EQ(log[1].y, 95);
  EXPECT_EQ(log[1].scale, 1);
  EXPECT_EQ(log[2].blendMode, 0);
}

TEST_F(StageDraw, ItemsAndPopups) {
  gItems[2].state = 2;
  gItems[2].type = 5;
  gItems[2].animFrame = 3;
  gItems[2].posX = 50;
  gItems[2].posY = 60;
  // A copy at x 1000 with 16-pixel margins is culled, while popups draw at any x unless hidden.
  gItems[3] = gItems[2];
  gItems[3].posX = 1000;
  gItems[3].drawMarginX = gItems[3].drawMarginY = 16;
  gPopups[1].state = 2;
  gPopups[1].kind = 12;
  gPopups[1].posX = 2000;  // popups are never culled
  gPopups[2] = gPopups[1];
  gPopups[2].hidden = 1;
  DrawItems();
  DrawPopups();
  const std::vector<HeadlessDrawCall>& log = HeadlessDrawLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].handle, kItemBase + 5 * 8 + 3);
  EXPECT_EQ(log[0].x, 50);
  EXPECT_EQ(log[1].handle, kPopupBase + 12);
  EXPECT_EQ(log[1].x, 2000);
}

TEST_F(StageDraw, BackgroundLoopsItsColumnsAndReadsTheSectionsBlock) {
  // Chip value = the column it sits in, on row 0 only.
  for (int c = 0; c < 80; c++) gBackLayer0[0][c] = c;
  gBackMapHeight = 3;
  gBackLoopStart0 = 12;
  gBackLoopEnd0 = 24;
  gBackDrawX0 = -1600.5;  // columns 20 to 28 in view
  gBackDrawY0 = 0;
  gScreenShake.offsetX = 2;
  DrawBackgroundLayer0();
  std::vector<int> columns;
  std::vector<int> xs;
  for (const HeadlessDrawCall& c : HeadlessDrawLog()) {
    if (c.y != 0) continue;
    columns.push_back(c.handle - kBackChips0Base);
    xs.push_back(c.x);
  }
  // Column 23 is the last before loop end 24, after which the draw wraps to loop start 12.
  EXPECT_EQ(columns, (std::vector<int>{20, 21, 22, 23, 12, 13, 14, 15, 16}));
  EXPECT_EQ(xs.front(), -1598 + 1600);
  // Row 3 repeats row 0 below it.
  EXPECT_EQ(DrawsOf(kBackChips0Base, kBackChips0Base + 80).size(), columns.size() * 2);

  gStageSection = 1;
  HeadlessClearDrawLog();
  DrawBackgroundLayer0();
  // Section 1 starts its read at column 32, 12 past section 0's 20.
  EXPECT_EQ(HeadlessDrawLog()[0].handle - kBackChips0Base, 32);

  // The last section of stage 1: one picture, and no layer 1.
  gStageSection = 2;
  for (int c = 0; c < 80; c++) gBackLayer1[0][c] = c;
  HeadlessClearDrawLog();
  // Only the picture is drawn, once at 0, 0; layer 1 draws nothing.
  DrawBackgroundLayer(1);
  DrawBackgroundLayer(2);
  const std::vector<HeadlessDrawCall>& log = HeadlessDrawLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].handle, kBackPicture);
  EXPECT_EQ(log[0].x, 0);
  EXPECT_EQ(log[0].y, 0);
}

TEST_F(StageDraw, TileLayersStopAtTheMapEdges) {
  for (auto& row : gTileLayerA) for (int& v : row) v = 7;
  for (auto& row : gTileLayerB) for (int& v : row) v = 8;
  gMapWidth = 18;
  gMapHeight = 4;
  gScreenOffsetX = -100;  // columns 2 to 18 in view, the map ends at 17
  gScreenOffsetY = 60;    // rows -1 to 8, the map has 0 to 3
  DrawTileLayerA();
  const std::vector<HeadlessDrawCall>& log = HeadlessDrawLog();
  // With 40-pixel tiles, columns 2 to 17 and rows 0 to 3 are drawn, 16 × 4 chips, the first at
  // -100 + 2 × 40.
  ASSERT_EQ(log.size(), 16u * 4u);
  EXPECT_EQ(log.front().x, -100 + 80);
  EXPECT_EQ(log.front().y, 60);
  EXPECT_EQ(log.back().x, -100 + 40 * 17);
  EXPECT_EQ(log.back().y, 60 + 40 * 3);

  HeadlessClearDrawLog();
  // Stage 7 draws no layer B, and stage 6 draws it chip for chip like layer A.
  gStageNumber = 7;
  DrawTileLayerB();
  EXPECT_TRUE(HeadlessDrawLog().empty());
  gStageNumber = 6;
  DrawTileLayerB();
  EXPECT_EQ(HeadlessDrawLog().size(), 16u * 4u);
}

TEST_F(StageDraw, EndingTextScrollsBetweenTheBars) {
  gStageNumber = 7;
  gSceneScratch1 = 3;
  std::strcpy(gEndingText[0], "ONE");
  std::strcpy(gEndingText[1], "TWO");
  std::strcpy(gEndingText[2], "THREE");
  struct Case {
    int frame;
    short scroll;
    std::vector<std::string> lines;
  };
  // Line i sits at 490 + 30 i - scroll; only 1 to 459 is drawn.
  const Case cases[] = {
      {1, 100, {}},  // not before frame 2
      {2, 30, {}},   // the first line at 460
      {2, 31, {"ONE"}},
      {2, 100, {"ONE", "TWO", "THREE"}},
      {2, 489, {"ONE", "TWO", "THREE"}},
      {2, 490, {"TWO", "THREE"}},  // the first line at 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frame << " " << c.scroll);
    gStageFrame = c.frame;
    gSceneScratch0 = c.scroll;
    HeadlessClearDrawLog();
    DrawEndingText();
    std::vector<std::string> lines;
    for (const ScreenText& t : ScreenTexts()) {
      lines.push_back(t.text);
      EXPECT_EQ(t.x, 32);
      EXPECT_GT(t.y, 0);
      EXPECT_LT(t.y, 460);
    }
    EXPECT_EQ(lines, c.lines);
  }
  // The bars and their soft edges close the pass.
  const std::vector<std::string> passes = Passes();
  EXPECT_EQ(passes.back(), "edge");
  EXPECT_EQ(passes[passes.size() - 2], "black");

  // The ending text is drawn on stage 7 only.
  gStageNumber = 6;
  HeadlessClearDrawLog();
  DrawEndingText();
  EXPECT_TRUE(HeadlessDrawLog().empty());
}

TEST_F(StageDraw, BrightnessRule) {
  // From 256 up it returns false. Below 256 it returns true and sets the draw brightness, with a
  // negative value going to 0, as the next draw's red channel shows. The test then restores 255
  // for later tests.
  EXPECT_FALSE(ApplyBrightnessValue(256));
  EXPECT_FALSE(ApplyBrightnessValue(1000));
  EXPECT_TRUE(ApplyBrightnessValue(255));
  EXPECT_TRUE(ApplyBrightnessValue(-40));
  DrawImage(0, 0, 1, 1);
  EXPECT_EQ(HeadlessDrawLog().back().brightR, 0);
  SetDrawBrightness(255, 255, 255);
}

}  // namespace

#ifdef KORVANEX_DATA_ROOT

namespace {

// The mean of the three colour channels over the playfield.
double MeanBrightness() {
  // Every fourth pixel of the 640 × 400 playfield is sampled, 160 × 100 points of three channels,
  // so the mean runs from 0 to 255.
  double sum = 0;
  for (int y = 0; y < 400; y += 4) {
    for (int x = 0; x < 640; x += 4) {
      const uint32_t p = HeadlessPixel(x, y);
      sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
    }
  }
  return sum / (3.0 * 100 * 160);
}

Actor& PlaceOnScreen(Actor* pool, short slot, int type, int frame, double sx, double sy) {
  Actor& a = PlaceActor(pool, slot, type, ScreenToWorldX(sx), ScreenToWorldY(sy));
  a.frame = frame;
  a.cullMarginX = a.cullMarginY = 200;
  return a;
}

}  // namespace

// A stage on a small test map with the game's own pictures, some of
// everything on screen; the pictures are left in the build tree's
// artifacts folder to be looked at, not compared.
TEST(StageScreenshots, NormalPausedAndShakenFrames) {
  // Boots the game with its own data on the small flat test map.
  PlayFolderBoot boot("flat.map");
  ASSERT_TRUE(boot.booted());

  gScore = 1234560;
  gSpeedLevel = 2;
  gMainWeapon = 0;
  gSubWeapon1 = 1;
  gSubWeapon2 = 2;
  gChargeWeapon = 0;
  gMainWeaponPower[0] = 5;
  gSubWeaponPower[1] = 8;
  gSubWeaponExperience[1] = 2000;
  gSubWeaponPower[2] = 2;
  ASSERT_TRUE(StartStage({.stage = 2, .commonEnemyImages = true}));
  gStars = 3;
  // Runs at most 200 frames, until stage frame 40, past the curtain's 16.
  for (int i = 0; i < 200 && gStageFrame < 40; i++) ASSERT_TRUE(RunFrame());

  // The generic actors are still empty handlers: these stand where they are put.
  PlaceOnScreen(gActorPoolA, 20, 0, 0, 460, 380);
  Actor& walker = PlaceOnScreen(gActorPoolB, 20, 0, 1, 380, 330);
  walker.partCount2 = 1;
  ActorPart& gun = walker.parts2[0];
  gun.state = 2;
  gun.kind = 0;
  gun.frame = 0;
  gun.posX = walker.posX;
  gun.posY = walker.posY - 24;
  gun.angle = 640;
  gun.blend = 256;
  gun.brightness = 256;
  // A negative margin keeps the gun drawn wherever it is.
  gun.drawMarginX = -1;
  PlaceOnScreen(gActorPoolB, 21, 4, 2, 520, 160);
  PlaceOnScreen(gActorPoolB, 22, 4, 3, 560, 200).damageFlash = 160;
  PlaceOnScreen(gActorPoolB, 23, 7, 0, 480, 110).angle = 512;
  for (int i = 0; i < 8; i++) {
    SpawnEnemyBullet(BulletTypeRound, 128 * i, 3, ScreenToWorldX(540), ScreenToWorldY(290), 0);
    SpawnEnemyBullet(BulletTypeSmallRound, 420 + 24 * i, 4, ScreenToWorldX(600), ScreenToWorldY(60), 0);
  }
  SpawnMediumExplosion(ScreenToWorldX(330), ScreenToWorldY(150), 1, -1);
  SpawnSmallExplosion(ScreenToWorldX(420), ScreenToWorldY(260), 1, -1);
  SpawnItem(ItemMainPower, ScreenToWorldX(300), ScreenToWorldY(250));
  SpawnItem(ItemSpeedUp, ScreenToWorldX(250), ScreenToWorldY(120));
  SpawnPopup(PopupMainPowerUp, ScreenToWorldX(300), ScreenToWorldY(230));
  // Binds shot to pad bit 4 and holds it for 12 frames, so player shots are on screen.
  gPadButtonOfAction[ActionShot] = 4;
  HeadlessSetPad(1 << 4);
  for (int i = 0; i < 12; i++) ASSERT_TRUE(RunFrame());
  HeadlessSetPad(0);
  // A dead ship draws nothing, so these frames must not have killed it.
  ASSERT_EQ(gDeathTimer, 0);

  DrawStageFrame();
  EXPECT_EQ(HeadlessSavePng(ArtifactPath("stage_normal.png").c_str()), 0);
  const double normal = MeanBrightness();
  EXPECT_GT(normal, 10);

  gPaused = 1;
  DrawStageFrame();
  EXPECT_EQ(HeadlessSavePng(ArtifactPath("stage_paused.png").c_str()), 0);
  // Pausing dims the playfield to less than 60 percent of its normal mean.
  EXPECT_LT(MeanBrightness(), normal * 0.6);
  gPaused = 0;

  StartScreenShake(30);
  for (int i = 0; i < 5; i++) ASSERT_TRUE(RunFrame());
  // Five frames after a shake of 30 it is still running, so the shaken frame shows the offset and
  // masks.
  EXPECT_GT(gScreenShake.amplitude, 0);
  DrawStageFrame();
  EXPECT_EQ(HeadlessSavePng(ArtifactPath("stage_shake.png").c_str()), 0);
}

#endif  // KORVANEX_DATA_ROOT
