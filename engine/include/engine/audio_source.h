#pragma once
// Audio: sources that play clips, and the single listener's master volume.
// A source keeps its play state and timing itself (a clip's length comes from
// its file), so headless runs behave like windowed ones without a device; when a
// device is open the audio system plays what the sources say.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/resources.h"

namespace engine {

/// Which mix a source belongs to; each group has its own gain under the master volume.
enum class AudioGroup : int {
  Effects = 0,  ///< every sound that is not music (the default)
  Music = 1,    ///< background music
};

/// Plays an audio clip; survives scene loads with its object and plays on without a restart.
class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;  ///< what Play plays
  float volume = 1;                 ///< 0 to 1, times the listener's master volume
  bool loop = false;                ///< repeat the clip until Stop (read while playing)
  bool playOnAwake = true;          ///< plays each time it becomes enabled on an active object
  bool mute = false;                ///< silences this source (it keeps playing)
  float pitch = 1;  ///< playback rate, 1 = as recorded, clamped to [0.25, 4]; a one-shot lasts its
                    ///< clip's length over the pitch it started with
  AudioGroup group = AudioGroup::Effects;  ///< the mix whose gain applies to this source

  /// Plays the clip from the start (restarts it when already playing); no clip: nothing.
  void Play();
  /// Plays the clip from the start after `delaySeconds` of real time.
  void PlayDelayed(float delaySeconds);
  /// Stops playing (and drops a pending delayed start).
  void Stop();
  /// True from Play (or PlayDelayed) until the clip ends (never while looping) or Stop.
  bool isPlaying() const;
  /// Seconds into the clip (0 while waiting for a delayed start or stopped).
  float time() const;
  /// Bumped on every Play / Stop, so a backend knows when to (re)start its voice.
  uint32_t playSerial() const { return serial_; }
  /// Real time (s, unscaled run time) at which the current play starts or started.
  double startTime() const { return startTime_; }

  /// Every source on an active object that is enabled.
  static const std::vector<AudioSource*>& all();

  /// One call of Play / PlayDelayed that had a clip, as the headless dump reports it.
  struct PlayRecord {
    double time = 0;      ///< real time of the call (s, unscaled run time)
    double gameTime = 0;  ///< game time of the call (s, scaled)
    std::string object;   ///< path of the source's object ("Parent/Child")
    std::string clip;     ///< the clip's resource name
    float pitch = 1;      ///< pitch at the call (clamped)
    float gain = 0;       ///< what the source sounded at when the call was made (effectiveVolume)
    bool loop = false;    ///< looping at the call
    AudioGroup group = AudioGroup::Effects;
  };
  /// The most recent plays, oldest first (at most kPlayHistory; older ones are counted in playsDropped()).
  static const std::deque<PlayRecord>& playHistory();
  /// Plays that fell out of playHistory() since it was last cleared.
  static uint64_t playsDropped();
  /// Forgets the play history (the engine does this when it starts).
  static void clearPlayHistory();
  static constexpr size_t kPlayHistory = 512;  ///< plays kept
  /// The pitch a source actually plays at: `pitch` clamped to [0.25, 4], 1 when not finite.
  static float playRate(float pitch);

  void OnEnable() override;   ///< joins the source list; plays when playOnAwake
  void OnDisable() override;  ///< stops and leaves the list
  ~AudioSource() override;

 private:
  bool requested_ = false;  // Play / PlayDelayed was called and no Stop since
  double startTime_ = 0;
  float startRate_ = 1;  // playRate(pitch) at the last Play: a one-shot's length follows it
  uint32_t serial_ = 0;
};

/// The single listener of the game. As a component it only marks where the scene listens.
class AudioListener : public Component {
 public:
  /// Master volume of all sound, 0 to 1 (default 1).
  static float volume();
  /// Sets the master volume (clamped to [0, 1]); 0 silences every source at once.
  static void setVolume(float volume);
  /// Gain of one group, 0 to 1 (default 1), applied under the master volume.
  static float groupVolume(AudioGroup group);
  /// Sets a group's gain (clamped to [0, 1]; not finite: 0).
  static void setGroupVolume(AudioGroup group, float volume);
  /// What a source sounds at now: its volume times its group's gain times the master volume (0 when muted).
  static float effectiveVolume(const AudioSource& source);
};

/// Length in seconds of a WAV or OGG Vorbis file in memory; a negative value and *error when it is not one.
double audioClipLength(const uint8_t* data, size_t size, std::string* error);

}  // namespace engine
