#pragma once
// Fallible construction returns a Result: a value, or an error message that
// names the file, line or field and says what is wrong.

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace engine {

/// An error message for a failed operation.
struct Error {
  std::string message;  ///< what went wrong, with file / line / field where known
};

/// Either a T or an Error.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}              ///< success
  Result(Error error) : error_(std::move(error.message)) {}  ///< failure
  /// True on success.
  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  /// The value; asserts on failure.
  T& value() & {
    assert(ok());
    return *value_;
  }
  /// The value; asserts on failure.
  const T& value() const& {
    assert(ok());
    return *value_;
  }
  /// Moves the value out; asserts on failure.
  T&& value() && {
    assert(ok());
    return std::move(*value_);
  }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  /// The error message (empty on success).
  const std::string& error() const { return error_; }

 private:
  std::optional<T> value_;
  std::string error_;
};

/// Result of an operation with no value.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;                                                    ///< success
  Result(Error error) : error_(std::move(error.message)), ok_(false) {}  ///< failure
  bool ok() const { return ok_; }                                        ///< true on success
  explicit operator bool() const { return ok_; }
  const std::string& error() const { return error_; }  ///< the error message
 private:
  std::string error_;
  bool ok_ = true;
};

}  // namespace engine
