#pragma once
// Small text helpers shared by the engine's modules.

#include <cctype>
#include <string_view>

namespace engine {

/// True when a and b are equal ignoring ASCII case (easing names, mesh names, key names).
inline bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace engine
