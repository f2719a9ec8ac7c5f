// Registers the audio component types and the clip loader.

#include "audio/register_audio.h"

#include "audio/audio_device.h"
#include "core/text_file.h"
#include "engine/audio_source.h"
#include "engine/reflection.h"
#include "engine/resources.h"

namespace engine {

bool loadClipFile(AudioClip& clip, std::string* error) {
  // One read of the whole file: a clip's length may sit in its last page (OGG).
  constexpr size_t kMaxClipBytes = 256u << 20;
  auto file = readTextFile(clip.path, kMaxClipBytes);
  if (!file) {
    if (error) *error = file.error();
    return false;
  }
  const std::string& bytes = file.value();
  std::string why;
  double seconds = audioClipLength(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &why);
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
  Resources::setClipLoader(&loadClipFile);
}

}  // namespace engine
