/*
 * Chooses how Resources loads textures: with their pixels, or by header alone.
 */
#include "render/resource_hooks.h"

#include "engine/resources.h"
#include "render/texture_decode.h"

namespace engine {

void installResourceHooks(bool decodePixels) {
  Resources::setTextureLoader(decodePixels ? &loadTextureFile : &readTextureFileHeader);
}

}  // namespace engine
