// The least an SDL + OpenGL program does before its first frame: open a
// 1280 x 720 window with a GL context, clear it and swap. The start-up floor
// bench/startup.sh compares the game with.
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

int main(int argc, char** argv) {
  (void)argc, (void)argv;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("min_window", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (!w) return 1;
  SDL_GLContext gl = SDL_GL_CreateContext(w);
  if (!gl) return 1;
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(w);
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
