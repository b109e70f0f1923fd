// A save (or a start) run in a child process and cut off as a full disk,
// a kill or a read-only folder would cut it, so the test sees what it left
// behind and what it said.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/kit.h"

struct CutOff {
  // The files may grow to this many bytes (the same limit cuts a write off
  // as a full disk would); a write past it fails with EFBIG, or kills the
  // child when killedAtLimit is set.
  rlim_t fileSizeLimit = RLIM_INFINITY;
  bool killedAtLimit = false;
  // The child is killed before this step of a set save or its finishing.
  int killedBeforeStep = -1;
};

struct CutOffSave {
  bool finished = false;  // the child ran the save to its end
  bool saved = false;     // and the save said it succeeded
  bool killed = false;    // the child was killed where the cut-off said
  std::string log;        // what it said on stderr
};

namespace cut_off_save {

constexpr int kKilled = 42;
inline int gKilledBeforeStep = -1;
inline void KillAtStep(int step) {
  if (step == gKilledBeforeStep) _exit(kKilled);
}

}  // namespace cut_off_save

inline CutOffSave RunSaveCutOff(const CutOff& cut, const std::function<bool()>& save) {
  CutOffSave result;
  int channel[2];
  if (pipe(channel) != 0) return result;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    close(channel[0]);
    close(channel[1]);
    return result;
  }
  if (child == 0) {
    // A pipe is no file: the limit leaves the messages alone.
    close(channel[0]);
    dup2(channel[1], 2);
    if (cut.killedAtLimit) {
      struct sigaction dies = {};
      dies.sa_handler = [](int) { _exit(cut_off_save::kKilled); };
      sigaction(SIGXFSZ, &dies, nullptr);
    } else {
      std::signal(SIGXFSZ, SIG_IGN);
    }
    // The hard limit stays, so the child can give the space back.
    rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = cut.fileSizeLimit;
    setrlimit(RLIMIT_FSIZE, &limit);
    if (cut.killedBeforeStep >= 0) {
      cut_off_save::gKilledBeforeStep = cut.killedBeforeStep;
      WatchFileSetSteps(cut_off_save::KillAtStep);
    }
    const bool saved = save();
    std::fflush(stderr);
    _exit(saved ? 0 : 1);
  }
  close(channel[1]);
  char buffer[512];
  ssize_t got;
  while ((got = read(channel[0], buffer, sizeof buffer)) > 0) result.log.append(buffer, static_cast<size_t>(got));
  close(channel[0]);
  int status = 0;
  if (waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    result.killed = WEXITSTATUS(status) == cut_off_save::kKilled;
    result.finished = !result.killed;
    result.saved = WEXITSTATUS(status) == 0;
  }
  return result;
}

// In the child: the disk has room again.
inline void GiveTheSpaceBack() {
  rlimit limit;
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_FSIZE, &limit);
}

// In the child: the folder becomes read-only (writes there fail with
// EROFS), mounted over itself in a mount namespace of the child's own;
// false where the child may not do that.
inline bool MakeFolderReadOnly(const char* folder) {
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return mount(folder, folder, nullptr, MS_BIND, nullptr) == 0 &&
         mount(nullptr, folder, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

inline void MakeFolderWritableAgain(const char* folder) { umount2(folder, 0); }
