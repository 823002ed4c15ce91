/*
 * Runs the help screen on a headless host with scripted keys and checks what it shows and what it
 * leaves behind. Each test draws a picture on page 0, queues a key for 1.0 s and calls HelpScreen,
 * which returns once the key has closed it. The help is drawn on page 1, so page 0 must come
 * through unchanged, and page 1 can still be read afterwards.
 */
#include "screens/help.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp866.h"
#include "platform/display.h"
#include "platform/machine.h"
#include "platform/system.h"
#include "screens/screen_test_support.h"

namespace zentrik {
namespace {

using testing::PagePicture;
using testing::Picture;
using testing::RecordingHost;

TEST(HelpScreen, AnyKeyClosesItAndIsConsumedLeavingThePlayScreenAsItWas) {
  const std::string keys[] = {"a", std::string(keyEsc), std::string(keyF1), std::string(keyUp),
                              std::string(keyEnter)};
  for (const std::string& key : keys) {
    SCOPED_TRACE(::testing::PrintToString(key));
    // A new host for each key, so that its clock and key queue start afresh.
    RecordingHost host;
    MachineScope machine(host);
    host.inner.SetTimeLimit(10);
    testing::DrawTestPicture(0);
    const Picture playScreen = PagePicture(0);
    host.inner.AddKey(1.0, key);

    HelpScreen();

    EXPECT_GE(host.inner.NowSeconds(), 1.15) << "open until the key, closed by the flash";
    EXPECT_EQ(ReadKey(), "") << "the key is not passed on";
    EXPECT_EQ(ActivePage(), 0);
    EXPECT_EQ(VisiblePage(), 0);
    EXPECT_TRUE(PagePicture(0) == playScreen) << "the play screen changed";
  }
}

TEST(HelpScreen, PageHoldsTheFrameTheArrowsAndNothingBelowRowTwenty) {
  RecordingHost host;
  MachineScope machine(host);
  host.inner.SetTimeLimit(10);
  testing::DrawTestPicture(0);
  host.inner.AddKey(1.0, "x");

  HelpScreen();

  // The help page stays on page 1 after closing.
  const std::string_view corner = "┌"_cp, edge = "─"_cp;
  // Corner, 38 edges and corner make 40 cells of 8 pixels, the full width of 320.
  std::string frameTop(corner);
  for (int i = 0; i < 38; ++i) frameTop += edge;
  frameTop += std::string("┐"_cp);
  EXPECT_TRUE(testing::RowShowsText(1, 1, 1, frameTop, 13));
  EXPECT_TRUE(testing::RowShowsText(1, 11, 2, "\x18/\x19 - "_cp, 10)) << "arrow glyphs 24 and 25";
  EXPECT_TRUE(testing::RowShowsText(1, 16, 24, "потерей жизни );"_cp, 10));
  const Picture help = PagePicture(1);
  // Text row 21 starts at pixel row (21 - 1) * 8 = 160.
  for (int i = 160 * 320; i < 200 * 320; ++i) {
    ASSERT_EQ(help[i], 0) << "rows 21..25 are empty, pixel " << i;
  }
}

}  // namespace
}  // namespace zentrik
