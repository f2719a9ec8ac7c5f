#pragma once
// The texture hook this module gives the resource loader: pixels only once a window
// can show them; headless runs still check every picture's header and size, as a
// window would. (The audio module installs the clip hook.)

namespace engine {

/// Installs the texture hook; with `decodePixels` textures get their pixels, else only their checked size.
void installResourceHooks(bool decodePixels = false);

}  // namespace engine
