#pragma once
// The files of saved rides (replays, ghosts) under the data folder's rides/.
// A file is written once under a fresh temporary name (O_CREAT|O_EXCL|O_NOFOLLOW,
// so nothing planted at that name is followed or reused), flushed to the disk,
// and renamed to a fresh final name only inside the store's transaction that
// names it; a file no key names is swept at the next start. So a kill, a full
// disk or a second game can leave only files that nothing uses, never a saved
// ride beside another ride's replay or ghost.

#include <string>

#include "engine/result.h"

namespace rideFiles {

/// A fresh 16-hex-digit id for a file name (from the system's random source, not the game's).
std::string freshId();

/// Writes `bytes` to a new file `path` (its folder is made as needed); fails when anything is at `path`
/// (a symlink included) or the disk takes less than all of it (a partly written file is removed).
engine::Result<void> writeNew(const std::string& path, const std::string& bytes);

/// The temporary name `final` is written under before the store names it: "<final>.<pid>.tmp".
std::string temporaryFor(const std::string& final);

/// Renames `from` to `to`, never replacing a file at `to`.
engine::Result<void> renameNew(const std::string& from, const std::string& to);

/// Makes the renames in `folder` durable.
void syncFolder(const std::string& folder);

/// True when `name` is a temporary file of a game that no longer runs (or of this process's pid reused).
bool isStaleTemporary(const std::string& name);

/// A test hook: when the environment variable STUNTBIKE_KILL_AT names `step`, the process dies by SIGKILL
/// here.
void killPoint(const char* step);

}  // namespace rideFiles
