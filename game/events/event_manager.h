#pragma once
// The named-event dispatcher: objects subscribe to an event type with a method
// name; dispatching a type sends that method, with the event as argument, to
// every live, active subscriber. One instance can be made to survive scene loads.
//
// Every receiver gets the caller's one record by reference: a receiver taking
// `CustomEvent&` may change its type or arguments, and later receivers and the
// caller see the change. (A receiver taking `CustomEvent` by value works on a copy.)
//
// A listener may subscribe or unsubscribe while a dispatch is visiting its list:
// the visit walks a snapshot, skips records removed meanwhile and leaves records
// added meanwhile for the next dispatch.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "game/events/custom_event.h"
#include "game/events/event_listener.h"

class EventManager;
/// What every EventManager shares across scene loads; a run starts it afresh.
struct EventManagerShared {
  engine::Ref<EventManager> instance;
  bool _created = false;
};

class EventManager : public engine::Behaviour {
 public:
  /// The dispatcher callers use (null until one is created).
  static inline EventManagerShared shared;
  static inline engine::Ref<EventManager>& instance = shared.instance;
  /// Set once a single-instance dispatcher exists; never cleared.
  static inline bool& _created = shared._created;

  bool allowSingleton = true;       ///< become the single instance that survives scene loads
  bool allowWarningOutputs = true;  ///< write warnings
  bool allowDebugOutputs = true;    ///< write the dispatch log line
  bool allowAutoCleanUp = true;     ///< drop subscriptions of destroyed listeners after each scene load

  /// Subscribes `listener` to `eventType` with method `function`; false (warned) when missing or a duplicate.
  bool addEventListener(const std::string& eventType, engine::GameObject* listener,
                        const std::string& function);
  /// Removes the first subscription of `listener` to `eventType`; true when one was removed.
  bool removeEventListener(const std::string& eventType, engine::GameObject* listener);
  /// Removes the subscriptions of `listener` under every type.
  void removeAllEventListeners(engine::GameObject* listener);
  /// Sends the event, by reference, to every live, active subscriber of its type, in subscription order.
  void dispatchEvent(CustomEvent& evt);
  /// As above, for an event made for this call.
  void dispatchEvent(CustomEvent&& evt);

  /// True when `listener` is subscribed to `eventType`.
  bool checkForListener(const std::string& eventType, engine::GameObject* listener) const;
  /// Creates the empty list of `eventType` if it has none.
  void recordEvent(const std::string& eventType);
  /// Appends a subscription unless it is a duplicate (warned); true when appended.
  bool recordListener(const std::string& eventType, engine::GameObject* listener,
                      const std::string& function);

  /// The subscriptions of `eventType`, or null when the type has no list.
  const std::vector<EventListener>* listenersOf(const std::string& eventType) const;

  void Awake() override;
  void OnLevelWasLoaded(int sceneIndex) override;
  void OnApplicationQuit() override;

 private:
  std::unordered_map<std::string, std::vector<EventListener>> _listeners;
};
