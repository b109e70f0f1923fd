// Shared set-up for tests that drive the real frame loop headless.
#pragma once

#include <filesystem>
#include <string>

// Every test starts from the headless kit's reset and the game's own
// ResetAtPowerOn (shell/lifetimes.h), whatever ran before. This does the
// same within a test, then moves into a fresh empty working folder.
void ResetGameForTest();
// A fresh temporary folder; it is removed at exit.
std::string MakeTempDir();
// Compiles a map source into data/map/ for every stage it names; a failure
// is a fatal test failure (check with ASSERT_NO_FATAL_FAILURE).
void InstallStageMaps(const std::string& source, const std::string& name);
// The same for one of the test maps of content/maps/.
void InstallContentMap(const char* file);
// A whole file as text; empty when it cannot be read.
std::string FileText(const char* path);
// The scene tests' pad layout, with no button counted.
void UseTestPadButtons();
// For a scene driven one frame at a time: only the action's button is
// pressed this frame (-1: none).
void PressOnly(int action);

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

// A fresh empty working folder for one test: Enter makes it and moves in,
// Leave (or the destructor) moves back and removes it.
class FreshWorkingFolder {
 public:
  FreshWorkingFolder() = default;
  ~FreshWorkingFolder() { Leave(); }
  FreshWorkingFolder(const FreshWorkingFolder&) = delete;
  FreshWorkingFolder& operator=(const FreshWorkingFolder&) = delete;
  // False when the folder could not be made or entered.
  bool Enter(const std::string& prefix);
  void Leave();

 private:
  std::string dir_;
  std::filesystem::path old_;
};
