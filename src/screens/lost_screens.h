#pragma once
// The lost-ball and game-over screens.
namespace zentrik {

void BallLostScreen();
void GameOverScreen(int playerCount, int SoundOn);

}  // namespace zentrik
