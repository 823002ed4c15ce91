#pragma once
// The window's identity for the desktop: its icon, drawn from the sprite set, and its
// class, the installed game's reverse-DNS name that its desktop entry carries.
#include <SDL.h>

namespace zentrik {

// Sets the class the window will carry; call before SDL_Init, which reads it.
void SetWindowClass();
void SetWindowIcon(SDL_Window* window);

}  // namespace zentrik
