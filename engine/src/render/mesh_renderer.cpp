/*
 * Turns a renderer's mesh name into a primitive, falling back to a box, and keeps enabled
 * renderers in a shared live list.
 */
#include "engine/mesh_renderer.h"

#include <array>
#include <cctype>

#include "core/live_list.h"
#include "core/strings.h"
#include "engine/debug.h"
#include "engine/game_object.h"

namespace engine {

bool parsePrimitiveMesh(std::string_view name, PrimitiveMesh* out) {
  static constexpr std::array<std::pair<std::string_view, PrimitiveMesh>, 6> names{{
      {"box", PrimitiveMesh::Box},
      {"sphere", PrimitiveMesh::Sphere},
      {"cylinder", PrimitiveMesh::Cylinder},
      {"capsule", PrimitiveMesh::Capsule},
      {"plane", PrimitiveMesh::Plane},
      {"quad", PrimitiveMesh::Quad},
  }};
  // Writes *out only on a match, so the caller's value survives an unknown name; primitive()
  // relies on this for its Box default.
  for (auto& [n, p] : names)
    if (equalsIgnoringCase(n, name)) return *out = p, true;
  return false;
}

PrimitiveMesh MeshRenderer::primitive() const {
  PrimitiveMesh p = PrimitiveMesh::Box;
  // Parsing comes first in the condition, so it runs even once warned_ is set; a later, different
  // bad name then gives a box silently.
  if (!parsePrimitiveMesh(mesh, &p) && !warned_) {
    warned_ = true;
    Debug::LogWarning("MeshRenderer on \"" + gameObject()->name + "\": unknown mesh \"" + mesh +
                      "\" (box, sphere, cylinder, capsule, plane or quad); drawn as a box");
  }
  return p;
}

const std::vector<MeshRenderer*>& MeshRenderer::all() { return liveList<MeshRenderer>().items(); }

void MeshRenderer::OnEnable() { joinLive(this); }
void MeshRenderer::OnDisable() { leaveLive(this); }
MeshRenderer::~MeshRenderer() { leaveLive(this); }

}  // namespace engine
