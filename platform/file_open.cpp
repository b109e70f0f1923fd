// Opening files for reading, and saving whole files; plain POSIX, the same
// on every back end. Kept apart from the rest of the kit (no SDL here): the
// map compiler reads maps through the game's own reader, and with it these.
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
std::FILE* OpenRegularFile(const char* path, char* reason, size_t reasonSize) {
  SetReason(reason, reasonSize, "");
  if (path == nullptr) {
    SetReason(reason, reasonSize, std::strerror(EINVAL));
    return nullptr;
  }
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // A socket refuses with ENXIO.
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
  std::FILE* file = nullptr;
  if (status != -1 && fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != -1) file = fdopen(fd, "rb");
  if (file == nullptr) {
    SetReason(reason, reasonSize, std::strerror(errno));
    close(fd);
  }
  return file;
}

// Creates a fresh temporary file beside path; -1 with errno set on failure.
int CreateTemporaryBeside(const char* path, char* temporary, size_t temporarySize) {
  static unsigned serial = 0;
  // A run that was killed may have left one of the same name behind.
  for (int attempt = 0; attempt < 100; attempt++) {
    const int length =
        std::snprintf(temporary, temporarySize, "%s.%ld-%u.tmp", path, static_cast<long>(getpid()), serial++);
    if (length < 0 || static_cast<size_t>(length) >= temporarySize) {
      errno = ENAMETOOLONG;
      return -1;
    }
    const int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// False with errno set when not every byte reached the disk.
bool WriteAndFlush(int fd, const unsigned char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return fsync(fd) == 0;
}

// Gives the finished temporary file its name; false with errno set.
bool PlaceFile(const char* temporary, const char* path, SaveMode mode) {
  if (mode == SaveReplacing) return rename(temporary, path) == 0;
  // A hard link never replaces what is there.
  if (link(temporary, path) == 0) {
    unlink(temporary);
    return true;
  }
  if (errno != EPERM && errno != ENOTSUP && errno != ENOSYS) return false;
  // A file system without hard links: look first.
  struct stat info;
  if (lstat(path, &info) == 0) {
    errno = EEXIST;
    return false;
  }
  return rename(temporary, path) == 0;
}

}  // namespace

std::FILE* OpenRegularFileForReading(const char* path, char* reason, size_t reasonSize) {
  return OpenRegularFile(path, reason, reasonSize);
}

bool SaveWholeFile(const char* path, const void* bytes, size_t size, SaveMode mode, char* reason, size_t reasonSize) {
  SetReason(reason, reasonSize, "");
  if (path == nullptr || (bytes == nullptr && size > 0)) {
    SetReason(reason, reasonSize, std::strerror(EINVAL));
    return false;
  }
  // A folder or a pipe in the file's place stays; a link is replaced.
  struct stat info;
  if (lstat(path, &info) == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
    SetReason(reason, reasonSize, S_ISDIR(info.st_mode) ? "is a folder, not a file" : "is not a regular file");
    return false;
  }
  char temporary[4096];
  const int fd = CreateTemporaryBeside(path, temporary, sizeof temporary);
  if (fd < 0) {
    SetReason(reason, reasonSize, std::strerror(errno));
    return false;
  }
  bool saved = WriteAndFlush(fd, static_cast<const unsigned char*>(bytes), size);
  int error = saved ? 0 : errno;
  if (close(fd) != 0 && saved) {
    saved = false;
    error = errno;
  }
  if (saved && !PlaceFile(temporary, path, mode)) {
    saved = false;
    error = errno;
  }
  if (!saved) {
    unlink(temporary);
    SetReason(reason, reasonSize, std::strerror(error));
  }
  return saved;
}

bool PathIsTaken(const char* path) {
  struct stat info;
  return path != nullptr && lstat(path, &info) == 0;
}
