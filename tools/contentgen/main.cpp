// contentgen: writes the game's whole data/ tree from the sources in
// content/, checks a tree against them, and draws contact sheets.
//
//   contentgen generate --content DIR --root DIR [--only TEXT] [--stamp FILE]
//   contentgen verify   --content DIR --root DIR
//   contentgen contact  --content DIR --root DIR --out DIR [--only TEXT] [--tile N]
//   contentgen zoom     --content DIR --root DIR --out FILE.png --only PATH [--tile SCALE]
//
// --root is the folder that holds data/. Every output depends only on the
// sources, so two runs write the same bytes.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "art.h"
#include "content.h"
#include "formats.h"
#include "manifest.h"
#include "synth.h"

namespace {

// Parsed command line. tile defaults to 240; it is the thumbnail size for contact and the scale
// for zoom.
struct Options {
  std::string mode, content, root, out, only, stamp;
  int tile = 240;
};

// Returns false, and main then prints usage, when no mode is given, an option is unknown or lacks
// its value, or --content or --root is missing. The mode itself is checked only in main.
bool ParseArgs(int argc, char** argv, Options& o) {
  if (argc < 2) return false;
  o.mode = argv[1];
  for (int i = 2; i < argc; i++) {
    const std::string a = argv[i];
    auto next = [&](std::string& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    // Created fresh for each argument, so o.tile changes only on a --tile argument. A non-number
    // reads as 0 and is raised to 1.
    std::string tile;
    if (a == "--content" ? !next(o.content) : a == "--root" ? !next(o.root) : a == "--out" ? !next(o.out)
        : a == "--only"  ? !next(o.only)
        : a == "--stamp" ? !next(o.stamp)
        : a == "--tile"  ? !next(tile)
                         : true) {
      std::fprintf(stderr, "contentgen: bad argument %s\n", a.c_str());
      return false;
    }
    if (!tile.empty()) o.tile = std::max(1, std::atoi(tile.c_str()));
  }
  return !o.content.empty() && !o.root.empty();
}

void Usage() {
  std::fprintf(stderr,
               "usage: contentgen generate --content DIR --root DIR [--only TEXT] [--stamp FILE]\n"
               "       contentgen verify   --content DIR --root DIR\n"
               "       contentgen contact  --content DIR --root DIR --out DIR [--only TEXT] [--tile N]\n"
               "       contentgen zoom     --content DIR --root DIR --out FILE.png --only PATH [--tile SCALE]\n");
}

// Runs jobs 0..count-1 on all cores; each returns its error text ("" = fine).
template <typename Fn>
std::vector<std::string> RunParallel(size_t count, Fn fn) {
  // Each job writes only its own errors[i], so results come back in job order without a lock. The
  // atomic counter hands every index to exactly one worker.
  std::vector<std::string> errors(count);
  std::atomic<size_t> next{0};
  // hardware_concurrency may report 0; at least one worker always runs.
  unsigned workers = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < workers; w++)
    pool.emplace_back([&] {
      for (size_t i; (i = next.fetch_add(1)) < count;) errors[i] = fn(i);
    });
  for (auto& t : pool) t.join();
  return errors;
}

// Builds one job per wanted output, with labels[i] naming the file for jobs[i]. The jobs hold
// references to o and to entries of set, which stay alive until RunParallel has joined every
// thread.
int Generate(const Options& o, const ContentSet& set) {
  std::vector<std::string> labels;
  std::vector<std::function<std::string()>> jobs;
  // --only matches any substring of the data path, so "music" selects every tune.
  auto wanted = [&](const std::string& path) { return o.only.empty() || path.find(o.only) != std::string::npos; };
  for (const ImageEntry& e : set.images) {
    if (!wanted(e.path)) continue;
    labels.push_back(e.path);
    jobs.push_back([&o, &e]() -> std::string {
      Image im;
      bool keepAlpha = false;
      std::string error;
      if (!DrawEntry(e, im, keepAlpha, error)) return error;
      if (!WriteImageFile(o.root + "/" + e.path, im, keepAlpha)) return "cannot write";
      return "";
    });
  }
  for (const SoundEntry& s : set.sounds) {
    if (!wanted(s.path)) continue;
    labels.push_back(s.path);
    jobs.push_back([&o, &s]() -> std::string {
      std::vector<float> samples;
      std::string error;
      if (!RenderEffect(s.spec, samples, error)) return error;
      if (!WriteWav(o.root + "/" + s.path, ToPcm16(samples, 0.85f), kSampleRate, 1)) return "cannot write";
      return "";
    });
  }
  for (const MusicEntry& m : set.music) {
    if (!wanted(m.path)) continue;
    labels.push_back(m.path);
    jobs.push_back([&o, &m]() -> std::string {
      std::vector<float> samples;
      bool once = false;
      std::string error;
      if (!RenderMusic(m.source, samples, once, error)) return m.sourcePath + ": " + error;
      // Normalises the peak to 0.8, so a peak of 0.4 doubles every sample. Starting at 1e-6 keeps
      // silence from dividing by zero.
      float top = 1e-6f;
      for (float v : samples) top = std::max(top, std::fabs(v));
      for (float& v : samples) v *= 0.8f / top;
      // The serial comes from the output path, so a rerun writes the same bytes.
      if (!WriteOgg(o.root + "/" + m.path, samples, kSampleRate, 0.1f, HashString(m.path))) return "cannot write";
      return "";
    });
  }
  if (wanted(kEndingTextPath)) {
    labels.push_back(kEndingTextPath);
    jobs.push_back([&o, &set]() -> std::string { return WriteEndingText(o.root + "/" + kEndingTextPath, set.endingText); });
  }
  const auto errors = RunParallel(jobs.size(), [&](size_t i) { return jobs[i](); });
  int failures = 0;
  for (size_t i = 0; i < errors.size(); i++)
    if (!errors[i].empty()) {
      std::fprintf(stderr, "contentgen: %s: %s\n", labels[i].c_str(), errors[i].c_str());
      failures++;
    }
  // Every error is printed before returning 1, and the stamp is left untouched on failure.
  if (failures) return 1;
  std::printf("contentgen: wrote %zu files under %s/data\n", jobs.size(), o.root.c_str());
  if (!o.stamp.empty()) {
    // Mode "w" creates or empties the stamp, marking a run in which every job succeeded.
    FILE* f = std::fopen(o.stamp.c_str(), "w");
    if (f) std::fclose(f);
  }
  return 0;
}

int Verify(const Options& o, const ContentSet& set) {
  const auto problems = VerifyTree(o.root, set);
  for (const std::string& p : problems) std::printf("%s\n", p.c_str());
  // The extra 1 is the ending text.
  const size_t files = set.images.size() + set.sounds.size() + set.music.size() + 1;
  std::printf("contentgen verify: %zu files checked, %zu problems\n", files, problems.size());
  return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, o)) {
    Usage();
    return 2;
  }
  ContentSet set;
  std::string error;
  // Every mode loads the sources first, zoom included, so a content folder that fails to load
  // stops all modes.
  if (!LoadContentSet(o.content, set, error)) {
    std::fprintf(stderr, "contentgen: %s\n", error.c_str());
    return 1;
  }
  if (o.mode == "generate") return Generate(o, set);
  if (o.mode == "verify") return Verify(o, set);
  // contact or zoom without their required options fall through to usage and exit 2.
  if (o.mode == "contact" && !o.out.empty()) return WriteContactSheets(o.root, o.out, set, o.only, o.tile) ? 0 : 1;
  if (o.mode == "zoom" && !o.out.empty() && !o.only.empty()) {
    // One picture blown up (the --tile value is the scale) for a close look.
    DecodedImage d;
    if (!ReadImageFile(o.root + "/" + o.only, d, error)) {
      std::fprintf(stderr, "contentgen: %s: %s\n", o.only.c_str(), error.c_str());
      return 1;
    }
    // The default tile of 240 clamps to 16.
    const int scale = std::clamp(o.tile, 1, 16);
    const Image im = ToImage(d);
    Image big(im.w * scale, im.h * scale);
    for (int y = 0; y < big.h; y++)
      for (int x = 0; x < big.w; x++) {
        big.at(x, y) = ((x / 8 + y / 8) % 2) ? Colour(0x303438) : Colour(0x383c40);
        // Nearest neighbour: output pixel (x, y) takes im at (x / scale, y / scale), blended over
        // an 8-pixel checker. At scale 4 each source pixel fills a 4x4 block.
        Blend(big, x, y, im.at(x / scale, y / scale));
      }
    // Written without alpha, so transparent areas show only the checker. The extension of --out
    // picks PNG or BMP.
    return WriteImageFile(o.out, big, false) ? 0 : 1;
  }
  Usage();
  return 2;
}
