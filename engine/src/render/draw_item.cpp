// The frame's poses, and the cameras' matrices every pass projects with.

#include "render/draw_item.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/mesh_renderer.h"
#include "engine/transform.h"
#include "render/gpu_resources.h"

namespace engine {

void collectDrawItems(PrimitiveMeshes& meshes, TextureCache& textures, std::vector<DrawItem>& out) {
  out.clear();
  for (MeshRenderer* r : MeshRenderer::all()) {
    if (!r->enabled()) continue;
    // A mesh made in code stands in for the primitive; one that cannot be drawn leaves nothing.
    const int mesh = r->sharedMesh ? meshes.custom(r->sharedMesh) : static_cast<int>(r->primitive());
    if (mesh < 0) continue;
    const Transform* t = r->transform();
    Vector3 scale = t->lossyScale();
    DrawItem it{r,
                Mat4::trs(t->position(), t->rotation(), scale),
                {},
                {},
                mesh,
                mesh,
                0.5f * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}),
                0,
                scale.x * scale.y * scale.z < 0,
                0,
                false,
                false,
                false,
                {}};
    it.normal = it.model.normalMatrix();
    it.bounds = Bounds::transformed(it.model, meshes[it.mesh].boundsMin, meshes[it.mesh].boundsMax);
    out.push_back(it);
  }
  // Textures after the poses: an upload may not move the list under us, and each is looked up once.
  for (DrawItem& it : out) it.texture = textures.textureFor(it.renderer->material.mainTexture);
}

Mat4 cameraMatrix(const Camera& cam, float aspect, float farthest) {
  const float n = std::max(cam.nearClipPlane, 0.001f);
  const float f = std::max(std::min(cam.farClipPlane, farthest), n + 0.01f);
  const Mat4 proj = cam.orthographic
                        ? Mat4::ortho(-cam.orthographicSize * aspect, cam.orthographicSize * aspect,
                                      -cam.orthographicSize, cam.orthographicSize, n, f)
                        : Mat4::perspective(cam.fieldOfView, aspect, n, f);
  return proj * Mat4::view(cam.transform()->position(), cam.transform()->rotation());
}

}  // namespace engine
