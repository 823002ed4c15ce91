#pragma once
// The keyboard decisions that every host with a real keyboard shares: characters typed
// (UTF-8) as code page 866 key strings, and a PC keyboard's typematic repeat of the key
// held last. A host names its physical keys by numbers of its own.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentrik {

// The key strings of typed UTF-8 text: one per code point that code page 866 has;
// control characters and characters outside the code page are dropped.
std::vector<std::string> KeysFromText(const char* utf8);

// A PC keyboard's typematic repeat: the key pressed last repeats while it is held, the
// first time 500 ms after its press, then 10.9 times a second. A new press replaces it;
// its release ends it. Repeats come on a fixed grid from the press; when the caller is
// late by more than one repeat, one repeat comes and the grid moves on, never a burst.
// `physicalKey` is the host's own number of the key pressed.
class KeyRepeater {
 public:
  static constexpr std::int64_t delayNs = 500'000'000;
  // 1 s / 10.9 = 91.743 ms, kept as a fraction so that the grid does not drift.
  static constexpr std::int64_t rateNumeratorNs = 10'000'000'000;
  static constexpr std::int64_t rateDenominator = 109;

  void Press(int physicalKey, std::int64_t nowNs);
  // Adds the keys of the held key (a key-down's own key, or the text that followed it).
  void AddKeys(int physicalKey, const std::vector<std::string>& keys);
  void Release(int physicalKey);
  void Stop();
  // The time of the next repeat, if one is due at all.
  std::optional<std::int64_t> NextRepeatNs() const;
  // The keys of the repeat due at nowNs, if any (empty when none is due).
  std::vector<std::string> TakeDue(std::int64_t nowNs);

 private:
  std::int64_t RepeatTimeNs(std::int64_t index) const;

  bool held_ = false;
  int physicalKey_ = 0;
  std::vector<std::string> keys_;
  std::int64_t pressedAtNs_ = 0;
  std::int64_t nextIndex_ = 0;  // the repeat that comes next, counted from 0
};

}  // namespace zentrik
