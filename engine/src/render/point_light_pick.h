#pragma once
// Which point lights a frame shades with: the shader takes a handful, a level may have dozens (street
// lamps along a night track). The ones nearest the eye are taken; each fades out as it nears the
// distance of the first one left out, so a lamp hands over to the next one without popping.

#include <algorithm>
#include <vector>

#include "engine/math.h"

namespace engine {

/// One point light picked for the frame.
struct PickedLight {
  int index;     ///< its place in the list given
  float weight;  ///< 0..1: its colour is scaled by this
};

/// Distance (m) over which a picked light fades out before the first one left out would take its place.
inline constexpr float kPointLightHandover = 4.0f;

/// The `most` lights of `positions` (m) nearest `eye` (m), nearest first, with their weights.
inline std::vector<PickedLight> pickPointLights(const std::vector<Vector3>& positions, Vector3 eye,
                                                int most) {
  std::vector<std::pair<float, int>> byDistance;
  byDistance.reserve(positions.size());
  for (int i = 0; i < int(positions.size()); ++i)
    byDistance.push_back({(positions[size_t(i)] - eye).magnitude(), i});
  const size_t keep = std::min(byDistance.size(), size_t(std::max(most, 0)));
  std::partial_sort(byDistance.begin(), byDistance.begin() + long(std::min(byDistance.size(), keep + 1)),
                    byDistance.end());
  std::vector<PickedLight> out;
  for (size_t k = 0; k < keep; ++k) {
    float w = 1;
    if (byDistance.size() > keep)
      w = std::clamp((byDistance[keep].first - byDistance[k].first) / kPointLightHandover, 0.0f, 1.0f);
    out.push_back({byDistance[k].second, w});
  }
  return out;
}

}  // namespace engine
