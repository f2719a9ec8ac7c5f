#pragma once
// Level numbers come from level scene names: "TraxLevel-" followed by the number.

#include <string_view>

/// The number after the ten characters of "TraxLevel-" read as a decimal integer; 0 when there is none.
int levelNumberOf(std::string_view sceneName);
