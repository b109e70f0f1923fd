// Sound-effect slots with their request and cooldown, and the music sets.
#pragma once

// Sound-effect slots, requested by number.
enum SoundEffect : short {
  SoundEffectExtend = 42,
};

enum MusicSet : short {
  MusicSetTitle = 0,
  MusicSetStage1 = 1,
  MusicSetStage6 = 6,
  MusicSetGoodEnding = 7,
  MusicSetBadEnding = 8,
  MusicSetGameOver = 9,
  MusicSetWeaponSelect = 10,
};

enum MusicTrack : short {
  MusicTrackNone = -1,
  MusicTrackMain = 0,
  MusicTrackWarning = 1,
  MusicTrackBoss = 2,
};

extern short gCurrentMusicSet;
extern short gMusicTrack;
extern short gMusicPhase;

void RequestSoundEffect(short id);
void ClearSoundEffectRequests();
void PlayRequestedSoundEffects();
void StopAllSoundEffects();
void LoadMusicSet(short set);
void SwitchMusicTrack(short track);
void StopMusicTrack();
void ReleaseAllSoundHandles();
