// Keys of the type-ahead buffer and random numbers.
#include "platform/system.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/display.h"
#include "platform/machine.h"
#include "platform/tone.h"

namespace zentrik {
namespace {

// The PC keyboard's type-ahead buffer: 15 keys; further keys are dropped.
constexpr std::size_t typeAheadKeys = 15;

struct StoredKey {
  std::array<char, 2> bytes{};
  std::uint8_t length = 0;
};

struct Keyboard {
  std::mutex mutex;  // hosts push keys from their own threads
  std::array<StoredKey, typeAheadKeys> keys{};
  std::size_t first = 0;
  std::size_t count = 0;
};

Keyboard keyboard;

// The pointer's presses: a queue like the keyboard's, a little longer, since a drag
// brings a press at every move.
constexpr std::size_t pointerQueueLength = 32;
struct PointerQueue {
  std::mutex mutex;
  std::array<PointerPress, pointerQueueLength> presses{};
  std::size_t first = 0;
  std::size_t count = 0;
};
PointerQueue pointer;

// What the game has done since its last empty key read: tells a loop that does nothing
// but poll the keyboard from one that also draws, plays or draws random numbers.
std::atomic<std::uint64_t> randomDraws{0};
std::uint64_t keysRead = 0;
std::uint64_t activityAtLastEmptyRead = 0;
bool hadEmptyRead = false;

std::uint32_t randomState = 327680;

int textEntries = 0;  // the TextEntry objects alive

std::uint64_t ActivitySignature() {
  return DisplayChangeCount() + ToneRequestCount() + randomDraws.load() + keysRead;
}

}  // namespace

// --- Keys -------------------------------------------------------------------------------

bool PushKey(std::string_view key) {
  if (key.empty() || key.size() > 2) return false;
  std::lock_guard lock(keyboard.mutex);
  if (keyboard.count == typeAheadKeys) return false;
  StoredKey& slot = keyboard.keys[(keyboard.first + keyboard.count) % typeAheadKeys];
  slot.length = static_cast<std::uint8_t>(key.size());
  for (std::size_t i = 0; i < key.size(); ++i) slot.bytes[i] = key[i];
  ++keyboard.count;
  return true;
}

std::string ReadKey() {
  CheckQuit();
  {
    std::lock_guard lock(keyboard.mutex);
    if (keyboard.count > 0) {
      const StoredKey& slot = keyboard.keys[keyboard.first];
      keyboard.first = (keyboard.first + 1) % typeAheadKeys;
      --keyboard.count;
      ++keysRead;
      return std::string(slot.bytes.data(), slot.length);  // short: no allocation
    }
  }
  const std::uint64_t activity = ActivitySignature();
  const bool pollingOnly = hadEmptyRead && activity == activityAtLastEmptyRead;
  activityAtLastEmptyRead = activity;
  hadEmptyRead = true;
  CurrentHost().IdleForKey(pollingOnly);
  return std::string();
}

void FlushKeyboard() {
  do {
    NextRandom();
  } while (!ReadKey().empty());
}

// --- Typed text -----------------------------------------------------------------------

TextEntry::TextEntry() {
  if (textEntries++ == 0) CurrentHost().TextWanted(true);
}

TextEntry::~TextEntry() {
  if (--textEntries == 0 && MachineInstalled()) CurrentHost().TextWanted(false);
}

bool TextWanted() { return textEntries > 0; }

// --- The pointer ----------------------------------------------------------------------

bool PushPointerPress(const PointerPress& press) {
  if (press.x < 0 || press.x >= 320 || press.y < 0 || press.y >= 200) return false;
  std::lock_guard lock(pointer.mutex);
  if (pointer.count == pointerQueueLength) return false;
  pointer.presses[(pointer.first + pointer.count) % pointerQueueLength] = press;
  ++pointer.count;
  return true;
}

std::optional<PointerPress> ReadPointer() {
  std::lock_guard lock(pointer.mutex);
  if (pointer.count == 0) return std::nullopt;
  const PointerPress press = pointer.presses[pointer.first];
  pointer.first = (pointer.first + 1) % pointerQueueLength;
  --pointer.count;
  ++keysRead;  // a loop that takes presses is not one that only polls
  return press;
}

// --- Random numbers ---------------------------------------------------------------------

float NextRandom() {
  randomDraws.fetch_add(1, std::memory_order_relaxed);
  randomState = static_cast<std::uint32_t>(
      (static_cast<std::uint64_t>(randomState) * 16598013u + 12820163u) % (1u << 24));
  return static_cast<float>(randomState) / static_cast<float>(1u << 24);
}

std::uint64_t RandomDrawCount() { return randomDraws.load(std::memory_order_relaxed); }

void ResetSystem() {
  {
    std::lock_guard lock(keyboard.mutex);
    keyboard.first = 0;
    keyboard.count = 0;
  }
  {
    std::lock_guard lock(pointer.mutex);
    pointer.first = 0;
    pointer.count = 0;
  }
  randomState = 327680;
  randomDraws.store(0);
  keysRead = 0;
  activityAtLastEmptyRead = 0;
  hadEmptyRead = false;
}

}  // namespace zentrik
