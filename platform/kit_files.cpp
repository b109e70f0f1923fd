// The line reader for text files, and the report of files that cannot be
// loaded; plain stdio, the same on every back end.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_internal.h"

namespace {

// Past this many different failures each is said every time again.
constexpr size_t kMaxRememberedFailures = 256;
std::vector<std::string> gReportedFailures;

// The game reads one file at a time; a few spare slots cost nothing.
constexpr int kMaxOpenFiles = 8;
std::FILE* gOpenFiles[kMaxOpenFiles] = {};

std::FILE* FindFile(int handle) {
  if (handle < 1 || handle > kMaxOpenFiles) return nullptr;
  return gOpenFiles[handle - 1];
}

}  // namespace

int OpenFileForReading(const char* path) {
  if (path == nullptr) return 0;
  for (int i = 0; i < kMaxOpenFiles; i++) {
    if (gOpenFiles[i] != nullptr) continue;
    gOpenFiles[i] = OpenRegularFileForReading(path);
    return gOpenFiles[i] != nullptr ? i + 1 : 0;
  }
  std::fprintf(stderr, "KORVANEX: cannot open \"%s\": too many open files\n", path);
  return 0;
}

// A line ends at LF or CR LF; what does not fit in the buffer is skipped,
// so every call consumes exactly one line.
int ReadTextLine(char* buffer, int size, int handle) {
  std::FILE* file = FindFile(handle);
  if (buffer == nullptr || size <= 0) return -1;
  buffer[0] = '\0';
  if (file == nullptr) return -1;
  int c = std::getc(file);
  if (c == EOF) return -1;
  int stored = 0;
  for (;;) {
    if (c == EOF || c == '\n') break;
    if (c == '\r') {
      const int next = std::getc(file);
      if (next == '\n' || next == EOF) break;
      std::ungetc(next, file);
    }
    if (stored == size - 1) {
      // A full buffer leaves the rest of a long line for the next read; a
      // buffer with no room at all skips the line, so reading still moves on.
      if (stored > 0) {
        std::ungetc(c, file);
        break;
      }
      c = std::getc(file);
      continue;
    }
    buffer[stored++] = static_cast<char>(c);
    c = std::getc(file);
    if (stored == size - 1) {
      // The line ends exactly here: take its line ending with it.
      if (c == '\r') {
        const int next = std::getc(file);
        if (next == '\n' || next == EOF) break;
        std::ungetc(next, file);
      } else if (c == '\n' || c == EOF) {
        break;
      }
    }
  }
  buffer[stored] = '\0';
  return stored;
}

void CloseReadFile(int handle) {
  std::FILE* file = FindFile(handle);
  if (file == nullptr) return;
  std::fclose(file);
  gOpenFiles[handle - 1] = nullptr;
}

void KitCloseAllFiles() {
  for (int i = 0; i < kMaxOpenFiles; i++) CloseReadFile(i + 1);
}

int KitOpenTextFileCount() {
  int count = 0;
  for (std::FILE* file : gOpenFiles) count += file != nullptr ? 1 : 0;
  return count;
}

namespace {

// True the first time a line is about to be said.
bool FirstReport(const std::string& key) {
  if (std::find(gReportedFailures.begin(), gReportedFailures.end(), key) != gReportedFailures.end()) return false;
  if (gReportedFailures.size() < kMaxRememberedFailures) gReportedFailures.push_back(key);
  return true;
}

}  // namespace

void KitReportLoadFailure(const char* what, const char* path, const char* reason) {
  if (path == nullptr) path = "";
  if (!FirstReport(std::string("cannot load ") + what + '\n' + path + '\n' + reason)) return;
  std::fprintf(stderr, "KORVANEX: cannot load %s \"%s\": %s\n", what, path, reason);
}

void KitReportLoadNote(const char* what, const char* path, const char* note) {
  if (path == nullptr) path = "";
  if (!FirstReport(std::string(what) + '\n' + path + '\n' + note)) return;
  std::fprintf(stderr, "KORVANEX: %s \"%s\": %s\n", what, path, note);
}

void KitForgetReportedFailures() { gReportedFailures.clear(); }
