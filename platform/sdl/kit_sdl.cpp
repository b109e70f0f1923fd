#include "platform/kit.h"

static int gClock;
void SetWindowTitle(const char*) {}
void ChangeWindowMode(int) {}
void SetWindowResizable(int, int) {}
void SetKitLogEnabled(int) {}
bool AskYesNoQuestion(const char*, const char*) { return false; }
int InitializeKit() { return 0; }
int SetScreenMode(int, int, int, int) { return 0; }
void SetTransparentColor(int, int, int) {}
void SetDefaultFontSize(int) {}
void SetDefaultFontThickness(int) {}
void SetDefaultFontType(int) {}
int ClearDrawTarget(const void*) { return 0; }
void ClearWholeDrawTarget() {}
int PumpWindowMessages() { return 0; }
void PresentFrame() {}
void SelectDrawTarget(int) {}
int GetMillisecondClock() { return gClock++; }
void ShutDownKit() {}
void ReadKeyboardState(uint8_t keys[256]) { for (int i = 0; i < 256; i++) keys[i] = 0; }
int IsKeyDown(int) { return 0; }
int ReadJoypadState(int) { return 0; }
int OpenFileForReading(const char*) { return 0; }
int ReadTextLine(char*, int, int) { return -1; }
void CloseReadFile(int) {}
int SaveDrawScreen(int, int, int, int, const char*, int, int, int, int) { return -1; }
int LoadImageFile(const char*) { return -1; }
int LoadImageFileDivided(const char*, int count, int, int, int, int, int* handles) {
  for (int i = 0; i < count; i++) handles[i] = -1;
  return -1;
}
int CreateSubImage(int, int, int, int, int) { return -1; }
int GetImageSize(int, int*, int*) { return -1; }
int ReleaseHandle(int) { return 0; }
void SetBlendMode(int, int) {}
void SetDrawBrightness(int, int, int) {}
void SetTextureFilter(int) {}
void SetClipRect(int, int, int, int) {}
void ResetClipRect() {}
void DrawImage(int, int, int, int) {}
void DrawImageRotated(int, int, double, double, int, int, int) {}
void DrawImageQuad(int, int, int, int, int, int, int, int, int, int) {}
uint32_t MakeColor(int r, int g, int b) { return 0xFF000000u | (r << 16) | (g << 8) | b; }
void DrawRectangle(int, int, int, int, uint32_t, int) {}
void SetSoundLoadMode(int) {}
int LoadSoundFile(const char*, int, int) { return -1; }
int PlaySoundHandle(int, int, int) { return -1; }
int StopSoundHandle(int) { return -1; }
int IsSoundPlaying(int) { return 0; }
int SetSoundVolume(int, int) { return -1; }
int ReleaseAllSounds(int) { return 0; }
int KitRandom(int) { return 0; }
