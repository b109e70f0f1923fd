#include "shell/sound.h"

short gCurrentMusicSet = -1;
short gMusicTrack = -1;
short gMusicPhase;

void RequestSoundEffect(short) {}
void ClearSoundEffectRequests() {}
void PlayRequestedSoundEffects() {}
void StopAllSoundEffects() {}
void LoadMusicSet(short set) { gCurrentMusicSet = set; }
void SwitchMusicTrack(short) {}
void StopMusicTrack() {}
void ReleaseAllSoundHandles() {}
