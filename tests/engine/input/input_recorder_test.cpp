/*
 * Checks that recorded input, played back, gives a game exactly the same input state on every
 * frame. A recorder watches an InputSystem and writes its events and frame times to a temporary
 * file; the file is then loaded as a script and applied to a second, fresh system, and the two
 * sequences of snapshots are compared. Within a frame the order matters: the recorder is told of
 * the frame first, then events arrive, then update() runs, and only then is the state read. The
 * recording has to be closed before it is replayed. Further tests cover exact number output, files
 * that can't be created or written, and a clock that stands still.
 */
#include "input/input_recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/debug.h"
#include "input/input_script.h"
#include "input_test_util.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// Everything a game could read from the input in one frame.
struct FrameState {
  std::vector<Touch> touches;
  std::vector<bool> flags;  // mouse buttons, pointer, keys: down, held, up
  Vector2 mouse, pointer;
  float horizontal = 0, vertical = 0;
  Vector3 acceleration;
  // Floats are compared exactly, without a tolerance, so a recording that lost even the last digit
  // of a position would show up.
  bool operator==(const FrameState&) const = default;
};

// Call after update(), which settles the frame's state. The flags are always pushed in the same
// order, 24 in all: three for each of 3 mouse buttons, the pointer and 4 keys.
FrameState capture(InputSystem& in) {
  FrameState s;
  s.touches = in.touches();
  for (int b = 0; b < 3; ++b)
    s.flags.insert(s.flags.end(), {in.getMouseButtonDown(b), in.getMouseButton(b), in.getMouseButtonUp(b)});
  s.flags.insert(s.flags.end(), {in.pointerDown(), in.pointerHeld(), in.pointerUp()});
  for (const char* k : {"Space", "Left", "W", "F5"})
    s.flags.insert(s.flags.end(), {in.getKeyDown(k), in.getKey(k), in.getKeyUp(k)});
  s.mouse = in.mousePosition();
  s.pointer = in.pointerPosition();
  s.horizontal = in.getAxis("Horizontal");
  s.vertical = in.getAxis("Vertical");
  s.acceleration = in.acceleration();
  return s;
}

// The process id in the name keeps parallel test processes from sharing a recording.
std::string tempPath(const char* name) {
  return (std::filesystem::temp_directory_path() /
          (std::string("stuntbike_") + name + "_" + std::to_string(::getpid()) + ".input"))
      .string();
}

class InputRecorderTest : public InputFixture {
 protected:
  void TearDown() override {
    // Does nothing harmful for tests that never created the file, as the result is ignored.
    std::remove(path.c_str());
    InputFixture::TearDown();
  }
  // Replays the recording at `path` into a fresh system, frame by frame.
  std::vector<FrameState> replay(const ImageLocator& images = {}) {
    auto script = InputScript::loadFile(path);
    EXPECT_TRUE(script.ok()) << script.error();
    // EXPECT doesn't stop the function, so a failed load returns an empty list here before the
    // script is used.
    if (!script.ok()) return {};
    InputSystem again;
    std::vector<FrameState> frames;
    double t = 0;
    // The recording supplies its own frame times, and the loop ends when they run out. The clock
    // is summed just as it was while recording, so each event falls due in the same frame, down to
    // the last bit.
    while (auto dt = script->nextFrameTime()) {
      t += *dt;
      script->apply(t, again, images);
      again.update();
      frames.push_back(capture(again));
    }
    EXPECT_TRUE(script->finished());
    return frames;
  }
  std::string path = tempPath("rec");
};

TEST_F(InputRecorderTest, ReplayGivesTheSameStateEveryFrame) {
  InputRecorder rec;
  ASSERT_TRUE(rec.open(path).ok());
  input.setObserver(&rec);

  // Awkward frame times and positions that print long, and bursts of events
  // that must be spread over frames.
  const double dts[] = {0.1 / 3, 0.017, 1e-3 + 1e-17, 0.0333333333333333, 0.25, 0.001953125, 0.02};
  // One burst per frame, several of them with a press and release of the same touch, key or
  // button. The last is empty, so that anything held over from the frame before can still come
  // out.
  std::vector<std::function<void()>> events = {
      [&] {
        input.touchDown(0, {100.0f / 3, 7.1f});
        input.mouseMove({0.1f, 0.2f});
      },
      [&] {
        input.touchDown(1, {1e-7f, 719.99994f});
        input.touchMove(0, {34.5f, 7.1f});
        input.keyDown("Space");
        input.keyUp("Space");
      },
      [&] {
        input.touchUp(1);
        input.touchMove(0, {35.5f, 8});
        input.mouseDown(0, {12.3456789f, 9});
        input.mouseUp(0, {13, 9});
        input.setGamepadAxis("Horizontal", 0.123456789f);
      },
      [&] {
        input.touchDown(2, {5, 5});
        input.touchUp(2);
        input.keyDown("Left");
        input.keyDown("w");
        input.setAcceleration({0.01f, -0.98f, 0.3333333f});
      },
      [&] {
        input.touchCancel(0);
        input.touchDown(0, {640, 360});
        input.mouseDown(1, {1, 1});
        input.keyUp("Left");
        input.keyDown("Left");
      },
      [&] {
        input.touchUp(0);
        input.mouseUp(1, {2, 2});
        input.keyUp("W");
        input.keyDown("F5");
      },
      [&] {},
  };
  std::vector<FrameState> live;
  double t = 0;
  for (size_t i = 0; i < std::size(dts); ++i) {
    t += dts[i];
    // Comes before the events so that they are recorded under this frame and its time.
    rec.beginFrame(dts[i], t);
    events[i]();
    input.update();
    live.push_back(capture(input));
  }
  // Closing reports any write error and completes the file, which replay() then opens by name.
  ASSERT_TRUE(rec.close().ok());

  std::vector<FrameState> replayed = replay();
  ASSERT_EQ(replayed.size(), live.size());
  for (size_t i = 0; i < live.size(); ++i) EXPECT_EQ(replayed[i], live[i]) << "frame " << i;
  // Guards against an empty success: two runs that both saw no touches would also compare equal.
  EXPECT_GT(live[2].touches.size(), 0u);
}

// The script names images, and the locator turns them into screen positions while recording. The
// file then holds plain positions, so replay() can be called without a locator.
TEST_F(InputRecorderTest, RecordingAScriptedRunNeedsNoImagesToReplay) {
  auto script =
      InputScript::parse("at 0.05 tap \"Go\"\nat 0.05 hold \"Gas\" 0.1\nat 0.1 key D down", "s.txt");
  ASSERT_TRUE(script.ok()) << script.error();
  ImageLocator images = [](std::string_view name) -> std::optional<Rect> {
    if (name == "Go") return Rect(10.1f, 20.2f, 33.3f, 44.4f);
    if (name == "Gas") return Rect(1, 1, 3, 3);
    return std::nullopt;
  };
  InputRecorder rec;
  ASSERT_TRUE(rec.open(path).ok());
  input.setObserver(&rec);
  std::vector<FrameState> live;
  double t = 0;
  // 12 frames make 0.2 s, enough for the tap at 0.05 s, the hold that ends at 0.15 s and the key
  // at 0.1 s.
  for (int i = 0; i < 12; ++i) {
    t += 1.0 / 60;
    rec.beginFrame(1.0 / 60, t);
    script->apply(t, input, images);
    input.update();
    live.push_back(capture(input));
  }
  ASSERT_TRUE(rec.close().ok());
  EXPECT_EQ(replay(), live);
}

TEST_F(InputRecorderTest, LinesReadBackBitIdentical) {
  InputEvent e;
  e.kind = InputEvent::Kind::TouchMove;
  e.id = 12;
  // The second value is the lowest finite float, the far end of what has to survive printing.
  e.position = {0.1f, -3.4028235e38f};
  // As doubles, 0.1 + 0.2 isn't 0.3 but slightly more, and the printed time must keep that
  // difference.
  std::string line = formatInputEvent(0.1 + 0.2, e);
  EXPECT_EQ(line, "at 0.30000000000000004 touch 12 move 0.1 -3.4028235e+38");
  auto s = InputScript::parse(line, "x");
  ASSERT_TRUE(s.ok()) << s.error();
  InputSystem sys;
  // If the time had been rounded to 0.3 in the text, the event would be due in this call.
  s->apply(0.3, sys, {});
  sys.update();
  EXPECT_EQ(sys.touches().size(), 0u) << "0.3 is before 0.1 + 0.2";
}

TEST_F(InputRecorderTest, OpenFailureIsReported) {
  InputRecorder rec;
  auto r = rec.open("/nonexistent/dir/x.input");
  ASSERT_FALSE(r.ok());
  EXPECT_THAT(r.error(), HasSubstr("/nonexistent/dir/x.input: cannot create input recording"));
  EXPECT_FALSE(rec.isOpen());
}

TEST_F(InputRecorderTest, WriteFailureIsNotReportedAsSuccess) {
  // On Linux this device can be opened, but each write fails as if the disk were full. Other
  // systems may lack it.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  InputRecorder rec;
  ASSERT_TRUE(rec.open("/dev/full").ok());
  rec.beginFrame(0.02, 0.02);
  // Output may still be buffered until now, so close() is the last chance to learn of a failed
  // write, and its result must not be ignored.
  auto r = rec.close();
  ASSERT_FALSE(r.ok());
  EXPECT_THAT(r.error(), HasSubstr("/dev/full: cannot write input recording"));
}

TEST_F(InputRecorderTest, FrameThatDoesNotAdvanceTheClockIsFlagged) {
  InputRecorder rec;
  ASSERT_TRUE(rec.open(path).ok());
  rec.beginFrame(0.02, 0.02);
  // The frame claims 0.02 s, yet the clock is still at 0.02, so it is flagged. The next one claims
  // 0 s and agrees with the unmoved clock, so it isn't, which gives a count of 1.
  rec.beginFrame(0.02, 0.02);
  rec.beginFrame(0, 0.02);
  ASSERT_TRUE(rec.close().ok());
  int flagged = 0;
  for (const auto& l : Debug::Lines())
    flagged += l.text.find("does not advance the clock") != std::string::npos;
  EXPECT_EQ(flagged, 1);
}

}  // namespace
}  // namespace engine
