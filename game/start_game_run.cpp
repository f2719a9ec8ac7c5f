/*
 * Resets the run-wide state, RideLog's included, before installing the ride log.
 */
#include "game/start_game_run.h"

#include "game/bests/ride_log.h"
#include "game/run_state.h"

void startGameRun() {
  resetRunState();
  RideLog::install();
}
