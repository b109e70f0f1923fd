# Sourced by test.sh and fuzz.sh: the one sanitized build tree. clang with
# AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's coverage, so
# the test program run under the sanitizers and the fuzz targets share one
# compile of the game.
sanitized_build=${KORVANEX_SANITIZED_BUILD:-$root/build-sanitize}
sanitized_cmake_args=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
                      -DKORVANEX_SANITIZE=ON -DKORVANEX_FUZZ=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link)
