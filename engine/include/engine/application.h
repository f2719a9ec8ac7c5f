#pragma once
// The application: quitting, opening web addresses, screen size.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// Run-wide application services.
namespace Application {
/// Asks the game to quit at the end of this frame (OnApplicationQuit reaches every component).
void Quit();
/// True once Quit() was asked.
bool isQuitting();
/// Opens a web address through the installed handler (desktop: xdg-open without a shell; headless: logs).
void OpenURL(std::string_view url);
/// Replaces the web-address handler (tests record calls).
void setUrlHandler(std::function<void(const std::string&)> handler);
/// Name of the loaded scene.
std::string loadedLevelName();
/// Index of the loaded scene.
int loadedLevel();
/// True in a headless run (no window, GL or sound).
bool isHeadless();
/// The folder of the game's saved data (where the saved preferences live); empty when they are kept in memory.
std::string persistentDataPath();
}  // namespace Application

/// The screen (window or headless virtual screen) in pixels.
namespace Screen {
/// Width in pixels.
int width();
/// Height in pixels.
int height();
/// Changes the screen size (window resize, --width/--height).
void setSize(int width, int height);
}  // namespace Screen

}  // namespace engine
