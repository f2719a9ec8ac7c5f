/*
 * Turns a plan, text with one step per line, into a list of steps, and prints a step back in much
 * the same syntax. loadPlan checks and reads the file, then hands its text to parsePlan, which
 * splits each line at its first colon into a cue and key changes. Parsing stops at the first bad
 * line with an error that carries the plan's name and line number. The set of held keys runs
 * across lines, so the order of steps matters.
 */
#include "game/playtest/plan.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace playtest {

namespace {

constexpr const char* kKeys[] = {"Up", "Down", "Left", "Right"};
// A plan is a few hundred lines; anything far bigger is not a plan.
constexpr std::streamoff kMaxBytes = 1 << 20;

std::vector<std::string> words(std::string_view s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    // Treating \r as a blank lets files with CRLF line ends parse the same.
    if (c == ' ' || c == '\t' || c == '\r') {
      if (!cur.empty()) out.push_back(std::move(cur));
      // A moved-from string has an unspecified value, so it must be cleared before reuse.
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

// A plain decimal or exponent number, finite; the whole word must be used.
bool number(const std::string& w, double& out) {
  if (w.empty()) return false;
  char* end = nullptr;
  out = std::strtod(w.c_str(), &end);
  // strtod also accepts hex, inf and nan, and turns 1e999 into infinity; these tests refuse them
  // all, along with a leftover tail such as the m in 12m.
  return end == w.c_str() + w.size() && std::isfinite(out) && w.find_first_of("xXpP") == std::string::npos;
}

}  // namespace

std::string_view cueName(Cue cue) {
  switch (cue) {
    case Cue::Position:
      return "x";
    case Cue::Air:
      return "air";
    case Cue::Landed:
      return "landed";
    case Cue::Stopped:
      return "stopped";
    case Cue::Moving:
      return "moving";
    case Cue::PitchAbove:
      return "pitch above";
    case Cue::PitchBelow:
      return "pitch below";
  }
  return "?";
}

engine::Result<Plan> parsePlan(std::string_view text, std::string_view name) {
  Plan plan;
  // Keys still down after the lines parsed so far; a plan may end with some held.
  std::set<std::string> held;
  int lineNo = 0;
  size_t at = 0;
  // With <=, text ending in a newline gives one last empty line, which is skipped; at then becomes
  // size + 1 and the loop ends.
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++lineNo;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    auto fail = [&](const std::string& what) {
      return engine::Error{std::string(name) + ":" + std::to_string(lineNo) + ": " + what};
    };
    size_t colon = line.find(':');
    // For "at x 12.5 +0.5: +Up" the head is at, x, 12.5, +0.5, and the keys come from the text
    // after the colon.
    std::vector<std::string> head =
        words(line.substr(0, colon == std::string_view::npos ? line.size() : colon));
    if (head.empty() && colon == std::string_view::npos) continue;  // blank or comment
    if (colon == std::string_view::npos) return fail("no ':' between the cue and the keys");
    if (head.empty()) return fail("no cue before ':'");

    Step step;
    step.line = lineNo;
    size_t i = 0;
    if (head[0] == "at") {
      if (head.size() < 3 || head[1] != "x") return fail("a position cue reads \"at x METRES\"");
      if (!number(head[2], step.x)) return fail("bad number \"" + head[2] + "\" for x");
      step.cue = Cue::Position;
      i = 3;
    } else if (head[0] == "when") {
      if (head.size() < 2) return fail("\"when\" needs a state (air, landed, stopped, moving, pitch)");
      const std::string& s = head[1];
      if (s == "air")
        step.cue = Cue::Air;
      else if (s == "landed")
        step.cue = Cue::Landed;
      else if (s == "stopped")
        step.cue = Cue::Stopped;
      else if (s == "moving")
        step.cue = Cue::Moving;
      else if (s == "pitch") {
        if (head.size() < 4 || (head[2] != "above" && head[2] != "below"))
          return fail("a pitch cue reads \"when pitch above DEGREES\" or \"when pitch below DEGREES\"");
        step.cue = head[2] == "above" ? Cue::PitchAbove : Cue::PitchBelow;
        if (!number(head[3], step.degrees) || std::fabs(step.degrees) > 180)
          return fail("bad angle \"" + head[3] + "\" for pitch (-180 to 180 degrees)");
      } else
        return fail("unknown state \"" + s + "\" (air, landed, stopped, moving, pitch)");
      // i now indexes the first word after the cue, where only an optional delay may stand.
      i = step.cue == Cue::PitchAbove || step.cue == Cue::PitchBelow ? 4 : 2;
    } else {
      return fail("unknown cue \"" + head[0] + "\" (at x METRES, when STATE)");
    }
    if (i < head.size()) {
      const std::string& d = head[i];
      // A bare + is too short, and +-1 parses as -1 and is refused as negative.
      if (d.size() < 2 || d[0] != '+' || !number(d.substr(1), step.delay) || step.delay < 0)
        return fail("bad delay \"" + d + "\" (+SECONDS)");
      if (++i < head.size()) return fail("unexpected \"" + head[i] + "\" before ':'");
    }

    std::set<std::string> inLine;
    for (const std::string& w : words(line.substr(colon + 1))) {
      if (w.size() < 2 || (w[0] != '+' && w[0] != '-'))
        return fail("bad key change \"" + w + "\" (+KEY or -KEY)");
      std::string key = w.substr(1);
      bool known = false;
      for (const char* k : kKeys) known = known || key == k;
      if (!known) return fail("unknown key \"" + key + "\" (Up, Down, Left, Right)");
      // The held checks alone would accept "+Up -Up", since each change is valid in turn; this set
      // refuses it.
      if (!inLine.insert(key).second) return fail("key " + key + " changes twice in one line");
      bool down = w[0] == '+';
      if (down && held.count(key)) return fail("key " + key + " is already held");
      if (!down && !held.count(key)) return fail("key " + key + " is not held");
      if (down)
        held.insert(key);
      else
        held.erase(key);
      step.keys.push_back({key, down});
    }
    if (step.keys.empty()) return fail("no key change after ':'");
    plan.steps.push_back(std::move(step));
  }
  if (plan.steps.empty()) return engine::Error{std::string(name) + ": the plan has no steps"};
  return plan;
}

engine::Result<Plan> loadPlan(const std::string& path) {
  std::error_code ec;
  // On some platforms a folder opens as a stream and fails only when read, so it is caught first.
  // With ec the test doesn't throw, and a missing path falls through to the open check.
  if (std::filesystem::is_directory(path, ec))
    return engine::Error{path + ": cannot read the plan: it is a folder"};
  std::ifstream in(path, std::ios::binary);
  if (!in) return engine::Error{path + ": cannot read the plan"};
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0) return engine::Error{path + ": cannot read the plan"};
  if (size > kMaxBytes) return engine::Error{path + ": the plan is larger than 1 MiB"};
  // The size check left the position at the end, so without this the copy would read nothing.
  in.seekg(0);
  std::ostringstream ss;
  ss << in.rdbuf();
  // An empty file arrives here as an empty string and gets the "no steps" error.
  return parsePlan(ss.str(), path);
}

std::string formatStep(const Step& step) {
  char buf[64];
  std::string s;
  if (step.cue == Cue::Position) {
    std::snprintf(buf, sizeof buf, "at x %.3f", step.x);
    s = buf;
  } else if (step.cue == Cue::PitchAbove || step.cue == Cue::PitchBelow) {
    // Rounds to one decimal, so 12.34 prints as 12.3; positions and delays keep three.
    std::snprintf(buf, sizeof buf, " %.1f", step.degrees);
    s = "when " + std::string(cueName(step.cue)) + buf;
  } else {
    s = "when " + std::string(cueName(step.cue));
  }
  // A zero delay is left out, matching a line written without one.
  if (step.delay > 0) {
    std::snprintf(buf, sizeof buf, " +%.3f", step.delay);
    s += buf;
  }
  s += ":";
  for (const KeyChange& k : step.keys) s += std::string(" ") + (k.down ? "+" : "-") + k.key;
  return s;
}

}  // namespace playtest
