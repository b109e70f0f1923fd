// File formats the generator writes and the verifier reads back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

// Writes the picture as 24-bit BMP or PNG by the extension (any case).
// Transparent pixels become magenta; an opaque pixel that happens to be
// magenta is nudged off it. keepAlpha writes a PNG with a real alpha channel.
bool WriteImageFile(const std::string& path, const Image& im, bool keepAlpha);

struct DecodedImage {
  int w = 0, h = 0;
  std::vector<uint32_t> rgba;  // 0xAARRGGBB
};
// Detects BMP or PNG from the content, not the name. Empty error = success.
bool ReadImageFile(const std::string& path, DecodedImage& out, std::string& error);
Image ToImage(const DecodedImage& d);  // magenta becomes transparent

// 16-bit PCM WAV.
bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int rate, int channels);
struct WavInfo {
  int rate = 0, channels = 0, bits = 0;
  size_t frames = 0;
};
bool ReadWavInfo(const std::string& path, WavInfo& info, std::string& error);

// Ogg Vorbis through libvorbisenc, mono. quality -0.1 .. 1.0.
bool WriteOgg(const std::string& path, const std::vector<float>& samples, int rate, float quality, uint32_t serial);
bool ReadOggInfo(const std::string& path, double& seconds, int& rate, std::string& error);

bool MakeDirectories(const std::string& path);  // mkdir -p of the parent folders
