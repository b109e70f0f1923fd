#include "platform/display_choice.h"

#include <cctype>
#include <cstring>

namespace {

bool IsOffscreenDriver(const char* driver) {
  return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

bool ContainsIgnoringCase(const char* text, const char* part) {
  const size_t length = std::strlen(part);
  for (; *text != '\0'; text++) {
    size_t i = 0;
    while (i < length && text[i] != '\0' &&
           std::tolower(static_cast<unsigned char>(text[i])) == std::tolower(static_cast<unsigned char>(part[i]))) {
      i++;
    }
    if (i == length) return true;
  }
  return false;
}

}  // namespace

VideoStartStep NextVideoStartStep(const char* driver, bool driverAsked, bool displayNamed, int attempts) {
  // Without a display SDL falls back to drawing nowhere; a game nobody can
  // see or quit must not start, unless that driver was asked for by name.
  if (driverAsked || (driver != nullptr && !IsOffscreenDriver(driver))) return VideoStartStep::Use;
  if (!displayNamed) return VideoStartStep::NoDisplay;
  // A named display that drops a new connection is most often an X server
  // resetting after its last client left: it takes new ones again shortly.
  return attempts < kVideoStartAttempts ? VideoStartStep::RetryAfterPause : VideoStartStep::DisplayClosed;
}

int VideoRetryPauseMs(int attempts) { return 250 << (attempts > 1 ? attempts - 1 : 0); }

bool IsSoftwareGlRenderer(const char* glRenderer) {
  // Mesa's rasterisers and Google's, as their GL_RENDERER strings name them.
  static const char* const kSoftware[] = {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"};
  if (glRenderer == nullptr) return false;
  for (const char* name : kSoftware) {
    if (ContainsIgnoringCase(glRenderer, name)) return true;
  }
  return false;
}
