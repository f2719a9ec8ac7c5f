/*
 * Defines each pointer as null and lets load fill them in list order, so no GL call may come
 * before it.
 */
#include "render/gl_api.h"

namespace engine::gl {

#define ENGINE_GL_DEFINE(type, name) type name = nullptr;
ENGINE_GL_FUNCTIONS(ENGINE_GL_DEFINE)
#undef ENGINE_GL_DEFINE

bool load(void* (*getProc)(const char*), const char** missing) {
// On a first load, a failure leaves the later pointers null.
#define ENGINE_GL_LOAD(type, name)               \
  name = reinterpret_cast<type>(getProc(#name)); \
  if (!name) {                                   \
    if (missing) *missing = #name;               \
    return false;                                \
  }
  ENGINE_GL_FUNCTIONS(ENGINE_GL_LOAD)
#undef ENGINE_GL_LOAD
  return true;
}

}  // namespace engine::gl
