#pragma once
// A saved ride: the input of one ride from its level's start to the finish, with
// everything the ride depends on besides that input (the clocks and the random
// state at the level's start, the statics that outlive scenes, the bike, the
// screen size) and the content hashes of the level, the bike and the build, so a
// ride of other levels, bikes or game code is refused instead of played wrong.
//
// The file is an input script whose leading comment lines carry the rest
// ("#! key value"), so the engine's script reader takes it as it is.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/result.h"
#include "engine/time.h"

struct ReplayFile {
  static constexpr size_t kMaxBytes = 64u << 20;  ///< largest replay file (bytes), as an input script
  static constexpr int kMinScreenSide = 16;       ///< smallest recorded screen side (pixels)
  static constexpr int kMaxScreenSide = 8192;     ///< largest recorded screen side (pixels)
  static constexpr long long kMaxScreenPixels =
      7680 * 4320;                                 ///< largest recorded screen (pixels, an 8K display)
  static constexpr double kMaxClockSeconds = 1e9;  ///< largest stored clock or finish time (s)
  static constexpr long long kMaxFixedSteps = 1LL
                                              << 40;  ///< most physics steps a stored clock may have taken
  static constexpr int kMaxFrameCount = 1 << 30;      ///< most frames a stored clock may have counted
  static constexpr float kMaxTimeScale = 100;         ///< largest stored time scale
  static constexpr double kFixedStep = 0.02;          ///< the physics step (s): the largest stored remainder
  static constexpr size_t kMaxRandomStateBytes = 16384;  ///< longest stored random state (bytes)

  std::string level;  ///< "TraxLevel-3"
  std::string bike;   ///< "Playerbike2"
  std::uint64_t levelHash = 0, bikeHash = 0, buildHash = 0;
  int screenWidth = 1280, screenHeight = 720;
  engine::Time::Clocks clocks;  ///< the clocks when the level's objects were about to start
  std::string randomState;      ///< the shared random source then
  bool canMovePend = false, helpDisplayed = false, startingAudio = false, gamePause = false;
  bool savePoint1 = false, savePoint2 = false;
  int solverIterations = 6;
  double maximumDeltaTime = 1.0 / 3.0;
  double finishSeconds = 0;     ///< game time from the level's start to the first wheel on the finish line
  std::string input;            ///< the input script of the ride (frame and at lines)
  std::uint64_t inputHash = 0;  ///< content hash of `input` as read (files from before it have none)

  /// The whole file.
  std::string format() const;
  /// Reads a file's text; errors read "NAME:LINE: what is wrong".
  static engine::Result<ReplayFile> parse(std::string_view text, std::string_view name);
  /// Reads and parses the file at path.
  static engine::Result<ReplayFile> load(const std::string& path);
  /// Writes the file (through a temporary file, so a crash never leaves half a replay).
  engine::Result<void> save(const std::string& path) const;

  /// Fills in the hashes of this game's level, bike and build and the physics settings in force.
  void stampContent();
  /// Why this game cannot play the replay back the same (names the level), or empty when it can.
  std::string mismatch() const;
};

/// FNV-1a's 64-bit offset basis: the hash of no bytes.
inline constexpr std::uint64_t kContentHashStart = 14695981039346656037ull;
/// 64-bit FNV-1a of some bytes, or of `h`'s bytes followed by these when `h` is a hash so far.
std::uint64_t contentHash(std::string_view bytes, std::uint64_t h = kContentHashStart);
/// Hash of the level scene's file ("TraxLevel-3"), 0 when it cannot be read.
std::uint64_t levelContentHash(const std::string& level);
/// Hash of the bike asset's file ("Playerbike2"), 0 when it cannot be read.
std::uint64_t bikeContentHash(const std::string& bike);
/// Hash of the running game's executable (computed once), 0 when it cannot be read.
std::uint64_t buildContentHash();
