// The message box: its twelve frames with a short pause after each of the first eleven,
// and the clearing of its area.
#include "screens/message_box.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "fixtures/screen_checks.h"
#include "host/headless/headless_host.h"
#include "platform/cp866.h"
#include "platform/display.h"
#include "platform/machine.h"
#include "platform/text.h"
#include "platform/tone.h"

namespace zentrik {
namespace {

using Area = std::vector<std::uint8_t>;

// The pixels of text rows 11..16, columns 13..33 of a page: the whole box.
Area BoxArea(int page) {
  Area area;
  for (int row = 80; row < 128; ++row) {
    for (int column = 96; column < 264; ++column) {
      area.push_back(static_cast<std::uint8_t>(PageAttribute(page, column, row)));
    }
  }
  return area;
}

// The headless host, keeping the box area of page 0 at every tone wait when it changed.
class BoxWatchingHost final : public Host {
 public:
  HeadlessHost inner;
  std::vector<Area> seen;
  std::int64_t NowNs() override { return inner.NowNs(); }
  void SleepUntilNs(std::int64_t timeNs) override {
    inner.SleepUntilNs(timeNs);
    Area area = BoxArea(0);
    if (seen.empty() || seen.back() != area) seen.push_back(std::move(area));
  }
  void WaitNextFrame() override { inner.WaitNextFrame(); }
  void IdleForKey(bool pollingOnly) override { inner.IdleForKey(pollingOnly); }
  bool QuitRequested() override { return inner.QuitRequested(); }
};

struct Line {
  int row;
  int column;
  std::string_view text;
};

constexpr std::string_view P[9] = {
    "│                   │"_cp, "│        ███        │"_cp, "│      ██▓▓▓██      │"_cp,
    "│    ██▓▓▒▒▒▓▓██    │"_cp, "│  ██▓▓▒▒░░░▒▒▓▓██  │"_cp, "│██▓▓▒▒░░   ░░▒▒▓▓██│"_cp,
    "│▓▓▒▒░░       ░░▒▒▓▓│"_cp, "│▒▒░░           ░░▒▒│"_cp, "│░░               ░░│"_cp,
};

// The edges of the first three frames, named here rather than written in the table below
// (clang 14's front end fails on these literals inside it).
constexpr std::string_view Top[3] = {"┌───────────────┐"_cp, "┌─────────────────┐"_cp,
                                     "┌───────────────────┐"_cp};
constexpr std::string_view Bottom[3] = {"└───────────────┘"_cp, "└─────────────────┘"_cp,
                                        "└───────────────────┘"_cp};
constexpr std::string_view Inside = "│                 │"_cp;

std::vector<std::vector<Line>> Frames() {
  std::vector<std::vector<Line>> frames = {
      {{13, 15, Top[0]}, {14, 15, Bottom[0]}},
      {{12, 14, Top[1]}, {13, 14, Inside}, {14, 14, Inside}, {15, 14, Bottom[1]}},
      {{11, 13, Top[2]},
       {12, 13, P[0]},
       {13, 13, P[1]},
       {14, 13, P[1]},
       {15, 13, P[0]},
       {16, 13, Bottom[2]}},
  };
  const int outer[9] = {1, 2, 3, 4, 5, 6, 7, 8, 0};
  const int middle[9] = {2, 3, 4, 5, 6, 7, 8, 0, 0};
  for (int i = 0; i < 9; ++i) {
    frames.push_back({{12, 13, P[outer[i]]},
                      {13, 13, P[middle[i]]},
                      {14, 13, P[middle[i]]},
                      {15, 13, P[outer[i]]}});
  }
  return frames;
}

// Both pages filled with colour 6, so that whatever the box leaves uncovered shows.
void FillBothPages() {
  SetScreen(Graphics16, 0, 0);
  SetWindow(1, 1, 320, 200);
  for (int page : {1, 0}) {
    SetScreen(Graphics16, page, 0);
    FillBox(1, 1, 320, 200, 6);
  }
}

TEST(MessageBox, OpensInTwelveFramesWithElevenShortPauses) {
  BoxWatchingHost host;
  MachineScope machine(host);
  host.inner.SetTimeLimit(10);
  FillBothPages();
  OpenMessageBox();
  host.seen.push_back(BoxArea(0));  // frame 12 is written after the last pause

  // The same frames written one over the other on page 1.
  std::vector<Area> expected;
  SetScreen(Graphics16, 1, 0);
  SetColour(13);
  for (const auto& frame : Frames()) {
    for (const Line& line : frame) {
      SetCursor(line.row, line.column);
      PrintText(line.text, lineEnd);
    }
    expected.push_back(BoxArea(1));
  }
  ASSERT_EQ(host.seen.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(host.seen[i] == expected[i]) << "frame " << i + 1;
  }

  // Eleven short pauses of five silent 0.1-tick tones.
  const std::vector<ToneRecord> tones = ToneLog();
  ASSERT_EQ(tones.size(), 55u);
  for (const ToneRecord& tone : tones) {
    EXPECT_EQ(tone.frequency, 30000);
    EXPECT_EQ(tone.steps, 3);
  }
  EXPECT_EQ(CurrentForeground(), 13);
}

TEST(MessageBox, OpenBoxHasBlankInsideAndFullFrameInColour13) {
  HeadlessHost host;
  MachineScope machine(host);
  host.SetTimeLimit(10);
  FillBothPages();
  OpenMessageBox();
  EXPECT_TRUE(checks::ShowsText(11, 13, "┌───────────────────┐"_cp, 13));
  for (int row = 12; row <= 15; ++row) EXPECT_TRUE(checks::ShowsText(row, 13, P[0], 13)) << row;
  EXPECT_TRUE(checks::ShowsText(16, 13, "└───────────────────┘"_cp, 13));
  for (int row = 12; row <= 15; ++row) {
    for (int column = 14; column <= 32; ++column) {
      for (int a : checks::Cell(0, row, column)) ASSERT_EQ(a, 0) << row << "," << column;
    }
  }
}

TEST(MessageBox, ClearMessageAreaBlanksExactlyTheBoxAndKeepsTheColour) {
  HeadlessHost host;
  MachineScope machine(host);
  FillBothPages();
  SetColour(7);
  ClearMessageArea();
  for (int row = 10; row <= 17; ++row) {
    for (int column = 12; column <= 34; ++column) {
      const bool inBox = row >= 11 && row <= 16 && column >= 13 && column <= 33;
      for (int a : checks::Cell(0, row, column)) {
        ASSERT_EQ(a, inBox ? 0 : 6) << row << "," << column;
      }
    }
  }
  EXPECT_EQ(CurrentForeground(), 7);
}

}  // namespace
}  // namespace zentrik
