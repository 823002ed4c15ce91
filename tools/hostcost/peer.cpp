// zentrik_peer: the yardstick for the SDL host's cost. A minimal SDL program that opens
// a 960x720 window and presents a 320x200 streaming texture, with a square moving one
// pixel a frame, at 70 Hz on the monotonic clock; at the end it prints its processor
// time. With --still it presents one picture and only waits for events.
//
//   zentrik_peer [--seconds S] [--still]
#include <SDL.h>
#include <time.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::int64_t ClockNs(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void SleepUntil(std::int64_t ns) {
  timespec target{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &target, nullptr) == EINTR) {
  }
}

void Draw(std::vector<std::uint32_t>& pixels, int frame) {
  std::fill(pixels.begin(), pixels.end(), 0x000000AAu);
  const int x0 = frame % (320 - 16);
  const int y0 = (frame / 3) % (200 - 16);
  for (int y = y0; y < y0 + 16; ++y) {
    for (int x = x0; x < x0 + 16; ++x) pixels[static_cast<std::size_t>(y * 320 + x)] = 0x00FFFFFFu;
  }
}

struct Options {
  double seconds = 20;
  bool still = false;
};

// The options of the command line, or false (after the usage line) when they are wrong.
bool ReadOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      options.seconds = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "--still") == 0) {
      options.still = true;
    } else {
      std::fprintf(stderr, "usage: %s [--seconds S] [--still]\n", argv[0]);
      return false;
    }
  }
  return true;
}

// Presents a frame at every tick of 70 Hz from `startNs` for the options' seconds (with
// --still, the first only, then waits for events); returns the presents made.
long PresentFrames(SDL_Renderer* renderer, SDL_Texture* texture, const Options& options,
                   std::int64_t startNs) {
  std::vector<std::uint32_t> pixels(320 * 200);
  const auto endNs = startNs + static_cast<std::int64_t>(options.seconds * 1e9);
  long presents = 0;
  for (int frame = 0;; ++frame) {
    const std::int64_t dueNs =
        startNs + (static_cast<std::int64_t>(frame) * 1'000'000'000 + 69) / 70;
    if (dueNs >= endNs) break;
    SleepUntil(dueNs);
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
    }
    if (options.still && frame > 0) {
      SDL_WaitEventTimeout(&event,
                           static_cast<int>((endNs - ClockNs(CLOCK_MONOTONIC)) / 1'000'000));
      break;
    }
    Draw(pixels, frame);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), 320 * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    ++presents;
  }
  return presents;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ReadOptions(argc, argv, options)) return 2;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "zentrik_peer: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720, 0);
  SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_Texture* texture = renderer != nullptr
                             ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                                 SDL_TEXTUREACCESS_STREAMING, 320, 200)
                             : nullptr;
  if (texture == nullptr) {
    std::fprintf(stderr, "zentrik_peer: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  const std::int64_t startNs = ClockNs(CLOCK_MONOTONIC);
  const std::int64_t cpuBefore = ClockNs(CLOCK_PROCESS_CPUTIME_ID);
  const long presents = PresentFrames(renderer, texture, options, startNs);
  const double elapsed = static_cast<double>(ClockNs(CLOCK_MONOTONIC) - startNs) * 1e-9;
  const double cpu = static_cast<double>(ClockNs(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore) * 1e-9;
  std::printf("peer (%s renderer): %ld presents in %.1f s, %.2f %% of a core\n", info.name,
              presents, elapsed, 100.0 * cpu / elapsed);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
