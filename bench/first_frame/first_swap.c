// Preloaded into a program to time its start: on the first swapped frame it writes
// the milliseconds since FIRST_SWAP_T0 (the launcher's clock just before exec, in
// CLOCK_MONOTONIC nanoseconds) to FIRST_SWAP_OUT and ends the process, so neither
// the rest of the program nor its shutdown is timed. It wraps both SDL 2's and
// SDL 1.2's swap, which programs call through their own symbol tables.
// FIRST_SWAP_AT=N waits for the N-th swap instead (a warm-up that must get past a
// program's loading screens).
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static void finish(void) {
  static long swaps = 0;
  const char* at = getenv("FIRST_SWAP_AT");
  if (++swaps < (at ? atol(at) : 1)) return;
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const char* t0 = getenv("FIRST_SWAP_T0");
  const char* out = getenv("FIRST_SWAP_OUT");
  double ms = -1;
  if (t0) ms = ((double)now.tv_sec * 1e9 + (double)now.tv_nsec - strtod(t0, NULL)) / 1e6;
  FILE* f = out ? fopen(out, "w") : stderr;
  if (f) {
    fprintf(f, "%.1f\n", ms);
    if (f != stderr) fclose(f);
  }
  _exit(0);
}

void SDL_GL_SwapWindow(void* window) {
  void (*real)(void*) = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  if (real) real(window);
  finish();
}

void SDL_GL_SwapBuffers(void) {
  void (*real)(void) = (void (*)(void))dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers");
  if (real) real();
  finish();
}
