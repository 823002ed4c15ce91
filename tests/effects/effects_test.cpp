// The nine sound effects, tone for tone, against their tables; silence with the sound off.
#include "effects/effects.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "platform/display.h"
#include "platform/errors.h"
#include "platform/machine.h"
#include "platform/numbers.h"
#include "platform/system.h"
#include "platform/tone.h"

namespace zentrik {
namespace {

// Two tones are equal when both pitch and length in steps agree; the defaulted comparison is what
// lets EXPECT_EQ compare whole Tones vectors.
struct Tone {
  int frequency;
  int steps;
  bool operator==(const Tone&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Tone; a
// mismatch then prints as "(300 Hz, 3)" instead of raw bytes.
void PrintTo(const Tone& tone, std::ostream* out) {
  *out << "(" << tone.frequency << " Hz, " << tone.steps << ")";
}
using Tones = std::vector<Tone>;

// The headless host, counting the frame waits that palette settings make.
class FrameCountingHost final : public Host {
 public:
  HeadlessHost inner;
  // Counts WaitNextFrame calls only; sleeps and key waits pass through uncounted.
  int frameWaits = 0;
  std::int64_t NowNs() override { return inner.NowNs(); }
  void SleepUntilNs(std::int64_t timeNs) override { inner.SleepUntilNs(timeNs); }
  void WaitNextFrame() override {
    ++frameWaits;
    inner.WaitNextFrame();
  }
  void IdleForKey(bool pollingOnly) override { inner.IdleForKey(pollingOnly); }
  bool QuitRequested() override { return inner.QuitRequested(); }
};

// Reads the log of the machine now installed, so call it while the MachineScope that played the
// effect is still alive.
Tones PlayedTones() {
  Tones tones;
  for (const ToneRecord& record : ToneLog()) tones.push_back({record.frequency, record.steps});
  return tones;
}

// The first `count` random numbers of a machine in its start state.
std::vector<float> StartRandoms(int count) {
  // A scratch machine that is gone on return. Drawing from it leaves the machine of a later test
  // at its start state, so both see the same sequence from the first number.
  HeadlessHost host;
  MachineScope machine(host);
  std::vector<float> numbers;
  numbers.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) numbers.push_back(NextRandom());
  return numbers;
}

// Halves go to the even neighbour. The callers compute in float, since double arithmetic could
// land on the other side of a half and give a pitch 1 Hz off.
int Hz(float frequency) { return static_cast<int>(RoundHalfEven(frequency)); }

Tones Burble(int base) {
  Tones tones;
  for (float r : StartRandoms(10)) tones.push_back({Hz(1000.0f * r + static_cast<float>(base)), 1});
  return tones;
}

Tones Siren() {
  Tones tones;
  // Each pass has 91 offsets, 0 to 9000 by 100, with a tone below and one above 10000 Hz: 182
  // tones, and 546 over three passes.
  for (int pass = 0; pass < 3; ++pass) {
    for (int b = 0; b <= 9000; b += 100) {
      tones.push_back({10000 - b, 1});
      tones.push_back({10000 + b, 1});
    }
  }
  return tones;
}

Tones Warble() {
  Tones tones;
  // 81 values of x with four tones each give 324; x rises to 500 while 1000 - x falls to meet it
  // there.
  for (int x = 100; x <= 500; x += 5) {
    for (int f : {x, 500, 1000 - x, 500}) tones.push_back({f, 1});
  }
  return tones;
}

Tones Slide() {
  Tones tones;
  // One number for each pitch from 1000 down to 50, both included: 951. The index 1000 - x takes
  // them in the order drawn.
  const std::vector<float> randoms = StartRandoms(951);
  for (int x = 1000; x >= 50; --x) {
    tones.push_back({Hz(static_cast<float>(x) + 500.0f * randoms[1000 - x]), 1});
  }
  return tones;
}

// Both ends are included when the stride lands on them: 5000 to 500 by -500 gives ten tones. `by`
// must not be 0, or a loop that starts would never end.
Tones Steps(int from, int to, int by, int steps) {
  Tones tones;
  for (int f = from; by > 0 ? f <= to : f >= to; f += by) tones.push_back({f, steps});
  return tones;
}

struct EffectCase {
  std::string name;
  void (*play)(int SoundOn);
  Tones tones;
  // Written by hand rather than summed from `tones`, so a helper that builds too many or too few
  // steps is caught too.
  int totalSteps;
};

std::vector<EffectCase> EffectTable() {
  return {
      {"PlayClick", PlayClick, {{300, 3}}, 3},
      {"PlayLowBurble", PlayLowBurble, Burble(50), 10},
      {"PlayHighBurble", PlayHighBurble, Burble(500), 10},
      {"PlayRisingChirp", PlayRisingChirp, Steps(1000, 10000, 1000, 6), 60},
      {"PlayFallingSteps", PlayFallingSteps, Steps(5000, 500, -500, 16), 160},
      {"PlayBonusTick", PlayBonusTick, {{1000, 16}, {30000, 1}}, 17},
      {"PlayLevelDoneSiren", PlayLevelDoneSiren, Siren(), 546},
      {"PlayBallLostWarble", PlayBallLostWarble, Warble(), 324},
      {"PlayGameOverSlide", PlayGameOverSlide, Slide(), 951},
  };
}

TEST(SoundEffects, EachPlaysItsTonesWithTheSoundOn) {
  // The table is built once, before the loop body installs a machine, so the scratch machines
  // behind its random numbers never overlap the one under test.
  for (const EffectCase& effect : EffectTable()) {
    SCOPED_TRACE(effect.name);
    HeadlessHost host;
    MachineScope machine(host);
    host.SetTimeLimit(60);
    SetScreen(Graphics16, 0, 0);
    effect.play(1);
    const Tones played = PlayedTones();
    EXPECT_EQ(played, effect.tones);
    int steps = 0;
    for (const Tone& tone : played) steps += tone.steps;
    EXPECT_EQ(steps, effect.totalSteps);
  }
}

// Tones played on a fresh machine.
Tones PlayedBy(void (*play)(int SoundOn)) {
  HeadlessHost host;
  MachineScope machine(host);
  host.SetTimeLimit(60);
  play(1);
  // The result is copied out before the machine and host are destroyed.
  return PlayedTones();
}

// Fixed points of the tables, written out independently of the expected rows.
TEST(SoundEffects, KnownPitchesAndOrder) {
  const Tones burble = PlayedBy(PlayLowBurble);
  ASSERT_EQ(burble.size(), 10u);
  EXPECT_EQ(burble[0], (Tone{756, 1}));  // 1000 * 0.7055475 + 50 = 755.5475
  EXPECT_EQ(burble[1], (Tone{583, 1}));  // 1000 * 0.5334240 + 50

  const Tones siren = PlayedBy(PlayLevelDoneSiren);
  ASSERT_EQ(siren.size(), 546u);
  const Tones order = {{10000, 1}, {10000, 1}, {9900, 1}, {10100, 1}, {9800, 1}, {10200, 1}};
  EXPECT_EQ(Tones(siren.begin(), siren.begin() + 6), order);
  // The last pair of the first pass, at offset 9000: 10000 - 9000 and 10000 + 9000.
  EXPECT_EQ(siren[180], (Tone{1000, 1}));
  EXPECT_EQ(siren[181], (Tone{19000, 1}));
  EXPECT_EQ(siren[182], (Tone{10000, 1}));  // the second pass starts again
  EXPECT_EQ(siren[183], (Tone{10000, 1}));

  const Tones warble = PlayedBy(PlayBallLostWarble);
  ASSERT_EQ(warble.size(), 324u);
  EXPECT_EQ(Tones(warble.begin(), warble.begin() + 4),
            (Tones{{100, 1}, {500, 1}, {900, 1}, {500, 1}}));
  // At x = 500 all four tones of the group coincide.
  EXPECT_EQ(Tones(warble.end() - 4, warble.end()), Tones(4, Tone{500, 1}));
  EXPECT_EQ(PlayedBy(PlayRisingChirp).back(), (Tone{10000, 6}));
  EXPECT_EQ(PlayedBy(PlayFallingSteps).back(), (Tone{500, 16}));
}

TEST(SoundEffects, SoundOffPlaysNothingAndDrawsNoRandomNumber) {
  const float firstRandom = StartRandoms(1)[0];
  for (const EffectCase& effect : EffectTable()) {
    SCOPED_TRACE(effect.name);
    FrameCountingHost host;
    MachineScope machine(host);
    SetScreen(Graphics16, 0, 0);
    // Cleared after SetScreen so that only waits made by the effect itself count.
    host.frameWaits = 0;
    effect.play(0);
    EXPECT_TRUE(ToneLog().empty());
    // The machine is fresh, so getting the first number of the sequence here shows that the effect
    // drew none.
    EXPECT_EQ(NextRandom(), firstRandom);
    // Only the bonus tick keeps a pause with the sound off: five palette settings.
    EXPECT_EQ(host.frameWaits, effect.name == "PlayBonusTick" ? 5 : 0);
    // Every attribute must map to itself afterwards, so palette settings made for the pause may
    // leave no colour changed.
    for (int attribute = 0; attribute <= 15; ++attribute) {
      EXPECT_EQ(PaletteEntry(attribute), attribute);
    }
  }
}

}  // namespace
}  // namespace zentrik
