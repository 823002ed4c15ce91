#pragma once
// Keys of the PC keyboard's type-ahead buffer, and the random number generator.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zentrik {

// --- Keys: "" (none), one character byte, or byte 0 and a PC scan code ----------------
inline constexpr std::string_view keyUp{"\0\x48", 2};
inline constexpr std::string_view keyDown{"\0\x50", 2};
inline constexpr std::string_view keyLeft{"\0\x4B", 2};
inline constexpr std::string_view keyRight{"\0\x4D", 2};
inline constexpr std::string_view keyF1{"\0\x3B", 2};
inline constexpr std::string_view keyEnter{"\r", 1};
inline constexpr std::string_view keyEsc{"\x1B", 1};
inline constexpr std::string_view keyBackspace{"\b", 1};
inline constexpr std::string_view keySpace{" ", 1};

// The next key of the 15-key type-ahead buffer, or "" at once. Never allocates.
std::string ReadKey();
void FlushKeyboard();
// Hosts put keys into the type-ahead buffer from any thread; a full buffer drops the key.
bool PushKey(std::string_view key);

// --- Typed text ---------------------------------------------------------------------
// While a TextEntry lives the game reads its keys as typed text (a name); the host is
// told when the first begins and the last ends.
class TextEntry {
 public:
  TextEntry();
  ~TextEntry();
  TextEntry(const TextEntry&) = delete;
  TextEntry& operator=(const TextEntry&) = delete;
};
// True while a TextEntry lives (for hosts and tests).
bool TextWanted();

// --- The pointer: a mouse, or a touch on the page ----------------------------------
// Presses of the pointer's buttons on the 320x200 picture, in screen pixels: x 0..319
// from the left, y 0..199 from the top. A press, and every move while a button is
// held, is one event; hosts push them from any thread, the game takes them in order.
enum class PointerButton { Left, Right };
struct PointerPress {
  int x = 0;
  int y = 0;
  PointerButton button = PointerButton::Left;
};
// False when the queue is full (the press is dropped) or the point lies off the picture.
bool PushPointerPress(const PointerPress& press);
// The next press, if any; never waits.
std::optional<PointerPress> ReadPointer();

// --- Random numbers -----------------------------------------------------------------
float NextRandom();
// How many random numbers have been drawn since the machine was reset (any thread), for
// measuring tools: the game-over sprinkle draws two for each dot.
std::uint64_t RandomDrawCount();

}  // namespace zentrik
