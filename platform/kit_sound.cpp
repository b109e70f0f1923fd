// Sound handles over the mixer: one voice each, so a new play restarts it.
#include "platform/kit.h"
#include "platform/kit_internal.h"
#include "platform/mixer.h"

namespace {

// The generation carried by each voice's current handle; each load bumps it, so a handle made
// before the voice was loaded again no longer matches.
int gGenerations[kMixerVoices] = {};

// Gives the handle's mixer voice, or -1 when the handle lacks the sound bit, its slot is out of
// range or not loaded, or its generation is not the voice's current one.
int FindVoice(int handle) {
  if (!KitIsSoundHandle(handle)) return -1;
  const int voice = KitHandleSlot(handle);
  if (voice < 0 || voice >= kMixerVoices || !MixerVoiceLoaded(voice)) return -1;
  return gGenerations[voice] == KitHandleGeneration(handle) ? voice : -1;
}

}  // namespace

bool KitIsSoundHandle(int handle) { return handle > 0 && (handle & kKitSoundHandleBit) != 0; }

// A handle FindVoice rejects returns -1 without logging or touching the mixer.
int KitReleaseSound(int handle) {
  const int voice = FindVoice(handle);
  if (voice < 0) return -1;
  KitNoteSound(KitSoundOpRelease, handle, 0);
  MixerRelease(voice);
  return 0;
}

void SetSoundLoadMode(int) {}  // every sound is one voice, whatever the mode

// Generations start at 0 and KitNextGeneration never yields 0: the first load into voice 2 gets
// generation 1 and handle 0x40000000 | 1 << 16 | 3, that is 0x40010003. A failed load still logs,
// with -1.
int LoadSoundFile(const char* path, int, int) {
  const int voice = MixerLoad(path);
  int handle = -1;
  if (voice >= 0) {
    gGenerations[voice] = KitNextGeneration(gGenerations[voice]);
    handle = KitMakeHandle(kKitSoundHandleBit, voice, gGenerations[voice]);
  }
  KitNoteSound(KitSoundOpLoad, handle, handle);
  return handle;
}

// Logged before the handle is checked, so rejected plays show in the log too; only playType 3 sets
// MixerPlay's second argument.
int PlaySoundHandle(int handle, int playType, int fromStart) {
  KitNoteSound(KitSoundOpPlay, handle, playType);
  const int voice = FindVoice(handle);
  if (voice < 0) return -1;
  MixerPlay(voice, playType == 3, fromStart != 0);
  return 0;
}

int StopSoundHandle(int handle) {
  KitNoteSound(KitSoundOpStop, handle, 0);
  const int voice = FindVoice(handle);
  if (voice < 0) return -1;
  MixerStop(voice);
  return 0;
}

int IsSoundPlaying(int handle) {
  const int voice = FindVoice(handle);
  return voice >= 0 && MixerIsPlaying(voice) ? 1 : 0;
}

int SetSoundVolume(int volume, int handle) {
  KitNoteSound(KitSoundOpVolume, handle, volume);
  const int voice = FindVoice(handle);
  if (voice < 0) return -1;
  MixerSetVolume(voice, volume);
  return 0;
}

// Each loaded voice's current handle is rebuilt from its generation, so the release goes through
// KitReleaseSound's check and log.
int ReleaseAllSounds(int) {
  for (int voice = 0; voice < kMixerVoices; voice++) {
    if (MixerVoiceLoaded(voice)) KitReleaseSound(KitMakeHandle(kKitSoundHandleBit, voice, gGenerations[voice]));
  }
  return 0;
}

int KitLoadedSoundCount() {
  int count = 0;
  for (int voice = 0; voice < kMixerVoices; voice++) count += MixerVoiceLoaded(voice) ? 1 : 0;
  return count;
}

int KitStreamedSoundCount() {
  int count = 0;
  for (int voice = 0; voice < kMixerVoices; voice++) count += MixerVoiceStreamed(voice) ? 1 : 0;
  return count;
}
