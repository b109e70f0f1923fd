// libFuzzer target for the FMF reader and everything that reads its layers.
// Built by scripts/fuzz.sh with clang; a failing input goes into
// tests/fuzz/regressions/, where the test suite replays it.
#include "tests/fuzz/fmf_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunFmfFuzzInput(data, size);
  return 0;
}
