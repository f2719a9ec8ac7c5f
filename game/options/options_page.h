#pragma once
// The options page: music and effects volume, the display, the touch buttons
// and the keys, opened from the menu's settings overlay. It is modal: while it
// is open it takes every frame's input the moment input is read (a page hook
// after the ad card's), so no button, key or touch of the menu beneath acts.
// It answers the mouse, touch, keys and a gamepad alone; it draws itself with
// the immediate-mode GUI and tests its own presses against what it draws.
//
// A display change that could leave the player without a picture (the window
// mode or the resolution) is kept only when the player says so within 10 s;
// otherwise the display goes back to what it was.

#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/display.h"
#include "engine/math.h"
#include "engine/object.h"
#include "game/options/key_bindings.h"

class OptionsPage : public engine::Behaviour {
 public:
  float revertSeconds = 10;  ///< real seconds the "keep these settings?" question waits
  float captureSeconds = 8;  ///< real seconds a key cell waits for its new key

  /// The page of the loaded menu, or null.
  static OptionsPage* instance();
  /// Opens the page (on its first row).
  void openPage();
  /// Closes the page (a pending display question reverts first).
  void closePage();
  /// True while the page is open.
  bool isOpen() const { return open_; }
  /// True while the "keep these settings?" question is up.
  bool askingToKeep() const { return revert_.has_value(); }

  void Awake() override;
  void Update() override;
  void OnGUI() override;
  void OnDestroy() override;

 private:
  enum class Tab { General, Keys };
  struct Frame {  // one frame's input, read before the page captures it
    bool pressed = false, held = false, released = false;
    engine::Vector2 pointer;  // GUI pixels, origin top left
    bool up = false, down = false, left = false, right = false, confirm = false, back = false, clear = false;
    std::vector<std::string> keysDown;  // while a key cell waits: every bindable key that went down
  };
  struct Revert {
    engine::DisplaySettings previous;
    double deadline = 0;
  };
  struct Capture {
    keyBindings::Action action;
    int slot = 0;
    double deadline = 0;
  };
  struct Layout;

  void hook();
  Frame readFrame();
  void handle(const Frame& f);
  void handleGeneral(const Frame& f, const Layout& l);
  void handleKeys(const Frame& f, const Layout& l);
  void handleRevert(const Frame& f, const Layout& l);
  void handleCapture(const Frame& f);
  void change(int row, int dir);
  void setVolumeFromPointer(int row, float x, const Layout& l);
  void sampleEffects();
  void changeDisplay(engine::DisplaySettings next);
  void keep();
  void revert();
  void startCapture(keyBindings::Action a, int slot);
  void endCapture();
  std::string valueText(int row) const;
  void drawGeneral(const Layout& l);
  void drawKeys(const Layout& l);
  void drawRevert(const Layout& l);

  static inline engine::Ref<OptionsPage> current_;
  bool open_ = false;
  Tab tab_ = Tab::General;
  int row_ = 0, col_ = 0;
  int dragRow_ = -1;
  float stickX_ = 0, stickY_ = 0;
  std::optional<Revert> revert_;
  bool revertFocusKeep_ = false;
  std::optional<Capture> capture_;
  std::string message_;
  int openedWidth_ = 0, openedHeight_ = 0;  // the screen when the page opened
};
