#pragma once
// Writes every raw input event of a run, with each frame's time, as an input
// script that replays the run frame for frame.

#include <cstdio>
#include <string>

#include "engine/result.h"
#include "input/input_system.h"

namespace engine {

/// One script line for event e taken by the frame at unscaled time t (s); numbers read back bit-identical.
std::string formatInputEvent(double t, const InputEvent& e);

/// Records raw input events to an input script file.
class InputRecorder final : public InputEventObserver {
 public:
  InputRecorder() = default;
  ~InputRecorder() override;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  /// Creates (or truncates) the recording at path; its first line names the `product` that recorded it.
  Result<void> open(const std::string& path, std::string_view product = "game");
  /// True between a successful open() and close().
  bool isOpen() const { return file_ != nullptr; }
  /// Starts a frame of frameTime seconds ending at unscaledTimeAfterThisFrame (s); call before the frame's
  /// InputSystem::update().
  void beginFrame(double frameTime, double unscaledTimeAfterThisFrame);
  /// Writes one raw event, stamped with the current frame's unscaled time.
  void record(const InputEvent& event);
  /// InputEventObserver: records the event.
  void onInputEvent(const InputEvent& event) override { record(event); }
  /// Pushes what is written so far to the file; fails if any write failed.
  Result<void> flush();
  /// Flushes and closes; fails if any write failed.
  Result<void> close();

 private:
  void write(const std::string& line);
  Error writeError() const;

  std::FILE* file_ = nullptr;
  std::string path_;
  double frameEnd_ = 0;  // unscaled time of the frame taking events (s)
  bool started_ = false;
  bool failed_ = false;
  int failedErrno_ = 0;
  bool warnedTime_ = false;
};

/// Keeps raw input events with each frame's time in memory, as input-script text (the replays' capture).
class InputCaptureBuffer final : public InputEventObserver {
 public:
  /// Starts a frame of frameTime seconds ending at unscaledTimeAfterThisFrame (s).
  void beginFrame(double frameTime, double unscaledTimeAfterThisFrame);
  /// InputEventObserver: keeps the event, stamped with the current frame's unscaled time.
  void onInputEvent(const InputEvent& event) override;
  /// The text kept so far.
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  double frameEnd_ = 0;
};

}  // namespace engine
