// Opening files for reading and writing; plain POSIX, the same on every
// back end. Kept apart from the rest of the kit (no SDL here): the map
// compiler reads maps through the game's own reader, and with it these.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/kit.h"

namespace {

void SetReason(char* reason, size_t reasonSize, const char* text) {
  if (reason != nullptr && reasonSize > 0) std::snprintf(reason, reasonSize, "%s", text);
}

// Opens without blocking (a pipe with no writer would hold open() for
// ever), keeps the descriptor only for a regular file and turns blocking
// back on for it.
std::FILE* OpenRegularFile(const char* path, int flags, const char* mode, char* reason, size_t reasonSize) {
  SetReason(reason, reasonSize, "");
  if (path == nullptr) {
    SetReason(reason, reasonSize, std::strerror(EINVAL));
    return nullptr;
  }
  const int fd = open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    // A pipe with no reader refuses a writer with ENXIO.
    SetReason(reason, reasonSize,
              errno == EISDIR ? "is a folder, not a file" : (errno == ENXIO ? "is not a regular file" : std::strerror(errno)));
    return nullptr;
  }
  struct stat info;
  const bool statted = fstat(fd, &info) == 0;
  if (!statted || !S_ISREG(info.st_mode)) {
    SetReason(reason, reasonSize,
              !statted ? std::strerror(errno) : (S_ISDIR(info.st_mode) ? "is a folder, not a file" : "is not a regular file"));
    close(fd);
    return nullptr;
  }
  const int status = fcntl(fd, F_GETFL);
  const bool truncated = (flags & O_WRONLY) == 0 || ftruncate(fd, 0) == 0;
  std::FILE* file = nullptr;
  if (status != -1 && fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != -1 && truncated) file = fdopen(fd, mode);
  if (file == nullptr) {
    SetReason(reason, reasonSize, std::strerror(errno));
    close(fd);
  }
  return file;
}

}  // namespace

std::FILE* OpenRegularFileForReading(const char* path, char* reason, size_t reasonSize) {
  return OpenRegularFile(path, O_RDONLY, "rb", reason, reasonSize);
}

std::FILE* OpenRegularFileForWriting(const char* path, char* reason, size_t reasonSize) {
  return OpenRegularFile(path, O_WRONLY | O_CREAT, "wb", reason, reasonSize);
}
