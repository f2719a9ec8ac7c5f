// Registers the audio component types and the clip loader.

#include "audio/register_audio.h"

#include <fstream>
#include <iterator>

#include "audio/audio_device.h"
#include "engine/audio_source.h"
#include "engine/reflection.h"
#include "render/resource_hooks.h"

namespace engine {

bool loadClipFile(AudioClip& clip, std::string* error) {
  std::ifstream in(clip.path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + clip.path.string();
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string why;
  double seconds = audioClipLength(bytes.data(), bytes.size(), &why);
  if (seconds < 0) {
    if (error) *error = clip.path.string() + ": " + why;
    return false;
  }
  clip.length = static_cast<float>(seconds);
  if (AudioDevice* dev = AudioDevice::current()) dev->expect(clip);
  return true;
}

void registerAudioTypes(TypeRegistry& r) {
  r.add<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("mute", &AudioSource::mute)
      .field("pitch", &AudioSource::pitch)
      .method("Play", &AudioSource::Play)
      .method("Stop", &AudioSource::Stop);
  r.add<AudioListener>("AudioListener");
  installResourceHooks();
}

}  // namespace engine
