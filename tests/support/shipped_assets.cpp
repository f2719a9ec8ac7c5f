// The test binary, the benchmarks and the fuzzers read the game's data where the app would in a build
// folder: where STUNTBIKE_ASSETS says, else the source tree's assets/. The engine names no folder of its
// own, so each program that links it says where the data is, before main runs.

#include <cstdlib>
#include <filesystem>

#include "engine/resources.h"

namespace {

const bool kAssetsChosen = [] {
  const char* env = std::getenv("STUNTBIKE_ASSETS");
  engine::Resources::setAssetDir(env && *env ? std::filesystem::path(env)
                                             : std::filesystem::path(STUNTBIKE_SHIPPED_ASSETS));
  return true;
}();

}  // namespace
