#include "game/state/level_number.h"

#include <charconv>

int levelNumberOf(std::string_view sceneName) {
  // A scene name shorter than the prefix, or without digits after it, is not a
  // level; 0 keeps such scenes from unlocking or rating anything.
  if (sceneName.size() <= 10) return 0;
  std::string_view digits = sceneName.substr(10);
  int n = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec != std::errc() || ptr != digits.data() + digits.size()) return 0;
  return n;
}
