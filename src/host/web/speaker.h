#pragma once
// The speaker on the page's Web Audio: the machine's tone timeline rendered as the same
// band-limited square wave as on the desktop, into the buffers that the page's audio
// node asks for, a fixed latency behind the game clock. The audio never drives the
// game's clock; until the page may start its audio (at the first key or click) the
// game runs silently at the same pace.
#include "platform/host.h"

namespace zentrik {

// The clock that the audio follows; the page starts the audio itself.
void AttachSpeaker(Host& clock);
// Once the buffers the page's audio holds are all silent it lets its audio sleep (in play
// too, between the ball's sounds), which spares the browser's audio threads their work;
// a sleeping speaker wakes the audio as soon as the game has placed a tone to be heard
// (called at each of the game's waits).
void WakeSpeakerForTones();

}  // namespace zentrik
