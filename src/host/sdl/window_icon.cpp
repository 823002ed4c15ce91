#include "host/sdl/window_icon.h"

#include <cstdlib>

#include "host/sdl/window_icon_pixels.h"

namespace zentrik {

void SetWindowClass() {
  // SDL 2.26 reads the class from the environment; a class the user set is kept.
  ::setenv("SDL_VIDEO_X11_WMCLASS", ZENTRIK_APP_ID, 0);
  ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", ZENTRIK_APP_ID, 0);
}

void SetWindowIcon(SDL_Window* window) {
  // SDL copies the pixels; the surface only lends them for the call.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(windowIconPixels.data()), windowIconPixelsSize,
      windowIconPixelsSize, 32, windowIconPixelsSize * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace zentrik
