// Sections: key names · current system · raw events · update · queries

#include "input/input_system.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <deque>
#include <queue>
#include <unordered_map>
#include <unordered_set>

#include "engine/debug.h"

namespace engine {

// ---- key names ---------------------------------------------------------------

namespace {

// These spellings are the canonical ones that queued events, keys_ and the key map store. A name
// longer than the 32-byte buffer in canonicalKeyName() could not be found, so the two must grow
// together.
std::vector<std::string> makeKeyNames() {
  std::vector<std::string> names = {
      "Space", "Return",    "Escape",     "Tab",         "Backspace",    "Delete",  "Insert",
      "Home",  "End",       "PageUp",     "PageDown",    "Up",           "Down",    "Left",
      "Right", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt"};
  for (char c = 'A'; c <= 'Z'; ++c) names.emplace_back(1, c);
  for (char c = '0'; c <= '9'; ++c) names.emplace_back(1, c);
  for (int i = 1; i <= 12; ++i) {
    std::string f(1, 'F');
    f += std::to_string(i);
    names.push_back(std::move(f));
  }
  // Gamepad buttons and triggers are keys too, so scripts and recordings carry them like any key.
  for (const char* pad : {"GamepadA", "GamepadB", "GamepadX", "GamepadY", "GamepadStart", "GamepadBack",
                          "GamepadUp", "GamepadDown", "GamepadLeft", "GamepadRight", "GamepadLeftShoulder",
                          "GamepadRightShoulder", "GamepadLeftTrigger", "GamepadRightTrigger"})
    names.emplace_back(pad);
  return names;
}

// Built on first use and not changed afterwards: canonicalKeyName() hands out views into these
// strings, so they must stay in place.
const std::vector<std::string>& keyNames() {
  static const std::vector<std::string> names = makeKeyNames();
  return names;
}

bool isFinite(Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool isLive(const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; }

// What one event changes; two events on the same thing cannot both show in one frame.
std::string subjectOf(const InputEvent& e) {
  using K = InputEvent::Kind;
  // The string is the key of waiting_ and blocked, so it decides what is held back together: one
  // finger, one key or the whole mouse. Moves share "mouse" with all buttons, so a delayed release
  // also delays the moves after it, and the pointer does not run ahead of the click.
  switch (e.kind) {
    case K::TouchDown:
    case K::TouchMove:
    case K::TouchUp:
    case K::TouchCancel:
      return "touch " + std::to_string(e.id);
    case K::MouseDown:
    case K::MouseMove:
    case K::MouseUp:
      return "mouse";
    case K::KeyDown:
    case K::KeyUp:
      return "key " + e.name;
    case K::GamepadAxis:
    case K::Acceleration:
      break;
  }
  // Axis and acceleration events need no subject: apply() accepts them every time, so they never
  // wait, and the last one in a frame wins.
  return {};
}

}  // namespace

std::optional<std::string_view> canonicalKeyName(std::string_view name) {
  // Game code asks for keys by name every frame: one hash lookup of the lower-cased name, not a scan.
  static const std::unordered_map<std::string, std::string_view> byLower = [] {
    std::unordered_map<std::string, std::string_view> m;
    for (const auto& k : keyNames()) {
      std::string lower(k);
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // The value must view k, the string inside keyNames(), and not lower, which is gone after
      // this iteration.
      m.emplace(std::move(lower), k);
    }
    return m;
  }();
  char buf[32];
  if (name.size() > sizeof buf) return std::nullopt;  // longer than any key name
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    buf[i] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  }
  auto it = byLower.find(std::string(buf, name.size()));
  if (it == byLower.end()) return std::nullopt;
  return it->second;
}

bool isAxisName(std::string_view name) { return name == "Horizontal" || name == "Vertical"; }

// ---- current system ----------------------------------------------------------

InputSystem& InputSystem::current() { return context().module<InputSystem>(); }

// ---- raw events --------------------------------------------------------------

namespace {
InputEvent event(InputEvent::Kind kind, int id = 0, Vector2 position = {}) {
  InputEvent e;
  e.kind = kind;
  e.id = id;
  e.position = position;
  return e;
}
}  // namespace

void InputSystem::touchDown(int fingerId, Vector2 position) {
  post(event(InputEvent::Kind::TouchDown, fingerId, position));
}
void InputSystem::touchMove(int fingerId, Vector2 position) {
  post(event(InputEvent::Kind::TouchMove, fingerId, position));
}
void InputSystem::touchUp(int fingerId) { post(event(InputEvent::Kind::TouchUp, fingerId)); }
void InputSystem::touchCancel(int fingerId) { post(event(InputEvent::Kind::TouchCancel, fingerId)); }
void InputSystem::mouseDown(int button, Vector2 position) {
  post(event(InputEvent::Kind::MouseDown, button, position));
}
void InputSystem::mouseMove(Vector2 position) { post(event(InputEvent::Kind::MouseMove, 0, position)); }
void InputSystem::mouseUp(int button, Vector2 position) {
  post(event(InputEvent::Kind::MouseUp, button, position));
}
void InputSystem::keyDown(std::string_view name) {
  InputEvent e = event(InputEvent::Kind::KeyDown);
  e.name = name;
  post(std::move(e));
}
void InputSystem::keyUp(std::string_view name) {
  InputEvent e = event(InputEvent::Kind::KeyUp);
  e.name = name;
  post(std::move(e));
}
// Translates a device key through keyMap_ and counts, for each emitted name, how many device keys
// hold it. If X and Y both map to Space, pressing both posts one KeyDown, and KeyUp comes only
// when the second is released. keyDown() and keyUp() bypass both steps.
void InputSystem::deviceKeyDown(std::string_view name) {
  auto canonical = canonicalKeyName(name);
  if (!canonical) return warnOnce(warnedKeys_, "key name", name);
  const std::string key(*canonical);
  if (deviceHeld_.count(key)) return;  // auto-repeat, or a press we never saw released
  auto it = keyMap_.find(key);
  // A key without an entry stands for itself. One mapped to an empty list posts nothing, yet is
  // still entered as held.
  std::vector<std::string> names = it == keyMap_.end() ? std::vector<std::string>{key} : it->second;
  for (const auto& n : names)
    if (emittedHeld_[n]++ == 0) keyDown(n);
  // The names pressed now are kept for the release, so a setKeyMap() call while the key is down
  // cannot leave one of them stuck.
  deviceHeld_[key] = std::move(names);
}

void InputSystem::deviceKeyUp(std::string_view name) {
  auto canonical = canonicalKeyName(name);
  if (!canonical) return warnOnce(warnedKeys_, "key name", name);
  auto it = deviceHeld_.find(std::string(*canonical));
  if (it == deviceHeld_.end()) return;
  for (const auto& n : it->second)
    if (--emittedHeld_[n] == 0) {
      // n refers to the list in deviceHeld_, not to the key erased here, so it can still be passed
      // to keyUp().
      emittedHeld_.erase(n);
      keyUp(n);
    }
  deviceHeld_.erase(it);
}

void InputSystem::setKeyMap(const std::unordered_map<std::string, std::vector<std::string>>& map) {
  keyMap_.clear();
  for (auto& [from, to] : map) {
    auto key = canonicalKeyName(from);
    if (!key) {
      warnOnce(warnedKeys_, "key name", from);
      continue;
    }
    // Unknown targets are just left out. If all of them are unknown, the entry stays as an empty
    // list, and the source key then posts nothing.
    std::vector<std::string> names;
    for (const auto& n : to)
      if (auto c = canonicalKeyName(n))
        names.emplace_back(*c);
      else
        warnOnce(warnedKeys_, "key name", n);
    keyMap_[std::string(*key)] = std::move(names);
  }
}

void InputSystem::setGamepadAxis(std::string_view axis, float value) {
  InputEvent e = event(InputEvent::Kind::GamepadAxis);
  e.name = axis;
  e.value = value;
  post(std::move(e));
}
void InputSystem::setAcceleration(Vector3 g) {
  InputEvent e = event(InputEvent::Kind::Acceleration);
  e.vector = g;
  post(std::move(e));
}

bool InputSystem::acceptFinite(bool finite) {
  if (finite) return true;
  if (!warnedNonFinite_) Debug::LogWarning("Input: ignoring an event with a non-finite number");
  warnedNonFinite_ = true;
  return false;
}

void InputSystem::warnOnce(std::unordered_set<std::string>& seen, std::string_view what,
                           std::string_view name) {
  // Names are compared as given, so foo and Foo each warn once. A misspelled name asked for every
  // frame does not flood the log.
  if (!seen.insert(std::string(name)).second) return;
  Debug::LogWarning("Input: unknown " + std::string(what) + " \"" + std::string(name) + "\"");
}

// Checks and normalises the event, then only queues it: the queries see no change until update()
// takes it.
void InputSystem::post(InputEvent e) {
  using K = InputEvent::Kind;
  // This comes before the checks below, so a muted key name is kept as the caller spelled it, and
  // the observers do not see the event.
  if (muted_) {
    // Dropped, but a playback's viewer may still want to stop it.
    if (e.kind == K::KeyDown) mutedKeys_.push_back(e.name);
    if (e.kind == K::TouchDown || e.kind == K::MouseDown) mutedPointer_ = true;
    return;
  }
  switch (e.kind) {
    case K::TouchDown:
    case K::TouchMove:
      if (!acceptFinite(isFinite(e.position))) return;
      e.name.clear();
      break;
    case K::TouchUp:
    case K::TouchCancel:
      e.position = {};
      e.name.clear();
      break;
    case K::MouseDown:
    case K::MouseUp:
      assert(e.id >= 0 && e.id < kMouseButtons && "mouse button out of range");
      // Where asserts are compiled out, this test is what keeps e.id from indexing outside mouse_
      // in apply().
      if (e.id < 0 || e.id >= kMouseButtons) return;
      [[fallthrough]];
    case K::MouseMove:
      if (!acceptFinite(isFinite(e.position))) return;
      if (e.kind == K::MouseMove) e.id = 0;
      e.name.clear();
      break;
    case K::KeyDown:
    case K::KeyUp: {
      auto canonical = canonicalKeyName(e.name);
      if (!canonical) return warnOnce(warnedKeys_, "key name", e.name);
      e.name = std::string(*canonical);
      e.id = 0;
      e.position = {};
      break;
    }
    case K::GamepadAxis:
      if (!isAxisName(e.name)) return warnOnce(warnedAxes_, "axis", e.name);
      if (!acceptFinite(std::isfinite(e.value))) return;
      e.value = Mathf::Clamp(e.value, -1.0f, 1.0f);
      break;
    case K::Acceleration:
      if (!acceptFinite(e.vector.isFinite())) return;
      break;
  }
  incoming_.push_back(std::move(e));
}

// ---- update ------------------------------------------------------------------

InputSystem::TouchState* InputSystem::findTouch(int fingerId) {
  if (auto it = touchIndex_.find(fingerId); it != touchIndex_.end()) return &touches_[it->second];
  return nullptr;
}

// True means the event is used up, even if it changed nothing; false means it cannot show this
// frame and must come again. Each false is returned before any state is touched, so update() can
// offer the same event again without a double effect.
bool InputSystem::apply(const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::TouchDown: {
      TouchState* t = findTouch(e.id);
      if (t && !isLive(t->touch)) return false;  // the lift must show first
      if (t) {                                   // a second down of a held finger: a move
        InputEvent move = e;
        move.kind = K::TouchMove;
        return apply(move);
      }
      // With multi-touch off, a touch that lands while another is visible stays hidden until it
      // lifts; it does not take over when the first one goes. A touch lifted in this same update
      // still counts, since visibleTouches_ is recounted only at the start of the next.
      const bool hidden = !multiTouch_ && visibleTouches_ > 0;
      touchIndex_[e.id] = touches_.size();
      touches_.push_back({{e.id, e.position, {}, TouchPhase::Began}, e.position, hidden});
      if (!hidden) ++visibleTouches_;
      return true;
    }
    case K::TouchMove: {
      TouchState* t = findTouch(e.id);
      if (!t) return true;                  // unknown finger: nothing to move
      if (!isLive(t->touch)) return false;  // belongs to a later touch of this finger
      t->touch.position = e.position;
      // A touch in its Began frame takes the new position but keeps that phase and a zero delta.
      // Later moves are measured from frameStart, so they add up: x going 10, 13, 15 in one frame
      // gives 5, and a return to 10 gives Stationary.
      if (t->touch.phase != TouchPhase::Began) {
        t->touch.deltaPosition = e.position - t->frameStart;
        t->touch.phase = e.position == t->frameStart ? TouchPhase::Stationary : TouchPhase::Moved;
      }
      return true;
    }
    case K::TouchUp:
    case K::TouchCancel: {
      TouchState* t = findTouch(e.id);
      if (!t || !isLive(t->touch)) return true;               // a stray lift changes nothing
      // A down and an up posted together thus show as Began in one update and Ended in the next.
      // Another down of that finger waits for the third, when the old touch has been removed.
      if (t->touch.phase == TouchPhase::Began) return false;  // Began must be seen for a frame
      t->touch.phase = e.kind == K::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
      return true;
    }
    case K::MouseDown:
    case K::MouseUp: {
      if (mouseChanged_[e.id]) return false;
      bool down = e.kind == K::MouseDown;
      ButtonState& b = mouse_[e.id];
      mousePosition_ = e.position;
      if (b.held == down) return true;  // no change
      b.held = down;
      (down ? b.down : b.up) = true;
      mouseChanged_[e.id] = true;
      return true;
    }
    case K::MouseMove:
      mousePosition_ = e.position;
      return true;
    case K::KeyDown:
    case K::KeyUp: {
      // keysChanged_ is filled only when the state really flips, so a key repeat does not delay a
      // release that follows it in the same frame.
      if (keysChanged_.count(e.name)) return false;
      bool down = e.kind == K::KeyDown;
      ButtonState& k = keys_[e.name];
      if (k.held == down) return true;  // key repeat or stray release
      k.held = down;
      (down ? k.down : k.up) = true;
      keysChanged_.insert(e.name);
      return true;
    }
    case K::GamepadAxis:
      (e.name == "Horizontal" ? stickHorizontal_ : stickVertical_) = e.value;
      return true;
    case K::Acceleration:
      acceleration_ = e.vector;
      return true;
  }
  return true;
}

void InputSystem::update() {
  // Observers get events in the frame that takes them, before some are held back, and not again
  // when those finally show. They must not post from the callback: growing incoming_ would
  // invalidate this loop.
  if (observer_)
    for (const auto& e : incoming_) observer_->onInputEvent(e);
  if (replayObserver_)
    for (const auto& e : incoming_) replayObserver_->onInputEvent(e);

  // A new frame: lifted touches go, the rest start out still, edges clear. One pass over the touches
  // (there may be very many); the finger index moves only for those behind a lifted one.
  size_t kept = 0;
  visibleTouches_ = 0;
  for (size_t i = 0; i < touches_.size(); ++i) {
    TouchState& t = touches_[i];
    if (!isLive(t.touch)) {
      // The lift has been readable since the previous update(); from here on the finger id is free
      // for a new down.
      touchIndex_.erase(t.touch.fingerId);
      continue;
    }
    t.frameStart = t.touch.position;
    t.touch.phase = TouchPhase::Stationary;
    t.touch.deltaPosition = {};
    if (!t.hidden) ++visibleTouches_;
    // Survivors move down in order, so the oldest touch stays first, which primaryTouch() depends
    // on. With the first of three lifted, the others go to slots 0 and 1.
    if (kept != i) {
      touchIndex_[t.touch.fingerId] = kept;
      touches_[kept] = t;
    }
    ++kept;
  }
  touches_.resize(kept);
  for (int i = 0; i < kMouseButtons; ++i) {
    mouse_[i].down = mouse_[i].up = false;
    mouseChanged_[i] = false;
  }
  for (auto& [name, k] : keys_) k.down = k.up = false;
  keysChanged_.clear();

  // The held-back events first, in the order they were posted: each subject's in turn by its first
  // one. A subject whose first cannot show yet keeps the rest of its events back too.
  using Head = std::pair<std::uint64_t, const std::string*>;
  std::vector<Head> heads;
  heads.reserve(waiting_.size());
  // front() is valid because waiting_ holds no empty queue: an entry is created together with an
  // event and erased when its last one leaves.
  for (const auto& [subject, events] : waiting_) heads.push_back({events.front().first, &subject});
  // std::greater puts the lowest sequence number on top. The numbers are unique, so the pointers
  // never decide the order.
  std::priority_queue<Head, std::vector<Head>, std::greater<Head>> order(std::greater<Head>(),
                                                                         std::move(heads));
  std::unordered_set<std::string_view> blocked;
  while (!order.empty()) {
    const std::string* subject = order.top().second;
    order.pop();
    const auto it = waiting_.find(*subject);
    auto& events = it->second;
    if (!apply(events.front().second)) {
      blocked.insert(*subject);
      continue;
    }
    events.pop_front();
    // The subject goes back in under its next event's number, which keeps different subjects
    // interleaved as posted. The erase also destroys the string that subject points to, so it must
    // not be used after that.
    if (!events.empty())
      order.push({events.front().first, subject});
    else
      waiting_.erase(it);
  }
  // Then this frame's, after them and in order.
  for (auto& e : incoming_) {
    const std::uint64_t seq = posted_++;
    std::string subject = subjectOf(e);
    // A blocked subject's event is not even tried: a release must not overtake the press still
    // waiting before it.
    if (!blocked.count(subject) && apply(e)) continue;
    auto [it, added] = waiting_.try_emplace(std::move(subject));
    // blocked stores views, so it must refer to the key inside waiting_; the local subject ends
    // with this iteration. An entry that already existed is blocked already.
    if (added) blocked.insert(it->first);
    it->second.emplace_back(seq, std::move(e));
  }
  incoming_.clear();
  rebuildReported();
  // Cleared before the hooks run, so their own queries see the real input. If captured_ is set
  // once captureHook_ returns, the page hook is skipped and the button, key and axis queries
  // answer as if nothing were pressed.
  captured_ = false;
  if (captureHook_) captureHook_();
  if (!captured_ && pageHook_) {
    // The page may remove its own hook while it runs (closing itself): run a copy.
    const std::function<void()> page = pageHook_;
    page();
  }
}

void InputSystem::rebuildReported() {
  reported_.clear();
  for (const auto& t : touches_) {
    if (t.hidden) continue;
    reported_.push_back(t.touch);
    if (!multiTouch_) break;
  }
}

void InputSystem::setMultiTouchEnabled(bool enabled) {
  // The reported list changes at once, but the hidden mark set at touch-down remains: fingers
  // hidden earlier do not appear when this is switched on.
  multiTouch_ = enabled;
  rebuildReported();
}

// ---- queries -----------------------------------------------------------------

bool InputSystem::getMouseButtonDown(int button) const {
  return !captured_ && button >= 0 && button < kMouseButtons && mouse_[button].down;
}
bool InputSystem::getMouseButton(int button) const {
  return !captured_ && button >= 0 && button < kMouseButtons && mouse_[button].held;
}
bool InputSystem::getMouseButtonUp(int button) const {
  return !captured_ && button >= 0 && button < kMouseButtons && mouse_[button].up;
}

// The pointer leads into reported_, so it lasts only until the next update() or
// setMultiTouchEnabled().
const Touch* InputSystem::primaryTouch() const { return reported_.empty() ? nullptr : &reported_.front(); }

bool InputSystem::pointerDown() const {
  if (captured_) return false;
  const Touch* t = primaryTouch();
  return mouse_[0].down || (t && t->phase == TouchPhase::Began);
}

bool InputSystem::pointerHeld() const {
  if (captured_) return false;
  const Touch* t = primaryTouch();
  return mouse_[0].held || (t && isLive(*t));
}

bool InputSystem::pointerUp() const {
  if (captured_) return false;
  const Touch* t = primaryTouch();
  // A canceled touch counts as a release too.
  return mouse_[0].up || (t && !isLive(*t));
}

Vector2 InputSystem::pointerPosition() const {
  // The source that made this frame's press wins; then whichever is down.
  const Touch* t = primaryTouch();
  if (mouse_[0].down) return mousePosition_;
  if (t && t->phase == TouchPhase::Began) return t->position;
  if (mouse_[0].held || mouse_[0].up) return mousePosition_;
  if (t) return t->position;
  return mousePosition_;
}

const InputSystem::ButtonState* InputSystem::keyState(std::string_view name) {
  // One shared released state means keyState() never returns null, so its callers dereference it
  // directly.
  static const ButtonState released;
  if (captured_) return &released;
  auto canonical = canonicalKeyName(name);
  if (!canonical) {
    warnOnce(warnedKeys_, "key name", name);
    return &released;
  }
  auto it = keys_.find(std::string(*canonical));
  return it == keys_.end() ? &released : &it->second;
}

bool InputSystem::getKeyDown(std::string_view name) { return keyState(name)->down; }
bool InputSystem::getKey(std::string_view name) { return keyState(name)->held; }
bool InputSystem::getKeyUp(std::string_view name) { return keyState(name)->up; }

float InputSystem::getAxis(std::string_view name) {
  auto held = [this](const char* key) {
    auto it = keys_.find(key);
    return it != keys_.end() && it->second.held;
  };
  float keys = 0, stick = 0;
  // An unknown name still goes on to the warning below, even while input is captured.
  if (captured_ && isAxisName(name)) return 0;
  if (name == "Horizontal") {
    // Opposite directions cancel, so Right with A gives 0, while Right with D still gives 1.
    keys = (held("Right") || held("D") ? 1.0f : 0.0f) - (held("Left") || held("A") ? 1.0f : 0.0f);
    stick = stickHorizontal_;
  } else if (name == "Vertical") {
    keys = (held("Up") || held("W") ? 1.0f : 0.0f) - (held("Down") || held("S") ? 1.0f : 0.0f);
    stick = stickVertical_;
  } else {
    warnOnce(warnedAxes_, "axis", name);
    return 0;
  }
  // The stronger source wins and the two are not added: keys at -1 with the stick at 0.4 give -1.
  // On a tie the keys win.
  return std::fabs(stick) > std::fabs(keys) ? stick : keys;
}

}  // namespace engine
