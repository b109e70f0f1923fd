// The kit: window, drawing, sound, input, files and clock.
// The game calls only these operations; two back ends implement the
// parts that touch the outside world (platform/sdl for the real window,
// platform/headless for tests). Handles are ints: -1 a failed load,
// 0 a released (or never loaded) handle. Drawing, playing or querying
// either kind does nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// ---- window and frame ----
void SetWindowTitle(const char* title);
void ChangeWindowMode(int windowed);             // 1 = windowed
void SetWindowResizable(int resizable, int keepAspect);
void SetKitLogEnabled(int enabled);
// Yes/no question before start-up; true only for an explicit yes.
bool AskYesNoQuestion(const char* text, const char* caption);
int InitializeKit();                             // 0 ok, -1 failed (or another copy runs)
// False while the game runs without the guard against a second copy in
// its folder (the lock file could not be made).
bool HoldsSingleInstanceGuard();
int SetScreenMode(int width, int height, int bits, int refresh);
void SetTransparentColor(int r, int g, int b);
void SetDefaultFontSize(int size);
void SetDefaultFontThickness(int thickness);
void SetDefaultFontType(int type);
int ClearDrawTarget(const void* unused);         // non-zero: failure
void ClearWholeDrawTarget();
int PumpWindowMessages();                        // -1 once the window is closed
void PresentFrame();
void SelectDrawTarget(int target);               // -2: the back buffer
int GetMillisecondClock();                       // wraps after 2^31 ms
void SleepMilliseconds(int ms);                  // gives the processor away for about ms
void ShutDownKit();

// ---- input ----
// Key codes are the classic scan codes: 1 escape, 200 up, 203 left,
// 205 right, 208 down, 44 Z, ...
void ReadKeyboardState(uint8_t keys[256]);       // 1 = down
int IsKeyDown(int code);
// Bit 0 down, 1 left, 2 right, 3 up, 4+n button n; 0 without a pad.
int ReadJoypadState(int pad);

// ---- files ----
// Every file the game reads goes through here: only a regular file is
// opened. A named pipe would block the game in open(), a folder or a device
// reads as nonsense. Null on failure, with the reason ("is a folder, not a
// file", "is not a regular file" or the system's word) in reason when one
// is given.
std::FILE* OpenRegularFileForReading(const char* path, char* reason = nullptr, size_t reasonSize = 0);
// Reads the start of a file the game keeps its own values in: at most size
// bytes (all of a shorter file), through the same checks. FileIsMissing:
// nothing is at path, nor the folder it would be in. FileIsUnreadable:
// something is there but cannot be opened as a file or read (the reason);
// *got is then 0.
enum FileStartRead { FileWasRead, FileIsMissing, FileIsUnreadable };
FileStartRead ReadFileStart(const char* path, void* bytes, size_t size, size_t* got, char* reason,
                            size_t reasonSize);
// Makes the folder path unless a folder (or a link to one) is there; false
// with the reason when none is there afterwards.
bool MakeFolder(const char* path, char* reason, size_t reasonSize);
// Every file the game saves goes through here. The bytes go to a temporary
// file beside path, which takes the name only once all of them are on the
// disk: a full disk or a crash part way leaves the old file as it was, and
// a link in path's place is replaced, not written through. A folder or a
// pipe there is left alone. SaveAsNewFile never replaces anything at path.
// False on failure, with the reason as above (or the system's word) and
// nothing left behind.
enum SaveMode { SaveReplacing, SaveAsNewFile };
bool SaveWholeFile(const char* path, const void* bytes, size_t size, SaveMode mode, char* reason, size_t reasonSize);
// Saves a set of files that belong together (each replacing what is there,
// as SaveWholeFile does), all or nothing across a crash at any moment:
// every file goes to its temporary first; then one record holding the whole
// new set is put down at recordPath and its folder flushed; then the files
// take their names, their folders are flushed, and the record goes. A
// record left behind is applied by FinishFileSet. FileSetNotSaved: nothing
// changed (the old set stays). FileSetRecordNotFlushed: the record of the
// new set is written and took its name, but its folder could not be
// flushed (the reason); no file took its name, the record stays for the
// next start to finish. FileSetLeftInRecord: the record took its name and
// its folder was flushed, but a file could not take its name, a flush or
// the record's removal failed; the record stays for the next start to
// finish. All three with the reason and the path of what failed
// (recordPath for the record). A folder whose file system cannot flush
// folders (EINVAL or EBADF) counts as flushed.
struct FileToSave {
  const char* path;
  const void* bytes;
  size_t size;
};
constexpr int kMaxFilesInSet = 32;
constexpr size_t kMaxFileInSetSize = 4096;
enum FileSetSave { FileSetSaved, FileSetNotSaved, FileSetRecordNotFlushed, FileSetLeftInRecord };
FileSetSave SaveWholeFileSet(const char* recordPath, const FileToSave* files, int count, const char** failedPath,
                             char* reason, size_t reasonSize);
// At start-up, before the set's files are read, what stands at recordPath:
//  FileSetNoRecord: nothing.
//  FileSetFinished: a whole record of exactly these paths, in this order;
//    its set is placed and the record removed.
//  FileSetHeld: such a record whose set was not placed, or not all of it
//    (a failure, with the path and reason, or mayWrite false): held gets
//    its files' bytes, for the game to play with; the record stays, for a
//    later start.
//  FileSetRecordUnread: it cannot be read (the reason); it stays.
//  FileSetRecordRemoved / FileSetRecordLeft: a record that fails its checks
//    ("is damaged"), a whole one of other files ("is a record of other
//    files"), or a link, pipe, socket or empty folder (never followed; the
//    reason says which), removed, or left when that failed or mayWrite is
//    false (the reason says which).
//  FileSetRecordInTheWay: a folder with something in it; it stays.
// With mayWrite, FileSetFinished, FileSetHeld (some files may have taken
// their names before the failure) and the removals write; nothing is
// written when mayWrite is false.
struct HeldFile {
  size_t size;
  unsigned char bytes[kMaxFileInSetSize];
};
enum FileSetRecovery {
  FileSetNoRecord,
  FileSetFinished,
  FileSetHeld,
  FileSetRecordUnread,
  FileSetRecordRemoved,
  FileSetRecordLeft,
  FileSetRecordInTheWay,
};
FileSetRecovery FinishFileSet(const char* recordPath, const char* const* paths, int count, bool mayWrite,
                              HeldFile* held, const char** failedPath, char* reason, size_t reasonSize);
// For tests that stop a program part way through a set save or its
// finishing: the watcher is called before each step that changes the disk,
// numbered from 0 since this call (null: none).
using FileSetStepWatcher = void (*)(int step);
void WatchFileSetSteps(FileSetStepWatcher watcher);
// For tests of a failing disk: from this call on, the saves' operations of
// the kind numbered first to first + count - 1 (count negative: all from
// first on) fail with error without touching the disk; error 0: none.
enum DiskOperation {
  DiskWrite,
  DiskFileFlush,
  DiskRename,
  DiskRemove,  // a record's removal, of a file or an empty folder
  DiskFolderFlush,
  DiskRecordRead,
  DiskFileRead,  // a file read by ReadFileStart
  kDiskOperationKinds
};
void FailDiskOperations(DiskOperation kind, int first, int count, int error);
// Forgets the step watcher and the failing operations; the kit's reset calls it.
void ResetFileOpenAtPowerOn();
// Removes the temporary files that saves killed part way left in folder
// (not in its subfolders, nor in a folder reached through a link), of the
// names isOwnName accepts (given context): the files the game itself writes
// there. Only while no save runs: at start-up, with the single-instance
// guard held.
void RemoveLeftoverTemporaryFiles(const char* folder, bool (*isOwnName)(const char* name, int context),
                                  int context);
// True when anything has this name: a file, a folder, a link (even a broken one).
bool PathIsTaken(const char* path);
// True when path is a folder, or a link to one.
bool PathIsFolder(const char* path);
// The folder the game runs in, as a whole path, for messages; "." when the
// system cannot tell it.
void GetWorkingFolder(char* path, size_t size);

// ---- text files ----
int OpenFileForReading(const char* path);        // 0 on failure
// Stores at most size-1 bytes of the next line (no CR LF), returns their
// count, or -1 at the end of the file.
int ReadTextLine(char* buffer, int size, int handle);
void CloseReadFile(int handle);
// format 0 = 24-bit BMP, saved as a new file (never over one there);
// returns 0 on success, -1 when nothing was written.
int SaveDrawScreen(int x1, int y1, int x2, int y2, const char* path, int format,
                   int quality, int pngFlag, int pngLevel);

// ---- images ----
int LoadImageFile(const char* path);
// Cuts count cells of cellW x cellH, left to right then down, into handles[].
// Returns 0 on success, -1 on failure (then every handle is -1).
int LoadImageFileDivided(const char* path, int count, int columns, int rows,
                         int cellW, int cellH, int* handles);
int CreateSubImage(int x, int y, int width, int height, int source);
int GetImageSize(int handle, int* width, int* height);  // -1 for a bad handle
int ReleaseHandle(int handle);                   // images and sounds

// ---- drawing ----
void SetBlendMode(int mode, int param);          // 0 opaque, 1 alpha, 2 additive
void SetDrawBrightness(int r, int g, int b);
void SetTextureFilter(int mode);                 // 0 nearest, 1 bilinear
void SetClipRect(int x1, int y1, int x2, int y2); // right and bottom exclusive
void ResetClipRect();
void DrawImage(int x, int y, int handle, int transparent);
void DrawImageRotated(int x, int y, double scale, double radians, int handle,
                      int transparent, int flip);
void DrawImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                   int handle, int transparent);
uint32_t MakeColor(int r, int g, int b);
void DrawRectangle(int x1, int y1, int x2, int y2, uint32_t color, int filled);

// ---- sound ----
void SetSoundLoadMode(int mode);
int LoadSoundFile(const char* path, int bufferCount = 3, int unused = -1);
int PlaySoundHandle(int handle, int playType, int fromStart); // 1 once, 3 looped
int StopSoundHandle(int handle);
int IsSoundPlaying(int handle);                  // 1 while playing
int SetSoundVolume(int volume, int handle);      // 0-255
int ReleaseAllSounds(int unused);

// ---- random ----
int KitRandom(int max);                          // 0..max, clock-seeded
