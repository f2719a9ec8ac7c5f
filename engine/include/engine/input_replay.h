#pragma once
// Keeps a stretch of the run's input in memory as input-script text, and plays
// such text back into the running game: what a game needs to save a ride and
// watch it again. Together with the saved clocks (Time::SaveClocks) and the
// random state (Random::SaveState) a playback repeats the stretch exactly.

#include <string>
#include <string_view>

#include "engine/result.h"

namespace engine {

/// In-memory input capture and playback of the running engine.
namespace InputReplay {
/// Starts keeping every later frame's time and raw input events as input-script text (restarts if on).
void startCapture();
/// Stops keeping input and returns the text kept since startCapture() (empty when it was off).
std::string stopCapture();
/// True between startCapture() and stopCapture().
bool capturing();
/// Plays input-script text from the next frame on: its frame lines set the frames' times and its events
/// stand in for the devices', which are ignored until it ends. The script's times are unscaled run times
/// less `startedAt` plus the unscaled time now (so a capture begun at `startedAt` s plays from now). A bad
/// script is refused ("NAME:LINE: …").
Result<void> play(std::string_view scriptText, std::string_view name, double startedAt);
/// Checks input-script text as play() would read it, without a running engine ("NAME:LINE: …" when bad).
Result<void> check(std::string_view scriptText, std::string_view name);
/// Ends a playback at once; the devices answer again.
void stopPlaying();
/// True while a playback has frames or events left.
bool playing();
/// True when the devices pressed key `name` in this frame while a playback kept them out (so a viewer can
/// stop it).
bool deviceKeyDown(std::string_view name);
/// True when a finger or mouse button went down in this frame while a playback kept the devices out.
bool devicePointerDown();
}  // namespace InputReplay

}  // namespace engine
