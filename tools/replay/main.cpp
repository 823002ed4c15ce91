// zentrik_replay: runs the whole program on the headless host from a key script.
//   zentrik_replay SCRIPT [--wav FILE] [--snaps DIR] [--data DIR]
// Runs in the current directory, which keeps Zentrik.his; snapshots go to --snaps (the
// current directory by default), the sound to --wav (replay.wav by default).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/quit_signals.h"
#include "replay.h"

namespace {

std::string ExecutableDirectory(const char* argv0) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) self = std::filesystem::absolute(argv0);
  return self.parent_path().string();
}

int Usage() {
  std::fputs("usage: zentrik_replay SCRIPT [--wav FILE] [--snaps DIR] [--data DIR]\n", stderr);
  return 2;
}

// The options after the script's name, each with its value; false when one is wrong.
bool ReadOptions(int argc, char** argv, zentrik::ReplayOptions& options) {
  for (int i = 2; i < argc; i += 2) {
    if (i + 1 >= argc) return false;
    const std::string option = argv[i];
    if (option == "--wav") {
      options.wavPath = argv[i + 1];
    } else if (option == "--snaps") {
      options.snapDirectory = argv[i + 1];
    } else if (option == "--data") {
      options.programDirectory = argv[i + 1];
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  zentrik::ReplayOptions options;
  options.programDirectory = ExecutableDirectory(argv[0]);
  options.snapDirectory = ".";
  options.wavPath = "replay.wav";
  if (!ReadOptions(argc, argv, options)) return Usage();
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "zentrik_replay: cannot read %s\n", argv[1]);
    return 2;
  }
  std::stringstream text;
  text << file.rdbuf();
  std::string error;
  const auto script = zentrik::ParseReplayScript(text.str(), error);
  if (!script) {
    std::fprintf(stderr, "zentrik_replay: %s: %s\n", argv[1], error.c_str());
    return 2;
  }
  zentrik::CatchQuitSignals();
  const zentrik::ReplayResult result = zentrik::RunReplay(*script, options);
  std::printf("ended at %.3f s with status %d; %zu snapshots, %zu tones\n", result.endSeconds,
              result.exitStatus, result.snapshots.size(), result.tones.size());
  for (const std::string& row : result.finalText) {
    const auto last = row.find_last_not_of(' ');
    if (last != std::string::npos) std::printf("| %s\n", row.substr(0, last + 1).c_str());
  }
  if (!result.snapFilesWritten) {
    std::fputs("zentrik_replay: a snapshot could not be written\n", stderr);
    return 1;
  }
  return result.exitStatus;
}
