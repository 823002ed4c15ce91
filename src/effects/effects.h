#pragma once
// The nine sound effects. Each plays nothing and draws no random number when SoundOn is 0.
namespace zentrik {

void PlayClick(int SoundOn);
void PlayLowBurble(int SoundOn);
void PlayHighBurble(int SoundOn);
void PlayRisingChirp(int SoundOn);
void PlayFallingSteps(int SoundOn);
// With the sound off it still makes five palette settings: the pause of a bonus unit.
void PlayBonusTick(int SoundOn);
void PlayLevelDoneSiren(int SoundOn);
void PlayBallLostWarble(int SoundOn);
void PlayGameOverSlide(int SoundOn);

}  // namespace zentrik
