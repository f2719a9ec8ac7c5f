#include "engine/light.h"

#include "engine/debug.h"
#include "engine/game_object.h"
#include "render/component_list.h"

namespace engine {

namespace {
std::vector<Light*>& lights() {
  static std::vector<Light*> list;
  return list;
}
Color g_ambient{0.38f, 0.40f, 0.45f, 1};
}  // namespace

LightType Light::kind() const {
  if (type == "Point") return LightType::Point;
  if (type != "Directional") {
    static bool warned = false;
    if (!warned)
      Debug::LogWarning("Light on \"" + gameObject()->name + "\": unknown type \"" + type +
                        "\" (Directional or Point); drawn as Directional");
    warned = true;
  }
  return LightType::Directional;
}

const std::vector<Light*>& Light::allLights() { return lights(); }
Color Light::ambientLight() { return g_ambient; }
void Light::setAmbientLight(Color c) { g_ambient = c; }

void Light::OnEnable() { listAdd(lights(), this); }
void Light::OnDisable() { listRemove(lights(), this); }
Light::~Light() { listRemove(lights(), this); }

}  // namespace engine
