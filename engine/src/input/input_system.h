#pragma once
// The input state behind the static Input facade.
//
// Sections: key names · raw events · the observer · InputSystem
//
// Raw events from the platform layer or from input scripts are queued and turned
// into one frame's state by update(). A frame can show only one change per finger,
// mouse or key, so an event that would hide an earlier change of the same thing
// in the same frame (a key that goes down and up between two frames) waits for
// the next update() together with everything after it for that thing: nothing is
// lost and nothing is reordered.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/context.h"
#include "engine/input.h"
#include "engine/math.h"

namespace engine {

// ---- key names ---------------------------------------------------------------

/// The canonical spelling of a key name matched case-insensitively ("space" → "Space"), or nullopt.
std::optional<std::string_view> canonicalKeyName(std::string_view name);
/// True for "Horizontal" and "Vertical" (exact spelling).
bool isAxisName(std::string_view name);

// ---- raw events --------------------------------------------------------------

/// One raw input event as it enters the input system.
struct InputEvent {
  /// What happened.
  enum class Kind {
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    MouseDown,
    MouseMove,
    MouseUp,
    KeyDown,
    KeyUp,
    GamepadAxis,
    Acceleration,
  };
  Kind kind = Kind::MouseMove;  ///< the kind of event
  int id = 0;                   ///< finger id (touch) or button (mouse: 0 left, 1 right, 2 middle)
  Vector2 position;             ///< pixels, origin lower left (touch down/move, mouse)
  std::string name;             ///< canonical key name or axis name
  float value = 0;              ///< gamepad axis value in [−1, 1]
  Vector3 vector;               ///< acceleration in g
  bool operator==(const InputEvent&) const = default;
};

// ---- the observer ------------------------------------------------------------

/// Told about every raw event, in order, when the frame that takes it is updated.
class InputEventObserver {
 public:
  virtual ~InputEventObserver() = default;
  /// One accepted raw event.
  virtual void onInputEvent(const InputEvent& event) = 0;
};

// ---- InputSystem -------------------------------------------------------------

/// Owns the input state; the platform and input scripts feed it raw events.
class InputSystem final : public ModuleState {
 public:
  static constexpr int kMouseButtons = 8;  ///< mouse buttons tracked (0 left, 1 right, 2 middle)

  InputSystem() = default;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  /// The current context's system, the one the Input facade reads (asserts an engine runs).
  static InputSystem& current();

  /// A finger touched the screen at position (pixels, origin lower left).
  void touchDown(int fingerId, Vector2 position);
  /// A finger moved to position (pixels).
  void touchMove(int fingerId, Vector2 position);
  /// A finger lifted.
  void touchUp(int fingerId);
  /// The system cancelled a touch.
  void touchCancel(int fingerId);
  /// Mouse button (0 left) pressed at position (pixels).
  void mouseDown(int button, Vector2 position);
  /// The mouse moved to position (pixels).
  void mouseMove(Vector2 position);
  /// Mouse button released at position (pixels).
  void mouseUp(int button, Vector2 position);
  /// Key `name` pressed (repeats while held are ignored).
  void keyDown(std::string_view name);
  /// Key `name` released.
  void keyUp(std::string_view name);
  /// Gamepad stick value for axis "Horizontal" or "Vertical", clamped to [−1, 1].
  void setGamepadAxis(std::string_view axis, float value);
  /// Accelerometer reading in g.
  void setAcceleration(Vector3 g);
  /// A key or gamepad button of a real device went down: the key map turns it into the game's key names
  /// (keys the map does not name pass through as themselves; a key it maps to nothing is swallowed).
  /// The recorder and everything after it see only those names.
  void deviceKeyDown(std::string_view name);
  /// A device key went up: releases the names its press gave, whatever the map says now.
  void deviceKeyUp(std::string_view name);
  /// Replaces the key map: device key name → the game's key names it stands for (canonical spellings).
  void setKeyMap(const std::unordered_map<std::string, std::vector<std::string>>& map);

  /// Queues any raw event; bad ones (unknown key or axis, bad button, non-finite number) are logged and
  /// dropped.
  void post(InputEvent event);

  /// Turns the queued events into this frame's state; call once per frame at "read input".
  void update();

  /// Receives every accepted raw event at the update() that takes it; nullptr for none. Not owned.
  void setObserver(InputEventObserver* observer) { observer_ = observer; }
  /// A second observer, told after the first: the in-memory capture of replays. Not owned.
  void setReplayObserver(InputEventObserver* observer) { replayObserver_ = observer; }
  /// While muted, raw events posted are dropped (a playback owns the input and the devices must not mix in).
  void setMuted(bool muted) { muted_ = muted; }
  /// Keys that went down while muted since the last clearMuted(), and whether a touch or mouse button did.
  const std::vector<std::string>& mutedKeys() const { return mutedKeys_; }
  bool mutedPointer() const { return mutedPointer_; }
  void clearMuted() {
    mutedKeys_.clear();
    mutedPointer_ = false;
  }

  /// Touches reported this frame, in the order the fingers went down (none once captured).
  const std::vector<Touch>& touches() const { return captured_ ? kNoTouches : reported_; }

  /// A modal overlay's hook, run at the end of every update() before anyone else reads input; it
  /// may call capture(). One at a time; an empty function removes it.
  void setCaptureHook(std::function<void()> hook) { captureHook_ = std::move(hook); }
  /// A modal page's hook, run after the capture hook when that one left the frame's input alone (an ad
  /// card stays above a page); it may call capture(). Empty removes it.
  void setPageHook(std::function<void()> hook) { pageHook_ = std::move(hook); }
  /// For the rest of this frame every query reads as if nothing were pressed, moved or touched.
  void capture() { captured_ = true; }
  /// True once capture() was called in this frame.
  bool captured() const { return captured_; }
  /// True when every finger is reported (default true).
  bool multiTouchEnabled() const { return multiTouch_; }
  /// Turns multi-touch reporting on or off; fingers put down while it is off stay hidden until they lift.
  void setMultiTouchEnabled(bool enabled);

  /// True in the frame mouse button went down.
  bool getMouseButtonDown(int button) const;
  /// True while mouse button is held.
  bool getMouseButton(int button) const;
  /// True in the frame mouse button was released.
  bool getMouseButtonUp(int button) const;
  /// Mouse position in pixels, origin lower left.
  Vector2 mousePosition() const { return mousePosition_; }

  /// True in the frame the primary pointer went down.
  bool pointerDown() const;
  /// True while the primary pointer is down.
  bool pointerHeld() const;
  /// True in the frame the primary pointer was released.
  bool pointerUp() const;
  /// Primary pointer position in pixels.
  Vector2 pointerPosition() const;

  /// True in the frame key went down (unknown names warn once and read false).
  bool getKeyDown(std::string_view name);
  /// True while key is held.
  bool getKey(std::string_view name);
  /// True in the frame key was released.
  bool getKeyUp(std::string_view name);

  /// Axis value in [−1, 1]; unknown names warn once and read 0.
  float getAxis(std::string_view name);
  /// Accelerometer reading in g.
  Vector3 acceleration() const { return acceleration_; }

 private:
  struct TouchState {
    Touch touch;
    Vector2 frameStart;   // position at the start of this frame
    bool hidden = false;  // went down while multi-touch was off
  };
  struct ButtonState {
    bool held = false, down = false, up = false;
  };

  bool apply(const InputEvent& e);  // false: must wait for the next frame
  TouchState* findTouch(int fingerId);
  void rebuildReported();
  const Touch* primaryTouch() const;
  const ButtonState* keyState(std::string_view name);
  bool acceptFinite(bool finite);  // warns once about non-finite input
  void warnOnce(std::unordered_set<std::string>& seen, std::string_view what, std::string_view name);

  static inline const std::vector<Touch> kNoTouches{};
  std::function<void()> captureHook_, pageHook_;
  bool captured_ = false;
  std::vector<InputEvent> incoming_;  // posted since the last update
  // Held back to a later frame, by subject (what the event changes), each in order with its place in
  // the order of everything posted: a frame tries only each subject's first, so events that must wait
  // cost nothing until their turn.
  std::unordered_map<std::string, std::deque<std::pair<std::uint64_t, InputEvent>>> waiting_;
  std::uint64_t posted_ = 0;  // events taken into update() so far: the order of the held-back ones
  InputEventObserver* observer_ = nullptr;
  InputEventObserver* replayObserver_ = nullptr;
  bool muted_ = false;
  std::vector<std::string> mutedKeys_;
  bool mutedPointer_ = false;

  std::vector<TouchState> touches_;
  std::unordered_map<int, size_t> touchIndex_;  // finger id → its place in touches_
  size_t visibleTouches_ = 0;                   // touches_ not hidden
  std::vector<Touch> reported_;
  bool multiTouch_ = true;

  ButtonState mouse_[kMouseButtons];
  bool mouseChanged_[kMouseButtons] = {};
  Vector2 mousePosition_;

  std::unordered_map<std::string, ButtonState> keys_;  // by canonical name
  std::unordered_set<std::string> keysChanged_;

  float stickHorizontal_ = 0, stickVertical_ = 0;
  Vector3 acceleration_;

  std::unordered_map<std::string, std::vector<std::string>> keyMap_;      // device key → game key names
  std::unordered_map<std::string, std::vector<std::string>> deviceHeld_;  // names each held device key gave
  std::unordered_map<std::string, int> emittedHeld_;  // game key name → device keys holding it

  std::unordered_set<std::string> warnedKeys_, warnedAxes_;
  bool warnedNonFinite_ = false;
};

}  // namespace engine
