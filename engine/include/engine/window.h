#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context that
// draws the scene, the screen images and the GUI, reads the real mouse,
// fingers, keyboard and gamepads into Input, and plays sound (opened apart
// from video; a missing sound device never fails the game).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/engine_system.h"
#include "engine/result.h"

namespace engine {

/// How the window is opened.
struct WindowOptions {
  std::string title = "game";             ///< window title (the runner gives the product's name)
  std::string screenshotPrefix = "game";  ///< F12 screenshots are <prefix>-<time>.png
  int width = 1280;                       ///< client width (pixels)
  int height = 720;                       ///< client height (pixels)
  bool fullscreen = false;                ///< start in desktop fullscreen (F11 / Alt+Enter toggle)
  bool benchmark = false;  ///< no vsync or frame cap; prints "frames F, seconds S, fps R" at exit
  std::filesystem::path screenshotPath;  ///< write a PNG of the screen here (empty: none)
  float screenshotAt = 0;                ///< run time (s, unscaled) of that screenshot
  std::filesystem::path f12Folder;       ///< where F12 writes its screenshots (made when the first is taken)
  std::function<void()> onClose;         ///< the player closed the window (the runner asks the game to quit)
};

/// Opens the window, GL context and sound; an error (e.g. no display) when the window cannot open.
Result<std::unique_ptr<EngineSystem>> createWindowSystem(const WindowOptions& options);

}  // namespace engine
