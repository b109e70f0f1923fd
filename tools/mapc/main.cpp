// mapc: compiles a stage's map source into its FMF files, checks a source,
// or shows a stage's FMF files in the source form.
//
//   mapc compile SOURCE DATA_FOLDER     writes DATA_FOLDER/map/stageN_1/...
//   mapc check SOURCE
//   mapc decompile DATA_FOLDER STAGE [STAGE...]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/mapc/map_compile.h"
#include "tools/mapc/map_decompile.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: mapc compile SOURCE DATA_FOLDER\n"
               "       mapc check SOURCE\n"
               "       mapc decompile DATA_FOLDER STAGE [STAGE...]\n");
  return 2;
}

bool ReadText(const char* path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

int Compile(const char* source, const char* dataFolder) {
  std::string text;
  if (!ReadText(source, &text)) {
    std::fprintf(stderr, "%s: cannot be read\n", source);
    return 1;
  }
  StageMapSet maps;
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
  const bool compiled = CompileMapSource(text, source, &maps, &errors, &warnings);
  for (const std::string& w : warnings) std::fprintf(stderr, "%s\n", w.c_str());
  if (!compiled) {
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    return 1;
  }
  for (const std::string& w : StagePlacementWarnings(maps, source)) std::fprintf(stderr, "%s\n", w.c_str());
  if (dataFolder == nullptr) return 0;
  std::string error;
  if (!WriteStageMaps(maps, dataFolder, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}

int Decompile(const char* dataFolder, int stageCount, char** stageArgs) {
  std::vector<int> stages;
  for (int i = 0; i < stageCount; ++i) {
    const int stage = std::atoi(stageArgs[i]);
    if (stage < 1 || stage > 7) return Usage();
    stages.push_back(stage);
  }
  StageMapSet maps;
  std::string error;
  std::string text;
  if (!ReadStageMaps(dataFolder, stages, &maps, &error) || !WriteMapSource(maps, &text, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "compile" && argc == 4) return Compile(argv[2], argv[3]);
  if (command == "check" && argc == 3) return Compile(argv[2], nullptr);
  if (command == "decompile" && argc >= 4) return Decompile(argv[2], argc - 3, argv + 3);
  return Usage();
}
