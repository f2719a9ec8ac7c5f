#pragma once
// Resources loaded by name from the asset folder: textures, audio clips, fonts
// and prefabs (their types are in resource.h). Names may hold folders and spaces ("Details/SHARE ON FB
// UNLK"). A missing resource at run time gives one warning and a null result.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resource.h"

namespace engine {

/// Resource look-up by name.
namespace Resources {
/// The asset folder: what the program set (the app finds the game's data), else "assets" under the working
/// folder.
const std::filesystem::path& assetDir();
/// Changes the asset folder (tests, --assets).
void setAssetDir(std::filesystem::path dir);
/// Loads (or returns the cached) resource of `kind`; null with one warning when missing.
std::shared_ptr<Resource> Load(ResourceKind kind, std::string_view name);
/// Like Load, but silent on a miss and sets *error instead (scene loading reports it with context).
std::shared_ptr<Resource> TryLoad(ResourceKind kind, std::string_view name, std::string* error);
/// Longest folder or file name in a resource name (bytes): the file system's 255 less the longest extension.
inline constexpr size_t kMaxResourceNamePart = 250;
/// Longest whole resource name (bytes).
inline constexpr size_t kMaxResourceName = 1024;
/// Why `name` cannot name a resource (empty when it can): absolute, "." or "..", a NUL byte, too long.
std::string CheckName(std::string_view name);
/// Typed Load for Texture.
std::shared_ptr<Texture> LoadTexture(std::string_view name);
/// Typed Load for AudioClip.
std::shared_ptr<AudioClip> LoadClip(std::string_view name);
/// Typed Load for Font.
std::shared_ptr<Font> LoadFont(std::string_view name);
/// Typed Load for Prefab.
std::shared_ptr<Prefab> LoadPrefab(std::string_view name);
/// Drops every cached resource.
void ClearCache();
/// Drops the cached resources nothing else holds (a scene load calls it once the new scene is in, so the
/// last scene's pictures leave the driver before the new ones arrive); returns how many went.
size_t UnloadUnusedAssets();
/// Fills a found resource from its file (decode, or check the header); false with *error set when it cannot.
template <class R>
using FileLoader = bool (*)(R&, std::string* error);
/// The texture hook the render module installs (null: pictures are found but not read).
void setTextureLoader(FileLoader<Texture> load);
/// The clip hook the audio module installs (null: clips are found but not read).
void setClipLoader(FileLoader<AudioClip> load);
}  // namespace Resources

}  // namespace engine
