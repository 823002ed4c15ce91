#pragma once
// The page's JavaScript that the browser host calls (page_library.js), and the calls
// the page makes into the program.
#include <cstdint>

extern "C" {
// Gives the browser its turn for about `ms` milliseconds (0: one turn of its event
// loop); with `wakeOnKey`, a key pressed meanwhile ends the wait at once.
void zentrik_wait(double ms, int wakeOnKey);
// A key went into the type-ahead buffer: a key wait ends once the event is handled.
void zentrik_key_arrived();
// Draws `width` x `height` RGBA pixels on the page's canvas, shown on the display's next frame;
// `mode` is the screen mode they were seen in (a ScreenMode); only the rectangle at
// (x, y) of `changedWidth` x `changedHeight` differs from the picture sent before.
void zentrik_present(const std::uint8_t* rgba, int width, int height, int mode, int x, int y,
                     int changedWidth, int changedHeight);
void zentrik_toggle_fullscreen();
// The browser's storage of a kept file: its bytes into `out` (at most `capacity`); the
// file's length, or -1 when nothing is kept. Saving returns 0 when the storage refused
// (the page says so).
int zentrik_storage_load(const char* name, std::uint8_t* out, int capacity);
int zentrik_storage_save(const char* name, const std::uint8_t* bytes, int length);
// The level set the page was opened with is refused: the fault (a SetFault), the level
// at fault and the character at fault; the page says why, and no game starts.
void zentrik_levels_refused(int fault, int level, int character);
// The speaker has a tone to play: the page wakes its sleeping audio.
void zentrik_sound_wake();
// The game reads typed text (a name) from now on (1), or no longer (0): the page's text
// field holds the focus only meanwhile, so that an input method has somewhere to type.
void zentrik_text_wanted(int wanted);
// The program has ended with this status; the page says so.
void zentrik_program_ended(int status);
}
