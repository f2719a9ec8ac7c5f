// Layer names are data: the engine ships only the generic ones, the game's
// come with its scene list. A table is all or nothing — a list with one bad
// entry is refused whole with the file and the entry named, so a load never
// runs on half a table. Each engine keeps its own table in its context, so one
// engine's names never leak into the next.

#include "core/layer_table.h"

#include <nlohmann/json.hpp>

#include "core/context.h"

namespace engine {

LayerTable::LayerTable() {
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
}

Result<LayerTable> LayerTable::fromJson(const nlohmann::json& layers, std::string_view file) {
  if (!layers.is_object())
    return Error{std::string(file) + ": layers: expected an object of layer names to numbers 0 to 31"};
  std::vector<Entry> entries;
  for (auto it = layers.begin(); it != layers.end(); ++it) entries.emplace_back(it.key(), &it.value());
  return fromEntries(entries, file);
}

Result<LayerTable> LayerTable::fromEntries(const std::vector<Entry>& entries, std::string_view file) {
  LayerTable t;
  t.names_.fill("");
  auto fail = [&](const std::string& field, const std::string& what) {
    return Error{std::string(file) + ": layers: " + field + ": " + what};
  };
  for (const auto& [name, value] : entries) {
    const std::string field = "\"" + name + "\"";
    if (name.empty()) return fail(field, "a layer name must not be empty");
    if (name.size() > kMaxNameBytes)
      return fail(field, "name is " + std::to_string(name.size()) + " bytes, longer than " +
                             std::to_string(kMaxNameBytes));
    if (!value || !value->is_number_integer() || value->get<int64_t>() < 0 ||
        value->get<int64_t>() >= kLayers)
      return fail(field,
                  "expected a layer number 0 to 31, got " + (value ? value->dump() : std::string("nothing")));
    const int layer = static_cast<int>(value->get<int64_t>());
    if (t.layer(name) >= 0) return fail(field, "listed twice");
    if (!t.names_[layer].empty())
      return fail(field, "layer " + std::to_string(layer) + " is already named \"" + t.names_[layer] + "\"");
    t.names_[layer] = name;
  }
  return t;
}

int LayerTable::layer(std::string_view name) const {
  if (name.empty()) return -1;
  for (int i = 0; i < kLayers; ++i)
    if (names_[i] == name) return i;
  return -1;
}

std::string LayerTable::name(int layer) const { return layer >= 0 && layer < kLayers ? names_[layer] : ""; }

namespace {
struct LayerTableSlot : ModuleState {
  LayerTable table;
};
}  // namespace

LayerTable& layerTable() { return context().module<LayerTableSlot>().table; }

}  // namespace engine
