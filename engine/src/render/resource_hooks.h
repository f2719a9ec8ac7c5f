#pragma once
// The decode hooks this module gives the resource loader: clip lengths always
// (headless runs time sounds), pixels only once a window can show them; headless
// runs still check every picture's header and size, as a window would.

#include <string>

namespace engine {

class AudioClip;

/// Clip loader hook: length from the file, samples when a sound device is open.
bool loadClipFile(AudioClip& clip, std::string* error);
/// Installs the hooks; with `decodePixels` textures get their pixels, else only their checked size.
void installResourceHooks(bool decodePixels = false);

}  // namespace engine
