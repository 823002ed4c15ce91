#include "host/sdl/sdl_program.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "host/program/program_files.h"
#include "host/sdl/gamepad.h"
#include "host/sdl/key_mapping.h"
#include "host/sdl/last_picture.h"
#include "host/sdl/presenter.h"
#include "host/sdl/screenshot.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/speaker.h"
#include "host/sdl/thread_priority.h"
#include "host/sdl/window_icon.h"
#include "host/sdl/window_wait.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/quit_signals.h"
#include "platform/system.h"

namespace zentrik {
namespace {

std::int64_t MonotonicNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// An event wait of whole milliseconds may wake this much late: it ends at least this
// long before the frame, and the rest is slept to the nanosecond.
constexpr std::int64_t eventWakeMarginNs = 1'200'000;
// With nothing due the main loop sleeps in one event wait; it still looks for plugged
// pads this often.
constexpr int padLookoutMs = 1000;

// The event that wakes a sleeping main loop from another thread, and the wait that a
// ticking one sleeps in.
std::atomic<Uint32> wakeEvent{0};
std::atomic<WindowWait*> tickingWait{nullptr};

// What the main loop and the game thread work with for one run: the host, the window's
// presenter and the wait between its frames, the speaker, the event that says the game
// has ended, and the gamepads.
struct SdlRoom {
  SdlHost& host;
  Presenter& presenter;
  WindowWait& windowWait;
  Speaker* speaker;  // none with the sound off or no output
  Uint32 gameEndedEvent;
  Gamepads& gamepads;
};

// The main thread: SDL events, the keyboard, and the 70 Hz presentation tick.
class MainLoop {
 public:
  explicit MainLoop(const SdlRoom& room)
      : host_(room.host),
        presenter_(room.presenter),
        windowWait_(room.windowWait),
        speaker_(room.speaker),
        gameEndedEvent_(room.gameEndedEvent),
        gamepads_(room.gamepads) {}

  void Run() {
    while (!gameEnded_) {
      if (TickWanted()) {
        WaitForEvent();
      } else {
        SleepUntilWoken();
      }
      gamepads_.Read();
      SDL_Event event;
      while (SDL_PollEvent(&event) != 0) HandleEvent(event);
      PushKeys(mapper_.TakeRepeats(MonotonicNs()));
      PushKeys(gamepads_.Mapper().TakeRepeats(MonotonicNs()));
      if (QuitSignalCaught() && !host_.QuitRequested()) host_.RequestQuit();
      if (!paused_ && host_.NowNs() >= FrameTimeNs(nextFrame_)) Tick();
    }
  }

 private:
  // A tick is wanted while the game waits for one, the picture changed since it was last
  // presented or is to be drawn whole, or a held key repeats.
  bool TickWanted() {
    if (paused_) return false;
    if (nextFrame_ <= lingerThroughFrame_) return true;
    if (redraw_ || !presentedOnce_ || DisplayChangeCount() != presentedChanges_) return true;
    if (mapper_.NextRepeatNs() || gamepads_.Mapper().NextRepeatNs()) return true;
    return host_.FrameWanted();
  }

  // Nothing is due: one event wait, until an event or the game thread's wake-up. The
  // ticks go on from the grid's next frame.
  void SleepUntilWoken() {
    // A minimized window waits for its restoring whatever the game did before.
    if (paused_ || host_.MainLoopMaySleep(WakeSdlMainLoop, presentedChanges_)) {
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, padLookoutMs) != 0) HandleEvent(event);
      host_.MainLoopAwake();
    }
    nextFrame_ = std::max(nextFrame_, FrameAfterNs(host_.NowNs()));
  }

  // Sleeps until the next frame or key repeat is due, or an event comes: in one wait on
  // the window's connection where there is one, else events are waited for in whole
  // milliseconds and the last fraction before the frame or repeat is slept on the
  // monotonic clock. Either way frames come at their exact times.
  void WaitForEvent() {
    const std::int64_t frameNs = FrameTimeNs(nextFrame_);
    std::int64_t waitNs = frameNs - host_.NowNs();
    bool frameFirst = true;
    for (const auto repeatNs : {mapper_.NextRepeatNs(), gamepads_.Mapper().NextRepeatNs()}) {
      if (!repeatNs) continue;
      const std::int64_t repeatWaitNs = *repeatNs - MonotonicNs();
      if (repeatWaitNs < waitNs) {
        waitNs = repeatWaitNs;
        frameFirst = false;
      }
    }
    if (waitNs <= 0) return;
    if (windowWait_.Available()) {
      windowWait_.WaitFor(waitNs);
      return;
    }
    const std::int64_t eventWaitMs = (waitNs - eventWakeMarginNs) / 1'000'000;
    if (eventWaitMs > 0) {
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, static_cast<int>(eventWaitMs)) != 0) HandleEvent(event);
    } else if (frameFirst) {
      host_.Clock().SleepUntilNs(frameNs);
    } else {
      std::this_thread::sleep_for(std::chrono::nanoseconds(waitNs));
    }
  }

  // Presents the visible picture when its colours changed, then lets the waiting
  // palette settings go on: what the game set before the tick is on screen when it
  // resumes. Every tick counts for them, presented or not.
  void Tick() {
    CountTick(host_.NowNs() - FrameTimeNs(nextFrame_));
    const std::uint64_t changes = DisplayChangeCount();
    // A game that changed the picture or waited for this tick will likely do so again
    // for the next one, which is kept: it goes on changing while the loop would be
    // going to sleep, and waking the loop again costs more than the tick.
    if (changes != presentedChanges_ || !presentedOnce_ || host_.FrameWanted()) {
      lingerThroughFrame_ = nextFrame_ + 1;
    }
    if (changes != presentedChanges_ || !presentedOnce_) {
      SnapshotVisible(*frame_);
      presenter_.Present(*frame_);
      presentedChanges_ = changes;
      presentedOnce_ = true;
    }
    // A present sends only the rows that changed; an exposed or resized window needs
    // all of them again, since the window's own surface keeps no copy of the rest.
    if (redraw_) presenter_.Redraw();
    redraw_ = false;
    host_.FramePresented();
    PresentationCounts& counts = PresentationStatistics();
    // A tick missed by a stall is skipped, not made up in a burst.
    ++nextFrame_;
    const std::int64_t nowNs = host_.NowNs();
    if (FrameTimeNs(nextFrame_) <= nowNs) {
      const std::int64_t next = FrameAfterNs(nowNs);
      counts.skippedTicks.fetch_add(static_cast<std::uint64_t>(next - nextFrame_),
                                    std::memory_order_relaxed);
      nextFrame_ = next;
    }
  }

  static void CountTick(std::int64_t latenessNs) {
    PresentationCounts& counts = PresentationStatistics();
    counts.ticks.fetch_add(1, std::memory_order_relaxed);
    counts.tickLatenessNs.fetch_add(latenessNs, std::memory_order_relaxed);
    if (latenessNs > counts.worstTickLatenessNs.load(std::memory_order_relaxed)) {
      counts.worstTickLatenessNs.store(latenessNs, std::memory_order_relaxed);
    }
  }

  void HandleEvent(const SDL_Event& event) {
    if (event.type == gameEndedEvent_) {
      gameEnded_ = true;
      return;
    }
    switch (event.type) {
      case SDL_QUIT: host_.RequestQuit(); break;
      case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
      case SDL_TEXTINPUT: HandleKeys(mapper_.HandleEvent(event, MonotonicNs())); break;
      case SDL_MOUSEBUTTONDOWN:
        PressPointer(event.button.x, event.button.y, SDL_BUTTON(event.button.button));
        break;
      case SDL_MOUSEMOTION: PressPointer(event.motion.x, event.motion.y, event.motion.state); break;
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
      case SDL_CONTROLLERAXISMOTION: PushKeys(gamepads_.HandleEvent(event, MonotonicNs())); break;
      default: break;  // the game thread's wake-up among them
    }
  }

  // A press of the left or right button, or a move while one is held, at a window point.
  void PressPointer(int x, int y, Uint32 buttons) {
    const bool left = (buttons & SDL_BUTTON_LMASK) != 0, right = (buttons & SDL_BUTTON_RMASK) != 0;
    if (!left && !right) return;
    const std::optional<PixelSize> pixel = PicturePixelAt(presenter_.WindowSize(), x, y);
    if (!pixel) return;
    PushPointerPress(
        {pixel->width, pixel->height, left ? PointerButton::Left : PointerButton::Right});
    host_.KeyArrived();
  }

  void HandleWindowEvent(const SDL_WindowEvent& window) {
    switch (window.event) {
      case SDL_WINDOWEVENT_MINIMIZED: SetPaused(true); break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_SHOWN: SetPaused(false); break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED: redraw_ = true; break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        mapper_.ReleaseAll();
        gamepads_.Mapper().ReleaseAll();
        break;
      default: break;
    }
  }

  // A minimized window stops the game where it is: its clock, frames, key polling and
  // the speaker; restoring it goes on from there.
  void SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    host_.SetPaused(paused);
    if (speaker_ != nullptr) speaker_->SetPaused(paused);
    if (!paused) redraw_ = true;
  }

  void HandleKeys(const KeyEffects& effects) {
    PushKeys(effects.keys);
    switch (effects.action) {
      case HostAction::ToggleFullscreen: presenter_.ToggleFullscreen(); break;
      case HostAction::SaveScreenshot: SaveScreenshotHere(); break;
      case HostAction::None: break;
    }
  }

  void PushKeys(const std::vector<std::string>& keys) {
    if (keys.empty()) return;
    for (const std::string& key : keys) PushKey(key);  // a full buffer drops the key
    host_.KeyArrived();
  }

  static void SaveScreenshotHere() {
    const std::string name = SaveScreenshot(ScreenshotDirectory());
    if (name.empty()) {
      std::fprintf(stderr, "zentrik: the screenshot cannot be written\n");
    } else {
      std::fprintf(stderr, "zentrik: screenshot %s\n", name.c_str());
    }
  }

  SdlHost& host_;
  Presenter& presenter_;
  WindowWait& windowWait_;
  Speaker* speaker_;
  const Uint32 gameEndedEvent_;
  KeyMapper mapper_;
  Gamepads& gamepads_;
  std::unique_ptr<PresentedFrame> frame_ = std::make_unique<PresentedFrame>();
  std::int64_t nextFrame_ = 1;
  std::int64_t lingerThroughFrame_ = 0;  // ticks go on to this frame at least
  std::uint64_t presentedChanges_ = 0;
  bool presentedOnce_ = false;
  bool redraw_ = false;
  bool paused_ = false;
  bool gameEnded_ = false;
};

// Unless the user has chosen a video driver (SDL_VIDEODRIVER), SDL is offered only those
// that show a window, so that without a display SDL_Init fails at once and says why.
void OfferOnlyWindowingDrivers() {
  const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // the variable as well
  if (chosen != nullptr && *chosen != '\0') return;
  std::vector<std::string> available;
  available.reserve(static_cast<std::size_t>(std::max(SDL_GetNumVideoDrivers(), 0)));
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) available.emplace_back(SDL_GetVideoDriver(i));
  // Wayland is reached through XDG_RUNTIME_DIR, or a WAYLAND_DISPLAY that is a full path;
  // without either its library prints a complaint of its own before failing.
  const char* runtimeFolder = std::getenv("XDG_RUNTIME_DIR");
  const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
  const bool waylandReachable = (runtimeFolder != nullptr && *runtimeFolder != '\0') ||
                                (waylandDisplay != nullptr && *waylandDisplay == '/');
  const std::string offered = WindowingDrivers(available, waylandReachable);
  if (!offered.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, offered.c_str());
}

// A silent speaker needs no device: the game keeps its pace on the clock alone.
std::unique_ptr<Speaker> StartSpeaker(SdlHost& host, int volumePercent) {
  if (volumePercent <= 0) return nullptr;
  std::unique_ptr<Speaker> speaker = OpenSpeaker(host.Clock(), volumePercent);
  if (speaker != nullptr) {
    host.SetSpeaker(speaker.get());
  } else {
    std::fprintf(stderr, "zentrik: no sound device (%s); the game runs silently\n", SDL_GetError());
  }
  return speaker;
}

// The game on a thread of its own, the main loop on this one, until the game ends.
int RunGameBesideMainLoop(int (*game)(), const SdlRoom& room) {
  std::atomic<int> gameStatus{1};
  std::promise<void> prioritySet;
  std::thread gameThread([&] {
    // The game keeps time by its tone waits: it should wake on time on a busy machine.
    RaiseThreadPriority();
    prioritySet.set_value();
    gameStatus.store(game());
    SDL_Event ended{};
    ended.type = room.gameEndedEvent;
    while (SDL_PushEvent(&ended) < 0) SDL_Delay(1);  // a full queue empties as the loop runs
  });
  // SDL's hints are not guarded by a lock: the game thread sets and resets one while it
  // raises its priority, so the main thread uses SDL only once that is done.
  prioritySet.get_future().wait();
  // The presentation tick paces every palette setting.
  SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
  WakeOnTime();
  MainLoop(room).Run();
  gameThread.join();
  return gameStatus.load();
}

}  // namespace

void WakeSdlMainLoop() {
  if (wakeEvent.load() == 0) return;  // no main loop yet
  SDL_Event wake{};
  wake.type = wakeEvent.load();
  SDL_PushEvent(&wake);  // a full queue wakes the loop anyway
  if (WindowWait* wait = tickingWait.load()) wait->Wake();
}

std::string WindowingDrivers(const std::vector<std::string>& available, bool waylandReachable) {
  std::string offered;
  for (const std::string& name : available) {
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    if (name == "wayland" && !waylandReachable) continue;
    if (!offered.empty()) offered += ',';
    offered += name;
  }
  return offered;
}

int RunSdlProgram(int (*game)(), const ProgramOptions& options) {
  // Before SDL's own: SDL then leaves SIGINT and SIGTERM to these, and SIGHUP and SIGQUIT
  // end the game the same way, checked by the main loop at every pass.
  CatchQuitSignals();
  OfferOnlyWindowingDrivers();
  SetWindowClass();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "zentrik: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  int status = 1;
  {
    SdlHost host;
    Presenter presenter;
    const Uint32 gameEndedEvent = SDL_RegisterEvents(2);
    wakeEvent.store(gameEndedEvent + 1);
    if (presenter.Open(options.windowScale, options.fullscreen) &&
        gameEndedEvent != static_cast<Uint32>(-1)) {
      InstallMachine(host);
      SetUpProgramFiles(options);
      const std::unique_ptr<Speaker> speaker = StartSpeaker(host, options.volumePercent);

      // Open until the last picture has gone, so that a pad button can end its hold too.
      // Made before the pads, whose threads may wake it, and gone after them.
      WindowWait windowWait;
      if (windowWait.Open(SDL_GetWindowFromID(presenter.WindowId())))
        tickingWait.store(&windowWait);
      Gamepads gamepads;
      gamepads.Open(WakeSdlMainLoop);
      status = RunGameBesideMainLoop(
          game, {host, presenter, windowWait, speaker.get(), gameEndedEvent, gamepads});
      tickingWait.store(nullptr);
      // Left from the exit screen, not closed: its lines stay in the window a moment.
      const bool endsOnExitScreen = !options.edit;
      if (const std::int64_t holdNs =
              LastPictureHoldNs(status, host.QuitRequested(), endsOnExitScreen);
          holdNs > 0) {
        HoldLastPicture(presenter, holdNs);
      }
      host.SetSpeaker(nullptr);
      if (speaker != nullptr) speaker->Close();
      RemoveMachine();
    }
    presenter.Close();
  }
  SDL_Quit();
  return status;
}

}  // namespace zentrik
