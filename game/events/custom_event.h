#pragma once
// The record every dispatch hands to its listeners: an event type and a bag of
// free arguments. Receivers take it as a `CustomEvent&` (or `const CustomEvent&`)
// message argument and so share the caller's one record; one taking `CustomEvent`
// by value gets its own copy.

#include <any>
#include <string>
#include <unordered_map>
#include <utility>

class CustomEvent {
 public:
  /// Free arguments for the listeners (key → any value).
  using Arguments = std::unordered_map<std::string, std::any>;

  /// An event of no type (message parameters need a default).
  CustomEvent() = default;
  /// An event of `eventType` with no arguments.
  explicit CustomEvent(std::string eventType) : _type(std::move(eventType)) {}

  /// The event type.
  const std::string& type() const { return _type; }
  /// Changes the event type.
  void setType(std::string t) { _type = std::move(t); }
  /// The free arguments (read and written in place).
  Arguments& arguments() { return _arguments; }
  /// The free arguments.
  const Arguments& arguments() const { return _arguments; }
  /// Replaces the free arguments.
  void setArguments(Arguments a) { _arguments = std::move(a); }

 private:
  std::string _type;
  Arguments _arguments;
};
