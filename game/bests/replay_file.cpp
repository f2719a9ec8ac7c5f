/*
 * Writes a ride as an input script with "#! key value" lines on top, and reads such a file back
 * with strict checks. save() sends format()'s text through a temporary file; load() hands the
 * file's text to parse(), which passes each header value to checkField() and then checks the input
 * itself. parse() judges only whether the file is well formed; whether this game can play it is
 * mismatch()'s answer, which compares against what stampContent() recorded. So stampContent() has
 * to run, with level and bike already set, before the ride is saved.
 */
#include "game/bests/replay_file.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <type_traits>
#include <vector>

#include "engine/data_file.h"
#include "engine/debug.h"
#include "engine/input_replay.h"
#include "engine/physics.h"
#include "engine/resources.h"
#include "engine/settings.h"
#include "game/bests/ride_files.h"

using namespace engine;

namespace {

constexpr std::string_view kMagic = "# stuntbike replay 1";

// Without a precision, to_chars writes the shortest text that reads back as exactly the same
// value, so clocks survive the trip through the file unchanged. It also ignores the locale, which
// could otherwise turn the decimal point into a comma.
template <class T>
std::string num(T v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// Padded with zeros to 16 digits because readHash() takes no other length: 255 becomes
// 00000000000000ff.
std::string hex(std::uint64_t v) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// Read a block at a time: the build's hash reads the executable, megabytes a whole read would hold twice.
std::uint64_t fileHash(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in.is_open()) return 0;
  std::uint64_t h = kContentHashStart;
  std::vector<char> block(64 * 1024);
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    // The last read is usually short, so only gcount() bytes count: a 150 KiB file is hashed as
    // 64, 64 and 22 KiB. A read of nothing leaves h as it was.
    h = contentHash(std::string_view(block.data(), static_cast<size_t>(in.gcount())), h);
  }
  // The loop also ends on a read error; the hash of half a file must not pass for the whole, so
  // that gives 0 like a file that cannot be opened.
  return in.eof() ? h : 0;
}

// Splits "a b c" at spaces.
std::vector<std::string_view> words(std::string_view s) {
  // The views point into s, so its text must outlive them. Runs of spaces and spaces at either end
  // give no empty words.
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ') ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// The whole word must be the number: from_chars alone would read "12x" as 12 and stop there.
template <class T>
bool read(std::string_view w, T& out) {
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
  return ec == std::errc() && p == w.data() + w.size();
}

bool readHex(std::string_view w, std::uint64_t& out) {
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out, 16);
  return ec == std::errc() && p == w.data() + w.size();
}

bool readFlag(std::string_view w, bool& out) {
  if (w != "0" && w != "1") return false;
  out = w == "1";
  return true;
}

// The hashes are written as exactly 16 lower-case hex digits.
bool readHash(std::string_view w, std::uint64_t& out) {
  // Checked before readHex(), which would also take shorter numbers and upper-case digits.
  if (w.size() != 16) return false;
  for (char c : w)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return readHex(w, out);
}

// out is overwritten even when the value is then refused, so use it only after true. from_chars
// accepts "inf" and "nan", hence the test for finite values.
template <class T>
bool readIn(std::string_view w, T& out, T lo, T hi) {
  if (!read(w, out)) return false;
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(out)) return false;
  return out >= lo && out <= hi;
}

// A state Random::SaveState() could have written, checked without touching the run's generator.
bool isRandomState(std::string_view text) {
  // Bounds the text before it is copied and parsed.
  if (text.size() > ReplayFile::kMaxRandomStateBytes) return false;
  std::istringstream in{std::string(text)};
  std::mt19937_64 g;
  in >> g;
  // Tested before the whitespace is skipped, since skipping at the end of the text can set the
  // fail bit by itself. After that, only a stream at its end passes: text following the state is
  // refused.
  if (in.fail()) return false;
  in >> std::ws;
  return in.eof();
}

// The position in this list is the field's number: parse() uses it to index seen, and
// checkField()'s switch has its cases in the same order. A new field needs an entry here and a
// case there, and moving one means moving both.
constexpr const char* kFields[] = {"level",  "bike",    "levelHash", "bikeHash", "buildHash", "screen",
                                   "clocks", "statics", "physics",   "finish",   "random",    "inputHash"};
constexpr int kFieldCount = sizeof kFields / sizeof kFields[0];
constexpr int kInputHashField = 11;  // later than the first replays: optional

// The physics loop steps when its remainder is within 1e-9 s of a step, and a float setting reads back
// a hair off: stored values may sit that little outside their ranges.
constexpr double kSlack = 1e-6;

// Why field k's value cannot be used (empty when it can), filling it into r.
std::string checkField(int k, const std::vector<std::string_view>& w, std::string_view value, ReplayFile& r) {
  using R = ReplayFile;
  // levelContentHash() and bikeContentHash() build file paths from these names, so
  // Resources::CheckName has to accept them before they are stored. A name with a space arrives as
  // two words and is refused.
  auto name = [&](std::string& out) -> std::string {
    if (w.size() != 1) return "one name";
    if (std::string why = Resources::CheckName(w[0]); !why.empty()) return why;
    out = std::string(w[0]);
    return {};
  };
  auto hash = [&](std::uint64_t& out) -> std::string {
    return w.size() == 1 && readHash(w[0], out) ? "" : "16 hex digits";
  };
  switch (k) {
    case 0:
      return name(r.level);
    case 1:
      return name(r.bike);
    case 2:
      return hash(r.levelHash);
    case 3:
      return hash(r.bikeHash);
    case 4:
      return hash(r.buildHash);
    case 5:
      if (w.size() != 2 || !readIn(w[0], r.screenWidth, R::kMinScreenSide, R::kMaxScreenSide) ||
          !readIn(w[1], r.screenHeight, R::kMinScreenSide, R::kMaxScreenSide))
        return "width and height of " + std::to_string(R::kMinScreenSide) + " to " +
               std::to_string(R::kMaxScreenSide) + " pixels";
      // Both sides can be in range and the screen still too large: 8192 by 8192 is 67108864
      // pixels, over the 33177600 allowed.
      if (static_cast<long long>(r.screenWidth) * r.screenHeight > R::kMaxScreenPixels)
        return "more than " + std::to_string(R::kMaxScreenPixels) + " pixels";
      return {};
    case 6: {
      Time::Clocks& c = r.clocks;
      // The word count is tested first, so w[0] to w[5] exist when they are read. The bounds are
      // written in each field's own type (0LL, 0.0f) because readIn deduces a single type from the
      // field and both bounds.
      const bool ok = w.size() == 6 && readIn(w[0], c.time, 0.0, R::kMaxClockSeconds) &&
                      readIn(w[1], c.unscaledTime, 0.0, R::kMaxClockSeconds) &&
                      readIn(w[2], c.accumulator, -kSlack, R::kFixedStep) &&
                      readIn(w[3], c.fixedSteps, 0LL, R::kMaxFixedSteps) &&
                      readIn(w[4], c.frameCount, 0, R::kMaxFrameCount) &&
                      readIn(w[5], c.timeScale, 0.0f, R::kMaxTimeScale);
      if (ok) return {};
      return "game time and unscaled time of 0 to " + num(R::kMaxClockSeconds) + " s, a remainder of 0 to " +
             num(R::kFixedStep) + " s, 0 to " + num(R::kMaxFixedSteps) + " steps, 0 to " +
             num(R::kMaxFrameCount) + " frames and a time scale of 0 to " + num(R::kMaxTimeScale);
    }
    case 7:
      return w.size() == 6 && readFlag(w[0], r.canMovePend) && readFlag(w[1], r.helpDisplayed) &&
                     readFlag(w[2], r.startingAudio) && readFlag(w[3], r.gamePause) &&
                     readFlag(w[4], r.savePoint1) && readFlag(w[5], r.savePoint2)
                 ? ""
                 : "six flags of 0 or 1";
    case 8:
      return w.size() == 2 && readIn(w[0], r.solverIterations, 1, 100) &&
                     readIn(w[1], r.maximumDeltaTime, R::kFixedStep - kSlack, 1.0 + kSlack)
                 ? ""
                 : "solver iterations of 1 to 100 and a maximum frame time of 0.02 to 1 s";
    case 9:
      return w.size() == 1 && readIn(w[0], r.finishSeconds, 0.0, R::kMaxClockSeconds)
                 ? ""
                 : "a time of 0 to " + num(R::kMaxClockSeconds) + " s";
    case 10:
      // Takes the raw value instead of the words: the state is one long run of numbers, kept
      // exactly as written.
      if (!isRandomState(value)) return "not a saved state of the random source";
      r.randomState = std::string(value);
      return {};
    case 11:
      return hash(r.inputHash);
  }
  return "unknown field";
}

}  // namespace

std::uint64_t contentHash(std::string_view bytes, std::uint64_t h) {
  // Read as unsigned char: a signed byte above 127 would be sign-extended and flip the upper bits
  // of h too. Since h carries everything so far, hashing "a" and then "b" from that result equals
  // hashing "ab" at once.
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Hashes the file's bytes, not its meaning: a change of spacing alone makes it another level for
// mismatch().
std::uint64_t levelContentHash(const std::string& level) {
  return fileHash(Resources::assetDir() / "scenes" / (level + ".json"));
}

std::uint64_t bikeContentHash(const std::string& bike) {
  return fileHash(Resources::assetDir() / "prefabs" / (bike + ".json"));
}

// Linux's link to the running executable. The result is kept from the first call on, a 0 from a
// failed read included.
std::uint64_t buildContentHash() {
  static const std::uint64_t h = fileHash("/proc/self/exe");
  return h;
}

// ---------------------------------------------------------------------------
// writing
// ---------------------------------------------------------------------------

std::string ReplayFile::format() const {
  std::string s(kMagic);
  // The colon directly after the magic is one of the endings parse() accepts there.
  s += ": the ride's input below; what it depends on in the #! lines\n";
  auto line = [&](std::string_view key, const std::string& value) {
    s += "#! ";
    s += key;
    s += ' ';
    s += value;
    s += '\n';
  };
  auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
  line("level", level);
  line("bike", bike);
  line("levelHash", hex(levelHash));
  line("bikeHash", hex(bikeHash));
  line("buildHash", hex(buildHash));
  line("screen", num(screenWidth) + " " + num(screenHeight));
  line("clocks", num(clocks.time) + " " + num(clocks.unscaledTime) + " " + num(clocks.accumulator) + " " +
                     num(clocks.fixedSteps) + " " + num(clocks.frameCount) + " " + num(clocks.timeScale));
  line("statics", flag(canMovePend) + " " + flag(helpDisplayed) + " " + flag(startingAudio) + " " +
                      flag(gamePause) + " " + flag(savePoint1) + " " + flag(savePoint2));
  line("physics", num(solverIterations) + " " + num(maximumDeltaTime));
  line("finish", num(finishSeconds));
  line("random", randomState);
  std::string body = input;
  // Done before hashing, so that the hash covers the bytes as they go into the file; parse()
  // refuses input whose last line is not ended.
  if (!body.empty() && body.back() != '\n') body += '\n';
  // Computed from the body here; the inputHash member, which holds what a file said when read,
  // plays no part.
  line("inputHash", hex(contentHash(body)));
  s += body;
  return s;
}

Result<void> ReplayFile::save(const std::string& path) const {
  // A fresh temporary name opened exclusively: nothing planted there is followed or overwritten.
  const std::string tmp = rideFiles::temporaryFor(path);
  if (auto ok = rideFiles::writeNew(tmp, format()); !ok)
    return Error{path + ": cannot write the replay: " + ok.error()};
  std::error_code ec;
  // The temporary's name is path with a suffix, so both lie in one folder and the rename replaces
  // an older replay in a single step.
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    return Error{path + ": cannot write the replay: " + ec.message()};
  }
  return {};
}

// ---------------------------------------------------------------------------
// reading
// ---------------------------------------------------------------------------

Result<ReplayFile> ReplayFile::parse(std::string_view text, std::string_view name) {
  ReplayFile r;
  const std::string where(name);
  auto fail = [&](int line, const std::string& what) {
    return Error{where + ":" + std::to_string(line) + ": " + what};
  };
  // Stored bytes go into messages escaped: a NUL or a control byte must neither cut nor garble the line.
  auto shown = [](std::string_view v) { return Debug::Escape(v, 200); };
  const std::string_view first = text.substr(0, text.find('\n'));
  // What follows the magic matters: "# stuntbike replay 10" starts with it too, but is another
  // version. Only the line's end, a colon or a lone carriage return may come next.
  const bool magicOk = first.substr(0, kMagic.size()) == kMagic &&
                       (first.size() == kMagic.size() || first[kMagic.size()] == ':' ||
                        (first.size() == kMagic.size() + 1 && first.back() == '\r'));
  if (!magicOk) {
    constexpr std::string_view kFamily = "# stuntbike replay ";
    if (first.substr(0, kFamily.size()) == kFamily) {
      std::string_view v = first.substr(kFamily.size());
      // Cuts the version out of the line for the message: "# stuntbike replay 2: ..." gives "2".
      v = v.substr(0, v.find_first_of(": \r"));
      return fail(1, "replay format version \"" + shown(v) + "\" (this game reads " +
                         std::string(kMagic.substr(kFamily.size())) + ")");
    }
    return fail(1, "not a stuntbike replay (it must start with \"" + std::string(kMagic) + "\")");
  }
  bool seen[kFieldCount] = {};
  size_t at = 0;
  int lineNo = 0;
  // Stays at the end of the text when only comment lines are found, which leaves the input empty.
  size_t bodyStart = text.size();
  int bodyLine = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view ln = text.substr(at, end - at);
    ++lineNo;
    // Only the header's lines lose a carriage return; the input is taken byte for byte, as its
    // hash requires.
    if (!ln.empty() && ln.back() == '\r') ln.remove_suffix(1);
    // Header lines start with "#! "; the first line and other lines starting with '#' are skipped.
    // The first line of another kind, even a blank one, begins the input and ends the header.
    if (ln.substr(0, 3) != "#! ") {
      if (lineNo > 1 && !(ln.substr(0, 1) == "#")) {
        bodyStart = at;
        bodyLine = lineNo;
        break;
      }
      at = end + 1;
      continue;
    }
    std::string_view rest = ln.substr(3);
    // "#! screen 1280 720" splits into the key "screen" and the value "1280 720". Without a space
    // the whole rest is the key and the value is empty, which checkField() then judges.
    size_t sp = rest.find(' ');
    std::string_view key = rest.substr(0, sp);
    std::string_view value = sp == std::string_view::npos ? std::string_view() : rest.substr(sp + 1);
    auto w = words(value);
    int k = -1;
    for (int i = 0; i < kFieldCount; ++i)
      if (key == kFields[i]) k = i;
    if (k < 0) return fail(lineNo, "unknown field \"" + shown(key) + "\"");
    // Otherwise the second value would silently replace the first.
    if (seen[k]) return fail(lineNo, "field \"" + std::string(key) + "\" given twice");
    seen[k] = true;
    std::string why = checkField(k, w, value, r);
    if (!why.empty())
      return fail(lineNo,
                  "bad value for \"" + std::string(key) + "\": \"" + shown(value) + "\" (" + why + ")");
    at = end + 1;
  }
  // A missing field must not pass unnoticed: the struct's default, such as a 1280 by 720 screen,
  // would stand in for what was recorded.
  for (int i = 0; i < kFieldCount; ++i)
    if (!seen[i] && i != kInputHashField)
      return fail(lineNo, std::string("the field \"") + kFields[i] + "\" is missing");
  if (r.level.rfind("TraxLevel-", 0) != 0) return fail(2, "\"" + shown(r.level) + "\" is not a level");
  r.input = std::string(text.substr(bodyStart));
  // The body is checked here, before anything plays: a damaged one must not ride with half its input.
  if (!r.input.empty() && r.input.back() != '\n')
    return fail(lineNo, "the file ends inside a line (cut short?)");
  // Files without the field skip this test. The hash cannot tell where the damage lies, so the
  // message names the input's first line, or the last line read when there is no input.
  if (seen[kInputHashField] && contentHash(r.input) != r.inputHash)
    return fail(bodyLine ? bodyLine : lineNo,
                "the ride's input from this line on is damaged (its hash differs)");
  // The script reader reads the whole file, so its errors carry this file's own line numbers.
  if (auto ok = InputReplay::check(text, where); !ok) return Error{ok.error()};
  return r;
}

Result<ReplayFile> ReplayFile::load(const std::string& path) {
  auto text = readDataFile(path, kMaxBytes);
  if (!text) {
    std::string why = text.error();
    // The error may already begin with the path; it is cut off so that the message names the file
    // once.
    if (const std::string lead = path + ": "; why.rfind(lead, 0) == 0) why.erase(0, lead.size());
    return Error{path + ": cannot read the replay: " + why};
  }
  return parse(text.value(), path);
}

// ---------------------------------------------------------------------------
// content
// ---------------------------------------------------------------------------

void ReplayFile::stampContent() {
  levelHash = levelContentHash(level);
  bikeHash = bikeContentHash(bike);
  buildHash = buildContentHash();
  // The fallback of 6 has to stay the same as in mismatch(), or rides recorded without the setting
  // would be refused by the very game that made them.
  solverIterations =
      Settings::Has("physics.solverIterations") ? Settings::GetInt("physics.solverIterations") : 6;
  maximumDeltaTime = Time::maximumDeltaTime();
}

// Gives the first difference found, in the order level, bike, build, physics settings. A hash of 0
// is tested before the comparison, so a file that cannot be read is reported as absent and not as
// changed.
std::string ReplayFile::mismatch() const {
  const std::uint64_t lh = levelContentHash(level);
  if (lh == 0) return "the level " + level + " of this ride is not in this game";
  if (lh != levelHash) return "the level " + level + " has changed since this ride was recorded";
  const std::uint64_t bh = bikeContentHash(bike);
  if (bh == 0) return "the bike " + bike + " of this ride of " + level + " is not in this game";
  if (bh != bikeHash)
    return "the bike " + bike + " has changed since this ride of " + level + " was recorded";
  if (buildContentHash() != buildHash)
    return "this ride of " + level + " was recorded by another build of the game";
  const int iterations =
      Settings::Has("physics.solverIterations") ? Settings::GetInt("physics.solverIterations") : 6;
  if (iterations != solverIterations)
    return "this ride of " + level + " was recorded with physics.solverIterations " + num(solverIterations) +
           ", not " + num(iterations);
  // The stored double is narrowed first, so digits beyond a float's precision do not count as a
  // difference.
  if (static_cast<float>(maximumDeltaTime) != Time::maximumDeltaTime())
    return "this ride of " + level + " was recorded with time.maximumDeltaTime " + num(maximumDeltaTime);
  return {};
}
