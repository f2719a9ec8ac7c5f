#include "game/bests/replay_file.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <vector>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/physics.h"
#include "engine/resources.h"
#include "engine/settings.h"
#include "game/bests/ride_files.h"

using namespace engine;

namespace {

constexpr std::string_view kMagic = "# stuntbike replay 1";

template <class T>
std::string num(T v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string hex(std::uint64_t v) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

std::string readAll(const std::filesystem::path& p, bool* ok) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  *ok = static_cast<bool>(in) || in.eof();
  if (!in.is_open()) *ok = false;
  return ss.str();
}

// Read a block at a time: the build's hash reads the executable, megabytes a whole read would hold twice.
std::uint64_t fileHash(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in.is_open()) return 0;
  std::uint64_t h = kContentHashStart;
  std::vector<char> block(64 * 1024);
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    h = contentHash(std::string_view(block.data(), static_cast<size_t>(in.gcount())), h);
  }
  return in.eof() ? h : 0;
}

// Splits "a b c" at spaces.
std::vector<std::string_view> words(std::string_view s) {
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

}  // namespace

std::uint64_t contentHash(std::string_view bytes, std::uint64_t h) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::uint64_t levelContentHash(const std::string& level) {
  return fileHash(Resources::assetDir() / "scenes" / (level + ".json"));
}

std::uint64_t bikeContentHash(const std::string& bike) {
  return fileHash(Resources::assetDir() / "prefabs" / (bike + ".json"));
}

std::uint64_t buildContentHash() {
  static const std::uint64_t h = fileHash("/proc/self/exe");
  return h;
}

// ---------------------------------------------------------------------------
// writing
// ---------------------------------------------------------------------------

std::string ReplayFile::format() const {
  std::string s(kMagic);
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
  line("statics", flag(canMovePend) + " " + flag(helpDisplayed) + " " + flag(startingAudio) + " " + flag(gamePause) +
                      " " + flag(savePoint1) + " " + flag(savePoint2));
  line("physics", num(solverIterations) + " " + num(maximumDeltaTime));
  line("finish", num(finishSeconds));
  line("random", randomState);
  s += input;
  if (!s.empty() && s.back() != '\n') s += '\n';
  return s;
}

Result<void> ReplayFile::save(const std::string& path) const {
  // A fresh temporary name opened exclusively: nothing planted there is followed or overwritten.
  const std::string tmp = rideFiles::temporaryFor(path);
  if (auto ok = rideFiles::writeNew(tmp, format()); !ok) return Error{path + ": cannot write the replay: " + ok.error()};
  std::error_code ec;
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
  auto fail = [&](int line, const std::string& what) { return Error{where + ":" + std::to_string(line) + ": " + what}; };
  if (text.substr(0, kMagic.size()) != kMagic) return fail(1, "not a stuntbike replay (it must start with \"" + std::string(kMagic) + "\")");
  bool seen[11] = {};
  const char* keys[] = {"level", "bike", "levelHash", "bikeHash", "buildHash", "screen", "clocks", "statics", "physics", "finish", "random"};
  size_t at = 0;
  int lineNo = 0;
  size_t bodyStart = text.size();
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view ln = text.substr(at, end - at);
    ++lineNo;
    if (!ln.empty() && ln.back() == '\r') ln.remove_suffix(1);
    if (ln.substr(0, 3) != "#! ") {
      if (lineNo > 1 && !(ln.substr(0, 1) == "#")) {
        bodyStart = at;
        break;
      }
      at = end + 1;
      continue;
    }
    std::string_view rest = ln.substr(3);
    size_t sp = rest.find(' ');
    std::string_view key = rest.substr(0, sp);
    std::string_view value = sp == std::string_view::npos ? std::string_view() : rest.substr(sp + 1);
    auto w = words(value);
    int k = -1;
    for (int i = 0; i < 11; ++i)
      if (key == keys[i]) k = i;
    if (k < 0) return fail(lineNo, "unknown field \"" + std::string(key) + "\"");
    if (seen[k]) return fail(lineNo, "field \"" + std::string(key) + "\" given twice");
    seen[k] = true;
    bool ok = true;
    switch (k) {
      case 0: ok = w.size() == 1; if (ok) r.level = std::string(w[0]); break;
      case 1: ok = w.size() == 1; if (ok) r.bike = std::string(w[0]); break;
      case 2: ok = w.size() == 1 && readHex(w[0], r.levelHash); break;
      case 3: ok = w.size() == 1 && readHex(w[0], r.bikeHash); break;
      case 4: ok = w.size() == 1 && readHex(w[0], r.buildHash); break;
      case 5:
        ok = w.size() == 2 && read(w[0], r.screenWidth) && read(w[1], r.screenHeight) && r.screenWidth >= 16 &&
             r.screenHeight >= 16 && r.screenWidth <= 16384 && r.screenHeight <= 16384;
        break;
      case 6:
        ok = w.size() == 6 && read(w[0], r.clocks.time) && read(w[1], r.clocks.unscaledTime) &&
             read(w[2], r.clocks.accumulator) && read(w[3], r.clocks.fixedSteps) && read(w[4], r.clocks.frameCount) &&
             read(w[5], r.clocks.timeScale) && std::isfinite(r.clocks.time) && std::isfinite(r.clocks.unscaledTime) &&
             r.clocks.time >= 0 && r.clocks.unscaledTime >= 0 && r.clocks.fixedSteps >= 0 && r.clocks.timeScale >= 0;
        break;
      case 7:
        ok = w.size() == 6 && readFlag(w[0], r.canMovePend) && readFlag(w[1], r.helpDisplayed) &&
             readFlag(w[2], r.startingAudio) && readFlag(w[3], r.gamePause) && readFlag(w[4], r.savePoint1) &&
             readFlag(w[5], r.savePoint2);
        break;
      case 8: ok = w.size() == 2 && read(w[0], r.solverIterations) && read(w[1], r.maximumDeltaTime); break;
      case 9: ok = w.size() == 1 && read(w[0], r.finishSeconds) && std::isfinite(r.finishSeconds); break;
      case 10: ok = !value.empty(); r.randomState = std::string(value); break;
    }
    if (!ok) return fail(lineNo, "bad value for \"" + std::string(key) + "\": \"" + std::string(value) + "\"");
    at = end + 1;
  }
  for (int i = 0; i < 11; ++i)
    if (!seen[i]) return fail(lineNo, std::string("the field \"") + keys[i] + "\" is missing");
  if (r.level.rfind("TraxLevel-", 0) != 0) return fail(2, "\"" + r.level + "\" is not a level");
  r.input = std::string(text.substr(bodyStart));
  return r;
}

Result<ReplayFile> ReplayFile::load(const std::string& path) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return Error{path + ": cannot read the replay: " + ec.message()};
  if (size > (64u << 20)) return Error{path + ": not a replay (larger than 64 MiB)"};
  bool ok = false;
  std::string text = readAll(path, &ok);
  if (!ok) return Error{path + ": cannot read the replay"};
  return parse(text, path);
}

// ---------------------------------------------------------------------------
// content
// ---------------------------------------------------------------------------

void ReplayFile::stampContent() {
  levelHash = levelContentHash(level);
  bikeHash = bikeContentHash(bike);
  buildHash = buildContentHash();
  solverIterations = Settings::Has("physics.solverIterations") ? Settings::GetInt("physics.solverIterations") : 6;
  maximumDeltaTime = Time::maximumDeltaTime();
}

std::string ReplayFile::mismatch() const {
  const std::uint64_t lh = levelContentHash(level);
  if (lh == 0) return "the level " + level + " of this ride is not in this game";
  if (lh != levelHash) return "the level " + level + " has changed since this ride was recorded";
  const std::uint64_t bh = bikeContentHash(bike);
  if (bh == 0) return "the bike " + bike + " of this ride of " + level + " is not in this game";
  if (bh != bikeHash) return "the bike " + bike + " has changed since this ride of " + level + " was recorded";
  if (buildContentHash() != buildHash) return "this ride of " + level + " was recorded by another build of the game";
  const int iterations = Settings::Has("physics.solverIterations") ? Settings::GetInt("physics.solverIterations") : 6;
  if (iterations != solverIterations)
    return "this ride of " + level + " was recorded with physics.solverIterations " + num(solverIterations) +
           ", not " + num(iterations);
  if (static_cast<float>(maximumDeltaTime) != Time::maximumDeltaTime())
    return "this ride of " + level + " was recorded with time.maximumDeltaTime " + num(maximumDeltaTime);
  return {};
}
