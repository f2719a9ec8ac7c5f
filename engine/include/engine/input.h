#pragma once
// Player input as game code reads it: touches, mouse, keys by name, axes and the
// accelerometer. Everything reflects the state of the current frame, fixed at the
// "read input" stage. Screen positions are pixels with the origin at the lower left.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math.h"

namespace engine {

/// Where a touch is in its life during the current frame.
enum class TouchPhase {
  Began,       ///< the finger went down this frame
  Moved,       ///< the finger moved this frame
  Stationary,  ///< the finger is down and did not move this frame
  Ended,       ///< the finger lifted this frame (gone next frame)
  Canceled,    ///< the system took the touch away this frame (gone next frame)
};

/// One finger on the screen during the current frame.
struct Touch {
  int fingerId = -1;                        ///< stable id of the finger while it stays down
  Vector2 position;                         ///< pixels, origin lower left
  Vector2 deltaPosition;                    ///< pixels moved since the previous frame (zero when Began)
  TouchPhase phase = TouchPhase::Canceled;  ///< phase in this frame
  bool operator==(const Touch&) const = default;
};

/// Static view of the current input state (reads InputSystem::current()).
class Input {
 public:
  Input() = delete;

  /// Number of touches reported this frame.
  static int touchCount();
  /// The touch at index in [0, touchCount()); asserts on a bad index (an invalid Touch, fingerId −1, in
  /// release).
  static Touch GetTouch(int index);
  /// Every touch reported this frame, in the order the fingers went down.
  static const std::vector<Touch>& touches();
  /// True when every finger is reported; false reports only the first (default true).
  static bool multiTouchEnabled();
  /// Turns multi-touch reporting on or off; takes effect at once.
  static void setMultiTouchEnabled(bool enabled);

  /// True in the frame mouse button (0 left, 1 right, 2 middle) went down.
  static bool GetMouseButtonDown(int button);
  /// True while mouse button is held (including the frame it went down).
  static bool GetMouseButton(int button);
  /// True in the frame mouse button was released.
  static bool GetMouseButtonUp(int button);
  /// Mouse position in pixels, origin lower left, z 0.
  static Vector3 mousePosition();

  /// True in the frame the primary pointer (left mouse button or first touch) went down.
  static bool pointerDown();
  /// True while the primary pointer is down.
  static bool pointerHeld();
  /// True in the frame the primary pointer was released.
  static bool pointerUp();
  /// Primary pointer position in pixels, origin lower left.
  static Vector2 pointerPosition();

  /// True in the frame key `name` ("Space", "Left", "W", "F1"…, any case) went down.
  static bool GetKeyDown(std::string_view name);
  /// True while key `name` is held.
  static bool GetKey(std::string_view name);
  /// True in the frame key `name` was released.
  static bool GetKeyUp(std::string_view name);

  /// "Horizontal" or "Vertical" in [−1, 1] from arrow/WASD keys and the gamepad stick; 0 for other names.
  static float GetAxis(std::string_view axisName);
  /// Device acceleration in g (zero without a sensor).
  static Vector3 acceleration();

  /// Installs the hook of a modal overlay (an ad card): it runs each frame right after input is read,
  /// before any component sees it, and may call Capture(). One at a time; an empty function removes it.
  static void SetCaptureHook(std::function<void()> hook);
  /// Takes this frame's input: for the rest of the frame nothing reads as pressed, touched or held.
  static void Capture();
  /// Installs the hook of a modal page (an options page): it runs after the capture hook unless that one
  /// captured the frame, and may read input, then call Capture(). One at a time; empty removes it.
  static void SetPageHook(std::function<void()> hook);

  /// The player's key bindings: device key or gamepad button name → the key names the game reads for it.
  /// Applied as devices report keys, before anything records or reads them, so recordings and scripts
  /// keep the game's own names. Keys not in the map stand for themselves; an empty list swallows a key.
  static void SetKeyMap(const std::unordered_map<std::string, std::vector<std::string>>& map);

  /// Queues a press (down) or release of the game's key `name` for the next frame's input, as an input
  /// script's key line does: recorded and held back a frame like any key change. Unknown names are
  /// logged and dropped.
  static void PostKey(std::string_view name, bool down);
};

}  // namespace engine
