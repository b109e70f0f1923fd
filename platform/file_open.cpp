// Opening files for reading, and saving whole files; plain POSIX, the same
// on every back end. Kept apart from the rest of the kit (no SDL here): the
// map compiler reads maps through the game's own reader, and with it these.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/kit.h"

namespace {

FileSetStepWatcher gFileSetStepWatcher = nullptr;
int gFileSetStep = 0;

// A test's failing disk: per kind of operation, how many have run and
// which of them fail with what.
struct DiskFailure {
  int seen;
  int first;
  int count;  // negative: every one from the first on
  int error;  // 0: none fails
};
DiskFailure gDiskFailures[kDiskOperationKinds];

// True, with errno set, when a test made this operation fail.
bool FailsHere(DiskOperation kind) {
  DiskFailure& failure = gDiskFailures[kind];
  const int nth = failure.seen++;
  if (failure.error == 0 || nth < failure.first || (failure.count >= 0 && nth - failure.first >= failure.count)) {
    return false;
  }
  errno = failure.error;
  return true;
}

// The saves' operations on the disk, each of which a test can make fail.
ssize_t WriteSome(int fd, const unsigned char* bytes, size_t size) {
  return FailsHere(DiskWrite) ? -1 : write(fd, bytes, size);
}
bool FlushFile(int fd) { return !FailsHere(DiskFileFlush) && fsync(fd) == 0; }
bool RenameFile(const char* from, const char* to) { return !FailsHere(DiskRename) && rename(from, to) == 0; }
bool RemoveName(const char* path) { return !FailsHere(DiskRemove) && unlink(path) == 0; }
bool RemoveEmptyFolder(const char* path) { return !FailsHere(DiskRemove) && rmdir(path) == 0; }
ssize_t ReadRecordSome(int fd, unsigned char* bytes, size_t size) {
  return FailsHere(DiskRecordRead) ? -1 : read(fd, bytes, size);
}

void SetReason(char* reason, size_t reasonSize, const char* text) {
  if (reason != nullptr && reasonSize > 0) std::snprintf(reason, reasonSize, "%s", text);
}

// Opens without blocking (a pipe with no writer would hold open() for
// ever), keeps the descriptor only for a regular file and turns blocking
// back on for it. -1 on failure; *missing then tells that nothing is at
// path (nor the folder it would be in).
int OpenRegularFd(const char* path, bool* missing, char* reason, size_t reasonSize) {
  SetReason(reason, reasonSize, "");
  *missing = false;
  if (path == nullptr) {
    SetReason(reason, reasonSize, std::strerror(EINVAL));
    return -1;
  }
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *missing = errno == ENOENT || errno == ENOTDIR;
    // A socket refuses with ENXIO.
    SetReason(reason, reasonSize,
              errno == EISDIR ? "is a folder, not a file" : (errno == ENXIO ? "is not a regular file" : std::strerror(errno)));
    return -1;
  }
  struct stat info;
  const bool statted = fstat(fd, &info) == 0;
  if (!statted || !S_ISREG(info.st_mode)) {
    SetReason(reason, reasonSize,
              !statted ? std::strerror(errno) : (S_ISDIR(info.st_mode) ? "is a folder, not a file" : "is not a regular file"));
    close(fd);
    return -1;
  }
  const int status = fcntl(fd, F_GETFL);
  if (status == -1 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1) {
    SetReason(reason, reasonSize, std::strerror(errno));
    close(fd);
    return -1;
  }
  return fd;
}

std::FILE* OpenRegularFile(const char* path, char* reason, size_t reasonSize) {
  bool missing = false;
  const int fd = OpenRegularFd(path, &missing, reason, reasonSize);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "rb");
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
    const ssize_t written = WriteSome(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return FlushFile(fd);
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
// name of at least one character and both numbers in plain digits; the
// length of <name>, or 0 for any other name.
size_t TemporaryNameLength(const char* name) {
  const size_t length = std::strlen(name);
  constexpr size_t kSuffixLength = 4;  // ".tmp"
  if (length <= kSuffixLength || std::strcmp(name + length - kSuffixLength, ".tmp") != 0) return 0;
  size_t end = length - kSuffixLength;
  // Walks back over one run of digits that must follow the given mark.
  auto digitsAfter = [&](char mark) {
    size_t start = end;
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') start--;
    if (start == end || start == 0 || name[start - 1] != mark) return false;
    end = start - 1;
    return true;
  };
  return digitsAfter('-') && digitsAfter('.') ? end : 0;
}

// Opens a folder below the working one, one name at a time, following no
// link on the way: a link to a folder elsewhere is not ours to clean.
int OpenOwnFolder(const char* folder) {
  int fd = AT_FDCWD;
  const char* at = folder;
  while (*at != '\0') {
    const char* slash = std::strchr(at, '/');
    const size_t length = slash == nullptr ? std::strlen(at) : static_cast<size_t>(slash - at);
    const std::string name(at, length);
    const int next = name.empty() ? -1 : openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd != AT_FDCWD) close(fd);
    if (next < 0) return -1;
    fd = next;
    at += length;
    if (*at == '/') at++;
  }
  return fd == AT_FDCWD ? -1 : fd;
}

}  // namespace

std::FILE* OpenRegularFileForReading(const char* path, char* reason, size_t reasonSize) {
  return OpenRegularFile(path, reason, reasonSize);
}

FileStartRead ReadFileStart(const char* path, void* bytes, size_t size, size_t* got, char* reason,
                            size_t reasonSize) {
  *got = 0;
  bool missing = false;
  const int fd = OpenRegularFd(path, &missing, reason, reasonSize);
  if (fd < 0) return missing ? FileIsMissing : FileIsUnreadable;
  auto* at = static_cast<unsigned char*>(bytes);
  // A test's failing read fails the file's first one.
  bool failed = FailsHere(DiskFileRead);
  while (!failed && *got < size) {
    const ssize_t read = ::read(fd, at + *got, size - *got);
    if (read < 0 && errno == EINTR) continue;
    failed = read < 0;
    if (read <= 0) break;
    *got += static_cast<size_t>(read);
  }
  if (failed) {
    SetReason(reason, reasonSize, std::strerror(errno));
    *got = 0;
  }
  close(fd);
  return failed ? FileIsUnreadable : FileWasRead;
}

bool MakeFolder(const char* path, char* reason, size_t reasonSize) {
  SetReason(reason, reasonSize, "");
  if (path == nullptr) {
    SetReason(reason, reasonSize, std::strerror(EINVAL));
    return false;
  }
  if (mkdir(path, 0755) == 0) return true;
  if (errno != EEXIST) {
    SetReason(reason, reasonSize, std::strerror(errno));
    return false;
  }
  if (PathIsFolder(path)) return true;
  SetReason(reason, reasonSize, "something that is not a folder has its name");
  return false;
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

namespace {

// Called before every step of a set save or its finishing that changes
// the disk, so a test can stop the program at any of them.
void NextFileSetStep() {
  if (gFileSetStepWatcher != nullptr) gFileSetStepWatcher(gFileSetStep);
  gFileSetStep++;
}

// The record of a set: "KVXSET1\n", the file count, then per file its
// path's length, the path, its size and its bytes, then a 64-bit FNV-1a of
// all that came before; numbers are 32-bit little-endian but the check.
constexpr char kSetRecordMagic[8] = {'K', 'V', 'X', 'S', 'E', 'T', '1', '\n'};
// The longest path of a file in a set; its temporary's name is that path
// and the longest suffix CreateTemporaryBeside gives.
constexpr size_t kMaxSetPathLength = 1000;
constexpr size_t kSetTemporarySize = kMaxSetPathLength + sizeof ".4294967295-4294967295.tmp";
using SetTemporaries = char[kMaxFilesInSet][kSetTemporarySize];
constexpr size_t kMaxSetRecordSize =
    sizeof kSetRecordMagic + 4 + kMaxFilesInSet * (4 + kMaxSetPathLength + 4 + kMaxFileInSetSize) + 8;

uint64_t Fnv1a(const unsigned char* bytes, size_t size) {
  uint64_t hash = 14695981039346656037ull;
  for (size_t i = 0; i < size; i++) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

void PutNumber(std::vector<unsigned char>& record, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; i++) record.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

std::vector<unsigned char> MakeSetRecord(const FileToSave* files, int count) {
  std::vector<unsigned char> record(kSetRecordMagic, kSetRecordMagic + sizeof kSetRecordMagic);
  PutNumber(record, static_cast<uint32_t>(count), 4);
  for (int i = 0; i < count; i++) {
    const size_t pathLength = std::strlen(files[i].path);
    PutNumber(record, pathLength, 4);
    record.insert(record.end(), files[i].path, files[i].path + pathLength);
    PutNumber(record, files[i].size, 4);
    const auto* bytes = static_cast<const unsigned char*>(files[i].bytes);
    record.insert(record.end(), bytes, bytes + files[i].size);
  }
  PutNumber(record, Fnv1a(record.data(), record.size()), 8);
  return record;
}

// Walks a record read from the disk, every length checked against what is left.
struct RecordReader {
  const unsigned char* at;
  const unsigned char* end;
  bool Take(size_t size, const unsigned char** bytes) {
    if (static_cast<size_t>(end - at) < size) return false;
    *bytes = at;
    at += size;
    return true;
  }
  bool Number(int bytes, uint64_t* value) {
    const unsigned char* field;
    if (!Take(static_cast<size_t>(bytes), &field)) return false;
    *value = 0;
    for (int i = 0; i < bytes; i++) *value |= static_cast<uint64_t>(field[i]) << (8 * i);
    return true;
  }
};

enum RecordCheck { RecordOfTheseFiles, RecordOfOtherFiles, RecordDamaged };

// Whether a record is whole (its check sum and every length agree) and
// names exactly the given paths in their order; then the files it holds,
// their bytes pointing into the record.
RecordCheck CheckSetRecord(const std::vector<unsigned char>& record, const char* const* paths, int count,
                           FileToSave* files) {
  if (record.size() > kMaxSetRecordSize || record.size() < sizeof kSetRecordMagic + 4 + 8 ||
      std::memcmp(record.data(), kSetRecordMagic, sizeof kSetRecordMagic) != 0) {
    return RecordDamaged;
  }
  // The structure is walked before the sum is checked, so a fuzzer's
  // inputs reach the walk; every length is bounded either way.
  const size_t body = record.size() - 8;
  RecordReader reader = {record.data() + sizeof kSetRecordMagic, record.data() + body};
  uint64_t recordCount = 0;
  if (!reader.Number(4, &recordCount) || recordCount > kMaxFilesInSet) return RecordDamaged;
  bool theseFiles = recordCount == static_cast<uint64_t>(count);
  for (uint64_t i = 0; i < recordCount; i++) {
    uint64_t pathLength = 0;
    uint64_t size = 0;
    const unsigned char* path;
    const unsigned char* bytes;
    if (!reader.Number(4, &pathLength) || pathLength > kMaxSetPathLength || !reader.Take(pathLength, &path) ||
        !reader.Number(4, &size) || size > kMaxFileInSetSize || !reader.Take(size, &bytes)) {
      return RecordDamaged;
    }
    if (!theseFiles) continue;
    theseFiles = pathLength == std::strlen(paths[i]) && std::memcmp(path, paths[i], pathLength) == 0;
    files[i] = {paths[i], bytes, static_cast<size_t>(size)};
  }
  if (reader.at != reader.end) return RecordDamaged;
  RecordReader check = {record.data() + body, record.data() + record.size()};
  uint64_t sum = 0;
  if (!check.Number(8, &sum) || sum != Fnv1a(record.data(), body)) return RecordDamaged;
  return theseFiles ? RecordOfTheseFiles : RecordOfOtherFiles;
}

// The folder a path lies in: "." for a bare name.
std::string FolderOf(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash == nullptr ? std::string(".") : std::string(path, slash == path ? 1 : slash - path);
}

// Flushes a folder, so the names given in it last; false with errno set
// when that is not known to have happened.
bool FlushFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool flushed = !FailsHere(DiskFolderFlush) && fsync(fd) == 0;
  const int error = errno;
  close(fd);
  // Some file systems (network, FUSE, a virtual machine's shared folder)
  // cannot flush a folder and say so with EINVAL or EBADF: there is nothing
  // more to wait for, as databases also take it.
  if (!flushed && (error == EINVAL || error == EBADF)) return true;
  errno = error;
  return flushed;
}

void SetReasonFromErrno(char* reason, size_t reasonSize, const char* what) {
  if (reason != nullptr && reasonSize > 0) std::snprintf(reason, reasonSize, "%s%s", what, std::strerror(errno));
}

// Adds what and the system's word to the reason already given.
void AddReasonFromErrno(char* reason, size_t reasonSize, const char* what) {
  const size_t length = reason != nullptr ? std::strlen(reason) : 0;
  if (length < reasonSize) SetReasonFromErrno(reason + length, reasonSize - length, what);
}

// Writes every file of the set to its temporary; when one fails, none is
// left and that one is named.
bool WriteSetTemporaries(const FileToSave* files, int count, SetTemporaries& temporaries, const char** failedPath,
                         char* reason, size_t reasonSize) {
  for (int i = 0; i < count; i++) {
    NextFileSetStep();
    if (WriteTemporaryBeside(files[i].path, files[i].bytes, files[i].size, temporaries[i], sizeof temporaries[i],
                             reason, reasonSize)) {
      continue;
    }
    for (int j = 0; j < i; j++) unlink(temporaries[j]);
    if (failedPath != nullptr) *failedPath = files[i].path;
    return false;
  }
  return true;
}

// Puts the record of the whole new set down at recordPath, written whole
// and its name flushed, before any file of the set takes its name. False
// with the reason when it is not down; *stays when it has taken its name
// all the same (its folder was not flushed). From then on it is the one
// whole copy of its set (it replaced any record before it), so it stays
// until its set is in place.
bool PutRecordDown(const char* recordPath, const std::vector<unsigned char>& record, bool* stays, char* reason,
                   size_t reasonSize) {
  *stays = false;
  char temporary[kSetTemporarySize];
  NextFileSetStep();
  if (!WriteTemporaryBeside(recordPath, record.data(), record.size(), temporary, sizeof temporary, reason,
                            reasonSize)) {
    return false;
  }
  NextFileSetStep();
  if (!RenameFile(temporary, recordPath)) {
    SetReasonFromErrno(reason, reasonSize, "");
    unlink(temporary);
    return false;
  }
  if (FlushFolder(FolderOf(recordPath))) return true;
  // Not known to last: the files must not take their names on it.
  SetReasonFromErrno(reason, reasonSize, "");
  *stays = true;
  return false;
}

// Renames every temporary over its file, then, with all in place and their
// folders flushed, removes the record. The first thing that fails is named,
// the rest of the files still go in, and the record stays to finish the set.
bool PlaceSetAndDropRecord(const char* recordPath, const FileToSave* files, SetTemporaries& temporaries, int count,
                           const char** failedPath, char* reason, size_t reasonSize) {
  bool placed = true;
  for (int i = 0; i < count; i++) {
    NextFileSetStep();
    if (RenameFile(temporaries[i], files[i].path)) continue;
    if (placed) {
      SetReasonFromErrno(reason, reasonSize, "");
      if (failedPath != nullptr) *failedPath = files[i].path;
    }
    placed = false;
    unlink(temporaries[i]);
  }
  if (!placed) return false;
  std::string lastFolder;
  for (int i = 0; i < count; i++) {
    std::string folder = FolderOf(files[i].path);
    if (folder == lastFolder) continue;
    if (!FlushFolder(folder)) {
      SetReasonFromErrno(reason, reasonSize, "its folder was not flushed: ");
      if (failedPath != nullptr) *failedPath = files[i].path;
      return false;
    }
    lastFolder = std::move(folder);
  }
  NextFileSetStep();
  if (!RemoveName(recordPath) && errno != ENOENT) {
    SetReasonFromErrno(reason, reasonSize, "cannot be removed: ");
    if (failedPath != nullptr) *failedPath = recordPath;
    return false;
  }
  return true;
}

// What stands at a record's name when it is not a file: the words for it,
// or null for a regular file.
const char* OddRecordKind(mode_t mode) {
  if (S_ISREG(mode)) return nullptr;
  if (S_ISLNK(mode)) return "is a link, not a file";
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "is a named pipe, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  return "is not a regular file";
}

// True when the folder at path (not followed through a link) holds nothing.
bool IsEmptyFolder(const char* path) {
  const int fd = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* listing = fdopendir(fd);
  if (listing == nullptr) {
    close(fd);
    return false;
  }
  bool empty = true;
  while (const dirent* entry = readdir(listing)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) empty = false;
  }
  closedir(listing);
  return empty;
}

// Reads the record at path, a regular file never reached through a link;
// false with errno set when it cannot be read. One byte past the largest
// record tells a longer file from one that fits.
bool ReadRecord(const char* path, std::vector<unsigned char>* record) {
  const int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  const bool statted = fstat(fd, &info) == 0;
  if (!statted || !S_ISREG(info.st_mode)) {
    const int error = statted ? EINVAL : errno;  // it changed since it was looked at
    close(fd);
    errno = error;
    return false;
  }
  record->assign(kMaxSetRecordSize + 1, 0);
  size_t got = 0;
  while (got < record->size()) {
    const ssize_t read = ReadRecordSome(fd, record->data() + got, record->size() - got);
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) {
      const int error = errno;
      close(fd);
      errno = error;
      return false;
    }
    if (read == 0) break;
    got += static_cast<size_t>(read);
  }
  close(fd);
  record->resize(got);
  return true;
}

// Removes what stands at the record's name and is no record of the set
// (the reason says what it is), unless the caller may not write.
FileSetRecovery RemoveRecord(const char* recordPath, bool folder, bool mayWrite, char* reason, size_t reasonSize) {
  if (!mayWrite) return FileSetRecordLeft;
  if ((folder ? RemoveEmptyFolder(recordPath) : RemoveName(recordPath)) || errno == ENOENT) {
    return FileSetRecordRemoved;
  }
  if (folder && (errno == ENOTEMPTY || errno == EEXIST)) return FileSetRecordInTheWay;
  AddReasonFromErrno(reason, reasonSize, " and cannot be removed: ");
  return FileSetRecordLeft;
}

// Something else than a file at the record's name: a link (never followed),
// a pipe, a socket or an empty folder goes; a folder with something in it
// stays.
FileSetRecovery ClearOddRecord(const char* recordPath, mode_t mode, bool mayWrite, char* reason, size_t reasonSize) {
  SetReason(reason, reasonSize, OddRecordKind(mode));
  if (S_ISDIR(mode) && !IsEmptyFolder(recordPath)) return FileSetRecordInTheWay;
  return RemoveRecord(recordPath, S_ISDIR(mode), mayWrite, reason, reasonSize);
}

}  // namespace

void WatchFileSetSteps(FileSetStepWatcher watcher) {
  gFileSetStepWatcher = watcher;
  gFileSetStep = 0;
}

void FailDiskOperations(DiskOperation kind, int first, int count, int error) {
  if (kind < 0 || kind >= kDiskOperationKinds) return;
  gDiskFailures[kind] = {0, first, count, error};
}

void ResetFileOpenAtPowerOn() {
  WatchFileSetSteps(nullptr);
  for (DiskFailure& failure : gDiskFailures) failure = {};
}

FileSetSave SaveWholeFileSet(const char* recordPath, const FileToSave* files, int count, const char** failedPath,
                             char* reason, size_t reasonSize) {
  SetReason(reason, reasonSize, "");
  if (failedPath != nullptr) *failedPath = recordPath;
  if (recordPath == nullptr || files == nullptr || count < 0 || count > kMaxFilesInSet) {
    SetReason(reason, reasonSize, std::strerror(EINVAL));
    return FileSetNotSaved;
  }
  for (int i = 0; i < count; i++) {
    if (files[i].path == nullptr || std::strlen(files[i].path) > kMaxSetPathLength ||
        files[i].size > kMaxFileInSetSize || (files[i].bytes == nullptr && files[i].size > 0)) {
      if (failedPath != nullptr) *failedPath = files[i].path;
      SetReason(reason, reasonSize, std::strerror(EINVAL));
      return FileSetNotSaved;
    }
  }
  // Every file whole on the disk; then the record of the new set; then
  // the files take their names and the record goes.
  SetTemporaries temporaries;
  if (!WriteSetTemporaries(files, count, temporaries, failedPath, reason, reasonSize)) return FileSetNotSaved;
  bool recordStays = false;
  if (!PutRecordDown(recordPath, MakeSetRecord(files, count), &recordStays, reason, reasonSize)) {
    for (int i = 0; i < count; i++) unlink(temporaries[i]);
    if (failedPath != nullptr) *failedPath = recordPath;
    return recordStays ? FileSetRecordNotFlushed : FileSetNotSaved;
  }
  return PlaceSetAndDropRecord(recordPath, files, temporaries, count, failedPath, reason, reasonSize)
             ? FileSetSaved
             : FileSetLeftInRecord;
}

FileSetRecovery FinishFileSet(const char* recordPath, const char* const* paths, int count, bool mayWrite,
                              HeldFile* held, const char** failedPath, char* reason, size_t reasonSize) {
  SetReason(reason, reasonSize, "");
  if (failedPath != nullptr) *failedPath = recordPath;
  if (recordPath == nullptr || paths == nullptr || held == nullptr || count < 0 || count > kMaxFilesInSet) {
    SetReason(reason, reasonSize, std::strerror(EINVAL));
    return FileSetRecordUnread;
  }
  struct stat info;
  if (lstat(recordPath, &info) != 0) {
    if (errno == ENOENT) return FileSetNoRecord;
    SetReasonFromErrno(reason, reasonSize, "");
    return FileSetRecordUnread;
  }
  if (!S_ISREG(info.st_mode)) return ClearOddRecord(recordPath, info.st_mode, mayWrite, reason, reasonSize);
  std::vector<unsigned char> record;
  if (!ReadRecord(recordPath, &record)) {
    SetReasonFromErrno(reason, reasonSize, "");
    return FileSetRecordUnread;
  }
  FileToSave files[kMaxFilesInSet];
  const RecordCheck check = CheckSetRecord(record, paths, count, files);
  if (check != RecordOfTheseFiles) {
    SetReason(reason, reasonSize, check == RecordDamaged ? "is damaged" : "is a record of other files");
    return RemoveRecord(recordPath, false, mayWrite, reason, reasonSize);
  }
  for (int i = 0; i < count; i++) {
    held[i].size = files[i].size;
    std::memcpy(held[i].bytes, files[i].bytes, files[i].size);
  }
  if (!mayWrite) return FileSetHeld;
  SetTemporaries temporaries;
  if (!WriteSetTemporaries(files, count, temporaries, failedPath, reason, reasonSize) ||
      !PlaceSetAndDropRecord(recordPath, files, temporaries, count, failedPath, reason, reasonSize)) {
    return FileSetHeld;
  }
  return FileSetFinished;
}

void RemoveLeftoverTemporaryFiles(const char* folder, bool (*isOwnName)(const char* name, int context),
                                  int context) {
  if (folder == nullptr || isOwnName == nullptr) return;
  const int folderFd = OpenOwnFolder(folder);
  if (folderFd < 0) return;
  DIR* listing = fdopendir(folderFd);
  if (listing == nullptr) {
    close(folderFd);
    return;
  }
  while (const dirent* entry = readdir(listing)) {
    const size_t nameLength = TemporaryNameLength(entry->d_name);
    if (nameLength == 0 || !isOwnName(std::string(entry->d_name, nameLength).c_str(), context)) continue;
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

bool PathIsFolder(const char* path) {
  struct stat info;
  return path != nullptr && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

void GetWorkingFolder(char* path, size_t size) {
  if (path == nullptr || size == 0) return;
  if (getcwd(path, size) == nullptr) SetReason(path, size, ".");
}
