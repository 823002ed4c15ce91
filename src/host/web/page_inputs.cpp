#include "host/web/page_inputs.h"

#include <emscripten.h>

extern "C" {
// Installs the page's listeners (page_inputs.js) once the program can take their calls.
void zentrik_listen_to_inputs();
}

namespace zentrik {
namespace {

WebHost* listener = nullptr;

}  // namespace

void ListenToPageInputs(WebHost& host) {
  listener = &host;
  zentrik_listen_to_inputs();
}

}  // namespace zentrik

extern "C" {

// An on-screen control was pressed (down 1) or let go (down 0); `code` names its key.
EMSCRIPTEN_KEEPALIVE void zentrik_control(const char* code, int down) {
  if (zentrik::listener) zentrik::listener->ControlKey(code, down != 0);
}

// Text typed into the page's text field, UTF-8; returns how many keys it gave.
EMSCRIPTEN_KEEPALIVE int zentrik_text(const char* utf8) {
  return zentrik::listener ? zentrik::listener->TextTyped(utf8) : 0;
}

// Gamepad `pad` as read: its pressed buttons as bits, its left stick's axes.
EMSCRIPTEN_KEEPALIVE void zentrik_pad(int pad, int buttons, double stickX, double stickY) {
  if (zentrik::listener) {
    zentrik::listener->PadRead(pad, {static_cast<std::uint32_t>(buttons), stickX, stickY});
  }
}

// The page was hidden or frozen (1), or shown again (0).
EMSCRIPTEN_KEEPALIVE void zentrik_page_visibility(int hidden) {
  if (zentrik::listener) zentrik::listener->SetHidden(hidden != 0);
}

// The game's clock, in ms: it stands still while the page is hidden.
EMSCRIPTEN_KEEPALIVE double zentrik_game_time() {
  return zentrik::listener ? static_cast<double>(zentrik::listener->NowNs()) / 1e6 : 0;
}
}
