/*
 * Keeps a virtual clock that moves only when the program waits, and turns the recorded tones into
 * samples or a WAV file. Each wait advances nowNs_ and then hands over the scripted keys that have
 * come due. The pending keys are the part of keys_ from nextKey_ on, kept sorted by time. Both
 * renderings size their output with the same SampleCount, so they cover the same stretch of time.
 */
#include "host/headless/headless_host.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include "platform/errors.h"
#include "platform/system.h"
#include "platform/tone.h"
#include "platform/tone_synth.h"

namespace zentrik {

HeadlessHost::HeadlessHost() = default;
HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::AddKey(double atSeconds, std::string_view key) {
  const auto timeNs = static_cast<std::int64_t>(std::llround(atSeconds * 1e9));
  // Keys wait in time order; keys of the same time keep the order they were added in.
  auto position =
      std::upper_bound(keys_.begin() + static_cast<std::ptrdiff_t>(nextKey_), keys_.end(), timeNs,
                       [](std::int64_t t, const ScriptedKey& k) { return t < k.timeNs; });
  // The search starts at nextKey_, so keys already delivered keep their places; a key timed in the
  // past goes in at the front of the pending ones and the call below delivers it at once.
  keys_.insert(position, ScriptedKey{timeNs, std::string(key)});
  DeliverDueKeys();
}

void HeadlessHost::SetTimeLimit(double seconds) {
  limitNs_ = static_cast<std::int64_t>(std::llround(seconds * 1e9));
}

double HeadlessHost::NowSeconds() const { return static_cast<double>(nowNs_) * 1e-9; }

std::int64_t HeadlessHost::NowNs() { return nowNs_; }

void HeadlessHost::SleepUntilNs(std::int64_t timeNs) {
  // A target already past leaves the clock where it is: virtual time must not run backwards.
  nowNs_ = std::max(nowNs_, timeNs);
  DeliverDueKeys();
}

void HeadlessHost::WaitNextFrame() {
  nowNs_ = FrameTimeNs(FrameAfterNs(nowNs_));
  DeliverDueKeys();
}

void HeadlessHost::IdleForKey(bool /*pollingOnly*/) {
  // Even a loop that only polls for a key makes progress, 10,000 polls to the virtual second, and
  // so reaches the next scripted key or the time limit.
  nowNs_ += idleForKeyNs;
  DeliverDueKeys();
}

// Strictly past the limit; with the default INT64_MAX this can never be true.
bool HeadlessHost::QuitRequested() { return nowNs_ > limitNs_; }

void HeadlessHost::DeliverDueKeys() {
  while (nextKey_ < keys_.size() && keys_[nextKey_].timeNs <= nowNs_) {
    PushKey(keys_[nextKey_].key);  // a full type-ahead buffer drops it, as a PC's does
    // Moves on whether or not the buffer took the key, so a dropped key is not tried again.
    ++nextKey_;
  }
}

namespace {

// From virtual time 0 to a little after the last tone: the last step's tail included.
std::size_t SampleCount(const std::vector<ToneRecord>& tones, int sampleRateHz) {
  // Takes the last record's end as the end of the sound, which relies on the log being in time
  // order.
  const std::int64_t endNs = tones.empty() ? 0 : tones.back().endNs;
  return static_cast<std::size_t>(static_cast<double>(endNs) * 1e-9 * sampleRateHz +
                                  2 * ToneSynth::tailSamples + 1);
}

void PutLittleEndian(std::FILE* file, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), file);
}

void PutWavHeader(std::FILE* file, int sampleRateHz, std::uint32_t dataBytes) {
  std::fputs("RIFF", file);
  // The size counts what follows this field: 4 bytes of WAVE, 24 of the fmt chunk and 8 of the
  // data chunk's head make 36, then the samples.
  PutLittleEndian(file, 36 + dataBytes, 4);
  std::fputs("WAVEfmt ", file);
  PutLittleEndian(file, 16, 4);
  PutLittleEndian(file, 1, 2);  // PCM
  PutLittleEndian(file, 1, 2);  // mono
  PutLittleEndian(file, static_cast<std::uint32_t>(sampleRateHz), 4);
  // Bytes per second, two for each mono sample: 96000 at 48000 Hz. Bytes per sample and bits per
  // sample follow.
  PutLittleEndian(file, static_cast<std::uint32_t>(sampleRateHz) * 2, 4);
  PutLittleEndian(file, 2, 2);
  PutLittleEndian(file, 16, 2);
  std::fputs("data", file);
  PutLittleEndian(file, dataBytes, 4);
}

// 16-bit little-endian PCM of samples in -1..1.
void PutPcm(std::FILE* file, std::span<const float> samples, std::vector<unsigned char>& bytes) {
  bytes.resize(2 * samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Rounded half away from zero; the sum is exact in double precision.
    const double scaled = std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f;
    // The cast cuts toward zero, so the half is added first: 0.5 scales to 16383.5 and gives
    // 16384, -0.5 gives -16384, stored as the bytes 00 C0.
    const auto value = static_cast<long>(scaled >= 0 ? scaled + 0.5 : scaled - 0.5);
    const auto word = static_cast<std::uint32_t>(value) & 0xFFFF;
    bytes[2 * i] = static_cast<unsigned char>(word & 0xFF);
    bytes[2 * i + 1] = static_cast<unsigned char>(word >> 8);
  }
  std::fwrite(bytes.data(), 1, bytes.size(), file);
}

}  // namespace

std::vector<float> HeadlessHost::RenderSamples(int sampleRateHz) const {
  const std::vector<ToneRecord> tones = ToneLog();
  std::vector<float> samples(SampleCount(tones, sampleRateHz));
  ToneSynth synth(sampleRateHz);
  synth.Render(tones, 0, samples);
  return samples;
}

bool HeadlessHost::RenderWav(const std::string& path, int sampleRateHz) const {
  const std::vector<ToneRecord> tones = ToneLog();
  const std::size_t count = SampleCount(tones, sampleRateHz);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  // The header goes out first with the final size in it, so the loop below must write exactly
  // `count` samples.
  PutWavHeader(file, sampleRateHz, static_cast<std::uint32_t>(count * 2));
  // Rendered a piece at a time, so that a long run needs no more memory than a short one.
  constexpr std::size_t pieceSamples = 1 << 16;
  ToneSynth synth(sampleRateHz);
  std::vector<float> piece(pieceSamples);
  std::vector<unsigned char> bytes;
  for (std::size_t done = 0; done < count; done += pieceSamples) {
    // The last piece is cut to what is left: a count of 100000 gives 65536 samples, then 34464.
    const std::span<float> samples(piece.data(), std::min(pieceSamples, count - done));
    synth.Render(tones, static_cast<std::int64_t>(done), samples);
    PutPcm(file, samples, bytes);
  }
  // Read before fclose, which ends the stream's life; fclose flushes the last bytes and can fail
  // itself, so both results count.
  const bool written = std::ferror(file) == 0;
  return (std::fclose(file) == 0) && written;
}

}  // namespace zentrik
