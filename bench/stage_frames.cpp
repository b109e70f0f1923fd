// What a stage frame costs. Flies each stage headless as the stage runs of
// the tests do (hard, from the first checkpoint, the shot held, the ship put
// back into the view and revived every frame), but draws every frame, and
// prints per stage the frame count and the mean, 99th percentile and worst
// frame time, split into update (the stage logic), draw (the drawing
// passes) and present (presenting and clearing the back buffer), and which
// frames (counted from the first timed one) were the five slowest. The last
// column is the mean frame over the time of one full-screen 640x480 copy
// measured in the same run: no software renderer draws a frame faster.
//
// Usage: stage_frames [--check] [--runs N] [--redraw FIRST-LAST] [stage ...]
// (stages 1 to 7, all by default)
// --check also prints a digest of every drawn picture and of the game state
// per stage, so that two builds can be shown to draw and play the same.
// --runs flies the stages N times, each time in a child process started
// from the same state, and counts each frame at its fastest: on a machine
// whose speed comes and goes (a shared virtual one), the worst frames of a
// single run are mostly the machine's.
// --redraw draws each frame from FIRST to LAST (as the slowest are counted)
// 50 times more, untimed, so that a profiler sees mostly those frames.
// Drawing again may move what the drawing keeps (its turned copies), so
// digests taken with it are not to be compared.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "core/game_state.h"
#include "core/input.h"
#include "core/power_on.h"
#include "core/sound.h"
#include "draw/stage_draw.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "engine/weapons.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "shell/frame_loop.h"
#include "shell/power_on.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/stage_load.h"
#include "tests/support/state_digest.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kScreenPixels = 640 * 480;
// A stage not cleared by then stops there; stage 6 waits out its walkers'
// holds of the scroll, so it has more frames.
constexpr int kMaxFrames = 20000;
constexpr int kStage6Frames = 40000;
constexpr int kEndingFrames = 2600;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The floor: one plain copy of a whole 640x480 ARGB picture.
double FullScreenCopyMs() {
  std::vector<uint32_t> from(kScreenPixels), to(kScreenPixels);
  for (int i = 0; i < kScreenPixels; ++i) from[static_cast<size_t>(i)] = static_cast<uint32_t>(i * 2654435761u);
  constexpr int kCopies = 2000;
  for (int i = 0; i < 100; ++i) std::memcpy(to.data(), from.data(), kScreenPixels * sizeof(uint32_t));
  const auto start = Clock::now();
  for (int i = 0; i < kCopies; ++i) {
    from[static_cast<size_t>(i)] ^= to[static_cast<size_t>(kScreenPixels - 1 - i)];  // keeps the copies live
    std::memcpy(to.data(), from.data(), kScreenPixels * sizeof(uint32_t));
  }
  return MillisecondsSince(start) / kCopies;
}

struct Series {
  std::vector<double> ms;
  double Mean() const {
    double sum = 0;
    for (double v : ms) sum += v;
    return ms.empty() ? 0 : sum / static_cast<double>(ms.size());
  }
  double Percentile(double p) const {
    if (ms.empty()) return 0;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const size_t at = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[at];
  }
  double Worst() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
  // The indices of the slowest frames, slowest first.
  std::vector<size_t> Slowest(size_t count) const {
    std::vector<size_t> order(ms.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    count = std::min(count, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<ptrdiff_t>(count), order.end(),
                      [this](size_t a, size_t b) { return ms[a] > ms[b] || (ms[a] == ms[b] && a < b); });
    order.resize(count);
    return order;
  }
};

struct StageResult {
  Series frame, update, draw, present;
  StateDigest pixels, state;
};

// One stage frame as RunFrame runs it, in three timed pieces. The logic runs
// with the drawing held back by the fast-forward counter; the same pass then
// draws with it released, so the picture shows the counters one frame on.
void RunTimedStageFrame(StageResult& r, bool check) {
  const auto start = Clock::now();
  if (!BeginFrame()) return;
  const double begin = MillisecondsSince(start);

  const auto updateStart = Clock::now();
  ClearSoundEffectRequests();
  gFastForward = 1;
  gFrameSkipCounter = 0;
  RunStageFrame();
  gFastForward = 0;
  gFrameSkipCounter = 0;
  PlayRequestedSoundEffects();
  const double update = MillisecondsSince(updateStart);

  const auto drawStart = Clock::now();
  DrawStageFrame();
  const double draw = MillisecondsSince(drawStart);
  if (check) r.pixels.MixWords(HeadlessBackBuffer(), kScreenPixels);

  const auto presentStart = Clock::now();
  PumpWindowMessages();
  PresentFrame();
  SelectDrawTarget(-2);
  ClearWholeDrawTarget();
  const double present = begin + MillisecondsSince(presentStart);

  r.update.ms.push_back(update);
  r.draw.ms.push_back(draw);
  r.present.ms.push_back(present);
  r.frame.ms.push_back(update + draw + present);
  if (check) MixLiveRecords(r.state);
}

struct FrameRange {
  long first = -1, last = -1;
};

StageResult FlyStage(int stage, bool check, FrameRange redraw) {
  StageResult r;
  HeadlessReset();
  HeadlessSeedRandom(static_cast<uint64_t>(stage));  // the same shakes in every run
  // The start values the boot reads its files over; the rest, the random
  // sequence among it, goes on from the stages flown before.
  ResetGameStateAtPowerOn();
  ResetInputAtPowerOn();
  ResetSoundAtPowerOn();
  ResetResourcesAtPowerOn();
  ResetStageResourcesAtPowerOn();
  ResetTitleMenuAtPowerOn();
  if (!StartUp()) return r;
  RunFrame();  // boot
  gCredits = 9;
  StartStage({.stage = static_cast<short>(stage), .difficulty = DifficultyHard, .lives = std::nullopt});
  HeadlessSetPad(1 << gPadButtonOfAction[ActionShot]);
  const int limit = stage == 7 ? kEndingFrames : stage == 6 ? kStage6Frames : kMaxFrames;
  for (int frame = 0; frame < limit && gSceneState == ScenePlaying; ++frame) {
    if (gStageFrame >= 0 && stage != 7) {
      gPlayerX = -gScreenOffsetX + 160;
      gPlayerY = -gScreenOffsetY + 200;
    }
    RunTimedStageFrame(r, check);
    if (frame >= redraw.first && frame <= redraw.last) {
      for (int again = 0; again < 50; ++again) {
        DrawStageFrame();
        ClearWholeDrawTarget();
      }
    }
    gDeathTimer = 0;
    gLives = 3;
    if (stage != 7 && gCameraRight >= gMapWidth * 40.0) break;
  }
  HeadlessSetPad(0);
  ShutDown();
  return r;
}

// ---- several runs ----

// Moves all of bytes through fd with io (read or write); false on an error
// or an early end.
template <typename Io, typename Byte>
bool MoveAll(Io io, int fd, Byte* p, size_t bytes) {
  while (bytes > 0) {
    const ssize_t n = io(fd, p, bytes);
    if (n <= 0) return false;
    p += n;
    bytes -= static_cast<size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, const void* data, size_t bytes) {
  return MoveAll(write, fd, static_cast<const char*>(data), bytes);
}

bool ReadAll(int fd, void* data, size_t bytes) { return MoveAll(read, fd, static_cast<char*>(data), bytes); }

bool WriteResult(int fd, const StageResult& r) {
  const uint64_t frames = r.frame.ms.size();
  bool ok = WriteAll(fd, &frames, sizeof frames);
  for (const Series* s : {&r.frame, &r.update, &r.draw, &r.present}) {
    ok = ok && WriteAll(fd, s->ms.data(), frames * sizeof(double));
  }
  return ok && WriteAll(fd, &r.pixels.h, sizeof r.pixels.h) && WriteAll(fd, &r.state.h, sizeof r.state.h);
}

bool ReadResult(int fd, StageResult& r) {
  uint64_t frames = 0;
  if (!ReadAll(fd, &frames, sizeof frames) || frames > (uint64_t{1} << 24)) return false;
  for (Series* s : {&r.frame, &r.update, &r.draw, &r.present}) {
    s->ms.resize(frames);
    if (!ReadAll(fd, s->ms.data(), frames * sizeof(double))) return false;
  }
  return ReadAll(fd, &r.pixels.h, sizeof r.pixels.h) && ReadAll(fd, &r.state.h, sizeof r.state.h);
}

// Flies the stages in a child process, which hands the results back
// through a pipe; false when it failed.
bool FlyInChild(const std::vector<int>& stages, bool check, FrameRange redraw, std::vector<StageResult>& results) {
  int ends[2];
  if (pipe(ends) != 0) return false;
  std::fflush(stdout);
  const pid_t child = fork();
  if (child < 0) {
    close(ends[0]);
    close(ends[1]);
    return false;
  }
  if (child == 0) {
    close(ends[0]);
    bool ok = true;
    for (int stage : stages) ok = ok && WriteResult(ends[1], FlyStage(stage, check, redraw));
    close(ends[1]);
    _exit(ok ? 0 : 1);
  }
  close(ends[1]);
  results.assign(stages.size(), StageResult());
  bool ok = true;
  for (StageResult& r : results) ok = ok && ReadResult(ends[0], r);
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Keeps each frame's fastest times of two runs of a stage; false when they
// did not play alike.
bool KeepFastest(StageResult& r, const StageResult& again) {
  if (again.frame.ms.size() != r.frame.ms.size() || again.state.h != r.state.h || again.pixels.h != r.pixels.h) {
    return false;
  }
  for (size_t i = 0; i < r.frame.ms.size(); ++i) {
    r.frame.ms[i] = std::min(r.frame.ms[i], again.frame.ms[i]);
    r.update.ms[i] = std::min(r.update.ms[i], again.update.ms[i]);
    r.draw.ms[i] = std::min(r.draw.ms[i], again.draw.ms[i]);
    r.present.ms[i] = std::min(r.present.ms[i], again.present.ms[i]);
  }
  return true;
}

void PrintRow(const char* name, const Series& s) {
  std::printf("  %-8s mean %7.3f ms   p99 %7.3f ms   worst %7.3f ms\n", name, s.Mean(), s.Percentile(0.99),
              s.Worst());
}

}  // namespace

int main(int argc, char** argv) {
  bool check = false;
  int runs = 1;
  FrameRange redraw;
  std::vector<int> stages;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--check") == 0) {
      check = true;
    } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::atoi(argv[++i]);
      if (runs < 1 || runs > 100) {
        std::fprintf(stderr, "%s: --runs wants 1 to 100\n", argv[0]);
        return 2;
      }
    } else if (std::strcmp(argv[i], "--redraw") == 0 && i + 1 < argc) {
      ++i;
      if (std::sscanf(argv[i], "%ld-%ld", &redraw.first, &redraw.last) != 2 || redraw.first < 0 ||
          redraw.last < redraw.first) {
        std::fprintf(stderr, "%s: --redraw wants FIRST-LAST frames\n", argv[0]);
        return 2;
      }
    } else {
      const int stage = std::atoi(argv[i]);
      if (stage < 1 || stage > 7) {
        std::fprintf(stderr, "usage: %s [--check] [--runs N] [--redraw FIRST-LAST] [stage 1-7 ...]\n", argv[0]);
        return 2;
      }
      stages.push_back(stage);
    }
  }
  if (stages.empty()) stages = {1, 2, 3, 4, 5, 6, 7};
  // A scratch folder on the built data: what the boot makes or saves goes
  // with it, not into the build tree.
  const BuiltDataFolder folder(KORVANEX_DATA_ROOT);
  if (!folder.ready()) {
    std::fprintf(stderr, "stage_frames: cannot lay out a scratch folder with %s/data\n", KORVANEX_DATA_ROOT);
    return 1;
  }

  const double copyMs = FullScreenCopyMs();
  std::printf("stage_frames: hard, shot held, every frame drawn; one full-screen copy %.4f ms\n", copyMs);
  std::vector<StageResult> results;
  if (runs > 1) {
    std::printf("each frame at its fastest of %d runs\n", runs);
    // The digests tell whether the runs played alike, so they are always taken.
    const bool digests = true;
    for (int run = 0; run < runs; ++run) {
      std::vector<StageResult> again;
      if (!FlyInChild(stages, digests, redraw, again)) {
        std::fprintf(stderr, "stage_frames: run %d failed\n", run + 1);
        return 1;
      }
      if (run == 0) {
        results = std::move(again);
        continue;
      }
      for (size_t k = 0; k < stages.size(); ++k) {
        if (!KeepFastest(results[k], again[k])) {
          std::fprintf(stderr, "stage_frames: stage %d played otherwise in run %d\n", stages[k], run + 1);
          return 1;
        }
      }
    }
  }
  for (size_t k = 0; k < stages.size(); ++k) {
    const int stage = stages[k];
    if (runs == 1) results.push_back(FlyStage(stage, check, redraw));
    const StageResult& r = results[k];
    const double mean = r.frame.Mean();
    std::printf("stage %d: %zu frames, mean %.3f ms, p99 %.3f ms, worst %.3f ms, mean = %.1f full-screen copies\n",
                stage, r.frame.ms.size(), mean, r.frame.Percentile(0.99), r.frame.Worst(),
                copyMs > 0 ? mean / copyMs : 0.0);
    PrintRow("update", r.update);
    PrintRow("draw", r.draw);
    PrintRow("present", r.present);
    std::printf("  slowest ");
    for (size_t at : r.frame.Slowest(5)) std::printf("  frame %zu %.3f ms", at, r.frame.ms[at]);
    std::printf("\n");
    if (check) {
      std::printf("  digest   pixels %016llx   state %016llx\n", static_cast<unsigned long long>(r.pixels.h),
                  static_cast<unsigned long long>(r.state.h));
    }
    std::fflush(stdout);
  }
  return 0;
}
