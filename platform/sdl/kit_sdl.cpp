// The SDL back end: the window, presentation, window messages, the audio
// device, the clock and the single-instance lock. Pictures are drawn by
// the shared software renderer and uploaded once per frame.
#include <SDL_opengl.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "platform/display_choice.h"
#include "platform/kit.h"
#include "platform/kit_internal.h"
#include "platform/mixer.h"
#include "platform/sdl/sdl_input.h"

namespace {

constexpr const char* kLockFileName = "korvanex.lock";

char gTitle[256] = "";
bool gWindowed = false;
bool gResizable = false;
int gLockFd = -1;
SDL_Window* gWindow = nullptr;
SDL_Renderer* gRenderer = nullptr;
SDL_Texture* gScreen = nullptr;  // the back buffer as it goes to the window
SDL_AudioDeviceID gAudio = 0;
bool gClosed = false;
bool gMinimized = false;
bool gFocusLost = false;
bool gVideoUp = false;
bool gVideoFailed = false;  // said so once; not tried again

void PullAudio(void*, Uint8* stream, int bytes) {
  MixerPull(reinterpret_cast<int16_t*>(stream), bytes / static_cast<int>(sizeof(int16_t) * kMixerChannels));
}

// Another copy holds the lock: this one must not start.
bool TakeInstanceLock() {
  gLockFd = open(kLockFileName, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (gLockFd < 0) {
    // A folder we cannot write to cannot hold a lock; run anyway.
    std::fprintf(stderr, "KORVANEX: cannot create %s (%s); not guarding against a second copy\n", kLockFileName,
                 std::strerror(errno));
    return true;
  }
  if (flock(gLockFd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      std::fprintf(stderr, "KORVANEX: another copy is already running in this folder\n");
    } else {
      std::fprintf(stderr, "KORVANEX: cannot lock %s: %s\n", kLockFileName, std::strerror(errno));
    }
    close(gLockFd);
    gLockFd = -1;
    return false;
  }
  return true;
}

void ReleaseInstanceLock() {
  if (gLockFd >= 0) close(gLockFd);  // closing drops the lock
  gLockFd = -1;
}

void OpenAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "KORVANEX: no sound: %s\n", SDL_GetError());
    return;
  }
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = kMixerRate;
  want.format = AUDIO_S16SYS;
  want.channels = kMixerChannels;
  want.samples = 1024;
  want.callback = PullAudio;
  gAudio = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (gAudio == 0) {
    std::fprintf(stderr, "KORVANEX: no sound: %s\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  MixerAttachDevice(gAudio);
  SDL_PauseAudioDevice(gAudio, 0);
}

void CloseAudio() {
  if (gAudio == 0) return;
  SDL_CloseAudioDevice(gAudio);
  MixerAttachDevice(0);
  gAudio = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      gClosed = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: gClosed = true; break;
        case SDL_WINDOWEVENT_MINIMIZED: gMinimized = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: gMinimized = false; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: gFocusLost = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: gFocusLost = false; break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
      NoteKeyTap(event);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      HandleControllerEvent(event);
      break;
    default:
      break;
  }
}

void DestroyWindow() {
  if (gScreen != nullptr) SDL_DestroyTexture(gScreen);
  if (gRenderer != nullptr) SDL_DestroyRenderer(gRenderer);
  if (gWindow != nullptr) SDL_DestroyWindow(gWindow);
  gScreen = nullptr;
  gRenderer = nullptr;
  gWindow = nullptr;
}

bool IsSet(const char* name) {
  const char* value = SDL_getenv(name);
  return value != nullptr && value[0] != '\0';
}

// Brings SDL's video up once, before the question box: the box is shown
// from a child process with a display connection of its own, and an X
// server left with no client when it closes resets itself, dropping a
// connection of ours made at that moment. Ours, open from before the box,
// keeps the server from resetting.
bool StartVideo() {
  if (gVideoUp) return true;
  if (gVideoFailed) return false;
  for (int attempts = 1;; attempts++) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr, "KORVANEX: cannot start SDL: %s\n", SDL_GetError());
      break;
    }
    const bool driverAsked = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
    const bool displayNamed = IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
    const VideoStartStep step = NextVideoStartStep(SDL_GetCurrentVideoDriver(), driverAsked, displayNamed, attempts);
    if (step == VideoStartStep::Use) {
      gVideoUp = true;
      return true;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (step == VideoStartStep::RetryAfterPause) {
      SDL_Delay(static_cast<Uint32>(VideoRetryPauseMs(attempts)));
      continue;
    }
    if (step == VideoStartStep::NoDisplay) {
      std::fprintf(stderr, "KORVANEX: no display to open the window on\n");
    } else {
      const char* display = IsSet("DISPLAY") ? SDL_getenv("DISPLAY") : SDL_getenv("WAYLAND_DISPLAY");
      std::fprintf(stderr, "KORVANEX: no window: the display %s closed the connection (or is not there), %d tries\n",
                   display, attempts);
    }
    break;
  }
  gVideoFailed = true;
  return false;
}

// True when the renderer draws with GL that runs on the processor, where
// its one big textured quad costs several times the game itself.
bool RendererUsesSoftwareGl() {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(gRenderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr || SDL_GL_GetCurrentContext() == nullptr) return false;
  return IsSoftwareGlRenderer(reinterpret_cast<const char*>(getString(GL_RENDERER)));
}

// The window, its renderer and the texture the back buffer goes through.
// software: SDL's own renderer drawing into the window's framebuffer, which
// still scales with the filter and letterboxes.
bool OpenWindow(Uint32 flags, bool software) {
  int width = kKitScreenWidth;
  int height = kKitScreenHeight;
  SDL_DisplayMode desktop;
  // Without a window manager (a server running the game alone) nobody
  // makes a full-screen window as large as the screen: it is made so.
  if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP &&
      SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    width = desktop.w;
    height = desktop.h;
  }
  gWindow = SDL_CreateWindow(gTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (gWindow == nullptr) return false;
  if (software) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    gRenderer = SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_SOFTWARE);
  } else {
    gRenderer = SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (gRenderer == nullptr) gRenderer = SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_PRESENTVSYNC);
    if (gRenderer == nullptr) gRenderer = SDL_CreateRenderer(gWindow, -1, 0);
  }
  if (gRenderer == nullptr) return false;
  SDL_RenderSetLogicalSize(gRenderer, kKitScreenWidth, kKitScreenHeight);
  gScreen = SDL_CreateTexture(gRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kKitScreenWidth,
                              kKitScreenHeight);
  return gScreen != nullptr;
}

}  // namespace

// The SDL back end keeps no logs.
void KitNoteDraw(KitDrawOp, int, int, int, double, double) {}
void KitNoteSound(KitSoundOp, int, int) {}

void SetWindowTitle(const char* title) {
  std::snprintf(gTitle, sizeof gTitle, "%s", title != nullptr ? title : "");
  if (gWindow != nullptr) SDL_SetWindowTitle(gWindow, gTitle);
}

void ChangeWindowMode(int windowed) { gWindowed = windowed != 0; }

// keepAspect: the logical size below always letterboxes.
void SetWindowResizable(int resizable, int) { gResizable = resizable != 0; }

void SetKitLogEnabled(int) {}  // the kit writes no log file

bool AskYesNoQuestion(const char* text, const char* caption) {
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
  };
  SDL_MessageBoxData box;
  SDL_zero(box);
  box.flags = SDL_MESSAGEBOX_INFORMATION;
  box.window = nullptr;
  box.title = caption;
  box.message = text;
  box.numbuttons = 2;
  box.buttons = buttons;
  int pressed = -1;
  // Without a display, or a box that cannot be shown, the answer is no.
  if (!StartVideo() || SDL_ShowMessageBox(&box, &pressed) != 0) return false;
  return pressed == 1;
}

int InitializeKit() {
  if (!TakeInstanceLock()) {
    ShutDownKit();
    return -1;
  }
  if (!StartVideo()) {
    ShutDownKit();
    return -1;
  }
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "KORVANEX: cannot start SDL: %s\n", SDL_GetError());
    ShutDownKit();
    return -1;
  }
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (!gWindowed) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  } else if (gResizable) {
    flags |= SDL_WINDOW_RESIZABLE;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  bool opened = OpenWindow(flags, false);
  // Where GL is only software, SDL's own renderer gives the same picture
  // for a fraction of the work; a renderer the user named is kept.
  if (opened && SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr && RendererUsesSoftwareGl()) {
    DestroyWindow();
    // SDL before 2.24 cannot reset a hint: the value the software window
    // replaces is kept to be put back.
    const char* accel = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    const std::optional<std::string> oldAccel = accel != nullptr ? std::optional<std::string>(accel) : std::nullopt;
    opened = OpenWindow(flags, true);
    if (!opened) {
      // SDL's own renderer could not be made: the one that worked a moment
      // ago, slower, is still a window.
      DestroyWindow();
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, oldAccel ? oldAccel->c_str() : nullptr);
      opened = OpenWindow(flags, false);
    }
  }
  if (!opened || KitCanvas() == nullptr) {
    std::fprintf(stderr, "KORVANEX: cannot open the window: %s\n", SDL_GetError());
    ShutDownKit();
    return -1;
  }
  if (!gWindowed) SDL_ShowCursor(SDL_DISABLE);
  OpenFirstController();
  OpenAudio();
  SDL_ShowWindow(gWindow);
  gClosed = false;
  return 0;
}

bool HoldsSingleInstanceGuard() { return gLockFd >= 0; }

int SetScreenMode(int, int, int, int) { return 0; }  // always 640x480, 32-bit

int ClearDrawTarget(const void*) {
  if (KitCanvas() == nullptr) return -1;
  KitClearBackBuffer();
  return 0;
}

int PumpWindowMessages() {
  if (gWindow == nullptr) return -1;
  SDL_Event event;
  ForgetKeyTaps();
  while (SDL_PollEvent(&event)) HandleEvent(event);
  // Minimised or in the background, the game holds here until it is back.
  if (!gClosed && (gMinimized || gFocusLost)) {
    if (gAudio != 0) SDL_PauseAudioDevice(gAudio, 1);
    while (!gClosed && (gMinimized || gFocusLost)) {
      if (SDL_WaitEvent(&event)) HandleEvent(event);
    }
    if (gAudio != 0) SDL_PauseAudioDevice(gAudio, 0);
  }
  return gClosed ? -1 : 0;
}

void PresentFrame() {
  const SDL_Surface* picture = KitBackBuffer();
  if (gRenderer == nullptr || picture == nullptr) return;
  SDL_UpdateTexture(gScreen, nullptr, picture->pixels, picture->pitch);
  SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
  SDL_RenderClear(gRenderer);  // the letterbox bars
  SDL_RenderCopy(gRenderer, gScreen, nullptr, nullptr);
  SDL_RenderPresent(gRenderer);
}

int GetMillisecondClock() { return static_cast<int>(SDL_GetTicks()); }

void SleepMilliseconds(int ms) {
  if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

void ShutDownKit() {
  CloseAudio();
  KitShutDownShared();
  CloseController();
  DestroyWindow();
  SDL_Quit();
  gVideoUp = false;
  gVideoFailed = false;
  ReleaseInstanceLock();
}
