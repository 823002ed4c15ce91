#pragma once
// The lost-ball and game-over screens.
namespace zentrik {

// The lost-ball message in the message box, then two lines sweep the play area clear.
void BallLostScreen();
// "GAME OVER" over the greyed play area, the slide, a wait, then red dots until a key.
void GameOverScreen(int playerCount, int SoundOn);

}  // namespace zentrik
