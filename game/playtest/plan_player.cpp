/*
 * Rides a plan on whatever bike the level holds and reports the ride as one JSON line. Installing
 * creates an object that outlives scene loads, so the run's state sits in one component. Each
 * frame first measures the bike, then writes the trace, tests the finish line, looks for a reason
 * to end, and only then lets the plan runner post keys. The verdict is stored once by decide,
 * while the results scene sets the finished flag separately, so a ride can be both crashed and
 * finished. Quitting prints the line, whichever way the run stops.
 */
#include "game/playtest/plan_player.h"

// Sections: installing · seeing the bike · riding · how it ended

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/application.h"
#include "engine/collider.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/rigidbody.h"
#include "engine/time.h"
#include "game/frontend/selected_bike_data.h"
#include "game/playtest/timing_errors.h"
#include "game/results/results_screen.h"
#include "game/ride/camer.h"
#include "game/ride/destination_check.h"
#include "game/ride/motorcycle_controller.h"

using namespace engine;

namespace {
// Set by install before the component exists; Update, findBike and OnApplicationQuit all read it.
playtest::PlayOptions g_options;

// A ride is decided this long before the run ends: a wreck may still roll over the line.
constexpr double kAfterEnd = 2.5;
// Without a metre of headway for this long the ride is stuck (a carrier or lift comes sooner).
constexpr double kStallSeconds = 15;
constexpr double kStallMetres = 1;
// Every track runs at or above its start marker: a frame this far below it has fallen into a pit.
constexpr double kFallMetres = 1.5;

bool isResults(const std::string& scene) { return scene == "LevelComplete" || scene == "gameWin"; }

std::string jsonString(const std::string& s) {
  std::string out = "\"";
  // Unsigned, so bytes of 0x80 and above are not taken for control characters and pass through
  // unchanged.
  for (unsigned char c : s) {
    if (c == '"' || c == '\\')
      out += '\\', out += static_cast<char>(c);
    else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else
      out += static_cast<char>(c);
  }
  return out + "\"";
}
}  // namespace

// ---------------------------------------------------------------------------
// installing
// ---------------------------------------------------------------------------

void playtest::install(PlayOptions options) {
  g_options = std::move(options);
  GameObject* go = GameObject::Create("playtest");
  DontDestroyOnLoad(go);
  go->AddComponent<planPlayer>();
}

void planWheelContact::OnCollisionEnter(const Collision& c) {
  // Triggers are left out on entry and exit alike, so the count stays paired and passing through a
  // trigger does not look like landing.
  if (c.collider && !c.collider->isTrigger) ++touching;
}

void planWheelContact::OnCollisionExit(const Collision& c) {
  // An exit whose entry was never counted stops at 0. A negative count would fail the "== 0" test
  // in Update and hide that the bike is in the air.
  if (c.collider && !c.collider->isTrigger) touching = std::max(0, touching - 1);
}

// ---------------------------------------------------------------------------
// seeing the bike
// ---------------------------------------------------------------------------

bool planPlayer::findBike() {
  GameObject* b = GameObject::Find("body");
  Transform* root = b ? b->transform()->parent() : nullptr;
  // An object named "body" is accepted only if its parent carries the motorcycle controller.
  if (!root || !root->gameObject()->GetComponent<Motorcycle_Controller>()) return false;
  GameObject* start = GameObject::Find("playerPoint");
  if (!start) return false;
  startX_ = start->transform()->position().x;
  startY_ = start->transform()->position().y;
  body_ = b->transform();
  front_ = root->Find("front wheel");
  rear_ = root->Find("rear wheel");
  // The counters go on the wheel objects themselves. A wheel that is not found leaves a null
  // counter, which Update treats as touching nothing.
  frontContact_ = front_ ? front_->gameObject()->AddComponent<planWheelContact>() : nullptr;
  rearContact_ = rear_ ? rear_->gameObject()->AddComponent<planWheelContact>() : nullptr;
  GameObject* line = GameObject::Find("finishLine");
  finishLine_ = line ? line->GetComponent<Collider>() : nullptr;
  crossed_ = false;
  anchor_ = body_->position();
  stillFor_ = 0;
  levelName_ = scene_;
  // Made once per run: finding a bike again in a later scene keeps the runner's place in the plan
  // rather than starting it over.
  if (g_options.plan && !runner_) {
    // The spread is given in milliseconds and the errors are in seconds: 40 becomes 0.04.
    const size_t n = g_options.plan->steps.size();
    runner_.emplace(*g_options.plan, playtest::timingErrors(g_options.seed, n, g_options.sigmaMs / 1000.0));
  }
  // Opened once, since mode "w" would wipe the rows already written if a later scene opened it
  // again.
  if (!g_options.tracePath.empty() && !trace_) {
    trace_ = std::fopen(g_options.tracePath.c_str(), "w");
    if (!trace_)
      Debug::LogError("playtest: cannot write the trace " + g_options.tracePath);
    else
      std::fputs("# t x y vx speed pitch air crash Up Down Left Right\n", trace_);
  }
  return true;
}

// The nearest piece of track to p in the side view, as "parent/name" (or its name at the top level).
std::string planPlayer::pieceNear(Vector3 p) const {
  std::string best;
  double bestD = 1e30;
  for (GameObject* go : GameObject::FindGameObjectsWithTag("Ground")) {
    Collider* c = go->GetComponent<Collider>();
    if (!c || c->isTrigger) continue;
    const Bounds b = c->bounds();
    // Distance from p to the box along one axis, 0 when p lies within its span. For p = (5, 3) and
    // a box from (6, 0) to (10, 1), dx is 1 and dy is 2, so d is 5. Squared distances order the
    // same way, so no root is needed.
    const double dx = std::max({0.0, double(b.min().x - p.x), double(p.x - b.max().x)});
    const double dy = std::max({0.0, double(b.min().y - p.y), double(p.y - b.max().y)});
    const double d = dx * dx + dy * dy;
    // Strictly less, so of several equally near pieces the first one found is named. With no solid
    // ground piece the name stays empty.
    if (d < bestD) {
      bestD = d;
      Transform* parent = go->transform()->parent();
      best = parent ? parent->gameObject()->name + "/" + go->name : go->name;
    }
  }
  return best;
}

// ---------------------------------------------------------------------------
// riding
// ---------------------------------------------------------------------------

void planPlayer::Update() {
  const std::string scene = Application::loadedLevelName();
  if (scene != scene_) {
    // Dropping the body makes the next level frame look up the bike, wheels and finish line
    // afresh, and lets Space be posted again for a new help card.
    scene_ = scene;
    body_ = nullptr;
    helpPressed_ = false;
  }
  if (isResults(scene)) {
    // levelStart_ is -1 until a bike has been found, so a results scene without a ride before it
    // is ignored.
    if (levelStart_ >= 0 && !finished_) finishSeen();
    return;
  }
  if (scene.rfind("TraxLevel-", 0) != 0) return;
  if (!body_) {
    if (!findBike()) return;
    levelStart_ = camer::startTime;
  }
  // The help card stops the game until it is closed; a player closes it at once.
  if (g_options.plan && !helpPressed_ && Time::timeScale() == 0 && GameObject::Find("helpScreen")) {
    Input::PostKey("Space", true);
    Input::PostKey("Space", false);  // shown a frame later: a press, not a hold
    helpPressed_ = true;
  }
  const Vector3 p = body_->position();
  Rigidbody* rb = body_->gameObject()->GetComponent<Rigidbody>();
  const Vector3 v = rb ? rb->velocity() : Vector3{};
  const double x = p.x - startX_;
  const bool air =
      (!frontContact_ || frontContact_->touching == 0) && (!rearContact_ || rearContact_->touching == 0);
  double pitch = body_->eulerAngles().z;
  // Brings the angle into the range that plans use: 350 becomes -10, a nose slightly down.
  if (pitch > 180) pitch -= 360;
  // Kept for decide and OnApplicationQuit, which report where the bike was without looking at it
  // again.
  lastX_ = x;
  lastP_ = p;
  if (trace_) {
    // Seventeen significant digits let the time be read back as exactly the same double.
    std::fprintf(trace_, "%.17g %.9g %.9g %.9g %.9g %.3f %d %d %d %d %d %d\n", Time::timeAsDouble(), x,
                 p.y - startY_, v.x, v.magnitude(), pitch, air ? 1 : 0, Motorcycle_Controller::crash ? 1 : 0,
                 Input::GetKey("Up") ? 1 : 0, Input::GetKey("Down") ? 1 : 0, Input::GetKey("Left") ? 1 : 0,
                 Input::GetKey("Right") ? 1 : 0);
  }
  const double dt = Time::deltaTime();
  // Tested before the crash below, so a wheel reaching the line in the same frame as a crash
  // counts as having crossed first. Once set, the flag holds until another bike is found.
  if (!crossed_ && finishLine_) {
    // What the finish line's trigger meets: a wheel's box overlapping its box.
    const Bounds f = finishLine_->bounds();
    for (const Ref<Transform>* w : {&front_, &rear_}) {
      Collider* c = *w ? (*w)->gameObject()->GetComponent<Collider>() : nullptr;
      if (!c) continue;
      const Bounds b = c->bounds();
      crossed_ = crossed_ || (b.max().x >= f.min().x && b.min().x <= f.max().x && b.max().y >= f.min().y &&
                              b.min().y <= f.max().y);
    }
  }
  // After a verdict the plan posts no more keys, but the trace goes on and the results scene can
  // still be noticed until kAfterEnd has passed.
  if (end_ != End::None) {
    afterEnd_ += dt;
    if (afterEnd_ >= kAfterEnd) Application::Quit();
    return;
  }
  if (Motorcycle_Controller::crash) {
    if (crossed_) {
      crashAfterLine_ = true;  // the results load all the same; keep watching for them
      // Returning here also skips the fall and stall tests and the plan, so none of them can end a
      // ride that has already crossed the line.
      return;
    }
    crashSeen_ = true;
    return decide(End::Crashed);
  }
  if (p.y < startY_ - kFallMetres) return decide(End::Fell);
  // Headway is straight-line distance from the anchor in any direction. Rocking within 1 m keeps
  // the anchor and lets the time add up; moving 1.2 m away resets both.
  if ((p - anchor_).magnitude() > kStallMetres) {
    anchor_ = p;
    stillFor_ = 0;
  } else if ((stillFor_ += dt) > kStallSeconds) {
    return decide(End::Stalled);
  }
  if (!runner_) return;
  playtest::View view{.x = x, .vx = v.x, .speed = v.magnitude(), .pitch = pitch, .air = air, .dt = dt};
  // The runner must see each frame's dt, even when it returns no keys, because its delays are sums
  // of them.
  for (const playtest::KeyChange& k : runner_->frame(view)) Input::PostKey(k.key, k.down);
}

// ---------------------------------------------------------------------------
// how it ended
// ---------------------------------------------------------------------------

void planPlayer::finishSeen() {
  finished_ = true;
  timer_ = std::abs(destinationCheck::totalSeconds);
  rideSeconds_ = Time::timeAsDouble() - levelStart_;
  // An earlier verdict stands: a bike that crashed and then rolled over the line keeps the outcome
  // "crashed" but is also marked finished.
  if (end_ == End::None) decide(End::Finished);
  Application::Quit();
}

void planPlayer::decide(End end) {
  end_ = end;
  afterEnd_ = 0;
  if (end != End::Finished) {
    endX_ = lastX_;
    endPiece_ = pieceNear(lastP_);
  }
  // Crashed and fallen rides are not stopped here; Update counts out kAfterEnd for them first.
  if (end == End::Stalled || end == End::Finished) Application::Quit();
}

void planPlayer::OnApplicationQuit() {
  // The result line is printed once, even if the quit callback comes again.
  if (printed_) return;
  printed_ = true;
  // A run stopped by --until ends in the frame the results load, before this player's next look.
  if (isResults(Application::loadedLevelName()) && levelStart_ >= 0 && !finished_) finishSeen();
  if (trace_) std::fclose(trace_), trace_ = nullptr;
  const char* outcome = "timeout";
  switch (end_) {
    case End::Finished:
      outcome = "finished";
      break;
    case End::Crashed:
      outcome = "crashed";
      break;
    case End::Fell:
      outcome = "fell";
      break;
    case End::Stalled:
      outcome = "stalled";
      break;
    // No verdict was reached, so the outcome stays "timeout" and the last position seen is
    // reported. The piece is looked up only while there is a bike.
    case End::None:
      endX_ = lastX_;
      if (body_) endPiece_ = pieceNear(lastP_);
      break;
  }
  const std::string bike =
      selectedBikeData::selectedbike.empty() ? "Playerbike1" : selectedBikeData::selectedbike;
  std::string line = "playtest: {\"level\":" + jsonString(levelName_) + ",\"bike\":" + jsonString(bike);
  char buf[256];
  std::snprintf(buf, sizeof buf, ",\"seed\":%llu,\"sigma_ms\":%g",
                static_cast<unsigned long long>(g_options.seed), g_options.sigmaMs);
  line += buf;
  line += ",\"plan\":" + jsonString(g_options.planName);
  line += std::string(",\"outcome\":\"") + outcome + "\"";
  line += std::string(",\"finished\":") + (finished_ ? "true" : "false");
  line += std::string(",\"crashed\":") + (crashSeen_ ? "true" : "false");
  line += std::string(",\"clean\":") + (finished_ && !crashSeen_ ? "true" : "false");
  if (crashAfterLine_) line += ",\"crashedAfterLine\":true";
  if (finished_) {
    std::snprintf(buf, sizeof buf, ",\"seconds\":%.3f,\"timer\":%d,\"stars\":%d", rideSeconds_, timer_,
                  rateLevelTime(timer_).stars);
    line += buf;
  }
  // Tests the verdict, not the finished flag, so a ride that crashed and still finished gives its
  // time and also the place of the crash.
  if (end_ != End::Finished) {
    std::snprintf(buf, sizeof buf, ",\"x\":%.2f", endX_);
    line += buf;
    line += ",\"piece\":" + jsonString(endPiece_);
  }
  // A runner is only ever made from a plan, so the plan can be dereferenced here.
  if (runner_) {
    std::snprintf(buf, sizeof buf, ",\"steps\":%zu,\"of\":%zu", runner_->made(),
                  g_options.plan->steps.size());
    line += buf;
  }
  std::printf("%s}\n", line.c_str());
  std::fflush(stdout);
}
