#pragma once
// Whole-program replay on the headless host: the program runs from its entry in virtual
// time with keys from a script, and the screen is captured at the moments the script
// names. Used by the replay tool and by the end-to-end tests.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/tone.h"

namespace zentrik {

struct ReplayKey {
  double atSeconds = 0;
  std::string key;  // a key string: one character byte, or byte 0 and a scan code
};

struct ReplaySnap {
  double atSeconds = 0;
  std::string name;  // the PNG file name
};

// A key script, one entry a line:
//   <seconds> <key>          Up Down Left Right Enter Esc Backspace Space Tab F1..F10,
//                            or one character (UTF-8, turned into code page 866)
//   <seconds> type <text>    every character of the text at that moment, in order
//   <seconds> snap <file>    a PNG of the visible screen at that moment
//   <seconds> quit           the run ends there (as a closed window would end it)
// Blank lines and lines starting with '#' are ignored. A time is a finite number of
// seconds from 0 to 100000000 (what the virtual clock can count); any other is refused.
struct ReplayScript {
  std::vector<ReplayKey> keys;
  std::vector<ReplaySnap> snaps;
  double quitSeconds = 0;  // 0: 30 s after the last entry
};

// The key string of a key name ("Up", "Enter", "Ж"); nothing for an unknown name.
std::optional<std::string> KeyFromName(std::string_view name);
// Parses a script; on a bad line, nothing, with the line's number and text in `error`.
std::optional<ReplayScript> ParseReplayScript(std::string_view text, std::string& error);

struct ReplaySnapshot {
  double atSeconds = 0;
  std::string name;
  ScreenMode mode = Text80;
  PresentedFrame frame;
};

struct ReplayOptions {
  // Where Zentrik.dat is looked for when the current directory has none.
  std::string programDirectory;
  // Folder for the snapshots' PNG files; empty: kept in memory only.
  std::string snapDirectory;
  // The sound of the whole run as a WAV file; empty: none.
  std::string wavPath;
  // Called after every wait of the program (a tone, a frame, an empty key read), with
  // the virtual time; the machine may be inspected (what the screen shows right now).
  std::function<void(double seconds)> watch;
};

struct ReplayResult {
  int exitStatus = 0;
  double endSeconds = 0;
  std::vector<ReplaySnapshot> snapshots;
  std::vector<ToneRecord> tones;
  ScreenMode finalMode = Text80;
  PresentedFrame finalFrame;
  // The 25 rows of the Text80 screen at the end (code page 866 bytes), when the program
  // ended in that mode.
  std::vector<std::string> finalText;
  bool snapFilesWritten = true;
};

// Runs the program in the current directory (Zentrik.his is read and written there).
ReplayResult RunReplay(const ReplayScript& script, const ReplayOptions& options);

// Writes a snapshot's picture as a PNG file.
bool WriteSnapshotPng(const PresentedFrame& frame, const std::string& path);

}  // namespace zentrik
