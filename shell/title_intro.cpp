/*
 * Plays the 432-frame title intro. The ship flies past scrolling backgrounds and an exploding boss
 * picture while beams flash and shots fire, then the screen whites out into the title menu.
 * UpdateTitleIntroScene advances gSceneFrame and sets up the ship and work tables on the first
 * frames. It hands over to the menu at the end or when Shot or Charge is pressed.
 * DrawTitleIntroScene then calls helpers in a fixed order, and each helper both moves and draws
 * its part. The helpers share the scene scratch globals (layer offsets and white-out alpha), the
 * stage work tables (beam counters, shot slots and counters), the player globals and
 * gIntroExplosionFrames.
 */
#include "shell/title_intro.h"

#include <cstring>

#include "core/game_state.h"
#include "core/input.h"
#include "core/resources.h"
#include "core/sound.h"
#include "engine/angles.h"
#include "engine/stage_script.h"
#include "platform/kit.h"
#include "shell/power_on.h"

short gIntroExplosionFrames[5];

// Puts every global of this file back to the value the program starts with.
void ResetTitleIntroAtPowerOn() {
  std::memset(&gIntroExplosionFrames, 0, sizeof gIntroExplosionFrames);
}

namespace {

// Once gSceneFrame passes this count, the update hands over to the title menu.
constexpr int kIntroFrames = 432;
// Scratch use of the stage work tables during the intro.
constexpr int kBeamRowBase = 100;    // beam row frames: A looping, B one-shot
constexpr int kShotCountSlot = 16;   // A: shots fired
constexpr int kMuzzleFlashSlot = 17; // A: muzzle-flash frame
// Shots use slots 0 to 15 of both work tables, with x in A and y in B. These slots sit just below
// the two counters at 16 and 17.
constexpr int kShotCount = 16;

bool Pressed(int action) { return GetButtonCounter(static_cast<unsigned>(gPadButtonOfAction[action])) == 1; }

struct BeamCue {
  int frame;
  int row;
};
// Each cue starts the beam of a row (0 to 8, drawn 40 pixels apart from y 80) on the given intro
// frame.
constexpr BeamCue kLoopingBeamCues[] = {{10, 0},  {30, 5},  {40, 8},  {60, 2},  {80, 6},  {90, 4},
                                        {110, 0}, {130, 5}, {140, 8}, {160, 2}, {180, 6}, {190, 4}};
constexpr BeamCue kOneShotBeamCues[] = {{50, 4}, {90, 1}, {130, 8}, {180, 2}};

// Gives the target vertical speed for frame f and writes how fast to approach it. Climbs and dives
// approach at 0.3 per frame; everywhere else the ship levels off toward 0 at 0.05. Example: frame
// 30 aims at -4.8 upward, and frame 40 falls between the ranges, so it briefly aims at 0.
double ShipTargetSpeedY(int f, double* step) {
  *step = 0.3;
  if ((f >= 21 && f <= 39) || (f >= 91 && f <= 129)) return -4.8;
  if ((f >= 41 && f <= 89) || (f >= 131 && f <= 179)) return 4.8;
  if (f >= 181 && f <= 259) return -2.4;
  *step = 0.05;
  return 0.0;
}

// Puts the blend mode back to 0 so that later draws are not blended.
void FillScreen(int r, int g, int b, int blendMode, int alpha) {
  SetBlendMode(blendMode, alpha);
  DrawRectangle(0, 0, 640, 480, MakeColor(r, g, b), 1);
  SetBlendMode(0, 0);
}

// Moves the layers even on the white end frame. The far layer wraps every 960 pixels and the near
// layer every 320. The boss only starts moving after frame 280. Once the boss passes -700, the
// death sound plays on the first such frame and the music stops. The white-out then rises 16 per
// frame, capped at 255, so it is full after 16 frames.
void MoveLayers(int f) {
  short& curtainX = gSceneScratch0;
  short& farX = gSceneScratch1;
  short& nearX = gSceneScratch2;
  short& bossX = gSceneScratch3;
  short& whiteOut = gSceneScratch4;
  curtainX = static_cast<short>(curtainX - 4);
  farX = static_cast<short>(farX - 8);
  if (farX <= -960) farX = 0;
  nearX = static_cast<short>(nearX - 12);
  if (nearX <= -320) nearX = 0;
  if (f > 280) bossX = static_cast<short>(bossX - 16);
  if (bossX < -700) {
    if (whiteOut == 0) RequestSoundEffect(SoundEffectBossDeath);
    StopMusicTrack();
    whiteOut = static_cast<short>(whiteOut + 16 > 255 ? 255 : whiteOut + 16);
  }
}

// Explosion sounds and the boss drawing depend on this x range.
bool BossOnScreen() { return gSceneScratch3 >= -381 && gSceneScratch3 <= 639; }

// Every fourth frame, each of the five explosion counters steps through 0 to 11 and wraps. Only
// the first three play a sound on wrapping, and only while the boss is visible.
void AnimateExplosions(int f) {
  if (f % 4 != 0) return;
  static const short kSounds[3] = {SoundEffectEnemyDeath0, SoundEffectEnemyDeath1, SoundEffectEnemyDeath2};
  for (int k = 0; k < 5; k++) {
    gIntroExplosionFrames[k] = static_cast<short>(gIntroExplosionFrames[k] + 1);
    if (gIntroExplosionFrames[k] > 11) {
      gIntroExplosionFrames[k] = 0;
      if (k < 3 && BossOnScreen()) RequestSoundEffect(kSounds[k]);
    }
  }
}

void DrawBackgrounds() {
  const int farX = gSceneScratch1;
  // Two copies 960 apart keep the far layer covering the screen while it scrolls.
  for (int x = farX; x <= farX + 960; x += 960) {
    if (x > -960 && x < 640) DrawImage(x, 0, gBackgroundChips0[1], 1);
  }
  const int nearX = gSceneScratch2;
  // Three 320-wide copies cover 640 pixels, plus the 320 that scroll off before the offset wraps.
  for (int i = 0; i < 3; i++) DrawImage(nearX + 320 * i, 0, gBackgroundChips1[1], 1);
}

void DrawBossPicture() {
  if (!BossOnScreen()) return;
  const int x = gSceneScratch3;
  const short* e = gIntroExplosionFrames;
  DrawImage(x, 80, gBackgroundChips0[2], 1);
  struct Blast {
    int type, anim, dx, y;
  };
  // type picks the effect image set and anim picks which explosion counter gives its frame. dx is
  // relative to the boss picture.
  static const Blast kBlasts[9] = {{0, 0, 190, 80}, {1, 1, -10, -120}, {2, 2, 380, 240},
                                   {1, 3, 390, -95}, {2, 4, 0, 240},   {1, 1, 270, 0},
                                   {2, 2, 70, 190},  {1, 3, -90, 80},  {2, 4, 470, 80}};
  for (const Blast& b : kBlasts) DrawImage(x + b.dx, b.y, gEffectImages[b.type][e[b.anim]], 1);
}

// Setting a row's counter to 0 starts its beam; DrawBeams then advances it. Calling this before
// DrawBeams lets a cue show on its own frame.
void StartBeams(int f) {
  for (const BeamCue& cue : kLoopingBeamCues) {
    if (cue.frame != f) continue;
    gStageWorkA[kBeamRowBase + cue.row] = 0;
    RequestSoundEffect(SoundEffectStageSlot1);
  }
  for (const BeamCue& cue : kOneShotBeamCues) {
    if (cue.frame != f) continue;
    gStageWorkB[kBeamRowBase + cue.row] = 0;
    RequestSoundEffect(SoundEffectStageSlot2);
  }
}

// The bank runs from 0 to 6, with 3 meaning level. Every fourth frame it moves one step toward 0
// while climbing, toward 6 while falling, and toward 3 when the vertical speed is exactly 0.
void SteerShip(int f) {
  double step = 0.0;
  const double target = ShipTargetSpeedY(f, &step);
  gPlayerVelY = ApproachValue(gPlayerVelY, step, target);
  if (f % 4 != 0) return;
  if (gPlayerVelY < 0) {
    if (gPlayerBank > 0) gPlayerBank = static_cast<short>(gPlayerBank - 1);
  } else if (gPlayerVelY > 0) {
    if (gPlayerBank < 6) gPlayerBank = static_cast<short>(gPlayerBank + 1);
  } else if (gPlayerBank != 3) {
    gPlayerBank = static_cast<short>(gPlayerBank < 3 ? gPlayerBank + 1 : gPlayerBank - 1);
  }
}

// A counter of 0 to 31 shows eight images, four frames each. Looping beams restart at 0 and
// one-shot beams go back to -1. The initial -1 is skipped.
void DrawBeams() {
  SetBlendMode(2, 255);
  for (int row = 0; row < 9; row++) {
    const int y = 80 + 40 * row;
    int& looping = gStageWorkA[kBeamRowBase + row];
    if (looping >= 0 && looping <= 31) {
      DrawImageRotated(320, y, 1.6, 0.0, gActorImagesA[0][looping / 4], 1, 0);
      looping = looping == 31 ? 0 : looping + 1;
    }
    int& oneShot = gStageWorkB[kBeamRowBase + row];
    if (oneShot >= 0 && oneShot <= 31) {
      DrawImageRotated(320, y, 1.6, 0.0, gActorImagesB[0][oneShot / 4], 1, 0);
      oneShot = oneShot == 31 ? -1 : oneShot + 1;
    }
  }
  SetBlendMode(0, 0);
}

// After frame 232, every fourth frame fills slot `fired` and starts the muzzle flash. The counter
// keeps rising past 16, so exactly 16 shots are fired, on frames 236 to 296. Slots with x of 0
// (unused) or at least 672 (off screen) are skipped. Live shots move 16 pixels per frame. The
// flash counts 1 to 7, showing images flash/2 (0 to 3), and clears at 8.
void FireAndDrawShots(int f) {
  const int shipX = static_cast<int>(gPlayerX);
  const int shipY = static_cast<int>(gPlayerY);
  int& fired = gStageWorkA[kShotCountSlot];
  int& flash = gStageWorkA[kMuzzleFlashSlot];
  if (f > 232 && f % 4 == 0) {
    if (fired >= 0 && fired < kShotCount) {
      gStageWorkA[fired] = shipX + 28;
      gStageWorkB[fired] = shipY;
      flash = 1;
      RequestSoundEffect(SoundEffectMainWeapon0);
    }
    fired++;
  }
  const int* images = gPlayerShotImages[0][2];
  for (int n = 0; n < kShotCount; n++) {
    int& x = gStageWorkA[n];
    if (x <= 0 || x >= 672) continue;
    DrawImageRotated(x, gStageWorkB[n], 1.0, 0.0, images[4], 1, 0);
    x += 16;
  }
  if (flash > 0) {
    DrawImageRotated(shipX + 24, shipY, 1.0, 0.0, images[flash / 2], 1, 0);
    flash++;
    if (flash / 2 > 3) flash = 0;
  }
}

// From frame 260 the horizontal speed approaches 12 at 0.1 per frame. The flash counts 3 to 17 and
// then clears, which gives DrawShip jet images 1 to 5.
void SpeedUpShip(int f) {
  if (f == 260) {
    gSpeedChangeFlash = 3;
    RequestSoundEffect(SoundEffectItem2);
  }
  if (f >= 260) gPlayerVelX = ApproachValue(gPlayerVelX, 0.1, 12.0);
  if (gSpeedChangeFlash > 0) {
    gSpeedChangeFlash = static_cast<short>(gSpeedChangeFlash + 1);
    if (gSpeedChangeFlash > 17) gSpeedChangeFlash = 0;
  }
}

void DrawShip(int f) {
  const int shipX = static_cast<int>(gPlayerX);
  const int shipY = static_cast<int>(gPlayerY);
  // A bank outside 0 to 6 is drawn as level.
  const int bank = (gPlayerBank >= 0 && gPlayerBank < 7) ? gPlayerBank : 3;
  SetBlendMode(2, 255);
  DrawImageRotated(shipX, shipY, 1.0, 0.0, gShipImages[bank], 1, 0);
  DrawImageRotated(shipX - 32, shipY, 1.0, 0.0, gShipJetImages[(gSpeedChangeFlash / 3) % 7], 1, 0);
  DrawImageRotated(shipX - 32, shipY, 1.0, 0.0, gShipExhaustImages[(f / 3) % 4], 1, 0);
  SetBlendMode(0, 0);
  // Position moves after drawing, so a change of speed shows on the next frame.
  gPlayerX += gPlayerVelX;
  gPlayerY += gPlayerVelY;
}

// The curtain offset c moves left 4 per frame. A solid fill covers the screen left of the picture
// while c is positive. From c = -640 the fill starts at c+1280, for example from x 280 when c is
// -1000, and covers the whole screen once c is below -1280.
void DrawCurtain() {
  const int c = gSceneScratch0;
  const uint32_t color = MakeColor(59, 59, 84);
  if (c > 0) DrawRectangle(0, 0, c, 480, color, 1);
  if (c >= -1279 && c < 640) DrawImage(c, 0, gBackgroundChips1[2], 1);
  if (c <= -640) DrawRectangle(c < -1280 ? 0 : c + 1280, 0, 640, 480, color, 1);
}

}  // namespace

void UpdateTitleIntroScene() {
  // The first-frame setup runs at frame 0 or 1. Slots 0 to 99 (shots and counters) start at 0, and
  // slots 100 to 199 start at -1, so no beam shows until cued.
  if (gSceneFrame <= 1) {
    static const short kExplosionStart[5] = {5, 0, 11, 0, 5};
    for (int k = 0; k < 5; k++) gIntroExplosionFrames[k] = kExplosionStart[k];
    for (int i = 0; i < 100; i++) {
      gStageWorkA[i] = 0;
      gStageWorkB[i] = 0;
    }
    for (int i = 100; i < 200; i++) {
      gStageWorkA[i] = -1;
      gStageWorkB[i] = -1;
    }
    gPlayerX = 160;
    gPlayerY = 240;
    gPlayerVelX = 0;
    gPlayerVelY = 0;
    gPlayerBank = 3;
  }
  gSceneFrame += 1;
  if (gSceneFrame > kIntroFrames) gSceneState = SceneTitleMenu;
  if (gSceneState == SceneTitleIntro && (Pressed(ActionChargeWeapon) || Pressed(ActionShot))) {
    gSceneState = SceneTitleMenu;
  }
  // Leaving the intro resets the frame to 0. The next draw then shows only the white end frame.
  if (gSceneState != SceneTitleIntro) {
    gSceneFrame = 0;
    StopMusicTrack();
  }
}

void DrawTitleIntroScene() {
  const int f = gSceneFrame;
  MoveLayers(f);
  AnimateExplosions(f);
  if (f == 0) {
    // The intro has ended: a white frame, from which the menu fades in.
    FillScreen(244, 244, 244, 0, 0);
    return;
  }
  DrawBackgrounds();
  DrawBossPicture();
  StartBeams(f);
  SteerShip(f);
  DrawBeams();
  FireAndDrawShots(f);
  SpeedUpShip(f);
  DrawShip(f);
  DrawCurtain();
  // The black fade-in starts at alpha 252 on frame 1 and is gone after frame 85.
  const int fadeIn = 255 - 3 * f;
  if (fadeIn > 0) FillScreen(0, 0, 0, 1, fadeIn);
  if (gSceneScratch4 > 0) FillScreen(244, 244, 244, 1, gSceneScratch4);
}
