// The one list of the engine's component types and built-in systems.

#include "audio/register_audio.h"
#include "core/register_core.h"
#include "engine/engine.h"
#include "engine/reflection.h"
#include "physics/physics_system.h"
#include "physics/register_physics.h"
#include "render/register_render.h"
#include "runtime/register_modules.h"
#include "terrain/register_terrain.h"
#include "ui/register_ui.h"

namespace engine {

// The Engine constructor runs this before options_.registerTypes, so the engine's own types are in
// the registry when the game adds its types.
void registerEngineTypes(TypeRegistry& r) {
  registerCoreTypes(r);
  registerUiTypes(r);
  registerRenderTypes(r);
  registerAudioTypes(r);
  registerPhysicsTypes(r);
  registerTerrainTypes(r);
}

// The Engine constructor hands these to addSystem in vector order, and frame() walks the systems
// in that order in each phase, so a system's position here decides when it runs.
std::vector<std::unique_ptr<EngineSystem>> makeModuleSystems() {
  std::vector<std::unique_ptr<EngineSystem>> systems;
  systems.push_back(createPhysicsSystem());
  return systems;
}

}  // namespace engine
