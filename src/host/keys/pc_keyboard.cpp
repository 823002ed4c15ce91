#include "host/keys/pc_keyboard.h"

#include <algorithm>

#include "platform/cp866.h"

namespace zentrik {
namespace {

// Decodes the UTF-8 sequence at text[i] and moves i past it; a malformed sequence
// gives -1 and is skipped a byte at a time.
long NextCodePoint(const unsigned char* text, std::size_t& i) {
  const unsigned char lead = text[i++];
  if (lead < 0x80) return lead;
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return -1;
  long codePoint = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if ((text[i] & 0xC0) != 0x80) return -1;  // also stops at the terminating 0
    codePoint = (codePoint << 6) | (text[i++] & 0x3F);
  }
  return codePoint;
}

}  // namespace

std::vector<std::string> KeysFromText(const char* utf8) {
  std::vector<std::string> keys;
  const auto* text = reinterpret_cast<const unsigned char*>(utf8);
  for (std::size_t i = 0; text[i] != 0;) {
    const long codePoint = NextCodePoint(text, i);
    if (codePoint < 0x20 || codePoint == 0x7F) continue;  // control keys come as key-downs
    const int byte = Cp866FromCodePoint(static_cast<char32_t>(codePoint));
    if (byte < 0) continue;
    keys.emplace_back(1, static_cast<char>(byte));
  }
  return keys;
}

void KeyRepeater::Press(int physicalKey, std::int64_t nowNs) {
  held_ = true;
  physicalKey_ = physicalKey;
  keys_.clear();
  pressedAtNs_ = nowNs;
  nextIndex_ = 0;
}

void KeyRepeater::AddKeys(int physicalKey, const std::vector<std::string>& keys) {
  if (!held_ || physicalKey != physicalKey_) return;
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}

void KeyRepeater::Release(int physicalKey) {
  if (held_ && physicalKey == physicalKey_) Stop();
}

void KeyRepeater::Stop() {
  held_ = false;
  keys_.clear();
}

std::int64_t KeyRepeater::RepeatTimeNs(std::int64_t index) const {
  return pressedAtNs_ + delayNs + index * rateNumeratorNs / rateDenominator;
}

std::optional<std::int64_t> KeyRepeater::NextRepeatNs() const {
  if (!held_ || keys_.empty()) return std::nullopt;
  return RepeatTimeNs(nextIndex_);
}

std::vector<std::string> KeyRepeater::TakeDue(std::int64_t nowNs) {
  const std::optional<std::int64_t> due = NextRepeatNs();
  if (!due || nowNs < *due) return {};
  // The first repeat of the grid that still lies ahead comes next.
  const std::int64_t sinceFirstNs = nowNs - pressedAtNs_ - delayNs;
  nextIndex_ = std::max(nextIndex_ + 1, sinceFirstNs * rateDenominator / rateNumeratorNs);
  while (RepeatTimeNs(nextIndex_) <= nowNs) ++nextIndex_;  // the grid's times are rounded down
  return keys_;
}

}  // namespace zentrik
