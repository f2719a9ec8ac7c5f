// Scene and prefab files (JSON) → staged objects. See docs/scene-format.md.
//
// Sections: errors and values · fields · objects · references · entry points

#include "assets/scene_loader.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/engine_state.h"
#include "engine/debug.h"
#include "engine/reflection.h"
#include "engine/resources.h"

namespace engine {
namespace {

using json = nlohmann::json;

// ---------------------------------------------------------------------------
// Errors and values
// ---------------------------------------------------------------------------

struct PendingRef {
  void* field;
  const FieldType* type;
  std::string path;
  std::string where;  // "object PATH: TYPE.FIELD" for messages
};

struct Ctx {
  std::string origin;
  OuterScope scope;
  StagedObjects out;
  std::vector<PendingRef> refs;
  std::string error;  // first error; building stops there
  int prefabDepth = 0;
  bool failed() const { return !error.empty(); }
  void fail(const std::string& where, const std::string& what) {
    if (error.empty()) error = origin + ": " + where + ": " + what;
  }
};

const char* jsonTypeName(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    default: return "something else";
  }
}

bool readFloats(const json& v, size_t minN, size_t maxN, float* out) {
  if (!v.is_array() || v.size() < minN || v.size() > maxN) return false;
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) return false;
    out[i] = v[i].get<float>();
  }
  return true;
}

// Layers known by name in files; the physics module uses the same numbers.
int layerByName(std::string_view n) {
  static const std::map<std::string, int, std::less<>> layers = {
      {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4},
      {"UI", 5},      {"Motorcycle", 8},    {"Ragdoll", 9}};
  auto it = layers.find(n);
  return it == layers.end() ? -1 : it->second;
}

// ---------------------------------------------------------------------------
// Fields
// ---------------------------------------------------------------------------

// Writes one value into a field; references are queued for resolution.
void writeField(Ctx& ctx, const std::string& where, const FieldType* t, void* addr, const json& v) {
  auto wrong = [&](const char* expected) {
    ctx.fail(where, std::string("expected ") + expected + ", got " + jsonTypeName(v));
  };
  switch (t->kind) {
    case FieldKind::Bool:
      if (!v.is_boolean()) return wrong("a bool");
      *static_cast<bool*>(addr) = v.get<bool>();
      return;
    case FieldKind::Int:
      if (v.is_number_integer()) {
        int64_t i = v.get<int64_t>();
        if (i < INT32_MIN || i > INT32_MAX) return ctx.fail(where, "integer out of range");
        *static_cast<int*>(addr) = static_cast<int>(i);
      } else if (v.is_number_float() && v.get<double>() == static_cast<double>(static_cast<int64_t>(v.get<double>()))) {
        *static_cast<int*>(addr) = static_cast<int>(v.get<double>());
      } else {
        return wrong("an integer");
      }
      return;
    case FieldKind::Float:
      if (!v.is_number()) return wrong("a number");
      *static_cast<float*>(addr) = v.get<float>();
      return;
    case FieldKind::String:
      if (!v.is_string()) return wrong("a string");
      *static_cast<std::string*>(addr) = v.get<std::string>();
      return;
    case FieldKind::Vector2: {
      float f[2] = {};
      if (!readFloats(v, 2, 2, f)) return wrong("[x, y]");
      *static_cast<Vector2*>(addr) = {f[0], f[1]};
      return;
    }
    case FieldKind::Vector3: {
      float f[3] = {};
      if (!readFloats(v, 3, 3, f)) return wrong("[x, y, z]");
      *static_cast<Vector3*>(addr) = {f[0], f[1], f[2]};
      return;
    }
    case FieldKind::Color: {
      float f[4] = {0, 0, 0, 1};
      if (!readFloats(v, 3, 4, f)) return wrong("[r, g, b] or [r, g, b, a]");
      *static_cast<Color*>(addr) = {f[0], f[1], f[2], f[3]};
      return;
    }
    case FieldKind::Rect: {
      float f[4] = {};
      if (!readFloats(v, 4, 4, f)) return wrong("[x, y, width, height]");
      *static_cast<Rect*>(addr) = {f[0], f[1], f[2], f[3]};
      return;
    }
    case FieldKind::Quaternion: {
      float f[4] = {};
      if (readFloats(v, 3, 3, f))
        *static_cast<Quaternion*>(addr) = Quaternion::Euler(f[0], f[1], f[2]);
      else if (readFloats(v, 4, 4, f))
        *static_cast<Quaternion*>(addr) = Quaternion{f[0], f[1], f[2], f[3]}.normalized();
      else
        return wrong("Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
      return;
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
      if (v.is_null()) return;  // left unset on purpose
      if (!v.is_string()) return wrong("an object path or null");
      ctx.refs.push_back({addr, t, v.get<std::string>(), where});
      return;
    case FieldKind::ResourceRef: {
      if (v.is_null()) return;
      if (!v.is_string()) return wrong("a resource name or null");
      std::string err;
      auto r = Resources::TryLoad(t->resource, v.get<std::string>(), &err);
      if (!r) return ctx.fail(where, err);
      t->assignResource(addr, std::move(r));
      return;
    }
    case FieldKind::Array: {
      if (!v.is_array()) return wrong("an array");
      t->arrayResize(addr, v.size());
      for (size_t i = 0; i < v.size() && !ctx.failed(); ++i)
        writeField(ctx, where + "[" + std::to_string(i) + "]", t->element, t->arrayAt(addr, i), v[i]);
      return;
    }
  }
}

void buildComponent(Ctx& ctx, GameObject* go, const std::string& objPath, const json& entry) {
  if (!entry.is_object()) return ctx.fail("object " + objPath, "a component must be a JSON object");
  auto typeIt = entry.find("type");
  if (typeIt == entry.end() || !typeIt->is_string())
    return ctx.fail("object " + objPath, "component without a \"type\"");
  std::string typeName = typeIt->get<std::string>();
  const TypeInfo* type = engineState().types.find(typeName);
  if (!type) return ctx.fail("object " + objPath, "unknown component type \"" + typeName + "\"");
  if (!type->create) return ctx.fail("object " + objPath, "component type \"" + typeName + "\" cannot be created");
  Component* c = go->addComponent(type->create(), type);
  for (auto& [key, value] : entry.items()) {
    if (key == "type") continue;
    std::string where = "object " + objPath + ": " + typeName + "." + key;
    if (key == "enabled") {
      if (!value.is_boolean()) return ctx.fail(where, std::string("expected a bool, got ") + jsonTypeName(value));
      // Set directly: the object is staged, no hook may run yet.
      if (!value.get<bool>()) c->setEnabled(false);
      continue;
    }
    const FieldInfo* f = type->findField(key);
    if (!f) return ctx.fail(where, "unknown field");
    writeField(ctx, where, f->type, f->address(c), value);
    if (ctx.failed()) return;
  }
  if (std::string err = c->validate(); !err.empty()) ctx.fail("object " + objPath + ": " + typeName, err);
}

// ---------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------

void applyTransformKeys(Ctx& ctx, GameObject* go, const std::string& objPath, const json& entry) {
  float f[3];
  Transform* t = go->transform();
  if (auto it = entry.find("position"); it != entry.end()) {
    if (!readFloats(*it, 3, 3, f)) return ctx.fail("object " + objPath + ": position", "expected [x, y, z]");
    t->setLocalPosition({f[0], f[1], f[2]});
  }
  if (auto it = entry.find("rotation"); it != entry.end()) {
    if (!readFloats(*it, 3, 3, f))
      return ctx.fail("object " + objPath + ": rotation", "expected Euler degrees [x, y, z]");
    t->setLocalRotation(Quaternion::Euler(f[0], f[1], f[2]));
  }
  if (auto it = entry.find("scale"); it != entry.end()) {
    if (!readFloats(*it, 3, 3, f)) return ctx.fail("object " + objPath + ": scale", "expected [x, y, z]");
    t->setLocalScale({f[0], f[1], f[2]});
  }
}

bool applyHeaderKeys(Ctx& ctx, GameObject* go, const std::string& objPath, const json& entry) {
  if (auto it = entry.find("name"); it != entry.end()) {
    if (!it->is_string()) return ctx.fail("object " + objPath + ": name", "expected a string"), false;
    go->name = it->get<std::string>();
  }
  if (auto it = entry.find("tag"); it != entry.end()) {
    if (!it->is_string()) return ctx.fail("object " + objPath + ": tag", "expected a string"), false;
    go->tag = it->get<std::string>();
  }
  if (auto it = entry.find("layer"); it != entry.end()) {
    int layer = -1;
    if (it->is_number_integer()) layer = it->get<int>();
    else if (it->is_string()) layer = layerByName(it->get<std::string>());
    if (layer < 0 || layer > 31)
      return ctx.fail("object " + objPath + ": layer", "expected a layer name or a number 0 to 31"), false;
    go->layer = layer;
  }
  if (auto it = entry.find("active"); it != entry.end()) {
    if (!it->is_boolean()) return ctx.fail("object " + objPath + ": active", "expected a bool"), false;
    go->SetActive(it->get<bool>());
  }
  if (auto it = entry.find("dontDestroyOnLoad"); it != entry.end()) {
    if (!it->is_boolean()) return ctx.fail("object " + objPath + ": dontDestroyOnLoad", "expected a bool"), false;
    if (it->get<bool>()) DontDestroyOnLoad(go);
  }
  applyTransformKeys(ctx, go, objPath, entry);
  return !ctx.failed();
}

const json* loadPrefabJson(std::string_view name, std::string* error);
GameObject* buildObject(Ctx& ctx, const json& entry, Transform* parent, const std::string& parentPath);

GameObject* buildPrefabInstance(Ctx& ctx, const json& entry, Transform* parent, const std::string& parentPath) {
  std::string prefabName = entry["prefab"].is_string() ? entry["prefab"].get<std::string>() : "";
  std::string where = "object " + (parentPath.empty() ? "" : parentPath + "/") + prefabName;
  if (prefabName.empty()) return ctx.fail(where, "\"prefab\" must name a prefab"), nullptr;
  if (ctx.prefabDepth > 8) return ctx.fail(where, "prefabs nested too deeply (a prefab that contains itself?)"), nullptr;
  std::string err;
  const json* doc = loadPrefabJson(prefabName, &err);
  if (!doc) return ctx.fail(where, err), nullptr;
  for (auto& [key, value] : entry.items()) {
    static const char* allowed[] = {"prefab", "name", "tag", "layer", "active", "position", "rotation", "scale",
                                    "dontDestroyOnLoad"};
    if (std::find_if(std::begin(allowed), std::end(allowed), [&k = key](const char* a) { return k == a; }) ==
        std::end(allowed))
      return ctx.fail(where + ": " + key, "unknown key for a prefab instance"), nullptr;
  }
  std::string savedOrigin = ctx.origin;
  ctx.origin = savedOrigin + " (prefab " + prefabName + ")";
  ++ctx.prefabDepth;
  GameObject* root = buildObject(ctx, *doc, parent, parentPath);
  --ctx.prefabDepth;
  ctx.origin = savedOrigin;
  if (!root) return nullptr;
  applyHeaderKeys(ctx, root, (parentPath.empty() ? "" : parentPath + "/") + root->name, entry);
  return root;
}

GameObject* buildObject(Ctx& ctx, const json& entry, Transform* parent, const std::string& parentPath) {
  if (!entry.is_object()) return ctx.fail(parentPath.empty() ? "objects" : "object " + parentPath, "an object must be a JSON object"), nullptr;
  if (entry.contains("prefab")) return buildPrefabInstance(ctx, entry, parent, parentPath);
  std::string name = entry.value("name", std::string("GameObject"));
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  for (auto& [key, value] : entry.items()) {
    static const char* allowed[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                    "components", "children", "dontDestroyOnLoad"};
    if (std::find_if(std::begin(allowed), std::end(allowed), [&k = key](const char* a) { return k == a; }) ==
        std::end(allowed))
      return ctx.fail("object " + path + ": " + key, "unknown key"), nullptr;
  }
  GameObject* go = engineState().world.createStaged(name);
  ctx.out.all.push_back(go);
  if (parent) go->transform()->SetParent(parent, false);
  if (!applyHeaderKeys(ctx, go, path, entry)) return nullptr;
  if (auto it = entry.find("components"); it != entry.end()) {
    if (!it->is_array()) return ctx.fail("object " + path + ": components", "expected an array"), nullptr;
    for (const json& c : *it) {
      buildComponent(ctx, go, path, c);
      if (ctx.failed()) return nullptr;
    }
  }
  if (auto it = entry.find("children"); it != entry.end()) {
    if (!it->is_array()) return ctx.fail("object " + path + ": children", "expected an array"), nullptr;
    for (const json& c : *it)
      if (!buildObject(ctx, c, go->transform(), path)) return nullptr;
  }
  return go;
}

// ---------------------------------------------------------------------------
// References
// ---------------------------------------------------------------------------

GameObject* findIn(const std::vector<GameObject*>& objs, std::string_view path) {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (GameObject* go : objs) {
    if (go->name != first) continue;
    if (slash == std::string_view::npos) return go;
    if (Transform* t = go->transform()->Find(path.substr(slash + 1))) return t->gameObject();
  }
  return nullptr;
}

void resolveRefs(Ctx& ctx) {
  std::vector<GameObject*> outer;
  if (ctx.scope != OuterScope::None)
    for (GameObject* go : engineState().world.objects())
      if (!go->destroyRequested() && (ctx.scope == OuterScope::LiveScene || go->survivesLoads())) outer.push_back(go);
  for (const PendingRef& r : ctx.refs) {
    GameObject* target = findIn(ctx.out.all, r.path);
    if (!target) target = findIn(outer, r.path);
    if (!target) return ctx.fail(r.where, "no object \"" + r.path + "\"");
    if (!r.type->assignRef(r.field, target))
      return ctx.fail(r.where, "object \"" + r.path + "\" has no component of the wanted type");
  }
}

// ---------------------------------------------------------------------------
// Entry points
// ---------------------------------------------------------------------------

std::map<std::string, json, std::less<>>& prefabCache() {
  static std::map<std::string, json, std::less<>> cache;
  return cache;
}

const json* loadPrefabJson(std::string_view name, std::string* error) {
  auto& cache = prefabCache();
  if (auto it = cache.find(name); it != cache.end()) return &it->second;
  if (name.find("..") != std::string_view::npos) {
    *error = "bad prefab name \"" + std::string(name) + "\"";
    return nullptr;
  }
  auto path = Resources::assetDir() / "prefabs" / (std::string(name) + ".json");
  std::ifstream in(path);
  if (!in) {
    *error = "no prefab \"" + std::string(name) + "\" (" + path.string() + ")";
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  json doc;
  try {
    doc = json::parse(ss.str());
  } catch (const json::parse_error& e) {
    *error = path.string() + ": bad JSON: " + e.what();
    return nullptr;
  }
  return &cache.emplace(std::string(name), std::move(doc)).first->second;
}

Result<StagedObjects> finish(Ctx& ctx) {
  if (!ctx.failed()) resolveRefs(ctx);
  if (ctx.failed()) {
    engineState().world.discardStaged(ctx.out.all);
    return Error{ctx.error};
  }
  return std::move(ctx.out);
}

}  // namespace

Result<StagedObjects> buildScene(std::string_view text, const std::string& origin, OuterScope scope) {
  Ctx ctx{origin, scope, {}, {}, {}};
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    return Error{origin + ": bad JSON: " + e.what()};
  }
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    return Error{origin + ": a scene is an object with an \"objects\" array"};
  for (auto& [key, value] : doc.items())
    if (key != "objects") return Error{origin + ": unknown key \"" + key + "\""};
  for (const json& o : doc["objects"]) {
    GameObject* go = buildObject(ctx, o, nullptr, "");
    if (!go) break;
    ctx.out.roots.push_back(go);
  }
  return finish(ctx);
}

Result<StagedObjects> buildPrefab(std::string_view name, OuterScope scope) {
  Ctx ctx{"prefab " + std::string(name), scope, {}, {}, {}};
  std::string err;
  const json* doc = loadPrefabJson(name, &err);
  if (!doc) return Error{err};
  if (GameObject* root = buildObject(ctx, *doc, nullptr, "")) ctx.out.roots.push_back(root);
  return finish(ctx);
}

}  // namespace engine
