// Scene and prefab files (JSON) → staged objects. See docs/scene-format.md.
//
// Sections: errors and values · fields · objects · references · entry points

#include "assets/scene_loader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "assets/scene_state.h"
#include "core/context.h"
#include "core/json_text.h"
#include "core/layer_table.h"
#include "core/text_file.h"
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
  // Address inside the staged component, or inside one of its array fields. It is kept as a raw
  // pointer, so that storage must not move before resolveRefs() writes through it.
  void* field;
  const FieldType* type;
  // Path as written in the file, such as "Gate/Bolt"; findIn() splits it at the first slash.
  std::string path;
  std::string where;  // "object PATH: TYPE.FIELD" for messages
};

// State of one build, passed by reference through all the recursive builders. buildScene() and
// buildPrefab() fill the first five members by position, so moving or inserting a member there
// means changing both initialisers; the depth counters then start from their defaults.
struct Ctx {
  std::string origin;
  // Decides which objects outside this build a reference may reach; resolveRefs() reads it.
  OuterScope scope;
  StagedObjects out;
  std::vector<PendingRef> refs;
  std::string error;  // first error; building stops there
  int prefabDepth = 0;
  int objectDepth = 0;  // objects above the one being built, prefab contents included
  bool failed() const { return !error.empty(); }
  // Keeps the first message and drops later ones, so the text names the place where the build went
  // wrong and not a consequence of it. The result reads "ORIGIN: WHERE: WHAT".
  void fail(const std::string& where, const std::string& what) {
    if (error.empty()) error = origin + ": " + where + ": " + what;
  }
};

const char* jsonTypeName(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "an integer";
    case json::value_t::number_float:
      return "a number";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    default:
      return "something else";
  }
}

// A JSON number as a float, or nullopt when it is not a number or beyond a float's range (1e39 would
// become infinity and reach positions, physics and the dump).
std::optional<float> finiteFloat(const json& v) {
  if (!v.is_number()) return std::nullopt;
  double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(d);
}

// Accepts an array of minN to maxN numbers. Entries of `out` past the array's end keep the
// caller's values, which is how a colour without alpha gets its default. A wrong length is refused
// before anything is written, but a bad element leaves the earlier ones in `out`, so callers use
// it only on success.
bool readFloats(const json& v, size_t minN, size_t maxN, float* out) {
  if (!v.is_array() || v.size() < minN || v.size() > maxN) return false;
  for (size_t i = 0; i < v.size(); ++i) {
    auto f = finiteFloat(v[i]);
    if (!f) return false;
    out[i] = *f;
  }
  return true;
}

// A whole JSON number in [lo, hi]. Unsigned values are compared as unsigned (2^64 - 1 is not -1), and a
// float only counts when it is whole and in range before any conversion (casting 3e9 to int is undefined).
std::optional<int64_t> wholeNumber(const json& v, int64_t lo, int64_t hi, bool acceptWholeFloat) {
  // This test has to come first, because is_number_integer() is true for unsigned values as well.
  // Only `hi` is compared: the callers pass a `lo` of zero or less, which no unsigned value can be
  // under, and a `hi` that is not negative, so its cast keeps its value.
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(hi)) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  if (v.is_number_integer()) {
    int64_t i = v.get<int64_t>();
    if (i < lo || i > hi) return std::nullopt;
    return i;
  }
  if (acceptWholeFloat && v.is_number_float()) {
    double d = v.get<double>();
    // Written as a negated "in range" so that a NaN, for which both comparisons are false, is
    // refused too. With the int limits 3.0 passes and gives 3, while 3.5 fails the trunc test and
    // 3e9 the range test.
    if (!(d >= static_cast<double>(lo) && d <= static_cast<double>(hi)) || d != std::trunc(d))
      return std::nullopt;
    return static_cast<int64_t>(d);
  }
  return std::nullopt;
}

// Layers known by name in files: the scene list's table, read before the first name is looked up.
int layerByName(std::string_view n) {
  // Must run before the look-up, otherwise a scene built before the list was read would find its
  // layer names unknown.
  ensureSceneList(sceneState());
  return layerTable().layer(n);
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
    case FieldKind::Int: {
      if (!v.is_number()) return wrong("an integer");
      // Whole floats count here, so a file may say 3.0 for an int field; the layer key is
      // stricter.
      auto i = wholeNumber(v, INT32_MIN, INT32_MAX, true);
      if (!i) return ctx.fail(where, "expected an integer from -2147483648 to 2147483647, got " + v.dump());
      *static_cast<int*>(addr) = static_cast<int>(*i);
      return;
    }
    case FieldKind::Float: {
      if (!v.is_number()) return wrong("a number");
      auto f = finiteFloat(v);
      if (!f) return ctx.fail(where, "number " + v.dump() + " is beyond a float's range");
      *static_cast<float*>(addr) = *f;
      return;
    }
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
      // The preset alpha of 1 survives a three-number colour: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
      float f[4] = {0, 0, 0, 1};
      if (!readFloats(v, 3, 4, f)) return wrong("[r, g, b] or [r, g, b, a]");
      // Checks all four values, the preset alpha included. A colour written in the 0 to 255 style
      // is refused rather than clamped.
      for (float c : f)
        if (!(c >= 0 && c <= 1))
          return ctx.fail(where, "colour components must be from 0 to 1, got " + v.dump());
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
      // The array's length picks the meaning: three numbers are Euler degrees, four are x, y, z,
      // w. A four-number array fails the first call on its length alone, so `f` is still untouched
      // when the second call fills it.
      if (readFloats(v, 3, 3, f))
        *static_cast<Quaternion*>(addr) = Quaternion::Euler(f[0], f[1], f[2]);
      else if (readFloats(v, 4, 4, f)) {
        // Length of the quaternion, used to scale it to unit length: [0, 0, 0, 2] has n = 2 and is
        // stored as (0, 0, 0, 1). Four zeros have no direction and would divide by zero, hence the
        // lower bound below.
        double n =
            std::sqrt(double(f[0]) * f[0] + double(f[1]) * f[1] + double(f[2]) * f[2] + double(f[3]) * f[3]);
        if (!(n > 1e-6) || !std::isfinite(n))
          return ctx.fail(where, "a quaternion must have a length, got " + v.dump());
        // Normalised in double: squaring components near a float's limit in float would give infinity.
        *static_cast<Quaternion*>(addr) =
            Quaternion{float(f[0] / n), float(f[1] / n), float(f[2] / n), float(f[3] / n)};
      } else
        return wrong("Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
      return;
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
      if (v.is_null()) return;  // left unset on purpose
      if (!v.is_string()) return wrong("an object path or null");
      // Only queued, because the target may stand later in the file and not exist yet. The field
      // keeps its initial value until resolveRefs() runs.
      ctx.refs.push_back({addr, t, v.get<std::string>(), where});
      return;
    case FieldKind::ResourceRef: {
      if (v.is_null()) return;
      if (!v.is_string()) return wrong("a resource name or null");
      std::string err;
      // TryLoad() hands back the reason instead of logging a warning as Load() does, so a missing
      // resource fails the whole build with the field's name in the message.
      auto r = Resources::TryLoad(t->resource, v.get<std::string>(), &err);
      if (!r) return ctx.fail(where, err);
      t->assignResource(addr, std::move(r));
      return;
    }
    case FieldKind::Array: {
      if (!v.is_array()) return wrong("an array");
      // Sized once, before any element is written. References inside the array queue the addresses
      // of their elements, and a later resize could move those elements away from under the queued
      // pointers.
      t->arrayResize(addr, v.size());
      for (size_t i = 0; i < v.size() && !ctx.failed(); ++i)
        writeField(ctx, where + "[" + std::to_string(i) + "]", t->element, t->arrayAt(addr, i), v[i]);
      return;
    }
  }
}

// Creates one component from its JSON entry, attaches it to `go` and fills its fields. When it
// fails halfway the component stays on the object; finish() later discards the object as a whole.
void buildComponent(Ctx& ctx, GameObject* go, const std::string& objPath, const json& entry) {
  if (!entry.is_object()) return ctx.fail("object " + objPath, "a component must be a JSON object");
  auto typeIt = entry.find("type");
  if (typeIt == entry.end() || !typeIt->is_string())
    return ctx.fail("object " + objPath, "component without a \"type\"");
  std::string typeName = typeIt->get<std::string>();
  const TypeInfo* type = context().types.find(typeName);
  if (!type) return ctx.fail("object " + objPath, "unknown component type \"" + typeName + "\"");
  // A type can be registered without a factory; such a type is known by name but cannot be put in
  // a file.
  if (!type->create)
    return ctx.fail("object " + objPath, "component type \"" + typeName + "\" cannot be created");
  Component* c = go->addComponent(type->create(), type);
  // nlohmann::json keeps object keys sorted, so fields are written in alphabetical order, not in
  // the order of the file. No field may therefore rely on another having been set before it.
  for (auto& [key, value] : entry.items()) {
    if (key == "type") continue;
    std::string where = "object " + objPath + ": " + typeName + "." + key;
    if (key == "enabled") {
      if (!value.is_boolean())
        return ctx.fail(where, std::string("expected a bool, got ") + jsonTypeName(value));
      // Set directly: the object is staged, no hook may run yet.
      if (!value.get<bool>()) c->setEnabled(false);
      continue;
    }
    const FieldInfo* f = type->findField(key);
    if (!f) return ctx.fail(where, "unknown field");
    writeField(ctx, where, f->type, f->address(c), value);
    if (ctx.failed()) return;
  }
  // Runs after the last field so that a check can compare several of them. Object and component
  // references are still waiting in ctx.refs at this point, so validate() cannot judge whether
  // they were given.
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

// Applies the keys that plain objects and prefab instances share. For an instance it runs twice on
// the same root, first with the prefab's own entry and then with the instance's, so the instance's
// values win. The returns of the form "fail(...), false" record the error and give false in one
// statement.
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
    // Stays -1 for a value that is neither string nor number, for a fraction or for a number out
    // of range, so the single test below catches them all. Whole floats are not accepted: 3 is a
    // layer, 3.0 is an error.
    int layer = -1;
    if (it->is_string()) layer = layerByName(it->get<std::string>());
    if (it->is_number()) layer = static_cast<int>(wholeNumber(*it, 0, 31, false).value_or(-1));
    if (layer < 0 || layer > 31)
      return ctx.fail("object " + objPath + ": layer", "expected a layer name or a number 0 to 31"), false;
    go->layer = layer;
  }
  if (auto it = entry.find("active"); it != entry.end()) {
    if (!it->is_boolean()) return ctx.fail("object " + objPath + ": active", "expected a bool"), false;
    go->SetActive(it->get<bool>());
  }
  if (auto it = entry.find("dontDestroyOnLoad"); it != entry.end()) {
    if (!it->is_boolean())
      return ctx.fail("object " + objPath + ": dontDestroyOnLoad", "expected a bool"), false;
    // Only true acts. An instance that says false leaves whatever the prefab's own file asked for.
    if (it->get<bool>()) DontDestroyOnLoad(go);
  }
  applyTransformKeys(ctx, go, objPath, entry);
  return !ctx.failed();
}

const json* loadPrefabJson(std::string_view name, std::string* error);
GameObject* buildObject(Ctx& ctx, const json& entry, Transform* parent, const std::string& parentPath);

// Builds the prefab's root under `parent` through buildObject(), then lays the instance's keys
// over it. Nested prefabs come back here through the same path, with ctx.prefabDepth counting the
// levels.
GameObject* buildPrefabInstance(Ctx& ctx, const json& entry, Transform* parent,
                                const std::string& parentPath) {
  // Indexing a const json needs the key to exist; buildObject() comes here only after
  // contains("prefab") was true.
  std::string prefabName = entry["prefab"].is_string() ? entry["prefab"].get<std::string>() : "";
  std::string where = "object " + (parentPath.empty() ? "" : parentPath + "/") + prefabName;
  if (prefabName.empty()) return ctx.fail(where, "\"prefab\" must name a prefab"), nullptr;
  if (std::string bad = Resources::CheckName(prefabName); !bad.empty())
    return ctx.fail(where, "bad prefab name \"" + prefabName + "\": " + bad), nullptr;
  // Needed besides the object depth limit: a prefab whose root is itself a prefab instance
  // recurses without ever raising ctx.objectDepth, so only this count ends such a loop.
  if (ctx.prefabDepth >= kMaxPrefabDepth)
    return ctx.fail(where, "prefabs nested deeper than " + std::to_string(kMaxPrefabDepth) +
                               " levels (a prefab that contains itself?)"),
           nullptr;
  std::string err;
  const json* doc = loadPrefabJson(prefabName, &err);
  if (!doc) return ctx.fail(where, err), nullptr;
  // An instance may override its header but not add "components" or "children". The check comes
  // before the build, so a misspelt key costs no objects.
  for (auto& [key, value] : entry.items()) {
    static constexpr std::string_view allowed[] = {
        "prefab", "name", "tag", "layer", "active", "position", "rotation", "scale", "dontDestroyOnLoad"};
    if (std::find(std::begin(allowed), std::end(allowed), std::string_view(key)) == std::end(allowed))
      return ctx.fail(where + ": " + key, "unknown key for a prefab instance"), nullptr;
  }
  // While the prefab's content is built, errors name the chain of files, for example "level.json
  // (prefab door) (prefab handle)". The old origin is back before the instance's keys are applied,
  // since those stand in the outer file.
  std::string savedOrigin = ctx.origin;
  ctx.origin = savedOrigin + " (prefab " + prefabName + ")";
  ++ctx.prefabDepth;
  GameObject* root = buildObject(ctx, *doc, parent, parentPath);
  --ctx.prefabDepth;
  ctx.origin = savedOrigin;
  if (!root) return nullptr;
  // The path uses the name from the prefab's file, because the instance's own "name" has not been
  // applied when the argument is made up.
  applyHeaderKeys(ctx, root, (parentPath.empty() ? "" : parentPath + "/") + root->name, entry);
  return root;
}

// Builds one object and, depth first, everything below it. On an error it returns null with
// ctx.error set and leaves the objects made so far in ctx.out.all; removing them is left to
// finish(), so no level of the recursion has to clean up.
GameObject* buildObject(Ctx& ctx, const json& entry, Transform* parent, const std::string& parentPath) {
  if (!entry.is_object())
    return ctx.fail(parentPath.empty() ? "objects" : "object " + parentPath,
                    "an object must be a JSON object"),
           nullptr;
  // Counts the ancestors, so a top-level object is built at 0 and exactly kMaxObjectDepth levels
  // are allowed. It bounds the recursion before the entry is looked at further.
  if (ctx.objectDepth >= kMaxObjectDepth)
    return ctx.fail("object " + parentPath,
                    "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels"),
           nullptr;
  if (entry.contains("prefab")) return buildPrefabInstance(ctx, entry, parent, parentPath);
  std::string name = "GameObject";
  if (auto it = entry.find("name"); it != entry.end()) {
    // The name is checked ahead of the other header keys because every later message is built from
    // the path. With no usable name the message shows "?" in its place.
    if (!it->is_string()) {
      std::string where =
          parentPath.empty() ? std::string("objects: name") : "object " + parentPath + "/?: name";
      return ctx.fail(where, std::string("expected a string, got ") + jsonTypeName(*it)), nullptr;
    }
    name = it->get<std::string>();
  }
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  // Unknown keys are refused before createStaged(), so a typing mistake is reported instead of
  // silently ignored.
  for (auto& [key, value] : entry.items()) {
    static constexpr std::string_view allowed[] = {
        "name",     "tag",   "layer",      "active",   "position",
        "rotation", "scale", "components", "children", "dontDestroyOnLoad"};
    if (std::find(std::begin(allowed), std::end(allowed), std::string_view(key)) == std::end(allowed))
      return ctx.fail("object " + path + ": " + key, "unknown key"), nullptr;
  }
  GameObject* go = context().world.createStaged(name);
  // Listed straight after creation: from here on any failure finds the object in this list and
  // finish() can discard it. Parents come before their children here, an order that findIn()
  // depends on when names repeat.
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
    // Raised once for all the children, which share one depth. Both ways out lower it again; the
    // failing return does so in its comma expression before it gives null.
    ++ctx.objectDepth;
    for (const json& c : *it)
      if (!buildObject(ctx, c, go->transform(), path)) return --ctx.objectDepth, nullptr;
    --ctx.objectDepth;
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

// Fills the queued fields once all objects exist. It stops at the first path that finds nothing or
// whose object lacks the wanted component.
void resolveRefs(Ctx& ctx) {
  // Candidates outside the build. With OuterScope::None the list stays empty; LiveScene admits all
  // the world's objects; any other scope admits only those that survive loads. Objects already
  // asked to be destroyed are left out, so no new reference points at one that is about to go.
  std::vector<GameObject*> outer;
  if (ctx.scope != OuterScope::None)
    for (GameObject* go : context().world.objects())
      if (!go->destroyRequested() && (ctx.scope == OuterScope::LiveScene || go->survivesLoads()))
        outer.push_back(go);
  for (const PendingRef& r : ctx.refs) {
    // The build's own objects come first, so a name that also exists outside resolves to the one
    // from this file.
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

// Parsed prefab files, per run (a run may point at another asset folder).
struct PrefabCache final : ModuleState {
  // Keyed by prefab name. The transparent comparator std::less<> lets find() take a string_view
  // without making a string.
  std::map<std::string, json, std::less<>> parsed;
};
std::map<std::string, json, std::less<>>& prefabCache() { return context().module<PrefabCache>().parsed; }

// Parses a scene or prefab text; false with *error = "ORIGIN[:LINE:COLUMN]: bad JSON: why".
bool parseSceneJson(std::string_view text, const std::string& origin, json& doc, std::string* error) {
  // Tested before parsing, so an oversized text costs no parse.
  if (text.size() > kMaxSceneBytes) {
    *error = origin + ": larger than the limit of " + std::to_string(kMaxSceneBytes) + " bytes";
    return false;
  }
  JsonTextError bad;
  if (parseJsonText(text, doc, bad)) return true;
  *error = origin + bad.where() + ": bad JSON: " + bad.reason;
  return false;
}

// Returns the parsed prefab from the run's cache, reading its file on the first request. Failures
// are not stored, so a file that was missing or broken is tried again next time.
const json* loadPrefabJson(std::string_view name, std::string* error) {
  auto& cache = prefabCache();
  // A hit skips the name check, since only names that passed it are ever stored.
  if (auto it = cache.find(name); it != cache.end()) return &it->second;
  if (std::string bad = Resources::CheckName(name); !bad.empty()) {
    *error = "bad prefab name \"" + std::string(name) + "\": " + bad;
    return nullptr;
  }
  auto path = Resources::assetDir() / "prefabs" / (std::string(name) + ".json");
  // The error_code form does not throw; a path the file system refuses counts as missing.
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    *error = "no prefab \"" + std::string(name) + "\" (" + path.string() + ")";
    return nullptr;
  }
  Result<std::string> text = readTextFile(path, kMaxSceneBytes);
  if (!text) {
    *error = text.error();
    return nullptr;
  }
  json doc;
  if (!parseSceneJson(text.value(), path.string(), doc, error)) return nullptr;
  // The returned pointer stays good while nested prefabs add entries, because inserting into a
  // std::map does not move the existing ones. A hash map with open addressing would break the
  // builds that hold such a pointer during recursion.
  return &cache.emplace(std::string(name), std::move(doc)).first->second;
}

// Common end of both entry points: it gives either the complete set of staged objects or an error
// with every one of them discarded. ctx.error decides, not the pointers the builders returned.
Result<StagedObjects> finish(Ctx& ctx) {
  if (!ctx.failed()) resolveRefs(ctx);
  // Tested again because resolveRefs() can fail too.
  if (ctx.failed()) {
    context().world.discardStaged(ctx.out.all);
    return Error{ctx.error};
  }
  // `ctx` is a reference, so without std::move the lists would be copied.
  return std::move(ctx.out);
}

}  // namespace

// Builds all objects of a scene text. The early returns come before the first object is created
// and so have nothing to discard; from the loop on, every exit goes through finish().
Result<StagedObjects> buildScene(std::string_view text, const std::string& origin, OuterScope scope) {
  Ctx ctx{origin, scope, {}, {}, {}};
  json doc;
  std::string err;
  if (!parseSceneJson(text, origin, doc, &err)) return Error{err};
  // The order of the tests matters: indexing a non-const json with a missing key would insert it.
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    return Error{origin + ": a scene is an object with an \"objects\" array"};
  for (auto& [key, value] : doc.items())
    if (key != "objects") return Error{origin + ": unknown key \"" + key + "\""};
  for (const json& o : doc["objects"]) {
    GameObject* go = buildObject(ctx, o, nullptr, "");
    // The reason is already in ctx.error, and finish() drops what was built.
    if (!go) break;
    ctx.out.roots.push_back(go);
  }
  return finish(ctx);
}

// Makes the next use of each prefab read its file again. It ends the life of every pointer
// loadPrefabJson() gave out, so it must not run during a build.
void forgetPrefabs() {
  if (currentContext()) prefabCache().clear();
}

// Builds a single prefab as one root. The prefab itself does not count towards ctx.prefabDepth;
// only the prefabs nested in it do.
Result<StagedObjects> buildPrefab(std::string_view name, OuterScope scope) {
  Ctx ctx{"prefab " + std::string(name), scope, {}, {}, {}};
  std::string err;
  const json* doc = loadPrefabJson(name, &err);
  if (!doc) return Error{err};
  if (GameObject* root = buildObject(ctx, *doc, nullptr, "")) ctx.out.roots.push_back(root);
  return finish(ctx);
}

}  // namespace engine
