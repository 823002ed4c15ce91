// The main menu: five items that slide into place, a ball as the selector, the sound
// switch, the hall of fame, the player-count chooser and the name entry, then the game,
// and back. It runs for the rest of the program's life; the program ends in ExitScreen.
#include "flow/menu.h"

#include <array>
#include <string>
#include <string_view>

#include "effects/effects.h"
#include "flow/logo.h"
#include "halloffame/hall_file.h"
#include "halloffame/hall_table.h"
#include "platform/cp866.h"
#include "platform/display.h"
#include "platform/numbers.h"
#include "platform/system.h"
#include "platform/text.h"
#include "play/game.h"
#include "play/play_screen.h"
#include "screens/wipe.h"

namespace zentrik {

namespace {

constexpr int itemCount = 5;
constexpr int maxNameLength = 10;

// What the menu keeps for the whole run.
struct Menu {
  const SpriteSet& sprites;
  int SoundOn = 1;
  int menuItem = 1;
  int chosenCount = 1;
  std::array<std::string, maxPlayers + 1> savedNames{};
  HallNames hallNames{};
  HallScores hallScores{};
  std::array<std::string_view, itemCount + 1> menuItems{};
};

enum class MenuOutcome { Rebuild, Leave };

std::string WaitForKey() {
  for (;;) {
    std::string key = ReadKey();
    if (!key.empty()) return key;
  }
}

void PrintAt(int row, int column, std::string_view text, int colour) {
  SetColour(colour);
  SetCursor(row, column);
  PrintText(text, lineEnd);
}

// A palette setting that changes nothing visible paces each step of the animations.
void PaceAnimationStep() {
  const int c = static_cast<int>(Floor(15 * NextRandom()));
  SetPaletteEntry(c, c);
}

int ItemRow(int item) { return 10 + 2 * item; }

std::string_view SoundItemText(int SoundOn) {
  return SoundOn != 0 ? "ЗВУК: ВКЛЮЧЁН "_cp : "ЗВУК: ОТКЛЮЧЁН"_cp;
}

void FillMenuItems(Menu& menu) {
  menu.menuItems[1] = "ИГРАЕТ ОДИН ЧЕЛОВЕК"_cp;
  menu.menuItems[2] = "ИГРАЕТ ТОЛПА"_cp;
  menu.menuItems[3] = "ЛУЧШИЕ ИГРОКИ"_cp;
  menu.menuItems[4] = SoundItemText(menu.SoundOn);
  menu.menuItems[5] = "ВЫЙТИ ИЗ ИГРЫ"_cp;
}

void SlideItemsIn(const Menu& menu) {
  for (int i = 1; i <= itemCount; ++i) {
    for (int r = 22; r >= ItemRow(i); --r) {
      PrintAt(r, 12, menu.menuItems[i], 9);
      PrintAt(r + 1, 12, menu.menuItems[i], 0);
      PaceAnimationStep();
    }
    PlayClick(menu.SoundOn);
  }
}

// The lowest item goes first; at the end all five are erased.
void LetItemsFallAway(const Menu& menu) {
  for (int i = itemCount; i >= 1; --i) {
    for (int r = ItemRow(i); r <= 23; ++r) {
      PrintAt(r, 12, menu.menuItems[i], 9);
      PaceAnimationStep();
      PrintAt(r, 12, menu.menuItems[i], 0);
    }
  }
}

void BuildMenuScreen(Menu& menu) {
  SetScreen(Graphics16, 0, 0);
  ClearPage();
  DrawTitleLogo();
  FillMenuItems(menu);
  SlideItemsIn(menu);
}

// Moves the selector until Enter; the keys typed while it moved are thrown away.
void SelectMenuItem(Menu& menu) {
  for (;;) {
    const double y = 117 - 16 * menu.menuItem;
    PutImage(70, y, menu.sprites.field, ballSprite, Replace);
    FlushKeyboard();
    const std::string key = WaitForKey();
    PutImage(70, y, menu.sprites.blank, blankSprite, Replace);
    if (key == keyUp) {
      --menu.menuItem;
      PlayLowBurble(menu.SoundOn);
    } else if (key == keyDown) {
      ++menu.menuItem;
      PlayLowBurble(menu.SoundOn);
    }
    if (menu.menuItem == 0) menu.menuItem = itemCount;
    if (menu.menuItem == itemCount + 1) menu.menuItem = 1;
    if (key == keyEnter) {
      PlayRisingChirp(menu.SoundOn);
      return;
    }
  }
}

// The chirp of the Enter has already sounded with the old setting.
void SwitchSound(Menu& menu) {
  menu.SoundOn = menu.SoundOn == 1 ? 0 : 1;
  menu.menuItems[4] = SoundItemText(menu.SoundOn);
  PrintAt(ItemRow(4), 12, menu.menuItems[4], 9);
}

void ShowHallOfFameItem(Menu& menu) {
  LetItemsFallAway(menu);
  SetScreen(Graphics16, 1, 0);
  ShowHallOfFame(menu.hallNames, menu.hallScores, menu.sprites.field);
  SetScreen(Graphics16, 1, 1);
  FlushKeyboard();
  WaitForKey();
}

[[noreturn]] void LeaveProgram() {
  SetScreen(Graphics16, 1, 0);
  ClearPage();
  ColumnWipe();
  ExitScreen();
}

// True with Enter, false with Esc. Keys typed ahead are taken one by one.
bool ChoosePlayerCount(Menu& menu) {
  PrintAt(12, 13, "СКОЛЬКО ЧЕЛОВЕК ?"_cp, 9);
  PrintAt(15, 7, "1   2   3   4   5   6   7   8"_cp, 9);
  for (;;) {
    const double x = 32 * menu.chosenCount + 12;
    PutImage(x, 63, menu.sprites.field, ballSprite, Replace);
    const std::string key = WaitForKey();
    PutImage(x, 63, menu.sprites.blank, blankSprite, Replace);
    if (key == keyRight) {
      ++menu.chosenCount;
      PlayLowBurble(menu.SoundOn);
    } else if (key == keyLeft) {
      --menu.chosenCount;
      PlayLowBurble(menu.SoundOn);
    }
    if (menu.chosenCount == 0) menu.chosenCount = maxPlayers;
    if (menu.chosenCount == maxPlayers + 1) menu.chosenCount = 1;
    if (key == keyEsc) return false;
    if (key == keyEnter) {
      PlayRisingChirp(menu.SoundOn);
      return true;
    }
  }
}

void DrawStoneWall(const Menu& menu) {
  for (int x = 1; x <= 305; x += 16) {
    for (int y = 5; y <= 181; y += 16) {
      PutImage(x, y, menu.sprites.field, stoneBrickSprite, Replace);
    }
  }
  DrawTitleLogo();
}

// A black box with a blue, light blue, light cyan and white frame, a places it
// vertically and b horizontally.
void DrawNameBox(int a, int b) {
  FillBox(8 * b + 14, 166 - 8 * a, 8 * b + 171, 187 - 8 * a, 0);
  const int frameColours[] = {1, 9, 11, 15};
  for (int k = 0; k < 4; ++k) {
    DrawBox(8 * b + 14 - k, 166 - 8 * a - k, 8 * b + 171 + k, 187 - 8 * a + k, frameColours[k]);
  }
}

// A key that may go into a name: a character from code 32 upward. A double quote is
// refused as well, because the hall-of-fame file keeps names between double quotes and
// a quote inside one would cut the name short and shift every field after it.
bool IsNameCharacter(const std::string& key) {
  if (static_cast<unsigned char>(key[0]) < static_cast<unsigned char>(' ')) return false;
  return key != "\"";
}

using NameChars = std::array<std::string, maxNameLength + 1>;

// A name being typed: character k of the name stands at `row`, column `column` + k; n is
// the cursor's offset, one past the last character, and chars holds the characters from
// entry 1.
struct NameField {
  int row;
  int column;
  NameChars chars{};
  int n = 1;
};

// The keys of a name entry until Enter (true) or Esc (false).
bool TypeName(const Menu& menu, NameField& field) {
  const int row = field.row;
  const int column = field.column;
  NameChars& nameChars = field.chars;
  int& n = field.n;
  for (;;) {
    PrintAt(row, column + n, "_", 2);
    const std::string key = WaitForKey();
    if (key == keyBackspace) {
      if (n != 1) {
        PrintAt(row, column + n, " ", 2);
        --n;
        PlayHighBurble(menu.SoundOn);
      }
    } else if (key == keyEnter) {
      return true;
    } else if (key == keyEsc) {
      return false;
    } else if (n == maxNameLength + 1 || !IsNameCharacter(key)) {
      continue;
    } else {
      nameChars[n] = key;
      PrintAt(row, column + n, key, 10);
      ++n;
      PlayLowBurble(menu.SoundOn);
    }
  }
}

// The name of player p, typed into a box at a random place over the wall. Returns
// false when Esc abandons the set-up.
bool EnterPlayerName(Menu& menu, int p, std::string& playerName) {
  const int a = static_cast<int>(Floor(20 * NextRandom()));
  const int b = static_cast<int>(Floor(16 * NextRandom()));
  SetColour(9);
  DrawNameBox(a, b);
  PrintAt(a + 3, b + 3,
          std::string("Игрок "_cp) + std::to_string(p) + std::string(", введи своё"_cp), 9);
  PrintAt(a + 4, b + 3, "имя:"_cp, 9);

  NameField field{a + 4, b + 10};
  const std::string& saved = menu.savedNames[p];
  for (std::size_t k = 0; k < saved.size(); ++k) field.chars[k + 1] = saved.substr(k, 1);
  PrintAt(a + 4, b + 11, saved, 10);
  field.n = static_cast<int>(saved.size()) + 1;
  if (!TypeName(menu, field)) return false;

  playerName.clear();
  for (int k = 1; k <= field.n - 1; ++k) playerName += field.chars[k];
  menu.savedNames[p] = playerName;
  PrintAt(a + 4, b + 10 + field.n, " ", 2);
  PlayRisingChirp(menu.SoundOn);
  return true;
}

// Light blue lines over every pixel whose column plus row is odd, then the same in blue.
void DrawVeil(const Menu& menu) {
  for (int x = -200; x <= 320; x += 2) DrawLine(x, 0, x + 200, 200, 9);
  PlayFallingSteps(menu.SoundOn);
  for (int x = -200; x <= 320; x += 2) DrawLine(x, 0, x + 200, 200, 1);
}

// Names, the veil, the play screen wiped on, the game and the way back to the menu.
void SetUpGame(Menu& menu, int playerCount) {
  DrawStoneWall(menu);
  PlayerNames playerNames{};
  {
    const TextEntry typing;  // the names are typed text: an input method may type them
    for (int p = 1; p <= playerCount; ++p) {
      if (!EnterPlayerName(menu, p, playerNames[p])) return;
    }
  }
  PlayerNumbers playerScores{};
  DrawVeil(menu);
  SetScreen(Graphics16, 1, 0);
  DrawPlayScreen(menu.sprites.prize);
  ColumnWipe();
  PlayGame(menu.sprites, GamePlayers{playerCount, playerNames, playerScores}, menu.SoundOn);
  FlushKeyboard();
  WaitForKey();
  SetScreen(Graphics16, 1, 0);
  ClearPage();
  DrawTitleLogo();
  ColumnWipe();
}

// Acts on the chosen item: Rebuild when the menu screen must be built again, Leave
// when the selection goes on over the same screen.
MenuOutcome ActOnItem(Menu& menu) {
  switch (menu.menuItem) {
    case 1: SetUpGame(menu, 1); return MenuOutcome::Rebuild;
    case 2:
      LetItemsFallAway(menu);
      if (ChoosePlayerCount(menu)) SetUpGame(menu, menu.chosenCount);
      return MenuOutcome::Rebuild;
    case 3: ShowHallOfFameItem(menu); return MenuOutcome::Rebuild;
    case 4: SwitchSound(menu); return MenuOutcome::Leave;
    default: LeaveProgram();
  }
}

}  // namespace

void MainMenu(const SpriteSet& sprites) {
  Menu menu{sprites};
  for (int i = 1; i <= maxPlayers; ++i)
    menu.savedNames[i] = std::string("ИГРОК "_cp) + std::to_string(i);
  for (;;) {
    BuildMenuScreen(menu);
    do {
      SelectMenuItem(menu);
    } while (ActOnItem(menu) == MenuOutcome::Leave);
  }
}

}  // namespace zentrik
