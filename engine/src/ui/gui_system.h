#pragma once
// The state behind the static GUI facade: this frame's draw list and which
// button holds the primary pointer's press.

#include <vector>

#include "core/context.h"
#include "engine/gui.h"
#include "engine/math.h"

namespace engine {

/// Records the GUI calls of a frame and decides button clicks.
class GuiSystem final : public ModuleState {
 public:
  GuiSystem() = default;
  GuiSystem(const GuiSystem&) = delete;
  GuiSystem& operator=(const GuiSystem&) = delete;

  /// The current context's system (the one the GUI facade uses), or nullptr when no engine runs.
  static GuiSystem* current();

  /// Starts a GUI pass: clears the draw list (call once per frame, before OnGUI).
  void beginFrame();
  /// The calls recorded since the last beginFrame (the last frame's until the next one begins).
  const std::vector<GuiDrawCommand>& drawList() const { return drawList_; }

  /// Records a button and tells whether it was clicked this frame.
  bool button(GuiDrawCommand cmd);
  /// Records a label or picture.
  void record(GuiDrawCommand cmd) { drawList_.push_back(std::move(cmd)); }

 private:
  // A button is known by its rectangle and how many buttons with that rectangle came before it this frame.
  struct ButtonKey {
    Rect rect;
    int occurrence = 0;
    bool operator==(const ButtonKey&) const = default;
  };
  ButtonKey keyFor(Rect rect) const;

  std::vector<GuiDrawCommand> drawList_;
  bool pressTaken_ = false;  // some button took this frame's press already
  bool hasPressed_ = false;  // a press that began on a button is still held
  ButtonKey pressed_;
};

}  // namespace engine
