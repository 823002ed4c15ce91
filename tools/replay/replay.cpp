#include "replay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>

#include "flow/entry.h"
#include "host/headless/headless_host.h"
#include "host/png/png_writer.h"
#include "platform/cp866.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/quit_signals.h"
#include "platform/system.h"
#include "platform/text.h"

namespace zentrik {

namespace {

struct NamedKey {
  std::string_view name;
  std::string_view key;
};

constexpr NamedKey namedKeys[] = {
    {"Up", keyUp},           {"Down", keyDown},           {"Left", keyLeft},
    {"Right", keyRight},     {"Enter", keyEnter},         {"Esc", keyEsc},
    {"Space", keySpace},     {"Backspace", keyBackspace}, {"Tab", {"\t", 1}},
    {"F1", keyF1},           {"F2", {"\0\x3C", 2}},       {"F3", {"\0\x3D", 2}},
    {"F4", {"\0\x3E", 2}},   {"F5", {"\0\x3F", 2}},       {"F6", {"\0\x40", 2}},
    {"F7", {"\0\x41", 2}},   {"F8", {"\0\x42", 2}},       {"F9", {"\0\x43", 2}},
    {"F10", {"\0\x44", 2}},  {"Home", {"\0\x47", 2}},     {"End", {"\0\x4F", 2}},
    {"PgUp", {"\0\x49", 2}}, {"PgDn", {"\0\x51", 2}},     {"Ins", {"\0\x52", 2}},
    {"Del", {"\0\x53", 2}},
};

// Decodes the UTF-8 text into code page 866 bytes; nothing when a character has none.
std::optional<std::string> Cp866FromUtf8(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
    char32_t codePoint = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      codePoint = (codePoint << 6) | (next & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    const int byte = Cp866FromCodePoint(codePoint);
    if (byte < 0) return std::nullopt;
    out.push_back(static_cast<char>(byte));
  }
  return out;
}

// The host the program sees: the headless host, with the script's snapshots taken and
// the watcher called after each of its waits. The picture is unchanged from the start
// of a wait to its end, so what is shown after a wait is what was shown during it.
class ReplayHost final : public Host {
 public:
  ReplayHost(HeadlessHost& headless, const ReplayScript& script, const ReplayOptions& options,
             ReplayResult& result)
      : headless_(headless), options_(options), result_(result), snaps_(script.snaps) {
    std::stable_sort(snaps_.begin(), snaps_.end(), [](const ReplaySnap& a, const ReplaySnap& b) {
      return a.atSeconds < b.atSeconds;
    });
  }

  std::int64_t NowNs() override { return headless_.NowNs(); }
  void SleepUntilNs(std::int64_t timeNs) override {
    headless_.SleepUntilNs(timeNs);
    AfterWait();
  }
  void WaitNextFrame() override {
    headless_.WaitNextFrame();
    AfterWait();
  }
  void IdleForKey(bool pollingOnly) override {
    headless_.IdleForKey(pollingOnly);
    AfterWait();
  }
  // A quit signal (when the program catches them, as the replay tool does) ends the run
  // as a closed window would.
  bool QuitRequested() override { return headless_.QuitRequested() || QuitSignalCaught(); }

  // Snapshots still due when the program has ended show its last picture.
  void TakeRemainingSnaps() {
    while (nextSnap_ < snaps_.size()) TakeSnap(snaps_[nextSnap_++]);
  }

 private:
  void AfterWait() {
    const double now = headless_.NowSeconds();
    while (nextSnap_ < snaps_.size() && snaps_[nextSnap_].atSeconds <= now) {
      TakeSnap(snaps_[nextSnap_++]);
    }
    if (options_.watch) options_.watch(now);
  }

  void TakeSnap(const ReplaySnap& snap) {
    ReplaySnapshot& shot = result_.snapshots.emplace_back();
    shot.atSeconds = snap.atSeconds;
    shot.name = snap.name;
    shot.mode = CurrentMode();
    SnapshotVisible(shot.frame);
    if (!options_.snapDirectory.empty()) {
      const std::string path = options_.snapDirectory + "/" + snap.name;
      if (!WriteSnapshotPng(shot.frame, path)) result_.snapFilesWritten = false;
    }
  }

  HeadlessHost& headless_;
  const ReplayOptions& options_;
  ReplayResult& result_;
  std::vector<ReplaySnap> snaps_;
  std::size_t nextSnap_ = 0;
};

// The virtual clock counts nanoseconds in 64 bits, and the frame arithmetic multiplies
// them by the frame rate: a script time, plus the 30 s that follow the last entry, must
// stay well inside that.
constexpr double maxScriptSeconds = 1e8;  // a little over three years
static_assert((maxScriptSeconds + 30) * 1e9 * framesPerSecond < 9.2e18);

// A finite number of seconds from 0 to maxScriptSeconds; "inf", "nan" and "1e12" are not.
bool ParseSeconds(std::string_view text, double& seconds) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, seconds);
  return ec == std::errc() && ptr == end && std::isfinite(seconds) && seconds >= 0 &&
         seconds <= maxScriptSeconds;
}

double LastEntrySeconds(const ReplayScript& script) {
  double last = 0;
  for (const ReplayKey& key : script.keys) last = std::max(last, key.atSeconds);
  for (const ReplaySnap& snap : script.snaps) last = std::max(last, snap.atSeconds);
  return last;
}

}  // namespace

std::optional<std::string> KeyFromName(std::string_view name) {
  for (const NamedKey& named : namedKeys) {
    if (named.name == name) return std::string(named.key);
  }
  std::optional<std::string> bytes = Cp866FromUtf8(name);
  if (!bytes || bytes->size() != 1) return std::nullopt;
  return bytes;
}

namespace {

// Adds to the script the step of one line: its word (snap, type, quit or a key's name)
// and what follows the word, at `seconds`; false when the line means no step.
bool AddStep(ReplayScript& script, double seconds, const std::string& word,
             const std::string& argument) {
  if (word == "snap" && !argument.empty()) {
    script.snaps.push_back({seconds, argument});
  } else if (word == "type" && !argument.empty()) {
    const std::optional<std::string> bytes = Cp866FromUtf8(argument);
    if (!bytes) return false;
    for (char c : *bytes) script.keys.push_back({seconds, std::string(1, c)});
  } else if (word == "quit" && argument.empty()) {
    script.quitSeconds = seconds;
  } else if (argument.empty()) {
    const std::optional<std::string> key = KeyFromName(word);
    if (!key) return false;
    script.keys.push_back({seconds, *key});
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::optional<ReplayScript> ParseReplayScript(std::string_view text, std::string& error) {
  ReplayScript script;
  std::istringstream lines{std::string(text)};
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    const auto fail = [&] {
      error = "line " + std::to_string(lineNumber) + ": " + line;
      return std::nullopt;
    };
    const std::size_t timeEnd = line.find_first_of(" \t", first);
    if (timeEnd == std::string::npos) return fail();
    double seconds = 0;
    const std::string time = line.substr(first, timeEnd - first);
    if (!ParseSeconds(time, seconds)) {
      error = "line " + std::to_string(lineNumber) + ": the time " + time +
              " is not a number of seconds from 0 to " +
              std::to_string(static_cast<long>(maxScriptSeconds));
      return std::nullopt;
    }
    const std::size_t wordStart = line.find_first_not_of(" \t", timeEnd);
    if (wordStart == std::string::npos) return fail();
    const std::string rest = line.substr(wordStart);
    const std::size_t wordEnd = rest.find_first_of(" \t");
    const std::string word = rest.substr(0, wordEnd);
    const std::string argument =
        wordEnd == std::string::npos ? "" : rest.substr(rest.find_first_not_of(" \t", wordEnd));
    if (!AddStep(script, seconds, word, argument)) return fail();
  }
  return script;
}

bool WriteSnapshotPng(const PresentedFrame& frame, const std::string& path) {
  std::vector<std::uint32_t> rgb(static_cast<std::size_t>(frame.width) * frame.height);
  FrameToRgb(frame, rgb.data());
  return WritePng(path, rgb.data(), frame.width, frame.height);
}

ReplayResult RunReplay(const ReplayScript& script, const ReplayOptions& options) {
  ReplayResult result;
  HeadlessHost headless;
  for (const ReplayKey& key : script.keys) headless.AddKey(key.atSeconds, key.key);
  headless.SetTimeLimit(script.quitSeconds > 0 ? script.quitSeconds
                                               : LastEntrySeconds(script) + 30);
  ReplayHost host(headless, script, options, result);
  {
    MachineScope machine(host);
    SetProgramDirectory(options.programDirectory);
    result.exitStatus = RunProgram();
    result.endSeconds = headless.NowSeconds();
    host.TakeRemainingSnaps();
    result.tones = ToneLog();
    result.finalMode = CurrentMode();
    SnapshotVisible(result.finalFrame);
    if (result.finalMode == Text80) {
      for (int row = 1; row <= 25; ++row) {
        std::string& text = result.finalText.emplace_back();
        for (int column = 1; column <= 80; ++column) {
          text.push_back(static_cast<char>(Text80Cell(row, column).character));
        }
      }
    }
    if (!options.wavPath.empty()) headless.RenderWav(options.wavPath);
  }
  return result;
}

}  // namespace zentrik
