// The software mixer behind the kit's sound handles: one voice per loaded
// sound, so a new play restarts it. WAV files are decoded whole at load;
// Ogg Vorbis files are decoded from the file while they play. Output is
// interleaved stereo signed 16-bit at 44100 Hz.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

constexpr int kMixerRate = 44100;
constexpr int kMixerChannels = 2;
constexpr int kMixerVoices = 256;

// A voice number, or -1 (one line on stderr names the file).
int MixerLoad(const char* path);
void MixerRelease(int voice);
bool MixerVoiceLoaded(int voice);
bool MixerVoiceStreamed(int voice);  // decoded from its open file while it plays
// Bytes read so far from a streamed voice's file (0 for any other voice):
// what one mix reads, for the tests.
size_t MixerFileBytesRead(int voice);
// Starts the voice, from its start or from where it stopped; loop repeats it.
void MixerPlay(int voice, bool loop, bool fromStart);
void MixerStop(int voice);
bool MixerIsPlaying(int voice);
void MixerSetVolume(int voice, int volume);  // 0-255
// Mixes the next frames of every playing voice into out (2 x frames samples).
void MixerPull(int16_t* out, int frames);
// The audio device whose callback pulls from the mixer (0: none). Every
// change of voice state then holds the device's lock.
void MixerAttachDevice(SDL_AudioDeviceID device);
