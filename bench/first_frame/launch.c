// Starts a program with FIRST_SWAP_T0 set to the monotonic clock just before exec,
// so the preloaded first_swap.so can time from process start.
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: launch PROGRAM [ARGS...]\n");
    return 2;
  }
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  char t0[32];
  snprintf(t0, sizeof t0, "%.0f", (double)now.tv_sec * 1e9 + (double)now.tv_nsec);
  setenv("FIRST_SWAP_T0", t0, 1);
  execvp(argv[1], argv + 1);
  perror(argv[1]);
  return 127;
}
