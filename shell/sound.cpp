/*
 * Holds the shared sound state; of these calls only LoadMusicSet changes anything, storing its set
 * in gCurrentMusicSet.
 */
#include "shell/sound.h"

int gSoundEffectHandles[55];
short gCurrentMusicSet = -1;
short gMusicTrack = -1;
short gMusicPhase;

void RequestSoundEffect(short) {}
void ClearSoundEffectRequests() {}
void PlayRequestedSoundEffects() {}
void StopAllSoundEffects() {}
void ApplySoundEffectVolume(short) {}
void LoadMusicSet(short set) { gCurrentMusicSet = set; }
void SwitchMusicTrack(short) {}
void StopMusicTrack() {}
void ReleaseAllSoundHandles() {}
