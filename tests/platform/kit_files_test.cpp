/*
 * Tests the kit's line reader for text files, its BMP screenshot saving and its bounded random
 * numbers, all on the headless platform. Every test resets the headless state before and after, so
 * no open file, drawing or input carries over. The Lines helper writes the given text to a
 * temporary file, reads it through ReadTextLine until that returns a negative count, and checks
 * each result as it goes. The screenshot tests decode the saved file byte by byte and compare it
 * with the back buffer.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "tests/support/cut_off_save.h"
#include "tests/support/kit_media_files.h"

namespace {

class KitFiles : public ::testing::Test {
 protected:
  void SetUp() override { HeadlessReset(); }
  void TearDown() override { HeadlessReset(); }

  // Every line ReadTextLine gives with the buffer size, until -1.
  std::vector<std::string> Lines(const std::string& content, int size) {
    // Each call overwrites the same text.txt in the fixture's temporary folder, so every case
    // starts from its own content.
    const std::string path = dir_.File("text.txt");
    WriteBytes(path, std::vector<unsigned char>(content.begin(), content.end()));
    const int handle = OpenFileForReading(path.c_str());
    EXPECT_GT(handle, 0);
    std::vector<std::string> lines;
    // The buffer is filled with 'x' and made 8 bytes longer than the size passed in, so a write at
    // index size shows up as a changed sentinel.
    std::vector<char> buffer(static_cast<size_t>(size) + 8, 'x');
    // The cap of 100 reads ends the loop even if the reader never returns -1.
    for (int i = 0; i < 100; i++) {
      const int n = ReadTextLine(buffer.data(), size, handle);
      if (n < 0) break;
      // The returned count must match the length of the NUL-terminated text, so the terminator
      // always lands inside the size given.
      EXPECT_EQ(static_cast<int>(std::strlen(buffer.data())), n);
      EXPECT_EQ(buffer[static_cast<size_t>(size)], 'x');  // nothing past the buffer
      lines.emplace_back(buffer.data());
    }
    CloseReadFile(handle);
    return lines;
  }

  KitTempDir dir_;
};

using LineList = std::vector<std::string>;

TEST_F(KitFiles, LineReaderSplitsOnCrLfAndLf) {
  struct Case {
    const char* content;
    int size;
    LineList expected;
  };
  // With size 4 a read holds at most 3 characters and the terminator, so "abcdefgh" comes back as
  // "abc", "def", "gh" before "xy". Empty content gives -1 on the first read and so no lines at
  // all.
  const Case cases[] = {
      {"one\r\ntwo\r\n", 64, {"one", "two"}},
      {"one\ntwo", 64, {"one", "two"}},                   // LF only, no final newline
      {"a\r\n\r\nb\r\n", 64, {"a", "", "b"}},             // an empty line is a line
      {"a\rb\r\nc\r", 64, {"a\rb", "c"}},                  // a lone CR is text, except at the very end
      {"abcdefgh\r\nxy\r\n", 4, {"abc", "def", "gh", "xy"}},  // too long: the rest comes next
      {"abc\r\n", 4, {"abc"}},                            // exactly fits
      {"abc\r\n", 1, {""}},
      {"", 64, {}},
      {"\n", 64, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.content << "\" size " << c.size);
    EXPECT_EQ(Lines(c.content, c.size), c.expected);
  }
}

TEST_F(KitFiles, LineReaderIsSafeWithBadHandles) {
  EXPECT_EQ(OpenFileForReading(dir_.File("missing.txt").c_str()), 0);
  char buffer[8] = "keep";
  // 0 is what a failed open returns, and -1, 9 and 1000 are handles that were never given out:
  // every read on them gives -1 and every close does nothing.
  for (int handle : {0, -1, 9, 1000}) {
    EXPECT_EQ(ReadTextLine(buffer, sizeof buffer, handle), -1);
    CloseReadFile(handle);
  }
  // A closed handle is dead; a file can be opened again afterwards.
  WriteBytes(dir_.File("t.txt"), {'h', 'i', '\n'});
  const int handle = OpenFileForReading(dir_.File("t.txt").c_str());
  ASSERT_GT(handle, 0);
  CloseReadFile(handle);
  // The second close of the same handle must be harmless, and a later read on it still gives -1.
  CloseReadFile(handle);
  EXPECT_EQ(ReadTextLine(buffer, sizeof buffer, handle), -1);
  // Many files at once: the table runs out cleanly and frees its slots.
  std::vector<int> handles;
  testing::internal::CaptureStderr();
  // Forty opens of one file: the test expects the first to succeed, the last to give 0 and a
  // message naming the file on stderr, so the table holds fewer than forty.
  for (int i = 0; i < 40; i++) handles.push_back(OpenFileForReading(dir_.File("t.txt").c_str()));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("t.txt"), std::string::npos);
  EXPECT_GT(handles.front(), 0);
  EXPECT_EQ(handles.back(), 0);
  // The zeros from the failed opens are closed too, which the loop above shows to be a no-op.
  for (int h : handles) CloseReadFile(h);
  const int again = OpenFileForReading(dir_.File("t.txt").c_str());
  ASSERT_GT(again, 0);
  // "hi\n" reads back as 2 characters, with the newline dropped.
  EXPECT_EQ(ReadTextLine(buffer, sizeof buffer, again), 2);
  EXPECT_STREQ(buffer, "hi");
  CloseReadFile(again);
}

TEST_F(KitFiles, ScreenshotIsA24BitBmpOfTheBackBuffer) {
  ASSERT_EQ(InitializeKit(), 0);
  DrawRectangle(0, 0, 640, 480, MakeColor(10, 20, 30), 1);
  DrawRectangle(0, 0, 1, 1, MakeColor(255, 0, 0), 1);       // top-left
  DrawRectangle(639, 479, 640, 480, MakeColor(0, 0, 255), 1);  // bottom-right
  DrawRectangle(100, 200, 300, 260, MakeColor(1, 250, 3), 1);
  const std::string path = dir_.File("SS0000.bmp");
  ASSERT_EQ(SaveDrawScreen(0, 0, 640, 480, path.c_str(), 0, 80, 1, -1), 0);
  const std::vector<unsigned char> file = ReadBytes(path);
  // 54 header bytes plus 640 × 480 × 3 pixel bytes gives 54 + 921600 = 921654. A row is 1920
  // bytes, already a multiple of 4, so no padding is added.
  ASSERT_EQ(file.size(), 921654u);
  // Reads a little-endian number of the given byte count at the given offset, building it from the
  // highest byte down.
  auto little = [&](size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; i--) v = (v << 8) | file[at + static_cast<size_t>(i)];
    return v;
  };
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  // The header fields checked are the file size at offset 2, the pixel data offset at 10, the
  // width at 18, the height at 22 and the bits per pixel at 28.
  EXPECT_EQ(little(2, 4), 921654u);
  EXPECT_EQ(little(10, 4), 54u);
  EXPECT_EQ(little(18, 4), 640u);
  EXPECT_EQ(little(22, 4), 480u);
  EXPECT_EQ(little(28, 2), 24u);
  const uint32_t* back = HeadlessBackBuffer();
  for (int y = 0; y < 480; y++) {
    for (int x = 0; x < 640; x++) {
      // Rows are stored bottom-up, so screen row y sits at file row 479 - y. For example, y = 0
      // starts at 54 + 479 × 1920.
      const size_t at = 54 + static_cast<size_t>(479 - y) * 1920 + static_cast<size_t>(x) * 3;
      // Each pixel is stored as blue, green, red. It is rebuilt as opaque 0xFFRRGGBB so it can be
      // compared with the back buffer word.
      const uint32_t bgr = 0xFF000000u | static_cast<uint32_t>(file[at + 2]) << 16 |
                           static_cast<uint32_t>(file[at + 1]) << 8 | file[at];
      ASSERT_EQ(bgr, back[static_cast<size_t>(y) * 640 + x]) << x << "," << y;
    }
  }
  // The red top-left pixel confirms the orientation the loop assumed.
  EXPECT_EQ(back[0], 0xFFFF0000u);

  // A file that cannot be created: -1 and nothing written.
  const std::string nowhere = dir_.File("no_such_folder/SS0001.bmp");
  // The failure message is captured only to keep it out of the test output.
  testing::internal::CaptureStderr();
  EXPECT_EQ(SaveDrawScreen(0, 0, 640, 480, nowhere.c_str(), 0, 80, 1, -1), -1);
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(std::filesystem::exists(nowhere));
}

// A screenshot cut off by a full disk leaves no part of a picture, and the
// message says which file and why.
TEST_F(KitFiles, CutOffScreenshotLeavesNoFile) {
  const std::string path = dir_.File("SS0000.bmp");
  // The lambda reports success only if both the initialisation and the save return 0. The test
  // expects the run to finish without the save succeeding, a log naming the path and the EFBIG
  // error text, and no file left behind.
  const CutOffSave result = RunSaveCutOff({.fileSizeLimit = 4096}, [&path] {
    return InitializeKit() == 0 && SaveDrawScreen(0, 0, 640, 480, path.c_str(), 0, 80, 1, -1) == 0;
  });
  ASSERT_TRUE(result.finished);
  EXPECT_FALSE(result.saved);
  EXPECT_NE(result.log.find(path), std::string::npos) << result.log;
  EXPECT_NE(result.log.find(std::strerror(EFBIG)), std::string::npos) << result.log;
  EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(path).parent_path()));
}

TEST_F(KitFiles, KitRandomStaysInRange) {
  // Eleven slots, because KitRandom(10) may return any of 0 through 10 inclusive.
  bool seen[11] = {};
  for (int i = 0; i < 2000; i++) {
    const int r = KitRandom(10);
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 10);
    seen[r] = true;
  }
  // After 2000 draws every value in 0..10 must have appeared at least once.
  for (bool s : seen) EXPECT_TRUE(s);
  // A zero or negative bound gives 0 rather than an error.
  EXPECT_EQ(KitRandom(0), 0);
  EXPECT_EQ(KitRandom(-3), 0);
}

}  // namespace
