// Files no one here made, as Debian packages ship them: every Ogg sound of
// the freedesktop sound theme, and the sample pictures of SDL_image's tests
// (BMP and PNG) and of the Ogg and Vorbis documentation. The kit loads each,
// plays or draws it, and under the sanitizer build nothing reads or writes
// outside a buffer. scripts/setup.sh installs the packages; where the files
// are absent the tests skip and say which package to install.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/mixer.h"

namespace fs = std::filesystem;

namespace {

// The regular, non-empty files of a folder with one of the extensions.
std::vector<fs::path> FilesIn(const char* folder, std::vector<std::string> extensions) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const fs::path& path = entry.path();
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) == 0) continue;
    if (std::find(extensions.begin(), extensions.end(), path.extension().string()) == extensions.end()) continue;
    files.push_back(path);
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The length in mixer frames, as the Vorbis library itself counts it.
long long MixerFramesOf(const fs::path& path) {
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) return -1;
  const vorbis_info* info = ov_info(&file, -1);
  const long long frames = ov_pcm_total(&file, -1) * kMixerRate / info->rate;
  ov_clear(&file);
  return frames;
}

// Width and height as the file's own header gives them.
bool HeaderSize(const fs::path& path, int* width, int* height) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  unsigned char h[26] = {};
  const size_t got = std::fread(h, 1, sizeof h, f);
  std::fclose(f);
  if (got < sizeof h) return false;
  if (h[0] == 'B' && h[1] == 'M') {
    *width = h[18] | (h[19] << 8) | (h[20] << 16) | (h[21] << 24);
    const int32_t rows = static_cast<int32_t>(h[22] | (h[23] << 8) | (h[24] << 16) | (static_cast<uint32_t>(h[25]) << 24));
    *height = rows < 0 ? -rows : rows;
    return true;
  }
  *width = (h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19];
  *height = (h[20] << 24) | (h[21] << 16) | (h[22] << 8) | h[23];
  return true;
}

class RealFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    ASSERT_EQ(InitializeKit(), 0);
  }
  void TearDown() override { HeadlessReset(); }
};

TEST_F(RealFiles, EveryOggOfTheFreedesktopSoundThemePlaysToItsEnd) {
  const std::vector<fs::path> sounds = FilesIn("/usr/share/sounds/freedesktop/stereo", {".oga", ".ogg"});
  if (sounds.empty()) GTEST_SKIP() << "no sounds to try: install the Debian package sound-theme-freedesktop";
  std::vector<int16_t> mixed(2 * 4096);
  for (const fs::path& path : sounds) {
    SCOPED_TRACE(path.string());
    const long long expected = MixerFramesOf(path);
    ASSERT_GT(expected, 0);
    const int handle = LoadSoundFile(path.c_str());
    ASSERT_GT(handle, 0);
    PlaySoundHandle(handle, 1, 1);
    long long played = 0;
    int loudest = 0;
    while (IsSoundPlaying(handle) == 1 && played < expected + 44100) {
      MixerPull(mixed.data(), 4096);
      played += 4096;
      for (int16_t s : mixed) loudest = std::max(loudest, s < 0 ? -s : static_cast<int>(s));
    }
    EXPECT_EQ(IsSoundPlaying(handle), 0) << "still playing long after its end";
    EXPECT_GE(played, expected - 4096);
    EXPECT_GT(loudest, 0) << "nothing but silence";
    ReleaseHandle(handle);
  }
}

TEST_F(RealFiles, PicturesFromDebianPackagesLoadAtTheirSizeAndDraw) {
  std::vector<fs::path> pictures = FilesIn("/usr/libexec/installed-tests/SDL2_image", {".bmp", ".png"});
  const size_t fromSdlImage = pictures.size();
  for (const char* folder : {"/usr/share/doc/libvorbis-dev/html", "/usr/share/doc/libogg-dev/html"}) {
    for (const fs::path& path : FilesIn(folder, {".png"})) pictures.push_back(path);
  }
  if (fromSdlImage == 0) GTEST_SKIP() << "no BMP pictures to try: install the Debian package libsdl2-image-tests";
  SetTransparentColor(255, 0, 255);
  for (const fs::path& path : pictures) {
    SCOPED_TRACE(path.string());
    int width = 0;
    int height = 0;
    ASSERT_TRUE(HeaderSize(path, &width, &height));
    const int handle = LoadImageFile(path.c_str());
    ASSERT_GT(handle, 0);
    int loadedWidth = 0;
    int loadedHeight = 0;
    ASSERT_EQ(GetImageSize(handle, &loadedWidth, &loadedHeight), 0);
    EXPECT_EQ(loadedWidth, width);
    EXPECT_EQ(loadedHeight, height);
    ClearWholeDrawTarget();
    DrawImage(0, 0, handle, 0);
    DrawImageRotated(320, 240, 0.5, 1.0, handle, 1, 0);
    const uint32_t* pixels = HeadlessBackBuffer();
    const int shown = std::min(width, 640) * std::min(height, 480);
    int lit = 0;
    for (int y = 0; y < std::min(height, 480); y++) {
      for (int x = 0; x < std::min(width, 640); x++) lit += (pixels[y * 640 + x] & 0x00FFFFFFu) != 0 ? 1 : 0;
    }
    EXPECT_GT(lit, 0) << "of " << shown << " pixels none was drawn";
    int cells[4] = {};
    EXPECT_EQ(LoadImageFileDivided(path.c_str(), 4, 2, 2, std::max(1, width / 2), std::max(1, height / 2), cells), 0);
    for (int cell : cells) ReleaseHandle(cell);
    ReleaseHandle(handle);
  }
}

}  // namespace
