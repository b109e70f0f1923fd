// The real program started where it cannot play.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
  bool exited = false;
  int status = -1;
  std::string errors;  // what it wrote on stderr
};

// Runs the game program in folder, headless, until it ends.
ProgramRun RunProgramIn(const fs::path& folder) {
  ProgramRun run;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return run;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    dup2(pipeEnds[1], STDERR_FILENO);
    if (chdir(folder.c_str()) != 0) _exit(121);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execl(KORVANEX_PROGRAM, KORVANEX_PROGRAM, static_cast<char*>(nullptr));
    _exit(122);
  }
  close(pipeEnds[1]);
  if (child < 0) {
    close(pipeEnds[0]);
    return run;
  }
  // A program that goes on past its start is stopped after a while: it did
  // not end there.
  char buffer[4096];
  pollfd errors = {pipeEnds[0], POLLIN, 0};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0 || poll(&errors, 1, static_cast<int>(left)) <= 0) {
      kill(child, SIGKILL);
      break;
    }
    const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
    if (got == 0 || (got < 0 && errno != EINTR)) break;
    if (got > 0) run.errors.append(buffer, static_cast<size_t>(got));
  }
  close(pipeEnds[0]);
  int status = 0;
  if (waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    run.exited = true;
    run.status = WEXITSTATUS(status);
  }
  return run;
}

std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// Without a data/ folder that gives the first file the game loads there
// is nothing to show: the start ends before the full-screen question and
// the lock, with one line that names the folder and the way to start the
// game, and writes nothing there.
TEST(ProgramStartTest, AFolderWithoutDataEndsTheStartWithOneLine) {
  enum Data { NoData, DataIsAFile, EmptyData, FirstFileUnreadable, FirstFileEmpty };
  const struct {
    const char* name;
    Data data;
  } cases[] = {
      {"an empty folder", NoData},
      {"a file named data", DataIsAFile},
      {"an empty data folder", EmptyData},
      {"a first file that cannot be read", FirstFileUnreadable},
      {"an empty first file", FirstFileEmpty},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder("korvanex_start");
    ASSERT_FALSE(folder.path().empty());
    const fs::path first = folder.path() / "data/demo/alphablack.png";
    const auto MakeEmptyFile = [](const fs::path& path) {
      FILE* file = std::fopen(path.c_str(), "wb");
      ASSERT_NE(file, nullptr) << path;
      std::fclose(file);
    };
    if (c.data == DataIsAFile) {
      ASSERT_NO_FATAL_FAILURE(MakeEmptyFile(folder.path() / "data"));
    } else if (c.data == EmptyData) {
      ASSERT_TRUE(fs::create_directory(folder.path() / "data"));
    } else if (c.data == FirstFileUnreadable) {
      // Root reads any file: a folder in its place cannot be read by anyone.
      ASSERT_TRUE(fs::create_directories(first));
    } else if (c.data == FirstFileEmpty) {
      ASSERT_TRUE(fs::create_directories(first.parent_path()));
      ASSERT_NO_FATAL_FAILURE(MakeEmptyFile(first));
    }
    const std::vector<std::string> before = Listing(folder.path());

    const ProgramRun run = RunProgramIn(folder.path());
    ASSERT_TRUE(run.exited) << run.errors;
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.status, 121);
    EXPECT_NE(run.status, 122);
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
    EXPECT_NE(run.errors.find('"' + folder.path().string() + '"'), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("scripts/run-game.sh"), std::string::npos) << run.errors;
    EXPECT_EQ(Listing(folder.path()), before);
  }
}

}  // namespace
