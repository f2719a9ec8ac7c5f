#pragma once
// The sound device: SDL_mixer opened apart from video. With no usable device it
// retries SDL's dummy driver (one warning); if even that fails, sources keep their
// logical state and nothing is heard. Each frame, update() makes the device play
// what the AudioSources say.
//
// A loaded clip is decoded when it first plays or, before that, in the end of a
// frame that plays nothing new (one clip a frame), never while a scene loads: the
// mixer's resampling of a minute of music takes a tenth of a second, and the end of
// a frame comes after its picture is shown.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/effects_bus.h"
#include "audio/pitch_resampler.h"

struct Mix_Chunk;

namespace engine {

class AudioClip;
class AudioSource;

class AudioDevice {
 public:
  /// Opens the device (never fails: see usable() and driver()).
  static std::unique_ptr<AudioDevice> open();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// The device that plays clips now, or nullptr (headless, or not opened).
  static AudioDevice* current();

  /// True when the mixer is open (perhaps on the dummy driver).
  bool usable() const { return open_; }
  /// SDL's audio driver name ("pulseaudio", "alsa", "dummy", …; empty when unusable).
  const std::string& driver() const { return driver_; }

  /// Decodes the clip's file into a mixer chunk (cached by file); false and *error if it does not decode.
  bool decode(const AudioClip& clip, std::string* error);
  /// Notes a loaded clip to decode later: at its first play, or in a frame's end while none is due.
  void expect(const AudioClip& clip);
  /// Clips expected and not yet decoded.
  size_t pendingDecodes() const { return pending_.size(); }
  /// Voices sounding now: the channels playing a sound of their own and the effects bus's live voices.
  int soundingVoices() const;
  /// True when the sounds play through the bus that limits the effects (a device mixing 16-bit samples).
  bool effectsLimited() const { return bus_ != nullptr; }
  /// Starts, stops and re-levels voices to match every AudioSource and the listener volume.
  void update();

 private:
  AudioDevice() = default;
  Mix_Chunk* chunkFor(const AudioClip& clip);
  Mix_Chunk* chunkFor(const std::string& path);
  int freeChannel() const;
  // What the mixer thread's effect on one channel reads: the voice it renders and the pitch the
  // main thread asks for.
  struct Pitched {
    PitchVoice voice;                // touched by the mixer thread only, once the effect is registered
    std::atomic<float> target{1};    // playRate of the source, set every frame
    std::atomic<bool> ended{false};  // a one-shot has played out
  };
  static void pitchEffect(int channel, void* stream, int len, void* data);
  static void busEffect(int channel, void* stream, int len, void* data);
  void openEffectsBus(int sampleRate);
  struct Voice;
  void updateOnBus(const AudioSource& s, Voice& v);
  struct Voice {
    int channel = -1;  // a mixer channel of its own (without the bus)
    int slot = -1;     // a voice of the bus
    uint32_t serial = 0;
    bool looping = false;
  };
  bool open_ = false;
  std::string driver_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // by file path; nullptr: did not decode
  std::deque<std::string> pending_;                     // expected clips not decoded yet, oldest first
  std::unordered_map<int, Voice> voices_;               // by source instance id
  std::vector<int> channelOwner_;                       // source instance id per channel (0 = free)
  std::unique_ptr<Pitched[]> pitched_;                  // one per channel
  int outChannels_ = 2;                                 // interleaved samples per frame of the mixer
  bool pitchable_ = false;  // the mixer runs 16-bit samples, which the effect reads
  // The mix of every sound, the effects limited over the music, rendered into one reserved channel.
  std::unique_ptr<EffectsBus> bus_;
  int busChannel_ = -1;
  std::vector<uint8_t> busSilence_;
  Mix_Chunk* busChunk_ = nullptr;
};

}  // namespace engine
