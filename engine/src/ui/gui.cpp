// The immediate-mode GUI facade and its draw list.

#include "engine/gui.h"

#include <cctype>
#include <string>

#include "core/strings.h"
#include "engine/debug.h"
#include "engine/input.h"
#include "engine/screen.h"
#include "ui/gui_system.h"

namespace engine {
namespace {

// Records GUI calls as draw commands and decides button clicks from the pointer state. The static
// calls fetch the current context's system and hand it a filled command; buttons go through
// button(), labels and pictures through record(). beginFrame must run before a frame's calls,
// since it empties the list that keyFor counts in, while a held press lives on across frames. Two
// parsers turn text placement names into enum values.
GuiSystem* guiSystem() {
  GuiSystem* s = GuiSystem::current();
  if (!s) Debug::LogError("GUI: called with no GUI system running; nothing is drawn");
  return s;
}

std::string textureName(const std::shared_ptr<Texture>& t) { return t ? t->name : std::string(); }

}  // namespace

// ---------------------------------------------------------------------------
// GuiSystem
// ---------------------------------------------------------------------------

GuiSystem* GuiSystem::current() {
  Context* c = currentContext();
  return c ? &c->module<GuiSystem>() : nullptr;
}

void GuiSystem::beginFrame() {
  drawList_.clear();
  pressTaken_ = false;
  // A press ends with its release frame, whether or not its button was drawn then; a new press starts afresh.
  if (Input::pointerDown() || (!Input::pointerHeld() && !Input::pointerUp())) hasPressed_ = false;
}

GuiSystem::ButtonKey GuiSystem::keyFor(Rect rect) const {
  // Two buttons with equal rectangles get occurrences 0 and 1, so a key finds the same button
  // again next frame only while such buttons keep their drawing order. Labels with that rectangle
  // do not count.
  ButtonKey key{rect, 0};
  for (const auto& c : drawList_)
    if (c.kind == GuiDrawCommand::Button && c.rect == rect) ++key.occurrence;
  return key;
}

bool GuiSystem::button(GuiDrawCommand cmd) {
  const ButtonKey key = keyFor(cmd.rect);
  // Copied first because the command is moved into the list on the next line.
  const Rect rect = cmd.rect;
  drawList_.push_back(std::move(cmd));

  const Vector2 p = Input::pointerPosition();
  // Pointer y grows upwards and GUI y downwards: with a height of 600, pointer y 580 becomes GUI y
  // 20.
  const Vector2 gui{p.x, static_cast<float>(Screen::height()) - p.y};
  const bool inside = rect.Contains(gui);
  if (Input::pointerDown() && inside && !pressTaken_) {
    // The first button drawn under the pointer takes the press, as in a classic immediate GUI.
    pressTaken_ = true;
    hasPressed_ = true;
    pressed_ = key;
    return false;
  }
  // The release ends the press even off the button, but is a click only while the pointer is
  // inside. A button whose rectangle changed since the press has another key and gets no click.
  if (Input::pointerUp() && hasPressed_ && pressed_ == key) {
    hasPressed_ = false;
    return inside;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Text placement names
// ---------------------------------------------------------------------------

std::optional<TextAnchor> parseTextAnchor(std::string_view name) {
  // The index is cast to TextAnchor, so this order must match the enum's; "middlecenter" matches
  // at index 4.
  static constexpr std::string_view kNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                "LowerLeft",  "LowerCenter",  "LowerRight"};
  for (size_t i = 0; i < std::size(kNames); ++i)
    if (equalsIgnoringCase(name, kNames[i])) return static_cast<TextAnchor>(i);
  return std::nullopt;
}

std::optional<TextAlignment> parseTextAlignment(std::string_view name) {
  if (equalsIgnoringCase(name, "Left")) return TextAlignment::Left;
  if (equalsIgnoringCase(name, "Center")) return TextAlignment::Center;
  if (equalsIgnoringCase(name, "Right")) return TextAlignment::Right;
  return std::nullopt;
}

// ---------------------------------------------------------------------------
// GUI facade
// ---------------------------------------------------------------------------

GUIStyle GUI::defaultButtonStyle() {
  GUIStyle s;
  s.alignment = TextAnchor::MiddleCenter;
  return s;
}

GUIStyle GUI::defaultLabelStyle() { return GUIStyle{}; }

bool GUI::Button(Rect rect, std::string_view text) { return Button(rect, text, defaultButtonStyle()); }

bool GUI::Button(Rect rect, std::string_view text, const GUIStyle& style) {
  GuiSystem* s = guiSystem();
  if (!s) return false;
  return s->button(
      {GuiDrawCommand::Button, rect, std::string(text), textureName(style.background), nullptr, style});
}

bool GUI::Button(Rect rect, const std::shared_ptr<engine::Texture>& image, const GUIStyle& style) {
  GuiSystem* s = guiSystem();
  if (!s) return false;
  // The image names the command when there is one; otherwise the style's background does, and the
  // recorded image stays null.
  return s->button(
      {GuiDrawCommand::Button, rect, {}, image ? image->name : textureName(style.background), image, style});
}

void GUI::Label(Rect rect, std::string_view text) { Label(rect, text, defaultLabelStyle()); }

void GUI::Label(Rect rect, std::string_view text, const GUIStyle& style) {
  if (GuiSystem* s = guiSystem())
    s->record(
        {GuiDrawCommand::Label, rect, std::string(text), textureName(style.background), nullptr, style});
}

void GUI::DrawTexture(Rect rect, const std::shared_ptr<engine::Texture>& image) {
  // A null image is still recorded, with an empty name.
  if (GuiSystem* s = guiSystem())
    s->record({GuiDrawCommand::Texture, rect, {}, textureName(image), image, GUIStyle{}});
}

}  // namespace engine
