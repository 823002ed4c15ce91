#pragma once
// The page's own ways in beside the keyboard (page_inputs.js): the on-screen controls of
// a touch screen, the text field that a phone's keyboard or an input method types into,
// gamepads, and the page being hidden or shown. Each becomes what the host already knows:
// keys, held keys and the hold of a hidden page.
#include "host/web/web_host.h"

namespace zentrik {

// Sends the page's inputs to `host` from now on.
void ListenToPageInputs(WebHost& host);

}  // namespace zentrik
