#include "host/web/web_host.h"

#include <emscripten.h>

#include <algorithm>

#include "host/web/page_calls.h"
#include "host/web/speaker.h"
#include "platform/display.h"
#include "platform/system.h"

namespace zentrik {

WebHost::WebHost() : originMs_(emscripten_get_now()), savedFiles_("Zentrik.his") {
  frameWaitsMs_.reserve(timingEntries);
  sleepLatenessMs_.reserve(timingEntries);
}

std::int64_t WebHost::NowNs() { return PageTimeNs(hidden_ ? hiddenAtMs_ : emscripten_get_now()); }

void WebHost::SleepUntilNs(std::int64_t timeNs) {
  Serve();
  if (NowNs() >= timeNs) return;
  while (NowNs() < timeNs) {
    // A short sleep is not broken for the host's work that falls due meanwhile: that is
    // served when it ends, which spares the browser a wake-up and a turn each time.
    const std::int64_t dueNs = NextDueNs();
    WaitForBrowser(timeNs <= dueNs + unbrokenSleepNs ? timeNs : dueNs, false);
  }
  if (sleepLatenessMs_.size() < timingEntries) {
    sleepLatenessMs_.push_back(static_cast<double>(NowNs() - timeNs) / 1e6);
  }
}

void WebHost::WaitNextFrame() {
  const std::uint64_t seen = framesPresented_;
  Serve();
  while (framesPresented_ == seen) WaitForBrowser(NextDueNs(), false);
  ++frameWaits_;
  if (frameWaitsMs_.size() < timingEntries)
    frameWaitsMs_.push_back(static_cast<double>(NowNs()) / 1e6);
}

void WebHost::IdleForKey(bool pollingOnly) {
  if (!pollingOnly) {
    // One turn of the browser's event loop, unless it has just had one: the keys it
    // has taken meanwhile are already in the buffer.
    if (NowNs() - lastTurnNs_ < recentTurnNs) Serve();
    else WaitForBrowser(NowNs(), false);
    return;
  }
  // Nothing but key reads since the last one: nothing to present, so sleep until a
  // key comes or a held key repeats.
  std::int64_t untilNs = NowNs() + pollingIdleLimitNs;
  if (const auto repeatNs = keys_.NextRepeatNs()) untilNs = std::min(untilNs, *repeatNs);
  if (const auto repeatNs = pads_.NextRepeatNs()) untilNs = std::min(untilNs, *repeatNs);
  // What was drawn before the key wait is shown on its tick, not after the long sleep.
  if (!presentedOnce_ || DisplayChangeCount() != presentedChanges_) {
    untilNs = std::min(untilNs, FrameTimeNs(nextFrame_));
  }
  WaitForBrowser(untilNs, true);
}

void WebHost::TextWanted(bool wanted) { zentrik_text_wanted(wanted ? 1 : 0); }

bool WebHost::KeyDown(const BrowserKeyEvent& event, std::int64_t atNs) {
  BrowserKeyEffects effects = keys_.KeyDown(event, atNs);
  PushKeys(effects.keys);
  if (effects.action == PageAction::ToggleFullscreen) canvas_.ToggleFullscreen();
  return effects.keepFromBrowser;
}

void WebHost::RestoreSavedFiles() {
  savedFiles_.Restore();
  if (editedSet_) editedSet_->Restore();
}

void WebHost::PointerPress(int x, int y, bool rightButton) {
  if (PushPointerPress({x, y, rightButton ? PointerButton::Right : PointerButton::Left})) {
    zentrik_key_arrived();  // a wait for a key or a press ends
  }
}

void WebHost::KeepSavedFiles() {
  savedFiles_.KeepChanges();
  if (editedSet_) editedSet_->KeepChanges();
}

void WebHost::ControlKey(const std::string& code, bool down) {
  const auto event = ControlKeyEvent(code);
  if (!event) return;
  if (down) {
    KeyDown(*event, NowNs());
  } else {
    KeyUp(*event);
  }
}

int WebHost::TextTyped(const char* utf8) {
  const std::vector<std::string> keys = KeysFromText(utf8);
  PushKeys(keys);
  return static_cast<int>(keys.size());
}

void WebHost::PadRead(int pad, const PadReading& reading) {
  if (hidden_) return;
  PushKeys(pads_.Read(pad, reading, NowNs()));
}

void WebHost::SetHidden(bool hidden) {
  if (hidden == hidden_) return;
  const double nowMs = emscripten_get_now();
  if (hidden) {
    hiddenAtMs_ = nowMs;
    keys_.ReleaseAll();
    pads_.ReleaseAll();
  } else {
    hiddenMs_ += nowMs - hiddenAtMs_;
  }
  hidden_ = hidden;
  if (!hidden) zentrik_key_arrived();  // ends the wait that holds the game
}

void WebHost::ProgramEnded() {
  canvas_.Present();
  KeepSavedFiles();
}

void WebHost::WaitForBrowser(std::int64_t timeNs, bool wakeOnKey) {
  WakeSpeakerForTones();
  HoldWhileHidden();
  const std::int64_t waitNs = std::max<std::int64_t>(0, timeNs - NowNs());
  zentrik_wait(static_cast<double>(waitNs) / 1e6, wakeOnKey ? 1 : 0);
  HoldWhileHidden();
  lastTurnNs_ = NowNs();
  Serve();
}

// The clock stands still meanwhile, so nothing falls due: no picture, no repeat.
void WebHost::HoldWhileHidden() {
  while (hidden_) zentrik_wait(static_cast<double>(pollingIdleLimitNs) / 1e6, 1);
}

std::int64_t WebHost::NextDueNs() const {
  std::int64_t dueNs = FrameTimeNs(nextFrame_);
  if (const auto repeatNs = keys_.NextRepeatNs()) dueNs = std::min(dueNs, *repeatNs);
  if (const auto repeatNs = pads_.NextRepeatNs()) dueNs = std::min(dueNs, *repeatNs);
  return dueNs;
}

void WebHost::Serve() {
  const std::int64_t nowNs = NowNs();
  PushKeys(keys_.TakeRepeats(nowNs));
  PushKeys(pads_.TakeRepeats(nowNs));
  if (nowNs >= FrameTimeNs(nextFrame_)) Tick();
}

// Presents the visible picture when it changed, then lets the waiting palette settings
// go on: what the game set before the tick is on the canvas when it resumes.
void WebHost::Tick() {
  const std::uint64_t changes = DisplayChangeCount();
  if (changes != presentedChanges_ || !presentedOnce_) {
    canvas_.Present();
    presentedChanges_ = changes;
    presentedOnce_ = true;
  }
  ++framesPresented_;
  // A tick missed while the browser was busy is skipped, not made up in a burst.
  ++nextFrame_;
  const std::int64_t nowNs = NowNs();
  if (FrameTimeNs(nextFrame_) <= nowNs) nextFrame_ = FrameAfterNs(nowNs);
  // The kept files are looked at twice a second: a finished game's table is kept within
  // half a second (within a second of a screen that only waits for a key), and a tick
  // costs no look at the page's folder.
  if (nowNs >= nextKeepNs_) {
    KeepSavedFiles();
    nextKeepNs_ = nowNs + keepEveryNs;
  }
}

void WebHost::PushKeys(const std::vector<std::string>& keys) {
  if (keys.empty()) return;
  for (const std::string& key : keys) PushKey(key);  // a full buffer drops the key
  zentrik_key_arrived();
}

}  // namespace zentrik
