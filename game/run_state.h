#pragma once
// The game's run-wide state: the class statics its components share across scenes
// (the save points, the crash flags, the chosen bike, the last level, the help screen
// seen once, the legacy rigs' flags, the live-instance handles …) and the few
// file-local records of the ad services and the key bindings. The ride log's state
// lives with each engine and needs no reset.

/// Puts every run-wide static of the game back to the value it has at program start.
/// Called once when a run starts (each engine the game registers its types with), never on a scene load.
void resetRunState();
