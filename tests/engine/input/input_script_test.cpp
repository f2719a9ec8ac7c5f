/*
 * Runs input scripts from text to visible input: parse checks the lines, apply posts the events
 * that are due into an InputSystem, and update turns them into the state read through Input. The
 * parse tests look at error texts or at the events an observer receives. The play tests share one
 * system and one table of image rectangles per test, and step through chosen times with a helper
 * that calls apply before update. That order matters, because an event posted after update would
 * show one frame late.
 */
#include "input/input_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/debug.h"
#include "input/input_recorder.h"
#include "input_test_util.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using P = TouchPhase;

// A failed parse is recorded as a test failure and replaced by an empty script, so the caller can
// go on without reading the value of a failed result. The name ok.txt comes back in the messages
// logged during play.
InputScript parseOk(std::string_view text) {
  auto r = InputScript::parse(text, "ok.txt");
  EXPECT_TRUE(r.ok()) << r.error();
  return r.ok() ? std::move(r).value() : InputScript::parse("", "empty").value();
}

// One rejected script. The line number counts from 1 and includes blank and comment lines, so "\n#
// fine\nat 1 wave" fails at 3. The reason is matched as a substring, so a case may give only the
// start of a message.
struct BadLine {
  const char* text;
  int line;
  const char* reason;
};

TEST(InputScriptParseTest, BadLinesNameFileLineAndReason) {
  const BadLine cases[] = {
      {"jump 1", 1, "unknown verb \"jump\""},
      {"\n# fine\nat 1 wave", 3, "unknown event \"wave\""},
      {"at", 1, "missing time"},
      {"at x touch 1 up", 1, "bad number \"x\" for time"},
      {"at 1e999 touch 1 up", 1, "bad number \"1e999\" for time"},
      {"at nan touch 1 up", 1, "bad number \"nan\" for time"},
      {"at -1 touch 1 up", 1, "time must not be negative"},
      {"at 2 touch 1 up\nat 1 touch 1 up", 2, "time 1 is earlier than the previous line's 2"},
      {"at 0.30000000000000004 key A up\nat 0.3 key A up", 2,
       "time 0.3 is earlier than the previous line's 0.30000000000000004"},
      {"at 1 touch", 1, "missing touch id"},
      {"at 1 touch 1.5 up", 1, "bad number \"1.5\" for touch id"},
      // Taps are numbered above the highest named id: INT_MAX would overflow them.
      {"at 1 tap 1 1\nat 1 touch 2147483647 down 1 1", 2, "touch id 2147483647 out of range 0..1000000"},
      {"at 1 touch 1000001 up", 1, "touch id 1000001 out of range"},
      {"at 1 touch -1 up", 1, "touch id -1 out of range"},
      {"at 1 touch 99999999999 up", 1, "bad number \"99999999999\" for touch id"},
      // The taps' fingers must stay in range as well: a recording names them as touch ids.
      {"at 1 touch 999999 up\nat 2 tap 1 1\nat 3 hold \"x\" 1", 3, "no finger id left for this tap or hold"},
      {"at 1 touch 1 down 3", 1, "missing Y"},
      {"at 1 touch 1 down 3 4 5", 1, "extra field \"5\""},
      {"at 1 touch 1 up 3", 1, "extra field \"3\""},
      {"at 1 touch 1 lift", 1, "unknown touch action \"lift\""},
      {"at 1 tap 3", 1, "missing Y"},
      {"at 1 tap \"Play", 1, "unterminated quote"},
      {"at 1 tap \"\"", 1, "image name is empty"},
      {"at 1 tap \"Play\"x", 1, "no space after the closing quote"},
      {"at 1 hold Play 2", 1, "image name must be in double quotes"},
      {"at 1 hold \"Play\"", 1, "missing seconds"},
      {"at 1 hold \"Play\" -2", 1, "hold seconds must not be negative"},
      {"at 1 mouse click 1 2", 1, "unknown mouse action \"click\""},
      {"at 1 mouse 9 down 1 2", 1, "mouse button 9 out of range 0..7"},
      {"at 1 mouse 1 move 1 2", 1, "mouse move takes no button"},
      {"at 1 key Hyper down", 1, "unknown key name \"Hyper\""},
      {"at 1 key Space press", 1, "unknown key action \"press\""},
      {"at 1 axis Sideways 0.5", 1, "unknown axis \"Sideways\""},
      {"at 1 axis Horizontal 2", 1, "axis value must be in [-1, 1]"},
      {"at 1 acceleration 0 1", 1, "missing Z"},
      {"frame", 1, "missing frame time"},
      {"frame 0", 1, "frame time must be positive"},
      {"frame 0.02 0.02", 1, "extra field \"0.02\""},
  };
  for (const auto& c : cases) {
    auto r = InputScript::parse(c.text, "bad.txt");
    SCOPED_TRACE(c.text);
    ASSERT_FALSE(r.ok());
    EXPECT_THAT(r.error(), HasSubstr("bad.txt:" + std::to_string(c.line) + ": "));
    EXPECT_THAT(r.error(), HasSubstr(c.reason));
  }
}

TEST(InputScriptParseTest, AcceptsTheWholeVocabulary) {
  auto script = parseOk(R"(# a comment line

at 0 touch 1 down 10 20   # trailing comment
at 0.5 touch 1 move 11.5 -2e1
at 0.5 touch 1 up
at 1 touch 2 down 0 0
at 1 touch 2 cancel
at 1 tap 5 6
at 1 tap "Menu/Play button #2"
at 1 hold "throttle" 0.25
at 2 mouse down 1 2
at 2 mouse move 3 4
at 2 mouse up 3 4
at 2 mouse 1 down 3 4
at 2 key space down
at 2 key SPACE up
at 3 axis Vertical -0.5
at 3 acceleration 0 -1 0
frame 0.016
frame 0.017
)");
  EXPECT_EQ(script.frameCount(), 2u);

  // Formats events with the time fixed at 0, so the expected strings depend only on their order
  // and content.
  struct Collector : InputEventObserver {
    std::vector<std::string> seen;
    void onInputEvent(const InputEvent& e) override { seen.push_back(formatInputEvent(0, e)); }
  } collector;
  InputSystem sys;
  sys.setObserver(&collector);
  // Time 3 makes every line due in one call. The highest named finger is 2, so the two taps and
  // the hold get 1000, 1001 and 1002. Image targets become centres: Rect(0, 0, 8, 4) gives 4 2 and
  // Rect(10, 10, 2, 2) gives 11 11. The lifts of those three fingers are missing from the list
  // because they wait for a later apply.
  script.apply(3, sys, [](std::string_view name) -> std::optional<Rect> {
    return name == "Menu/Play button #2" ? Rect(0, 0, 8, 4) : Rect(10, 10, 2, 2);
  });
  sys.update();
  EXPECT_THAT(
      collector.seen,
      ElementsAre("at 0 touch 1 down 10 20", "at 0 touch 1 move 11.5 -20", "at 0 touch 1 up",
                  "at 0 touch 2 down 0 0", "at 0 touch 2 cancel", "at 0 touch 1000 down 5 6",
                  "at 0 touch 1001 down 4 2", "at 0 touch 1002 down 11 11", "at 0 mouse down 1 2",
                  "at 0 mouse move 3 4", "at 0 mouse up 3 4", "at 0 mouse 1 down 3 4", "at 0 key Space down",
                  "at 0 key Space up", "at 0 axis Vertical -0.5", "at 0 acceleration 0 -1 0"));
}

// A bad line's words are shown escaped: what follows a NUL byte stays in the message.
TEST(InputScriptParseTest, BadWordsAreShownEscaped) {
  // The length must be given: built from the bare literal, the string would end at the NUL byte.
  // The 22 bytes are 11 up to "Up", the NUL, "Down", a space, "down" and the newline.
  auto r = InputScript::parse(std::string("at 0 key Up\0Down down\n", 22), "nul.input");
  ASSERT_FALSE(r.ok());
  EXPECT_THAT(r.error(), HasSubstr("nul.input:1: unknown key name \"Up\\x00Down\""));
}

// Editors that start a UTF-8 file with a byte-order mark make scripts like any other.
TEST(InputScriptParseTest, ALeadingByteOrderMarkIsNoPartOfTheFirstLine) {
  // The literal is split after the mark because "a" is a hex digit, and "\xBFat" would be read as
  // one longer escape.
  auto script = parseOk(
      "\xEF\xBB\xBF"
      "at 0 key Up down\nframe 0.02\n");
  EXPECT_EQ(script.eventCount(), 1u);
  EXPECT_EQ(script.frameCount(), 1u);
  auto inner = InputScript::parse(
      "at 0 key Up down\n\xEF\xBB\xBF"
      "at 1 key Up up\n",
      "bom.input");
  ASSERT_FALSE(inner.ok()) << "only at the start";
  EXPECT_THAT(inner.error(), HasSubstr("bom.input:2: unknown verb"));
}

TEST(InputScriptParseTest, LoadFileRefusesWhatIsNotAScriptFile) {
  // The process id in the folder name keeps test runs going on at the same time out of each
  // other's files.
  const auto dir =
      std::filesystem::temp_directory_path() / ("input_script_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "folder.input");
  {
    // The inner block closes the stream, so the file has its full size on disk before loadFile
    // looks at it.
    std::ofstream big(dir / "big.input", std::ios::binary);
    big.seekp(static_cast<std::streamoff>(InputScript::kMaxBytes));
    big.put('\n');  // one byte past the limit, sparse
  }
  ASSERT_EQ(::mkfifo((dir / "pipe.input").c_str(), 0600), 0);
  const std::pair<std::string, std::string> cases[] = {
      {"/nonexistent/dir/run.input", "/nonexistent/dir/run.input: cannot open input script"},
      // A folder opens as a stream that reads nothing: it used to play as an empty script.
      {(dir / "folder.input").string(), "folder.input: is a folder"},
      {(dir / "big.input").string(), "big.input: larger than the limit of 67108864 bytes"},
      // A pipe would block the start until something wrote to it.
      {(dir / "pipe.input").string(), "pipe.input: is not a regular file"},
  };
  for (const auto& [path, error] : cases) {
    auto r = InputScript::loadFile(path);
    ASSERT_FALSE(r.ok()) << path;
    EXPECT_THAT(r.error(), HasSubstr(error));
  }
  std::filesystem::remove_all(dir);
}

class InputScriptPlayTest : public InputFixture {
 protected:
  // The locator captures the fixture and searches rects when it is called, so a rectangle changed
  // between two frames is seen by the next apply. An unknown name gives nullopt, which the script
  // reports as a missing image.
  ImageLocator images() {
    return [this](std::string_view name) -> std::optional<Rect> {
      auto it = rects.find(std::string(name));
      if (it == rects.end()) return std::nullopt;
      return it->second;
    };
  }
  // One frame at unscaled time t.
  void frame(InputScript& s, double t) {
    // Apply has to come first: it only posts events, and update is what makes them visible in this
    // frame.
    s.apply(t, input, images());
    input.update();
  }
  std::map<std::string, Rect> rects;
};

// An event is due once the frame time equals or passes its own: 0.05 plays nothing and 0.1 plays
// both lines marked 0.1. The jump to 0.6 covers the move at 0.3 and the lift at 0.5, so the ended
// touch still carries the delta 20 - 10 = 10.
TEST_F(InputScriptPlayTest, EventsPlayWhenTheirTimeIsReachedAndOnlyOnce) {
  auto s = parseOk(
      "at 0.1 touch 4 down 10 10\nat 0.1 key Left down\nat 0.3 touch 4 move 20 10\nat 0.5 touch 4 up");
  frame(s, 0.05);
  EXPECT_THAT(Input::touches(), IsEmpty());
  frame(s, 0.1);
  EXPECT_THAT(Input::touches(), ElementsAre(touchAt(4, 10, 10, P::Began)));
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1);
  frame(s, 0.2);
  EXPECT_THAT(Input::touches(), ElementsAre(touchAt(4, 10, 10, P::Stationary)));
  frame(s, 0.6);  // a long frame takes both the move and the lift
  EXPECT_THAT(Input::touches(), ElementsAre(touchAt(4, 20, 10, P::Ended, 10, 0)));
  EXPECT_TRUE(s.finished());
  frame(s, 0.7);
  EXPECT_THAT(Input::touches(), IsEmpty());
}

// The lift depends on a further call to apply and not on the clock, so the press is visible for a
// frame even when time stands still. Until that lift is posted the script does not count as
// finished.
TEST_F(InputScriptPlayTest, TapLiftsOnTheNextFrameWhateverTheTime) {
  auto s = parseOk("at 1 tap 30 40");
  frame(s, 1.0);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, P::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, InputScript::kFirstTapFinger);
  EXPECT_TRUE(Input::pointerDown());
  EXPECT_FALSE(s.finished());
  frame(s, 1.0);  // a frame of zero length still lifts it
  EXPECT_THAT(Input::touches(), ElementsAre(touchAt(InputScript::kFirstTapFinger, 30, 40, P::Ended)));
  EXPECT_TRUE(s.finished());
}

// The rectangle is looked up when the tap plays, not at parse time or on earlier frames. The
// centre is 200 + 40 / 2 = 220 and 60 + 20 / 2 = 70; the old place would have given (120, 60).
TEST_F(InputScriptPlayTest, TapOnImageHitsTheCentreOfItsRectangleAtThatMoment) {
  rects["Menu/Play button"] = Rect(100, 50, 40, 20);
  auto s = parseOk("at 0.5 tap \"Menu/Play button\"");
  frame(s, 0.2);
  rects["Menu/Play button"] = Rect(200, 60, 40, 20);  // it moved before the tap
  frame(s, 0.5);
  EXPECT_TRUE(Input::pointerDown());
  EXPECT_EQ(Input::pointerPosition(), Vector2(220, 70));
}

// The message names the script line of the tap, here 2. The touch due at the same time still goes
// down, and the second frame shows that the failed tap is not tried again. No finger went down for
// it, so nothing is left to lift and the script can finish.
TEST_F(InputScriptPlayTest, MissingImageLogsOneErrorAndPlayGoesOn) {
  auto s = parseOk("at 0 key A down\nat 1 tap \"Ghost\"\nat 1 touch 3 down 1 1");
  frame(s, 1.0);
  EXPECT_EQ(Debug::Count("input script ok.txt:2: no active screen image \"Ghost\""), 1);
  EXPECT_THAT(Input::touches(), ElementsAre(touchAt(3, 1, 1, P::Began)));
  frame(s, 2.0);
  EXPECT_EQ(Debug::Count("input script ok.txt:2: no active screen image \"Ghost\""), 1);
  EXPECT_TRUE(s.finished());
}

TEST_F(InputScriptPlayTest, HoldStaysDownForItsSeconds) {
  rects["throttle"] = Rect(0, 0, 10, 10);
  auto s = parseOk("at 1 hold \"throttle\" 0.5");
  frame(s, 1.0);
  EXPECT_EQ(Input::GetTouch(0).phase, P::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(5, 5));
  frame(s, 1.25);
  EXPECT_EQ(Input::GetTouch(0).phase, P::Stationary);
  frame(s, 1.4999);
  EXPECT_EQ(Input::GetTouch(0).phase, P::Stationary);
  frame(s, 1.5);
  EXPECT_EQ(Input::GetTouch(0).phase, P::Ended);
  frame(s, 1.6);
  EXPECT_THAT(Input::touches(), IsEmpty());
}

// Fingers due in one frame lift in the order they went down, whichever was due first.
TEST_F(InputScriptPlayTest, FingersDueTogetherLiftInTheOrderTheyWentDown) {
  rects["a"] = Rect(0, 0, 2, 2);
  rects["b"] = Rect(4, 0, 2, 2);
  // Hold "a" is due at 0.95 and hold "b" at 0.5 + 0.3 = 0.8, while the tap is due on the next
  // frame. All three have come due by time 1, and "a" lifts first because it went down first,
  // although "b" was due earlier.
  auto s = parseOk("at 0 hold \"a\" 0.95\nat 0.5 hold \"b\" 0.3\nat 0.5 tap 7 7\n");
  struct Collector : InputEventObserver {
    std::vector<std::string> seen;
    void onInputEvent(const InputEvent& e) override { seen.push_back(formatInputEvent(0, e)); }
  } lifts;
  frame(s, 0);
  frame(s, 0.5);
  // Attached only now, so the three presses are not collected and the list holds nothing but
  // lifts.
  input.setObserver(&lifts);
  frame(s, 1);
  EXPECT_THAT(lifts.seen, ElementsAre("at 0 touch 1000 up", "at 0 touch 1001 up", "at 0 touch 1002 up"));
  EXPECT_TRUE(s.finished());
  // The observer is a local that is destroyed before the fixture's input system, so the system
  // must not keep its pointer.
  input.setObserver(nullptr);
}

// The hold is already over when it goes down, yet the lift waits for the next apply, so code under
// test gets a frame with the press.
TEST_F(InputScriptPlayTest, ZeroSecondHoldStillLastsAFrame) {
  rects["b"] = Rect(0, 0, 2, 2);
  auto s = parseOk("at 0 hold \"b\" 0");
  frame(s, 10.0);
  EXPECT_EQ(Input::GetTouch(0).phase, P::Began);
  frame(s, 10.0);
  EXPECT_EQ(Input::GetTouch(0).phase, P::Ended);
}

// The whole script decides where tap ids start: 1002 is named after the taps, yet they get 1003
// and 1004. Numbering from 1000 would have put the first tap on a finger already down.
TEST_F(InputScriptPlayTest, TapFingersNeverClashWithExplicitOnes) {
  auto s = parseOk("at 0 touch 1000 down 1 1\nat 0 tap 2 2\nat 0 tap 3 3\nat 0 touch 1002 down 4 4");
  frame(s, 0);
  std::vector<int> ids;
  for (const Touch& t : Input::touches()) ids.push_back(t.fingerId);
  EXPECT_THAT(ids, ElementsAre(1000, 1003, 1004, 1002));
}

// The left button presses what a touch presses, with a finger above the taps'; other buttons and a
// recording (whose touches were recorded with it) do not touch.
TEST_F(InputScriptPlayTest, TheLeftMouseButtonIsAlsoATouchExceptInARecording) {
  auto s = parseOk(
      "at 0 tap 1 1\nat 1 mouse down 10 20\nat 2 mouse move 30 40\nat 3 mouse up 30 40\n"
      "at 4 mouse 1 down 5 5\nat 4 mouse move 6 6");
  // The script's single tap takes the first tap id, so the finger standing in for the mouse gets
  // the next one.
  const int finger = InputScript::kFirstTapFinger + 1;
  frame(s, 0);
  // Lifts the tap a frame early, so that it has left the touch list by time 1 and only the mouse's
  // finger remains.
  frame(s, 0.5);
  frame(s, 1);
  EXPECT_THAT(Input::touches(), ElementsAre(touchAt(finger, 10, 20, P::Began)));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  frame(s, 2);
  EXPECT_THAT(Input::touches(), ElementsAre(touchAt(finger, 30, 40, P::Moved, 20, 20)));
  frame(s, 3);
  EXPECT_THAT(Input::touches(), ElementsAre(touchAt(finger, 30, 40, P::Ended)));
  frame(s, 4);
  EXPECT_THAT(Input::touches(), IsEmpty()) << "the right button and a free move touch nothing";

  // A "frame" line is what marks the script as a recording. The button press still reaches the
  // mouse state, but no finger is added, which would double the touch recorded beside it.
  auto rec = parseOk("frame 0.5\nat 1 mouse down 10 20\nat 2 mouse up 10 20");
  frame(rec, 1);
  EXPECT_THAT(Input::touches(), IsEmpty());
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

// Frame times are a queue of their own, unaffected by the "at" line between them. Exact equality
// is intended: a replay needs the same doubles, not near ones. Once the queue is empty, further
// calls keep giving nullopt.
TEST(InputScriptFrameTest, FrameTimesAreConsumedInOrder) {
  auto s = parseOk("frame 0.02\nat 0 key A down\nframe 0.0166666666666666678");
  EXPECT_EQ(s.nextFrameTime(), 0.02);
  EXPECT_EQ(s.nextFrameTime(), 0.0166666666666666678);
  EXPECT_EQ(s.nextFrameTime(), std::nullopt);
  EXPECT_EQ(s.nextFrameTime(), std::nullopt);
}

}  // namespace
}  // namespace engine
