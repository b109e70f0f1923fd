// Small image and sound files the kit tests write for themselves.
#pragma once

#include <png.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

// A fresh folder for one test, removed afterwards.
class KitTempDir {
 public:
  // The folder is /tmp/korvanex_kit_XXXXXX and is removed with everything in it when the object
  // goes.
  KitTempDir() : scratch_("korvanex_kit") {}
  // If the folder could not be made, the path is empty and the result is just name, relative to
  // the working folder.
  std::string File(const std::string& name) const { return (scratch_.path() / name).string(); }

 private:
  ScratchFolder scratch_;
};

inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return;
  // An empty vector still creates an empty file; a failed open writes nothing and reports nothing.
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

inline std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::vector<unsigned char> bytes;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  // A missing file and an empty file both give an empty vector.
  if (f == nullptr) return bytes;
  int c;
  while ((c = std::getc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
  std::fclose(f);
  return bytes;
}

inline void PutLittle(std::vector<unsigned char>& out, uint32_t v, int bytes) {
  // The least significant byte comes first, and bytes above the count are dropped: v=0x1234 with
  // bytes=2 gives 0x34, 0x12.
  for (int i = 0; i < bytes; i++) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// Pixels are 0xAARRGGBB, row by row from the top.
inline void WriteBmp24(const std::string& path, int w, int h, const std::vector<uint32_t>& pixels) {
  // BMP rows are padded to a multiple of 4 bytes: w=5 gives 15 bytes, rounded up to 16.
  const int rowBytes = (w * 3 + 3) & ~3;
  std::vector<unsigned char> out;
  out.push_back('B');
  out.push_back('M');
  // The file size is the 54-byte header (a 14-byte file header plus a 40-byte info header) plus
  // the padded pixel rows.
  PutLittle(out, static_cast<uint32_t>(54 + rowBytes * h), 4);
  PutLittle(out, 0, 4);
  PutLittle(out, 54, 4);
  PutLittle(out, 40, 4);
  PutLittle(out, static_cast<uint32_t>(w), 4);
  // A positive height marks the rows as stored bottom-up, which is why the loop below starts at
  // row h-1.
  PutLittle(out, static_cast<uint32_t>(h), 4);
  PutLittle(out, 1, 2);
  PutLittle(out, 24, 2);
  // No compression, then the pixel data size, then 2835 pixels per metre on both axes, then no
  // palette entries.
  PutLittle(out, 0, 4);
  PutLittle(out, static_cast<uint32_t>(rowBytes * h), 4);
  PutLittle(out, 2835, 4);
  PutLittle(out, 2835, 4);
  PutLittle(out, 0, 4);
  PutLittle(out, 0, 4);
  for (int y = h - 1; y >= 0; y--) {
    for (int x = 0; x < w; x++) {
      const uint32_t p = pixels[static_cast<size_t>(y) * w + x];
      // Bytes are written blue, green, red; the alpha byte of each pixel is dropped.
      out.push_back(static_cast<unsigned char>(p));
      out.push_back(static_cast<unsigned char>(p >> 8));
      out.push_back(static_cast<unsigned char>(p >> 16));
    }
    for (int pad = w * 3; pad < rowBytes; pad++) out.push_back(0);
  }
  WriteBytes(path, out);
}

enum class PngKind { Rgb, Rgba, Gray };

inline bool WritePng(const std::string& path, int w, int h, const std::vector<uint32_t>& pixels, PngKind kind) {
  const int channels = kind == PngKind::Rgba ? 4 : (kind == PngKind::Rgb ? 3 : 1);
  std::vector<unsigned char> data;
  for (uint32_t p : pixels) {
    if (kind == PngKind::Gray) {
      // Gray takes the low byte only, which is the blue channel of 0xAARRGGBB.
      data.push_back(static_cast<unsigned char>(p));
      continue;
    }
    data.push_back(static_cast<unsigned char>(p >> 16));
    data.push_back(static_cast<unsigned char>(p >> 8));
    data.push_back(static_cast<unsigned char>(p));
    if (kind == PngKind::Rgba) data.push_back(static_cast<unsigned char>(p >> 24));
  }
  png_image image;
  // libpng's simplified API needs the struct zeroed and its version set before the write.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = kind == PngKind::Rgba ? PNG_FORMAT_RGBA : (kind == PngKind::Rgb ? PNG_FORMAT_RGB : PNG_FORMAT_GRAY);
  // The row stride is w*channels with no padding; a nonzero return from libpng means success.
  return png_image_write_to_file(&image, path.c_str(), 0, data.data(), w * channels, nullptr) != 0;
}

// 16-bit PCM; samples interleaved by channel.
inline void WriteWav16(const std::string& path, int rate, int channels, const std::vector<int16_t>& samples) {
  std::vector<unsigned char> out;
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  for (char c : std::string("RIFF")) out.push_back(static_cast<unsigned char>(c));
  // The RIFF size counts all bytes after its 8-byte header: "WAVE" (4), the fmt chunk (8+16) and
  // the data chunk header (8) make 36, plus the data.
  PutLittle(out, 36 + dataBytes, 4);
  for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<unsigned char>(c));
  PutLittle(out, 16, 4);
  // Format tag 1 is PCM.
  PutLittle(out, 1, 2);
  PutLittle(out, static_cast<uint32_t>(channels), 2);
  PutLittle(out, static_cast<uint32_t>(rate), 4);
  // Byte rate and block align: 44100 Hz stereo gives 176400 and 4.
  PutLittle(out, static_cast<uint32_t>(rate * channels * 2), 4);
  PutLittle(out, static_cast<uint32_t>(channels * 2), 2);
  PutLittle(out, 16, 2);
  for (char c : std::string("data")) out.push_back(static_cast<unsigned char>(c));
  PutLittle(out, dataBytes, 4);
  // The cast keeps the two's-complement bits, so -1 is written as FF FF.
  for (int16_t s : samples) PutLittle(out, static_cast<uint16_t>(s), 2);
  WriteBytes(path, out);
}

// Ogg Vorbis of the given frames (samples interleaved, -1..1). Files of
// different serial numbers join into one chained track; a comment of
// commentBytes stands for the cover art a comment header may carry.
inline bool WriteOgg(const std::string& path, int rate, int channels, const std::vector<float>& samples,
                     int serial = 1, size_t commentBytes = 0) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  vorbis_info info;
  vorbis_info_init(&info);
  // VBR encoding at quality 0.6; on failure the file has already been created and is left empty.
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.6f) != 0) {
    std::fclose(f);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  // The serial names the logical stream, so files written with different serials can be joined one
  // after another as a chained stream.
  ogg_stream_init(&stream, serial);
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  // A large comment is packed here: the encoder grows its packet a few
  // hundred bytes at a time, which takes minutes for megabytes under the
  // sanitizers. The comment header: type 3, "vorbis", the vendor, one
  // comment "COVERART=AAA...", the framing bit.
  std::vector<unsigned char> cover;
  if (commentBytes > 0) {
    const std::string vendor = "test";
    const std::string tag = "COVERART=" + std::string(commentBytes, 'A');
    // The comment header packet type 3 followed by "vorbis".
    cover = {3, 'v', 'o', 'r', 'b', 'i', 's'};
    PutLittle(cover, static_cast<uint32_t>(vendor.size()), 4);
    cover.insert(cover.end(), vendor.begin(), vendor.end());
    PutLittle(cover, 1, 4);
    PutLittle(cover, static_cast<uint32_t>(tag.size()), 4);
    cover.insert(cover.end(), tag.begin(), tag.end());
    cover.push_back(1);
    // The packet now points into cover, which must stay alive until it is passed to
    // ogg_stream_packetin below.
    headerComment.packet = cover.data();
    headerComment.bytes = static_cast<long>(cover.size());
  }
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  ogg_page page;
  // Flushing ends the header pages before any audio packet is queued.
  while (ogg_stream_flush(&stream, &page) != 0) {
    std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), f);
    std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), f);
  }
  // Frames per channel; a trailing partial frame is ignored.
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  size_t done = 0;
  bool ended = false;
  while (!ended) {
    // The input is fed in chunks of up to 1024 frames: 2500 frames go in as 1024, 1024 and 452,
    // then a chunk of 0.
    const size_t chunk = std::min<size_t>(1024, frames - done);
    if (chunk == 0) {
      // Writing 0 frames marks the end of the input, so the encoder drains and finally emits the
      // end-of-stream page.
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
      for (size_t i = 0; i < chunk; i++) {
        // The interleaved samples are split into libvorbis's per-channel buffers.
        for (int c = 0; c < channels; c++) buffer[c][i] = samples[(done + i) * channels + c];
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
      done += chunk;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), f);
          std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), f);
          // The end-of-stream page stops the outer loop once its bytes are on disk.
          if (ogg_page_eos(&page) != 0) ended = true;
        }
      }
    }
  }
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  std::fclose(f);
  return true;
}

// A sine of the given period in frames, the same on every channel.
inline std::vector<float> SineFrames(int frames, int channels, int period, float amplitude) {
  std::vector<float> out(static_cast<size_t>(frames) * channels);
  for (int i = 0; i < frames; i++) {
    // Sample i is amplitude*sin(2πi/period): period 4 gives 0, A, about 0, -A.
    const float v = amplitude * static_cast<float>(std::sin(2.0 * 3.14159265358979 * i / period));
    for (int c = 0; c < channels; c++) out[static_cast<size_t>(i) * channels + c] = v;
  }
  return out;
}
