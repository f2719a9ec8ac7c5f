// stuntbike: options, then the engine loop (windowed, or --headless).
#include "engine/runner.h"
#include "game/register_game_types.h"

int main(int argc, char** argv) { return engine::runMain(argc, argv, registerGameTypes); }
