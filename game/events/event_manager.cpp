/*
 * Keeps a table from event type to an ordered list of subscriptions and turns a dispatch into
 * messages to the listed objects. Subscribing makes the type's list first, then appends a record
 * unless that object is already on it. Dispatching walks a copy of the list and checks each record
 * against the live table before sending. Records of destroyed listeners are passed over until a
 * scene load prunes them.
 */
#include "game/events/event_manager.h"

#include <algorithm>

#include "engine/debug.h"
#include "engine/reflection.h"

using namespace engine;

namespace {
std::string idOf(const GameObject* go) { return std::to_string(go->GetInstanceID()); }
}  // namespace

void EventManager::Awake() {
  // A second single-instance dispatcher removes its whole game object and returns before touching
  // `instance`, so callers keep the first one and its subscriptions.
  if (_created && allowSingleton) {
    EventManager* existing = instance.get();
    if (existing && existing->allowWarningOutputs)
      Debug::LogWarning("Only a single instance of " + name() + " should exists!");
    Destroy(gameObject());
    return;
  }
  if (!_created && allowSingleton) {
    DontDestroyOnLoad(gameObject());
    instance = this;
    _created = true;
    return;
  }
  // Reached only with allowSingleton off: the newest such dispatcher takes over `instance`, but it
  // is not kept across scene loads and leaves `_created` as it was.
  instance = this;
}

bool EventManager::addEventListener(const std::string& eventType, GameObject* listener,
                                    const std::string& function) {
  if (!listener || listener->destroyRequested()) {
    if (allowWarningOutputs)
      Debug::LogWarning("Event Manager: AddListener failed due to no listener or event name specified.");
    return false;
  }
  recordEvent(eventType);
  return recordListener(eventType, listener, function);
}

void EventManager::recordEvent(const std::string& eventType) { _listeners.try_emplace(eventType); }

bool EventManager::recordListener(const std::string& eventType, GameObject* listener,
                                  const std::string& function) {
  // The method name plays no part in this test, so an object has at most one record per type; to
  // change its method, unsubscribe it first.
  if (checkForListener(eventType, listener)) {
    if (allowWarningOutputs)
      Debug::LogWarning("Event Manager: Listener: " + listener->name +
                        " is already in list for event: " + eventType);
    return false;
  }
  _listeners[eventType].push_back(EventListener{idOf(listener), listener, function});
  return true;
}

bool EventManager::checkForListener(const std::string& eventType, GameObject* listener) const {
  if (!listener) return false;
  auto it = _listeners.find(eventType);
  if (it == _listeners.end()) return false;
  const std::string id = idOf(listener);
  return std::any_of(it->second.begin(), it->second.end(),
                     [&](const EventListener& l) { return l.name == id; });
}

bool EventManager::removeEventListener(const std::string& eventType, GameObject* listener) {
  auto it = _listeners.find(eventType);
  if (it == _listeners.end() || !listener) return false;
  const std::string id = idOf(listener);
  auto& list = it->second;
  auto hit = std::find_if(list.begin(), list.end(), [&](const EventListener& l) { return l.name == id; });
  if (hit == list.end()) return false;
  // The type keeps its list even when this empties it, so a later dispatch logs 0 listeners
  // instead of warning that there are none.
  list.erase(hit);
  return true;
}

void EventManager::removeAllEventListeners(GameObject* listener) {
  if (!listener) return;
  const std::string id = idOf(listener);
  // Records of destroyed listeners are left for the clean-up after the next scene load.
  for (auto& [type, list] : _listeners)
    std::erase_if(list, [&](const EventListener& l) { return l.listener && l.name == id; });
}

// Inside the body the named parameter is an lvalue, so this call picks the `CustomEvent&` overload
// and does not recurse.
void EventManager::dispatchEvent(CustomEvent&& evt) { dispatchEvent(evt); }

void EventManager::dispatchEvent(CustomEvent& evt) {
  auto it = _listeners.find(evt.type());
  if (it == _listeners.end()) {
    if (allowWarningOutputs)
      Debug::LogWarning("Event Manager: Event \"" + evt.type() + "\" triggered has no listeners!");
    return;
  }
  const size_t count = it->second.size();
  if (allowDebugOutputs)
    Debug::Log("Event Manager: Event " + evt.type() + " dispatched to " + std::to_string(count) +
               (count == 1 ? " listener." : " listeners."));
  // A receiver may subscribe or unsubscribe during the visit, which would move the live list under
  // us: walk a copy, and skip anyone unsubscribed by an earlier receiver of this dispatch.
  const std::vector<EventListener> snapshot = it->second;
  // The one record goes to every receiver: what one changes, the next one and the caller see.
  const Value arg = Value::recordRef(evt);
  for (const EventListener& rec : snapshot) {
    GameObject* go = rec.listener.get();
    // Inactive objects miss this event but stay subscribed, so they receive later ones once active
    // again.
    if (!go || !go->activeSelf()) continue;
    // Looked up afresh for each record, because a receiver that subscribes to a new type can
    // rehash the table and invalidate `it`.
    auto live = _listeners.find(evt.type());
    if (live == _listeners.end()) return;  // the table was emptied by a receiver
    // The method is compared as well as the id. If an earlier receiver resubscribes B from method
    // "x" to "y", B's old record no longer matches and the new one is not in the snapshot, so B
    // gets no message this time.
    const bool stillSubscribed =
        std::any_of(live->second.begin(), live->second.end(),
                    [&](const EventListener& l) { return l.name == rec.name && l.function == rec.function; });
    if (!stillSubscribed) continue;
    go->SendMessage(rec.function, arg);
  }
}

const std::vector<EventListener>* EventManager::listenersOf(const std::string& eventType) const {
  auto it = _listeners.find(eventType);
  return it == _listeners.end() ? nullptr : &it->second;
}

void EventManager::OnLevelWasLoaded(int) {
  if (!allowAutoCleanUp) return;
  for (auto& [type, list] : _listeners)
    std::erase_if(list, [](const EventListener& l) { return !l.listener; });
}

void EventManager::OnApplicationQuit() { _listeners.clear(); }
