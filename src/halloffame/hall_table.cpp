#include "halloffame/hall_table.h"

#include <string>
#include <string_view>

#include "platform/cp866.h"
#include "platform/display.h"
#include "platform/file_lock.h"
#include "platform/file_places.h"
#include "platform/text.h"
#include "screens/wipe.h"

namespace zentrik {
namespace {

// The place the score takes: the first entry it beats, strictly, or 0 when none.
int HallPlace(float score, const HallScores& hallScores) {
  for (int j = 1; j <= hallSize; ++j) {
    if (score > hallScores[j]) return j;
  }
  return 0;
}

// A player's entry in the table.
struct HallEntry {
  const std::string& name;
  float score;
};

// Moves entries j..19 one place down (the old entry 20 drops out) and puts the new one at j.
void EnterHallOfFame(int j, HallEntry entry, HallNames& hallNames, HallScores& hallScores) {
  for (int k = hallSize; k >= j + 1; --k) {
    hallNames[k] = hallNames[k - 1];
    hallScores[k] = hallScores[k - 1];
  }
  hallNames[j] = entry.name;
  hallScores[j] = entry.score;
}

int PlaceColour(int place) {
  if (place == 1) return 12;
  if (place <= 5) return 14;
  if (place <= 10) return 10;
  return 9;
}

// A name as the file holds it may be of any length and hold any byte: it is drawn in its
// column only, as far as the longest name the name entry gives, and a control byte in
// it shows its picture instead of moving the cursor or clearing the page.
void PrintHallName(std::string_view name) {
  constexpr std::size_t nameColumnWidth = 10;
  PrintGlyphs(name.substr(0, nameColumnWidth), sameLine);
}

// Place 1 on text row `firstRow`, the others below it.
void PrintHallEntries(const HallNames& hallNames, const HallScores& hallScores, int firstRow) {
  for (int i = 1; i <= hallSize; ++i) {
    SetColour(PlaceColour(i));
    SetCursor(firstRow + i - 1, 11);
    PrintFormatted("##", i, sameLine);
    PrintText(".", sameLine);
    PrintHallName(hallNames[i]);
    PrintText(" ", lineEnd);
    SetCursor(firstRow + i - 1, 25);
    PrintFormatted("######", hallScores[i], lineEnd);
  }
}

// Twelve rows of tiles on each side: three stone bricks and a green block on the left,
// a green block and three stone bricks on the right.
void DrawBrickColumns(const SpriteBank& fieldSprites) {
  for (int b = 0; b <= 11; ++b) {
    const int y = 16 * b + 5;
    for (int c = 0; c <= 3; ++c) {
      PutImage(16 * c + 1, y, fieldSprites, stoneBrickSprite, Replace);
      PutImage(305 - 16 * c, y, fieldSprites, stoneBrickSprite, Replace);
    }
    PutImage(49, y, fieldSprites, greenBrickSprite, Replace);
    PutImage(257, y, fieldSprites, greenBrickSprite, Replace);
  }
}

// The name of the set played, when it is not the shipped one, centred on text row 3
// between the brick columns.
void PrintSetName(const std::string& setName) {
  constexpr std::size_t widest = 22;
  const std::string shown = Cp866OfFileName(setName).substr(0, widest);
  SetColour(7);
  SetCursor(3, 11 + static_cast<int>((widest - shown.size()) / 2));
  PrintGlyphs(shown, lineEnd);
}

// Reads the table afresh, enters the game's scores and saves it, all under the lock of
// the file's folder: another game's save cannot come between the read and the write.
void EnterScores(const PlayerNumbers& playerScores, int playerCount,
                 const PlayerNames& playerNames) {
  const FolderLock lock(HallFileName());
  HallNames hallNames;
  HallScores hallScores;
  LoadHallOfFameForUpdate(hallNames, hallScores);
  for (int i = 1; i <= playerCount; ++i) {
    const float score = static_cast<float>(playerScores[i]);
    const int j = HallPlace(score, hallScores);
    if (j != 0) EnterHallOfFame(j, {playerNames[i], score}, hallNames, hallScores);
  }
  SaveHallOfFame(hallNames, hallScores);
}

// The scores of the game on its game-over screen, until its table is saved.
struct HeldScores {
  bool held = false;
  bool saved = false;  // by SaveHeldScores, before UpdateHallOfFame came
  PlayerNumbers playerScores{};
  int playerCount = 0;
  PlayerNames playerNames;

  bool Holds(const PlayerNumbers& scores, int count, const PlayerNames& names) const {
    if (!held || count != playerCount) return false;
    for (int i = 1; i <= count; ++i) {
      if (scores[i] != playerScores[i] || names[i] != playerNames[i]) return false;
    }
    return true;
  }
};

HeldScores heldScores;

}  // namespace

void HoldScoresForHallOfFame(const PlayerNumbers& playerScores, int playerCount,
                             const PlayerNames& playerNames) {
  heldScores = HeldScores{true, false, playerScores, playerCount, playerNames};
}

void SaveHeldScores() {
  if (!heldScores.held || heldScores.saved) return;
  EnterScores(heldScores.playerScores, heldScores.playerCount, heldScores.playerNames);
  heldScores.saved = true;
}

void UpdateHallOfFame(const GamePlayers& players, const SpriteBank& fieldSprites) {
  const bool savedAlready =
      heldScores.saved && heldScores.Holds(players.scores, players.count, players.names);
  if (!savedAlready) EnterScores(players.scores, players.count, players.names);
  heldScores = HeldScores();
  HallNames hallNames;
  HallScores hallScores;
  SetScreen(Graphics16, 1, 0);
  ShowHallOfFame(hallNames, hallScores, fieldSprites);
  ColumnWipe();
}

void ShowHallOfFame(HallNames& hallNames, HallScores& hallScores, const SpriteBank& fieldSprites) {
  LoadHallOfFame(hallNames, hallScores);
  ClearPage();
  // A set of the player's own shows its name under the title; the table and the line
  // under it move a row down for it.
  const std::string& setName = LevelSetName();
  const int shift = setName.empty() ? 0 : 1;
  SetColour(11);
  SetCursor(23 + shift, 11);
  PrintText("Выход- любая клавиша"_cp, lineEnd);
  SetColour(13);
  SetCursor(2, 14);
  PrintText("Лучшие игроки :"_cp, lineEnd);
  if (!setName.empty()) PrintSetName(setName);
  PrintHallEntries(hallNames, hallScores, 3 + shift);
  DrawBrickColumns(fieldSprites);
}

}  // namespace zentrik
