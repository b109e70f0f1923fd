/*
 * Runs the game's sound effects and music. An effect is played on request: RequestSoundEffect
 * marks a slot and starts its cooldown, and PlayRequestedSoundEffects later plays each marked slot
 * and counts the cooldowns down. Music is loaded as a set of up to three tracks (theme, warning
 * and boss) from a fixed table, and SwitchMusicTrack stops the current track before starting the
 * next one. Volumes are percentages, scaled to 0-255 before they reach the kit.
 */
#include "core/sound.h"

#include <cstring>

#include "core/power_on.h"
#include "platform/kit.h"

int gSoundEffectHandles[kSoundEffectCount];
uint8_t gSoundEffectRequests[kSoundEffectCount];
short gSoundEffectCooldowns[kSoundEffectCount];
short gSoundEffectVolume;
short gMusicVolume;

int gMusicTrackHandles[3];
// -1 marks a position with no track, and SwitchMusicTrack never plays it.
int gMusicTrackPlayTypes[3] = {-1, -1, -1};
short gCurrentMusicSet = -1;
short gMusicTrack = -1;
// 1000 means full music volume.
short gMusicFade = 1000;
short gMusicPhase;

// Puts every global of this file back to the value the program starts with.
void ResetSoundAtPowerOn() {
  std::memset(&gSoundEffectHandles, 0, sizeof gSoundEffectHandles);
  std::memset(&gSoundEffectRequests, 0, sizeof gSoundEffectRequests);
  std::memset(&gSoundEffectCooldowns, 0, sizeof gSoundEffectCooldowns);
  gSoundEffectVolume = 0;
  gMusicVolume = 0;
  std::memset(&gMusicTrackHandles, 0, sizeof gMusicTrackHandles);
  for (int& type : gMusicTrackPlayTypes) type = -1;
  gCurrentMusicSet = -1;
  gMusicTrack = -1;
  gMusicFade = 1000;
  gMusicPhase = 0;
}

namespace {

// A null path leaves that track position empty, and its play type is ignored.
struct MusicSetFiles {
  const char* paths[3];
  int playTypes[3];
};

constexpr int kMusicSetCount = 11;

// The array is indexed by MusicSet: stage 6 has the last boss theme, and the endings and game over
// play once (type 1).
constexpr MusicSetFiles kMusicSets[kMusicSetCount] = {
    {{"data/music/boss.ogg", nullptr, nullptr}, {3, -1, -1}},
    {{"data/music/stage1.ogg", "data/music/warning.ogg", "data/music/boss.ogg"}, {3, 1, 3}},
    {{"data/music/stage2.ogg", "data/music/warning.ogg", "data/music/boss.ogg"}, {3, 1, 3}},
    {{"data/music/stage3.ogg", "data/music/warning.ogg", "data/music/boss.ogg"}, {3, 1, 3}},
    {{"data/music/stage4.ogg", "data/music/warning.ogg", "data/music/boss.ogg"}, {3, 1, 3}},
    {{"data/music/stage5.ogg", "data/music/warning.ogg", "data/music/boss.ogg"}, {3, 1, 3}},
    {{"data/music/stage6.ogg", "data/music/warning.ogg", "data/music/lastboss.ogg"}, {3, 1, 3}},
    {{"data/music/goodend.ogg", nullptr, nullptr}, {1, -1, -1}},
    {{"data/music/badend.ogg", nullptr, nullptr}, {1, -1, -1}},
    {{"data/music/gameover.ogg", nullptr, nullptr}, {1, -1, -1}},
    {{"data/music/select.ogg", nullptr, nullptr}, {3, -1, -1}},
};

void StopIfPlaying(int handle) {
  if (IsSoundPlaying(handle) == 1) StopSoundHandle(handle);
}

bool IsStageMusicSet(short set) { return set >= MusicSetStage1 && set <= MusicSetStage6; }

// Clearing the play type as well as the handle keeps SwitchMusicTrack from playing a released
// track.
void ReleaseMusicTracks() {
  for (int t = 0; t < 3; t++) {
    StopIfPlaying(gMusicTrackHandles[t]);
    ReleaseHandle(gMusicTrackHandles[t]);
    gMusicTrackHandles[t] = 0;
    gMusicTrackPlayTypes[t] = -1;
  }
}

}  // namespace

void RequestSoundEffect(short id) {
  if (id < 0 || id >= kSoundEffectCount) return;
  // A request is dropped while its cooldown runs, so the same effect cannot be stacked on itself.
  if (gSoundEffectCooldowns[id] != 0) return;
  gSoundEffectRequests[id] = 1;
  // The count falls by one on each PlayRequestedSoundEffects call. A weapon slot set to 3
  // therefore refuses requests until three calls have passed.
  gSoundEffectCooldowns[id] = id < kWeaponSoundEffectEnd ? 3 : 8;
}

void ClearSoundEffectRequests() {
  for (uint8_t& request : gSoundEffectRequests) request = 0;
}

// Requests are not cleared here; ClearSoundEffectRequests does that.
void PlayRequestedSoundEffects() {
  // Silenced effects also freeze their cooldowns.
  if (gSoundEffectVolume <= 0) return;
  for (int i = 0; i < kSoundEffectCount; i++) {
    if (gSoundEffectRequests[i] == 1) {
      // One instance per slot: a new play restarts it.
      StopIfPlaying(gSoundEffectHandles[i]);
      PlaySoundHandle(gSoundEffectHandles[i], 1, 1);
    }
    if (gSoundEffectCooldowns[i] > 0) gSoundEffectCooldowns[i] -= 1;
  }
}

void StopAllSoundEffects() {
  for (int handle : gSoundEffectHandles) StopIfPlaying(handle);
}

void ApplySoundEffectVolume(short first) {
  if (first < 0) first = 0;
  // For example, 75% gives 19125 / 100 = 191.
  const int volume = gSoundEffectVolume * 255 / 100;
  for (int i = first; i < kSoundEffectCount; i++) SetSoundVolume(volume, gSoundEffectHandles[i]);
}

void ApplyStageFourExplosionVolumes() {
  // At 100% this gives 25500 / 800 = 31.
  const int volume = gSoundEffectVolume * 255 / 800;
  for (int i = SoundEffectStageSlot1; i <= SoundEffectStageSlot3; i++) {
    SetSoundVolume(volume, gSoundEffectHandles[i]);
  }
}

void ApplyMusicVolume() {
  // Each step truncates: music at 75 with a fade of 500 gives 191, then 95500 / 1000 = 95.
  const int volume = gMusicVolume * 255 / 100 * gMusicFade / 1000;
  for (int handle : gMusicTrackHandles) SetSoundVolume(volume, handle);
}

void LoadMusicSet(short set) {
  // Asking for the set already loaded does nothing, so its track keeps playing.
  if (set == gCurrentMusicSet) return;
  ReleaseMusicTracks();
  // A set outside the table leaves every track empty but is still stored as current.
  gCurrentMusicSet = -1;
  gMusicFade = 1000;
  if (set >= 0 && set < kMusicSetCount) {
    const MusicSetFiles& files = kMusicSets[set];
    for (int t = 0; t < 3; t++) {
      if (files.paths[t] == nullptr) continue;
      gMusicTrackHandles[t] = LoadSoundFile(files.paths[t], 3, -1);
      gMusicTrackPlayTypes[t] = files.playTypes[t];
    }
  }
  ApplyMusicVolume();
  gCurrentMusicSet = set;
  // No track plays after a load until SwitchMusicTrack picks one.
  gMusicTrack = MusicTrackNone;
}

void SwitchMusicTrack(short track) {
  // While music is muted, requests are ignored and gMusicTrack stays as it was.
  if (gMusicVolume <= 0) return;
  // A request for 3 is mapped to the boss track, 2.
  if (track == 3) track = MusicTrackBoss;
  if (track < 0 || track > 3) return;
  // The warning plays once; when it has ended the boss theme takes over.
  if (IsStageMusicSet(gCurrentMusicSet) && gMusicTrack == MusicTrackWarning &&
      IsSoundPlaying(gMusicTrackHandles[MusicTrackWarning]) != 1) {
    // gMusicPhase is updated too, so the stage's wanted track matches the boss theme.
    gMusicPhase = MusicTrackBoss;
    track = MusicTrackBoss;
  }
  // Asking for the current track does not restart it.
  if (track == gMusicTrack) return;
  if (gMusicTrack >= 0 && gMusicTrack < 3) StopIfPlaying(gMusicTrackHandles[gMusicTrack]);
  // An empty position still becomes the current track, with nothing heard.
  if (gMusicTrackPlayTypes[track] >= 0) {
    PlaySoundHandle(gMusicTrackHandles[track], gMusicTrackPlayTypes[track], 1);
  }
  gMusicTrack = track;
}

void StopMusicTrack() {
  if (gMusicTrack >= 0 && gMusicTrack < 3) StopIfPlaying(gMusicTrackHandles[gMusicTrack]);
  gMusicTrack = MusicTrackNone;
}

void ReleaseAllSoundHandles() {
  for (int& handle : gSoundEffectHandles) {
    StopIfPlaying(handle);
    ReleaseHandle(handle);
    handle = 0;
  }
  ReleaseMusicTracks();
  gCurrentMusicSet = -1;
  gMusicTrack = MusicTrackNone;
  ReleaseAllSounds(0);
}
