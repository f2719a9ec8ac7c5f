// Resource look-up by name under the asset folder, with a cache.

#include "engine/resources.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/debug.h"

namespace engine {
namespace {

std::filesystem::path& assetDirRef() {
  static std::filesystem::path dir = [] {
    if (const char* env = std::getenv("STUNTBIKE_ASSETS"); env && *env) return std::filesystem::path(env);
#ifdef STUNTBIKE_DEFAULT_ASSET_DIR
    return std::filesystem::path(STUNTBIKE_DEFAULT_ASSET_DIR);
#else
    return std::filesystem::path("assets");
#endif
  }();
  return dir;
}

Resources::Loaders g_loaders;
std::map<std::pair<int, std::string>, std::shared_ptr<Resource>>& cache() {
  static std::map<std::pair<int, std::string>, std::shared_ptr<Resource>> c;
  return c;
}

const char* kindName(ResourceKind k) {
  switch (k) {
    case ResourceKind::Texture: return "texture";
    case ResourceKind::AudioClip: return "audio clip";
    case ResourceKind::Font: return "font";
    case ResourceKind::Prefab: return "prefab";
  }
  return "resource";
}

// A name may hold folders and spaces, but never climb out of the asset folder.
bool safeName(std::string_view n) {
  if (n.empty() || n.front() == '/') return false;
  size_t start = 0;
  while (start <= n.size()) {
    size_t end = n.find('/', start);
    std::string_view part = n.substr(start, end == std::string_view::npos ? n.size() - start : end - start);
    if (part == ".." || part == ".") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

std::filesystem::path firstExisting(const std::filesystem::path& base, std::string_view name,
                                    std::initializer_list<const char*> exts) {
  for (const char* e : exts) {
    auto p = base / (std::string(name) + e);
    if (std::filesystem::is_regular_file(p)) return p;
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
    auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
    if (doc.is_object()) {
      const nlohmann::json* table = &doc;
      if (doc.contains("fonts") && doc["fonts"].is_object()) table = &doc["fonts"];
      if (auto it = table->find(std::string(name)); it != table->end()) {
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
          if (std::filesystem::is_regular_file(p)) return p;
        }
      }
    }
  }
  return firstExisting(assetDirRef() / "fonts", name, {".ttf", ".otf"});
}

}  // namespace

const std::filesystem::path& Resources::assetDir() { return assetDirRef(); }

void Resources::setAssetDir(std::filesystem::path dir) {
  assetDirRef() = std::move(dir);
  ClearCache();
}

void Resources::setLoaders(Loaders l) { g_loaders = l; }

void Resources::ClearCache() { cache().clear(); }

std::shared_ptr<Resource> Resources::TryLoad(ResourceKind kind, std::string_view name, std::string* error) {
  auto key = std::make_pair(static_cast<int>(kind), std::string(name));
  if (auto it = cache().find(key); it != cache().end()) return it->second;
  auto miss = [&](const std::string& why) -> std::shared_ptr<Resource> {
    if (error) *error = std::string("no ") + kindName(kind) + " \"" + std::string(name) + "\"" + why;
    return nullptr;
  };
  if (!safeName(name)) return miss(" (not a valid resource name)");
  const auto& dir = assetDirRef();
  std::shared_ptr<Resource> r;
  std::string err;
  switch (kind) {
    case ResourceKind::Texture: {
      auto p = firstExisting(dir / "textures", name, {".png", ".jpg", ".jpeg"});
      if (p.empty()) return miss("");
      auto t = std::make_shared<Texture>();
      t->path = p;
      if (g_loaders.texture && !g_loaders.texture(*t, &err)) return miss(": " + err);
      r = t;
      break;
    }
    case ResourceKind::AudioClip: {
      auto p = firstExisting(dir / "sounds", name, {".wav", ".ogg"});
      if (p.empty()) return miss("");
      auto c = std::make_shared<AudioClip>();
      c->path = p;
      if (g_loaders.clip && !g_loaders.clip(*c, &err)) return miss(": " + err);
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
  static std::set<std::pair<int, std::string>> warned;  // one warning per missing name
  std::string err;
  auto r = TryLoad(kind, name, &err);
  if (!r && warned.insert({static_cast<int>(kind), std::string(name)}).second) Debug::LogWarning(err);
  return r;
}

std::shared_ptr<Texture> Resources::LoadTexture(std::string_view name) {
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
