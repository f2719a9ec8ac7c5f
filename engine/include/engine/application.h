#pragma once
// The application: quitting, opening web addresses, the loaded scene, the saved data folder.

#include <functional>
#include <string>
#include <string_view>

#include "engine/screen.h"  // the screen size, with the application for callers of both

namespace engine {

/// Run-wide application services.
namespace Application {
/// Asks the game to quit at the end of this frame (OnApplicationQuit reaches every component).
void Quit();
/// True once Quit() was asked.
bool isQuitting();
/// Opens a web address through the installed handler (desktop: xdg-open without a shell; headless: logs).
void OpenURL(std::string_view url);
/// Replaces the running engine's web-address handler (tests record calls); it ends with the engine.
void setUrlHandler(std::function<void(const std::string&)> handler);
/// Name of the loaded scene.
std::string loadedLevelName();
/// Index of the loaded scene.
int loadedLevel();
/// True in a headless run (no window, GL or sound).
bool isHeadless();
/// The folder of the game's saved data (where the saved preferences live); empty when they are kept in
/// memory.
std::string persistentDataPath();
}  // namespace Application

}  // namespace engine
