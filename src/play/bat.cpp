#include "play/bat.h"

#include <string>

#include "platform/cp866.h"
#include "platform/display.h"
#include "platform/system.h"
#include "platform/tone.h"
#include "play/ball.h"
#include "play/prizes.h"
#include "screens/help.h"
#include "screens/in_game_menu.h"

namespace zentrik {
namespace {

inline constexpr int launchMoves = 100;
inline constexpr int pixelSteps = 16;
inline constexpr int batX = 297;
inline constexpr int fastPaceSteps = 1000;

// The give-up and game-end keys work on a Russian keyboard layout too, where the S and
// G keys type ы and п.
bool IsGiveUp(const std::string& key) {
  return key == "S" || key == "s" || key == "Ы"_cp || key == "ы"_cp;
}
bool IsGameOver(const std::string& key) {
  return key == "G" || key == "g" || key == "П"_cp || key == "п"_cp;
}

// Esc: the in-game menu, opened on its first item.
TurnOutcome AskInGameMenu() {
  int menuChoice = 1;
  InGameMenu(menuChoice);
  if (menuChoice == 2) return TurnOutcome::GiveUp;
  if (menuChoice == 3) return TurnOutcome::GameOver;
  return TurnOutcome::Continue;
}

void PutBatSegment(const Game& game, int y) {
  PutImage(batX, y, game.sprites.field, batSegmentSprite, Replace);
}

// The end of a launch move: bat and ball 1 glide one row over sixteen pixel steps; the
// palette setting on every even step is the launch phase's only pause.
void GlideBatAndBall(Game& game, TurnState& turn) {
  for (int j = 1; j <= pixelSteps; ++j) {
    turn.ballY[1] += turn.batStep;
    turn.batY += turn.batStep;
    PutBatSegment(game, turn.batY);
    PutBatSegment(game, turn.batY + 16);
    PutImage(turn.ballX[1], turn.ballY[1], game.sprites.field, ballSprite, Replace);
    if (j % 2 == 0) SetPaletteEntry(0, 0);
  }
  turn.ballRow[1] -= turn.batStep;
  turn.batRow -= turn.batStep;
}

// An arrow key in a pixel step: the bat jumps a whole row, its far segment wiped and a
// new one put beyond its near end.
void BatUp(Game& game, TurnState& turn) {
  if (!(turn.batLength + 1 < turn.batRow)) return;
  PutImage(batX, turn.batY, game.sprites.blank, blankSprite, Replace);
  PutBatSegment(game, turn.batY + 16 * turn.batLength);
  turn.batY += 16;
  turn.batRow -= 1;
}

void BatDown(Game& game, TurnState& turn) {
  if (!(turn.batRow < 11)) return;
  PutImage(batX, turn.batY + 16 * (turn.batLength - 1), game.sprites.blank, blankSprite, Replace);
  PutBatSegment(game, turn.batY - 16);
  turn.batY -= 16;
  turn.batRow += 1;
}

// The drawing of a pixel step: a bat lengthened at the top of its range moves down a row
// so that its top segment stays in row 2; then bat, balls and coin are put where they
// now are.
void DrawMovingPictures(Game& game, TurnState& turn) {
  if (turn.batRow == 3 && turn.batLength == 3) {
    turn.batRow += 1;
    turn.batY -= 16;
  }
  for (int j = 0; j <= turn.batLength - 1; ++j) PutBatSegment(game, turn.batY + 16 * j);
  for (int b = 1; b <= 3; ++b) {
    if (turn.ballActive[b] == 1) {
      PutImage(turn.ballX[b], turn.ballY[b], game.sprites.field, ballSprite, Replace);
    }
  }
  if (turn.coinFalling == 1) {
    PutImage(turn.coinX, turn.coinY, game.sprites.field, coinSprite, Replace);
  }
}

// The pause that ends a pixel step and sets the speed of play: a silent pause of 0.3
// clock ticks per step, only on even steps once the turn has made 1000 steps.
void PausePixelStep(TurnState& turn, int i) {
  turn.stepCount += 1;
  if (turn.stepCount == fastPaceSteps) turn.fastPace = 1;
  if (turn.fastPace == 0 || i % 2 == 0) SilentPause(0.3);
}

}  // namespace

// In the launch phase the bat has two segments and carries ball 1, beside its upper
// segment, one whole row per move; one key at most is taken per move, the rest typed
// ahead is dropped.
TurnOutcome RunLaunchPhase(Game& game, TurnState& turn) {
  for (int move = 1; move <= launchMoves; ++move) {
    turn.batStep = 0;
    const std::string key = ReadKey();
    if (key == keyUp && turn.batRow != 3) turn.batStep = +1;
    if (key == keyDown && turn.batRow != 11) turn.batStep = -1;
    if (key == keyF1) HelpScreen();
    if (key == keySpace) return TurnOutcome::Continue;
    if (key == keyEsc) {
      const TurnOutcome outcome = AskInGameMenu();
      if (outcome != TurnOutcome::Continue) return outcome;
    }
    if (IsGiveUp(key)) return TurnOutcome::GiveUp;
    if (IsGameOver(key)) return TurnOutcome::GameOver;
    while (!ReadKey().empty()) {
    }
    GlideBatAndBall(game, turn);
  }
  return TurnOutcome::Continue;
}

TurnOutcome RunPixelSteps(Game& game, TurnState& turn) {
  for (int i = 1; i <= pixelSteps; ++i) {
    const std::string key = ReadKey();
    if (key == keyF1) HelpScreen();
    if (key == keyUp) BatUp(game, turn);
    if (key == keyDown) BatDown(game, turn);
    if (key == keyEsc) {
      const TurnOutcome outcome = AskInGameMenu();
      if (outcome != TurnOutcome::Continue) return outcome;
    }
    if (IsGiveUp(key)) return TurnOutcome::GiveUp;
    if (IsGameOver(key)) return TurnOutcome::GameOver;
    if (key == keySpace) ChoosePrize(game, turn);
    DrawMovingPictures(game, turn);
    PausePixelStep(turn, i);
    MoveBallsOnePixel(turn);
    if (turn.coinFalling == 1) turn.coinX += 1;
  }
  return TurnOutcome::Continue;
}

}  // namespace zentrik
