// zentrik_hostcost: runs the game on the SDL host, under the current display and sound
// server, through a fixed key script (about two minutes), and prints for each screen the
// processor time of this process and of any watched process (the sound server, the X
// server), the wake-ups of all its threads (voluntary context switches), the frame
// ticks, presents and changed pictures per second, and the random numbers drawn (at the
// game-over screen's sprinkle, two a dot); with --syscalls the system calls per second
// too (a traced run, whose other figures are not the game's own); with --pad an SDL
// virtual gamepad is plugged in as the game starts and stays idle; then the
// key-to-picture latency in the main menu, the length of 200 palette settings on the
// real clock (measured once before the game starts), the ball's time per pixel, the
// scheduling the game thread was granted and the speaker's openings. "tick late" is how
// long after its time a frame tick began, mean/worst. --sound writes what the run's
// tones should sound like (for tools/hostcost/listen.sh).
//   zentrik_hostcost [--syscalls] [--pad] [--sound FILE] [--watch NAME=PID]...
// The keys are pushed into SDL's event queue as a keyboard would deliver them.
#include <SDL.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "counters.h"
#include "flow/entry.h"
#include "host/sdl/presenter.h"
#include "host/sdl/sdl_program.h"
#include "host/sdl/thread_priority.h"
#include "platform/display.h"
#include "platform/machine.h"
#include "platform/system.h"
#include "platform/tone.h"
#include "syscall_counter.h"

namespace zentrik {
namespace {

SyscallCounter syscalls;
bool countingSyscalls = false;
bool withPad = false;
const char* soundPath = nullptr;

// An SDL virtual gamepad, plugged into the game's controller subsystem, left idle.
void PlugInPad() {
  while (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  SDL_VirtualJoystickDesc pad{};
  pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  pad.naxes = SDL_CONTROLLER_AXIS_MAX;
  pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  pad.name = "zentrik_hostcost idle pad";
  if (SDL_JoystickAttachVirtualEx(&pad) < 0) {
    std::fprintf(stderr, "zentrik_hostcost: no virtual pad: %s\n", SDL_GetError());
  }
}

struct Watched {
  std::string name;
  int pid;
};

// --- What the game thread reports ------------------------------------------------------

struct GameSide {
  std::mutex mutex;
  std::condition_variable started;
  bool running = false;
  bool ended = false;            // the program has returned: the script stops
  std::int64_t startNs = 0;      // monotonic time the program entry began
  std::int64_t startGameNs = 0;  // the game clock's time then
  double paletteSeconds = 0;
  std::string scheduling;
};
GameSide gameSide;

// The game thread: 200 palette settings on a black screen, timed from a frame tick, then
// the program.
int MeasuredProgram() {
  if (soundPath != nullptr) SetToneLogLimit(SIZE_MAX);  // every tone, for --sound
  SetScreen(Graphics16, 0, 0);
  // From a frame tick on the grid: the main loop's first tick comes when it starts.
  for (int n = 0; n < 3; ++n) SetPaletteEntry(0, 0);
  const std::int64_t before = MonotonicNs();
  for (int n = 0; n < 200; ++n) SetPaletteEntry(0, 0);
  const std::int64_t after = MonotonicNs();
  ResetDisplay();  // the system's text screen again, as the program expects to find it
  {
    std::lock_guard lock(gameSide.mutex);
    gameSide.paletteSeconds = static_cast<double>(after - before) * 1e-9;
    gameSide.scheduling = ThreadSchedulingText();
    gameSide.startNs = MonotonicNs();
    gameSide.startGameNs = CurrentHost().NowNs();
    gameSide.running = true;
  }
  gameSide.started.notify_all();
  return RunProgram();
}

// --- Keys ---------------------------------------------------------------------------------

void PushKey(SDL_Scancode scancode, const char* text) {
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.state = SDL_PRESSED;
  down.key.keysym.scancode = scancode;
  SDL_PushEvent(&down);
  if (text != nullptr) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::strncpy(typed.text.text, text, sizeof typed.text.text - 1);
    SDL_PushEvent(&typed);
  }
  SDL_Event up = down;
  up.type = SDL_KEYUP;
  up.key.state = SDL_RELEASED;
  SDL_PushEvent(&up);
  // A keyboard's keys come on the display connection, which wakes the main loop between
  // its ticks; events pushed from this thread do not.
  WakeSdlMainLoop();
}

// --- Measurements -------------------------------------------------------------------------

struct Sample {
  std::int64_t wallNs, ownNs, scriptNs;
  std::vector<std::int64_t> watchedNs;
  std::uint64_t ticks, skipped, presents, pictures;
  std::int64_t tickLatenessNs;
  std::int64_t wakeUps, scriptWakeUps;
  std::uint64_t syscalls, randomDraws;
};

Sample TakeSample(const std::vector<Watched>& watched) {
  const PresentationCounts& counts = PresentationStatistics();
  Sample s{MonotonicNs(),
           ClockNs(CLOCK_PROCESS_CPUTIME_ID),
           ClockNs(CLOCK_THREAD_CPUTIME_ID),
           {},
           counts.ticks.load(),
           counts.skippedTicks.load(),
           counts.presents.load(),
           counts.pictures.load(),
           counts.tickLatenessNs.load(),
           WakeUps(RUSAGE_SELF),
           WakeUps(RUSAGE_THREAD),
           syscalls.Count(),
           RandomDrawCount()};
  for (const Watched& w : watched) s.watchedNs.push_back(ProcessCpuNs(w.pid));
  return s;
}

struct ScreenRow {
  std::string screen;
  double seconds, ownPercent;
  std::vector<double> watchedPercent;
  double ticksPerSecond, presentsPerSecond, picturesPerSecond;
  std::uint64_t skipped;
  double meanTickLateMs, worstTickLateMs;
  double msPerPixel;  // the ball's, where the screen has one
  double wakeUpsPerSecond, syscallsPerSecond, drawsPerSecond;
};

ScreenRow Compare(const std::string& screen, const Sample& a, const Sample& b) {
  const double seconds = static_cast<double>(b.wallNs - a.wallNs) * 1e-9;
  const auto percent = [&](std::int64_t ns) {
    return 100.0 * static_cast<double>(ns) * 1e-9 / seconds;
  };
  ScreenRow row{
      screen,
      seconds,
      percent((b.ownNs - a.ownNs) - (b.scriptNs - a.scriptNs)),
      {},
      static_cast<double>(b.ticks - a.ticks) / seconds,
      static_cast<double>(b.presents - a.presents) / seconds,
      static_cast<double>(b.pictures - a.pictures) / seconds,
      b.skipped - a.skipped,
      b.ticks > a.ticks ? static_cast<double>(b.tickLatenessNs - a.tickLatenessNs) * 1e-6 /
                              static_cast<double>(b.ticks - a.ticks)
                        : 0,
      static_cast<double>(PresentationStatistics().worstTickLatenessNs.load()) * 1e-6,
      0,
      // The script's own thread is not the game's.
      static_cast<double>((b.wakeUps - a.wakeUps) - (b.scriptWakeUps - a.scriptWakeUps)) / seconds,
      static_cast<double>(b.syscalls - a.syscalls) / seconds,
      static_cast<double>(b.randomDraws - a.randomDraws) / seconds};
  for (std::size_t i = 0; i < a.watchedNs.size(); ++i) {
    row.watchedPercent.push_back(percent(b.watchedNs[i] - a.watchedNs[i]));
  }
  return row;
}

// --- The script ---------------------------------------------------------------------------

enum class Step { Key, Begin, End, Probe, Quit };
struct ScriptStep {
  double atSeconds;  // from the program entry
  Step step;
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  const char* text = nullptr;  // the key's character, or the screen's name
};

constexpr const char* sprinkling = "game over, sprinkling";

std::vector<ScriptStep> KeyScript() {
  const auto key = [](double t, SDL_Scancode s, const char* text = nullptr) {
    return ScriptStep{t, Step::Key, s, text};
  };
  const auto screen = [](double from, double to, const char* name) {
    return std::vector<ScriptStep>{{from, Step::Begin, SDL_SCANCODE_UNKNOWN, name},
                                   {to, Step::End, SDL_SCANCODE_UNKNOWN, name}};
  };
  std::vector<ScriptStep> script;
  const auto add = [&](std::vector<ScriptStep> steps) {
    script.insert(script.end(), steps.begin(), steps.end());
  };
  add(screen(0.2, 2.7, "intro, black start"));
  add(screen(17, 25, "main menu"));
  // 30 moves of the menu's selector (back to the first item), at varied tick phases.
  for (int i = 0; i < 30; ++i)
    script.push_back({26 + 0.3 * i + (i % 7) * 0.00213, Step::Probe, SDL_SCANCODE_DOWN});
  script.push_back(key(36, SDL_SCANCODE_RETURN));
  add(screen(40, 46, "name entry"));  // from 3 s after the Enter's chirp
  script.push_back(key(47, SDL_SCANCODE_RETURN));
  add(screen(53, 57, "launch phase, no keys"));
  script.push_back(key(58, SDL_SCANCODE_F1));
  add(screen(60, 68, "help"));
  script.push_back(key(69, SDL_SCANCODE_SPACE, " "));
  script.push_back(key(70, SDL_SCANCODE_ESCAPE));
  add(screen(72, 78, "in-game menu"));
  script.push_back(key(79, SDL_SCANCODE_ESCAPE));
  script.push_back(key(81, SDL_SCANCODE_SPACE, " "));
  add(screen(82, 89, "play, moving ball"));
  script.push_back(key(90.5, SDL_SCANCODE_G, "G"));
  add(screen(96, 99.3, "game over, first wait"));  // from 3 s after the slide's sound
  add(screen(101, 121, sprinkling));               // the first wait ends about 100.2 s
  script.push_back(key(122, SDL_SCANCODE_SPACE, " "));
  add(screen(126, 134, "hall of fame"));
  script.push_back(key(135, SDL_SCANCODE_SPACE, " "));
  script.push_back({139, Step::Quit});
  std::sort(script.begin(), script.end(),
            [](const ScriptStep& a, const ScriptStep& b) { return a.atSeconds < b.atSeconds; });
  return script;
}

struct Results {
  std::vector<ScreenRow> rows;
  std::vector<double> latencyMs;
};

// Pushes the key and waits for the next changed picture: the time between is the
// key-to-picture latency.
void Probe(SDL_Scancode scancode, Results& results) {
  const PresentationCounts& counts = PresentationStatistics();
  const std::uint64_t before = counts.pictures.load();
  const std::int64_t pushedNs = MonotonicNs();
  PushKey(scancode, nullptr);
  while (counts.pictures.load() == before && MonotonicNs() - pushedNs < 500'000'000) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (counts.pictures.load() != before) {
    results.latencyMs.push_back(static_cast<double>(counts.lastPictureNs.load() - pushedNs) * 1e-6);
  }
}

void RunScript(const std::vector<Watched>& watched, Results& results) {
  std::int64_t startNs = 0;
  std::int64_t gameOffsetNs = 0;  // game clock minus monotonic clock
  {
    std::unique_lock lock(gameSide.mutex);
    gameSide.started.wait(lock, [] { return gameSide.running || gameSide.ended; });
    if (!gameSide.running) return;
    startNs = gameSide.startNs;
    gameOffsetNs = gameSide.startGameNs - gameSide.startNs;
  }
  if (withPad) PlugInPad();
  Sample begun{};
  std::int64_t begunGameNs = 0;
  for (const ScriptStep& step : KeyScript()) {
    const auto at = std::chrono::steady_clock::time_point(
        std::chrono::nanoseconds(startNs + static_cast<std::int64_t>(step.atSeconds * 1e9)));
    {
      std::unique_lock lock(gameSide.mutex);
      if (gameSide.started.wait_until(lock, at, [] { return gameSide.ended; })) return;
    }
    const std::int64_t gameNs = MonotonicNs() + gameOffsetNs;
    switch (step.step) {
      case Step::Key: PushKey(step.scancode, step.text); break;
      case Step::Probe: Probe(step.scancode, results); break;
      case Step::Begin:
        PresentationStatistics().worstTickLatenessNs.store(0);
        begun = TakeSample(watched);
        begunGameNs = gameNs;
        break;
      case Step::End: {
        results.rows.push_back(Compare(step.text, begun, TakeSample(watched)));
        results.rows.back().msPerPixel = MsPerPixel(begunGameNs, gameNs);
        break;
      }
      case Step::Quit: {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        return;
      }
    }
  }
}

void PrintResults(const Results& results, const std::vector<Watched>& watched) {
  std::printf("%-24s %8s", "screen", "game %");
  for (const Watched& w : watched) std::printf(" %8s", (w.name + " %").c_str());
  std::printf(" %9s %10s %8s %9s %9s %8s %14s %9s\n", "wake-ups/s", "syscalls/s", "ticks/s",
              "presents/s", "pictures/s", "skipped", "tick late ms", "ms/pixel");
  for (const ScreenRow& row : results.rows) {
    std::printf("%-24s %8.2f", row.screen.c_str(), row.ownPercent);
    for (double p : row.watchedPercent) std::printf(" %8.2f", p);
    std::printf(" %9.1f", row.wakeUpsPerSecond);
    if (countingSyscalls) {
      std::printf(" %10.1f", row.syscallsPerSecond);
    } else {
      std::printf(" %10s", "-");
    }
    std::printf(" %8.1f %9.1f %9.1f %8llu %6.3f/%6.3f", row.ticksPerSecond, row.presentsPerSecond,
                row.picturesPerSecond, static_cast<unsigned long long>(row.skipped),
                row.meanTickLateMs, row.worstTickLateMs);
    if (row.msPerPixel > 0) std::printf(" %9.3f", row.msPerPixel);
    std::printf("\n");
  }
  std::printf("key to picture (main menu, %zu keys): p50 %.1f ms, p90 %.1f ms, max %.1f ms\n",
              results.latencyMs.size(), Percentile(results.latencyMs, 0.5),
              Percentile(results.latencyMs, 0.9), Percentile(results.latencyMs, 1.0));
  for (const ScreenRow& row : results.rows) {
    if (row.screen == sprinkling)
      std::printf("game-over sprinkle: %.0f dots/s\n", row.drawsPerSecond / 2);
  }
  std::printf("200 palette settings: %.4f s\n", gameSide.paletteSeconds);
  const PresentationCounts& counts = PresentationStatistics();
  std::printf("frame ticks in the whole run: %llu, skipped %llu\n",
              static_cast<unsigned long long>(counts.ticks.load()),
              static_cast<unsigned long long>(counts.skippedTicks.load()));
  std::printf("game thread scheduling: %s\n", gameSide.scheduling.c_str());
  PrintSpeakerOpenings();
}

}  // namespace
}  // namespace zentrik

int main(int argc, char** argv) {
  using namespace zentrik;
  std::vector<Watched> watched;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--syscalls") == 0) {
      countingSyscalls = true;
      continue;
    }
    if (std::strcmp(argv[i], "--pad") == 0) {
      withPad = true;
      continue;
    }
    if (std::strcmp(argv[i], "--sound") == 0 && i + 1 < argc) {
      soundPath = argv[++i];
      continue;
    }
    const char* equals = i + 1 < argc && std::strcmp(argv[i], "--watch") == 0
                             ? std::strchr(argv[i + 1], '=')
                             : nullptr;
    if (equals == nullptr) {
      std::fprintf(stderr, "usage: %s [--syscalls] [--pad] [--sound FILE] [--watch NAME=PID]...\n",
                   argv[0]);
      return 2;
    }
    watched.push_back({std::string(argv[i + 1], static_cast<std::size_t>(equals - argv[i + 1])),
                       std::atoi(equals + 1)});
    ++i;
  }
  // Before any other thread: the tracer follows every thread made from now on.
  if (countingSyscalls && !syscalls.Start()) return 1;
  Results results;
  std::thread script([&] { RunScript(watched, results); });
  const int status = RunSdlProgram(MeasuredProgram);
  {
    std::lock_guard lock(gameSide.mutex);
    gameSide.ended = true;
  }
  gameSide.started.notify_all();
  script.join();
  PrintResults(results, watched);
  if (soundPath != nullptr && !WriteToneSound(soundPath)) return 1;
  return status;
}
