// The player set-up as a player types it: pre-filled names, Backspace, the ten-character
// limit, the keys a name accepts, Esc, and the names a later game offers.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/cp866.h"
#include "platform/system.h"
#include "replay_checks.h"

namespace zentrik::e2e {
namespace {

constexpr double menuReady = 15;

std::string At(double seconds, std::string_view entry) {
  return std::to_string(seconds) + " " + std::string(entry) + "\n";
}

// Keys of the same kind a tenth of a second apart.
std::string Repeat(double from, int times, std::string_view key) {
  std::string script;
  for (int k = 0; k < times; ++k) script += At(from + 0.1 * k, key);
  return script;
}

// "G" twice a second: it ends the game from its launch phase, then ends each wait that
// follows (game-over screen, its dots, the hall of fame); the menu itself ignores it.
std::string PlayOutWithG(double from, double to) {
  std::string script;
  for (double t = from; t < to; t += 0.5) script += At(t, "G");
  return script;
}

std::string Prompt(int player) {
  return std::string("Игрок "_cp) + std::to_string(player) + std::string(", введи своё"_cp);
}

// The name (colour 10) and the cursor (colour 2) that a name box shows.
void ExpectName(const ReplaySnapshot* shot, int player, std::string_view name) {
  ASSERT_NE(shot, nullptr);
  const std::optional<NameBox> box = FindNameBox(shot->frame, Prompt(player));
  ASSERT_TRUE(box.has_value()) << shot->name;
  const int row = box->a + 4;
  EXPECT_TRUE(ShowsText(shot->frame, row, box->b + 3, "имя:"_cp, 9)) << shot->name;
  if (!name.empty()) {
    EXPECT_TRUE(ShowsText(shot->frame, row, box->b + 11, name, 10)) << shot->name;
  }
  const int cursorColumn = box->b + 11 + static_cast<int>(name.size());
  EXPECT_TRUE(ShowsText(shot->frame, row, cursorColumn, "_", 2)) << shot->name;
  // Nothing typed beyond the cursor (the cell after the tenth character is the frame's).
  if (name.size() < 10) {
    EXPECT_TRUE(ShowsText(shot->frame, row, cursorColumn + 1, " ", 0)) << shot->name;
  }
}

TEST_F(ReplayTest, LaterGameOffersTheNameAcceptedBefore) {
  const ReplayResult result = Run(
      At(menuReady, "Enter") + At(16, "snap first.png") + Repeat(17, 7, "Backspace") +
      At(18, "type Ваня") + At(18.5, "snap typed.png") + At(19, "Enter") + PlayOutWithG(25, 45) +
      At(48, "snap menu.png") + At(50, "Enter") + At(51, "snap second.png") + "52 quit\n");
  ExpectName(Snap(result, "first.png"), 1, "ИГРОК 1"_cp);
  ExpectName(Snap(result, "typed.png"), 1, "Ваня"_cp);
  EXPECT_TRUE(SelectorOnItem(Snap(result, "menu.png")->frame, 1));
  ExpectName(Snap(result, "second.png"), 1, "Ваня"_cp);
}

TEST_F(ReplayTest, BackspaceOnAnEmptyNameDoesNothing) {
  const ReplayResult result =
      Run(At(menuReady, "Enter") + Repeat(16, 7, "Backspace") + At(17, "snap empty.png") +
          At(17.5, "Backspace") + At(18.5, "snap still.png") + "19 quit\n");
  ExpectName(Snap(result, "empty.png"), 1, "");
  ExpectName(Snap(result, "still.png"), 1, "");
  EXPECT_TRUE(HeardBetween(result, 16, 17));  // seven characters removed
  EXPECT_FALSE(HeardBetween(result, 17.5, 18.5));
  EXPECT_EQ(Snap(result, "empty.png")->frame.pixels, Snap(result, "still.png")->frame.pixels);
}

TEST_F(ReplayTest, TenCharactersAtMostWhileBackspaceEnterAndEscStillWork) {
  const ReplayResult result =
      Run(At(menuReady, "Enter") + At(16, "type ABCDEF") + At(17, "snap full.png") +
          At(17.5, "Backspace") + At(18, "snap nine.png") + At(18.5, "Z") + At(19, "snap ten.png") +
          At(19.5, "Esc") + At(21, "snap menu.png") + At(22, "Enter") + At(23, "snap again.png") +
          At(23.5, "type XYZW") + At(24, "Enter") + PlayOutWithG(30, 50) + At(53, "Enter") +
          At(54, "snap kept.png") + "55 quit\n");
  ExpectName(Snap(result, "full.png"), 1, "ИГРОК 1ABC"_cp);
  ExpectName(Snap(result, "nine.png"), 1, "ИГРОК 1AB"_cp);
  ExpectName(Snap(result, "ten.png"), 1, "ИГРОК 1ABZ"_cp);
  // Esc leaves the set-up for the menu; a name that was not accepted is not kept.
  const PresentedFrame& menu = Snap(result, "menu.png")->frame;
  EXPECT_TRUE(SelectorOnItem(menu, 1));
  EXPECT_TRUE(ShowsText(menu, 12, 12, "ИГРАЕТ ОДИН ЧЕЛОВЕК"_cp, 9));
  ExpectName(Snap(result, "again.png"), 1, "ИГРОК 1"_cp);
  // Enter at ten characters accepts the name, which the next game offers.
  ExpectName(Snap(result, "kept.png"), 1, "ИГРОК 1XYZ"_cp);
}

TEST_F(ReplayTest, NamesTakeCyrillicLettersButNotCursorKeysOrQuotes) {
  const ReplayResult result =
      Run(At(menuReady, "Enter") + Repeat(16, 7, "Backspace") + At(17, "Ж") + At(17.2, "Up") +
          At(17.4, "Left") + At(17.6, "F1") + At(17.8, "Down") + At(18, "Tab") + At(18.2, "я") +
          At(18.4, "\"") + At(18.6, "ё") + At(19.5, "snap name.png") + "20 quit\n");
  ExpectName(Snap(result, "name.png"), 1, "Жяё"_cp);
}

TEST_F(ReplayTest, EscInALaterPlayersNameKeepsTheEarlierNames) {
  const ReplayResult result =
      Run(At(menuReady, "Down") + At(16, "Enter") + At(17, "Right") + At(18, "Enter") +
          Repeat(19, 7, "Backspace") + At(20, "type Аня") + At(21, "Enter") +
          At(22, "snap second.png") + At(23, "Esc") + At(25, "snap menu.png") + At(26, "Enter") +
          At(27.5, "snap chooser.png") + At(28, "Enter") + At(29, "snap first.png") + "30 quit\n");
  ExpectName(Snap(result, "second.png"), 2, "ИГРОК 2"_cp);
  EXPECT_TRUE(SelectorOnItem(Snap(result, "menu.png")->frame, 2));
  EXPECT_TRUE(ChooserOn(Snap(result, "chooser.png")->frame, 2));
  ExpectName(Snap(result, "first.png"), 1, "Аня"_cp);
}

// The host is told that text is wanted for as long as the names are typed: from the
// first name to the last, or to the Esc that leaves them, and not on the menu or the
// player-count chooser.
TEST_F(ReplayTest, TextIsWantedFromTheFirstNameToTheLast) {
  std::vector<std::pair<double, bool>> changes;
  bool wanted = false;
  Run(At(menuReady, "Down") + At(16, "Enter") + At(17, "Right") + At(18, "Enter") +
          At(20, "Enter") + At(23, "Esc") + At(26, "Enter") + At(28, "Enter") + "30 quit\n",
      [&](double seconds) {
        if (TextWanted() == wanted) return;
        wanted = !wanted;
        changes.emplace_back(seconds, wanted);
      });
  ASSERT_EQ(changes.size(), 3u);
  const double from[] = {18, 23, 28};
  for (std::size_t k = 0; k < changes.size(); ++k) {
    EXPECT_EQ(changes[k].second, k != 1) << k;
    EXPECT_GE(changes[k].first, from[k]) << k;
    EXPECT_LT(changes[k].first, from[k] + 0.5) << k;
  }
}

// A whole one-player game: the default name, a launched ball, "G" to end it, the score
// in the hall-of-fame file and the menu back.
TEST_F(ReplayTest, OnePlayerGameEndsByGAndEntersTheHallOfFame) {
  const ReplayResult result = Run(At(menuReady, "Enter") + At(17, "Enter") + At(24, "Space") +
                                  PlayOutWithG(40, 70) + At(75, "snap menu.png") + "76 quit\n");
  const PresentedFrame& menu = Snap(result, "menu.png")->frame;
  EXPECT_TRUE(SelectorOnItem(menu, 1));
  EXPECT_TRUE(ShowsText(menu, 12, 12, "ИГРАЕТ ОДИН ЧЕЛОВЕК"_cp, 9));
  const std::string hall = HallFile();
  const std::string_view player = "ИГРОК 1"_cp;
  const std::string entry = "\"" + std::string(player) + "\",";
  const std::size_t at = hall.find(entry);
  ASSERT_NE(at, std::string::npos) << hall;
  EXPECT_EQ(at, 0u);  // first place of an empty hall
  EXPECT_GT(std::stoi(hall.substr(at + entry.size())), 0);
}

}  // namespace
}  // namespace zentrik::e2e
