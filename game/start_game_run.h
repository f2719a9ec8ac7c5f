#pragma once

/// Starts a run of the game in the engine being made (call once its types are registered):
/// the run-wide state goes back to a first ride's and the ride log hooks this engine's scene starts.
void startGameRun();
