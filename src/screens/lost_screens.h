#pragma once
namespace zentrik {

void BallLostScreen();
void GameOverScreen(int playerCount, int SoundOn);

}  // namespace zentrik
