// Sound-effect requests and cooldowns, volumes and the music sets, checked
// against the headless back end's log of sound operations.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "core/sound.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/mixer.h"
#include "tests/support/scratch_folder.h"

namespace {

// Writes the bytes in binary mode, so nothing is translated. ASSERT_NE inside a void helper fails
// the test but returns only from this helper, so the caller goes on without the file.
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// Appends the lowest `bytes` bytes of value, least significant first: value 0x1234 with bytes 2
// gives 0x34 then 0x12. Every multi-byte field of the WAV header goes through here.
void PutLittle(std::vector<unsigned char>& out, unsigned value, int bytes) {
  for (int i = 0; i < bytes; i++) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// 16-bit mono samples as a WAV file.
void WriteMonoWav(const std::string& path, int sampleRate, const std::vector<int16_t>& samples) {
  // Size of the sample data at two bytes per 16-bit sample, so the 2205-sample tone takes 4410
  // bytes.
  const unsigned bytes = static_cast<unsigned>(samples.size() * 2);
  std::vector<unsigned char> out;
  // Appends a four-character chunk tag without its terminating zero.
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; i++) out.push_back(static_cast<unsigned char>(t[i]));
  };
  tag("RIFF");
  // The RIFF size counts everything after this field: "WAVE" (4), the fmt chunk (8 + 16) and the
  // data chunk header (8) make 36, and the samples follow.
  PutLittle(out, 36 + bytes, 4);
  tag("WAVE");
  tag("fmt ");
  // The fmt chunk body is 16 bytes. The next two fields are format 1, plain PCM, and one channel.
  PutLittle(out, 16, 4);
  PutLittle(out, 1, 2);
  PutLittle(out, 1, 2);
  PutLittle(out, static_cast<unsigned>(sampleRate), 4);
  // Byte rate is the rate times two bytes per mono frame, so 22050 Hz gives 44100. Block align is
  // then 2 and the sample width 16 bits.
  PutLittle(out, static_cast<unsigned>(sampleRate) * 2, 4);
  PutLittle(out, 2, 2);
  PutLittle(out, 16, 2);
  tag("data");
  PutLittle(out, bytes, 4);
  // Masking keeps the two's-complement bit pattern, so a sample of -1 is written as FF FF.
  for (int16_t sample : samples) PutLittle(out, static_cast<unsigned>(sample) & 0xFFFF, 2);
  WriteBytes(path, out);
}

// A short 16-bit mono tone.
void WriteWav(const std::string& path) {
  // 2205 samples at 22050 Hz make a tenth of a second. A step of 0.1 radian per sample repeats
  // about every 63 samples, with peaks of 8000.
  std::vector<int16_t> samples(2205);
  for (size_t i = 0; i < samples.size(); i++) samples[i] = static_cast<int16_t>(8000 * std::sin(static_cast<double>(i) * 0.1));
  WriteMonoWav(path, 22050, samples);
}

// A steady level at the mixer's rate, so the mixed output is the level.
void WriteLevelWav(const std::string& path, int level) {
  // 4000 equal samples. The level must fit in 16 bits, and the callers stay at 13000 or below.
  WriteMonoWav(path, 44100, std::vector<int16_t>(4000, static_cast<int16_t>(level)));
}

// A short Ogg Vorbis tone.
std::vector<unsigned char> EncodeOgg() {
  // Mono, 22050 Hz, 4410 samples (0.2 s), encoded at variable bitrate quality 0.1.
  const int sampleRate = 22050;
  const int samples = 4410;
  vorbis_info info;
  vorbis_info_init(&info);
  // EXPECT rather than ASSERT, because gtest allows ASSERT only in functions returning void.
  EXPECT_EQ(vorbis_encode_init_vbr(&info, 1, sampleRate, 0.1f), 0);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  std::vector<unsigned char> out;
  // With force set, ogg_stream_flush emits every page even if partly filled. Otherwise
  // ogg_stream_pageout emits only full pages and leaves the rest buffered for later packets.
  auto flushPages = [&](bool force) {
    ogg_page page;
    while (force ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
      out.insert(out.end(), page.header, page.header + page.header_len);
      out.insert(out.end(), page.body, page.body + page.body_len);
    }
  };
  ogg_packet header, headerComment, headerCode;
  // libvorbis yields three header packets, identification, comment and codebooks, which must lead
  // the stream in this order.
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  // A forced flush here ends the headers on their own pages, so the first audio packet starts a
  // fresh page, as Vorbis decoders expect.
  flushPages(true);
  float** buffer = vorbis_analysis_buffer(&dsp, samples);
  // One channel, so only buffer[0] is filled: a sine of amplitude 0.25 advancing 0.05 radian per
  // sample.
  for (int i = 0; i < samples; i++) buffer[0][i] = 0.25f * static_cast<float>(std::sin(i * 0.05));
  vorbis_analysis_wrote(&dsp, samples);
  // Writing zero samples marks the end of input. That lets blockout release the final blocks, and
  // the last packet carries the end-of-stream flag.
  vorbis_analysis_wrote(&dsp, 0);
  // The usual libvorbis loop: each ready block is analysed and fed to the bitrate manager, and
  // every packet it releases goes into the Ogg stream, with pages written out as they fill.
  while (vorbis_analysis_blockout(&dsp, &block) == 1) {
    vorbis_analysis(&block, nullptr);
    vorbis_bitrate_addblock(&block);
    ogg_packet packet;
    while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
      ogg_stream_packetin(&stream, &packet);
      flushPages(false);
    }
  }
  // A last forced flush writes the page still holding the tail of the stream.
  flushPages(true);
  // Everything is cleared in the reverse order of its initialisation.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

void WriteOgg(const std::string& path) {
  // Encoded on the first call only. Every later SetUp writes the same bytes to each of the 13
  // music files, so the encoder runs once per test program.
  static const std::vector<unsigned char> bytes = EncodeOgg();
  WriteBytes(path, bytes);
}

// Runs each test in a fresh folder holding the music files and one effect
// file, with every effect slot loaded from it.
class SoundTest : public testing::Test {
 protected:
  void SetUp() override {
    // Each test starts in its own empty folder, so files a test deletes or overwrites, such as the
    // music files, do not reach the next test.
    ASSERT_TRUE(folder_.Enter("korvanex_sound"));
    mkdir("data", 0755);
    mkdir("data/music", 0755);
    // One Ogg file for each name the music sets load.
    for (const char* name : {"boss", "stage1", "stage2", "stage3", "stage4", "stage5", "stage6",
                             "warning", "lastboss", "goodend", "badend", "gameover", "select"}) {
      WriteOgg(std::string("data/music/") + name + ".ogg");
    }
    WriteWav("effect.wav");

    // The headless back end is reset before any load, so nothing from an earlier test remains in
    // it.
    HeadlessReset();
    for (int i = 0; i < kSoundEffectCount; i++) {
      // Every effect slot gets its own handle on the same file. The test stops here if any load
      // returns 0 or less.
      gSoundEffectHandles[i] = LoadSoundFile("effect.wav", 3, -1);
      ASSERT_GT(gSoundEffectHandles[i], 0);
      // The sound state lives in globals that outlive a test, so requests and cooldowns are zeroed
      // here instead of being left as the last test put them.
      gSoundEffectRequests[i] = 0;
      gSoundEffectCooldowns[i] = 0;
    }
    // With no set loaded every track slot is empty with play type -1, the same values LoadMusicSet
    // leaves in the unused tracks of a one-track set.
    for (int t = 0; t < 3; t++) {
      gMusicTrackHandles[t] = 0;
      gMusicTrackPlayTypes[t] = -1;
    }
    gCurrentMusicSet = -1;
    gMusicTrack = -1;
    gMusicFade = 1000;
    gMusicPhase = 0;
    // Both volumes start at 100 percent. Tests that need other levels set them after SetUp.
    gSoundEffectVolume = 100;
    gMusicVolume = 100;
    // Clears the Load events of the effect slots, so each test sees only the operations it causes.
    HeadlessClearSoundLog();
  }

  void TearDown() override {
    // Releasing zeroes the effect and track handle arrays before the back end is reset, so the
    // next SetUp starts from empty arrays.
    ReleaseAllSoundHandles();
    HeadlessReset();
    folder_.Leave();
  }

  // Keeps the log's order, so callers can index the result by time.
  static std::vector<HeadlessSoundEvent> EventsOf(HeadlessSoundOp op) {
    std::vector<HeadlessSoundEvent> found;
    for (const HeadlessSoundEvent& event : HeadlessSoundLog()) {
      if (event.op == op) found.push_back(event);
    }
    return found;
  }

  // Counts Play operations on one handle across the whole log since its last clear.
  static int PlaysOf(int handle) {
    int count = 0;
    for (const HeadlessSoundEvent& event : EventsOf(HeadlessSoundOp::Play)) count += event.handle == handle;
    return count;
  }

  // One frame of the loop as far as the effects go.
  static void RunFrame(const std::vector<short>& requests) {
    // Requests are cleared first, so each frame plays only what it asked for, while cooldowns
    // carry over from frame to frame.
    ClearSoundEffectRequests();
    for (short id : requests) RequestSoundEffect(id);
    PlayRequestedSoundEffects();
  }

  FreshWorkingFolder folder_;
};

TEST_F(SoundTest, EffectRequestedTwiceInAFramePlaysOnceFromItsStart) {
  // The duplicate EnemyDeath0 request yields one Play on its handle, and Hit plays beside it.
  RunFrame({SoundEffectEnemyDeath0, SoundEffectEnemyDeath0, SoundEffectHit});
  const int handle = gSoundEffectHandles[SoundEffectEnemyDeath0];
  EXPECT_EQ(PlaysOf(handle), 1);
  EXPECT_EQ(PlaysOf(gSoundEffectHandles[SoundEffectHit]), 1);
  // Every effect Play carries arg 1, the same value the music sets give tracks of play type 1.
  for (const HeadlessSoundEvent& event : EventsOf(HeadlessSoundOp::Play)) EXPECT_EQ(event.arg, 1);

  // Still sounding when requested again: the one instance restarts.
  for (int frame = 0; frame < 8; frame++) RunFrame({});
  // Eight empty frames let this slot's 8-frame cooldown run out, so the next request is allowed.
  // The sound must still count as playing for the restart path to be taken.
  ASSERT_EQ(IsSoundPlaying(handle), 1);
  HeadlessClearSoundLog();
  RunFrame({SoundEffectEnemyDeath0});
  const std::vector<HeadlessSoundEvent>& log = HeadlessSoundLog();
  // Exactly two operations: the running instance is stopped and the same handle is played again,
  // with no second instance.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].op, HeadlessSoundOp::Stop);
  EXPECT_EQ(log[1].op, HeadlessSoundOp::Play);
  EXPECT_EQ(log[1].handle, handle);
}

TEST_F(SoundTest, SlotRequestedEveryFramePlaysEveryCooldown) {
  // period is the number of frames between two plays of the slot while it is requested every
  // frame.
  struct Case {
    short slot;
    int period;
  };
  const Case cases[] = {{SoundEffectMainWeapon0, 3}, {SoundEffectChargeWeapon2, 3}, {SoundEffectChargeFull, 8},
                        {SoundEffectEnemyDeath1, 8}, {SoundEffectStageSlot5, 8}};
  // Each case uses a different slot and cooldowns are kept per slot, so the cases do not disturb
  // each other.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    const int handle = gSoundEffectHandles[c.slot];
    std::vector<int> playedFrames;
    for (int frame = 0; frame < 25; frame++) {
      // The log is cleared every frame, so PlaysOf sees this frame alone.
      HeadlessClearSoundLog();
      RunFrame({c.slot});
      if (PlaysOf(handle) == 1) playedFrames.push_back(frame);
    }
    std::vector<int> expected;
    // Plays fall on multiples of the period from frame 0. Period 3 gives frames 0, 3, …, 24 (nine
    // plays), and period 8 gives 0, 8, 16 and 24.
    for (int frame = 0; frame < 25; frame += c.period) expected.push_back(frame);
    EXPECT_EQ(playedFrames, expected);
  }
}

TEST_F(SoundTest, EffectVolumeZeroDropsRequestsAndFreezesCooldowns) {
  gSoundEffectVolume = 0;
  for (int frame = 0; frame < 20; frame++) RunFrame({SoundEffectEnemyDeath2, SoundEffectMainWeapon1});
  EXPECT_TRUE(EventsOf(HeadlessSoundOp::Play).empty());
  // Nothing played, yet after 20 frames of requests the cooldowns sit at their full lengths, 8 and
  // 3, instead of having counted down.
  EXPECT_EQ(gSoundEffectCooldowns[SoundEffectEnemyDeath2], 8);
  EXPECT_EQ(gSoundEffectCooldowns[SoundEffectMainWeapon1], 3);

  // Raised again: the frozen cooldown runs out before the slot plays.
  gSoundEffectVolume = 25;
  // The log is not cleared, so the first frame with any Play of the slot is its first play at all.
  // The frozen 8 counts down over frames 0 to 7, and the play lands on frame 8.
  int firstPlay = -1;
  for (int frame = 0; frame < 20 && firstPlay < 0; frame++) {
    RunFrame({SoundEffectEnemyDeath2});
    if (PlaysOf(gSoundEffectHandles[SoundEffectEnemyDeath2]) > 0) firstPlay = frame;
  }
  EXPECT_EQ(firstPlay, 8);
}

TEST_F(SoundTest, IdsOutsideTheSlotsAreIgnored) {
  // Every id here is outside the slot range, down to the extremes of a short. None may touch the
  // request or cooldown arrays.
  for (short id : {short(-1), short(55), short(56), short(32767), short(-32768)}) RequestSoundEffect(id);
  for (int i = 0; i < kSoundEffectCount; i++) {
    EXPECT_EQ(gSoundEffectRequests[i], 0) << i;
    EXPECT_EQ(gSoundEffectCooldowns[i], 0) << i;
  }
  // Playing afterwards shows that nothing was queued.
  PlayRequestedSoundEffects();
  EXPECT_TRUE(EventsOf(HeadlessSoundOp::Play).empty());
}

TEST_F(SoundTest, StopAllSoundEffectsStopsOnlyWhatPlays) {
  RunFrame({SoundEffectMenuOk, SoundEffectQuake});
  // Marks the Quake sound as ended, so of the two effects only MenuOk is still playing when all
  // are stopped.
  HeadlessFinishSound(gSoundEffectHandles[SoundEffectQuake]);
  HeadlessClearSoundLog();
  StopAllSoundEffects();
  // Stop is issued only for handles still playing, not for every slot.
  const std::vector<HeadlessSoundEvent> stops = EventsOf(HeadlessSoundOp::Stop);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].handle, gSoundEffectHandles[SoundEffectMenuOk]);
  EXPECT_EQ(IsSoundPlaying(gSoundEffectHandles[SoundEffectMenuOk]), 0);
}

TEST_F(SoundTest, EffectVolumesIncludingTheQuietStageFourExplosions) {
  struct Case {
    short percent;
    int full;
    int eighth;
  };
  // The full level is 255 × percent / 100, truncated: 75 → 191, 50 → 127, 25 → 63. The eighth is
  // that level over 8, truncated: 191 / 8 → 23 and 255 / 8 → 31.
  const Case cases[] = {{100, 255, 31}, {75, 191, 23}, {50, 127, 15}, {25, 63, 7}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    gSoundEffectVolume = c.percent;
    HeadlessClearSoundLog();
    // Volumes are applied from StageSlot0 upward, so slots below it get no Volume event and keep
    // the expected -1.
    ApplySoundEffectVolume(SoundEffectStageSlot0);
    ApplyStageFourExplosionVolumes();
    // The stage-4 level is set after the usual one, so it is what stays.
    int lastVolume[kSoundEffectCount];
    // -1 marks a slot that got no Volume event.
    for (int& v : lastVolume) v = -1;
    for (const HeadlessSoundEvent& event : EventsOf(HeadlessSoundOp::Volume)) {
      for (int i = 0; i < kSoundEffectCount; i++) {
        // A later event overwrites an earlier one, so lastVolume ends with the level each slot was
        // left at.
        if (gSoundEffectHandles[i] == event.handle) lastVolume[i] = event.arg;
      }
    }
    for (int i = 0; i < kSoundEffectCount; i++) {
      int expected = -1;
      // From StageSlot0 onward the full level, except StageSlot1 to StageSlot3, which end at an
      // eighth.
      if (i >= SoundEffectStageSlot0) expected = c.full;
      if (i >= SoundEffectStageSlot1 && i <= SoundEffectStageSlot3) expected = c.eighth;
      EXPECT_EQ(lastVolume[i], expected) << "slot " << i;
    }
  }
  // From slot 0 every slot gets the level.
  gSoundEffectVolume = 75;
  HeadlessClearSoundLog();
  ApplySoundEffectVolume(0);
  const std::vector<HeadlessSoundEvent> volumes = EventsOf(HeadlessSoundOp::Volume);
  // One event per slot, so no slot is set twice when starting from 0.
  ASSERT_EQ(volumes.size(), static_cast<size_t>(kSoundEffectCount));
  for (const HeadlessSoundEvent& event : volumes) EXPECT_EQ(event.arg, 191);
}

TEST_F(SoundTest, LoadingAStageSetStartsNothing) {
  // At 50 percent each track's volume is 255 × 50 / 100 = 127.5, truncated to 127.
  gMusicVolume = 50;
  // Loading sets the current set and the play types but leaves gMusicTrack at none. Playback waits
  // for SwitchMusicTrack.
  LoadMusicSet(MusicSetStage6);
  EXPECT_EQ(gCurrentMusicSet, MusicSetStage6);
  EXPECT_EQ(gMusicTrack, MusicTrackNone);
  // Stage sets give play type 3 to the theme and boss tracks and type 1 to the warning.
  EXPECT_EQ(gMusicTrackPlayTypes[0], 3);
  EXPECT_EQ(gMusicTrackPlayTypes[1], 1);
  EXPECT_EQ(gMusicTrackPlayTypes[2], 3);
  for (int handle : gMusicTrackHandles) EXPECT_GT(handle, 0);
  // Three Load events, one per track, each followed by one Volume event.
  EXPECT_EQ(EventsOf(HeadlessSoundOp::Load).size(), 3u);
  EXPECT_TRUE(EventsOf(HeadlessSoundOp::Play).empty());
  const std::vector<HeadlessSoundEvent> volumes = EventsOf(HeadlessSoundOp::Volume);
  ASSERT_EQ(volumes.size(), 3u);
  for (const HeadlessSoundEvent& event : volumes) EXPECT_EQ(event.arg, 127);

  // A one-track set keeps the other two empty.
  LoadMusicSet(MusicSetGameOver);
  EXPECT_GT(gMusicTrackHandles[0], 0);
  EXPECT_EQ(gMusicTrackPlayTypes[0], 1);
  EXPECT_EQ(gMusicTrackHandles[1], 0);
  EXPECT_EQ(gMusicTrackPlayTypes[1], -1);
  EXPECT_EQ(gMusicTrackPlayTypes[2], -1);
}

TEST_F(SoundTest, RequestForTheLoadedSetChangesNothing) {
  // The Title set holds one track, in slot 0.
  LoadMusicSet(MusicSetTitle);
  SwitchMusicTrack(MusicTrackMain);
  const int handle = gMusicTrackHandles[0];
  ASSERT_EQ(IsSoundPlaying(handle), 1);
  HeadlessClearSoundLog();
  // Asking for the loaded set again changes nothing: no operations are logged, the same handle is
  // kept and its playback is untouched.
  LoadMusicSet(MusicSetTitle);
  EXPECT_TRUE(HeadlessSoundLog().empty());
  EXPECT_EQ(gMusicTrackHandles[0], handle);
  EXPECT_EQ(gMusicTrack, MusicTrackMain);
  EXPECT_EQ(IsSoundPlaying(handle), 1);

  // Another set stops and releases the playing track.
  LoadMusicSet(MusicSetWeaponSelect);
  // Only the playing track is stopped, and the Title set's single track is the one handle
  // released.
  EXPECT_EQ(EventsOf(HeadlessSoundOp::Stop).size(), 1u);
  const std::vector<HeadlessSoundEvent> releases = EventsOf(HeadlessSoundOp::Release);
  ASSERT_EQ(releases.size(), 1u);
  EXPECT_EQ(releases[0].handle, handle);
  EXPECT_EQ(gMusicTrack, MusicTrackNone);
}

TEST_F(SoundTest, WarningEndsAndTheBossThemeStartsInTheSameFrame) {
  // Stage sets hold theme, warning and boss in tracks 0, 1 and 2.
  LoadMusicSet(MusicSetStage3);
  const int theme = gMusicTrackHandles[0], warning = gMusicTrackHandles[1], boss = gMusicTrackHandles[2];
  gMusicPhase = 0;
  // Phase 0 starts the theme with arg 3, the theme's play type.
  SwitchMusicTrack(gMusicPhase);
  EXPECT_EQ(IsSoundPlaying(theme), 1);
  ASSERT_EQ(EventsOf(HeadlessSoundOp::Play).size(), 1u);
  EXPECT_EQ(EventsOf(HeadlessSoundOp::Play)[0].arg, 3);

  gMusicPhase = 1;
  // Phase 1 stops the theme and starts the warning in the same call.
  SwitchMusicTrack(gMusicPhase);
  EXPECT_EQ(IsSoundPlaying(theme), 0);
  EXPECT_EQ(IsSoundPlaying(warning), 1);
  EXPECT_EQ(gMusicTrack, MusicTrackWarning);
  // Further calls in phase 1 neither restart the warning nor move the phase while it still sounds.
  for (int frame = 0; frame < 5; frame++) SwitchMusicTrack(gMusicPhase);
  EXPECT_EQ(PlaysOf(warning), 1);
  EXPECT_EQ(gMusicPhase, 1);

  // Once the warning has ended, the next call advances gMusicPhase to 2 by itself and starts the
  // boss track, so no silent frame falls between them.
  HeadlessFinishSound(warning);
  HeadlessClearSoundLog();
  SwitchMusicTrack(gMusicPhase);
  EXPECT_EQ(gMusicPhase, 2);
  EXPECT_EQ(gMusicTrack, MusicTrackBoss);
  const std::vector<HeadlessSoundEvent> plays = EventsOf(HeadlessSoundOp::Play);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].handle, boss);
  EXPECT_EQ(plays[0].arg, 3);
  // Across five more calls the boss track is never played again.
  for (int frame = 0; frame < 5; frame++) SwitchMusicTrack(gMusicPhase);
  EXPECT_EQ(PlaysOf(boss), 1);
}

TEST_F(SoundTest, MusicVolumeZeroStartsNothingAndKeepsTheWarningPhase) {
  LoadMusicSet(MusicSetStage1);
  gMusicVolume = 0;
  gMusicPhase = 1;
  gMusicTrack = MusicTrackWarning;  // the warning had started before the volume went down
  // At volume 0 SwitchMusicTrack starts no track and leaves both the phase and the current track
  // as they were.
  for (int frame = 0; frame < 5; frame++) SwitchMusicTrack(gMusicPhase);
  EXPECT_TRUE(EventsOf(HeadlessSoundOp::Play).empty());
  EXPECT_EQ(gMusicPhase, 1);
  EXPECT_EQ(gMusicTrack, MusicTrackWarning);
}

TEST_F(SoundTest, SilentPhaseKeepsTheTrackAndThreeMeansBoss) {
  LoadMusicSet(MusicSetStage2);
  SwitchMusicTrack(MusicTrackMain);
  HeadlessClearSoundLog();
  // Phases -1 and 4 lie outside 0 to 3 and leave the playing track and the log untouched.
  SwitchMusicTrack(-1);
  SwitchMusicTrack(4);
  EXPECT_TRUE(HeadlessSoundLog().empty());
  EXPECT_EQ(gMusicTrack, MusicTrackMain);

  // Phase 3 selects the boss track in slot 2 and stops the theme.
  SwitchMusicTrack(3);
  EXPECT_EQ(gMusicTrack, MusicTrackBoss);
  EXPECT_EQ(IsSoundPlaying(gMusicTrackHandles[2]), 1);
  EXPECT_EQ(IsSoundPlaying(gMusicTrackHandles[0]), 0);

  // StopMusicTrack stops the boss track and clears gMusicTrack, so the theme request after it is
  // not treated as a repeat.
  StopMusicTrack();
  EXPECT_EQ(gMusicTrack, MusicTrackNone);
  EXPECT_EQ(IsSoundPlaying(gMusicTrackHandles[2]), 0);
  // The respawn asks for the theme again: it starts from the beginning.
  HeadlessClearSoundLog();
  SwitchMusicTrack(MusicTrackMain);
  EXPECT_EQ(PlaysOf(gMusicTrackHandles[0]), 1);
}

// Which file each track of each set plays, and how: every music file is
// made a steady level of its own, so the mixer's output names the file a
// track plays (the loader goes by content, not by name).
TEST_F(SoundTest, EverySetPlaysItsOwnFilesLoopedOrOnce) {
  // Same names and order as SetUp, so file i gets a level of 1000 × (i + 1): boss 1000, stage1
  // 2000, … select 13000.
  const std::string files[] = {"boss",   "stage1", "stage2",  "stage3", "stage4", "stage5",  "stage6",
                               "warning", "lastboss", "goodend", "badend", "gameover", "select"};
  for (size_t i = 0; i < std::size(files); ++i) {
    WriteLevelWav("data/music/" + files[i] + ".ogg", 1000 + 1000 * static_cast<int>(i));
  }
  // Maps a file name back to the level written into it, or 0 for a name not in the list.
  auto level = [&](const std::string& name) {
    for (size_t i = 0; i < std::size(files); ++i) {
      if (files[i] == name) return 1000 + 1000 * static_cast<int>(i);
    }
    return 0;
  };
  struct Track {
    const char* file;  // nullptr: no track
    int playType;
  };
  struct Set {
    short set;
    Track tracks[3];
  } sets[] = {
      {MusicSetTitle, {{"boss", 3}, {nullptr, -1}, {nullptr, -1}}},
      {MusicSetStage1, {{"stage1", 3}, {"warning", 1}, {"boss", 3}}},
      {MusicSetStage2, {{"stage2", 3}, {"warning", 1}, {"boss", 3}}},
      {MusicSetStage3, {{"stage3", 3}, {"warning", 1}, {"boss", 3}}},
      {MusicSetStage4, {{"stage4", 3}, {"warning", 1}, {"boss", 3}}},
      {MusicSetStage5, {{"stage5", 3}, {"warning", 1}, {"boss", 3}}},
      {MusicSetStage6, {{"stage6", 3}, {"warning", 1}, {"lastboss", 3}}},
      {MusicSetGoodEnding, {{"goodend", 1}, {nullptr, -1}, {nullptr, -1}}},
      {MusicSetBadEnding, {{"badend", 1}, {nullptr, -1}, {nullptr, -1}}},
      {MusicSetGameOver, {{"gameover", 1}, {nullptr, -1}, {nullptr, -1}}},
      {MusicSetWeaponSelect, {{"select", 3}, {nullptr, -1}, {nullptr, -1}}},
  };
  // Room for 64 frames of two samples each. mixed[100] lies inside what one MixerPull of 64 frames
  // writes.
  std::vector<int16_t> mixed(2 * 64);
  for (const Set& s : sets) {
    LoadMusicSet(s.set);
    for (int t = 0; t < 3; ++t) {
      const Track& track = s.tracks[t];
      SCOPED_TRACE("set " + std::to_string(s.set) + " track " + std::to_string(t));
      // Checked for empty tracks too, whose play type must be -1.
      EXPECT_EQ(gMusicTrackPlayTypes[t], track.playType);
      if (track.file == nullptr) {
        // An empty track holds no loaded handle.
        EXPECT_LE(gMusicTrackHandles[t], 0);
        continue;
      }
      ASSERT_GT(gMusicTrackHandles[t], 0);
      PlaySoundHandle(gMusicTrackHandles[t], 1, 1);
      MixerPull(mixed.data(), 64);
      // Stopped before the next track plays, since otherwise the steady levels of two files would
      // add up in the mix.
      StopSoundHandle(gMusicTrackHandles[t]);
      // The sample must equal the level of the expected file, for example 9000 for lastboss in the
      // Stage6 boss track.
      EXPECT_EQ(mixed[100], level(track.file)) << "expected " << track.file;
    }
  }
}

TEST_F(SoundTest, MissingMusicFileLeavesAFailedHandleThatPlaysNothing) {
  // With stage4.ogg gone the theme's load fails and leaves handle -1.
  std::remove("data/music/stage4.ogg");
  LoadMusicSet(MusicSetStage4);
  EXPECT_EQ(gMusicTrackHandles[0], -1);
  // Switching to the failed track still records it as current, though nothing plays. The warning
  // track still loads and plays.
  SwitchMusicTrack(MusicTrackMain);
  EXPECT_EQ(gMusicTrack, MusicTrackMain);
  SwitchMusicTrack(MusicTrackWarning);
  EXPECT_EQ(IsSoundPlaying(gMusicTrackHandles[1]), 1);
}

TEST_F(SoundTest, ReleaseAllSoundHandlesStopsAndReleasesEverything) {
  LoadMusicSet(MusicSetStage5);
  SwitchMusicTrack(MusicTrackMain);
  RunFrame({SoundEffectExtend});
  // Expected release order: the effect slots in slot order, then the three track handles.
  std::vector<int> handles(gSoundEffectHandles, gSoundEffectHandles + kSoundEffectCount);
  handles.insert(handles.end(), gMusicTrackHandles, gMusicTrackHandles + 3);
  HeadlessClearSoundLog();
  ReleaseAllSoundHandles();
  // Only the two sounding handles, the theme and the Extend effect, are stopped before release.
  EXPECT_EQ(EventsOf(HeadlessSoundOp::Stop).size(), 2u);
  std::vector<int> released;
  for (const HeadlessSoundEvent& event : EventsOf(HeadlessSoundOp::Release)) released.push_back(event.handle);
  EXPECT_EQ(released, handles);
  // Every handle array is left at 0 afterwards.
  for (int handle : gSoundEffectHandles) EXPECT_EQ(handle, 0);
  for (int handle : gMusicTrackHandles) EXPECT_EQ(handle, 0);
}

}  // namespace
