#pragma once
// The scaled picture sent to an X11 window on the display connection SDL opened, with a
// graphics context of its own. SDL's window surface would end every present in a
// round trip to the server (a second wake-up a frame, the reply's); here the pixels go
// into the request itself and are only flushed, so the image can be written again at
// once. A present waits only while the server has not yet read the one before. Many
// pieces, or large ones, go at once from shared memory with the server instead, clipped
// to the pieces, and that present waits for the server's answer.
// Elsewhere (another video driver, a visual without 8-bit red, green and blue) it is not
// available and SDL's window surface is used.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>

namespace zentrik {

class X11Present {
 public:
  // A rectangle of the box sent to the window at (x, y).
  struct Piece {
    SDL_Rect from;
    int x, y;
  };

  // What a piece sent in a request of its own costs the X server beyond its pixels, and
  // what a present from shared memory costs it, in pixels sent in a request (measured
  // under Xvfb: about 0.8 us a request, 2 ns a pixel, 38 us a present from shared
  // memory with its round trip).
  static constexpr int pieceCostPixels = 300;
  static constexpr int sharedCostPixels = 20'000;

  X11Present();
  ~X11Present();
  X11Present(const X11Present&) = delete;
  X11Present& operator=(const X11Present&) = delete;

  // Takes the window's connection and visual; false where they do not serve.
  bool Open(SDL_Window* window);
  void Close();
  bool Available() const;
  // Sends pieces of a box of 0x00RRGGBB pixels (`width` x `height`, row after row) and
  // fills the `black` rectangles of the window first.
  void Send(const std::uint32_t* box, int width, int height, std::span<const Piece> pieces,
            std::span<const SDL_Rect> black);

 private:
  struct Connection;
  std::unique_ptr<Connection> connection_;
};

}  // namespace zentrik
