// Registers the render component types with their scene fields.

#include "render/register_render.h"

#include "engine/camera.h"
#include "engine/light.h"
#include "engine/mesh_renderer.h"
#include "engine/particle_system.h"
#include "engine/reflection.h"
#include "engine/text_mesh.h"
#include "render/resource_hooks.h"
#include "tween/tween_system.h"

namespace engine {

// Each field ties a name to the place in the component where its value lives, so renaming a member
// leaves the name as it is, while changing the string changes what callers must ask for.
void registerRenderTypes(TypeRegistry& r) {
  // ShadowPass::render takes fieldOfView as the full vertical angle in degrees and
  // orthographicSize as half the view's height: at 60 degrees a plane 10 m away reaches about 5.77
  // m above and below the centre, while an orthographicSize of 5 spans 10 m at any distance.
  r.add<Camera>("Camera")
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("depth", &Camera::depth)
      .field("rect", &Camera::rect)
      .field("clearDepthOnly", &Camera::clearDepthOnly)
      .field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize);
  r.add<Light>("Light")
      .field("lightType", &Light::type)  // "type" names the component in scene files
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .field("shadows", &Light::shadows);

  // Kept in a variable because the material's parts are added by hand below: C++ has no member
  // pointer that reaches a member of a member.
  auto mesh = r.add<MeshRenderer>("MeshRenderer");
  mesh.field("mesh", &MeshRenderer::mesh)
      .field("castShadows", &MeshRenderer::castShadows)
      .field("receiveShadows", &MeshRenderer::receiveShadows)
      .field("unlit", &MeshRenderer::unlit);
  // The material is a value inside the renderer; scenes set its parts by flat names.
  mesh.info().fields.push_back({"color", fieldTypeOf<Color>(), [](Component* c) -> void* {
                                  // The cast is unchecked and the result untyped, so the component
                                  // must be a MeshRenderer and the type named beside the accessor
                                  // must match the member it returns.
                                  return &static_cast<MeshRenderer*>(c)->material.color;
                                }});
  mesh.info().fields.push_back(
      {"mainTexture", fieldTypeOf<std::shared_ptr<Texture>>(),
       [](Component* c) -> void* { return &static_cast<MeshRenderer*>(c)->material.mainTexture; }});
  mesh.info().fields.push_back({"mainTextureScale", fieldTypeOf<Vector2>(), [](Component* c) -> void* {
                                  return &static_cast<MeshRenderer*>(c)->material.mainTextureScale;
                                }});
  mesh.info().fields.push_back({"mainTextureOffset", fieldTypeOf<Vector2>(), [](Component* c) -> void* {
                                  return &static_cast<MeshRenderer*>(c)->material.mainTextureOffset;
                                }});

  // playOnAwake is read in OnEnable, so a later change waits for the next enable. simulate()
  // varies each lifetime from 0.75 to 1.25 times startLifetime: 2 s gives 1.5 to 2.5 s.
  r.add<ParticleSystem>("ParticleSystem")
      .field("emissionRate", &ParticleSystem::emissionRate)
      .field("startColor", &ParticleSystem::startColor)
      .field("startSize", &ParticleSystem::startSize)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("spreadAngle", &ParticleSystem::spreadAngle)
      .field("gravityModifier", &ParticleSystem::gravityModifier)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .method("Play", &ParticleSystem::Play)
      .method("Stop", &ParticleSystem::Stop);
  r.add<TextMesh>("TextMesh")
      .field("text", &TextMesh::text)
      .field("color", &TextMesh::color)
      .field("characterSize", &TextMesh::characterSize)
      .field("fontSize", &TextMesh::fontSize)
      .field("anchor", &TextMesh::anchor)
      .field("font", &TextMesh::font);

  // The getter and setter cast without checking, so they suit only components the first function
  // accepts. Fading alpha also reaches the shadows: in ShadowPass::plan a mesh stops casting once
  // its alpha is below 0.5.
  TweenSystem::registerFadeable(
      {[](const Component* c) { return dynamic_cast<const MeshRenderer*>(c) != nullptr; },
       [](const Component* c) { return static_cast<const MeshRenderer*>(c)->material.color.a; },
       [](Component* c, float a) { static_cast<MeshRenderer*>(c)->material.color.a = a; }});
  // Pictures are found and their headers checked until a window asks for pixels.
  installResourceHooks(false);
}

}  // namespace engine
