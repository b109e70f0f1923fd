// Makes data/mihon.rpy, the title demonstration, by playing stages 1 and 2
// on hard with the scripted pilot through the game's own replay recorder,
// then watches it from the title menu as the game shows it.
//
// Usage: demo_pilot <build folder>   (the folder that holds data/)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "tests/support/scratch_folder.h"
#include "tools/demo_pilot/demo_session.h"
#include "tools/demo_pilot/pilot.h"

namespace {

namespace fs = std::filesystem;

// A fresh working folder whose data/ is the build's: the game writes its
// settings and progress only where the folders exist, so nothing of the
// run is left behind.
bool EnterScratchFolder(FreshWorkingFolder& folder, const fs::path& data) {
  return folder.EnterWithData("korvanex-demo", data);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: demo_pilot <folder holding data/>\n");
    return 2;
  }
  const fs::path data = fs::absolute(fs::path(argv[1]) / "data");
  if (!fs::is_directory(data)) {
    std::fprintf(stderr, "demo_pilot: %s is not a folder\n", data.c_str());
    return 2;
  }
  const fs::path out = data / "mihon.rpy";
  const auto start = std::chrono::steady_clock::now();
  {
    FreshWorkingFolder folder;
    if (!EnterScratchFolder(folder, data)) {
      std::fprintf(stderr, "demo_pilot: no working folder could be made\n");
      return 1;
    }
    // A change to the game may bring the pilot down where it flew through
    // before: it tries its other ways of flying before giving up.
    bool recorded = false;
    for (int style = 0; style < kPilotStyles && !recorded; ++style) {
      if (style > 0) std::fprintf(stderr, "demo_pilot: trying again, flying another way\n");
      SetPilotStyle(style);
      recorded = RecordDemonstration(out.string());
    }
    if (!recorded) {
      std::fprintf(stderr, "demo_pilot: no way of flying cleared stages 1 and 2 on hard; %s not made\n", out.c_str());
      return 1;
    }
  }
  const PilotStats& stats = GetPilotStats();
  std::fprintf(stderr, "demo_pilot: recorded in %.1f s (%ld looks ahead, %ld searches, %ld frames tried)\n",
               SecondsSince(start), stats.decisions, stats.searches, stats.framesTried);

  // The game plays it back from the title menu: it must come out as flown.
  FreshWorkingFolder folder;
  EnterScratchFolder(folder, data);
  const DemonstrationRun run = WatchDemonstration(1);
  if (!run.started || !run.stage2Tallied || run.gameOver || run.difficultyAfter != 1) {
    std::fprintf(stderr,
                 "demo_pilot: %s does not play back as recorded (started %d, stage %d reached, stage 2 tallied %d, "
                 "game over %d)\n",
                 out.c_str(), run.started, run.maxStage, run.stage2Tallied, run.gameOver);
    std::error_code ec;
    fs::remove(out, ec);
    return 1;
  }
  std::fprintf(stderr, "demo_pilot: %s plays back: %d stage frames, score %d, %d lives lost\n", out.c_str(),
               run.playingFrames, run.score, run.livesLost);
  // What this showing came to, for the tests to see every showing alike.
  const fs::path summary = fs::absolute(fs::path(argv[1]) / kDemonstrationSummaryName);
  std::FILE* file = std::fopen(summary.c_str(), "w");
  const bool written = file != nullptr && std::fprintf(file, "%d %d %llu\n", run.playingFrames, run.score,
                                                       static_cast<unsigned long long>(run.digest)) > 0;
  if (file == nullptr || std::fclose(file) != 0 || !written) {
    std::fprintf(stderr, "demo_pilot: %s could not be written\n", summary.c_str());
    return 1;
  }
  return 0;
}
