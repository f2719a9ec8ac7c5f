#pragma once
// The types and ranges of the game's own settings (assets/settings.json): the
// store's hosts and ids, the feed's timeouts, the ads, bests and ghost switches.
// The app registers them with the engine before the settings file is read, so a
// value out of its range stops the start as the engine's own keys do.

#include <span>

#include "engine/result.h"
#include "engine/settings.h"

/// The game's rows, in the order of docs/settings.md.
std::span<const engine::SettingRange> gameSettingRanges();
/// Hands the rows to the engine (engine::Settings::RegisterRanges); safe to call again.
engine::Result<void> registerGameSettings();
