#pragma once
// The game's command line: options, then the engine loop, windowed or
// headless. The app names its product and calls runMain.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/result.h"

namespace engine {

class TypeRegistry;

/// Options of one run (see usage()).
struct RunOptions {
  bool headless = false;              ///< no window, GL or sound device
  std::string scene;                  ///< first scene (empty: the first of the scene list)
  std::string inputScript;            ///< scripted input to play (empty: none)
  std::string recordFile;             ///< write the run's input and frame times here
  std::optional<double> seconds;      ///< stop after this much unscaled run time (s)
  std::string untilScene;             ///< stop at the end of the frame this scene loaded in
  std::string dumpFile;               ///< write the JSON snapshot here when the run stops ("-": stdout)
  std::optional<int> width, height;   ///< screen size (pixels; default from the settings)
  uint64_t seed = 1;                  ///< shared random source seed
  std::string dataDir;                ///< saved preferences folder
  double frameTime = 1.0 / 60.0;      ///< headless frame time (s)
  std::vector<std::string> settings;  ///< KEY=VALUE overrides of the settings file
  bool fullscreen = false;            ///< windowed: start fullscreen
  bool benchmark = false;             ///< windowed: no frame cap, print the frame rate at exit
  std::string screenshot;             ///< windowed: write a PNG
  double screenshotAt = 0;            ///< …at this run time (s)
  bool help = false;                  ///< print usage and exit
  bool version = false;               ///< print the version and exit
  Product product;                    ///< the game being run (from the app, not the command line)
};

/// The usage text printed by --help and after a bad option.
std::string usage(const Product& product);
/// Parses the command line; an error names the bad option or value.
Result<RunOptions> parseCommandLine(const std::vector<std::string>& args);
/// Runs the game; returns the process exit code (0 ok, 1 failure, 2 bad command line or bad input data).
int runMain(int argc, char** argv, const Product& product,
            std::function<void(TypeRegistry&)> registerGameTypes);
/// Runs with parsed options.
int run(const RunOptions& options, std::function<void(TypeRegistry&)> registerGameTypes);
/// The JSON snapshot of the running game (what --dump writes); bytes that are not UTF-8 become U+FFFD.
std::string dumpState();

}  // namespace engine
