/*
 * Drives the in-game menu with timed keys on a headless host and checks the item chosen, the
 * screen left behind and the time taken. The menu works on page 1 while the play screen waits on
 * page 0. It ends in one of three ways, each with its own test: a normal return with the choice,
 * ProgramExit for item 4, or QuitRequest when the host's time limit runs out.
 */
#include "screens/in_game_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/system.h"
#include "screens/screen_test_support.h"

namespace zentrik {
namespace {

using testing::PagePicture;
using testing::Picture;
using testing::RecordingHost;

// Keys come every 0.1 s from 0.5 s on, when the opening flash (about 0.2 s) is over.
void ScriptKeys(RecordingHost& host, const std::vector<std::string>& keys) {
  double at = 0.5;
  for (const std::string& key : keys) {
    host.inner.AddKey(at, key);
    at += 0.1;
  }
}

struct MenuCase {
  const char* label;
  int highlighted;
  std::vector<std::string> keys;
  int expectedChoice;
};

// Defined before menuCases, whose initialisation copies these strings.
const std::string up{keyUp}, down{keyDown}, esc{keyEsc}, enter{keyEnter};

// Esc gives 1 from whichever item is highlighted, while Enter gives the item itself. The two-byte
// key among the "other keys" has its length written out because its first byte is zero, which
// would end a plain C string.
const MenuCase menuCases[] = {
    {"Enter takes the highlighted item", 1, {enter}, 1},
    {"Down moves to the next item", 1, {down, enter}, 2},
    {"Down twice gives the early game over", 1, {down, down, enter}, 3},
    {"Up on item 1 wraps to 4, then up to 3", 1, {up, up, enter}, 3},
    {"Down on item 4 wraps to 1", 1, {up, down, down, enter}, 2},
    {"Esc on item 1", 1, {esc}, 1},
    {"Esc on item 2", 1, {down, esc}, 1},
    {"Esc on item 3", 1, {down, down, esc}, 1},
    {"Esc on item 4", 1, {up, esc}, 1},
    {"other keys change nothing", 1, {"x", std::string("\0\x3B", 2), down, " ", enter}, 2},
    {"the caller's item is highlighted first", 3, {enter}, 3},
};

TEST(InGameMenu, ChoosesByKeysAndLeavesThePlayScreenUntouched) {
  for (const MenuCase& c : menuCases) {
    SCOPED_TRACE(c.label);
    RecordingHost host;
    MachineScope machine(host);
    host.inner.SetTimeLimit(30);
    testing::DrawTestPicture(0);
    const Picture playScreen = PagePicture(0);
    ScriptKeys(host, c.keys);

    // Goes in as the item to highlight and comes back as the choice.
    int menuChoice = c.highlighted;
    InGameMenu(menuChoice);

    EXPECT_EQ(menuChoice, c.expectedChoice);
    EXPECT_EQ(ActivePage(), 0);
    EXPECT_EQ(VisiblePage(), 0);
    EXPECT_TRUE(PagePicture(0) == playScreen) << "the play screen changed";
    // Closed by the page flash: at least ten waits after the last key.
    EXPECT_GE(host.inner.NowSeconds(), 0.5 + 0.1 * (c.keys.size() - 1) + 0.15);
  }
}

TEST(InGameMenu, ChoiceFourEndsTheProgramWithoutTheClosingFlash) {
  RecordingHost host;
  MachineScope machine(host);
  host.inner.SetTimeLimit(30);
  testing::DrawTestPicture(0);
  // Up at 0.5 s wraps from item 1 to item 4, and Enter follows at 0.6 s, the time held in enterAt.
  ScriptKeys(host, {up, enter});
  const double enterAt = 0.6;
  bool playScreenShownAfterEnter = false;
  host.onSleep = [&] {
    // Page 0 shown in graphics mode after Enter would mean that the closing flash had begun. The
    // mode is tested as well, because the program goes on to text mode.
    if (host.inner.NowSeconds() > enterAt && CurrentMode() == Graphics16 && VisiblePage() == 0)
      playScreenShownAfterEnter = true;
  };

  int menuChoice = 1;
  // Stays -1 if the menu returns instead of throwing, which then fails the check for 0.
  int status = -1;
  ::testing::internal::CaptureStdout();
  try {
    InGameMenu(menuChoice);
  } catch (const ProgramExit& exit) {
    status = exit.status;
  }
  ::testing::internal::GetCapturedStdout();

  EXPECT_EQ(status, 0);
  EXPECT_EQ(CurrentMode(), Text80);
  EXPECT_FALSE(playScreenShownAfterEnter);
  EXPECT_LT(host.inner.NowSeconds(), enterAt + 0.05) << "no flash after Enter";
}

TEST(InGameMenu, WithoutKeysTheFrameBlinksAtTheSilentPace) {
  RecordingHost host;
  MachineScope machine(host);
  // No key is queued, so this limit is what ends the menu, by QuitRequest.
  host.inner.SetTimeLimit(2);
  testing::DrawTestPicture(0);
  // The frame stands on rows 9 and 11 round item 1; its colour changes at every pass.
  std::vector<int> cornerColours;
  host.onSleep = [&] {
    // Leaves out the opening flash and any moment when the menu page is not shown.
    if (host.inner.NowSeconds() < 0.3 || VisiblePage() != 1) return;
    int colour = 0;
    for (int dy = 0; dy < 8; ++dy) {
      // The cell at text row 9, column 10. Its background is 0, so the largest attribute is the
      // colour of the frame's glyph, or 0 when the frame is drawn black.
      for (int dx = 0; dx < 8; ++dx) colour = std::max(colour, PageAttribute(1, 72 + dx, 64 + dy));
    }
    cornerColours.push_back(colour);
  };
  int menuChoice = 1;
  EXPECT_THROW(InGameMenu(menuChoice), QuitRequest);

  // Passes follow each other at the 0.2-tick pause; no two neighbours of the cycle are
  // equal, so the colours seen, without repeats, run through the cycle in order.
  std::vector<int> seen;
  for (const int colour : cornerColours) {
    if (seen.empty() || seen.back() != colour) seen.push_back(colour);
  }
  const std::vector<int> cycle = {1, 9, 3, 11, 15, 11, 3, 9, 1, 0};
  // White occurs once in the cycle, so the first one found fixes the position, index 4.
  const auto white = std::find(seen.begin(), seen.end(), 15);
  // Also fails when no white was seen, and keeps the loop below from reading past the end.
  ASSERT_GE(seen.end() - white, 20);
  // Two full rounds: j = 0 expects 15, j = 5 wants index 9, which is 0, and j = 6 wraps to index
  // 0, which is 1.
  for (int j = 0; j < 20; ++j) EXPECT_EQ(white[j], cycle[(4 + j) % 10]) << "pass " << j;
}

}  // namespace
}  // namespace zentrik
