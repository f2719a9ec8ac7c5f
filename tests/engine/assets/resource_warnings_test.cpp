// A missing resource warns once per run: each engine keeps its own record of the names it reported, so a
// later run in the same process still hears about a name an earlier one reported.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/resources.h"

namespace engine {
namespace {

int warningsNaming(const std::string& name) {
  int n = 0;
  for (const auto& line : Debug::Lines()) n += line.warning && line.text.find(name) != std::string::npos;
  return n;
}

TEST(ResourceWarnings, EachRunWarnsOnceAboutAMissingName) {
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "resource_warnings";
  std::filesystem::create_directories(dir / "textures");
  Debug::SetEcho(false);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    EngineOptions o;
    o.assetDir = dir;
    Engine engine(o);
    Debug::ClearLog();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Resources::LoadTexture("menu/gone"), nullptr);
      EXPECT_EQ(Resources::LoadClip("menu/gone"), nullptr);
    }
    EXPECT_EQ(warningsNaming("no texture \"menu/gone\""), 1);
    EXPECT_EQ(warningsNaming("no audio clip \"menu/gone\""), 1) << "a name is reported once per kind";
  }
  Debug::SetEcho(true);
}

}  // namespace
}  // namespace engine
