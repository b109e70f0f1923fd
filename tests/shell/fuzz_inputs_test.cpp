// The seeds of the fuzz targets of the game's file readers, and every input
// that once made one of them fail, replayed as the targets run them (the map
// target's reading from memory is replayed with the map tests, its reading
// from the file into a stage here). Under the sanitizer build any read or
// write outside a buffer, any leak and any undefined behaviour fails here.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/file_fuzz_inputs.h"
#include "tests/support/headless_game.h"

namespace fs = std::filesystem;

namespace {

TEST(FuzzInputs, EveryKeptInputOfTheFileReadersStaysHarmless) {
  struct Target {
    const char* name;
    void (*run)(const uint8_t*, size_t);
  } targets[] = {
      {"fmf", RunFmfFileFuzzInput},     {"replay", RunReplayFuzzInput}, {"option", RunOptionFuzzInput},
      {"ending_text", RunEndingTextFuzzInput}, {"image", RunImageFuzzInput}, {"sound", RunSoundFuzzInput},
  };
  for (const Target& target : targets) {
    int seeds = 0;
    for (const char* kind : {"corpus", "regressions"}) {
      const fs::path folder = fs::path(KORVANEX_SOURCE_DIR) / "tests/fuzz" / kind / target.name;
      std::error_code ec;
      for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().string());
        FreshWorkingFolder scratch;
        ASSERT_TRUE(scratch.Enter("korvanex_fuzz_input"));
        testing::internal::CaptureStderr();
        target.run(bytes.data(), bytes.size());
        testing::internal::GetCapturedStderr();
        seeds += std::string(kind) == "corpus" ? 1 : 0;
      }
    }
    EXPECT_GT(seeds, 0) << target.name << " has no seeds";
  }
}

}  // namespace
