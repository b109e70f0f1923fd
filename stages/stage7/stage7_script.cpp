/*
 * Drives the ending flight one frame per call from gStageFrame. Frames 0 and 1 put the ship at
 * screen x -24, and every frame then moves it right by gEndingShipSpeed. NoContinueUsed picks the
 * ending: the good one spawns the carrier escort of kCarrierCues and speeds up from frame 2100,
 * while the other blows the ship up at frame 333. From frame 381 the screen whitens, with its
 * state in gStageWorkA. Past kEndingSkipFirstFrame, a fresh shot or charge press or the last frame
 * hands over to the game-clear scene.
 */
#include "stages/stage7/stage7_handlers.h"

#include "core/game_state.h"
#include "core/input.h"
#include "core/resources.h"
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/stage_script.h"
#include "stages/common/script_steps.h"
#include "stages/stage7/stage7_types.h"

namespace {

// One escort spawn: the frame it fires on, its pool-A type, its screen y and the fixed pool-A slot
// it takes.
struct CarrierCue {
  int frame;
  int type;
  double screenY;
  short slot;
};

// The escort of the good ending, each into its own pool-A slot.
constexpr CarrierCue kCarrierCues[] = {
    {800, Stage7PoolATypeSmallCarrier, 200, 8},   {880, Stage7PoolATypeLargeCarrier, 40, 12},
    {1000, Stage7PoolATypeSmallCarrier, 40, 9},   {1200, Stage7PoolATypeSmallCarrier, 370, 10},
    {1400, Stage7PoolATypeSmallCarrier, 100, 11}, {1580, Stage7PoolATypeLargeCarrier, 360, 13},
    {1880, Stage7PoolATypeLargeCarrier, 40, 14},
};

// A button counts only while its counter reads exactly 1; a counter past 1 does not skip.
bool EndingSkipPressed() {
  return GetButtonCounter(static_cast<unsigned>(gPadButtonOfAction[ActionChargeWeapon])) == 1 ||
         GetButtonCounter(static_cast<unsigned>(gPadButtonOfAction[ActionShot])) == 1;
}

}  // namespace

// The whole ending flight: the ship's run, the explosions or the escort,
// the white-out, the text and the hand-over to the game-clear scene.
void RunStage7() {
  const int frame = gStageFrame;
  const bool goodEnding = NoContinueUsed();
  gBackLayerSpeed = -gScrollStepX;

  // Runs on frames 0 and 1; each run starts another explosion chain.
  if (frame <= 1) {
    StopMusicTrack();
    gSceneScratch0 = 0;
    gPlayerX = ScreenToWorldX(-24);
    gPlayerY = ScreenToWorldY(240);
    gEndingShipSpeed = 0;
    gEndingShipScreenX = -24;
    SpawnActorA(0, 0, Stage7PoolATypeExplosionChain, 0, kAnySlot, 1);
    gStageWorkA[kStage7WorkWhiteOut] = 0;
    gEndingShipSpeed = goodEnding ? 0.9 : 0.7;
  }

  if (goodEnding) {
    if (frame == 2100) {
      gSpeedChangeFlash = 3;
      RequestSoundEffect(SoundEffectItem2);
    }
    // There is no cap: ten frames after 2100 the speed is 0.9 + 10 × 0.2 = 2.9 pixels a frame.
    if (frame >= 2100) gEndingShipSpeed += 0.2;
  } else {
    if (frame == 0) RequestSoundEffect(SoundEffectEnemyDeath1);
    // The frames from 282 to 330 that divide by 3 give 17 medium explosions at the ship.
    if (frame >= 280 && frame <= 332 && frame % 3 == 0) {
      const int heading = 448 + RuntimeRandom() % 128;
      const int angle = RuntimeRandom() % 1024;
      SpawnEffect(EffectTypeExplosionMedium, gPlayerX, gPlayerY, angle, heading, 3.2);
    }
    // This runs before gPlayerX follows the move to -120, so the explosion bursts where the ship
    // was.
    if (frame == 333) {
      gEndingShipScreenX = -120;
      gEndingShipSpeed = 0;
      RequestSoundEffect(SoundEffectPlayerDeath);
      SpawnEffect(EffectTypePlayerExplosion, gPlayerX, gPlayerY, 0, 0, 0);
    }
  }

  gEndingShipScreenX += gEndingShipSpeed;
  gPlayerX = ScreenToWorldX(gEndingShipScreenX);

  if (frame == 1) LoadEndingText();

  gScrollSpeedTarget = 16;
  gScrollSpeed = 16;

  // Checking gSceneState makes the hand-over fire once; otherwise each later qualifying frame
  // would set gSceneFrame back to 0.
  if (frame >= kEndingSkipFirstFrame && gSceneState != SceneGameClear) {
    if (frame > kEndingLastFrame || EndingSkipPressed()) {
      gSceneState = SceneGameClear;
      gSceneFrame = 0;
    }
  }

  if (frame >= 381) {
    int& whiteOut = gStageWorkA[kStage7WorkWhiteOut];
    if (whiteOut == 0) {
      // Against the fade step's -4 this whitens by 12 a frame.
      gScreenFade = ApproachShort(gScreenFade, 16, 255);
      if (gScreenFade == 255) {
        whiteOut = 1;
        RequestSoundEffect(SoundEffectBossDeath);
      }
    } else if (whiteOut > 0 && frame < 458) {
      whiteOut++;
      gScreenFade = 255;
    }
  }

  if (frame < 440) StartScreenShake(4);

  if (frame >= 701) {
    SwitchMusicTrack(MusicTrackMain);
    // Counts up by one a frame from 701; the ending text is drawn at 490 + 30 × line minus this
    // value.
    gSceneScratch0 = static_cast<short>(gSceneScratch0 + 1);
  }

  if (goodEnding) {
    for (const CarrierCue& cue : kCarrierCues) {
      if (frame == cue.frame) SpawnActorA(0, ScreenToWorldY(cue.screenY), cue.type, 0, cue.slot, 1);
    }
  }
}
