#pragma once
// Gamepads in the browser (the Gamepad API's standard layout) as pure decisions: each
// pad's buttons and left stick, as the page reads them on the browser's frames, in;
// key strings out, with the same mapping as the desktop host's pads: the D-pad and the
// left stick are the arrow keys, A is Space, Start Enter, B Esc, Back F1, and a held
// button or stick direction repeats like a held key.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/keys/pc_keyboard.h"

namespace zentrik {

// The buttons of the standard layout that type keys.
enum PadButton {
  padA = 0,
  padB = 1,
  padBack = 8,
  padStart = 9,
  padUp = 12,
  padDown = 13,
  padLeft = 14,
  padRight = 15,
};

// One pad as read: bit i of `buttons` set while button i is pressed; the left stick's
// axes from -1 (left, up) to +1 (right, down).
struct PadReading {
  std::uint32_t buttons = 0;
  double stickX = 0;
  double stickY = 0;
};

class BrowserPadMapper {
 public:
  // The stick counts as pushed from halfway out, and as let go within a quarter.
  static constexpr double stickPushed = 0.5;
  static constexpr double stickReleased = 0.25;

  // The keys of what changed on pad `pad` since its last reading.
  std::vector<std::string> Read(int pad, const PadReading& reading, std::int64_t nowNs);
  // The pad is gone: what it held is let go.
  void Unplugged(int pad) { Read(pad, PadReading{}, 0); }
  std::vector<std::string> TakeRepeats(std::int64_t nowNs) { return repeater_.TakeDue(nowNs); }
  std::optional<std::int64_t> NextRepeatNs() const { return repeater_.NextRepeatNs(); }
  // Nothing stays held (the page was hidden); a button still down counts as pressed
  // only once it has been let go and pressed again.
  void ReleaseAll();

 private:
  struct PadState {
    std::uint32_t buttons = 0;
    int stickX = 0;  // -1 left, +1 right, 0 at rest
    int stickY = 0;  // -1 up, +1 down, 0 at rest
  };

  void ReadButtons(int pad, std::uint32_t buttons, std::int64_t nowNs,
                   std::vector<std::string>& keys);
  // One axis of one pad's stick as read: 0 across, 1 up and down; its value from -1 to 1.
  struct StickReading {
    int pad;
    int axis;
    double value;
  };

  void ReadStick(const StickReading& stick, int& direction, std::int64_t nowNs,
                 std::vector<std::string>& keys);
  void Press(int input, const std::string& key, std::int64_t nowNs, std::vector<std::string>& keys);

  KeyRepeater repeater_;
  std::map<int, PadState> pads_;
};

}  // namespace zentrik
