/*
 * Mixes up to 31 voices into 16-bit output, in blocks of up to 256 frames. Each live voice is
 * resampled by renderPitched, scaled by its gain and added to either the music bed or the effects;
 * the limiter then joins the two. Slots pass between the threads through their atomic state, while
 * a voice's gain and target can change as it plays.
 */
#include "audio/effects_bus.h"

#include <algorithm>
#include <cmath>

namespace engine {

EffectsBus::EffectsBus(int sampleRate, int channels)
    : channels_(std::clamp(channels, 1, Limiter::kMaxChannels)), limiter_(sampleRate) {}

int EffectsBus::start(const PitchVoice& voice, float gain, float target, bool music) {
  for (int i = 0; i < kVoices; ++i) {
    Slot& s = slots_[i];
    if (s.state.load(std::memory_order_acquire) != Free) continue;
    s.voice = voice;
    s.voice.channels = channels_;
    s.music = music;
    s.gain.store(gain, std::memory_order_relaxed);
    s.target.store(target, std::memory_order_relaxed);
    // This store comes last: a mixer thread that loads Live with acquire is then sure to see the
    // voice, music flag, gain and target written above.
    s.state.store(Live, std::memory_order_release);
    return i;
  }
  return -1;
}

void EffectsBus::level(int slot, float gain, float target) {
  if (slot < 0 || slot >= kVoices) return;
  slots_[slot].gain.store(gain, std::memory_order_relaxed);
  slots_[slot].target.store(target, std::memory_order_relaxed);
}

bool EffectsBus::ended(int slot) const {
  return slot >= 0 && slot < kVoices && slots_[slot].state.load(std::memory_order_acquire) == Ended;
}

int EffectsBus::live() const {
  int n = 0;
  for (const Slot& s : slots_) n += s.state.load(std::memory_order_acquire) == Live ? 1 : 0;
  return n;
}

void EffectsBus::stop(int slot) {
  if (slot < 0 || slot >= kVoices) return;
  std::atomic<int>& st = slots_[slot].state;
  int live = Live;
  // When the exchange fails, live receives the state actually found. Ended is freed below, while
  // Free and Stopping stay as they are, so stopping a slot twice does no harm.
  if (st.compare_exchange_strong(live, Stopping, std::memory_order_acq_rel)) return;
  if (live == Ended) st.store(Free, std::memory_order_release);  // the mixer reads Ended voices no more
}

void EffectsBus::render(int16_t* out, size_t frames) {
  const size_t ch = static_cast<size_t>(channels_);
  float mix[kBlock * Limiter::kMaxChannels], bed[kBlock * Limiter::kMaxChannels];
  int16_t voiceOut[kBlock * Limiter::kMaxChannels];
  for (size_t done = 0; done < frames;) {
    const size_t n = std::min(kBlock, frames - done);
    std::fill(mix, mix + n * ch, 0.f);
    std::fill(bed, bed + n * ch, 0.f);
    for (Slot& s : slots_) {
      const int st = s.state.load(std::memory_order_acquire);
      if (st == Stopping) {
        s.state.store(Free, std::memory_order_release);
        continue;
      }
      if (st != Live) continue;
      renderPitched(s.voice, s.target.load(std::memory_order_relaxed), voiceOut, n);
      const float g = s.gain.load(std::memory_order_relaxed) / 32768.f;
      float* into = s.music ? bed : mix;
      for (size_t k = 0; k < n * ch; ++k) into[k] += static_cast<float>(voiceOut[k]) * g;
      if (s.voice.ended) {
        // The main thread may have set Stopping while this block rendered. Exchanging only from
        // Live keeps that request, so the next block frees the slot; a plain store of Ended would
        // overwrite it.
        int live = Live;
        s.state.compare_exchange_strong(live, Ended, std::memory_order_acq_rel);
      }
    }
    limiter_.process(mix, bed, n, channels_);
    int16_t* o = out + done * ch;
    for (size_t k = 0; k < n * ch; ++k) {
      // A sample of 1.0 scales to 32768, one past the largest int16_t, so the clamp must come
      // before the cast.
      const float v = std::clamp(mix[k] * 32768.f, -32768.f, 32767.f);
      o[k] = static_cast<int16_t>(std::lround(v));
    }
    done += n;
  }
}

}  // namespace engine
