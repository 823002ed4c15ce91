#pragma once
// Keys of the PC keyboard's type-ahead buffer, and the random number generator.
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

// --- Random numbers -----------------------------------------------------------------
float NextRandom();

}  // namespace zentrik
