// zentrik_padplay: the whole game on the SDL host, in its window, played with SDL's
// virtual gamepad alone; the keyboard is not touched.
//   zentrik_padplay SCRIPT [GAME OPTIONS...]
// SCRIPT has one entry a line, at seconds counted from the moment the pad is plugged in
// (as the window opens):
//   <seconds> <button>       press and release: a, b, start, back, up, down, left, right
//                            (the D-pad), stick-up, stick-down (the left stick)
//   <seconds> snap FILE.png  the visible picture
//   <seconds> quit           close the window
// The hall of fame is written where the game options say (the current folder by default).
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "flow/entry.h"
#include "host/png/png_writer.h"
#include "host/program/command_line.h"
#include "host/sdl/sdl_program.h"

namespace {

struct Entry {
  double seconds;
  std::string what;
  std::string file;
};

bool ReadScript(const char* path, std::vector<Entry>& entries) {
  std::ifstream in(path);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    Entry entry;
    if (!(words >> entry.seconds >> entry.what)) continue;
    words >> entry.file;
    entries.push_back(entry);
  }
  return true;
}

const std::map<std::string, int> buttons = {
    {"a", SDL_CONTROLLER_BUTTON_A},
    {"b", SDL_CONTROLLER_BUTTON_B},
    {"start", SDL_CONTROLLER_BUTTON_START},
    {"back", SDL_CONTROLLER_BUTTON_BACK},
    {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},
    {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
};

// A button held for 80 ms, or the stick pushed as far as it goes for as long.
void Press(SDL_Joystick* pad, const std::string& what) {
  const bool stick = what.starts_with("stick-");
  if (stick) {
    const Sint16 value = what == "stick-up" ? -32768 : 32767;
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, value);
  } else if (const auto found = buttons.find(what); found != buttons.end()) {
    SDL_JoystickSetVirtualButton(pad, found->second, 1);
  } else {
    std::fprintf(stderr, "zentrik_padplay: no button '%s'\n", what.c_str());
    return;
  }
  zentrik::WakeSdlMainLoop();  // a virtual pad has no device whose input wakes the game
  std::this_thread::sleep_for(std::chrono::milliseconds(80));
  if (stick) {
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
  } else {
    SDL_JoystickSetVirtualButton(pad, buttons.at(what), 0);
  }
  zentrik::WakeSdlMainLoop();
}

// Waits for the game's controller subsystem, then plugs in a virtual pad.
SDL_Joystick* PlugInPad() {
  while (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  SDL_VirtualJoystickDesc pad{};
  pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  pad.naxes = SDL_CONTROLLER_AXIS_MAX;
  pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  pad.name = "Zentrik virtual pad";
  const int index = SDL_JoystickAttachVirtualEx(&pad);
  return index < 0 ? nullptr : SDL_JoystickOpen(index);
}

void Drive(const std::vector<Entry>& script, const std::atomic<bool>& ended) {
  SDL_Joystick* pad = PlugInPad();
  if (pad == nullptr) {
    std::fprintf(stderr, "zentrik_padplay: no virtual pad: %s\n", SDL_GetError());
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  for (const Entry& entry : script) {
    const auto due = start + std::chrono::duration<double>(entry.seconds);
    while (!ended && std::chrono::steady_clock::now() < due) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (ended) break;
    if (entry.what == "snap") {
      if (!zentrik::WriteVisiblePng(entry.file))
        std::fprintf(stderr, "cannot write %s\n", entry.file.c_str());
    } else if (entry.what == "quit") {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    } else {
      Press(pad, entry.what);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Entry> script;
  if (argc < 2 || !ReadScript(argv[1], script)) {
    std::fprintf(stderr, "usage: zentrik_padplay SCRIPT [GAME OPTIONS...]\n");
    return 2;
  }
  const std::vector<std::string_view> arguments(argv + 2, argv + argc);
  const zentrik::CommandLine command = zentrik::ParseCommandLine(arguments);
  if (command.action != zentrik::CommandAction::Run) {
    std::fprintf(stderr, "zentrik_padplay: %s\n", command.error.c_str());
    return 2;
  }
  std::atomic<bool> ended{false};
  std::thread driver([&] { Drive(script, ended); });
  const int status = zentrik::RunSdlProgram(zentrik::RunProgram, command.options);
  ended = true;
  driver.join();
  std::printf("zentrik_padplay: the game ended with status %d\n", status);
  return status;
}
