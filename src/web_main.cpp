// Zentrik in a web browser: the game on the browser host, the keyboard from the page's
// key events, the speaker on Web Audio, the level file packed into the page and the
// hall of fame kept in the browser's storage.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "editor/editor.h"
#include "flow/entry.h"
#include "halloffame/hall_table.h"
#include "host/web/page_calls.h"
#include "host/web/page_inputs.h"
#include "host/web/played_set.h"
#include "host/web/speaker.h"
#include "host/web/web_host.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/system.h"
#include "platform/tone.h"

namespace zentrik {
namespace {

// The level file is packed into the page here; the hall of fame lives in the folder
// the game runs in.
constexpr const char* levelFolder = "/data";
constexpr const char* gameFolder = "/game";

// Lives as long as the page: the page's events reach it after the program has ended too.
WebHost host;

BrowserKeyEvent ToBrowserEvent(const EmscriptenKeyboardEvent& event) {
  return {event.key,         event.code,         event.ctrlKey != 0,
          event.altKey != 0, event.metaKey != 0, event.repeat != 0};
}

// Times before the host's start count as its start.
std::int64_t EventTimeNs(const EmscriptenKeyboardEvent& event) {
  const std::int64_t nowNs = host.NowNs();
  if (event.timestamp <= 0) return nowNs;  // a browser that gives no time stamp
  return std::clamp<std::int64_t>(host.PageTimeNs(event.timestamp), 0, nowNs);
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void*) {
  return host.KeyDown(ToBrowserEvent(*event), EventTimeNs(*event)) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* event, void*) {
  host.KeyUp(ToBrowserEvent(*event));
  return EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
  host.KeyboardLost();
  return EM_FALSE;
}

void ListenToThePage() {
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(window, nullptr, EM_TRUE, OnKeyDown);
  emscripten_set_keyup_callback(window, nullptr, EM_TRUE, OnKeyUp);
  emscripten_set_blur_callback(window, nullptr, EM_TRUE, OnBlur);
}

}  // namespace
}  // namespace zentrik

extern "C" {

// The page's timing, for tests and measuring: how many frame waits the game has made,
// the game-clock times (ms) of the first ones, and how late the tone waits returned
// (ms); `count` receives how many there are.
EMSCRIPTEN_KEEPALIVE double zentrik_frame_waits() {
  return static_cast<double>(zentrik::host.FrameWaits());
}

EMSCRIPTEN_KEEPALIVE const double* zentrik_frame_wait_times(int* count) {
  *count = static_cast<int>(zentrik::host.FrameWaitTimesMs().size());
  return zentrik::host.FrameWaitTimesMs().data();
}

EMSCRIPTEN_KEEPALIVE const double* zentrik_sleep_lateness(int* count) {
  *count = static_cast<int>(zentrik::host.SleepLatenessMs().size());
  return zentrik::host.SleepLatenessMs().data();
}

// The page is going away: the scores of a game on its game-over screen, not yet in the
// table, are entered and saved now (the page gets no more turns to do it), and the hall
// of fame goes into the browser's storage. Should the page come back from the browser's
// cache, the game shows the table without entering them again.
EMSCRIPTEN_KEEPALIVE void zentrik_page_hidden() {
  try {
    zentrik::SaveHeldScores();
  } catch (const zentrik::ServiceError& error) {
    std::fprintf(stderr, "zentrik: the scores could not be saved: %s in %s\n", error.Name().c_str(),
                 error.Place().c_str());
  }
  zentrik::host.KeepSavedFiles();
}

// A press of the pointer on the picture, in its pixels (the level editor's mouse and
// touches): `button` 0 is the left button or a touch, 1 the right button.
EMSCRIPTEN_KEEPALIVE void zentrik_pointer_press(int x, int y, int button) {
  zentrik::host.PointerPress(x, y, button == 1);
}

// Another page of the game has changed what the browser keeps.
EMSCRIPTEN_KEEPALIVE void zentrik_storage_changed() { zentrik::host.KeptFilesChanged(); }

// The tone timeline kept so far, three numbers a tone: start (ms), steps, frequency;
// `count` receives how many numbers there are.
EMSCRIPTEN_KEEPALIVE const double* zentrik_tone_timeline(int* count) {
  static std::vector<double> timeline;
  timeline.clear();
  for (const zentrik::ToneRecord& tone : zentrik::ToneLog()) {
    timeline.insert(timeline.end(),
                    {static_cast<double>(tone.startNs) / 1e6, static_cast<double>(tone.steps),
                     static_cast<double>(tone.frequency)});
  }
  *count = static_cast<int>(timeline.size());
  return timeline.data();
}
}

// The page starts the program with no argument; with "--levels FILE", a level set it
// wrote into FILE (a share link's, one of its own), to be played instead of the game's;
// with "--edit FILE", the level editor on one of its sets.
int main(int argc, char** argv) {
  using namespace zentrik;
  mkdir(gameFolder, 0755);
  if (chdir(gameFolder) != 0) return 1;
  InstallMachine(host);
  SetProgramDirectory(levelFolder);
  const std::string_view option = argc == 3 ? argv[1] : "";
  if (option == "--levels" && !PlayLevelSet(argv[2], host)) {
    zentrik_program_ended(2);
    return 2;
  }
  if (option == "--edit") OpenSetForEditing(argv[2], host);
  host.RestoreSavedFiles();
  AttachSpeaker(host);
  ListenToPageInputs(host);  // first: its key listener keeps an input method's keys from the game
  ListenToThePage();
  const int status = option == "--edit" ? RunEditor(argv[2]) : RunProgram();
  host.ProgramEnded();
  zentrik_program_ended(status);
  return status;
}
