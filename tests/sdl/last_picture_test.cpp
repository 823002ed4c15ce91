// The exit screen held in the window: when it is held, and the events that end the hold.
#include <gtest/gtest.h>

#include <cstdint>

#include "host/sdl/last_picture.h"

namespace zentrik {
namespace {

TEST(LastPicture, HeldOnlyAfterTheExitScreen) {
  struct Case {
    const char* what;
    int status;
    bool windowClosed;
    bool endsOnExitScreen;
    std::int64_t holdNs;
  };
  // Only the first row gives a hold. It needs three things together: status 0, a window still open
  // and a program that ends on the exit screen. Changing just one of them, as the second, third
  // and fifth rows do, gives 0.
  const Case cases[] = {
      {"the exit screen", 0, false, true, lastPictureHoldNs},
      {"the window closed", 0, true, true, 0},
      {"the error report, after its key", 1, false, true, 0},
      {"the error report, the window closed", 1, true, true, 0},
      {"the level editor left with Esc", 0, false, false, 0},
      {"the level editor's error report", 1, false, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LastPictureHoldNs(c.status, c.windowClosed, c.endsOnExitScreen), c.holdNs) << c.what;
  }
  // The table compares with the constant itself, so this line is what fixes its value at three
  // seconds.
  EXPECT_EQ(lastPictureHoldNs, 3'000'000'000);
}

TEST(LastPicture, AKeyAButtonOrTheCloseButtonEndsTheHold) {
  struct Case {
    Uint32 type;
    int repeat;
    bool ends;
  };
  const Case cases[] = {
      {SDL_KEYDOWN, 0, true},
      {SDL_KEYDOWN, 1, false},  // a held key's repeat
      {SDL_KEYUP, 0, false},
      {SDL_TEXTINPUT, 0, false},
      {SDL_CONTROLLERBUTTONDOWN, 0, true},
      {SDL_CONTROLLERBUTTONUP, 0, false},
      {SDL_MOUSEBUTTONDOWN, 0, true},
      {SDL_MOUSEMOTION, 0, false},
      {SDL_QUIT, 0, true},
      {SDL_WINDOWEVENT, 0, false},
  };
  for (const Case& c : cases) {
    SDL_Event event{};
    event.type = c.type;
    // SDL_Event is a union, so the repeat field is written only for a key-down; in other event
    // types those bytes belong to different fields.
    if (c.type == SDL_KEYDOWN) event.key.repeat = static_cast<Uint8>(c.repeat);
    EXPECT_EQ(EndsTheHold(event), c.ends) << c.type << " repeat " << c.repeat;
  }
}

}  // namespace
}  // namespace zentrik
