#pragma once
// The names of the 32 layers. The engine knows only its own generic names;
// a game names its layers in data (the scene list's "layers"), and the scene
// loader and LayerMask both read the table in force.

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/result.h"

namespace engine {

class LayerTable {
 public:
  static constexpr int kLayers = 32;           ///< layers 0 to 31
  static constexpr size_t kMaxNameBytes = 64;  ///< longest layer name (bytes of UTF-8)

  /// One name → layer pair as read, before checking; the layer is left as parsed JSON.
  using Entry = std::pair<std::string, const nlohmann::json*>;

  /// The engine's own names: "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5.
  LayerTable();

  /// The table a "layers" object (name → layer 0 to 31) lists, and no other name; errors name
  /// `file` and the field.
  static Result<LayerTable> fromJson(const nlohmann::json& layers, std::string_view file);
  /// The same from pairs in file order (a name may come twice here, as it cannot in a JSON object).
  static Result<LayerTable> fromEntries(const std::vector<Entry>& entries, std::string_view file);

  /// The layer named `name` (0 to 31), or −1 for an unknown or empty name.
  int layer(std::string_view name) const;
  /// The name of `layer`, or "" for an unnamed layer or one outside 0 to 31.
  std::string name(int layer) const;

 private:
  std::array<std::string, kLayers> names_;
};

/// The layer table in force for the running engine (the engine's own names until a scene list
/// names the game's). The one way to reach it.
LayerTable& layerTable();

}  // namespace engine
