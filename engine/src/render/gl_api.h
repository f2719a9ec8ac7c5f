/*
 * Each OpenGL function the renderer calls is reached through a pointer of the same name in
 * engine::gl, and the X-macro list is the one place that pairs each name with its type. The header
 * expands the list into extern declarations, and because the macro stays defined, other code can
 * expand it again for its own purpose. The PFN types come from glcorearb.h. load has to succeed
 * before anything is called through these pointers, and a caller learns of an absent entry point
 * from its false result and the name left in *missing.
 */
#pragma once
// OpenGL 3.3 core entry points, loaded at run time into static pointers (no
// loader library). Include this instead of any system GL header.

#include <GL/glcorearb.h>

// clang-format off
#define ENGINE_GL_FUNCTIONS(X) \
  X(PFNGLGETSTRINGPROC, glGetString) \
  X(PFNGLGETERRORPROC, glGetError) \
  X(PFNGLVIEWPORTPROC, glViewport) \
  X(PFNGLSCISSORPROC, glScissor) \
  X(PFNGLENABLEPROC, glEnable) \
  X(PFNGLDISABLEPROC, glDisable) \
  X(PFNGLCLEARCOLORPROC, glClearColor) \
  X(PFNGLCLEARPROC, glClear) \
  X(PFNGLBLENDFUNCPROC, glBlendFunc) \
  X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate) \
  X(PFNGLDEPTHFUNCPROC, glDepthFunc) \
  X(PFNGLDEPTHMASKPROC, glDepthMask) \
  X(PFNGLCOLORMASKPROC, glColorMask) \
  X(PFNGLCULLFACEPROC, glCullFace) \
  X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset) \
  X(PFNGLDEPTHRANGEPROC, glDepthRange) \
  X(PFNGLGENBUFFERSPROC, glGenBuffers) \
  X(PFNGLBINDBUFFERPROC, glBindBuffer) \
  X(PFNGLBUFFERDATAPROC, glBufferData) \
  X(PFNGLBUFFERSUBDATAPROC, glBufferSubData) \
  X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers) \
  X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays) \
  X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray) \
  X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays) \
  X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer) \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray) \
  X(PFNGLCREATESHADERPROC, glCreateShader) \
  X(PFNGLSHADERSOURCEPROC, glShaderSource) \
  X(PFNGLCOMPILESHADERPROC, glCompileShader) \
  X(PFNGLGETSHADERIVPROC, glGetShaderiv) \
  X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog) \
  X(PFNGLCREATEPROGRAMPROC, glCreateProgram) \
  X(PFNGLATTACHSHADERPROC, glAttachShader) \
  X(PFNGLLINKPROGRAMPROC, glLinkProgram) \
  X(PFNGLGETPROGRAMIVPROC, glGetProgramiv) \
  X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog) \
  X(PFNGLDELETESHADERPROC, glDeleteShader) \
  X(PFNGLDELETEPROGRAMPROC, glDeleteProgram) \
  X(PFNGLUSEPROGRAMPROC, glUseProgram) \
  X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation) \
  X(PFNGLUNIFORM1IPROC, glUniform1i) \
  X(PFNGLUNIFORM1FPROC, glUniform1f) \
  X(PFNGLUNIFORM2FPROC, glUniform2f) \
  X(PFNGLUNIFORM3FPROC, glUniform3f) \
  X(PFNGLUNIFORM4FPROC, glUniform4f) \
  X(PFNGLUNIFORM3FVPROC, glUniform3fv) \
  X(PFNGLUNIFORM4FVPROC, glUniform4fv) \
  X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv) \
  X(PFNGLGENTEXTURESPROC, glGenTextures) \
  X(PFNGLBINDTEXTUREPROC, glBindTexture) \
  X(PFNGLTEXIMAGE2DPROC, glTexImage2D) \
  X(PFNGLTEXPARAMETERIPROC, glTexParameteri) \
  X(PFNGLTEXPARAMETERFVPROC, glTexParameterfv) \
  X(PFNGLACTIVETEXTUREPROC, glActiveTexture) \
  X(PFNGLDELETETEXTURESPROC, glDeleteTextures) \
  X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap) \
  X(PFNGLDRAWARRAYSPROC, glDrawArrays) \
  X(PFNGLDRAWELEMENTSPROC, glDrawElements) \
  X(PFNGLREADPIXELSPROC, glReadPixels) \
  X(PFNGLPIXELSTOREIPROC, glPixelStorei) \
  X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers) \
  X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer) \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D) \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus) \
  X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers) \
  X(PFNGLDRAWBUFFERPROC, glDrawBuffer) \
  X(PFNGLREADBUFFERPROC, glReadBuffer) \
  X(PFNGLFINISHPROC, glFinish) \
  X(PFNGLFLUSHPROC, glFlush) \
  X(PFNGLFENCESYNCPROC, glFenceSync) \
  X(PFNGLCLIENTWAITSYNCPROC, glClientWaitSync) \
  X(PFNGLDELETESYNCPROC, glDeleteSync) \
  X(PFNGLFRONTFACEPROC, glFrontFace) \
  X(PFNGLGENSAMPLERSPROC, glGenSamplers) \
  X(PFNGLBINDSAMPLERPROC, glBindSampler) \
  X(PFNGLSAMPLERPARAMETERIPROC, glSamplerParameteri) \
  X(PFNGLDELETESAMPLERSPROC, glDeleteSamplers)
// clang-format on

namespace engine::gl {

// This turns one list entry into a declaration: X(PFNGLCLEARPROC, glClear) becomes `extern
// PFNGLCLEARPROC glClear;`. It only declares, so each pointer still needs exactly one definition
// in a source file, otherwise the program does not link.
#define ENGINE_GL_DECLARE(type, name) extern type name;
// The expansion sits inside engine::gl, so code elsewhere needs `using namespace gl` or a
// qualified name to call these pointers. A function added to the list is declared here without
// further edits, but its type must match its name, as calls go through the pointer with that
// signature.
ENGINE_GL_FUNCTIONS(ENGINE_GL_DECLARE)
#undef ENGINE_GL_DECLARE

/// Loads every entry point through `getProc`; false and *missing names the first one absent.
bool load(void* (*getProc)(const char*), const char** missing);

}  // namespace engine::gl
