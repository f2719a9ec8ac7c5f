#pragma once
// The game's mix: every voice is summed here in floating point, the effects apart from the music,
// and the effects pass through one limiter that holds music + effects under full scale. A pile of
// loud effects (a hard landing over the engine and the music, a crash and a falling block at once)
// thus dips for a moment instead of clipping, and the music is never touched.
//
// The main thread starts, re-levels and stops voices; the mixer's thread renders them. Each voice
// slot hands over by its state alone: the main thread writes a voice only while its slot is Free,
// the mixer reads it only while Live, and only the mixer turns a Stopping slot back to Free.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "audio/limiter.h"
#include "audio/pitch_resampler.h"

namespace engine {

class EffectsBus {
 public:
  static constexpr int kVoices = 31;  ///< voices that can sound at once

  /// A bus for the mixer's `sampleRate` (Hz) and interleaved `channels` (1 to Limiter::kMaxChannels).
  EffectsBus(int sampleRate, int channels);

  // ---- main thread ----
  /// Starts `voice` at `gain` (0 to 1) gliding to the rate `target`, among the effects or (`music`)
  /// in the bed under them; its slot, or -1 when all are busy.
  int start(const PitchVoice& voice, float gain, float target, bool music = false);
  /// Sets a sounding voice's gain (0 to 1) and rate target.
  void level(int slot, float gain, float target);
  /// True once a one-shot has played out (stop() then frees its slot).
  bool ended(int slot) const;
  /// Silences the voice; its slot is free again once the mixer has let go of it.
  void stop(int slot);

  /// Voices sounding now (started, not yet ended or stopped).
  int live() const;

  // ---- mixer thread ----
  /// Writes `frames` interleaved 16-bit frames: every live voice, summed, the effects limited.
  void render(int16_t* out, size_t frames);

  /// Interleaved samples per frame.
  int channels() const { return channels_; }
  /// The limiter (its gain, for tests and benchmarks).
  const Limiter& limiter() const { return limiter_; }

 private:
  enum State : int { Free, Live, Ended, Stopping };
  struct Slot {
    PitchVoice voice;    // written by the main thread while Free, read by the mixer while Live
    bool music = false;  // the same: mixed into the bed, not limited
    std::atomic<float> gain{0};
    std::atomic<float> target{1};
    std::atomic<int> state{Free};
  };
  static constexpr size_t kBlock = 256;  // frames mixed at a time, on the mixer's stack
  int channels_;
  Limiter limiter_;
  Slot slots_[kVoices];
};

}  // namespace engine
