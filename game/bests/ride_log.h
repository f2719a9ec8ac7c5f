#pragma once
// What the game keeps of the player's rides besides the progress keys: the best
// time, stars, rides and crashes per level and bike, the times at the save points
// of the best ride, a ghost of it, the input of finished rides as replays, and
// overall stats. docs/bests.md lists the saved keys and files.
//
// A ride is everything between a level scene's start and its end. Only clean rides
// count for bests, splits and ghosts: started at the level's start marker (both
// save-point flags clear) and not crashed when the first wheel reached the finish
// line. A replay being watched counts for nothing.
//
// Everything it keeps belongs to one object made with each engine (a run), which
// owns the run's RideStore (ride_store.h), the one commit point of a ride's records.

#include <optional>
#include <string>

#include "engine/game_object.h"
#include "game/bests/replay_file.h"

namespace RideLog {

/// The saved-key prefix of a level and bike: "best.TraxLevel-3.Playerbike2".
std::string bestKey(const std::string& level, const std::string& bike);
/// Hundredths of a second as the level page shows them: "1:05.42", "0:09.07".
std::string formatTime(int hundredths);
/// A signed gap in hundredths: "+1.84 s", "−0.62 s" (a true minus sign), "0.00 s".
std::string formatGap(int hundredths);

/// The best time of a level with any bike, in hundredths, and the stars of that ride; nullopt before any.
struct LevelBest {
  int hundredths = 0;
  int stars = 0;
  std::string bike;
};
std::optional<LevelBest> bestOfLevel(const std::string& level);

/// The ride stats of every ride so far.
struct Stats {
  int rides = 0, crashes = 0, backFlips = 0, frontFlips = 0;
  int timeRiddenHundredths = 0;
  int distanceMetres = 0;
};
Stats stats();

/// What the results screen says about the ride just finished: "NEW BEST!", "+1.84 s", "not recorded" (it
/// crashed before the line), "NOT SAVED" (a record the store could not keep), or empty.
std::string resultsLine();

// ---- the ride's events (called by the ride's components) ----

/// The level controller has set the level up; `bikeRoot` is the created bike.
void levelSetUp(engine::GameObject* camera, engine::GameObject* bikeRoot);
/// Save point 1 or 2 was passed for the first time; returns the gap to the best ride there ("" for none)
/// and whether it is ahead (or level).
std::string savePointPassed(int which, bool* ahead);
/// A wheel touched the finish line.
void finishCrossed();
/// The finish routine ends (the whole-second timer is in destinationCheck::totalSeconds); true when the ride
/// was a watched replay, whose end leaves the level instead of loading the results.
bool finishEnds();
/// The crash sequence ran.
void crashed();
/// A back (true) or front (false) flip was noticed.
void flipped(bool back);
/// The bike went `metres` further and `seconds` of ride went by (the tracker calls this every frame).
void rode(double metres, double seconds);

// ---- replays ----

/// Watches a replay from the running game: the next load of its level restores what the ride depends on
/// and plays its input. `quitAtEnd` quits the game when it ends (the command line), otherwise the menu's
/// level page opens again. `exitStatus`, when given, becomes 0 once it reaches the finish in its recorded
/// time and is 1 otherwise; it must outlive the run (the command line's status, read after the engine is
/// gone). An error names what is wrong.
engine::Result<void> watch(const ReplayFile& replay, bool quitAtEnd, int* exitStatus = nullptr);
/// The best ride's replay of a level (with the bike of its best time), with a message when there is none
/// or it cannot be played.
engine::Result<ReplayFile> bestReplay(const std::string& level);
/// True while a replay is being watched.
bool watching();

/// The folder of replays and ghosts (under the data folder); empty without one, before the run's first scene,
/// or when the preference store is not saved.
std::string folder();

/// True when bests, splits, ghosts and replays are kept (the setting "bests.enabled").
bool keepsBests();

/// Keeps nothing more in this run (a refused replay's run, which stops at once).
void suspend();

/// Makes this engine's ride log and installs its scene-start hook (once per engine).
void install();

/// A run's start: each engine's ride log starts empty, so only the one kept with no engine is emptied.
void resetRun();

}  // namespace RideLog
