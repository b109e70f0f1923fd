#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/kit_internal.h"
#include "platform/mixer.h"
#include "tests/support/kit_media_files.h"

namespace {

class KitSound : public ::testing::Test {
 protected:
  void SetUp() override { HeadlessReset(); }
  void TearDown() override { HeadlessReset(); }

  std::vector<int16_t> Pull(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * kMixerChannels);
    MixerPull(out.data(), frames);
    return out;
  }
  int Load(const std::string& path) { return LoadSoundFile(path.c_str(), 3, -1); }
  // Loads and keeps what the load said on stderr.
  int LoadSaying(const std::string& path, std::string& said) {
    testing::internal::CaptureStderr();
    const int h = Load(path);
    said = testing::internal::GetCapturedStderr();
    return h;
  }

  KitTempDir dir_;
};

std::vector<int16_t> Constant(int frames, int channels, int16_t value) {
  return std::vector<int16_t>(static_cast<size_t>(frames) * channels, value);
}

// The RMS of a sine of amplitude 0.5: 0.5 x 32767 / sqrt(2).
constexpr double kHalfSineRms = 11584.9;

// RMS of the left channel over [from, from + count) frames.
double Rms(const std::vector<int16_t>& s, int from, int count) {
  double sum = 0;
  for (int i = from; i < from + count; i++) sum += static_cast<double>(s[static_cast<size_t>(i) * 2]) * s[static_cast<size_t>(i) * 2];
  return std::sqrt(sum / count);
}

// A sine of amplitude 0.5 in every 50 frames from frame 100 up to `to`,
// taken every 25 frames so each seam lies inside some of them.
testing::AssertionResult SineThroughout(const std::vector<int16_t>& s, int to) {
  for (int from = 100; from + 50 <= to; from += 25) {
    const double rms = Rms(s, from, 50);
    if (std::fabs(rms - kHalfSineRms) > kHalfSineRms * 0.15) {
      return testing::AssertionFailure() << "RMS " << rms << " at frame " << from;
    }
  }
  return testing::AssertionSuccess();
}

TEST_F(KitSound, WavAndOggLoadAndKeepTheirPlayState) {
  WriteWav16(dir_.File("a.wav"), 22050, 1, Constant(1000, 1, 1000));
  ASSERT_TRUE(WriteOgg(dir_.File("b.ogg"), 44100, 2, SineFrames(4400, 2, 100, 0.5f)));
  const int wav = Load(dir_.File("a.wav"));
  const int ogg = Load(dir_.File("b.ogg"));
  ASSERT_GT(wav, 0);
  ASSERT_GT(ogg, 0);
  EXPECT_NE(wav, ogg);
  for (int h : {wav, ogg}) {
    SCOPED_TRACE(h);
    EXPECT_EQ(IsSoundPlaying(h), 0);
    EXPECT_EQ(PlaySoundHandle(h, 1, 1), 0);
    EXPECT_EQ(IsSoundPlaying(h), 1);  // nothing pulls the mixer: it plays until told
    HeadlessFinishSound(h);
    EXPECT_EQ(IsSoundPlaying(h), 0);
    EXPECT_EQ(PlaySoundHandle(h, 3, 1), 0);
    EXPECT_EQ(IsSoundPlaying(h), 1);
    EXPECT_EQ(StopSoundHandle(h), 0);
    EXPECT_EQ(IsSoundPlaying(h), 0);
  }
  HeadlessClearSoundLog();
  SetSoundVolume(128, wav);
  PlaySoundHandle(wav, 3, 1);
  StopSoundHandle(wav);
  ReleaseHandle(wav);
  const auto& log = HeadlessSoundLog();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].op, HeadlessSoundOp::Volume);
  EXPECT_EQ(log[0].arg, 128);
  EXPECT_EQ(log[1].op, HeadlessSoundOp::Play);
  EXPECT_EQ(log[1].arg, 3);
  EXPECT_EQ(log[2].op, HeadlessSoundOp::Stop);
  EXPECT_EQ(log[3].op, HeadlessSoundOp::Release);
  EXPECT_EQ(log[3].handle, wav);
  EXPECT_EQ(PlaySoundHandle(wav, 1, 1), -1);
  EXPECT_EQ(IsSoundPlaying(wav), 0);
  EXPECT_EQ(IsSoundPlaying(ogg), 0);
}

TEST_F(KitSound, PlayedOnceEndsAtItsLength) {
  const int frames = 4400;
  WriteWav16(dir_.File("a.wav"), 44100, 2, Constant(frames, 2, 5000));
  ASSERT_TRUE(WriteOgg(dir_.File("a.ogg"), 44100, 2, SineFrames(frames, 2, 100, 0.5f)));
  for (const char* name : {"a.wav", "a.ogg"}) {
    SCOPED_TRACE(name);
    const int h = Load(dir_.File(name));
    ASSERT_GT(h, 0);
    PlaySoundHandle(h, 1, 1);
    const std::vector<int16_t> head = Pull(frames - 200);
    EXPECT_EQ(IsSoundPlaying(h), 1);
    EXPECT_GT(Rms(head, 0, frames - 200), 2000);
    const std::vector<int16_t> tail = Pull(600);
    EXPECT_EQ(IsSoundPlaying(h), 0);
    EXPECT_EQ(Rms(tail, 400, 200), 0.0);  // silence after the end
    ReleaseHandle(h);
  }
}

// A chunk header may claim more than the file holds (a file cut short, or
// damage): what the file holds plays, and nothing is allocated for the rest
// (a claim of 1.8 GB once made the loader allocate it all).
TEST_F(KitSound, AWavChunkLongerThanItsFilePlaysWhatTheFileHolds) {
  const int frames = 1000;
  WriteWav16(dir_.File("whole.wav"), 44100, 2, Constant(frames, 2, 5000));
  const std::vector<unsigned char> whole = ReadBytes(dir_.File("whole.wav"));
  const size_t dataLength = 36 + 4;  // offset of the data chunk's length
  auto withLength = [&](size_t at, uint32_t value) {
    std::vector<unsigned char> bytes = whole;
    for (size_t i = 0; i < 4 && at + i < bytes.size(); i++) bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    int frames;
  } cases[] = {
      {"cut after 600 frames", std::vector<unsigned char>(whole.begin(), whole.begin() + 44 + 600 * 4), 600},
      {"data claims 1.8 GB", withLength(dataLength, 0x70000000u), frames},
      {"RIFF claims 4 GB", withLength(4, 0xFFFFFFF0u), frames},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(dir_.File("odd.wav"), c.bytes);
    const int h = Load(dir_.File("odd.wav"));
    ASSERT_GT(h, 0);
    PlaySoundHandle(h, 1, 1);
    EXPECT_GT(Rms(Pull(c.frames - 10), 0, c.frames - 10), 4000);
    EXPECT_EQ(IsSoundPlaying(h), 1);
    Pull(20);
    EXPECT_EQ(IsSoundPlaying(h), 0);
    ReleaseHandle(h);
  }
}

// 8-bit mono PCM at a rate, of the given length in bytes (one per sample).
std::vector<unsigned char> Wav8Mono(int rate, uint32_t dataBytes) {
  std::vector<unsigned char> out;
  for (char c : std::string("RIFF")) out.push_back(static_cast<unsigned char>(c));
  PutLittle(out, 36 + dataBytes, 4);
  for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<unsigned char>(c));
  PutLittle(out, 16, 4);                           // fmt chunk length
  PutLittle(out, 1, 2);                            // PCM
  PutLittle(out, 1, 2);                            // channels
  PutLittle(out, static_cast<uint32_t>(rate), 4);  // frames per second
  PutLittle(out, static_cast<uint32_t>(rate), 4);  // bytes per second
  PutLittle(out, 1, 2);                            // bytes per frame
  PutLittle(out, 8, 2);                            // bits per sample
  for (char c : std::string("data")) out.push_back(static_cast<unsigned char>(c));
  PutLittle(out, dataBytes, 4);
  out.resize(out.size() + dataBytes, 0xC0);
  return out;
}

// A WAV is converted to the mixer's 44.1 kHz stereo in one buffer: 200 s of
// 8-bit mono at 1 kHz (200 kB) would take 144 MB there, past the bound of
// 128 MiB; it is refused with a message saying why, before that buffer is
// allocated. The same format, short, still plays.
TEST_F(KitSound, AWavTooLongToConvertIsRefusedWithAMessage) {
  struct Case {
    const char* name;
    uint32_t bytes;
    bool loads;
  } cases[] = {{"short.wav", 2000, true}, {"long.wav", 200000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_.File(c.name);
    WriteBytes(path, Wav8Mono(1000, c.bytes));
    std::string err;
    const int h = LoadSaying(path, err);
    if (c.loads) {
      ASSERT_GT(h, 0) << err;
      PlaySoundHandle(h, 1, 1);
      Pull(88200 - 100);  // two seconds at 44.1 kHz
      EXPECT_EQ(IsSoundPlaying(h), 1);
      Pull(200);
      EXPECT_EQ(IsSoundPlaying(h), 0);
      ReleaseHandle(h);
    } else {
      EXPECT_EQ(h, -1);
      EXPECT_NE(err.find(path), std::string::npos) << err;
      EXPECT_NE(err.find("more than"), std::string::npos) << err;
    }
  }
}

TEST_F(KitSound, LoopsWrapWithoutAGap) {
  // 44 whole periods, so the looped signal is one unbroken sine.
  const int frames = 4400;
  ASSERT_TRUE(WriteOgg(dir_.File("loop.ogg"), 44100, 2, SineFrames(frames, 2, 100, 0.5f)));
  std::vector<int16_t> wav;
  for (float v : SineFrames(frames, 2, 100, 0.5f)) wav.push_back(static_cast<int16_t>(v * 32767));
  WriteWav16(dir_.File("loop.wav"), 44100, 2, wav);
  for (const char* name : {"loop.ogg", "loop.wav"}) {
    SCOPED_TRACE(name);
    const int h = Load(dir_.File(name));
    ASSERT_GT(h, 0);
    PlaySoundHandle(h, 3, 1);
    const std::vector<int16_t> out = Pull(frames * 3 + 500);
    EXPECT_EQ(IsSoundPlaying(h), 1);
    // Every half period across both seams carries the full signal.
    EXPECT_TRUE(SineThroughout(out, frames * 3 + 500));
    ReleaseHandle(h);
  }
}

// Zeros after the last page, as a sparse hole: opening the file once
// searched backwards through them for the last page, in time that grows
// with the square of their length (over a second for 16 MiB, a minute for
// these 64 MiB). The track opens without reading them, plays, and loops past
// them, and the file is named once, however often the track loops.
TEST_F(KitSound, AnOggWithALongTailOpensWithoutReadingItAndLoopsPastIt) {
  const int frames = 4400;  // 44 whole periods
  const std::string path = dir_.File("tail.ogg");
  ASSERT_TRUE(WriteOgg(path, 44100, 2, SineFrames(frames, 2, 100, 0.5f)));
  const auto size = static_cast<off_t>(std::filesystem::file_size(path));
  ASSERT_EQ(truncate(path.c_str(), size + (64 << 20)), 0);
  testing::internal::CaptureStderr();
  const int h = Load(path);
  const size_t readToOpen = MixerFileBytesRead(KitHandleSlot(h));
  PlaySoundHandle(h, 3, 1);
  const std::vector<int16_t> out = Pull(frames * 3 + 500);
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_GT(h, 0) << err;
  // Opening reads the sound and at most a read ahead into the zeros, and
  // leaves the rest of them unread; each pass then ends after at most
  // 128 KiB of them.
  const size_t tail = 64u << 20;
  const size_t tailRead = std::min(tail, readToOpen - std::min(readToOpen, static_cast<size_t>(size)));
  EXPECT_GT(tail - tailRead, tail - (64u << 10)) << readToOpen << " bytes read to open";
  EXPECT_LT(MixerFileBytesRead(KitHandleSlot(h)), 1u << 20);
  EXPECT_EQ(IsSoundPlaying(h), 1);
  EXPECT_TRUE(SineThroughout(out, frames * 3 + 500));
  EXPECT_NE(err.find(path), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// Where page `page` (0 the first) of an Ogg file starts.
size_t OggPageStart(const std::vector<unsigned char>& bytes, int page) {
  size_t at = 0;
  for (int i = 0; i < page && at + 27 <= bytes.size(); i++) {
    const int segments = bytes[at + 26];
    size_t body = 0;
    for (int s = 0; s < segments; s++) body += bytes[at + 27 + s];
    at += 27 + segments + body;
  }
  return at;
}

// Where the first sound page of an Ogg file starts: after the page on which
// the third packet, the setup header, ends.
size_t OggHeadersEnd(const std::vector<unsigned char>& bytes) {
  size_t at = 0;
  int packets = 0;
  while (packets < 3 && at + 27 <= bytes.size()) {
    const int segments = bytes[at + 26];
    size_t body = 0;
    for (int s = 0; s < segments; s++) {
      body += bytes[at + 27 + s];
      if (bytes[at + 27 + s] < 255) packets++;
    }
    at += 27 + segments + body;
  }
  return at;
}

// A stretch of zeros between the headers and the sound: a short one is
// skipped; one past 128 KiB is refused by name, however generous the bound
// on the headers themselves, and a long one no longer holds the load while
// the whole stretch is read.
TEST_F(KitSound, AnOggSilentTooLongAfterItsHeadersIsRefused) {
  ASSERT_TRUE(WriteOgg(dir_.File("plain.ogg"), 44100, 2, SineFrames(4400, 2, 100, 0.5f)));
  const std::vector<unsigned char> plain = ReadBytes(dir_.File("plain.ogg"));
  // The identification header fills page 0, the other two page 1.
  const size_t sound = OggPageStart(plain, 2);
  ASSERT_LT(sound, plain.size());
  struct Case {
    long gap;
    bool loads;
  };
  const Case cases[] = {{32 * 1024, true}, {256 * 1024, false}, {16 << 20, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    const std::string path = dir_.File("gap" + std::to_string(c.gap) + ".ogg");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(plain.data(), 1, sound, f);
    std::fseek(f, c.gap, SEEK_CUR);  // a hole
    std::fwrite(plain.data() + sound, 1, plain.size() - sound, f);
    std::fclose(f);
    std::string err;
    const int h = LoadSaying(path, err);
    if (c.loads) {
      ASSERT_GT(h, 0) << err;
      PlaySoundHandle(h, 1, 1);
      EXPECT_NEAR(Rms(Pull(2000), 1000, 1000), kHalfSineRms, kHalfSineRms * 0.15);
      ReleaseHandle(h);
    } else {
      EXPECT_EQ(h, -1);
      EXPECT_NE(err.find(path), std::string::npos) << err;
      EXPECT_NE(err.find("no sound in 131072 bytes after its headers"), std::string::npos) << err;
    }
  }
}

// Joins Ogg files of different serial numbers into one chained track.
void WriteChainedOgg(const std::string& path, const std::vector<std::vector<unsigned char>>& parts) {
  std::vector<unsigned char> chained;
  for (const auto& part : parts) chained.insert(chained.end(), part.begin(), part.end());
  WriteBytes(path, chained);
}

// The comment header may carry cover art: it no longer counts against the
// bound on what may be read without sound (128 KiB once refused a track
// with as much in comments), in the first part or a later one. Headers
// past their own, far larger bound of 16 MiB are refused at once, and the
// refusal names that bound.
TEST_F(KitSound, AnOggWithLargeHeadersPlays) {
  const int frames = 4400;  // 44 whole periods
  const std::vector<float> sine = SineFrames(frames, 2, 100, 0.5f);
  struct Case {
    const char* what;
    size_t firstComment, laterComment;  // no later part when laterComment is 0
    size_t headers;                     // the first part's, where it matters
    bool loads;
  };
  const Case cases[] = {
      {"64 KiB", 64 << 10, 0, 0, true},
      {"128 KiB", 128 << 10, 0, 0, true},
      {"4 MiB", 4 << 20, 0, 0, true},
      {"1 MiB in a later part", 0, 1 << 20, 0, true},
      // The comment's pages add a header of 282 bytes to every 65025.
      {"headers 10 KiB under 16 MiB", (16 << 20) - (84 << 10), 0, (16 << 20) - (10 << 10), true},
      {"headers 6 KiB over 16 MiB", (16 << 20) - (68 << 10), 0, (16 << 20) + (6 << 10), false},
      {"17 MiB", 17 << 20, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A file is named once when it is refused, however often: one each.
    const std::string path = dir_.File(std::to_string(&c - cases) + ".ogg");
    ASSERT_TRUE(WriteOgg(dir_.File("first.ogg"), 44100, 2, sine, 1, c.firstComment));
    std::vector<std::vector<unsigned char>> parts = {ReadBytes(dir_.File("first.ogg"))};
    if (c.headers != 0) {
      ASSERT_NEAR(static_cast<double>(OggHeadersEnd(parts[0])), c.headers, 2048.0);
    }
    if (c.laterComment > 0) {
      ASSERT_TRUE(WriteOgg(dir_.File("later.ogg"), 44100, 2, sine, 2, c.laterComment));
      parts.push_back(ReadBytes(dir_.File("later.ogg")));
    }
    WriteChainedOgg(path, parts);
    const int length = frames * static_cast<int>(parts.size());
    std::string err;
    const int h = LoadSaying(path, err);
    if (!c.loads) {
      EXPECT_EQ(h, -1);
      EXPECT_NE(err.find(path), std::string::npos) << err;
      EXPECT_NE(err.find("headers longer than 16777216 bytes"), std::string::npos) << err;
      continue;
    }
    ASSERT_GT(h, 0) << err;
    testing::internal::CaptureStderr();
    PlaySoundHandle(h, 1, 1);
    const std::vector<int16_t> out = Pull(length - 200);
    EXPECT_EQ(IsSoundPlaying(h), 1);
    Pull(600);
    EXPECT_EQ(IsSoundPlaying(h), 0);
    err += testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "");
    EXPECT_TRUE(SineThroughout(out, length - 200));
    ReleaseHandle(h);
  }
}

// A pass starts again at the first sound page, from the headers the load
// kept: the mixing call that crosses the loop point reads no more of the
// file than any other, and a play from the start reads nothing while it
// holds the audio device. Both once read the 4 MiB of headers again, with
// the device held all the while.
TEST_F(KitSound, AnOggLoopsWithoutReadingItsHeadersAgain) {
  const int frames = 4400;  // 44 whole periods
  const std::string path = dir_.File("cover.ogg");
  ASSERT_TRUE(WriteOgg(path, 44100, 2, SineFrames(frames, 2, 100, 0.5f), 1, 4 << 20));
  const int voice = MixerLoad(path.c_str());
  ASSERT_GE(voice, 0);
  const size_t loaded = MixerFileBytesRead(voice);
  EXPECT_LT(loaded, 5u << 20);  // the headers once
  MixerPlay(voice, true, true);
  EXPECT_EQ(MixerFileBytesRead(voice), loaded);
  std::vector<int16_t> out;
  size_t most = 0;
  for (int pulled = 0; pulled < frames * 3 + 500; pulled += 250) {
    const size_t before = MixerFileBytesRead(voice);
    const std::vector<int16_t> piece = Pull(250);
    most = std::max(most, MixerFileBytesRead(voice) - before);
    out.insert(out.end(), piece.begin(), piece.end());
  }
  // The sound of a pass is a few kilobytes.
  EXPECT_LT(most, 64u << 10);
  EXPECT_TRUE(MixerIsPlaying(voice));
  EXPECT_TRUE(SineThroughout(out, frames * 3 + 500));
}

// A track with headers and no sound after them, or an encoder's output of
// no frames: it loads and plays as silence, and the file is named once,
// however often it is loaded.
TEST_F(KitSound, AnOggWithNoSoundLoadsAndSaysSo) {
  ASSERT_TRUE(WriteOgg(dir_.File("plain.ogg"), 44100, 2, SineFrames(4400, 2, 100, 0.5f)));
  const std::vector<unsigned char> plain = ReadBytes(dir_.File("plain.ogg"));
  const size_t headersEnd = OggPageStart(plain, 2);  // the headers fill pages 0 and 1
  WriteBytes(dir_.File("headers.ogg"), std::vector<unsigned char>(plain.begin(), plain.begin() + headersEnd));
  ASSERT_TRUE(WriteOgg(dir_.File("empty.ogg"), 44100, 2, {}));
  for (const char* name : {"headers.ogg", "empty.ogg"}) {
    SCOPED_TRACE(name);
    const std::string path = dir_.File(name);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; i++) {
      const int h = Load(path);
      ASSERT_GT(h, 0);
      PlaySoundHandle(h, 3, 1);
      EXPECT_EQ(Rms(Pull(1000), 0, 1000), 0.0);
      ReleaseHandle(h);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(path), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

// A chained part that cannot be played, in a format the mixer does not
// take or cut short in its headers, is the track's end: a looping track
// starts again from its beginning and keeps playing, one played once ends
// there, and the file is named once however often the track loops.
TEST_F(KitSound, AnOggPartThatCannotPlayEndsThePass) {
  const int frames = 4400;  // 44 whole periods
  ASSERT_TRUE(WriteOgg(dir_.File("first.ogg"), 44100, 2, SineFrames(frames, 2, 100, 0.5f)));
  ASSERT_TRUE(WriteOgg(dir_.File("sixteen.ogg"), 44100, 16, SineFrames(frames, 16, 100, 0.5f), 2));
  ASSERT_TRUE(WriteOgg(dir_.File("slow.ogg"), 500, 2, SineFrames(500, 2, 10, 0.5f), 2));
  const std::vector<unsigned char> first = ReadBytes(dir_.File("first.ogg"));
  const std::vector<unsigned char> sixteen = ReadBytes(dir_.File("sixteen.ogg"));
  const std::vector<unsigned char> slow = ReadBytes(dir_.File("slow.ogg"));
  struct Case {
    const char* what;
    std::vector<unsigned char> later;
  } cases[] = {
      {"16 channels", sixteen},
      {"500 Hz", slow},
      // The identification header's page alone.
      {"cut in its headers", std::vector<unsigned char>(sixteen.begin(), sixteen.begin() + OggPageStart(sixteen, 1))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir_.File("chained.ogg");
    WriteChainedOgg(path, {first, c.later});
    testing::internal::CaptureStderr();
    const int h = Load(path);
    PlaySoundHandle(h, 3, 1);
    const std::vector<int16_t> out = Pull(frames * 3 + 500);
    const bool loopPlays = IsSoundPlaying(h) == 1;
    PlaySoundHandle(h, 1, 1);
    Pull(frames - 200);
    const bool oncePlays = IsSoundPlaying(h) == 1;
    Pull(600);
    const bool onceEnded = IsSoundPlaying(h) == 0;
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_GT(h, 0) << err;
    EXPECT_TRUE(loopPlays);
    EXPECT_TRUE(oncePlays);
    EXPECT_TRUE(onceEnded);
    EXPECT_TRUE(SineThroughout(out, frames * 3 + 500));
    EXPECT_NE(err.find(path), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    ReleaseHandle(h);
  }
}

TEST_F(KitSound, NewPlayRestartsTheOneVoice) {
  std::vector<int16_t> ramp;
  for (int i = 0; i < 4000; i++) {
    ramp.push_back(static_cast<int16_t>(i * 4));
    ramp.push_back(static_cast<int16_t>(i * 4));
  }
  WriteWav16(dir_.File("ramp.wav"), 44100, 2, ramp);
  const int h = Load(dir_.File("ramp.wav"));
  PlaySoundHandle(h, 1, 1);
  const std::vector<int16_t> first = Pull(1000);
  EXPECT_EQ(first[999 * 2], 999 * 4);
  PlaySoundHandle(h, 1, 1);  // a second instance would add to the first
  const std::vector<int16_t> again = Pull(10);
  for (int i = 0; i < 10; i++) EXPECT_EQ(again[static_cast<size_t>(i) * 2], i * 4);
}

TEST_F(KitSound, VolumeFollowsTheDecibelCurve) {
  const int16_t level = 16000;
  WriteWav16(dir_.File("dc.wav"), 44100, 2, Constant(20000, 2, level));
  const int h = Load(dir_.File("dc.wav"));
  for (int volume : {255, 191, 128, 64, 1}) {
    SCOPED_TRACE(volume);
    SetSoundVolume(volume, h);
    PlaySoundHandle(h, 1, 1);
    const std::vector<int16_t> out = Pull(100);
    const double hundredthsOfDb = 2000.0 * std::log10(out[100] / static_cast<double>(level));
    EXPECT_NEAR(hundredthsOfDb, 1000.0 * std::log10(volume / 255.0), 2.0);
  }
  for (int volume : {0, -5}) {
    SetSoundVolume(volume, h);
    PlaySoundHandle(h, 1, 1);
    EXPECT_EQ(Rms(Pull(100), 0, 100), 0.0);
    EXPECT_EQ(IsSoundPlaying(h), 1);  // silent, still running
  }
}

TEST_F(KitSound, WavIsConvertedToTheMixerRate) {
  // A tenth of a second of mono at 22050 Hz plays for a tenth of a second.
  WriteWav16(dir_.File("low.wav"), 22050, 1, Constant(2205, 1, 8000));
  const int h = Load(dir_.File("low.wav"));
  PlaySoundHandle(h, 1, 1);
  const std::vector<int16_t> out = Pull(4300);
  EXPECT_EQ(IsSoundPlaying(h), 1);
  EXPECT_NEAR(out[2000 * 2], 8000, 80);
  EXPECT_NEAR(out[2000 * 2 + 1], 8000, 80);  // both channels
  Pull(250);
  EXPECT_EQ(IsSoundPlaying(h), 0);
}

TEST_F(KitSound, MissingOrCorruptFilesGiveMinusOneAndSayWhich) {
  ASSERT_TRUE(WriteOgg(dir_.File("good.ogg"), 44100, 1, SineFrames(2000, 1, 100, 0.5f)));
  const std::vector<unsigned char> ogg = ReadBytes(dir_.File("good.ogg"));
  WriteBytes(dir_.File("head.ogg"), std::vector<unsigned char>(ogg.begin(), ogg.begin() + 60));
  std::vector<unsigned char> junkOgg = {'O', 'g', 'g', 'S'};
  junkOgg.resize(500, 0x5A);
  WriteBytes(dir_.File("junk.ogg"), junkOgg);
  std::vector<unsigned char> junkWav = {'R', 'I', 'F', 'F', 0x10, 0, 0, 0, 'W', 'A', 'V', 'E'};
  junkWav.resize(100, 0x33);
  WriteBytes(dir_.File("junk.wav"), junkWav);
  WriteBytes(dir_.File("text.wav"), {'n', 'o', 'i', 's', 'e'});
  WriteBytes(dir_.File("empty.ogg"), {});
  for (const char* name : {"missing.wav", "head.ogg", "junk.ogg", "junk.wav", "text.wav", "empty.ogg"}) {
    SCOPED_TRACE(name);
    const std::string path = dir_.File(name);
    // Loaded again and again (the title's music is the boss theme of every
    // stage), a file that cannot be read is still reported only once.
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; i++) EXPECT_EQ(Load(path), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(path), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
  for (int h : {0, -1}) {
    EXPECT_EQ(PlaySoundHandle(h, 1, 1), -1);
    EXPECT_EQ(StopSoundHandle(h), -1);
    EXPECT_EQ(SetSoundVolume(100, h), -1);
    EXPECT_EQ(IsSoundPlaying(h), 0);
    EXPECT_EQ(ReleaseHandle(h), 0);
  }
}

TEST_F(KitSound, ReleaseAllSoundsFreesEveryHandleButNoImage) {
  WriteWav16(dir_.File("a.wav"), 44100, 1, Constant(100, 1, 1));
  WriteBmp24(dir_.File("i.bmp"), 1, 1, {0xFFFFFFFFu});
  const int a = Load(dir_.File("a.wav"));
  const int b = Load(dir_.File("a.wav"));
  const int image = LoadImageFile(dir_.File("i.bmp").c_str());
  PlaySoundHandle(a, 3, 1);
  HeadlessClearSoundLog();
  ReleaseAllSounds(0);
  EXPECT_EQ(HeadlessSoundLog().size(), 2u);
  EXPECT_EQ(IsSoundPlaying(a), 0);
  EXPECT_EQ(PlaySoundHandle(b, 1, 1), -1);
  EXPECT_EQ(GetImageSize(image, nullptr, nullptr), 0);
  EXPECT_EQ(Rms(Pull(10), 0, 10), 0.0);
}

}  // namespace
