// Sound synthesis: effects from one-line descriptions, music from note
// data. Both render mono floats at kSampleRate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kSampleRate = 44100;

// Effect description: layers separated by ';', each a list of key=value:
//   wave=square|saw|tri|sine|noise  f=start Hz  to=end Hz (exponential sweep)
//   t=start s  dur=length s  vol=0..1  a=attack s  shape=decay power
//   duty=square duty  vib=depth (semitones)  vibf=rate Hz
//   rep=repeats  gap=s between repeats  step=semitones added per repeat
// Noise is sample-and-hold at f, so low f rumbles and high f hisses.
bool RenderEffect(const std::string& spec, std::vector<float>& out, std::string& error);

// Music source (see content/music/*.mus for the format). once is set for
// tracks that play once and should end with a tail rather than loop.
bool RenderMusic(const std::string& source, std::vector<float>& out, bool& once, std::string& error);

std::vector<int16_t> ToPcm16(const std::vector<float>& in, float peak);
