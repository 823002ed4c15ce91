#pragma once
// The headless host: no window, virtual time. Time moves only through the machine's
// waits: a tone wait jumps to its release, a palette wait to the next 1/70 s frame, an
// empty ReadKey by its short fixed moment. Keys are scripted at virtual times and enter
// the type-ahead buffer when virtual time reaches them. Runs are exact and repeatable.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace zentrik {

class HeadlessHost final : public Host {
 public:
  HeadlessHost();
  ~HeadlessHost() override;

  // A key that enters the type-ahead buffer once virtual time reaches atSeconds.
  void AddKey(double atSeconds, std::string_view key);
  // Once virtual time passes this many seconds, QuitRequested() turns true, so that a
  // run waiting for keys that never come ends with a QuitRequest instead of hanging.
  void SetTimeLimit(double seconds);
  double NowSeconds() const;

  std::int64_t NowNs() override;
  void SleepUntilNs(std::int64_t timeNs) override;
  void WaitNextFrame() override;
  void IdleForKey(bool pollingOnly) override;
  bool QuitRequested() override;

  // The empty ReadKey's moment of virtual time: 0.1 ms.
  static constexpr std::int64_t idleForKeyNs = 100'000;

  // The whole tone timeline so far, as the speaker would sound it: 16-bit mono PCM at
  // sampleRateHz from virtual time 0 to a little after the last tone. False when the
  // file cannot be written.
  bool RenderWav(const std::string& path, int sampleRateHz = 48000) const;
  // The same samples, scaled to -1..1, for analysis without a file.
  std::vector<float> RenderSamples(int sampleRateHz = 48000) const;

 private:
  void DeliverDueKeys();

  struct ScriptedKey {
    std::int64_t timeNs;
    std::string key;
  };
  std::vector<ScriptedKey> keys_;
  std::size_t nextKey_ = 0;
  std::int64_t nowNs_ = 0;
  std::int64_t limitNs_ = INT64_MAX;
};

}  // namespace zentrik
