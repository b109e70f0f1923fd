// Choices the SDL back end makes about the display, kept apart from SDL so
// they can be checked without one.
#pragma once

// What to do with the video driver SDL has just brought up.
enum class VideoStartStep {
  Use,            // a real display, or the driver the user asked for
  RetryAfterPause,
  NoDisplay,      // none named: nothing to wait for
  DisplayClosed,  // one is named but kept dropping the connection
};

constexpr int kVideoStartAttempts = 4;

// driver: the one SDL brought up (null if none); driverAsked: the user named
// one; displayNamed: DISPLAY or WAYLAND_DISPLAY is set; attempts: how many
// starts of SDL's video have been made, this one included.
VideoStartStep NextVideoStartStep(const char* driver, bool driverAsked, bool displayNamed, int attempts);

// The pause before the next attempt, after `attempts` failed ones.
int VideoRetryPauseMs(int attempts);

// True when a GL_RENDERER string names a rasteriser that runs on the
// processor.
bool IsSoftwareGlRenderer(const char* glRenderer);
