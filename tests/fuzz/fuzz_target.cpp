// libFuzzer entry for one reader of outside data; the build picks which
// (KORVANEX_FUZZ_INPUT names the routine). Built by scripts/fuzz.sh with
// clang; a failing input goes into tests/fuzz/regressions/<target>/, where
// the test suite replays it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/fuzz/file_fuzz_inputs.h"
#include "tests/fuzz/fmf_fuzz_input.h"

namespace {

std::string gScratchFolder;

void RemoveScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(gScratchFolder, ignored);
}

}  // namespace

// The readers take their files from the working folder: a fresh one per run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/korvanex-fuzz-XXXXXX";
  if (mkdtemp(folder) == nullptr || chdir(folder) != 0) std::abort();
  gScratchFolder = folder;
  std::atexit(RemoveScratchFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KORVANEX_FUZZ_INPUT(data, size);
  return 0;
}
