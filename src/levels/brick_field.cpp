#include "levels/brick_field.h"

#include <string>
#include <string_view>

#include "levels/level_set.h"
#include "platform/cp866.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/tone.h"
#include "screens/message_box.h"

namespace zentrik {
namespace {

// The brick area of a field: columns 2..13, rows 2..11.
inline constexpr int firstBrickColumn = 2;
inline constexpr int lastBrickColumn = 13;
inline constexpr int firstBrickRow = 2;
inline constexpr int lastBrickRow = 11;
// Walls: top row 1 and bottom row 12 over columns 1..18, left column 1.
inline constexpr int lastWallColumn = 18;
inline constexpr int topWallRow = 1;
inline constexpr int bottomWallRow = 12;

struct CellPair {
  int left;
  int right;
};

// Whose turn it is and at which level, written into the empty message box. The player's
// row reads "Игрок", the number and the name joined to it by a hyphen.
void AnnounceTurn(int p, std::string_view name, int level) {
  SetColour(4);
  PrintAt(12, 19, "ВНИМАНИЕ!"_cp);
  SetColour(8);
  PrintAt(13, 14, "Играет:"_cp);
  PrintAt(14, 14, "Игрок"_cp);
  PrintAt(15, 14, "Уровень:"_cp);
  SetColour(12);
  SetCursor(14, 19);
  PrintNumber(p, sameLine);
  PrintText("-", sameLine);
  PrintText(name, lineEnd);
  SetColour(10);
  SetCursor(15, 22);
  PrintNumber(level, lineEnd);
}

// At most 500 silent pauses of 0.1 tick, about 2.6 s; the first key ends the wait and is
// consumed, so it does not reach the game.
void WaitForKeyOrTimeout() {
  for (int i = 1; i <= 500; ++i) {
    SilentPause(0.1);
    if (!ReadKey().empty()) return;
  }
}

}  // namespace

bool FieldFinished(const BrickField& brickField, int p) {
  bool breakableLeft = false;
  for (int row = firstBrickRow; row <= lastBrickRow; ++row) {
    for (int column = firstBrickColumn; column <= lastBrickColumn; ++column) {
      const int v = brickField[p][column][row];
      if (v > 0 && v < greenBlock) breakableLeft = true;
    }
  }
  return !breakableLeft;
}

// A character outside the table, and a position past the end of a short record, repeat
// the pair of the position before (0, 0 at the first position). Characters after the
// sixtieth are never looked at.
void DecodeLevelRecord(std::string_view record, BrickField& brickField, int p) {
  CellPair pair{0, 0};
  std::size_t k = 1;
  for (int row = firstBrickRow; row <= lastBrickRow; ++row) {
    for (int j = 1; j <= 6; ++j) {
      if (k <= record.size()) {
        const std::size_t i = levelCharTable.find(record[k - 1]);
        if (i != std::string_view::npos) {
          pair = {static_cast<int>(i) / 5, static_cast<int>(i) % 5};
        }
      }
      ++k;
      brickField[p][2 * j][row] = pair.left;
      brickField[p][2 * j + 1][row] = pair.right;
    }
  }
}

// Record k of the level file is level k; the records before it are read and dropped.
// A missing file or too few records end the program through the file services.
void LoadLevelRecord(BrickField& brickField, int p, int level) {
  OpenTextFile("Zentrik.dat", ForInput);
  std::string record;
  for (int i = 1; i <= level; ++i) record = ReadTextField();
  CloseAllFiles();
  DecodeLevelRecord(record, brickField, p);
}

void SetWalls(BrickField& brickField, int p) {
  for (int column = 1; column <= lastWallColumn; ++column) {
    brickField[p][column][topWallRow] = greenBlock;
    brickField[p][column][bottomWallRow] = greenBlock;
  }
  for (int row = firstBrickRow; row <= lastBrickRow; ++row) brickField[p][1][row] = greenBlock;
}

// A cell whose value is none of 0..4 (a struck hard brick) is left as the screen shows it.
void DrawBrickField(const BrickField& brickField, int p, const SpriteSet& sprites) {
  const SpriteBank& fieldSprites = sprites.field;
  const SpriteBank& blankSprites = sprites.blank;
  for (int column = firstBrickColumn; column <= lastBrickColumn; ++column) {
    for (int row = firstBrickRow; row <= lastBrickRow; ++row) {
      const double x = CellX(column);
      const double y = CellY(row);
      switch (brickField[p][column][row]) {
        case emptyCell: PutImage(x, y, blankSprites, blankSprite, Replace); break;
        case stoneBrick: PutImage(x, y, fieldSprites, stoneBrickSprite, Replace); break;
        case prizeBrick: PutImage(x, y, fieldSprites, shadedStoneSprite, Replace); break;
        case hardBrick: PutImage(x, y, fieldSprites, cyanBrickSprite, Replace); break;
        case greenBlock: PutImage(x, y, fieldSprites, greenBrickSprite, Replace); break;
        default: break;
      }
    }
  }
}

void PrepareLevel(BrickField& brickField, const TurnPlayer& player, const SpriteSet& sprites) {
  const int p = player.p;
  if (FieldFinished(brickField, p)) LoadLevelRecord(brickField, p, player.level);
  SetWalls(brickField, p);
  DrawBrickField(brickField, p, sprites);
  OpenMessageBox();
  AnnounceTurn(p, player.name, player.level);
  FlushKeyboard();
  WaitForKeyOrTimeout();
  ClearMessageArea();
  DrawBrickField(brickField, p, sprites);  // the box covered part of it
}

}  // namespace zentrik
