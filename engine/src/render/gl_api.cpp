#include "render/gl_api.h"

namespace engine::gl {

#define ENGINE_GL_DEFINE(type, name) type name = nullptr;
ENGINE_GL_FUNCTIONS(ENGINE_GL_DEFINE)
#undef ENGINE_GL_DEFINE

bool load(void* (*getProc)(const char*), const char** missing) {
// `name` is both the pointer assigned and its symbol's text; it is an identifier, never an expression.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define ENGINE_GL_LOAD(type, name)               \
  name = reinterpret_cast<type>(getProc(#name)); \
  if (!name) {                                   \
    if (missing) *missing = #name;               \
    return false;                                \
  }
  ENGINE_GL_FUNCTIONS(ENGINE_GL_LOAD)
// NOLINTEND(bugprone-macro-parentheses)
#undef ENGINE_GL_LOAD
  return true;
}

}  // namespace engine::gl
