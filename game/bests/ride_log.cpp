#include "game/bests/ride_log.h"

// Sections: keys and texts · the ride · the tracker · the finish · replays and files

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/gui.h"
#include "engine/input_replay.h"
#include "engine/mesh_renderer.h"
#include "engine/player_prefs.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/rigidbody.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "game/bests/ghost_track.h"
#include "game/bests/not_saved_notice.h"
#include "game/bests/ride_store.h"
#include "game/bests/ride_tracker.h"
#include "game/frontend/loading.h"
#include "game/frontend/selected_bike_data.h"
#include "game/results/results_screen.h"
#include "game/ride/camer.h"
#include "game/ride/destination_check.h"
#include "game/ride/motorcycle_controller.h"
#include "game/state/level_number.h"
#include "game/track/pendulum_trigger.h"

using namespace engine;
using namespace RideLog;
namespace fs = std::filesystem;

namespace {

const char* const kBikes[] = {"Playerbike1", "Playerbike2", "Playerbike3", "Playerbike4",
                              "Playerbike5", "Playerbike6", "Playerbike7", "Playerbike8"};
constexpr float kGhostDepth = 0.6f;  // m behind the player's lane, so the two never fight for the same pixels
constexpr float kGhostAlpha = 0.3f;

// A missing key counts as on, so a feature runs until a setting turns it off.
bool setting(const char* key) { return !Settings::Has(key) || Settings::GetBool(key); }
bool enabled() { return setting("bests.enabled"); }

// Best times and splits are stored and compared in this unit, so two rides can tie: 61.237 s and
// 61.241 s are both 6124.
int hundredths(double seconds) { return static_cast<int>(std::llround(seconds * 100.0)); }

// `a` − `b` for a stored `b` that may be anything an int holds: no overflow, and a gap formatGap can show.
int gapBetween(int a, int b) {
  return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) - b, -INT_MAX, INT_MAX));
}

// Saved rides need a data folder and a store that outlives the run.
std::string savedFolder() {
  if (!Engine::exists() || !PlayerPrefs::IsSaved()) return {};
  const std::string d = Application::persistentDataPath();
  return d.empty() ? d : d + "/rides";
}

// Progress is meant to be saved (there is a data folder) and is not.
bool savingFails() {
  return Engine::exists() && !Application::persistentDataPath().empty() && !PlayerPrefs::IsSaved();
}

struct GhostPiece {
  Ref<Transform> transform;
  size_t part = 0;
  Vector3 offset;   // the renderer's position in its part's frame
  Quaternion turn;  // the renderer's rotation relative to its part
};

struct Ride {
  enum class Mode { None, Riding, Watching } mode = Mode::None;
  std::string level, bike;
  bool clean = false;  // started at the level's start marker: counts for bests
  ReplayFile replay;   // what the ride depends on, then its input
  double startTime = 0;
  long long startSteps = 0;
  bool setUp = false;
  bool finished = false;  // the first wheel is on the finish line
  bool ended = false;     // the finish routine has run
  bool crashCounted = false;
  bool crashedFirst = false;  // the crash came before any wheel reached the finish line
  double finishSeconds = 0;
  // Hundredths at save points 1 and 2. -1 means not passed, and makes a new best drop its stored
  // split.
  int split[2] = {-1, -1};
  // ghost recording and playback
  std::vector<Ref<Transform>> parts;
  Ref<Transform> frame;
  GhostTrack recording;
  std::optional<GhostTrack> ghost;
  std::vector<GhostPiece> ghostPieces;
  Ref<GameObject> ghostRoot;
  // stats not written yet
  double metres = 0, seconds = 0;
  int backFlips = 0, frontFlips = 0, crashes = 0;
  bool hasLast = false;
  Vector3 last;
  double watchIdle = 0;
};

// Everything the ride log keeps lives as long as one run of the game: one engine.
struct RideLogRun final : EngineSystem {
  Ride ride;
  std::optional<ReplayFile> pendingWatch;
  bool quitAtEnd = false;
  int* exitStatus = nullptr;  // the command line's, which outlives the run
  bool watchReachedFinish = false, watchSameTime = false;
  std::string resultsLine, resultsLevel;
  // The player's own run-wide statics, put back when a watched ride ends.
  struct BeforeWatch {
    std::string bike;
    bool canMovePend = false, helpDisplayed = false, startingAudio = false, gamePause = false;
  } beforeWatch;
  bool suspended = false;
  bool noticeShown = false;  // "progress is not being saved", once a run
  bool started = false;      // the first scene of the run has started: the store is open
  RideStore store{""};
};

// The running engine's, or (with no engine, as in a unit test of the texts) one that keeps nothing.
RideLogRun& run() {
  if (Engine::exists()) {
    if (auto* r = Engine::current().system<RideLogRun>()) return *r;
    return *static_cast<RideLogRun*>(Engine::current().addSystem(std::make_unique<RideLogRun>()));
  }
  static RideLogRun none;
  return none;
}

Ride& ride() { return run().ride; }

long long stepsNow() { return Time::SaveClocks().fixedSteps; }

// One step the store cannot split: two games riding at once both count.
void addInt(const std::string& key, long long by) {
  if (by == 0) return;
  PlayerPrefs::AddInt(key, static_cast<int>(std::clamp<long long>(by, INT_MIN, INT_MAX)));
}

// Stats are written when something happens, not every frame.
void flushStats() {
  Ride& g = ride();
  if (g.mode != Ride::Mode::Riding) return;
  addInt("stats.crashes", g.crashes);
  addInt("stats.backFlips", g.backFlips);
  addInt("stats.frontFlips", g.frontFlips);
  addInt("stats.timeRidden", hundredths(g.seconds));
  addInt("stats.distance", static_cast<long long>(std::llround(g.metres)));
  if (!g.level.empty() && !g.bike.empty()) addInt(RideLog::bestKey(g.level, g.bike) + ".crashes", g.crashes);
  g.crashes = g.backFlips = g.frontFlips = 0;
  g.seconds -= static_cast<double>(hundredths(g.seconds)) / 100.0;  // keep the remainders
  g.metres -= static_cast<double>(std::llround(g.metres));
}

// Climbs from the part towards the root, putting each parent's name in front and leaving the
// root's out. These paths identify the parts when a ghost's file is compared with the bike.
std::string pathUnder(Transform* root, Transform* t) {
  std::string p = t->gameObject()->name;
  for (Transform* a = t->parent(); a && a != root; a = a->parent()) p = a->gameObject()->name + "/" + p;
  return p;
}

// The files of the best ride of a level and bike, as the store names them; empty for none.
std::string ghostFile(const std::string& level, const std::string& bike) {
  return run().store.fileNamedBy(RideLog::bestKey(level, bike) + ".ghost");
}
std::string bestReplayFile(const std::string& level, const std::string& bike) {
  return run().store.fileNamedBy(RideLog::bestKey(level, bike) + ".replay");
}

// Tells the player once a run that nothing of the game is being saved.
void tellNotSaved(const std::string& why) {
  RideLogRun& st = run();
  if (st.noticeShown || !Engine::exists()) return;
  st.noticeShown = true;
  Debug::LogWarning("rides: progress is not being saved: " + why);
  GameObject* go = GameObject::Create("notSavedNotice");
  DontDestroyOnLoad(go);
  go->AddComponent<notSavedNotice>();
}

// Declared ahead because install() hands it to the scene manager before its definition.
void sceneStarts(const std::string& name);

}  // namespace

// ---------------------------------------------------------------------------
// keys and texts
// ---------------------------------------------------------------------------

std::string RideLog::bestKey(const std::string& level, const std::string& bike) {
  return "best." + level + "." + bike;
}

std::string RideLog::formatTime(int h) {
  if (h < 0) h = 0;
  char buf[32];
  // 6000 hundredths make a minute: 7534 gives 1:15.34.
  std::snprintf(buf, sizeof buf, "%d:%02d.%02d", h / 6000, (h / 100) % 60, h % 100);
  return buf;
}

std::string RideLog::formatGap(int h) {
  char buf[32];
  const long long a = std::llabs(static_cast<long long>(h));  // −2^31 has no int magnitude
  std::snprintf(buf, sizeof buf, "%s%lld.%02lld s", h < 0 ? "\xE2\x88\x92" : (h > 0 ? "+" : ""), a / 100,
                a % 100);
  return buf;
}

std::optional<RideLog::LevelBest> RideLog::bestOfLevel(const std::string& level) {
  std::optional<LevelBest> best;
  for (const char* b : kBikes) {
    const std::string key = bestKey(level, b);
    if (!PlayerPrefs::HasKey(key)) continue;
    const int t = PlayerPrefs::GetInt(key);
    // Strictly less, so on equal times the bike that comes first in kBikes keeps the place.
    if (!best || t < best->hundredths) best = LevelBest{t, PlayerPrefs::GetInt(key + ".stars"), b};
  }
  return best;
}

RideLog::Stats RideLog::stats() {
  return Stats{PlayerPrefs::GetInt("stats.rides"),      PlayerPrefs::GetInt("stats.crashes"),
               PlayerPrefs::GetInt("stats.backFlips"),  PlayerPrefs::GetInt("stats.frontFlips"),
               PlayerPrefs::GetInt("stats.timeRidden"), PlayerPrefs::GetInt("stats.distance")};
}

std::string RideLog::resultsLine() {
  RideLogRun& st = run();
  return st.resultsLevel == camer::LevelName ? st.resultsLine : std::string();
}

std::string RideLog::folder() { return run().store.folder(); }

// ---------------------------------------------------------------------------
// the ride
// ---------------------------------------------------------------------------

bool RideLog::keepsBests() { return enabled(); }
void RideLog::suspend() { run().suspended = true; }

void RideLog::resetRun() {
  // A run's state is its engine's; only the one kept with no engine can outlive a run.
  if (!Engine::exists()) run() = RideLogRun{};
}

void RideLog::install() {
  if (!Engine::exists()) return;
  run();  // made with the engine, not in the middle of one of its frames
  SceneManager::SetSceneStartHook(sceneStarts);
}

namespace {

void sceneStarts(const std::string& name) {
  Ride& g = ride();
  RideLogRun& st = run();
  if (st.suspended) return;
  if (!st.started && enabled()) {
    st.started = true;
    st.store = RideStore(savedFolder());
    st.store.sweep();
    if (savingFails()) tellNotSaved("the preference store could not be opened");
  }
  flushStats();
  if (InputReplay::capturing()) InputReplay::stopCapture();
  const bool wasWatching = g.mode == Ride::Mode::Watching;
  g = Ride{};
  if (wasWatching) {
    InputReplay::stopPlaying();
    selectedBikeData::selectedbike = st.beforeWatch.bike;
    pendulumTrigger::canMovePend = st.beforeWatch.canMovePend;
    camer::helpDisplayed = st.beforeWatch.helpDisplayed;
    camer::startingAudio = st.beforeWatch.startingAudio;
    camer::gamePause = st.beforeWatch.gamePause;
    camer::savePoint1 = camer::savePoint2 = false;
  }
  // A watch asked for is the very next scene or none: a later visit of its level is the player's own ride.
  if (st.pendingWatch && st.pendingWatch->level != name) st.pendingWatch.reset();
  if (name.rfind("TraxLevel-", 0) != 0 || levelNumberOf(name) <= 0) return;

  if (st.pendingWatch && st.pendingWatch->level == name) {
    ReplayFile r = std::move(*st.pendingWatch);
    st.pendingWatch.reset();
    st.beforeWatch = {selectedBikeData::selectedbike, pendulumTrigger::canMovePend, camer::helpDisplayed,
                      camer::startingAudio, camer::gamePause};
    Time::RestoreClocks(r.clocks);
    if (!Random::RestoreState(r.randomState))
      Debug::LogError("replay of " + name + ": its random state is damaged");
    pendulumTrigger::canMovePend = r.canMovePend;
    camer::helpDisplayed = r.helpDisplayed;
    camer::startingAudio = r.startingAudio;
    camer::gamePause = r.gamePause;
    camer::savePoint1 = r.savePoint1;
    camer::savePoint2 = r.savePoint2;
    selectedBikeData::selectedbike = r.bike;
    if (auto ok = InputReplay::play(r.input, "replay of " + name, r.clocks.unscaledTime); !ok)
      Debug::LogError(ok.error());
    g.mode = Ride::Mode::Watching;
    g.level = name;
    g.bike = r.bike;
    g.replay = std::move(r);
    st.watchReachedFinish = st.watchSameTime = false;
    Debug::Log("replay: " + name + " on " + g.bike + " starts");
    return;
  }
  if (!enabled()) return;
  g.mode = Ride::Mode::Riding;
  g.level = name;
  g.bike = selectedBikeData::selectedbike.empty() ? "Playerbike1" : selectedBikeData::selectedbike;
  g.clean = !camer::savePoint1 && !camer::savePoint2;
  ReplayFile& r = g.replay;
  r.level = name;
  r.clocks = Time::SaveClocks();
  r.randomState = Random::SaveState();
  r.canMovePend = pendulumTrigger::canMovePend;
  r.helpDisplayed = camer::helpDisplayed;
  r.startingAudio = camer::startingAudio;
  r.gamePause = camer::gamePause;
  r.savePoint1 = camer::savePoint1;
  r.savePoint2 = camer::savePoint2;
  r.screenWidth = Screen::width();
  r.screenHeight = Screen::height();
  InputReplay::startCapture();
}

// The ghost: a copy of every mesh of the rig with no body, collider or script, see-through and unshadowed.
void buildGhost(GameObject* bikeRoot) {
  Ride& g = ride();
  Transform* root = bikeRoot->transform();
  g.ghostRoot = GameObject::Create("ghost");
  for (MeshRenderer* mr : bikeRoot->GetComponentsInChildren<MeshRenderer>(true)) {
    Transform* t = mr->gameObject()->transform();
    Transform* partT = t;
    while (partT && partT != root && !partT->gameObject()->GetComponent<Rigidbody>()) partT = partT->parent();
    size_t part = g.parts.size();
    for (size_t i = 0; i < g.parts.size(); ++i)
      if (g.parts[i].get() == partT) part = i;
    if (part == g.parts.size()) continue;  // a mesh of the still root follows nothing
    GhostPiece piece;
    piece.part = part;
    const Quaternion inv = Quaternion::Inverse(partT->rotation());
    piece.offset = inv * (t->position() - partT->position());
    piece.turn = inv * t->rotation();
    GameObject* go = GameObject::Create("ghost:" + mr->gameObject()->name);
    go->transform()->SetParent(g.ghostRoot->transform(), false);
    go->transform()->setLocalScale(t->lossyScale());
    auto* copy = go->AddComponent<MeshRenderer>();
    copy->mesh = mr->mesh;
    copy->material = mr->material;
    copy->material.color.a = kGhostAlpha;
    copy->castShadows = false;
    copy->receiveShadows = false;
    piece.transform = go->transform();
    g.ghostPieces.push_back(piece);
  }
}

void placeGhost(double steps) {
  Ride& g = ride();
  if (!g.ghost || !g.ghostRoot) return;
  if (steps > g.ghost->lengthInSteps() + GhostTrack::kStepsPerSample) {
    g.ghostRoot->SetActive(false);  // the best ride is over
    return;
  }
  for (GhostPiece& p : g.ghostPieces) {
    if (!p.transform) continue;
    GhostPose pose = g.ghost->pose(p.part, steps);
    p.transform->setPositionAndRotation(pose.position + pose.rotation * p.offset + Vector3{0, 0, kGhostDepth},
                                        pose.rotation * p.turn);
  }
}

}  // namespace

void RideLog::levelSetUp(GameObject* camera, GameObject* bikeRoot) {
  Ride& g = ride();
  if (g.mode == Ride::Mode::None || !camera) return;
  g.startTime = Time::timeAsDouble();
  g.startSteps = stepsNow();
  g.setUp = true;
  if (auto* c = camera->AddComponent("rideTracker"); !c) Debug::LogError("no rideTracker type registered");
  if (g.mode != Ride::Mode::Riding || !bikeRoot) return;
  // camer rides bike 1 when the chosen bike has no asset.
  const std::string asset = bikeRoot->name;
  for (const char* b : kBikes)
    if (asset.rfind(b, 0) == 0) g.bike = b;
  g.replay.bike = g.bike;
  addInt("stats.rides", 1);
  addInt(bestKey(g.level, g.bike) + ".rides", 1);
  if (!g.clean) return;
  Transform* root = bikeRoot->transform();
  for (Rigidbody* rb : bikeRoot->GetComponentsInChildren<Rigidbody>(true)) {
    g.parts.push_back(rb->gameObject()->transform());
    g.recording.parts.push_back(pathUnder(root, rb->gameObject()->transform()));
    if (rb->gameObject()->name == "body") g.frame = rb->gameObject()->transform();
  }
  if (!setting("ghost.enabled")) return;
  const std::string file = ghostFile(g.level, g.bike);
  std::error_code ec;
  if (file.empty() || !fs::exists(file, ec)) return;
  auto track = GhostTrack::load(file);
  if (!track) {
    Debug::LogWarning(track.error());
    return;
  }
  if (track->parts != g.recording.parts) {
    Debug::LogWarning(file + ": the ghost's bike has other parts than " + g.bike + "; no ghost in this ride");
    return;
  }
  g.ghost = std::move(track).value();
  buildGhost(bikeRoot);
  placeGhost(0);
}

std::string RideLog::savePointPassed(int which, bool* ahead) {
  Ride& g = ride();
  if (ahead) *ahead = false;
  if (g.mode != Ride::Mode::Riding || !g.clean || !g.setUp || which < 1 || which > 2) return {};
  const int at = hundredths(Time::timeAsDouble() - g.startTime);
  g.split[which - 1] = at;
  const std::string key = bestKey(g.level, g.bike) + ".split" + std::to_string(which);
  if (!PlayerPrefs::HasKey(key)) return {};
  const int gap = gapBetween(at, PlayerPrefs::GetInt(key));
  if (ahead) *ahead = gap <= 0;
  return formatGap(gap);
}

void RideLog::crashed() {
  Ride& g = ride();
  if (g.mode != Ride::Mode::Riding || g.crashCounted || g.finished)
    return;  // a fall past the line is no crash
  g.crashCounted = true;
  ++g.crashes;
  flushStats();
}

void RideLog::flipped(bool back) {
  Ride& g = ride();
  if (g.mode != Ride::Mode::Riding) return;
  ++(back ? g.backFlips : g.frontFlips);
}

void RideLog::rode(double metres, double seconds) {
  Ride& g = ride();
  if (g.mode != Ride::Mode::Riding) return;
  g.metres += metres;
  g.seconds += seconds;
}

// ---------------------------------------------------------------------------
// the tracker
// ---------------------------------------------------------------------------

void rideTracker::FixedUpdate() {
  Ride& g = ride();
  if (g.mode != Ride::Mode::Riding || !g.clean || g.finished || g.parts.empty()) return;
  const long long n = stepsNow() - g.startSteps;
  if (n % GhostTrack::kStepsPerSample != 0 ||
      static_cast<size_t>(n / GhostTrack::kStepsPerSample) != g.recording.samples())
    return;
  std::vector<GhostPose> poses;
  poses.reserve(g.parts.size());
  for (const Ref<Transform>& t : g.parts)
    poses.push_back(t ? GhostPose{t->position(), t->rotation()} : GhostPose{});
  g.recording.add(poses);
}

void rideTracker::LateUpdate() {
  Ride& g = ride();
  if (g.mode == Ride::Mode::Watching) {
    // The viewer leaves with a tap, Escape or the gamepad's B, Back or Start.
    bool leave = InputReplay::devicePointerDown();
    for (const char* k : {"Escape", "GamepadB", "GamepadBack", "GamepadStart"})
      leave = leave || InputReplay::deviceKeyDown(k);
    if (leave && !g.ended) {
      Debug::Log("replay: " + g.level + " left by the viewer");
      InputReplay::stopPlaying();
      g.finished = true;
      RideLog::finishEnds();
      return;
    }
    // A replay that no longer reaches the finish must not keep the player (or a script) waiting.
    if (!InputReplay::playing() && !g.finished) {
      g.watchIdle += Time::unscaledDeltaTime();
      if (g.watchIdle > 5) {
        Debug::LogWarning("replay: " + g.level + " did not reach the finish");
        g.finished = true;
        RideLog::finishEnds();
      }
    }
    return;
  }
  if (g.mode != Ride::Mode::Riding) return;
  placeGhost(static_cast<double>(stepsNow() - g.startSteps));
  if (g.finished || Motorcycle_Controller::crashed) return;
  Transform* frame = g.frame ? g.frame.get() : nullptr;
  if (!frame)
    if (GameObject* b = GameObject::Find("body")) frame = b->transform();
  if (!frame) return;
  const Vector3 p = frame->position();
  if (g.hasLast) RideLog::rode((p - g.last).magnitude(), Time::deltaTime());
  g.last = p;
  g.hasLast = true;
}

void rideTracker::OnApplicationQuit() { flushStats(); }  // the ride so far still counts

void rideTracker::OnGUI() {
  Ride& g = ride();
  if (g.mode != Ride::Mode::Watching || g.ended) return;
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  GUIStyle st;
  st.font = Resources::LoadFont("bold");
  st.fontSize = std::max(12, static_cast<int>(W / 52));
  st.alignment = TextAnchor::MiddleCenter;
  st.background = Resources::LoadTexture("menu/dim");
  GUI::Label(Rect{W * 0.3f, H * 0.13f, W * 0.4f, H * 0.06f}, "REPLAY \xC2\xB7 TAP OR ESC TO LEAVE", st);
}

// ---------------------------------------------------------------------------
// the finish
// ---------------------------------------------------------------------------

void RideLog::finishCrossed() {
  Ride& g = ride();
  RideLogRun& st = run();
  if (g.mode == Ride::Mode::None || !g.setUp || g.finished) return;
  g.finished = true;
  g.finishSeconds = Time::timeAsDouble() - g.startTime;
  if (g.mode == Ride::Mode::Watching) {
    st.watchReachedFinish = true;
    st.watchSameTime = g.finishSeconds == g.replay.finishSeconds;
    if (st.exitStatus) *st.exitStatus = st.watchSameTime ? 0 : 1;
    char buf[160];
    std::snprintf(buf, sizeof buf, "replay: %s on %s reached the finish in %.2f s (recorded: %.2f s)",
                  g.level.c_str(), g.bike.c_str(), g.finishSeconds, g.replay.finishSeconds);
    Debug::Log(buf);
    if (!st.watchSameTime) Debug::LogWarning("replay: " + g.level + " did not play back the same ride");
    // The rankings server's verifier reads this line: the time it measured itself and whether a
    // crash came before the line (a wreck rolling over it sets no record).
    std::snprintf(buf, sizeof buf, "replay: measured %d hundredths, %s", hundredths(g.finishSeconds),
                  Motorcycle_Controller::crash ? "crashed before the line" : "clean");
    Debug::Log(buf);
    return;
  }
  g.replay.input = InputReplay::stopCapture();
  g.replay.finishSeconds = g.finishSeconds;
  // The line is not the end of a ride that has crashed already: a wreck rolling over it sets no record.
  g.crashedFirst = Motorcycle_Controller::crash;
  if (g.crashedFirst && !g.crashCounted) {
    g.crashCounted = true;
    ++g.crashes;
  }
}

bool RideLog::finishEnds() {
  Ride& g = ride();
  RideLogRun& st = run();
  if (g.mode == Ride::Mode::Watching) {
    if (g.ended) return true;
    g.ended = true;
    if (st.quitAtEnd) {
      Application::Quit();
    } else {
      Loading::levelName = "MenuNew";
      selectedBikeData::cameFromLevelCompeter = true;
      SceneManager::LoadScene("LoadingScene");
    }
    return true;
  }
  if (g.mode != Ride::Mode::Riding || !g.finished || g.ended) return false;
  g.ended = true;
  flushStats();
  st.resultsLevel = g.level;
  st.resultsLine.clear();
  const bool record = g.clean && !g.crashedFirst;
  if (g.crashedFirst) st.resultsLine = "not recorded";
  if (savingFails()) {
    // Nothing on disk is replaced, and no result claims a success that is not kept.
    if (record) st.resultsLine = "NOT SAVED";
    tellNotSaved("the preference store could not be opened");
    return false;
  }
  g.replay.stampContent();
  FinishedRide f;
  f.level = g.level;
  f.bike = g.bike;
  f.replay = g.replay.format();
  f.record = record;
  f.hundredths = hundredths(g.finishSeconds);
  f.stars = rateLevelTime(std::abs(destinationCheck::totalSeconds)).stars;
  f.split[0] = g.split[0];
  f.split[1] = g.split[1];
  if (record && g.recording.samples() > 0) f.ghost = g.recording.encode();
  const CommitOutcome out = st.store.commit(f);
  if (!out.saved) {
    Debug::LogError("rides: the ride of " + g.level + " on " + g.bike + " was not saved: " + out.error);
    if (record) st.resultsLine = "NOT SAVED";
    tellNotSaved(out.error);
    return false;
  }
  if (!record) return false;
  if (out.newBest) {
    st.resultsLine = "NEW BEST!";
  } else if (out.before) {
    st.resultsLine = formatGap(gapBetween(f.hundredths, *out.before));
    if (f.hundredths == *out.before) st.resultsLine = "+" + st.resultsLine;
  }
  return false;
}

// ---------------------------------------------------------------------------
// replays
// ---------------------------------------------------------------------------

Result<void> RideLog::watch(const ReplayFile& replay, bool quitAtEnd, int* exitStatus) {
  RideLogRun& st = run();
  if (std::string why = replay.mismatch(); !why.empty()) return Error{"cannot play the replay: " + why};
  if (SceneManager::GetSceneByName(replay.level).buildIndex < 0)
    return Error{"cannot play the replay: no level " + replay.level + " in this game"};
  st.pendingWatch = replay;
  st.quitAtEnd = quitAtEnd;
  st.exitStatus = exitStatus;
  if (exitStatus) *exitStatus = 1;
  return {};
}

Result<ReplayFile> RideLog::bestReplay(const std::string& level) {
  auto best = bestOfLevel(level);
  if (!best) return Error{"no best ride of " + level + " yet"};
  const std::string file = bestReplayFile(level, best->bike);
  if (file.empty()) return Error{"no saved replay of the best ride of " + level};
  return ReplayFile::load(file);
}

bool RideLog::watching() { return ride().mode == Ride::Mode::Watching; }
