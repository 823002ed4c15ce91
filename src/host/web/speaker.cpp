#include "host/web/speaker.h"

#include <emscripten.h>

#include <memory>
#include <span>
#include <vector>

#include "platform/tone.h"
#include "platform/tone_synth.h"

namespace zentrik {
namespace {

// The page's audio node asks for a buffer while the one before plays; the replay stays
// this far behind the clock so that each buffer holds only tones already placed.
constexpr std::int64_t latencyNs = 50'000'000;
// The node's requests come at the browser's pace; the replay is put back on the clock
// only when it is this far off (and only in silence).
constexpr std::int64_t driftToleranceNs = 25'000'000;
// The replay needs only the tones around its position.
constexpr std::size_t toneLogTones = 1024;

struct Speaker {
  Host* clock = nullptr;
  std::unique_ptr<TonePlayback> replay;
  std::vector<float> buffer;
};

Speaker speaker;

}  // namespace

void AttachSpeaker(Host& clock) {
  SetToneLogLimit(toneLogTones);
  speaker.clock = &clock;
}

}  // namespace zentrik

extern "C" {

// The page's audio has started at this rate with buffers of this many samples: returns
// the buffer that zentrik_sound_fill fills.
EMSCRIPTEN_KEEPALIVE float* zentrik_sound_start(int sampleRateHz, int frames) {
  using namespace zentrik;
  speaker.replay = std::make_unique<TonePlayback>(sampleRateHz, latencyNs, driftToleranceNs);
  speaker.buffer.assign(static_cast<std::size_t>(frames), 0.0f);
  return speaker.buffer.data();
}

EMSCRIPTEN_KEEPALIVE void zentrik_sound_fill() {
  using namespace zentrik;
  if (!speaker.replay || speaker.clock == nullptr) return;
  speaker.replay->Fill(speaker.clock->NowNs(), std::span<float>(speaker.buffer));
}

}
