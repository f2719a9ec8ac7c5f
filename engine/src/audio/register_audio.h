#pragma once
// The audio component types and the clip loader, registered by the runtime's one list.

#include <string>

namespace engine {
class AudioClip;
class TypeRegistry;
/// Registers this module's component types (AudioSource, AudioListener) and installs the clip loader.
void registerAudioTypes(TypeRegistry& r);
/// Clip loader hook: length (s) from the file always (headless runs time sounds), samples when a sound
/// device is open; false with *error set on an unreadable clip.
bool loadClipFile(AudioClip& clip, std::string* error);
}  // namespace engine
