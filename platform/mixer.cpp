#include "platform/mixer.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_internal.h"

namespace {

enum class OggCut { None, InHeaders, WithoutSound };

// Follows the pages read while the first part's headers come in and keeps
// that part's identification and setup packets. The comment between them
// is only passed over: it may hold megabytes of cover art.
struct HeaderCapture {
  HeaderCapture() { ogg_sync_init(&sync); }
  ~HeaderCapture() { ogg_sync_clear(&sync); }
  HeaderCapture(const HeaderCapture&) = delete;
  HeaderCapture& operator=(const HeaderCapture&) = delete;

  ogg_sync_state sync;
  long offset = 0;  // in the file, of the first byte the sync still holds
  bool found = false;
  bool failed = false;
  bool complete = false;
  int serial = 0;
  long lastPage = -1;  // sequence number of the last page taken
  int packet = 0;      // 0 identification, 1 comment, 2 setup, 3 sound
  bool inPacket = false;
  std::vector<unsigned char> ident, setup;
  long soundStart = 0;  // in the file, where the first sound page begins
};

// An Ogg file decoded as a stream. Opened as a seekable file, vorbisfile
// searches backwards from the end for the last page, in time that grows
// with the square of whatever follows it: a long tail held the start for
// minutes. Its own seeking needs that open, so a pass starts again from the
// first part's headers kept at the first open, at the first sound page.
struct OggTrack {
  OggVorbis_File vorbis;
  bool open = false;  // vorbis holds a decoder
  std::FILE* file = nullptr;
  std::string path;
  // Bytes read since the decoder last gave sound, in a part's headers and
  // elsewhere.
  size_t headerBytes = 0;
  size_t otherBytes = 0;
  OggCut cut = OggCut::None;  // which of them stopped the reads
  bool endReported = false;   // why the track ended early was said
  size_t bytesRead = 0;       // from the file, ever
  HeaderCapture* capture = nullptr;  // during the first open
  // The first part's headers as Ogg pages, with an empty comment, and the
  // file offset they stand before; empty when they could not be kept.
  std::vector<unsigned char> restartPages;
  long soundStart = 0;
};

// What the decoder may read without giving sound, apart from headers:
// twice the largest Ogg page, while a damaged stream or a long tail ends
// after a bounded read instead of holding the audio callback while it is
// searched for the next page.
constexpr size_t kMaxOggBytesWithoutSound = 128 * 1024;
// What a part's headers may take: the comment header may carry cover art
// of a few MiB, while endless headers are refused after a read of well
// under a second.
constexpr size_t kMaxOggHeaderBytes = 16 << 20;

void TakeHeaderPage(HeaderCapture& c, const ogg_page& page) {
  if (!c.found) {
    // vorbisfile plays the first stream that opens with a Vorbis
    // identification header.
    if (ogg_page_bos(&page) == 0) {
      c.failed = true;
      return;
    }
    if (page.body_len < 7 || std::memcmp(page.body, "\x01vorbis", 7) != 0) return;
    c.found = true;
    c.serial = ogg_page_serialno(&page);
  }
  if (ogg_page_serialno(&page) != c.serial) return;
  const long number = ogg_page_pageno(&page);
  if ((c.lastPage >= 0 && number != c.lastPage + 1) || (ogg_page_continued(&page) != 0) != c.inPacket) {
    c.failed = true;
    return;
  }
  c.lastPage = number;
  const int segments = page.header[26];
  const unsigned char* at = page.body;
  for (int i = 0; i < segments; i++) {
    // Sound on the setup header's last page would be lost to a restart.
    if (c.packet > 2) {
      c.failed = true;
      return;
    }
    const int lacing = page.header[27 + i];
    if (c.packet != 1) {
      std::vector<unsigned char>& into = c.packet == 0 ? c.ident : c.setup;
      into.insert(into.end(), at, at + lacing);
    }
    at += lacing;
    c.inPacket = lacing == 255;
    if (!c.inPacket) c.packet++;
  }
  if (c.packet > 2) {
    c.complete = true;
    c.soundStart = c.offset;
  }
}

void CaptureHeaders(HeaderCapture& c, const void* bytes, size_t count) {
  if (c.complete || c.failed || count == 0) return;
  char* buffer = ogg_sync_buffer(&c.sync, static_cast<long>(count));
  if (buffer == nullptr) {
    c.failed = true;
    return;
  }
  std::memcpy(buffer, bytes, count);
  ogg_sync_wrote(&c.sync, static_cast<long>(count));
  ogg_page page;
  while (!c.complete && !c.failed) {
    const long taken = ogg_sync_pageseek(&c.sync, &page);
    if (taken == 0) return;
    c.offset += taken < 0 ? -taken : taken;
    if (taken > 0) TakeHeaderPage(c, page);
  }
}

size_t ReadOgg(void* into, size_t size, size_t count, void* source) {
  OggTrack& t = *static_cast<OggTrack*>(source);
  if (size == 0) return 0;
  // vorbisfile sets its decoder up as soon as a part's headers are in:
  // until then it reads headers, at the open or where a chained part
  // begins.
  const bool headers = t.vorbis.ready_state < INITSET;
  size_t& read = headers ? t.headerBytes : t.otherBytes;
  const size_t room = ((headers ? kMaxOggHeaderBytes : kMaxOggBytesWithoutSound) - read) / size;
  if (count > room) count = room;
  if (count == 0) {
    t.cut = headers ? OggCut::InHeaders : OggCut::WithoutSound;
    return 0;
  }
  const size_t got = std::fread(into, size, count, t.file);
  read += got * size;
  t.bytesRead += got * size;
  if (t.capture != nullptr) CaptureHeaders(*t.capture, into, got * size);
  return got;
}

void ClearDecoder(OggTrack& t) {
  if (t.open) ov_clear(&t.vorbis);
  t.open = false;
  t.headerBytes = 0;
  t.otherBytes = 0;
  t.cut = OggCut::None;
}

// No seek: the file is read as a stream, never searched.
constexpr ov_callbacks kOggCallbacks = {ReadOgg, nullptr, nullptr, nullptr};

// Opens the decoder at the start of the file: 0 or vorbisfile's error.
int OpenOggAtStart(OggTrack& t) {
  ClearDecoder(t);
  if (std::fseek(t.file, 0, SEEK_SET) != 0) return OV_EREAD;
  const int opened = ov_open_callbacks(&t, &t.vorbis, nullptr, 0, kOggCallbacks);
  t.open = opened == 0;
  return opened;
}

// The kept headers as pages numbered up to the last header page of the
// file, so the first sound page follows them without a hole.
std::vector<unsigned char> RestartPages(const HeaderCapture& c) {
  unsigned char emptyComment[] = {3, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 0, 0, 0, 0, 1};
  ogg_stream_state stream;
  if (ogg_stream_init(&stream, c.serial) != 0) return {};
  std::vector<unsigned char> ident = c.ident, setup = c.setup;
  ogg_packet packets[3] = {};
  packets[0].packet = ident.data();
  packets[0].bytes = static_cast<long>(ident.size());
  packets[0].b_o_s = 1;
  packets[1].packet = emptyComment;
  packets[1].bytes = sizeof emptyComment;
  packets[2].packet = setup.data();
  packets[2].bytes = static_cast<long>(setup.size());
  for (int i = 0; i < 3; i++) {
    packets[i].packetno = i;
    ogg_stream_packetin(&stream, &packets[i]);
  }
  std::vector<std::vector<unsigned char>> pages;
  std::vector<long> headerLengths;
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) {
    pages.emplace_back(page.header, page.header + page.header_len);
    pages.back().insert(pages.back().end(), page.body, page.body + page.body_len);
    headerLengths.push_back(page.header_len);
  }
  ogg_stream_clear(&stream);
  const long first = c.lastPage - static_cast<long>(pages.size()) + 1;
  std::vector<unsigned char> joined;
  for (size_t i = 0; i < pages.size(); i++) {
    std::vector<unsigned char>& bytes = pages[i];
    if (first >= 0) {
      for (int b = 0; b < 4; b++) bytes[18 + b] = static_cast<unsigned char>((first + static_cast<long>(i)) >> (8 * b));
      ogg_page renumbered = {bytes.data(), headerLengths[i], bytes.data() + headerLengths[i],
                             static_cast<long>(bytes.size()) - headerLengths[i]};
      ogg_page_checksum_set(&renumbered);
    }
    joined.insert(joined.end(), bytes.begin(), bytes.end());
  }
  return joined;
}

// Keeps what the first open found, when it is the part vorbisfile opened
// and its sound begins where vorbisfile's does.
void KeepRestartHeaders(OggTrack& t, const HeaderCapture& c) {
  if (!c.complete || c.serial != ov_serialnumber(&t.vorbis, -1) || c.soundStart != ov_raw_tell(&t.vorbis)) return;
  t.restartPages = RestartPages(c);
  t.soundStart = c.soundStart;
}

// Starts the decoder again at the first part's first sound page, reading
// nothing of the file until sound is asked for: 0 or vorbisfile's error.
int RestartOgg(OggTrack& t) {
  // Headers that could not be kept are read again.
  if (t.restartPages.empty()) return OpenOggAtStart(t);
  ClearDecoder(t);
  if (std::fseek(t.file, t.soundStart, SEEK_SET) != 0) return OV_EREAD;
  const int opened = ov_open_callbacks(&t, &t.vorbis, reinterpret_cast<const char*>(t.restartPages.data()),
                                       static_cast<long>(t.restartPages.size()), kOggCallbacks);
  t.open = opened == 0;
  return opened;
}

void CloseOgg(OggTrack* t) {
  if (t == nullptr) return;
  if (t->open) ov_clear(&t->vorbis);
  if (t->file != nullptr) std::fclose(t->file);
  delete t;
}

struct Voice {
  bool loaded = false;
  bool playing = false;
  bool loop = false;
  float gain = 1.0f;
  // A decoded sound: frames of interleaved stereo.
  std::vector<int16_t> samples;
  size_t position = 0;  // in frames
  // A streamed sound: the open file, and a converter to the mixer's format.
  OggTrack* ogg = nullptr;
  SDL_AudioStream* stream = nullptr;
  int streamChannels = 0;
  int streamRate = 0;
  bool inputEnded = false;  // the file is read to its end and the converter flushed
};

Voice gVoices[kMixerVoices];
SDL_AudioDeviceID gDevice = 0;

// Holds the audio device while voice state changes, so the callback
// never sees a half-made change.
class AudioLock {
 public:
  AudioLock() {
    if (gDevice != 0) SDL_LockAudioDevice(gDevice);
  }
  ~AudioLock() {
    if (gDevice != 0) SDL_UnlockAudioDevice(gDevice);
  }
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;
};

bool ValidVoice(int voice) { return voice >= 0 && voice < kMixerVoices && gVoices[voice].loaded; }

void ClearVoice(Voice& v) {
  CloseOgg(v.ogg);
  if (v.stream != nullptr) SDL_FreeAudioStream(v.stream);
  v.loaded = false;
  v.playing = false;
  v.loop = false;
  v.gain = 1.0f;
  v.samples.clear();
  v.samples.shrink_to_fit();
  v.position = 0;
  v.ogg = nullptr;
  v.stream = nullptr;
  v.streamChannels = 0;
  v.streamRate = 0;
  v.inputEnded = false;
}

uint32_t ReadLittle32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

void WriteLittle32(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; i++) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// SDL allocates a chunk at the length its header claims before it finds
// the file ends sooner: a damaged header of a few bytes asks for
// gigabytes. Every chunk is cut to what the file holds, which is what SDL
// then reads of a truncated chunk anyway.
void CutWavChunksToTheFile(std::vector<uint8_t>& bytes) {
  const size_t size = bytes.size();
  if (size < 12) return;
  if (ReadLittle32(&bytes[4]) > size - 8) WriteLittle32(&bytes[4], static_cast<uint32_t>(size - 8));
  size_t at = 12;
  while (at + 8 <= size) {
    const size_t room = size - (at + 8);
    size_t length = ReadLittle32(&bytes[at + 4]);
    if (length > room) {
      length = room;
      WriteLittle32(&bytes[at + 4], static_cast<uint32_t>(length));
    }
    at += 8 + length + (length & 1);
  }
}

bool SampleRateSupported(long rate) { return rate >= 1000 && rate <= 384000; }

// A WAV is converted to the mixer's format in one buffer, which holds the
// converted sound and the steps on the way (twice the result for a mono
// 16-bit sound, 720 times the file for 8-bit mono at 1 kHz). The
// longest of the game's sounds is 2.5 s and needs under 1 MB; 128 MiB is
// over six minutes of 44.1 kHz sound, room for any sound effect or even a
// music track saved as WAV, while a damaged or hostile file cannot make the
// loader take gigabytes. It also keeps every size SDL counts in an int
// far from wrapping. A sound's data never needs less than its own size
// there, so a file larger than the bound is refused before it is read whole.
constexpr uint64_t kMaxWavConversionBytes = 128u << 20;

// Reads the open file; it stays the caller's.
bool LoadWav(std::FILE* file, Voice& v, char* reason, size_t reasonSize) {
  std::vector<uint8_t> contents;
  uint8_t piece[4096];
  for (size_t got = std::fread(piece, 1, sizeof piece, file); got > 0; got = std::fread(piece, 1, sizeof piece, file)) {
    if (contents.size() + got > kMaxWavConversionBytes) {
      std::snprintf(reason, reasonSize, "file longer than %llu bytes, more than any sound may take",
                    static_cast<unsigned long long>(kMaxWavConversionBytes));
      return false;
    }
    contents.insert(contents.end(), piece, piece + got);
  }
  if (std::ferror(file) != 0) {
    std::snprintf(reason, reasonSize, "read error");
    return false;
  }
  CutWavChunksToTheFile(contents);
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(SDL_RWFromConstMem(contents.data(), static_cast<int>(contents.size())), 1, &spec, &data,
                     &length) == nullptr) {
    std::snprintf(reason, reasonSize, "%s", SDL_GetError());
    return false;
  }
  // SDL's resampler overflows its buffer sizes at absurd rates; no real
  // sound file is outside this range.
  if (!SampleRateSupported(spec.freq)) {
    std::snprintf(reason, reasonSize, "sample rate %d Hz not supported", spec.freq);
    SDL_FreeWAV(data);
    return false;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, kMixerChannels, kMixerRate) <
      0) {
    std::snprintf(reason, reasonSize, "%s", SDL_GetError());
    SDL_FreeWAV(data);
    return false;
  }
  const uint64_t needed = static_cast<uint64_t>(length) * static_cast<uint64_t>(cvt.len_mult > 0 ? cvt.len_mult : 1);
  if (needed > kMaxWavConversionBytes) {
    std::snprintf(reason, reasonSize,
                  "converting its %u bytes of %d Hz sound to %d Hz takes %llu bytes, more than the %llu any sound may "
                  "take",
                  static_cast<unsigned>(length), spec.freq, kMixerRate, static_cast<unsigned long long>(needed),
                  static_cast<unsigned long long>(kMaxWavConversionBytes));
    SDL_FreeWAV(data);
    return false;
  }
  std::vector<Uint8> buffer(static_cast<size_t>(needed));
  // A data chunk of no bytes comes without a buffer.
  if (length > 0) std::memcpy(buffer.data(), data, length);
  SDL_FreeWAV(data);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) {
    std::snprintf(reason, reasonSize, "%s", SDL_GetError());
    return false;
  }
  const size_t bytes = cvt.needed != 0 ? static_cast<size_t>(cvt.len_cvt) : length;
  const size_t frames = bytes / (sizeof(int16_t) * kMixerChannels);
  v.samples.resize(frames * kMixerChannels);
  if (frames > 0) std::memcpy(v.samples.data(), buffer.data(), frames * kMixerChannels * sizeof(int16_t));
  return true;
}

const char* OggErrorText(int code) {
  switch (code) {
    case OV_EREAD: return "read error";
    case OV_ENOTVORBIS: return "not a Vorbis stream";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_EBADHEADER: return "bad Vorbis header";
    case OV_EFAULT: return "decoder fault";
    default: return "corrupt Ogg Vorbis data";
  }
}

void OggFailure(const OggTrack& t, int code, char* reason, size_t reasonSize) {
  if (t.cut == OggCut::InHeaders) {
    std::snprintf(reason, reasonSize, "headers longer than %zu bytes", kMaxOggHeaderBytes);
  } else if (t.cut == OggCut::WithoutSound) {
    std::snprintf(reason, reasonSize, "no sound in %zu bytes after its headers", kMaxOggBytesWithoutSound);
  } else {
    std::snprintf(reason, reasonSize, "%s", OggErrorText(code));
  }
}

// Makes a converter from the format of the bitstream now being read. One
// that cannot be made leaves the old one, with what it still holds.
bool RenewStream(Voice& v, int channels, long rate) {
  if (v.stream != nullptr && channels == v.streamChannels && rate == v.streamRate) return true;
  if (!SampleRateSupported(rate)) return false;
  SDL_AudioStream* renewed = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels), static_cast<int>(rate),
                                                AUDIO_S16SYS, kMixerChannels, kMixerRate);
  if (renewed == nullptr) return false;
  if (v.stream != nullptr) SDL_FreeAudioStream(v.stream);
  v.stream = renewed;
  v.streamChannels = channels;
  v.streamRate = static_cast<int>(rate);
  return true;
}

// Takes the open file over: the voice reads it while it plays and closes it
// when released. On failure the caller still owns it.
bool OpenOgg(std::FILE* file, const char* path, Voice& v, char* reason, size_t reasonSize) {
  OggTrack* track = new OggTrack;
  track->file = file;
  track->path = path;
  HeaderCapture capture;
  track->capture = &capture;
  const int opened = OpenOggAtStart(*track);
  track->capture = nullptr;
  if (opened != 0) {
    OggFailure(*track, opened, reason, reasonSize);
    track->file = nullptr;
    CloseOgg(track);
    return false;
  }
  v.ogg = track;
  KeepRestartHeaders(*track, capture);
  const vorbis_info* info = ov_info(&track->vorbis, -1);
  if (info == nullptr || info->channels < 1 || info->channels > 8 || info->rate <= 0 ||
      !RenewStream(v, info->channels, info->rate)) {
    std::snprintf(reason, reasonSize, "unsupported Vorbis format");
    return false;
  }
  // Decode the start once, so a file that cannot play fails here.
  char probe[4096];
  int bitstream = 0;
  const long got = ov_read(&track->vorbis, probe, sizeof probe, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &bitstream);
  if (got < 0 || (got == 0 && track->cut != OggCut::None)) {
    OggFailure(*track, static_cast<int>(got), reason, reasonSize);
    return false;
  }
  if (got == 0) KitReportLoadNote("sound", path, "no sound at all, played as silence");
  const int reopened = RestartOgg(*track);
  if (reopened != 0) {
    OggFailure(*track, reopened, reason, reasonSize);
    return false;
  }
  return true;
}

// Decodes one more piece of the file into the converter. The end of the
// file, damage that ends it or a chained part that cannot be played is the
// track's end: a looping voice goes back to the start, any other one is
// flushed.
void FeedStream(Voice& v, bool& reopenedWithoutData) {
  char buffer[4096];
  int bitstream = 0;
  OggTrack& t = *v.ogg;
  const long got = ov_read(&t.vorbis, buffer, sizeof buffer, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &bitstream);
  if (got == OV_HOLE) return;
  char why[128] = "";
  if (got > 0) {
    const vorbis_info* info = ov_info(&t.vorbis, bitstream);
    if (info == nullptr || RenewStream(v, info->channels, info->rate)) {
      t.headerBytes = 0;
      t.otherBytes = 0;
      SDL_AudioStreamPut(v.stream, buffer, static_cast<int>(got));
      reopenedWithoutData = false;
      return;
    }
    std::snprintf(why, sizeof why, "a later part of %d channels at %ld Hz cannot be played", info->channels,
                  info->rate);
  } else if (t.cut == OggCut::WithoutSound) {
    std::snprintf(why, sizeof why, "%zu bytes without sound", kMaxOggBytesWithoutSound);
  } else if (t.cut == OggCut::InHeaders) {
    std::snprintf(why, sizeof why, "headers longer than %zu bytes", kMaxOggHeaderBytes);
  } else if (got < 0) {
    std::snprintf(why, sizeof why, "%s", OggErrorText(static_cast<int>(got)));
  }
  // Said once, however often a looping track comes to it.
  if (why[0] != '\0' && !t.endReported) {
    t.endReported = true;
    std::fprintf(stderr, "KORVANEX: sound \"%s\": %s, played as its end\n", t.path.c_str(), why);
  }
  if (v.loop && !reopenedWithoutData && RestartOgg(t) == 0) {
    reopenedWithoutData = true;
    return;
  }
  SDL_AudioStreamFlush(v.stream);
  v.inputEnded = true;
}

void MixDecoded(Voice& v, float* mix, int frames) {
  const size_t total = v.samples.size() / kMixerChannels;
  int done = 0;
  while (done < frames) {
    if (v.position >= total) {
      if (!v.loop || total == 0) {
        v.playing = false;
        v.position = total;
        return;
      }
      v.position = 0;
    }
    const size_t count = std::min(static_cast<size_t>(frames - done), total - v.position);
    const int16_t* source = v.samples.data() + v.position * kMixerChannels;
    float* target = mix + static_cast<size_t>(done) * kMixerChannels;
    for (size_t i = 0; i < count * kMixerChannels; i++) target[i] += source[i] * v.gain;
    v.position += count;
    done += static_cast<int>(count);
  }
}

void MixStreamed(Voice& v, float* mix, int frames) {
  int16_t buffer[1024 * kMixerChannels];
  const int frameBytes = static_cast<int>(sizeof(int16_t)) * kMixerChannels;
  bool reopenedWithoutData = false;
  int done = 0;
  while (done < frames) {
    const int available = SDL_AudioStreamAvailable(v.stream) / frameBytes;
    if (available <= 0) {
      if (v.inputEnded) {
        v.playing = false;
        return;
      }
      FeedStream(v, reopenedWithoutData);
      continue;
    }
    int want = frames - done;
    if (want > available) want = available;
    if (want > 1024) want = 1024;
    const int got = SDL_AudioStreamGet(v.stream, buffer, want * frameBytes) / frameBytes;
    if (got <= 0) {
      v.playing = false;
      return;
    }
    float* target = mix + static_cast<size_t>(done) * kMixerChannels;
    for (int i = 0; i < got * kMixerChannels; i++) target[i] += buffer[i] * v.gain;
    done += got;
  }
}

void Rewind(Voice& v) {
  v.position = 0;
  if (v.ogg != nullptr) {
    SDL_AudioStreamClear(v.stream);
    v.inputEnded = RestartOgg(*v.ogg) != 0;
  }
}

}  // namespace

int MixerLoad(const char* path) {
  char reason[256] = "";
  Voice loaded;
  bool ok = false;
  std::FILE* file = OpenRegularFileForReading(path, reason, sizeof reason);
  if (file != nullptr) {
    char magic[4] = {};
    const size_t got = std::fread(magic, 1, sizeof magic, file);
    std::rewind(file);
    if (got == 4 && std::memcmp(magic, "RIFF", 4) == 0) {
      ok = LoadWav(file, loaded, reason, sizeof reason);
    } else if (got == 4 && std::memcmp(magic, "OggS", 4) == 0) {
      ok = OpenOgg(file, path, loaded, reason, sizeof reason);
      // The Ogg voice owns the file from here on.
      if (loaded.ogg != nullptr) file = nullptr;
    } else {
      std::snprintf(reason, sizeof reason, "not a WAV or Ogg Vorbis file");
    }
    if (file != nullptr) std::fclose(file);
  }
  if (ok) {
    AudioLock lock;
    for (int i = 0; i < kMixerVoices; i++) {
      if (gVoices[i].loaded) continue;
      Voice& v = gVoices[i];
      v.samples.swap(loaded.samples);
      v.ogg = loaded.ogg;
      v.stream = loaded.stream;
      v.streamChannels = loaded.streamChannels;
      v.streamRate = loaded.streamRate;
      v.inputEnded = false;
      v.position = 0;
      v.gain = 1.0f;
      v.playing = false;
      v.loop = false;
      v.loaded = true;
      return i;
    }
    std::snprintf(reason, sizeof reason, "too many sounds loaded");
  }
  ClearVoice(loaded);
  KitReportLoadFailure("sound", path, reason);
  return -1;
}

void MixerRelease(int voice) {
  if (!ValidVoice(voice)) return;
  // Detach under the lock, free outside it.
  Voice released;
  {
    AudioLock lock;
    Voice& v = gVoices[voice];
    released.samples.swap(v.samples);
    released.ogg = v.ogg;
    released.stream = v.stream;
    v.ogg = nullptr;
    v.stream = nullptr;
    ClearVoice(v);
  }
  ClearVoice(released);
}

bool MixerVoiceLoaded(int voice) { return ValidVoice(voice); }

bool MixerVoiceStreamed(int voice) { return ValidVoice(voice) && gVoices[voice].ogg != nullptr; }

size_t MixerFileBytesRead(int voice) {
  if (!MixerVoiceStreamed(voice)) return 0;
  AudioLock lock;
  return gVoices[voice].ogg->bytesRead;
}

void MixerPlay(int voice, bool loop, bool fromStart) {
  if (!ValidVoice(voice)) return;
  AudioLock lock;
  Voice& v = gVoices[voice];
  const bool finished = v.ogg != nullptr ? v.inputEnded : v.position >= v.samples.size() / kMixerChannels;
  if (fromStart || finished) Rewind(v);
  v.loop = loop;
  v.playing = true;
}

void MixerStop(int voice) {
  if (!ValidVoice(voice)) return;
  AudioLock lock;
  gVoices[voice].playing = false;
}

bool MixerIsPlaying(int voice) {
  if (!ValidVoice(voice)) return false;
  AudioLock lock;
  return gVoices[voice].playing;
}

void MixerSetVolume(int voice, int volume) {
  if (!ValidVoice(voice)) return;
  // 1000 x log10(v / 255) hundredths of a decibel, as an amplitude factor.
  float gain = 0.0f;
  if (volume >= 255) {
    gain = 1.0f;
  } else if (volume > 0) {
    const double hundredthsOfDb = 1000.0 * std::log10(volume / 255.0);
    gain = static_cast<float>(std::pow(10.0, hundredthsOfDb / 2000.0));
  }
  AudioLock lock;
  gVoices[voice].gain = gain;
}

void MixerPull(int16_t* out, int frames) {
  constexpr int kChunk = 1024;
  float mix[kChunk * kMixerChannels];
  while (frames > 0) {
    const int n = frames < kChunk ? frames : kChunk;
    std::memset(mix, 0, sizeof mix);
    for (Voice& v : gVoices) {
      // A muted voice still runs, so it ends when it would have.
      if (!v.loaded || !v.playing) continue;
      if (v.ogg != nullptr) {
        MixStreamed(v, mix, n);
      } else {
        MixDecoded(v, mix, n);
      }
    }
    for (int i = 0; i < n * kMixerChannels; i++) {
      const float s = std::nearbyint(mix[i]);
      out[i] = static_cast<int16_t>(s > 32767.0f ? 32767.0f : (s < -32768.0f ? -32768.0f : s));
    }
    out += n * kMixerChannels;
    frames -= n;
  }
}

void MixerAttachDevice(SDL_AudioDeviceID device) { gDevice = device; }
