#include "play/game.h"

#include "effects/effects.h"
#include "halloffame/hall_table.h"
#include "levels/brick_field.h"
#include "levels/level_set.h"
#include "platform/cp866.h"
#include "platform/display.h"
#include "platform/system.h"
#include "platform/text.h"
#include "play/ball.h"
#include "play/bat.h"
#include "play/play_screen.h"
#include "play/prizes.h"
#include "screens/lost_screens.h"

namespace zentrik {
namespace {

inline constexpr int startLives = 10;

void NextPlayer(Game& game) {
  game.currentPlayer += 1;
  if (game.currentPlayer > game.playerCount) game.currentPlayer = 1;
}

// After the set's last record comes the first again (50 for the shipped file).
void NextLevel(Game& game) {
  if (game.levelCount == 0) game.levelCount = CountLevelRecords();
  int& level = game.playerLevels[game.currentPlayer];
  level += 1;
  if (level > game.levelCount) level = 1;
}

void StartGame(Game& game) {
  game.currentPlayer = 1;
  for (int p = 1; p <= game.playerCount; ++p) {
    game.playerLives[p] = startLives;
    game.playerLevels[p] = 1;
  }
}

// Row 2 shows " 1 -NAME" at column 6, the score at 26 and the lives at 37.
void ShowStatusLine(const Game& game) {
  const int p = game.currentPlayer;
  SetColour(12);
  SetCursor(2, 6);
  PrintNumber(p, sameLine);
  PrintText("-", sameLine);
  PrintText(game.playerNames[p], lineEnd);
  SetCursor(2, scoreColumn);
  PrintNumber(game.playerScores[p], lineEnd);
  SetCursor(2, livesColumn);
  PrintNumber(game.playerLives[p], lineEnd);
}

// The start of a turn: the play screen, the status line and the player's level, a fresh
// turn state, no key left waiting.
void StartTurn(Game& game, TurnState& turn) {
  DrawPlayScreen(game.sprites.prize);
  ShowStatusLine(game);
  const int p = game.currentPlayer;
  PrepareLevel(game.brickField, TurnPlayer{p, game.playerLevels[p], game.playerNames[p]},
               game.sprites);
  turn = TurnState{};
  FlushKeyboard();
}

CycleEnd FromKeys(TurnOutcome outcome) {
  switch (outcome) {
    case TurnOutcome::GiveUp: return CycleEnd::GiveUp;
    case TurnOutcome::GameOver: return CycleEnd::GameOver;
    case TurnOutcome::Continue: break;
  }
  return CycleEnd::Continue;
}

// One turn from its start until it ends; a cleared level is paid out here, and the same
// player's next turn starts with the next level.
CycleEnd PlayTurn(Game& game) {
  TurnState turn;
  StartTurn(game, turn);
  const CycleEnd launch = FromKeys(RunLaunchPhase(game, turn));
  if (launch != CycleEnd::Continue) return launch;
  // Only ball 1 moved with the bat; the three balls move as one until they split.
  for (int b = 2; b <= 3; ++b) {
    turn.ballRow[b] = turn.ballRow[1];
    turn.ballY[b] = turn.ballY[1];
  }
  for (;;) {
    const CycleEnd end = RunBallCycle(game, turn);
    if (end == CycleEnd::Continue) continue;
    if (end == CycleEnd::LevelCleared) LevelCleared(game, turn.coinCount);
    return end;
  }
}

void EndGame(Game& game) {
  HoldScoresForHallOfFame(game.playerScores, game.playerCount, game.playerNames);
  GameOverScreen(game.playerCount, game.SoundOn);
  UpdateHallOfFame(game.Players(), game.sprites.field);
}

}  // namespace

// The level scan comes before the test of the balls, so breaking the last brick in the
// cycle in which the last ball goes out clears the level and costs no life.
CycleEnd RunBallCycle(Game& game, TurnState& turn) {
  SplitBalls(turn);
  HitList hits{};
  RunCollisionPasses(game, turn, hits);
  CatchCoin(game, turn);
  ProcessHits(game, turn, hits);
  if (!ScanLevel(game)) return CycleEnd::LevelCleared;
  if (turn.ballActive[1] == 0 && turn.ballActive[2] == 0 && turn.ballActive[3] == 0) {
    return CycleEnd::BallsLost;
  }
  const CycleEnd keys = FromKeys(RunPixelSteps(game, turn));
  if (keys != CycleEnd::Continue) return keys;
  AdvanceBallCells(turn);
  AdvanceCoin(game, turn);
  return CycleEnd::Continue;
}

bool ChooseTurn(Game& game) {
  for (;;) {
    bool anyLives = false;
    for (int p = 1; p <= game.playerCount; ++p) {
      if (game.playerLives[p] > 0) anyLives = true;
    }
    if (!anyLives) return false;
    if (game.playerLives[game.currentPlayer] != 0) return true;
    NextPlayer(game);
  }
}

// k coins give 24k - 7 points, one per line of the bar erased from its top down; the
// last line, y = 0, lies below the screen and is clipped, but its point counts.
void LevelCleared(Game& game, int coinCount) {
  int& score = game.playerScores[game.currentPlayer];
  for (int y = 24 * coinCount - 8; y >= 0; --y) {
    score += 1;
    ShowStatusValue(scoreColumn, score);
    DrawLine(24, y, 40, y, 0);
    PlayBonusTick(game.SoundOn);
  }
  PlayLevelDoneSiren(game.SoundOn);
  NextLevel(game);
}

void GiveUp(Game& game) {
  NextLevel(game);
  for (int c = 2; c <= 13; ++c) {
    for (int r = 2; r <= 11; ++r) game.brickField[game.currentPlayer][c][r] = emptyCell;
  }
}

void TurnLost(Game& game) {
  FillBox(296, 9, 320, 168, 0);
  PlayBallLostWarble(game.SoundOn);
  BallLostScreen();
  game.playerLives[game.currentPlayer] -= 1;
  NextPlayer(game);
}

TrialResult PlayLevelTrial(const SpriteSet& sprites, std::string_view record, int level,
                           int SoundOn) {
  PlayerNames names{};
  names[1] = std::string("Проба"_cp);
  PlayerNumbers scores{};
  Game game{sprites, 1, names, scores, SoundOn};
  StartGame(game);
  game.playerLevels[1] = level;
  game.levelCount = level;  // the level after it is never played: no file is read
  DecodeLevelRecord(record, game.brickField, 1);
  TrialResult result;
  while (ChooseTurn(game)) {
    const CycleEnd end = PlayTurn(game);
    if (end == CycleEnd::LevelCleared) result.end = TrialEnd::Cleared;
    if (end == CycleEnd::GiveUp || end == CycleEnd::GameOver) result.end = TrialEnd::Stopped;
    if (end != CycleEnd::BallsLost) break;
    TurnLost(game);
    if (game.playerLives[1] == 0) result.end = TrialEnd::LivesLost;
  }
  result.score = scores[1];
  result.livesLeft = game.playerLives[1];
  return result;
}

// An early game over ends the game for every player at once, with the scores as they
// stand and no life taken.
void PlayGame(const SpriteSet& sprites, const GamePlayers& players, int SoundOn) {
  Game game{sprites, players.count, players.names, players.scores, SoundOn};
  StartGame(game);
  while (ChooseTurn(game)) {
    const CycleEnd end = PlayTurn(game);
    if (end == CycleEnd::GameOver) break;
    if (end == CycleEnd::GiveUp) GiveUp(game);
    if (end == CycleEnd::GiveUp || end == CycleEnd::BallsLost) TurnLost(game);
  }
  EndGame(game);
}

}  // namespace zentrik
