#pragma once
// What the menu controller's files share (menu_page, menu_selection, menu_focus, menu_bests): the
// log prefix, the level icons' names, and the by-name rows every page change issues. Each row finds
// its target when it runs, so a missing object fails its own row with one log line and nothing else.

#include <string>
#include <string_view>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/tween.h"

namespace menuParts {

inline constexpr const char* kWho = "menu";  ///< the prefix of the menu's log lines

/// The saved count of unlocked levels (1 to 15).
int unlockedLevels();
/// The object name of level n's icon (n 1 to 15).
std::string levelIcon(int n);
/// The first level page (1 to 5) that shows level n; levels 1 to 3 answer on page 1 and "before" it.
int pageOf(int n);

/// The active object of that name, or null with a log line.
engine::GameObject* named(std::string_view objName);
using TweenFn = void (*)(engine::GameObject*, const engine::TweenArgs&);
/// One tween row on the object of that name; a missing one skips the row.
void row(std::string_view objName, TweenFn kind, const engine::TweenArgs& args);
/// A fade row: to `alpha` over `time` s after `delay` s.
void fade(std::string_view objName, float alpha, float time, float delay, const char* ease);
/// Puts a picture on the active screen image of that name.
void setTexture(std::string_view objName, const std::string& texture);
/// Activates or deactivates the object a reference names, if it is set.
void setActive(const engine::Ref<engine::GameObject>& o, bool on);

/// The lock display's backward rule (the previous bike): bike 1 always, bike 2 by its saved key, the
/// others once the saved level count reaches theirs.
bool shownUnlockedBackward(int k);

}  // namespace menuParts
