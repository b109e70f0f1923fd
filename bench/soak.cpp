// Soak of the whole program headless: the title (logo, intro, the menu left
// idle), the demonstration that starts by itself after 1200 idle frames,
// and a whole recorded game watched from the title menu's replay list, over
// and over through the real frame loop and input only, for at least a
// million frames. Resident memory, open file descriptors and what the kit
// holds (image handles, the pictures behind them, sounds, music streams and
// text files) are printed at the start and every 100,000 frames; at the end
// it says whether each stayed flat, and exits 1 when something grew.
//
// The game watched from the list is recorded first, as a player plays a
// whole normal game with the tests' invulnerable pilot, saved at the
// game-clear prompt into the scratch folder's replay/normal/; each showing
// must come to the recording's score and frame digest.
//
// Usage: soak [frames] [--fast-forward]   (1,000,000 frames by default;
// whole loops are run, four at least)
// Every frame is drawn unless --fast-forward is given: then the viewer
// holds shot while the recorded game plays and its stage frames are not
// drawn (the scenes still load and free their pictures); the title and
// the demonstration are drawn either way.
#include <dirent.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "engine/stage_script.h"
#include "platform/headless/headless.h"
#include "platform/kit_internal.h"
#include "shell/frame_loop.h"
#include "shell/lifetimes.h"
#include "shell/title_menu.h"
#include "tests/support/whole_game_session.h"

namespace fs = std::filesystem;

namespace {

constexpr long kDefaultFrames = 1000000;
constexpr long kSampleEvery = 100000;
// Allowed growth of resident memory over the later half of the loops:
// allocator noise, far below one more stage's pictures.
constexpr long kRssSlackKb = 4096;
// The heap in use at the same point of two loops: a few buffers of text.
constexpr long kHeapSlackKb = 64;
// Frames any one step of the loop may take before the soak gives up.
constexpr int kSceneFrameLimit = 8000;
// The demonstration starts on the menu's frame 1200; a few more idle
// frames show that it does not when its file is missing.
constexpr int kDemonstrationWait = 1260;
// The demonstration, and the logo and intro after it, end well within this.
constexpr int kDemonstrationFrameLimit = 100000;
// The holdings are read this often to find each loop's peak.
constexpr int kPeakEvery = 16;

const char* const kDemonstrationFile = "data/mihon.rpy";

struct Holdings {
  int images = 0;
  int pictures = 0;
  int sounds = 0;
  int streams = 0;
  int textFiles = 0;
  int fds = 0;
  bool operator==(const Holdings&) const = default;
};

struct Sample {
  long frame = 0;
  int loop = 0;
  int scene = 0;
  long rssKb = 0;
  long heapKb = 0;  // allocated and not yet freed, whatever the allocator keeps
  Holdings held;
};

long HeapInUseKb() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

long ResidentKb() {
  std::FILE* file = std::fopen("/proc/self/status", "r");
  if (file == nullptr) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, file) != nullptr) {
    if (std::strncmp(line, "VmRSS:", 6) == 0) {
      kb = std::strtol(line + 6, nullptr, 10);
      break;
    }
  }
  std::fclose(file);
  return kb;
}

// Open descriptors, not counting the one that reads the folder.
int OpenDescriptors() {
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return -1;
  int count = 0;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.') ++count;
  }
  closedir(dir);
  return count - 1;
}

Holdings Held() {
  Holdings h;
  h.images = KitLoadedImageCount();
  h.pictures = KitLoadedPictureCount();
  h.sounds = KitLoadedSoundCount();
  h.streams = KitStreamedSoundCount();
  h.textFiles = KitOpenTextFileCount();
  h.fds = OpenDescriptors();
  return h;
}

Holdings Larger(const Holdings& a, const Holdings& b) {
  return {std::max(a.images, b.images),     std::max(a.pictures, b.pictures),
          std::max(a.sounds, b.sounds),     std::max(a.streams, b.streams),
          std::max(a.textFiles, b.textFiles), std::max(a.fds, b.fds)};
}

const char* SceneName(int scene) {
  switch (scene) {
    case SceneTitleMenu: return "title-menu";
    case SceneTitleIntro: return "title-intro";
    case SceneReturnToTitle: return "to-title";
    case SceneLogoLoad:
    case SceneLogo: return "logo";
    case SceneWeaponSelectLoad:
    case SceneWeaponSelect: return "weapon-select";
    case SceneStageLoad:
    case ScenePlaying: return gDemoActive ? "demo-stage" : "replay-stage";
    case SceneStageClear: return "stage-clear";
    case SceneGameEnd: return "game-end";
    default: return "other";
  }
}

void PrintHoldings(const char* label, const Holdings& h) {
  std::printf("%s images %d pictures %d sounds %d streams %d files %d fds %d\n", label, h.images, h.pictures, h.sounds,
              h.streams, h.textFiles, h.fds);
}

class Soak {
 public:
  Soak(long target, bool fastForward, const whole_game::WholeGameResult* recorded)
      : target_(target), fastForward_(fastForward), recorded_(recorded), start_(Clock::now()) {}

  // Power-on as a fresh program.
  bool Boot() {
    HeadlessReset();
    ResetAtPowerOn();
    gSceneState = SceneBoot;
    HeadlessSeedRandom(1);  // the same screen shakes in every run
    if (!StartUp() || !RunFrame()) return false;
    Record("start");
    return ReachLoopStart();
  }

  // One round of the loop from the idle title menu: the demonstration, the
  // title again, the recorded game from the replay list, and the title
  // until its menu is idle again.
  bool RunLoop() {
    peak_ = Holdings{};
    if (!WatchDemonstration()) return Fail("the demonstration did not return to the title");
    if (!ToIdleMenu()) return Fail("the title menu was not reached after the demonstration");
    if (!WatchRecordedGame()) return false;
    loopPeaks_.push_back(peak_);
    return ReachLoopStart();
  }

  // Four whole loops at least: memory settles over the first two, and the
  // later half of the run is compared with itself.
  bool Done() const { return frames_ >= target_ && loopPeaks_.size() >= 4; }

  // The verdict; true when nothing grew.
  bool Report() {
    const double seconds = Seconds();
    Record("end");
    std::printf("soak: %ld frames in %.0f s (%.0f frames per second), %zu loops, %d demonstrations, %d recorded "
                "games watched, %s\n",
                frames_, seconds, frames_ / seconds, loopPeaks_.size(), demonstrations_, replays_,
                fastForward_ ? "the recorded game fast-forwarded" : "every frame drawn");
    // The first loop finds nothing loaded before it: a stage's own sounds,
    // for one, stay until the next stage replaces them. From the end of the
    // first loop on, every loop must start and peak the same.
    if (loopStarts_.size() < 3) {
      std::printf("soak: fewer than three loop starts: nothing to compare (give more frames)\n");
      return false;
    }
    const Sample& first = loopStarts_.front();
    const Sample& second = loopStarts_[1];
    const Sample& middle = loopStarts_[loopStarts_.size() / 2];
    const Sample& last = loopStarts_.back();
    std::printf("resident memory at the loop starts (kB):");
    for (const Sample& s : loopStarts_) std::printf(" %ld", s.rssKb);
    // The allocator keeps some of what it freed once it has seen larger
    // blocks, so memory may settle over the first loops; a leak grows in
    // every loop, so the later half of the run must not.
    const long growth = last.rssKb - middle.rssKb;
    const bool rssFlat = growth <= kRssSlackKb;
    std::printf("\n  %+ld kB from loop 2 to loop %d, %+ld kB from loop %d to loop %d (allowed %ld): %s\n",
                last.rssKb - second.rssKb, last.loop, growth, middle.loop, last.loop, kRssSlackKb,
                rssFlat ? "flat" : "GREW");
    // What the program itself holds does not depend on the allocator: at
    // the same point of the loop it comes to the same.
    std::printf("heap in use at the loop starts (kB):");
    long heapLow = second.heapKb;
    long heapHigh = second.heapKb;
    for (const Sample& s : loopStarts_) std::printf(" %ld", s.heapKb);
    for (size_t i = 1; i < loopStarts_.size(); ++i) {
      heapLow = std::min(heapLow, loopStarts_[i].heapKb);
      heapHigh = std::max(heapHigh, loopStarts_[i].heapKb);
    }
    const bool heapFlat = heapHigh - heapLow <= kHeapSlackKb;
    std::printf("\n  from loop 2 on within %ld kB (allowed %ld): %s\n", heapHigh - heapLow, kHeapSlackKb,
                heapFlat ? "flat" : "GREW");
    bool startsEqual = true;
    for (size_t i = 1; i < loopStarts_.size(); ++i) startsEqual = startsEqual && loopStarts_[i].held == second.held;
    PrintHoldings("held at loop 1's start:", first.held);
    PrintHoldings("held at loop 2's start:", second.held);
    std::printf("  the same at the %zu loop starts after the first: %s\n", loopStarts_.size() - 1,
                startsEqual ? "flat" : "GREW");
    if (!startsEqual) {
      for (const Sample& s : loopStarts_) PrintHoldings(("  loop " + std::to_string(s.loop) + ":").c_str(), s.held);
    }
    bool peaksEqual = true;
    for (size_t i = 1; i < loopPeaks_.size(); ++i) peaksEqual = peaksEqual && loopPeaks_[i] == loopPeaks_[1];
    for (size_t i = 0; i < loopPeaks_.size() && i < 2; ++i) {
      PrintHoldings(("peak held in loop " + std::to_string(i + 1) + ":").c_str(), loopPeaks_[i]);
    }
    std::printf("  the same in the %zu whole loops after the first: %s\n",
                loopPeaks_.empty() ? size_t{0} : loopPeaks_.size() - 1, peaksEqual ? "flat" : "GREW");
    if (!peaksEqual) {
      for (size_t i = 0; i < loopPeaks_.size(); ++i) {
        PrintHoldings(("  loop " + std::to_string(i + 1) + ":").c_str(), loopPeaks_[i]);
      }
    }
    const bool flat = rssFlat && heapFlat && startsEqual && peaksEqual;
    std::printf("soak: %s\n", flat ? "everything stayed flat" : "something grew");
    return flat;
  }

 private:
  using Clock = std::chrono::steady_clock;

  double Seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

  Sample Take() const {
    Sample s;
    s.frame = frames_;
    s.loop = loop_;
    s.scene = gSceneState;
    s.rssKb = ResidentKb();
    s.heapKb = HeapInUseKb();
    s.held = Held();
    return s;
  }

  void Record(const char* why) {
    const Sample s = Take();
    std::printf("%-6s frame %8ld  loop %3d  %-13s  rss %7ld kB  heap %7ld kB  fds %3d  images %5d  pictures %4d  "
                "sounds %3d  streams %2d  files %d  %6.0f s\n",
                why, s.frame, s.loop, SceneName(s.scene), s.rssKb, s.heapKb, s.held.fds, s.held.images, s.held.pictures,
                s.held.sounds, s.held.streams, s.held.textFiles, Seconds());
    std::fflush(stdout);
  }

  bool Fail(const std::string& what) {
    std::printf("soak: frame %ld, loop %d, scene %d: %s\n", frames_, loop_, gSceneState, what.c_str());
    return false;
  }

  // The point every loop starts from: the title menu taking input.
  bool ReachLoopStart() {
    if (!ToIdleMenu()) return Fail("the title menu was not reached");
    ++loop_;
    loopStarts_.push_back(Take());
    Record("loop");
    return true;
  }

  // Counts a frame the game ran, and samples on every 100,000th.
  void Counted() {
    ++frames_;
    if (frames_ % kPeakEvery == 0) peak_ = Larger(peak_, Held());
    if (frames_ % kSampleEvery == 0) Record("sample");
  }

  // One frame through the real loop, nothing held.
  bool Idle() {
    HeadlessSetPad(0);
    if (!RunFrame()) return false;
    Counted();
    return true;
  }

  // Untouched: the logo and the intro play out and the menu's items slide
  // in until it takes input.
  bool ToIdleMenu() {
    for (int i = 0; i < kSceneFrameLimit && gSceneState != SceneTitleMenu; ++i) {
      if (!Idle()) return false;
    }
    for (int i = 0; i < kSceneFrameLimit && gSceneState == SceneTitleMenu && 6 * gScreenFade - 390 > 0; ++i) {
      if (!Idle()) return false;
    }
    return gSceneState == SceneTitleMenu && gMenuPage == MenuPageTop;
  }

  // Watched without a press (a press ends it), back to the title menu.
  bool WatchDemonstration() {
    while (gSceneState == SceneTitleMenu && !gDemoActive && gSceneFrame <= kDemonstrationWait) {
      if (!Idle()) return false;
    }
    if (!gDemoActive) {
      if (!demonstrationMissingSaid_) {
        std::printf("soak: the demonstration did not start (%s %s): the title stays idle\n", kDemonstrationFile,
                    fs::exists(kDemonstrationFile) ? "was refused" : "is missing");
        demonstrationMissingSaid_ = true;
      }
      return gSceneState == SceneTitleMenu;
    }
    ++demonstrations_;
    for (int i = 0; i < kDemonstrationFrameLimit && gSceneState != SceneTitleMenu; ++i) {
      if (!Idle()) return false;
    }
    return gSceneState == SceneTitleMenu;
  }

  // REPLAY, NORMAL and the list's only file, watched to its end; the game
  // is left at the logo that follows.
  bool WatchRecordedGame() {
    if (recorded_ == nullptr) return true;
    whole_game::ReplayViewing viewing;
    viewing.fastForward = fastForward_;
    viewing.afterFrame = [this] { Counted(); };
    const whole_game::ReplayWatchResult watched = whole_game::WatchReplayFromTitleMenu(DifficultyNormal, 0, viewing);
    if (!watched.failure.empty()) return Fail("the recorded game: " + watched.failure);
    ++replays_;
    if (!watched.endedAfterStage6Tally || watched.score != recorded_->stages[6].score ||
        watched.digest != recorded_->digest) {
      std::ostringstream text;
      text << "the recorded game played back otherwise: " << watched;
      return Fail(text.str());
    }
    return true;
  }

  const long target_;
  const bool fastForward_;
  const whole_game::WholeGameResult* const recorded_;
  const Clock::time_point start_;
  long frames_ = 0;
  int loop_ = 0;
  int demonstrations_ = 0;
  int replays_ = 0;
  bool demonstrationMissingSaid_ = false;
  Holdings peak_;
  std::vector<Sample> loopStarts_;
  std::vector<Holdings> loopPeaks_;
};

}  // namespace

int main(int argc, char** argv) {
  long target = kDefaultFrames;
  bool fastForward = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--fast-forward") == 0) {
      fastForward = true;
    } else {
      char* end = nullptr;
      target = std::strtol(argv[i], &end, 10);
      if (end == argv[i] || *end != '\0' || target <= 0) {
        std::fprintf(stderr, "usage: %s [frames] [--fast-forward]\n", argv[0]);
        return 2;
      }
    }
  }
  whole_game::GameFolder folder(KORVANEX_DATA_ROOT);
  if (!folder.ready()) {
    std::fprintf(stderr, "soak: cannot lay out a scratch folder with %s/data\n", KORVANEX_DATA_ROOT);
    return 1;
  }
  std::printf("soak: %ld frames, %s, in %s\n", target,
              fastForward ? "the recorded game fast-forwarded" : "every frame drawn", folder.path().c_str());
  if (!fs::exists(kDemonstrationFile)) std::printf("soak: the demonstration %s is missing\n", kDemonstrationFile);

  const auto recordStart = std::chrono::steady_clock::now();
  whole_game::WholeGameOptions options;
  options.difficulty = DifficultyNormal;
  options.saveReplay = true;
  const whole_game::WholeGameResult recorded = whole_game::PlayWholeGame(options);
  const double recordSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - recordStart).count();
  const bool haveGame = recorded.reachedGameClear && !recorded.replayFile.empty();
  if (haveGame) {
    std::printf("soak: recorded %s in %.0f s: %d playing frames, score %d\n", recorded.replayFile.c_str(),
                recordSeconds, recorded.stages[6].playingFrames, recorded.stages[6].score);
  } else {
    std::ostringstream text;
    text << recorded;
    std::printf("soak: no whole game was recorded: %s\n", text.str().c_str());
  }

  Soak soak(target, fastForward, haveGame ? &recorded : nullptr);
  bool ran = soak.Boot();
  while (ran && !soak.Done()) ran = soak.RunLoop();
  const bool flat = soak.Report();
  ShutDown();
  return ran && flat && haveGame ? 0 : 1;
}
