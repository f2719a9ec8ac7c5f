// The saved-ride formats: a replay file and a ghost read back what was written, refuse damaged
// files with the line or the part that is wrong, and the texts the screens show.

#include "game/bests/replay_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/random.h"
#include "engine/resources.h"
#include "engine/scoped_context.h"
#include "game/bests/ghost_track.h"
#include "game/bests/ride_log.h"

namespace {

// Builds a ride whose fields are mostly distinct, so that mixed-up fields show when it is read
// back. It reseeds the shared random generator, so the caller needs a ScopedContext alive first.
// The refusal tests search the formatted text for these exact values, so changing one here means
// changing their patterns too.
ReplayFile sample() {
  ReplayFile r;
  r.level = "TraxLevel-6";
  r.bike = "Playerbike3";
  // The leading zero matters: the hash is written as 16 hex digits, and a shorter one is refused
  // on reading.
  r.levelHash = 0x0123456789abcdefull;
  r.bikeHash = 42;
  r.buildHash = ~0ull;
  r.screenWidth = 1024;
  r.screenHeight = 768;
  // The long fractions only survive if the writer prints enough digits to restore the same double;
  // shorter output would fail the exact comparisons.
  r.clocks = {37.123456789012345, 41.9, 0.013333333333333, 1856, 2514, 0};
  engine::Random::InitState(7);
  // One draw is thrown away so that the saved state is that of a generator in use, not one freshly
  // seeded.
  engine::Random::value();
  r.randomState = engine::Random::SaveState();
  r.canMovePend = true;
  r.startingAudio = true;
  r.savePoint2 = true;
  r.solverIterations = 9;
  r.maximumDeltaTime = 0.25;
  r.finishSeconds = 19.066666666666663;
  r.input = "frame 0.016666666666666666\nat 0.5 key Up down\n";
  return r;
}

TEST(ReplayFileFormat, ReadsBackEverythingItWrote) {
  enginetest::ScopedContext context;  // the random state lives in the run's context
  const ReplayFile a = sample();
  auto b = ReplayFile::parse(a.format(), "ride.replay");
  ASSERT_TRUE(b) << b.error();
  EXPECT_EQ(b->level, a.level);
  EXPECT_EQ(b->bike, a.bike);
  EXPECT_EQ(b->levelHash, a.levelHash);
  EXPECT_EQ(b->bikeHash, a.bikeHash);
  EXPECT_EQ(b->buildHash, a.buildHash);
  EXPECT_EQ(b->screenWidth, 1024);
  EXPECT_EQ(b->screenHeight, 768);
  EXPECT_EQ(b->clocks.time, a.clocks.time);  // exact: the ride depends on every bit
  EXPECT_EQ(b->clocks.unscaledTime, a.clocks.unscaledTime);
  EXPECT_EQ(b->clocks.accumulator, a.clocks.accumulator);
  EXPECT_EQ(b->clocks.fixedSteps, a.clocks.fixedSteps);
  EXPECT_EQ(b->clocks.timeScale, 0);
  EXPECT_EQ(b->randomState, a.randomState);
  EXPECT_TRUE(b->canMovePend);
  EXPECT_FALSE(b->helpDisplayed);
  EXPECT_TRUE(b->startingAudio);
  EXPECT_FALSE(b->gamePause);
  EXPECT_FALSE(b->savePoint1);
  EXPECT_TRUE(b->savePoint2);
  EXPECT_EQ(b->solverIterations, 9);
  EXPECT_EQ(b->maximumDeltaTime, 0.25);
  EXPECT_EQ(b->finishSeconds, a.finishSeconds);
  EXPECT_EQ(b->input, a.input);
  // The random state read back repeats the draws that followed it.
  const float next = engine::Random::value();
  // Reseeding moves the generator elsewhere, so the matching draw below can only come from the
  // restored state. The value it is compared with was the first draw after sample() saved that
  // state.
  engine::Random::InitState(99);
  ASSERT_TRUE(engine::Random::RestoreState(b->randomState));
  EXPECT_EQ(engine::Random::value(), next);
  EXPECT_FALSE(engine::Random::RestoreState("1 2 3"));
}

TEST(ReplayFileFormat, RefusesDamagedFilesNamingTheLine) {
  enginetest::ScopedContext context;  // the random state lives in the run's context
  const std::string good = sample().format();
  // Changes the first occurrence only. A pattern that is not in the file fails the test by name;
  // without that check the undamaged text would go through and the failure would seem to be the
  // parser's.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    EXPECT_NE(s.find(from), std::string::npos) << from;
    if (s.find(from) != std::string::npos) s.replace(s.find(from), from.size(), to);
    return s;
  };
  // The message is matched as a part of the error, so a case may give the file name and line or
  // only the wording that matters.
  struct Case {
    std::string text, message;
  };
  const Case cases[] = {
      {"frame 0.1\n", "ride.replay:1: not a stuntbike replay"},
      {replaced("#! bike Playerbike3", "#! wheel 3"), "ride.replay:3: unknown field \"wheel\""},
      {replaced("#! bike Playerbike3", "#! level TraxLevel-2"), "ride.replay:3: field \"level\" given twice"},
      {replaced("#! screen 1024 768", "#! screen 1024"), "ride.replay:7: bad value for \"screen\""},
      {replaced("#! statics 1 0 1 0 0 1", "#! statics 1 0 1 0 0 2"), "bad value for \"statics\""},
      {replaced("#! level TraxLevel-6", "#! level MenuNew"), "\"MenuNew\" is not a level"},
      {good.substr(0, good.find("#! finish")), "the field \"finish\" is missing"},
      // Hostile values: each would hang, overflow, reach outside the data or swamp the machine.
      {replaced("# stuntbike replay 1:", "# stuntbike replay 10:"),
       "ride.replay:1: replay format version \"10\""},
      {replaced("0.013333333333333 1856", "inf 1856"), "ride.replay:8: bad value for \"clocks\""},
      {replaced("0.013333333333333 1856", "1000000 1856"), "ride.replay:8: bad value for \"clocks\""},
      {replaced(" 1856 ", " 9223372036854775807 "), "ride.replay:8: bad value for \"clocks\""},
      {replaced(" 41.9 ", " nan "), "ride.replay:8: bad value for \"clocks\""},
      {replaced("#! screen 1024 768", "#! screen 16384 16384"), "ride.replay:7: bad value for \"screen\""},
      {replaced("#! screen 1024 768", "#! screen 4294968576 720"), "ride.replay:7: bad value for \"screen\""},
      {replaced("#! bike Playerbike3", "#! bike ../settings"), "ride.replay:3: bad value for \"bike\""},
      {replaced("#! level TraxLevel-6", "#! level /etc/TraxLevel-6"),
       "ride.replay:2: bad value for \"level\""},
      {replaced("#! levelHash 0123456789abcdef", "#! levelHash 123"),
       "ride.replay:4: bad value for \"levelHash\""},
      {replaced("#! physics 9 0.25", "#! physics 9 0"), "ride.replay:10: bad value for \"physics\""},
      {replaced("#! physics 9 0.25", "#! physics 0 0.25"), "ride.replay:10: bad value for \"physics\""},
      {replaced("#! finish 19.066666666666663", "#! finish -inf"),
       "ride.replay:11: bad value for \"finish\""},
      {replaced("#! random ", "#! random x"), "ride.replay:12: bad value for \"random\""},
      {good.substr(0, good.find("#! random ")) + "#! random 1 2 3\n" + good.substr(good.find("#! inputHash")),
       "ride.replay:12: bad value for \"random\""},
      {replaced("#! bike Playerbike3", std::string("#! bike Player\0bike3", 20)),
       "ride.replay:3: bad value for \"bike\": \"Player\\x00bike3\""},  // shown escaped, not cut
      // A damaged body: refused before it plays, naming the line.
      {replaced("at 0.5 key Up down", "at 0.5 key Uq down"),
       "ride.replay:14: the ride's input from this line on is damaged"},
      {good.substr(0, good.size() - 3), "the file ends inside a line"},
      {good.substr(0, good.find("#! inputHash")) + good.substr(good.find("frame 0.0")) +
           "at 1 key Banana down\n",
       "ride.replay:15: unknown key name \"Banana\""},
  };
  for (const Case& c : cases) {
    auto r = ReplayFile::parse(c.text, "ride.replay");
    // This has to be an ASSERT: the next line reads the error, which is only there when parsing
    // failed.
    ASSERT_FALSE(r) << c.message;
    EXPECT_NE(r.error().find(c.message), std::string::npos) << r.error();
  }
}

// Files written before the body's hash existed still read, and what they hold is checked all the same.
TEST(ReplayFileFormat, AReplayWithoutTheBodysHashStillReads) {
  enginetest::ScopedContext context;
  const std::string good = sample().format();
  const size_t at = good.find("#! inputHash");
  // Cuts the hash line together with its line break, so the body moves up one line and no blank
  // line is left between header and body.
  const std::string old = good.substr(0, at) + good.substr(good.find('\n', at) + 1);
  auto r = ReplayFile::parse(old, "old.replay");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->input, sample().input);
  auto bad = ReplayFile::parse(old + "at 2 key Up sideways\n", "old.replay");
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find("old.replay:15:"), std::string::npos) << bad.error();
}

TEST(GhostTrackFormat, PlaysBackPosesWithinAMillimetreAndBetweenSamples) {
  GhostTrack t;
  t.parts = {"body", "rear wheel"};
  // A turn of 0.6 radians about z, since a quaternion holds the sine and cosine of half the angle.
  const engine::Quaternion turned{0, 0, std::sin(0.3f), std::cos(0.3f)};
  // Each add() is one sample and takes one pose per part, in the order of parts: first the body,
  // then the rear wheel.
  t.add({{{1.2344f, -3.5f, 0}, {0, 0, 0, 1}}, {{0.5f, 0.25f, -0.1f}, turned}});
  t.add({{{2.2344f, -3.0f, 0}, {0, 0, 0, 1}}, {{1.5f, 0.25f, -0.1f}, turned}});
  auto back = GhostTrack::decode(t.encode(), "a.ghost");
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->parts, t.parts);
  ASSERT_EQ(back->samples(), 2u);
  const GhostPose p = back->pose(0, 0);
  // 1.2344 is deliberately not a whole number of millimetres. Rounded to 1.234 it is off by
  // 0.0004, which the tolerance of 0.0006 allows, while an error of a full millimetre would fail.
  EXPECT_NEAR(p.position.x, 1.2344f, 0.0006f);
  // The time is given in steps, not samples, and 2.0 keeps the division from dropping a half step.
  // Halfway between the samples x is (1.2344 + 2.2344) / 2 = 1.7344 and y is (-3.5 - 3.0) / 2 =
  // -3.25.
  const GhostPose mid = back->pose(0, GhostTrack::kStepsPerSample / 2.0);
  EXPECT_NEAR(mid.position.x, 1.7344f, 0.001f);
  EXPECT_NEAR(mid.position.y, -3.25f, 0.001f);
  const GhostPose w = back->pose(1, 0);
  EXPECT_NEAR(w.rotation.z, turned.z, 1e-4f);
  EXPECT_NEAR(w.rotation.w, turned.w, 1e-4f);
  EXPECT_NEAR(back->pose(0, 1000).position.x, 2.2344f, 0.0006f) << "past the end it keeps the last pose";
}

TEST(GhostTrackFormat, RefusesDamagedFiles) {
  GhostTrack t;
  t.parts = {"body"};
  t.add({{{1, 2, 3}, {0, 0, 0, 1}}});
  const std::string good = t.encode();
  // The damage is done at fixed offsets that fit a track with the single part "body"; another name
  // or more parts would move the later ones. Two bytes at 6 hold the number of parts, and four at
  // 13 are raised to a number of samples the file cannot fill, which must be refused rather than
  // believed. The strings of NUL bytes carry an explicit length, as they would otherwise be empty.
  const std::pair<std::string, std::string> cases[] = {
      {"", "no ghost header"},
      {"XXXX" + good.substr(4), "no ghost header"},
      {good.substr(0, good.size() - 1), "the samples do not fill the file"},
      {good.substr(0, 10), "cut short"},
      {good.substr(0, 6) + std::string("\0\0", 2) + good.substr(8), "0 parts"},
      {good.substr(0, 6) + std::string("\xff\xff", 2) + good.substr(8), "65535 parts"},
      {good.substr(0, 13) + std::string("\xff\xff\xff\xff", 4) + good.substr(17),
       "the samples do not fill the file"},
  };
  for (const auto& [bytes, message] : cases) {
    auto r = GhostTrack::decode(bytes, "a.ghost");
    ASSERT_FALSE(r) << message;
    EXPECT_NE(r.error().find(message), std::string::npos) << r.error();
  }
}

// What lies in a ghost's or a replay's place is read only when it is a regular file of bounded size:
// a pipe, a device, a folder, a huge sparse file or (for the data folder's ghosts) a link is refused at
// once, without waiting on it or reading it into memory.
TEST(SavedRideFiles, OnlyARegularFileOfBoundedSizeIsRead) {
  namespace fs = std::filesystem;
  // The process id keeps test runs at the same time out of each other's folder, and the removal
  // that follows clears what an earlier run with the same id may have left.
  const fs::path dir = fs::temp_directory_path() / ("saved_ride_files_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "folder");
  // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a loader
  // that opened it the plain way would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  { std::ofstream(dir / "sparse", std::ios::binary); }
  // At 1073741824 bytes this is over both limits, 16777216 for a ghost and 67108864 for a replay,
  // so one file serves both lists.
  fs::resize_file(dir / "sparse", std::uintmax_t{1} << 30);  // 1 GiB of nothing: no disk, but a size
  GhostTrack t;
  t.parts = {"body"};
  t.add({{{1, 2, 3}, {0, 0, 0, 1}}});
  // The stream is a temporary that closes at the end of this statement, so the bytes are on file
  // before anything loads them.
  std::ofstream(dir / "real.ghost", std::ios::binary) << t.encode();
  // The link leads to a ghost that loads without error further down, so being a link is the only
  // reason left to refuse it.
  fs::create_symlink(dir / "real.ghost", dir / "link.ghost");

  struct Case {
    std::string path, message;
  };
  const Case ghosts[] = {
      {(dir / "fifo").string(), "is not a regular file"},
      {"/dev/zero", "is not a regular file"},
      {(dir / "sparse").string(), "larger than the limit of 16777216 bytes"},
      {(dir / "folder").string(), "is a folder"},
      {(dir / "link.ghost").string(), "is a symbolic link"},
      {(dir / "missing.ghost").string(), "cannot read"},
  };
  for (const Case& c : ghosts) {
    auto r = GhostTrack::load(c.path);
    ASSERT_FALSE(r) << c.path;
    // The path comes first in the message, so the error says which file was refused as well as
    // why.
    EXPECT_NE(r.error().find(c.path + ": " + c.message), std::string::npos) << r.error();
  }
  auto real = GhostTrack::load((dir / "real.ghost").string());
  ASSERT_TRUE(real) << real.error();
  EXPECT_EQ(real->samples(), 1u);

  const Case replays[] = {
      {(dir / "fifo").string(), "cannot read the replay: is not a regular file"},
      {"/dev/zero", "cannot read the replay: is not a regular file"},
      {(dir / "sparse").string(), "cannot read the replay: larger than the limit of 67108864 bytes"},
      {(dir / "folder").string(), "cannot read the replay: is a folder"},
  };
  for (const Case& c : replays) {
    auto r = ReplayFile::load(c.path);
    ASSERT_FALSE(r) << c.path;
    EXPECT_NE(r.error().find(c.path + ": " + c.message), std::string::npos) << r.error();
  }
  fs::remove_all(dir);
}

TEST(BestTexts, TimesAndGaps) {
  // Times are in hundredths of a second: 6542 is 65.42 s, shown as 1 minute and 05.42. Seconds
  // keep two digits, as in 0:09.07, and a negative time is shown as zero.
  const std::pair<int, std::string> times[] = {
      {0, "0:00.00"}, {907, "0:09.07"}, {6542, "1:05.42"}, {-5, "0:00.00"}};
  for (const auto& [h, text] : times) EXPECT_EQ(RideLog::formatTime(h), text);
  // The three bytes are the UTF-8 form of the minus sign U+2212, not a hyphen. The literal is
  // split after them because a digit that followed directly would be read as part of the hex
  // escape. A gap of zero has no sign. INT_MIN is there because its positive counterpart does not
  // fit an int, so negating it as an int would overflow.
  const std::pair<int, std::string> gaps[] = {{184, "+1.84 s"},
                                              {-62,
                                               "\xE2\x88\x92"
                                               "0.62 s"},
                                              {0, "0.00 s"},
                                              {-1005,
                                               "\xE2\x88\x92"
                                               "10.05 s"},
                                              {INT_MIN,
                                               "\xE2\x88\x92"
                                               "21474836.48 s"}};
  for (const auto& [h, text] : gaps) EXPECT_EQ(RideLog::formatGap(h), text);
}

}  // namespace

// A file's hash is read a block at a time (the build's is the whole executable): it must be the hash
// of all its bytes, however they fall across blocks.
TEST(ContentHash, AFileHashesAsAllItsBytes) {
  enginetest::ScopedContext context;
  // The asset folder is pointed at a temporary one for this test and has to be put back at the
  // end, before that folder is deleted.
  const auto saved = engine::Resources::assetDir();
  const auto root = std::filesystem::temp_directory_path() / ("content_hash_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "scenes");
  engine::Resources::setAssetDir(root);
  auto write = [&](const std::string& name, const std::string& bytes) {
    // The stream closes when the statement ends, so the file is complete when its hash is taken.
    std::ofstream(root / "scenes" / (name + ".json"), std::ios::binary) << bytes;
  };
  std::string big;
  // This makes 196625 bytes: three blocks of 65536 and 17 more, so the last read is a short one.
  // The unsigned product wraps without overflow, and its top byte differs between the same places
  // in neighbouring blocks, so a block skipped or read twice would change the data.
  for (int i = 0; i < 3 * 65536 + 17; ++i) big += static_cast<char>((i * 2654435761u) >> 24);
  write("Big", big);
  write("Empty", "");

  EXPECT_EQ(levelContentHash("Big"), contentHash(big));
  // The hash can be continued: the result for the first part is passed in as the start for the
  // rest, which is what makes reading in blocks possible.
  EXPECT_EQ(contentHash(big.substr(65536), contentHash(big.substr(0, 65536))), contentHash(big));
  // Leaving out one byte at the very end must change the result, which shows that the short last
  // block is counted.
  EXPECT_NE(levelContentHash("Big"), contentHash(big.substr(0, big.size() - 1)));
  // With no bytes to mix in, the start value comes back unchanged; a scene with no file gives 0
  // instead.
  EXPECT_EQ(levelContentHash("Empty"), kContentHashStart);
  EXPECT_EQ(levelContentHash("Missing"), 0u);

  engine::Resources::setAssetDir(saved);
  std::filesystem::remove_all(root);
}
