#pragma once
// What a player sees and hears in a replay: text cells and pictures of a captured
// screen, audible tones in a stretch of time, and a fresh working folder per test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "host/headless/headless_host.h"
#include "platform/machine.h"
#include "platform/text.h"
#include "replay.h"

namespace zentrik::e2e {

// Each test runs the program in a folder of its own, which keeps its Zentrik.his.
class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zentrik-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  ReplayResult Run(std::string_view scriptText, std::function<void(double)> watch = {}) {
    std::string error;
    const std::optional<ReplayScript> script = ParseReplayScript(scriptText, error);
    EXPECT_TRUE(script.has_value()) << error;
    if (!script) return {};
    ReplayOptions options;
    options.programDirectory = ZENTRIK_BUILD_DIR;
    options.watch = std::move(watch);
    return RunReplay(*script, options);
  }

  std::string HallFile() const {
    std::ifstream file(folder_ / "Zentrik.his", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

 private:
  std::filesystem::path folder_;
  std::filesystem::path previous_;
};

inline const ReplaySnapshot* Snap(const ReplayResult& result, std::string_view name) {
  for (const ReplaySnapshot& shot : result.snapshots) {
    if (shot.name == name) return &shot;
  }
  ADD_FAILURE() << "no snapshot " << name;
  return nullptr;
}

// The attribute of screen pixel (column, row) of a captured 320x200 screen.
inline int Pixel(const PresentedFrame& frame, int column, int row) {
  return frame.pixels[static_cast<std::size_t>(row) * 320 + static_cast<std::size_t>(column)];
}

// True when the screen shows `text` (code page 866) at (row, column) in `colour`,
// exactly as a print of it on a fresh 16-colour screen looks. Called between runs: it
// installs a scratch machine of its own.
inline bool ShowsText(const PresentedFrame& frame, int row, int column, std::string_view text,
                      int colour) {
  HeadlessHost host;
  MachineScope machine(host);
  SetScreen(Graphics16, 0, 0);
  SetColour(colour);
  SetCursor(row, column);
  PrintText(text, sameLine);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int left = 8 * (column - 1 + static_cast<int>(i));
    for (int dy = 0; dy < 8; ++dy) {
      for (int dx = 0; dx < 8; ++dx) {
        const int r = 8 * (row - 1) + dy;
        if (Pixel(frame, left + dx, r) != PageAttribute(0, left + dx, r)) return false;
      }
    }
  }
  return true;
}

// The ball as the menu's selector shows it, rows from the top.
inline constexpr std::array<std::string_view, 16> ballRows = {
    "0000000000000000", "0000007777000000", "0000FFFFF7770000", "000FFFFFFF777000",
    "00FFFFFFFFF77800", "00FFFFFFFFF77800", "07FFFFFFFFF77880", "07FFFFFFFFF77880",
    "07FFFFFFFFF77880", "077FFFFFFF777880", "0077FFFFF7778800", "0077777777788800",
    "0007777777888000", "0000888888880000", "0000008888000000", "0000000000000000"};

// True when the ball stands with its lower-left pixel on logical (x, y) of the main
// window.
inline bool ShowsBall(const PresentedFrame& frame, int x, int y) {
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      const char digit = ballRows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      const int expected = digit <= '9' ? digit - '0' : digit - 'A' + 10;
      if (Pixel(frame, x - 1 + c, 200 - (y + 15) + r) != expected) return false;
    }
  }
  return true;
}

// The selector of menu item i, and of the chooser's count k.
inline bool SelectorOnItem(const PresentedFrame& frame, int item) {
  return ShowsBall(frame, 70, 117 - 16 * item);
}
inline bool ChooserOn(const PresentedFrame& frame, int count) {
  return ShowsBall(frame, 32 * count + 12, 63);
}

// Where a name box stands: a places it vertically, b horizontally.
struct NameBox {
  int a;
  int b;
};

// The name box whose white outer frame is complete and whose prompt names player p.
inline std::optional<NameBox> FindNameBox(const PresentedFrame& frame, std::string_view prompt) {
  for (int a = 0; a <= 19; ++a) {
    for (int b = 0; b <= 15; ++b) {
      const int left = 8 * b + 10;
      const int right = 8 * b + 173;
      const int top = 200 - (190 - 8 * a);
      const int bottom = 200 - (163 - 8 * a);
      bool frameWhite = true;
      for (int c = left; c <= right && frameWhite; ++c) {
        frameWhite = Pixel(frame, c, top) == 15 && Pixel(frame, c, bottom) == 15;
      }
      for (int r = top; r <= bottom && frameWhite; ++r) {
        frameWhite = Pixel(frame, left, r) == 15 && Pixel(frame, right, r) == 15;
      }
      if (frameWhite && ShowsText(frame, a + 3, b + 3, prompt, 9)) return NameBox{a, b};
    }
  }
  return std::nullopt;
}

// True when some tone that can be heard sounds between the two moments.
inline bool HeardBetween(const ReplayResult& result, double fromSeconds, double toSeconds) {
  for (const ToneRecord& tone : result.tones) {
    const double start = static_cast<double>(tone.startNs) * 1e-9;
    const double end = static_cast<double>(tone.endNs) * 1e-9;
    if (tone.frequency < 20000 && end > fromSeconds && start < toSeconds) return true;
  }
  return false;
}

}  // namespace zentrik::e2e
