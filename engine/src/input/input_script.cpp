// Sections: tokens · numbers · parser · loading · playback

#include "input/input_script.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sstream>

#include "core/text_file.h"
#include "engine/debug.h"

namespace engine {

namespace {

// ---- tokens ------------------------------------------------------------------

struct Token {
  std::string text;
  // Keeps tap "3" apart from tap 3: the text is the same, but the quoted form names an image and
  // the plain one starts a position.
  bool quoted = false;
};

// Splits one line into tokens; a '#' outside quotes ends the line.
std::optional<std::string> tokenize(std::string_view line, std::vector<Token>& out) {
  // The result is the error text; nullopt means success. For the line tap "a # b" # note, out
  // receives tap, then a # b marked as quoted: the first '#' is part of the name, the second ends
  // the line.
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string_view::npos) return "unterminated quote";
      out.push_back({std::string(line.substr(i + 1, end - i - 1)), true});
      i = end + 1;
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#')
        return "no space after the closing quote";
    } else {
      size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
        if (line[i] == '"')
          return "unexpected quote inside \"" + std::string(line.substr(start, i - start)) + "\"";
        ++i;
      }
      out.push_back({std::string(line.substr(start, i - start)), false});
    }
  }
  return std::nullopt;
}

// ---- numbers -----------------------------------------------------------------

// Reads the whole token as a number of type T; floats parse directly (no double
// rounding on the way) so recorded values come back bit for bit.
template <class T>
bool parseNumber(const std::string& s, T& out) {
  const char* first = s.data();
  const char* last = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(first, last, out);
  // Both tests are needed: 1.5x converts but stops before the x, so ptr != last, while 99999999999
  // read as an int uses every digit and reports the overflow in ec.
  if (ec != std::errc() || ptr != last) return false;
  // from_chars accepts the words inf and nan. A NaN would pass the range checks in parse(),
  // because comparing with it gives false.
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
  return true;
}

// Gives the fewest digits that read back as the same double, so two times that differ also look
// different in the message about time order. It is empty if the conversion fails.
std::string shortest(double v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, ec == std::errc() ? end : buf);
}

}  // namespace

// ---- parser ------------------------------------------------------------------

class InputScript::Parser {
 public:
  // One Parser walks the tokens of one line. word() and quoted() step past a token only when it
  // has the right form; otherwise they record a failure and return nullopt. parse() can thus chain
  // its reads and look at failure() afterwards.
  Parser(std::string_view fileName, int line, std::vector<Token> tokens)
      : file_(fileName), line_(line), tokens_(std::move(tokens)) {}

  // The words of a bad line go into the message escaped: a NUL or a control byte in them must neither cut
  // the message short nor reach the terminal raw.
  Error error(const std::string& what) const {
    return Error{file_ + ":" + std::to_string(line_) + ": " + Debug::Escape(what, 1024)};
  }
  bool more() const { return pos_ < tokens_.size(); }
  // The next plain word, or nullopt (with the error set) when it is missing or quoted.
  std::optional<std::string> word(const char* field) {
    if (!more()) return fail("missing " + std::string(field));
    if (tokens_[pos_].quoted) return fail(std::string(field) + " must not be quoted");
    return tokens_[pos_++].text;
  }
  std::optional<std::string> quoted(const char* field) {
    if (!more()) return fail("missing " + std::string(field));
    if (!tokens_[pos_].quoted) return fail(std::string(field) + " must be in double quotes");
    if (tokens_[pos_].text.empty()) return fail(std::string(field) + " is empty");
    return tokens_[pos_++].text;
  }
  template <class T>
  std::optional<T> number(const char* field) {
    auto w = word(field);
    if (!w) return std::nullopt;
    T v{};
    if (!parseNumber(*w, v)) return fail<T>("bad number \"" + *w + "\" for " + field);
    return v;
  }
  std::optional<Vector2> point() {
    auto x = number<float>("X");
    if (!x) return std::nullopt;
    auto y = number<float>("Y");
    if (!y) return std::nullopt;
    return Vector2{*x, *y};
  }
  bool end() {
    // Returning false must go with a recorded failure: parse() tests failure() || !end() and then
    // dereferences failure() without another check.
    if (more()) {
      fail("extra field \"" + tokens_[pos_].text + "\"");
      return false;
    }
    return true;
  }
  bool peekIsQuoted() const { return more() && tokens_[pos_].quoted; }
  const std::string* peekWord() const {
    return more() && !tokens_[pos_].quoted ? &tokens_[pos_].text : nullptr;
  }
  template <class T = std::string>
  std::optional<T> fail(const std::string& what) {
    // The first failure is kept, as later ones may only follow from it. T just sets the type of
    // the empty optional, so a reader can return fail() directly.
    if (!failure_) failure_ = what;
    return std::nullopt;
  }
  const std::optional<std::string>& failure() const { return failure_; }

 private:
  std::string file_;
  int line_;
  std::vector<Token> tokens_;
  size_t pos_ = 0;
  std::optional<std::string> failure_;
};

Result<InputScript> InputScript::parse(std::string_view text, std::string_view fileName) {
  using K = InputEvent::Kind;
  InputScript script;
  script.fileName_ = std::string(fileName);
  // Times may not go down, since apply() walks the steps forward and stops at the first that is
  // not due. Equal times are allowed and play in file order.
  double lastTime = 0;
  // Starts at 999, so the first tap normally gets finger 1000. A line naming touch 1500 raises it,
  // and the taps then begin at 1501.
  int maxExplicitFinger = kFirstTapFinger - 1;
  std::vector<size_t> tapSteps;  // finger ids are handed out once every explicit id is known
  bool usesLeftMouse = false;    // a left-button line: the mouse then gets a finger of its own

  // Editors on some systems start a UTF-8 file with a byte-order mark: it is no part of the first line.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int lineNo = 0;
  size_t at = 0;
  // With <=, whatever follows the last newline still counts as a line, even when empty. After it,
  // at becomes size + 1 and the loop ends: for two one-letter lines joined by a newline, at goes
  // 0, 2, 4.
  while (at <= text.size()) {
    size_t nl = text.find('\n', at);
    std::string_view line = text.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at);
    at = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;

    std::vector<Token> tokens;
    Parser early(fileName, lineNo, {});
    if (auto bad = tokenize(line, tokens)) return early.error(*bad);
    // Blank and comment-only lines are skipped after lineNo has counted them, so messages keep the
    // file's own line numbers.
    if (tokens.empty()) continue;
    Parser p(fileName, lineNo, std::move(tokens));

    auto verb = p.word("verb");
    if (!verb) return p.error(*p.failure());
    if (*verb == "frame") {
      auto dt = p.number<double>("frame time");
      if (dt && *dt <= 0) p.fail("frame time must be positive");
      if (p.failure() || !p.end()) return p.error(*p.failure());
      // Frame times form a list of their own, independent of the order of the at lines around
      // them. Having any also turns off the touch that stands in for the left button, decided
      // after the loop.
      script.frameTimes_.push_back(*dt);
      continue;
    }
    if (*verb != "at") return p.error("unknown verb \"" + *verb + "\" (expected at or frame)");

    Step step;
    step.line = lineNo;
    auto time = p.number<double>("time");
    if (time && *time < 0) p.fail("time must not be negative");
    if (time && !p.failure() && *time < lastTime) {
      p.fail("time " + shortest(*time) + " is earlier than the previous line's " + shortest(lastTime));
    }
    if (p.failure()) return p.error(*p.failure());
    step.time = lastTime = *time;

    auto what = p.word("event");
    if (!what) return p.error(*p.failure());
    InputEvent& e = step.event;
    if (*what == "touch") {
      auto id = p.number<int>("touch id");
      // Bounded so the taps' own fingers, numbered above every named id, cannot overflow an int.
      if (id && (*id < 0 || *id > kMaxTouchId))
        p.fail("touch id " + std::to_string(*id) + " out of range 0.." + std::to_string(kMaxTouchId));
      auto action = id && !p.failure() ? p.word("touch action") : std::nullopt;
      if (action) {
        e.id = *id;
        if (*id > maxExplicitFinger) maxExplicitFinger = *id;
        if (*action == "down" || *action == "move") {
          e.kind = *action == "down" ? K::TouchDown : K::TouchMove;
          if (auto pt = p.point()) e.position = *pt;
        } else if (*action == "up") {
          e.kind = K::TouchUp;
        } else if (*action == "cancel") {
          e.kind = K::TouchCancel;
        } else {
          p.fail("unknown touch action \"" + *action + "\" (expected down, move, up or cancel)");
        }
      }
    } else if (*what == "tap") {
      if (p.peekIsQuoted()) {
        step.op = Op::TapImage;
        if (auto name = p.quoted("image name")) {
          step.image = static_cast<int>(script.images_.size());
          script.images_.push_back(*name);
        }
      } else {
        step.op = Op::TapAt;
        if (auto pt = p.point()) e.position = *pt;
      }
      // This is the index the step gets when it is pushed at the end of the iteration. If the line
      // turns out bad, the whole script is dropped, so the index cannot go stale.
      tapSteps.push_back(script.steps_.size());
    } else if (*what == "hold") {
      step.op = Op::HoldImage;
      auto name = p.quoted("image name");
      auto seconds = name ? p.number<double>("seconds") : std::nullopt;
      if (seconds && *seconds < 0) p.fail("hold seconds must not be negative");
      if (seconds) {
        step.image = static_cast<int>(script.images_.size());
        script.images_.push_back(*name);
        step.seconds = *seconds;
      }
      tapSteps.push_back(script.steps_.size());
    } else if (*what == "mouse") {
      e.id = 0;
      // The button is optional: mouse 1 down 10 20 and mouse down 10 20 are both valid, told apart
      // by the leading digit. A -1 is therefore reported as an unknown action, not as a button out
      // of range.
      if (const std::string* w = p.peekWord();
          w && !w->empty() && std::isdigit(static_cast<unsigned char>((*w)[0]))) {
        auto button = p.number<int>("mouse button");
        if (button && (*button < 0 || *button >= InputSystem::kMouseButtons))
          p.fail("mouse button " + std::to_string(*button) + " out of range 0.." +
                 std::to_string(InputSystem::kMouseButtons - 1));
        if (button) e.id = *button;
      }
      auto action = p.failure() ? std::nullopt : p.word("mouse action");
      if (action) {
        if (*action == "down")
          e.kind = K::MouseDown;
        else if (*action == "up")
          e.kind = K::MouseUp;
        else if (*action == "move" && e.id == 0)
          e.kind = K::MouseMove;
        else if (*action == "move")
          p.fail("mouse move takes no button");
        else
          p.fail("unknown mouse action \"" + *action + "\" (expected down, move or up)");
        if (!p.failure())
          if (auto pt = p.point()) e.position = *pt;
        if (e.id == 0) step.op = Op::LeftMouse, usesLeftMouse = true;
      }
    } else if (*what == "key" || *what == "device") {
      // Both words share one syntax but play differently: key is posted under its own name, while
      // device goes through deviceKeyDown() or deviceKeyUp() and so through the key map.
      if (*what == "device") step.op = Op::DeviceKey;
      auto name = p.word("key name");
      auto action = name ? p.word("key action") : std::nullopt;
      if (action) {
        // The canonical spelling is stored, so SPACE and space both become Space. An unknown name
        // fails at load instead of only warning during play.
        auto canonical = canonicalKeyName(*name);
        if (!canonical)
          p.fail("unknown key name \"" + *name + "\"");
        else
          e.name = std::string(*canonical);
        if (*action == "down")
          e.kind = K::KeyDown;
        else if (*action == "up")
          e.kind = K::KeyUp;
        else
          p.fail("unknown key action \"" + *action + "\" (expected down or up)");
      }
    } else if (*what == "axis") {
      e.kind = K::GamepadAxis;
      auto name = p.word("axis name");
      if (name && !isAxisName(*name))
        p.fail("unknown axis \"" + *name + "\" (expected Horizontal or Vertical)");
      auto value = p.failure() ? std::nullopt : p.number<float>("axis value");
      if (value && (*value < -1 || *value > 1)) p.fail("axis value must be in [-1, 1]");
      if (value) e.name = *name, e.value = *value;
    } else if (*what == "acceleration") {
      e.kind = K::Acceleration;
      auto x = p.number<float>("X");
      auto y = x ? p.number<float>("Y") : std::nullopt;
      auto z = y ? p.number<float>("Z") : std::nullopt;
      if (z) e.vector = {*x, *y, *z};
    } else {
      return p.error("unknown event \"" + *what +
                     "\" (expected touch, tap, hold, mouse, key, device, axis or acceleration)");
    }
    // The branches above record a failure and fall through to here, so a half-filled step is never
    // stored. A line without a failure must also have no tokens left over.
    if (p.failure() || !p.end()) return p.error(*p.failure());
    script.steps_.push_back(std::move(step));
  }

  // Taps and holds take fingers above every explicit one so they never clash. They stay within the
  // touch id range too, so a recording of this run (which names them as touch ids) reads back.
  int finger = maxExplicitFinger + 1;
  // Fingers go out in file order and are not reused: with touch 7 as the only named id, two taps
  // and a hold get 1000, 1001 and 1002.
  for (size_t i : tapSteps) {
    // A line naming touch 1000000, for instance, leaves no room for even one tap.
    if (finger > kMaxTouchId)
      return Parser(fileName, script.steps_[i].line, {})
          .error("no finger id left for this tap or hold: taps are numbered above touch id " +
                 std::to_string(maxExplicitFinger) + " and must stay within " + std::to_string(kMaxTouchId));
    script.steps_[i].finger = finger++;
  }
  if (usesLeftMouse && script.frameTimes_.empty()) {
    if (finger > kMaxTouchId)
      return Parser(fileName, 0, {})
          .error("no finger id left for the mouse's touch: ids must stay within " +
                 std::to_string(kMaxTouchId));
    // One past the last tap's finger. When this is not reached, mouseFinger_ stays -1 and apply()
    // posts the mouse events alone.
    script.mouseFinger_ = finger;
  }
  return script;
}

// ---- loading -----------------------------------------------------------------

Result<InputScript> InputScript::loadFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec))
    return Error{path + ": cannot open input script: " + std::strerror(ENOENT)};
  // A folder would otherwise read as an empty script and play nothing, silently.
  Result<std::string> text = readTextFile(path, kMaxBytes);
  if (!text) return Error{"input script " + text.error()};
  return parse(text.value(), path);
}

// ---- playback ----------------------------------------------------------------

void InputScript::apply(double unscaledTime, InputSystem& input, const ImageLocator& locateImage) {
  // Fingers put down by an earlier call: a tap lifts on this call, a hold once due; in the order they
  // went down.
  std::vector<Release> lifting = std::move(taps_);
  // The contents of a moved-from vector are unspecified in general; clearing it ensures the next
  // call lifts just the taps put down below.
  taps_.clear();
  const size_t taps = lifting.size();
  while (!holds_.empty() && holds_.top().due <= unscaledTime) {
    lifting.push_back(holds_.top());
    holds_.pop();
  }
  if (lifting.size() > taps) {  // taps are in order already; holds join them where they went down
    // Holds were popped by due time and added after the taps. A hold with seq 3 and a tap with seq
    // 5 must still lift as 3, then 5.
    std::sort(lifting.begin(), lifting.end(),
              [](const Release& a, const Release& b) { return a.seq < b.seq; });
  }
  // Lifting before the new steps are fed keeps each tap down from one call to the next.
  for (const Release& r : lifting) input.touchUp(r.finger);

  // A late call feeds every overdue step at once, in file order. next_ only moves forward, so no
  // step plays twice.
  for (; next_ < steps_.size() && steps_[next_].time <= unscaledTime; ++next_) {
    const Step& s = steps_[next_];
    switch (s.op) {
      case Op::Raw:
        input.post(s.event);
        break;
      case Op::LeftMouse:
        input.post(s.event);
        if (mouseFinger_ < 0) break;
        // mouseTouchHeld_ pairs the touch calls: a repeated down does not press the finger again,
        // and a move or up without a press makes no touch.
        if (s.event.kind == InputEvent::Kind::MouseDown && !mouseTouchHeld_) {
          input.touchDown(mouseFinger_, s.event.position);
          mouseTouchHeld_ = true;
        } else if (s.event.kind == InputEvent::Kind::MouseMove && mouseTouchHeld_) {
          input.touchMove(mouseFinger_, s.event.position);
        } else if (s.event.kind == InputEvent::Kind::MouseUp && mouseTouchHeld_) {
          input.touchUp(mouseFinger_);
          mouseTouchHeld_ = false;
        }
        break;
      case Op::DeviceKey:
        if (s.event.kind == InputEvent::Kind::KeyDown)
          input.deviceKeyDown(s.event.name);
        else
          input.deviceKeyUp(s.event.name);
        break;
      case Op::TapAt:
        input.touchDown(s.finger, s.event.position);
        taps_.push_back({s.finger, 0, downs_++});
        break;
      case Op::TapImage:
      case Op::HoldImage: {
        const std::string& image = images_[static_cast<size_t>(s.image)];
        // An empty locator counts as an image not found, because calling an empty std::function
        // throws.
        std::optional<Rect> rect = locateImage ? locateImage(image) : std::nullopt;
        if (!rect) {
          // The step is used up all the same and is not tried again on a later frame. No finger
          // went down, so nothing is queued to lift.
          Debug::LogError("input script " + fileName_ + ":" + std::to_string(s.line) +
                          ": no active screen image \"" + image + "\"");
          break;
        }
        input.touchDown(s.finger, rect->center());
        if (s.op == Op::TapImage)
          taps_.push_back({s.finger, 0, downs_++});
        else
          holds_.push({s.finger, s.time + s.seconds, downs_++});
        break;
      }
    }
  }
}

// Has its own cursor, so finished() can be true while frame times are still left.
std::optional<double> InputScript::nextFrameTime() {
  if (nextFrame_ >= frameTimes_.size()) return std::nullopt;
  return frameTimes_[nextFrame_++];
}

}  // namespace engine
