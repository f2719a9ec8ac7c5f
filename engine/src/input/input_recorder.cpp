// Sections: formatting · file

#include "input/input_recorder.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/debug.h"

namespace engine {

// ---- formatting --------------------------------------------------------------

namespace {

// Shortest text that reads back to the same value, independent of the C locale.
template <class T>
std::string number(T v) {
  // The template keeps the value's own type, which matters for the length: 0.1f is written as
  // "0.1", but widened to double first it would become "0.10000000149011612".
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string point(Vector2 p) { return number(p.x) + " " + number(p.y); }

}  // namespace

// Returns one line without its newline. A KeyDown named "space" at t = 1.5 gives "at 1.5 key space
// down".
std::string formatInputEvent(double t, const InputEvent& e) {
  using K = InputEvent::Kind;
  std::string line = "at " + number(t) + " ";
  std::string finger = std::to_string(e.id);
  // Button 0 is left implicit: a press at (3, 4) reads "mouse down 3 4" for id 0 and "mouse 1 down
  // 3 4" for id 1.
  std::string button = e.id == 0 ? std::string() : std::to_string(e.id) + " ";
  switch (e.kind) {
    case K::TouchDown:
      return line + "touch " + finger + " down " + point(e.position);
    case K::TouchMove:
      return line + "touch " + finger + " move " + point(e.position);
    case K::TouchUp:
      return line + "touch " + finger + " up";
    case K::TouchCancel:
      return line + "touch " + finger + " cancel";
    case K::MouseDown:
      return line + "mouse " + button + "down " + point(e.position);
    case K::MouseMove:
      return line + "mouse move " + point(e.position);
    case K::MouseUp:
      return line + "mouse " + button + "up " + point(e.position);
    case K::KeyDown:
      return line + "key " + e.name + " down";
    case K::KeyUp:
      return line + "key " + e.name + " up";
    case K::GamepadAxis:
      return line + "axis " + e.name + " " + number(e.value);
    case K::Acceleration:
      return line + "acceleration " + number(e.vector.x) + " " + number(e.vector.y) + " " +
             number(e.vector.z);
  }
  return line;
}

// ---- file --------------------------------------------------------------------

InputRecorder::~InputRecorder() {
  if (!file_) return;
  // A destructor cannot return the error, so it is logged.
  if (auto r = close(); !r) Debug::LogError(r.error());
}

Result<void> InputRecorder::open(const std::string& path, std::string_view product) {
  if (file_) {
    // If closing the earlier recording fails, the new file is not opened. file_ is null by then,
    // so a second open() goes ahead.
    if (auto r = close(); !r) return r;
  }
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return Error{path + ": cannot create input recording: " + std::strerror(errno)};
  file_ = f;
  path_ = path;
  frameEnd_ = 0;
  started_ = false;
  // Must be reset before the header is written, since write() drops lines while failed_ is set.
  failed_ = false;
  failedErrno_ = 0;
  warnedTime_ = false;
  write("# " + std::string(product) +
        " input recording: frame lines give each frame's time, at lines its events");
  return {};
}

void InputRecorder::write(const std::string& line) {
  if (!file_ || failed_) return;
  if (std::fputs(line.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF) {
    // The first failure is logged and its errno kept; later lines are dropped silently, and
    // flush() and close() still return the error.
    failed_ = true;
    failedErrno_ = errno;
    Debug::LogError(writeError().message);
  }
}

Error InputRecorder::writeError() const {
  return Error{path_ + ": cannot write input recording: " + std::strerror(failedErrno_)};
}

void InputRecorder::beginFrame(double frameTime, double unscaledTimeAfterThisFrame) {
  if (!file_) return;
  // A frame that does not move the clock forward would replay merged with the one before it.
  bool advances = std::isfinite(frameTime) && frameTime > 0 && std::isfinite(unscaledTimeAfterThisFrame) &&
                  (!started_ || unscaledTimeAfterThisFrame > frameEnd_);
  // After a frame ending at 2 s, another ending at 2 s does not advance. It is logged once per
  // recording, and the frame is written all the same.
  if (!advances && !warnedTime_) {
    Debug::LogError(path_ + ": input recording frame time " + number(frameTime) + " ending at " +
                    number(unscaledTimeAfterThisFrame) + " s does not advance the clock; replay will differ");
    warnedTime_ = true;
  }
  started_ = true;
  // record() stamps events with this time, so beginFrame() must come before the events of its
  // frame.
  frameEnd_ = unscaledTimeAfterThisFrame;
  write("frame " + number(frameTime));
}

void InputRecorder::record(const InputEvent& event) { write(formatInputEvent(frameEnd_, event)); }

Result<void> InputRecorder::flush() {
  if (!file_) return {};
  // Lines may still sit in the stdio buffer, so a full disk can first show up here.
  if (!failed_ && std::fflush(file_) != 0) {
    failed_ = true;
    failedErrno_ = errno;
    Debug::LogError(writeError().message);
  }
  if (failed_) return writeError();
  return {};
}

Result<void> InputRecorder::close() {
  if (!file_) return {};
  Result<void> flushed = flush();
  bool closeFailed = std::fclose(file_) != 0;
  // Saved at once, because later library calls may change errno.
  int closeErrno = errno;
  // fclose() ends the stream even when it fails, so the pointer must not be used again.
  file_ = nullptr;
  // A flush or earlier write error takes precedence over one from closing.
  if (!flushed) return flushed;
  if (closeFailed) {
    failedErrno_ = closeErrno;
    return writeError();
  }
  return {};
}

// ---- memory ------------------------------------------------------------------

void InputCaptureBuffer::beginFrame(double frameTime, double unscaledTimeAfterThisFrame) {
  // Stores the time for the event lines as the file recorder does, but without checking that the
  // clock advances.
  frameEnd_ = unscaledTimeAfterThisFrame;
  text_ += "frame " + number(frameTime) + "\n";
}

void InputCaptureBuffer::onInputEvent(const InputEvent& event) {
  text_ += formatInputEvent(frameEnd_, event);
  text_ += '\n';
}

}  // namespace engine
