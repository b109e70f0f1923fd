// A save made on a disk that fills up part way: it runs in a child process
// whose files may grow to a few bytes only (the same limit cuts a write off
// as a full disk or a crash would), so the test sees what it left behind.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>

struct CutOffSave {
  bool finished = false;  // the child ran the save to its end
  bool saved = false;     // and the save said it succeeded
  std::string log;        // what it said on stderr
};

inline CutOffSave RunSaveCutOff(rlim_t byteLimit, const std::function<bool()>& save) {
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
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit = {byteLimit, byteLimit};
    setrlimit(RLIMIT_FSIZE, &limit);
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
    result.finished = true;
    result.saved = WEXITSTATUS(status) == 0;
  }
  return result;
}
