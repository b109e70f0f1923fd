// Shared set-up for tests that drive the real frame loop headless.
#pragma once

#include <filesystem>
#include <string>

// Resets the headless kit, moves into a fresh empty working folder and
// puts the game back into its power-on scene.
void ResetGameForTest();
// A fresh temporary folder; it is removed at exit.
std::string MakeTempDir();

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
