#include "engine/stage_script.h"

#include <cstring>

#include "core/game_state.h"
#include "core/input.h"
#include "core/resources.h"
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/power_on.h"
#include "engine/stage_types.h"

int gStageWorkA[256];
int gStageWorkB[256];
short gScreenFade;
short gScreenFadeStep;
short gStageSection;
short gRedFlash;
short gRedFlashStep;
int gStageCountdown;
double gBackLayerSpeed;

// Puts every global of this file back to the value the program starts with.
void ResetStageScriptAtPowerOn() {
  std::memset(&gStageWorkA, 0, sizeof gStageWorkA);
  std::memset(&gStageWorkB, 0, sizeof gStageWorkB);
  gScreenFade = 0;
  gScreenFadeStep = 0;
  gStageSection = 0;
  gRedFlash = 0;
  gRedFlashStep = 0;
  gStageCountdown = 0;
  gBackLayerSpeed = 0;
}

namespace {

// A slot hint with bit 15 set: the lowest free slot.
constexpr short kAnySlot = -1;

double ViewLeft() { return ScreenToWorldX(0); }
double ViewRight() { return ScreenToWorldX(640); }
double ViewTop() { return ScreenToWorldY(0); }

void SetBackDivisors(double x0, double y0, double x1, double y1) {
  gBackDivisorX0 = x0;
  gBackDivisorY0 = y0;
  gBackDivisorX1 = x1;
  gBackDivisorY1 = y1;
}

void StepScreenFade() {
  int fade = gScreenFade + gScreenFadeStep;
  if (fade > 255) fade = 255;
  if (fade < 0) fade = 0;
  gScreenFade = static_cast<short>(fade);
}

void RunStage1() {
  // A stopped or reversing scroll leaves the scenery at its last speed.
  if (gScrollStepX > 0) gBackLayerSpeed = -gScrollStepX;
  if (gCheckpointIndex == 0 && gStageFrame == 0) {
    SpawnActorA(ScreenToWorldX(396), ScreenToWorldY(-62), Stage1PoolATypeMothership, 0, kAnySlot,
                1);
  }
  if (gStageCountdown > 0) gStageCountdown--;
  const double left = ViewLeft();
  if (left <= 5600) {
    gStageSection = 0;
  } else if (left <= 24000) {
    gStageSection = 1;
  } else {
    // The section survives a respawn, so the sky strips (cleared with the
    // pools at a death) are not started again.
    if (gStageSection < 2) SpawnActorA(0, 0, Stage1PoolATypeSkyStripSpawner, 0, kAnySlot, 1);
    gStageSection = 2;
  }
}

void RunStage3() {
  gBackLayerSpeed = -gScrollStepX;
  gStageSection = ViewLeft() > 7440 ? 1 : 0;
  if (ViewTop() > 1080) gStageSection = 0;
}

void RunStage4() {
  gBackLayerSpeed = ViewRight() < 4240 ? -8 : -gScrollStepX;
  // Tested on the section the previous frame left.
  if (gStageSection == 0) gStage4BackOriginX -= 2;
  if (ViewLeft() > 4200) {
    gStageSection = 1;
    SetBackDivisors(2, 2, 1.5, 1.5);
  } else {
    gStageSection = 0;
    SetBackDivisors(0.3, 9999, 0.15, 9999);
  }
  if (gMusicPhase == 0) {
    gRedFlash = 0;
    gRedFlashStep = 0;
  }
  int flash = gRedFlash + gRedFlashStep;
  const short stepSize = static_cast<short>(gRedFlashStep < 0 ? -gRedFlashStep : gRedFlashStep);
  if (flash > 127) {
    flash = 127;
    gRedFlashStep = static_cast<short>(-stepSize);
  } else if (flash < 0) {
    flash = 0;
    gRedFlashStep = stepSize;
  }
  gRedFlash = static_cast<short>(flash);
}

void RunStage6() {
  gBackLayerSpeed = -gScrollStepX;
  if (ViewLeft() > 2720) {
    gStageSection = 1;
    SetBackDivisors(2, 2, 1.5, 1.5);
  } else {
    gStageSection = 0;
    SetBackDivisors(5.9, 5.9, 8.5, 8.5);
  }
}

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

bool EndingSkipPressed() {
  return GetButtonCounter(static_cast<unsigned>(gPadButtonOfAction[ActionChargeWeapon])) == 1 ||
         GetButtonCounter(static_cast<unsigned>(gPadButtonOfAction[ActionShot])) == 1;
}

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
    if (frame >= 2100) gEndingShipSpeed += 0.2;
  } else {
    if (frame == 0) RequestSoundEffect(SoundEffectEnemyDeath1);
    if (frame >= 280 && frame <= 332 && frame % 3 == 0) {
      const int heading = 448 + RuntimeRandom() % 128;
      const int angle = RuntimeRandom() % 1024;
      SpawnEffect(EffectTypeExplosionMedium, gPlayerX, gPlayerY, angle, heading, 3.2);
    }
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
    gSceneScratch0 = static_cast<short>(gSceneScratch0 + 1);
  }

  if (goodEnding) {
    for (const CarrierCue& cue : kCarrierCues) {
      if (frame == cue.frame) SpawnActorA(0, ScreenToWorldY(cue.screenY), cue.type, 0, cue.slot, 1);
    }
  }
}

}  // namespace

void RunStageScript(short stage) {
  StepScreenFade();
  switch (stage) {
    case 1:
      RunStage1();
      break;
    case 2:
    case 5:
      gBackLayerSpeed = -gScrollStepX;
      break;
    case 3:
      RunStage3();
      break;
    case 4:
      RunStage4();
      break;
    case 6:
      RunStage6();
      break;
    case 7:
      RunStage7();
      break;
    default:
      break;
  }
}
