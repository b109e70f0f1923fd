// Scratch working folders for the tests, the benches and the tools: made
// fresh under /tmp and removed whole, links and all, without a shell.
// Header-only, so the tools that fly the game outside the test program can
// use it without the test libraries.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// Runs a test body with the working folder set to a given folder.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::filesystem::path& folder) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~WorkingFolder() { std::filesystem::current_path(saved_); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  std::filesystem::path saved_;
};

// A fresh empty folder /tmp/<prefix>_XXXXXX, made on its own.
inline std::string MakeFreshFolder(const std::string& prefix) {
  std::string pattern = "/tmp/" + prefix + "_XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return "";
  return pattern;
}

// A fresh folder for the life of the object, not entered; removed with all
// in it at the end.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix) : path_(MakeFreshFolder(prefix)) {}
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  // Empty when the folder could not be made.
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A fresh temporary folder for the rest of the program; it is removed at
// exit.
inline std::string MakeTempDir() {
  struct Folders {
    std::vector<std::string> dirs;
    ~Folders() {
      std::error_code ec;
      for (const std::string& dir : dirs) std::filesystem::remove_all(dir, ec);
    }
  };
  static Folders folders;
  const std::string dir = MakeFreshFolder("korvanex-test");
  if (dir.empty()) return "/tmp";
  folders.dirs.push_back(dir);
  return dir;
}

// A fresh empty working folder: Enter makes it and moves in, Leave (or the
// destructor) moves back and removes it with all in it. A link inside goes,
// not what it points to.
class FreshWorkingFolder {
 public:
  FreshWorkingFolder() = default;
  ~FreshWorkingFolder() { Leave(); }
  FreshWorkingFolder(const FreshWorkingFolder&) = delete;
  FreshWorkingFolder& operator=(const FreshWorkingFolder&) = delete;

  // False when the folder could not be made or entered.
  bool Enter(const std::string& prefix) {
    Leave();
    dir_ = MakeFreshFolder(prefix);
    if (dir_.empty()) return false;
    std::error_code ec;
    old_ = std::filesystem::current_path(ec);
    std::filesystem::current_path(dir_, ec);
    return !ec;
  }
  // The same, with data/ a link to a data folder; false when any step fails.
  bool EnterWithData(const std::string& prefix, const std::filesystem::path& data) {
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::absolute(data, ec);
    if (ec || !Enter(prefix)) return false;
    std::filesystem::create_directory_symlink(target, "data", ec);
    return !ec;
  }
  void Leave() {
    if (dir_.empty()) return;
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(dir_, ec);
    dir_.clear();
  }
  const std::string& path() const { return dir_; }

 private:
  std::string dir_;
  std::filesystem::path old_;
};

// The game's working folder on the built data, for the object's life: a
// fresh folder holding only data/, a link to dataRoot's. The folders and
// files a boot makes there go with it, not into the build tree.
class BuiltDataFolder {
 public:
  explicit BuiltDataFolder(const std::string& dataRoot)
      : ready_(folder_.EnterWithData("korvanex-built", std::filesystem::path(dataRoot) / "data")) {}
  bool ready() const { return ready_; }

 private:
  FreshWorkingFolder folder_;
  bool ready_;
};
