// Opening files for reading, and saving whole files; plain POSIX, the same
// on every back end. Kept apart from the rest of the kit (no SDL here): the
// map compiler reads maps through the game's own reader, and with it these.
#include <dirent.h>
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

// Writes the bytes to a fresh temporary file beside path, on the disk and
// closed; false with the reason and nothing left behind. A folder or a
// pipe in path's place is refused here, so nothing is written for it.
bool WriteTemporaryBeside(const char* path, const void* bytes, size_t size, char* temporary, size_t temporarySize,
                          char* reason, size_t reasonSize) {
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
  const int fd = CreateTemporaryBeside(path, temporary, temporarySize);
  if (fd < 0) {
    SetReason(reason, reasonSize, std::strerror(errno));
    return false;
  }
  bool written = WriteAndFlush(fd, static_cast<const unsigned char*>(bytes), size);
  int error = written ? 0 : errno;
  if (close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    unlink(temporary);
    SetReason(reason, reasonSize, std::strerror(error));
  }
  return written;
}

// The names CreateTemporaryBeside gives: <name>.<pid>-<serial>.tmp, with a
// name of at least one character and both numbers in plain digits.
bool IsTemporaryName(const char* name) {
  const size_t length = std::strlen(name);
  constexpr size_t kSuffixLength = 4;  // ".tmp"
  if (length <= kSuffixLength || std::strcmp(name + length - kSuffixLength, ".tmp") != 0) return false;
  size_t end = length - kSuffixLength;
  // Walks back over one run of digits that must follow the given mark.
  auto digitsAfter = [&](char mark) {
    size_t start = end;
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') start--;
    if (start == end || start == 0 || name[start - 1] != mark) return false;
    end = start - 1;
    return true;
  };
  return digitsAfter('-') && digitsAfter('.') && end > 0;
}

}  // namespace

std::FILE* OpenRegularFileForReading(const char* path, char* reason, size_t reasonSize) {
  return OpenRegularFile(path, reason, reasonSize);
}

bool SaveWholeFile(const char* path, const void* bytes, size_t size, SaveMode mode, char* reason, size_t reasonSize) {
  SetReason(reason, reasonSize, "");
  char temporary[4096];
  if (!WriteTemporaryBeside(path, bytes, size, temporary, sizeof temporary, reason, reasonSize)) return false;
  if (!PlaceFile(temporary, path, mode)) {
    SetReason(reason, reasonSize, std::strerror(errno));
    unlink(temporary);
    return false;
  }
  return true;
}

bool SaveWholeFileSet(const FileToSave* files, int count, int* failedIndex, char* reason, size_t reasonSize) {
  SetReason(reason, reasonSize, "");
  if (failedIndex != nullptr) *failedIndex = -1;
  if (files == nullptr || count < 0 || count > kMaxFilesInSet) {
    SetReason(reason, reasonSize, std::strerror(EINVAL));
    return false;
  }
  char temporaries[kMaxFilesInSet][1024];
  for (int i = 0; i < count; i++) {
    if (WriteTemporaryBeside(files[i].path, files[i].bytes, files[i].size, temporaries[i], sizeof temporaries[i],
                             reason, reasonSize)) {
      continue;
    }
    // One file short: the old set stays whole.
    for (int j = 0; j < i; j++) unlink(temporaries[j]);
    if (failedIndex != nullptr) *failedIndex = i;
    return false;
  }
  // Only now, with every file whole on the disk, do they take their names.
  bool placed = true;
  for (int i = 0; i < count; i++) {
    if (rename(temporaries[i], files[i].path) == 0) continue;
    // The rest still go in: the fewer old files stay, the smaller the mix.
    if (placed) {
      SetReason(reason, reasonSize, std::strerror(errno));
      if (failedIndex != nullptr) *failedIndex = i;
    }
    placed = false;
    unlink(temporaries[i]);
  }
  return placed;
}

void RemoveLeftoverTemporaryFiles(const char* folder) {
  if (folder == nullptr) return;
  const int folderFd = open(folder, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (folderFd < 0) return;
  DIR* listing = fdopendir(folderFd);
  if (listing == nullptr) {
    close(folderFd);
    return;
  }
  while (const dirent* entry = readdir(listing)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    // Folders and links of the same shape are not ours: they stay.
    struct stat info;
    if (fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
    unlinkat(folderFd, entry->d_name, 0);
  }
  closedir(listing);
}

bool PathIsTaken(const char* path) {
  struct stat info;
  return path != nullptr && lstat(path, &info) == 0;
}
