// Sound-effect slots with their request and cooldown, and the music sets.
#pragma once

#include <cstdint>

// Slots 0-48 keep their files for the whole run; 49-54 are reloaded by
// each stage (and 49-51 by the title).
enum SoundEffect : short {
  SoundEffectMainWeapon0 = 0,
  SoundEffectMainWeapon1 = 1,
  SoundEffectMainWeapon2 = 2,
  SoundEffectMainWeapon3 = 3,
  SoundEffectSubWeapon0 = 4,
  SoundEffectSubWeapon1 = 5,
  SoundEffectSubWeapon2 = 6,
  SoundEffectSubWeapon3 = 7,
  SoundEffectSubWeapon4 = 8,
  SoundEffectSubWeapon5 = 9,
  SoundEffectChargeWeapon0 = 10,
  SoundEffectChargeWeapon0Second = 11,
  SoundEffectChargeWeapon1 = 12,
  SoundEffectChargeWeapon2 = 13,
  SoundEffectChargeFull = 14,
  SoundEffectPlayerDeath = 15,
  SoundEffectShieldHit = 16,
  SoundEffectItem0 = 17,
  SoundEffectItem1 = 18,
  SoundEffectItem2 = 19,
  SoundEffectItem3 = 20,
  SoundEffectItem4 = 21,
  SoundEffectItem5 = 22,
  SoundEffectItem6 = 23,
  SoundEffectMenuCursor = 24,
  SoundEffectMenuOk = 25,
  SoundEffectMenuCancel = 26,
  SoundEffectBossDeath = 27,
  SoundEffectEnergyCharge = 28,
  SoundEffectEnemyDeath0 = 29,
  SoundEffectEnemyDeath1 = 30,
  SoundEffectEnemyDeath2 = 31,
  SoundEffectWeaponChange = 32,
  SoundEffectEnemyShot2 = 33,
  SoundEffectEnemyShot3 = 34,
  SoundEffectEnemyShot4 = 35,
  SoundEffectEnemyShot5 = 36,
  SoundEffectEnemyShot6 = 37,
  SoundEffectEnemyShot7 = 38,
  SoundEffectEnemyShot8 = 39,
  SoundEffectEnemyShot9 = 40,
  SoundEffectEnemyShot10 = 41,
  SoundEffectExtend = 42,
  SoundEffectHit = 43,
  SoundEffectMech = 44,
  SoundEffectMech2 = 45,
  SoundEffectMech3 = 46,
  SoundEffectQuake = 47,
  SoundEffectRobotDown = 48,
  SoundEffectStageSlot0 = 49,
  SoundEffectStageSlot1 = 50,
  SoundEffectStageSlot2 = 51,
  SoundEffectStageSlot3 = 52,
  SoundEffectStageSlot4 = 53,
  SoundEffectStageSlot5 = 54,
};

constexpr int kSoundEffectCount = 55;
// Slots below this are the player's weapons, which repeat faster.
constexpr int kWeaponSoundEffectEnd = 14;

enum MusicSet : short {
  MusicSetTitle = 0,
  MusicSetStage1 = 1,
  MusicSetStage2 = 2,
  MusicSetStage3 = 3,
  MusicSetStage4 = 4,
  MusicSetStage5 = 5,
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

extern int gSoundEffectHandles[kSoundEffectCount];
extern uint8_t gSoundEffectRequests[kSoundEffectCount];
extern short gSoundEffectCooldowns[kSoundEffectCount];
// Percent, 0 to 100 (the sound page steps by 25).
extern short gSoundEffectVolume;
extern short gMusicVolume;

extern int gMusicTrackHandles[3];
extern int gMusicTrackPlayTypes[3];  // 3 looped, 1 once, -1 no track
extern short gCurrentMusicSet;       // -1 none loaded
extern short gMusicTrack;            // -1 none current
extern short gMusicFade;             // thousandths of the music volume
// The track the running stage wants: 0 theme, 1 warning, 2 boss, -1 silent.
extern short gMusicPhase;

void RequestSoundEffect(short id);
void ClearSoundEffectRequests();
void PlayRequestedSoundEffects();
void StopAllSoundEffects();
void ApplySoundEffectVolume(short first);
// Stage 4 loads second copies of the explosions into slots 50-52; they
// play at one eighth of the effect volume.
void ApplyStageFourExplosionVolumes();
void ApplyMusicVolume();
void LoadMusicSet(short set);
void SwitchMusicTrack(short track);
void StopMusicTrack();
void ReleaseAllSoundHandles();
