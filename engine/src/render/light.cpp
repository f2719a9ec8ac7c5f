/*
 * Enabled lights join a shared live list, which the mesh pass walks to gather its lights, while
 * the ambient colour sits in module state apart from any light.
 */
#include "engine/light.h"

#include "core/live_list.h"
#include "engine/debug.h"
#include "engine/game_object.h"

namespace engine {

namespace {
// The scene's ambient light, and whether an unknown light type was reported: one of each per run.
struct LightingState final : ModuleState {
  Color ambient{0.38f, 0.40f, 0.45f, 1};
  bool warnedType = false;
};
LightingState& lighting() { return context().module<LightingState>(); }
}  // namespace

// The match is case-sensitive: "point" warns and is drawn as Directional. The flag is shared, so a
// second light's bad type goes unreported.
LightType Light::kind() const {
  if (type == "Point") return LightType::Point;
  if (type != "Directional") {
    bool& warned = lighting().warnedType;
    if (!warned)
      Debug::LogWarning("Light on \"" + gameObject()->name + "\": unknown type \"" + type +
                        "\" (Directional or Point); drawn as Directional");
    warned = true;
  }
  return LightType::Directional;
}

const std::vector<Light*>& Light::allLights() { return liveList<Light>().items(); }
Color Light::ambientLight() { return lighting().ambient; }
void Light::setAmbientLight(Color c) { lighting().ambient = c; }

void Light::OnEnable() { joinLive(this); }
void Light::OnDisable() { leaveLive(this); }
// Covers a light destroyed while still listed, which would leave a dangling pointer.
Light::~Light() { leaveLive(this); }

}  // namespace engine
