#pragma once
// The browser host: one thread, which the game shares with the browser. Every wait of
// the game (a tone, a palette frame, an empty key read) gives the browser its turn until
// the wait is over, and meanwhile the host keeps its own work going: the 70 Hz
// presentation tick, the repeat of held keys and the keeping of the hall of fame.
// Time is the page's monotonic clock (performance.now()), less the time the page was
// hidden: a hidden page holds the game where it is, as a minimized window does on the
// desktop.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/web/browser_keys.h"
#include "host/web/browser_pads.h"
#include "host/web/canvas.h"
#include "host/web/saved_files.h"
#include "platform/host.h"

namespace zentrik {

class WebHost final : public Host {
 public:
  // The longest sleep of a loop that only polls for a key: a key ends it at once. Each
  // wake leaves the browser a timer's garbage, which only its rare full collections take
  // back, so a screen left waiting wakes once a second, no more.
  static constexpr std::int64_t pollingIdleLimitNs = 1'000'000'000;
  // A sleep that ends at most this long after the host's next work falls due (a tick,
  // a key's repeat) is slept whole, and the work served when it ends.
  static constexpr std::int64_t unbrokenSleepNs = 20'000'000;
  // A key read that comes this soon after the browser's last turn takes no turn of its own.
  static constexpr std::int64_t recentTurnNs = 4'000'000;
  // How often the hall of fame is looked at for changes to keep.
  static constexpr std::int64_t keepEveryNs = 500'000'000;
  // How many frame waits and tone waits are kept for measuring the page's timing.
  static constexpr std::size_t timingEntries = 4096;

  WebHost();

  std::int64_t NowNs() override;
  // The game-clock time of a time stamp of the page's clock (ms since the page opened).
  std::int64_t PageTimeNs(double pageMs) const {
    return static_cast<std::int64_t>((pageMs - originMs_ - hiddenMs_) * 1e6);
  }
  void SleepUntilNs(std::int64_t timeNs) override;
  void WaitNextFrame() override;
  void IdleForKey(bool pollingOnly) override;
  bool QuitRequested() override { return false; }
  // The page's text field takes an input method's typing only while text is wanted.
  void TextWanted(bool wanted) override;

  // --- Called from the page's event handlers, between the game's steps ---
  // Returns true when the browser must not act on the key as well.
  bool KeyDown(const BrowserKeyEvent& event, std::int64_t atNs);
  void KeyUp(const BrowserKeyEvent& event) { keys_.KeyUp(event); }
  void KeyboardLost() { keys_.ReleaseAll(); }
  // An on-screen control was pressed or let go: the key of its code, held while it is.
  void ControlKey(const std::string& code, bool down);
  // Text typed into the page's text field (a phone's keyboard, an input method): its
  // characters as keys; returns how many went to the game.
  int TextTyped(const char* utf8);
  // A gamepad as read on the browser's frame; an unplugged pad reads as all let go.
  void PadRead(int pad, const PadReading& reading);
  // The page was hidden (or frozen) or shown again. While hidden the game's clock
  // stands still, nothing is drawn and the game's waits last until the page is shown;
  // keys held when it was hidden are let go. Play goes on at once when it is shown.
  void SetHidden(bool hidden);

  // The hall of fame of a level set: the game's file `name`, kept in the browser's
  // storage under `storageName`; called before RestoreSavedFiles.
  void KeepHallOfFame(std::string name, std::string storageName) {
    savedFiles_ = SavedFiles(std::move(name), std::move(storageName));
  }
  // The level set under edit, `path`, kept in the browser's storage under `storageName`
  // whenever the editor has saved it; called before RestoreSavedFiles.
  void KeepEditedSet(std::string path, std::string storageName) {
    editedSet_.emplace(std::move(path), std::move(storageName), SavedFiles::Kind::Plain);
  }
  // Puts the hall of fame (and the set under edit) kept in the browser into their files.
  void RestoreSavedFiles();
  // A press of the pointer on the picture (x, y in its pixels), for the level editor.
  void PointerPress(int x, int y, bool rightButton);
  // Puts a changed hall of fame (and a saved set under edit) into the browser's storage now.
  void KeepSavedFiles();
  // Another page has changed what the browser keeps.
  void KeptFilesChanged() { savedFiles_.KeptCopyChanged(); }
  // Presents the last picture and keeps the hall of fame once the program has ended.
  void ProgramEnded();

  // How many frame waits (palette settings) the game has made.
  std::uint64_t FrameWaits() const { return frameWaits_; }
  // The game-clock times at which the frame waits returned (the first timingEntries).
  const std::vector<double>& FrameWaitTimesMs() const { return frameWaitsMs_; }
  // How late the tone waits that had to wait returned, in ms (the first timingEntries).
  const std::vector<double>& SleepLatenessMs() const { return sleepLatenessMs_; }

 private:
  // Gives the browser its turn until timeNs (or a key, when wakeOnKey), then serves.
  void WaitForBrowser(std::int64_t timeNs, bool wakeOnKey);
  // The host's own work that falls due: repeats, the presentation tick, saved files.
  void Serve();
  void Tick();
  std::int64_t NextDueNs() const;
  void PushKeys(const std::vector<std::string>& keys);
  void HoldWhileHidden();

  double originMs_ = 0;
  double hiddenMs_ = 0;    // how long the page has been hidden, in all
  double hiddenAtMs_ = 0;  // when it was hidden last
  bool hidden_ = false;
  std::int64_t lastTurnNs_ = 0;
  std::int64_t nextKeepNs_ = 0;
  BrowserKeyMapper keys_;
  BrowserPadMapper pads_;
  Canvas canvas_;
  SavedFiles savedFiles_;
  std::optional<SavedFiles> editedSet_;
  std::int64_t nextFrame_ = 1;
  std::uint64_t framesPresented_ = 0;
  std::uint64_t presentedChanges_ = 0;
  std::uint64_t frameWaits_ = 0;
  bool presentedOnce_ = false;
  std::vector<double> frameWaitsMs_;
  std::vector<double> sleepLatenessMs_;
};

}  // namespace zentrik
