/*
 * Chooses the texture loader by `decodePixels` and hands it to Resources together with the clip
 * loader.
 */
#include "render/resource_hooks.h"

#include "engine/resources.h"
#include "render/texture_decode.h"

namespace engine {

void installResourceHooks(bool decodePixels) {
  Resources::Loaders l;
  l.texture = decodePixels ? &loadTextureFile : &readTextureFileHeader;
  l.clip = &loadClipFile;
  Resources::setLoaders(l);
}

}  // namespace engine
