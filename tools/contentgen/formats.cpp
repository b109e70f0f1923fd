/*
 * Writes and reads the generator's file formats: pictures as 24-bit BMP or PNG through libpng,
 * sounds as 16-bit PCM WAV built byte by byte, and music as mono Ogg Vorbis through libvorbis.
 * Writers create missing parent folders with MakeDirectories and return false when an open, write
 * or close fails. Readers report a short error text and let the verifier and contact sheets
 * inspect what the writers made. Pictures without alpha use magenta as the transparent key:
 * ToBytes writes it for transparent pixels, ToImage turns it back into transparency, and opaque
 * magenta is moved off it when written.
 */
#include "formats.h"

#include <png.h>
#include <sys/stat.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstring>

namespace {

// Little-endian byte writers and readers used for the BMP and WAV headers. Get16 of the bytes
// 0x34, 0x12 gives 0x1234.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(v & 255);
  b.push_back((v >> 8) & 255);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xffff);
  Put16(b, v >> 16);
}
uint32_t Get16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return Get16(p) | (Get16(p + 2) << 16); }

// Compares the end of s without regard to case. suffix must be lower case, so "x.PNG" matches
// ".png".
bool EndsWithNoCase(const std::string& s, const char* suffix) {
  const size_t n = std::strlen(suffix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; i++)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
  return true;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (!MakeDirectories(path)) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// Appends the whole file to bytes. A read error ends the loop just like end of file, so only a
// failed open returns false.
bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  return true;
}

void ToBytes(const Rgba& p, bool keyed, uint8_t& r, uint8_t& g, uint8_t& b) {
  if (keyed && p.a < 0.5f) {
    r = 255, g = 0, b = 255;
    return;
  }
  auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  r = q(p.r), g = q(p.g), b = q(p.b);
  if (r == 255 && g == 0 && b == 255) r = 254;
}

}  // namespace

// Makes each folder prefix that ends before a '/'. For out/data/a.png it makes out and out/data
// but not the file. Starting at 1 skips an empty prefix for an absolute path, and folders that
// already exist are accepted.
bool MakeDirectories(const std::string& path) {
  for (size_t i = 1; i < path.size(); i++) {
    if (path[i] != '/') continue;
    const std::string dir = path.substr(0, i);
    if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

bool WriteImageFile(const std::string& path, const Image& im, bool keepAlpha) {
  if (EndsWithNoCase(path, ".png")) {
    // With keepAlpha the channels are quantised directly and alpha is kept. Otherwise each pixel
    // goes through the magenta key into 3 channels.
    const int channels = keepAlpha ? 4 : 3;
    std::vector<uint8_t> raw(static_cast<size_t>(im.w) * im.h * channels);
    for (int i = 0; i < im.w * im.h; i++) {
      uint8_t* d = &raw[static_cast<size_t>(i) * channels];
      const Rgba& p = im.px[i];
      if (keepAlpha) {
        auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        d[0] = q(p.r), d[1] = q(p.g), d[2] = q(p.b), d[3] = q(p.a);
      } else {
        ToBytes(p, true, d[0], d[1], d[2]);
      }
    }
    if (!MakeDirectories(path)) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by longjmp back to this setjmp. Any failure later in the write lands
    // here, frees both structures and closes the file.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
      png_destroy_write_struct(&png, &info);
      std::fclose(f);
      return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, im.w, im.h, 8, keepAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    // Rows are passed one at a time from the tightly packed raw buffer, top row first.
    for (int y = 0; y < im.h; y++) png_write_row(png, &raw[static_cast<size_t>(y) * im.w * channels]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
  }
  // 24-bit BMP, bottom-up rows padded to 4 bytes.
  const int stride = (im.w * 3 + 3) & ~3;
  std::vector<uint8_t> b;
  b.reserve(54 + static_cast<size_t>(stride) * im.h);
  b.push_back('B');
  b.push_back('M');
  // Header fields in order: file size, reserved, pixel offset 54 (a 14-byte file header plus a
  // 40-byte info header), info size, width, positive height for bottom-up rows, 1 plane, 24 bits,
  // no compression, data size, horizontal and vertical resolution, and no palette.
  Put32(b, 54 + stride * im.h);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, im.w);
  Put32(b, im.h);
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, 0);
  Put32(b, stride * im.h);
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
  // Rows go out last row first, with each pixel stored as blue, green, red.
  for (int y = im.h - 1; y >= 0; y--) {
    for (int x = 0; x < im.w; x++) {
      uint8_t r, g, bl;
      ToBytes(im.at(x, y), true, r, g, bl);
      b.push_back(bl);
      b.push_back(g);
      b.push_back(r);
    }
    for (int k = im.w * 3; k < stride; k++) b.push_back(0);
  }
  return WriteBytes(path, b);
}

bool ReadImageFile(const std::string& path, DecodedImage& out, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadBytes(path, bytes)) {
    error = "missing";
    return false;
  }
  // The format comes from the leading signature bytes, not the name: the 8-byte PNG signature,
  // otherwise 'BM'.
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
      error = std::string("bad PNG: ") + img.message;
      return false;
    }
    img.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
    out.w = static_cast<int>(img.width), out.h = static_cast<int>(img.height);
    out.rgba.assign(static_cast<size_t>(out.w) * out.h, 0);
    // A row stride of 0 asks libpng for tightly packed rows of out.w words.
    if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
      error = std::string("bad PNG: ") + img.message;
      png_image_free(&img);
      return false;
    }
    return true;
  }
  if (bytes.size() >= 54 && bytes[0] == 'B' && bytes[1] == 'M') {
    // Fields are read at fixed header offsets: pixel offset at 10, width at 18, height at 22, bit
    // count at 28 and compression at 30.
    const uint32_t offset = Get32(&bytes[10]);
    const int w = static_cast<int>(Get32(&bytes[18]));
    int h = static_cast<int>(Get32(&bytes[22]));
    const int bits = static_cast<int>(Get16(&bytes[28]));
    const uint32_t compression = Get32(&bytes[30]);
    // A negative height marks top-down rows; it is made positive and remembered.
    const bool topDown = h < 0;
    if (topDown) h = -h;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || (bits != 24 && bits != 32) || compression != 0) {
      error = "unsupported BMP (want 24 or 32 bits, uncompressed)";
      return false;
    }
    const size_t stride = (static_cast<size_t>(w) * (bits / 8) + 3) & ~static_cast<size_t>(3);
    // Checks that all h padded rows fit after the pixel offset. The subtraction runs only once
    // offset is known to lie inside the file, so it cannot wrap.
    if (offset > bytes.size() || bytes.size() - offset < stride * h) {
      error = "short BMP";
      return false;
    }
    out.w = w, out.h = h;
    out.rgba.assign(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; y++) {
      // Bottom-up files supply row h-1-y for output row y, so out.rgba always runs top row first.
      const uint8_t* row = &bytes[offset + stride * (topDown ? y : h - 1 - y)];
      for (int x = 0; x < w; x++) {
        const uint8_t* p = row + x * (bits / 8);
        // Bytes are blue, green, red. With 32 bits the fourth byte is ignored, so every pixel
        // comes out fully opaque.
        out.rgba[static_cast<size_t>(y) * w + x] = 0xff000000u | (p[2] << 16) | (p[1] << 8) | p[0];
      }
    }
    return true;
  }
  error = "neither BMP nor PNG";
  return false;
}

Image ToImage(const DecodedImage& d) {
  Image im(d.w, d.h);
  for (size_t i = 0; i < d.rgba.size(); i++) {
    const uint32_t v = d.rgba[i];
    // Pixels whose RGB is magenta are skipped whatever their alpha, keeping the value Image(w, h)
    // gave them. Other pixels keep the file's alpha, scaled to 0..1.
    if ((v & 0xffffff) == 0xff00ff) continue;
    im.px[i] = {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, (v >> 24) / 255.0f};
  }
  return im;
}

// samples holds all channels interleaved, so its size counts samples, not frames. The RIFF size is
// the 36 header bytes that follow it plus the data.
bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int rate, int channels) {
  std::vector<uint8_t> b;
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  Put32(b, 36 + dataBytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, channels);
  Put32(b, rate);
  // Byte rate and block align follow from 2 bytes per sample: 22050 Hz mono gives 44100 bytes a
  // second and 2 bytes a frame.
  Put32(b, rate * channels * 2);
  Put16(b, channels * 2);
  Put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, dataBytes);
  for (int16_t s : samples) Put16(b, static_cast<uint16_t>(s));
  return WriteBytes(path, b);
}

bool ReadWavInfo(const std::string& path, WavInfo& info, std::string& error) {
  std::vector<uint8_t> b;
  if (!ReadBytes(path, b)) {
    error = "missing";
    return false;
  }
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(&b[8], "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return false;
  }
  // Walks the chunks after the 12-byte RIFF header. Each chunk has a 4-byte id, a 4-byte size and
  // a body padded to even length. Unknown chunks are skipped, and the first data chunk ends the
  // walk.
  size_t pos = 12;
  bool haveFormat = false;
  while (pos + 8 <= b.size()) {
    const uint32_t size = Get32(&b[pos + 4]);
    const uint8_t* body = &b[pos + 8];
    // Written as size > remaining so the check cannot overflow; it refuses a chunk longer than
    // what is left of the file.
    if (size > b.size() - pos - 8) {
      error = "chunk runs past the end";
      return false;
    }
    if (std::memcmp(&b[pos], "fmt ", 4) == 0 && size >= 16) {
      if (Get16(body) != 1) {
        error = "not PCM";
        return false;
      }
      info.channels = static_cast<int>(Get16(body + 2));
      info.rate = static_cast<int>(Get32(body + 4));
      info.bits = static_cast<int>(Get16(body + 14));
      haveFormat = true;
    } else if (std::memcmp(&b[pos], "data", 4) == 0) {
      if (!haveFormat || info.channels <= 0 || info.bits <= 0) {
        error = "data before format";
        return false;
      }
      // Example: 44100 data bytes of 16-bit mono give 44100 / 2 = 22050 frames.
      info.frames = size / (info.channels * (info.bits / 8));
      return true;
    }
    pos += 8 + size + (size & 1);
  }
  error = "no data chunk";
  return false;
}

bool WriteOgg(const std::string& path, const std::vector<float>& samples, int rate, float quality, uint32_t serial) {
  if (!MakeDirectories(path)) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  // Sets up mono, variable bit rate encoding at the given quality. The serial fixes the stream id,
  // so the same samples and serial give the same bytes.
  if (vorbis_encode_init_vbr(&vi, 1, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    std::fclose(f);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", "KORVANEX");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // Masked to 31 bits so that the cast to int stays non-negative.
  ogg_stream_init(&os, static_cast<int>(serial & 0x7fffffff));
  ogg_packet header, headerComment, headerCode;
  // The three header packets are queued, then flushed onto pages of their own before any audio, as
  // Vorbis streams need.
  vorbis_analysis_headerout(&vd, &vc, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &headerComment);
  ogg_stream_packetin(&os, &headerCode);
  ogg_page og;
  bool ok = true;
  auto writePage = [&](const ogg_page& page) {
    ok &= std::fwrite(page.header, 1, page.header_len, f) == static_cast<size_t>(page.header_len);
    ok &= std::fwrite(page.body, 1, page.body_len, f) == static_cast<size_t>(page.body_len);
  };
  while (ogg_stream_flush(&os, &og) != 0) writePage(og);
  size_t pos = 0;
  bool eos = false;
  while (!eos) {
    // Audio goes in at most 4096 samples at a time. Once all of it is in, a zero-length write
    // marks the end, and the encoder finishes its last blocks and emits the end-of-stream page.
    // With no samples, the end is signalled on the first pass.
    const size_t chunk = std::min<size_t>(4096, samples.size() - pos);
    if (chunk == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
      for (size_t i = 0; i < chunk; i++) buffer[0][i] = samples[pos + i];
      vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
      pos += chunk;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        // Stops taking pages once the end-of-stream page has been written.
        while (!eos && ogg_stream_pageout(&os, &og) != 0) {
          writePage(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    // Once the end has been signalled and the encoder drained, the loop stops. The flush below
    // writes any page still held.
    if (chunk == 0) break;
  }
  while (ogg_stream_flush(&os, &og) != 0) writePage(og);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  // Reports failure if any page write failed, after all cleanup has run.
  return std::fclose(f) == 0 && ok;
}

bool ReadOggInfo(const std::string& path, double& seconds, int& rate, std::string& error) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = "missing";
    return false;
  }
  OggVorbis_File vf;
  // On success vf takes the file and ov_clear closes it; on failure the file is still closed here.
  if (ov_open_callbacks(f, &vf, nullptr, 0, OV_CALLBACKS_DEFAULT) != 0) {
    std::fclose(f);
    error = "not Ogg Vorbis";
    return false;
  }
  seconds = ov_time_total(&vf, -1);
  const vorbis_info* vi = ov_info(&vf, -1);
  // rate is 0 when no info is available for the stream.
  rate = vi ? static_cast<int>(vi->rate) : 0;
  // Decode it all: a stream that stops decoding part way is broken.
  char buf[8192];
  int section = 0;
  long n;
  // Decodes to 16-bit signed little-endian samples in a throwaway buffer. A return of 0 means the
  // end, and a negative value means a decode error, which is kept in n for the check below.
  while ((n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section)) > 0) {
  }
  ov_clear(&vf);
  if (n < 0) {
    error = "decoding failed part way";
    return false;
  }
  return true;
}
