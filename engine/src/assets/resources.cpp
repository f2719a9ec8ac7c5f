// Resource look-up by name under the asset folder, with a cache.

#include "engine/resources.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "core/context.h"
#include "engine/debug.h"

namespace engine {
namespace {

// The program that links the engine says where its data is (setAssetDir or EngineOptions::assetDir);
// until it does, "assets" under the working folder.
std::filesystem::path& assetDirRef() {
  static std::filesystem::path dir = "assets";
  return dir;
}

// The loaded resources, the decode hooks and the names already warned about, per run: a texture's
// backend id names an object of one run's renderer, so no other run may be handed it, and each run
// reports its own missing names.
struct ResourceState final : ModuleState {
  std::set<std::pair<int, std::string>> warned;  // (kind, name): one warning per missing name
  Resources::FileLoader<Texture> textureLoader = nullptr;
  Resources::FileLoader<AudioClip> clipLoader = nullptr;
  std::map<std::pair<int, std::string>, std::shared_ptr<Resource>> cache;
};
ResourceState& resourceState() { return context().module<ResourceState>(); }
std::map<std::pair<int, std::string>, std::shared_ptr<Resource>>& cache() { return resourceState().cache; }

const char* kindName(ResourceKind k) {
  switch (k) {
    case ResourceKind::Texture:
      return "texture";
    case ResourceKind::AudioClip:
      return "audio clip";
    case ResourceKind::Font:
      return "font";
    case ResourceKind::Prefab:
      return "prefab";
  }
  return "resource";
}

// The order of exts is the priority: with logo.png and logo.jpg both present, a list starting with
// ".png" gives the PNG. The extension is appended to the whole name, so "bike.v2" becomes
// "bike.v2.png" and keeps its ".v2". An empty path means nothing was found.
std::filesystem::path firstExisting(const std::filesystem::path& base, std::string_view name,
                                    std::initializer_list<const char*> exts) {
  for (const char* e : exts) {
    auto p = base / (std::string(name) + e);
    std::error_code ec;  // a name the file system refuses is simply not there
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return {};
}

std::filesystem::path fontPath(std::string_view name) {
  // fonts/fonts.json maps font names to files (system fonts are not copied into the tree).
  auto index = assetDirRef() / "fonts" / "fonts.json";
  std::ifstream in(index);
  if (in) {
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions off, bad JSON gives a discarded value that is not an object, so a broken
    // index falls through to the plain file look-up at the end.
    auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
    if (doc.is_object()) {
      const nlohmann::json* table = &doc;
      if (doc.contains("fonts") && doc["fonts"].is_object()) table = &doc["fonts"];
      if (auto it = table->find(std::string(name)); it != table->end()) {
        // An entry may be a string, an object with a "file" string, or an array of strings. An
        // array is a list of fallbacks: ["a.ttf", "b.ttf"] gives b.ttf when a.ttf is not a file.
        // Relative paths start at the fonts folder; absolute ones are used as they are.
        std::vector<std::string> candidates;
        if (it->is_string()) candidates.push_back(it->get<std::string>());
        if (it->is_object() && it->contains("file") && (*it)["file"].is_string())
          candidates.push_back((*it)["file"].get<std::string>());
        if (it->is_array())
          for (auto& c : *it)
            if (c.is_string()) candidates.push_back(c.get<std::string>());
        for (auto& c : candidates) {
          std::filesystem::path p(c);
          if (p.is_relative()) p = assetDirRef() / "fonts" / p;
          std::error_code ec;
          if (std::filesystem::is_regular_file(p, ec)) return p;
        }
      }
    }
  }
  return firstExisting(assetDirRef() / "fonts", name, {".ttf", ".otf"});
}

}  // namespace

// A name may hold folders and spaces, but never climb out of the asset folder, and each part must stay
// within what the file system takes (a longer one made its calls throw).
std::string Resources::CheckName(std::string_view n) {
  if (n.empty()) return "an empty name";
  if (n.size() > kMaxResourceName) return "longer than " + std::to_string(kMaxResourceName) + " bytes";
  if (n.find('\0') != std::string_view::npos) return "a NUL byte in the name";
  if (n.front() == '/') return "an absolute path";
  size_t start = 0;
  // Walks the parts between slashes: "a/../b" gives "a" and then "..", which is refused, while
  // "a..b" is an ordinary part. An empty part, as in "a//b", passes.
  while (start <= n.size()) {
    size_t end = n.find('/', start);
    std::string_view part = n.substr(start, end == std::string_view::npos ? n.size() - start : end - start);
    if (part == "..") return "\"..\" in the path";
    if (part == ".") return "\".\" in the path";
    if (part.size() > kMaxResourceNamePart)
      return "a folder or file name longer than " + std::to_string(kMaxResourceNamePart) + " bytes";
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return {};
}

const std::filesystem::path& Resources::assetDir() { return assetDirRef(); }

void Resources::setAssetDir(std::filesystem::path dir) {
  assetDirRef() = std::move(dir);
  ClearCache();
}

void Resources::setTextureLoader(FileLoader<Texture> load) { resourceState().textureLoader = load; }
void Resources::setClipLoader(FileLoader<AudioClip> load) { resourceState().clipLoader = load; }

void Resources::ClearCache() {
  // The cache lives in the run's context, so without a current run there is nothing to clear. This
  // lets setAssetDir() be called before a run exists.
  if (currentContext()) cache().clear();
}

size_t Resources::UnloadUnusedAssets() {
  if (!currentContext()) return 0;
  // A count of 1 means the cache holds the last reference. The next load of that name reads the
  // file again.
  return std::erase_if(cache(), [](const auto& entry) { return entry.second.use_count() == 1; });
}

std::shared_ptr<Resource> Resources::TryLoad(ResourceKind kind, std::string_view name, std::string* error) {
  auto key = std::make_pair(static_cast<int>(kind), std::string(name));
  if (auto it = cache().find(key); it != cache().end()) return it->second;
  auto miss = [&](const std::string& why) -> std::shared_ptr<Resource> {
    if (error) *error = std::string("no ") + kindName(kind) + " \"" + std::string(name) + "\"" + why;
    return nullptr;
  };
  if (std::string bad = CheckName(name); !bad.empty())
    return miss(" (not a valid resource name: " + bad + ")");
  const auto& dir = assetDirRef();
  std::shared_ptr<Resource> r;
  std::string err;
  switch (kind) {
    case ResourceKind::Texture: {
      auto p = firstExisting(dir / "textures", name, {".png", ".jpg", ".jpeg"});
      if (p.empty()) return miss("");
      auto t = std::make_shared<Texture>();
      t->path = p;
      if (auto load = resourceState().textureLoader; load && !load(*t, &err)) return miss(": " + err);
      r = t;
      break;
    }
    case ResourceKind::AudioClip: {
      auto p = firstExisting(dir / "sounds", name, {".wav", ".ogg"});
      if (p.empty()) return miss("");
      auto c = std::make_shared<AudioClip>();
      c->path = p;
      if (auto load = resourceState().clipLoader; load && !load(*c, &err)) return miss(": " + err);
      r = c;
      break;
    }
    case ResourceKind::Font: {
      auto p = fontPath(name);
      if (p.empty()) return miss("");
      r = std::make_shared<Font>();
      r->path = p;
      break;
    }
    case ResourceKind::Prefab: {
      auto p = firstExisting(dir / "prefabs", name, {".json"});
      if (p.empty()) return miss("");
      r = std::make_shared<Prefab>();
      r->path = p;
      break;
    }
  }
  r->name = std::string(name);
  cache()[key] = r;
  return r;
}

std::shared_ptr<Resource> Resources::Load(ResourceKind kind, std::string_view name) {
  std::string err;
  auto r = TryLoad(kind, name, &err);
  if (!r && resourceState().warned.insert({static_cast<int>(kind), std::string(name)}).second)
    Debug::LogWarning(err);
  return r;
}

std::shared_ptr<Texture> Resources::LoadTexture(std::string_view name) {
  // The static cast relies on TryLoad() building the class that matches the kind, and on the kind
  // being part of the cache key. A null result stays null.
  return std::static_pointer_cast<Texture>(Load(ResourceKind::Texture, name));
}
std::shared_ptr<AudioClip> Resources::LoadClip(std::string_view name) {
  return std::static_pointer_cast<AudioClip>(Load(ResourceKind::AudioClip, name));
}
std::shared_ptr<Font> Resources::LoadFont(std::string_view name) {
  return std::static_pointer_cast<Font>(Load(ResourceKind::Font, name));
}
std::shared_ptr<Prefab> Resources::LoadPrefab(std::string_view name) {
  return std::static_pointer_cast<Prefab>(Load(ResourceKind::Prefab, name));
}

}  // namespace engine
