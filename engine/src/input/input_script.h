#pragma once
// Scripted input: a text file of timed touches, taps, mouse and key events that
// is played into an InputSystem frame by frame, and the format input recordings
// are written in (docs/input-script.md describes it).

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/result.h"
#include "input/input_system.h"

namespace engine {

/// On-screen rectangle (pixels, origin lower left, x, y = lower-left corner) of the active screen image
/// `name`, or nullopt.
using ImageLocator = std::function<std::optional<Rect>(std::string_view name)>;

/// A parsed input script, played back by apply() once per frame.
class InputScript {
 public:
  static constexpr int kFirstTapFinger = 1000;    ///< lowest finger id used by taps and holds
  static constexpr int kMaxTouchId = 1000000;     ///< greatest touch id a line may name (ids start at 0)
  static constexpr size_t kMaxBytes = 64u << 20;  ///< largest script file (bytes): hours of recorded input

  /// Parses script text; errors read "FILE:LINE: what is wrong".
  static Result<InputScript> parse(std::string_view text, std::string_view fileName);
  /// Reads and parses the script file at path.
  static Result<InputScript> loadFile(const std::string& path);

  /// Feeds every event due at or before unscaledTime (s since start) that has not been fed yet.
  void apply(double unscaledTime, InputSystem& input, const ImageLocator& locateImage);
  /// The next recorded frame time (s), consumed; nullopt once none is left.
  std::optional<double> nextFrameTime();

  /// True when every event has been fed and no tap or hold is still down.
  bool finished() const { return next_ == steps_.size() && taps_.empty() && holds_.empty(); }
  /// Number of timed lines in the script.
  size_t eventCount() const { return steps_.size(); }
  /// Number of `frame` lines in the script.
  size_t frameCount() const { return frameTimes_.size(); }

 private:
  enum class Op { Raw, TapAt, TapImage, HoldImage, DeviceKey, LeftMouse };
  struct Step {
    double time = 0;
    int line = 0;
    Op op = Op::Raw;
    InputEvent event;  // Raw; TapAt keeps its position here
    double seconds = 0;
    int finger = 0;  // TapAt, TapImage, HoldImage
    int image = -1;  // TapImage, HoldImage: index in images_ (kept apart: most steps have none)
  };
  struct Release {
    int finger;
    double due;         // unscaled time (s) a hold lifts at
    std::uint64_t seq;  // order put down: lifts go in this order
    bool operator>(const Release& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  class Parser;

  std::string fileName_;
  std::deque<Step> steps_;  // grown in blocks: a long script is never moved whole as it grows
  std::vector<std::string> images_;
  size_t next_ = 0;
  std::vector<double> frameTimes_;
  size_t nextFrame_ = 0;
  // Fingers down until a later apply(): taps lift at the next, holds once due (soonest first), so a
  // frame looks only at the fingers it lifts.
  std::vector<Release> taps_;
  std::priority_queue<Release, std::vector<Release>, std::greater<Release>> holds_;
  std::uint64_t downs_ = 0;
  // The left button stands in as a touch of its own finger while it is held, as the window's mouse does;
  // a recording (a script with frame lines) already holds the touches the mouse made, so it does not.
  int mouseFinger_ = -1;
  bool mouseTouchHeld_ = false;
};

}  // namespace engine
