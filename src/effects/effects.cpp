#include "effects/effects.h"

#include "platform/display.h"
#include "platform/system.h"
#include "platform/tone.h"

namespace zentrik {

// Random pitches are single-precision sums (1000 * r + 50 and the like); PlayTone rounds
// them to whole hertz, an exact half to the even one.

void PlayClick(int SoundOn) {
  if (SoundOn == 0) return;
  PlayTone(300, 0.1);
}

void PlayLowBurble(int SoundOn) {
  if (SoundOn == 0) return;
  for (int i = 1; i <= 10; ++i) {
    const float frequency = 1000.0f * NextRandom() + 50.0f;
    PlayTone(frequency, 0.03);
  }
}

void PlayHighBurble(int SoundOn) {
  if (SoundOn == 0) return;
  for (int i = 1; i <= 10; ++i) {
    const float frequency = 1000.0f * NextRandom() + 500.0f;
    PlayTone(frequency, 0.03);
  }
}

void PlayRisingChirp(int SoundOn) {
  if (SoundOn == 0) return;
  for (int f = 1000; f <= 10000; f += 1000) PlayTone(f, 0.2);
}

void PlayFallingSteps(int SoundOn) {
  if (SoundOn == 0) return;
  for (int f = 5000; f >= 500; f -= 500) PlayTone(f, 0.5);
}

// The pacing of the end-of-level bonus count. With the sound off the five palette
// settings, each to the colour the entry already holds, are the pause of one unit.
void PlayBonusTick(int SoundOn) {
  if (SoundOn == 0) {
    for (int k = 1; k <= 5; ++k) SetPaletteEntry(k, k);
    return;
  }
  PlayTone(1000, 0.5);
  SilentPause(0.05);
}

// A voice falling from 10000 to 1000 Hz against one rising to 19000 Hz, three passes.
void PlayLevelDoneSiren(int SoundOn) {
  if (SoundOn == 0) return;
  for (int pass = 1; pass <= 3; ++pass) {
    for (int b = 0; b <= 9000; b += 100) {
      PlayTone(10000 - b, 0.03);
      PlayTone(10000 + b, 0.03);
    }
  }
}

// A rising and a falling voice with a steady 500 Hz between them; they meet at 500 Hz.
void PlayBallLostWarble(int SoundOn) {
  if (SoundOn == 0) return;
  for (int x = 100; x <= 500; x += 5) {
    PlayTone(x, 0.03);
    PlayTone(500, 0.03);
    PlayTone(1000 - x, 0.03);
    PlayTone(500, 0.03);
  }
}

// A slide down by 1 Hz a tone with a random spread of up to 500 Hz above it.
void PlayGameOverSlide(int SoundOn) {
  if (SoundOn == 0) return;
  for (int x = 1000; x >= 50; --x) {
    const float frequency = static_cast<float>(x) + 500.0f * NextRandom();
    PlayTone(frequency, 0.03);
  }
}

}  // namespace zentrik
