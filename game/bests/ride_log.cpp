/*
 * Follows one ride at a time and keeps what comes of it: stats, best times with their splits,
 * replays and the ghost. As a scene starts, a hook replaces the shared ride record and chooses
 * between recording, watching a replay and doing nothing. Level set-up then fixes the zero of the
 * ride's clock, and save points, crashes and the tracker's updates fill the record. The finish
 * comes in two calls, first the line crossed, then the finish routine's end, which does the
 * saving. A watched ride changes no stats or bests, and the statics it borrowed are put back or
 * cleared at the next scene.
 */
#include "game/bests/ride_log.h"

// Sections: keys and texts · the ride · the tracker · the finish · replays and files

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/gui.h"
#include "engine/resources.h"
#include "engine/input_replay.h"
#include "engine/mesh_renderer.h"
#include "engine/player_prefs.h"
#include "engine/random.h"
#include "engine/rigidbody.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "game/bests/ghost_track.h"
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
namespace fs = std::filesystem;

namespace {

const char* const kBikes[] = {"Playerbike1", "Playerbike2", "Playerbike3", "Playerbike4",
                              "Playerbike5", "Playerbike6", "Playerbike7", "Playerbike8"};
constexpr int kRecentReplays = 10;
constexpr float kGhostDepth = 0.6f;  // m behind the player's lane, so the two never fight for the same pixels
constexpr float kGhostAlpha = 0.3f;

// A missing key counts as on, so a feature runs until a setting turns it off.
bool setting(const char* key) { return !Settings::Has(key) || Settings::GetBool(key); }
bool enabled() { return setting("bests.enabled"); }

// Best times and splits are stored and compared in this unit, so two rides can tie: 61.237 s and
// 61.241 s are both 6124.
int hundredths(double seconds) { return static_cast<int>(std::llround(seconds * 100.0)); }

// Ties one copied mesh to the part that carries it. The track holds one pose per rigid body, and a
// body may have several meshes, so each keeps its own fixed place in the body's frame.
struct GhostPiece {
  Ref<Transform> transform;
  size_t part = 0;
  Vector3 offset;        // the renderer's position in its part's frame
  Quaternion turn;       // the renderer's rotation relative to its part
};

// Replaced as a whole when a scene starts, so a new field needs a default that is right before any
// ride has begun.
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

Ride g;
// Filled by watch() and either taken up or dropped by the next scene start.
std::optional<ReplayFile> g_pendingWatch;
bool g_quitAtEnd = false;
// Kept outside Ride because the exit status may be asked for after the next scene has replaced g.
bool g_watchReachedFinish = false, g_watchSameTime = false, g_watchedOnce = false;
std::string g_resultsLine, g_resultsLevel;
// The player's own run-wide statics, put back when a watched ride ends.
struct BeforeWatch {
  std::string bike;
  bool canMovePend = false, helpDisplayed = false, startingAudio = false, gamePause = false;
} g_beforeWatch;
bool g_installed = false;
bool g_suspended = false;

long long stepsNow() { return Time::SaveClocks().fixedSteps; }

// Adds in 64 bits and caps at the largest int, so a full counter stays there instead of wrapping
// to a negative number.
void addInt(const std::string& key, long long by) {
  if (by == 0) return;
  long long v = static_cast<long long>(PlayerPrefs::GetInt(key)) + by;
  PlayerPrefs::SetInt(key, static_cast<int>(std::min<long long>(v, 2147483647)));
}

// Stats are written when something happens, not every frame.
void flushStats() {
  if (g.mode != Ride::Mode::Riding) return;
  addInt("stats.crashes", g.crashes);
  addInt("stats.backFlips", g.backFlips);
  addInt("stats.frontFlips", g.frontFlips);
  addInt("stats.timeRidden", hundredths(g.seconds));
  addInt("stats.distance", static_cast<long long>(std::llround(g.metres)));
  if (!g.level.empty() && !g.bike.empty()) addInt(RideLog::bestKey(g.level, g.bike) + ".crashes", g.crashes);
  g.crashes = g.backFlips = g.frontFlips = 0;
  // 12.347 s is stored as 1235 hundredths and leaves -0.003 s for the next flush, so rounding
  // errors do not pile up however often stats are written.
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

// With no folder to save in, the path is empty, and callers take that as nothing to load or write.
std::string ghostFile(const std::string& level, const std::string& bike) {
  std::string f = RideLog::folder();
  return f.empty() ? f : f + "/ghosts/" + level + "-" + bike + ".ghost";
}
std::string bestReplayFile(const std::string& level, const std::string& bike) {
  std::string f = RideLog::folder();
  return f.empty() ? f : f + "/replays/best-" + level + "-" + bike + ".replay";
}

bool writeBytes(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.flush();
    if (!out) {
      Debug::LogError("cannot write " + path);
      return false;
    }
  }
  // The stream is closed by now. The finished file replaces the old one in one move, so a write
  // that failed above leaves the earlier ghost in place.
  fs::rename(tmp, path, ec);
  if (ec) Debug::LogError("cannot write " + path + ": " + ec.message());
  return !ec;
}

// Declared ahead because install() hands it to the scene manager before its definition.
void sceneStarts(const std::string& name);

}  // namespace

// ---------------------------------------------------------------------------
// keys and texts
// ---------------------------------------------------------------------------

std::string RideLog::bestKey(const std::string& level, const std::string& bike) { return "best." + level + "." + bike; }

std::string RideLog::formatTime(int h) {
  if (h < 0) h = 0;
  char buf[32];
  // 6000 hundredths make a minute: 7534 gives 1:15.34.
  std::snprintf(buf, sizeof buf, "%d:%02d.%02d", h / 6000, (h / 100) % 60, h % 100);
  return buf;
}

std::string RideLog::formatGap(int h) {
  char buf[32];
  // The sign is written apart from the size, because -50 / 100 is 0 and would lose it: -50 must
  // read as minus 0.50 s. A gap of zero gets no sign.
  const int a = std::abs(h);
  std::snprintf(buf, sizeof buf, "%s%d.%02d s", h < 0 ? "\xE2\x88\x92" : (h > 0 ? "+" : ""), a / 100, a % 100);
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
  return Stats{PlayerPrefs::GetInt("stats.rides"),     PlayerPrefs::GetInt("stats.crashes"),
               PlayerPrefs::GetInt("stats.backFlips"), PlayerPrefs::GetInt("stats.frontFlips"),
               PlayerPrefs::GetInt("stats.timeRidden"), PlayerPrefs::GetInt("stats.distance")};
}

// The line belongs to the level last finished. On any other level it is empty, so an old result
// does not show up there.
std::string RideLog::resultsLine() { return g_resultsLevel == camer::LevelName ? g_resultsLine : std::string(); }

std::string RideLog::folder() {
  const std::string d = Application::persistentDataPath();
  return d.empty() ? d : d + "/rides";
}

// ---------------------------------------------------------------------------
// the ride
// ---------------------------------------------------------------------------

bool RideLog::keepsBests() { return enabled(); }
void RideLog::suspend() { g_suspended = true; }

// Puts the state above back to its defaults without writing the stats still held in g.
void RideLog::resetRun() {
  g = Ride{};
  g_pendingWatch.reset();
  g_quitAtEnd = false;
  g_watchReachedFinish = g_watchSameTime = g_watchedOnce = false;
  g_resultsLine.clear();
  g_resultsLevel.clear();
  g_beforeWatch = BeforeWatch{};
  g_installed = false;
  g_suspended = false;
}

void RideLog::install() {
  if (!Engine::exists()) return;
  SceneManager::SetSceneStartHook(sceneStarts);  // the run's start has already forgotten the last ride
  g_installed = true;
}

namespace {

void sceneStarts(const std::string& name) {
  // While suspended, g is left alone. If no ride had begun its mode stays None, and the calls
  // below then have nothing to do.
  if (g_suspended) return;
  // These steps need the old record: the stats are still in g, and its mode tells whether a
  // watched ride has to be undone. All of it must come before g is replaced.
  flushStats();
  if (InputReplay::capturing()) InputReplay::stopCapture();
  const bool wasWatching = g.mode == Ride::Mode::Watching;
  g = Ride{};
  if (wasWatching) {
    InputReplay::stopPlaying();
    selectedBikeData::selectedbike = g_beforeWatch.bike;
    pendulumTrigger::canMovePend = g_beforeWatch.canMovePend;
    camer::helpDisplayed = g_beforeWatch.helpDisplayed;
    camer::startingAudio = g_beforeWatch.startingAudio;
    camer::gamePause = g_beforeWatch.gamePause;
    // Cleared instead of restored, so save points brought in by a replay cannot mark the player's
    // next ride as a resumed one.
    camer::savePoint1 = camer::savePoint2 = false;
  }
  // A watch asked for is the very next scene or none: a later visit of its level is the player's own ride.
  if (g_pendingWatch && g_pendingWatch->level != name) g_pendingWatch.reset();
  // Menus and other scenes stop here with the mode at None, which turns the ride's calls into
  // no-ops.
  if (name.rfind("TraxLevel-", 0) != 0 || levelNumberOf(name) <= 0) return;

  if (g_pendingWatch && g_pendingWatch->level == name) {
    // Taken out of the pending slot at once, so loading the level again later starts an ordinary
    // ride.
    ReplayFile r = std::move(*g_pendingWatch);
    g_pendingWatch.reset();
    // Must be read before the replay's values overwrite the same statics below.
    g_beforeWatch = {selectedBikeData::selectedbike, pendulumTrigger::canMovePend, camer::helpDisplayed,
                     camer::startingAudio, camer::gamePause};
    // Clocks and random state go back in at the same point of the scene's start at which the
    // recording branch below saves them. Moving one without the other would shift the ride against
    // its input.
    Time::RestoreClocks(r.clocks);
    if (!Random::RestoreState(r.randomState)) Debug::LogError("replay of " + name + ": its random state is damaged");
    pendulumTrigger::canMovePend = r.canMovePend;
    camer::helpDisplayed = r.helpDisplayed;
    camer::startingAudio = r.startingAudio;
    camer::gamePause = r.gamePause;
    camer::savePoint1 = r.savePoint1;
    camer::savePoint2 = r.savePoint2;
    selectedBikeData::selectedbike = r.bike;
    if (auto ok = InputReplay::play(r.input, "replay of " + name, r.clocks.unscaledTime); !ok) Debug::LogError(ok.error());
    g.mode = Ride::Mode::Watching;
    g.level = name;
    g.bike = r.bike;
    // Moved last, because the lines above still read from r.
    g.replay = std::move(r);
    g_watchReachedFinish = g_watchSameTime = false;
    g_watchedOnce = true;
    Debug::Log("replay: " + name + " on " + g.bike + " starts");
    return;
  }
  if (!enabled()) return;
  g.mode = Ride::Mode::Riding;
  g.level = name;
  g.bike = selectedBikeData::selectedbike.empty() ? "Playerbike1" : selectedBikeData::selectedbike;
  // A ride resumed at a save point skips part of the track. It still counts in the stats and joins
  // the recent replays, but it sets no best and records no ghost.
  g.clean = !camer::savePoint1 && !camer::savePoint2;
  // The snapshot is taken before the level's objects start, as a replay will need it. The bike's
  // final name follows in levelSetUp(), the input at the finish line, and the hashes when the
  // finish routine ends.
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
  Transform* root = bikeRoot->transform();
  g.ghostRoot = GameObject::Create("ghost");
  for (MeshRenderer* mr : bikeRoot->GetComponentsInChildren<MeshRenderer>(true)) {
    Transform* t = mr->gameObject()->transform();
    // Looks for the nearest Rigidbody from the mesh's own object upwards, since that body is what
    // moves the mesh. The climb ends at the root.
    Transform* partT = t;
    while (partT && partT != root && !partT->gameObject()->GetComponent<Rigidbody>()) partT = partT->parent();
    size_t part = g.parts.size();
    for (size_t i = 0; i < g.parts.size(); ++i)
      if (g.parts[i].get() == partT) part = i;
    if (part == g.parts.size()) continue;  // a mesh of the still root follows nothing
    GhostPiece piece;
    piece.part = part;
    // Takes the mesh's world place into its part's frame, and placeGhost() turns it back. For an
    // unrotated part at (10, 2, 0) and a mesh at (10, 2.5, 0) the offset is (0, 0.5, 0). It is
    // measured once, so the mesh is taken to sit still on its part.
    const Quaternion inv = Quaternion::Inverse(partT->rotation());
    piece.offset = inv * (t->position() - partT->position());
    piece.turn = inv * t->rotation();
    GameObject* go = GameObject::Create("ghost:" + mr->gameObject()->name);
    go->transform()->SetParent(g.ghostRoot->transform(), false);
    // The copies hang directly under the ghost's root, not in the bike's hierarchy, so the scale
    // gathered from all the mesh's parents has to be set here.
    go->transform()->setLocalScale(t->lossyScale());
    auto* copy = go->AddComponent<MeshRenderer>();
    copy->mesh = mr->mesh;
    copy->material = mr->material;
    copy->material.color.a = kGhostAlpha;
    copy->castShadows = false;
    copy->receiveShadows = false;
    piece.transform = go->transform();
    g.ghostPieces.push_back(std::move(piece));
  }
}

void placeGhost(double steps) {
  if (!g.ghost || !g.ghostRoot) return;
  // One sample interval of grace: 11 samples cover 50 steps, the last pose is held up to step 55,
  // and after that the ghost vanishes.
  if (steps > g.ghost->lengthInSteps() + GhostTrack::kStepsPerSample) {
    g.ghostRoot->SetActive(false);  // the best ride is over
    return;
  }
  for (GhostPiece& p : g.ghostPieces) {
    // Skips a piece whose object is gone.
    if (!p.transform) continue;
    GhostPose pose = g.ghost->pose(p.part, steps);
    p.transform->setPositionAndRotation(pose.position + pose.rotation * p.offset + Vector3{0, 0, kGhostDepth},
                                        pose.rotation * p.turn);
  }
}

}  // namespace

void RideLog::levelSetUp(GameObject* camera, GameObject* bikeRoot) {
  if (g.mode == Ride::Mode::None || !camera) return;
  // The zero from which splits, finish time and ghost steps are measured. Save points and the
  // finish line are ignored until setUp is true.
  g.startTime = Time::timeAsDouble();
  g.startSteps = stepsNow();
  g.setUp = true;
  // Added for watched rides too, because the tracker also lets the viewer leave and draws the
  // replay label.
  if (auto* c = camera->AddComponent("rideTracker"); !c) Debug::LogError("no rideTracker type registered");
  if (g.mode != Ride::Mode::Riding || !bikeRoot) return;
  // camer rides bike 1 when the chosen bike has no asset.
  const std::string asset = bikeRoot->name;
  // Matched by the start of the name, so anything after "Playerbike2" does no harm. Without a
  // match the chosen bike stays.
  for (const char* b : kBikes)
    if (asset.rfind(b, 0) == 0) g.bike = b;
  // The bike really ridden, since this name later decides which file stampContent() hashes and
  // which bike a replay selects.
  g.replay.bike = g.bike;
  // Counted at the start, so rides that are given up count as well.
  addInt("stats.rides", 1);
  addInt(bestKey(g.level, g.bike) + ".rides", 1);
  // Leaving before the parts are gathered also keeps the ghost recorder idle for a resumed ride.
  if (!g.clean) return;
  Transform* root = bikeRoot->transform();
  for (Rigidbody* rb : bikeRoot->GetComponentsInChildren<Rigidbody>(true)) {
    // Both lists grow together: the same index means the same body in g.parts and in the
    // recording's names, and later in the saved track.
    g.parts.push_back(rb->gameObject()->transform());
    g.recording.parts.push_back(pathUnder(root, rb->gameObject()->transform()));
    if (rb->gameObject()->name == "body") g.frame = rb->gameObject()->transform();
  }
  // This switches off just the ghost on show. The parts are gathered above either way, so a new
  // best still gets its own ghost.
  if (!setting("ghost.enabled")) return;
  const std::string file = ghostFile(g.level, g.bike);
  std::error_code ec;
  if (file.empty() || !fs::exists(file, ec)) return;
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  auto track = GhostTrack::decode(ss.str(), file);
  if (!track) {
    Debug::LogWarning(track.error());
    return;
  }
  // Compared in order as well as by name, because the track finds its poses by part number. With a
  // part added or moved, pieces would follow the wrong bodies.
  if (track->parts != g.recording.parts) {
    Debug::LogWarning(file + ": the ghost's bike has other parts than " + g.bike + "; no ghost in this ride");
    return;
  }
  g.ghost = std::move(track).value();
  buildGhost(bikeRoot);
  // Puts the pieces at the start pose at once, so they are not left at their default place until
  // the tracker's first update.
  placeGhost(0);
}

std::string RideLog::savePointPassed(int which, bool* ahead) {
  if (ahead) *ahead = false;
  if (g.mode != Ride::Mode::Riding || !g.clean || !g.setUp || which < 1 || which > 2) return {};
  const int at = hundredths(Time::timeAsDouble() - g.startTime);
  // Kept even when there is nothing to compare with, because this ride may become the best and
  // then its splits are stored.
  g.split[which - 1] = at;
  const std::string key = bestKey(g.level, g.bike) + ".split" + std::to_string(which);
  if (!PlayerPrefs::HasKey(key)) return {};
  // Passing at 3210 against a stored 3300 gives -90, shown as minus 0.90 s and counted as ahead.
  // An equal time counts as ahead too.
  const int gap = at - PlayerPrefs::GetInt(key);
  if (ahead) *ahead = gap <= 0;
  return formatGap(gap);
}

void RideLog::crashed() {
  if (g.mode != Ride::Mode::Riding || g.crashCounted || g.finished) return;  // a fall past the line is no crash
  // Stays set until the next scene start, so several calls for one fall count as one crash.
  g.crashCounted = true;
  ++g.crashes;
  flushStats();
}

void RideLog::flipped(bool back) {
  if (g.mode != Ride::Mode::Riding) return;
  // Just tallied here. The next flush writes it, be it a crash, the finish, a new scene or
  // quitting.
  ++(back ? g.backFlips : g.frontFlips);
}

void RideLog::rode(double metres, double seconds) {
  if (g.mode != Ride::Mode::Riding) return;
  g.metres += metres;
  g.seconds += seconds;
}

// ---------------------------------------------------------------------------
// the tracker
// ---------------------------------------------------------------------------

void rideTracker::FixedUpdate() {
  if (g.mode != Ride::Mode::Riding || !g.clean || g.finished || g.parts.empty()) return;
  // Sample k has to lie at step 5k, because playback finds it by the step alone. Step 15 is taken
  // only when exactly 3 samples are stored, so a step seen twice adds nothing, and a missed sample
  // ends the recording instead of shifting the rest.
  const long long n = stepsNow() - g.startSteps;
  if (n % GhostTrack::kStepsPerSample != 0 ||
      static_cast<size_t>(n / GhostTrack::kStepsPerSample) != g.recording.samples())
    return;
  std::vector<GhostPose> poses;
  poses.reserve(g.parts.size());
  // A part that is gone still gets a default pose, so the others keep their numbers.
  for (const Ref<Transform>& t : g.parts)
    poses.push_back(t ? GhostPose{t->position(), t->rotation()} : GhostPose{});
  g.recording.add(poses);
}

void rideTracker::LateUpdate() {
  if (g.mode == Ride::Mode::Watching) {
    // The viewer leaves with a tap, Escape or the gamepad's B, Back or Start.
    bool leave = InputReplay::devicePointerDown();
    for (const char* k : {"Escape", "GamepadB", "GamepadBack", "GamepadStart"}) leave = leave || InputReplay::deviceKeyDown(k);
    if (leave && !g.ended) {
      Debug::Log("replay: " + g.level + " left by the viewer");
      InputReplay::stopPlaying();
      // Set by hand because the line may not have been crossed. In that case g_watchReachedFinish
      // stays false and the exit status reports failure.
      g.finished = true;
      RideLog::finishEnds();
      return;
    }
    // A replay that no longer reaches the finish must not keep the player (or a script) waiting.
    if (!InputReplay::playing() && !g.finished) {
      // Unscaled time, so the wait also runs out when the game's time scale is 0.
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
  // Counted from the same zero as the recording. It comes before the return below, so the ghost
  // rides on after the player has crashed or finished.
  placeGhost(static_cast<double>(stepsNow() - g.startSteps));
  // Distance and riding time stop at a crash, so tumbling about afterwards does not count.
  if (g.finished || Motorcycle_Controller::crashed) return;
  // levelSetUp() finds the body for clean rides alone, so a resumed ride looks it up by name here.
  Transform* frame = g.frame ? g.frame.get() : nullptr;
  if (!frame)
    if (GameObject* b = GameObject::Find("body")) frame = b->transform();
  if (!frame) return;
  const Vector3 p = frame->position();
  // The first frame just sets the starting point. Measuring from the default position instead
  // would add a false jump to the distance.
  if (g.hasLast) RideLog::rode((p - g.last).magnitude(), Time::deltaTime());
  g.last = p;
  g.hasLast = true;
}

void rideTracker::OnApplicationQuit() { flushStats(); }  // the ride so far still counts

void rideTracker::OnGUI() {
  if (g.mode != Ride::Mode::Watching || g.ended) return;
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  GUIStyle st;
  st.font = Resources::LoadFont("bold");
  // Grows with the window and never drops below 12: a width of 1280 gives 24.
  st.fontSize = std::max(12, static_cast<int>(W / 52));
  st.alignment = TextAnchor::MiddleCenter;
  st.background = Resources::LoadTexture("menu/dim");
  GUI::Label(Rect{W * 0.3f, H * 0.13f, W * 0.4f, H * 0.06f}, "REPLAY \xC2\xB7 TAP OR ESC TO LEAVE", st);
}

// ---------------------------------------------------------------------------
// the finish
// ---------------------------------------------------------------------------

void RideLog::finishCrossed() {
  // A second wheel on the line, or a line touched before set-up, changes nothing.
  if (g.mode == Ride::Mode::None || !g.setUp || g.finished) return;
  g.finished = true;
  g.finishSeconds = Time::timeAsDouble() - g.startTime;
  if (g.mode == Ride::Mode::Watching) {
    g_watchReachedFinish = true;
    // Compared exactly and without tolerance: the recorded time is saved with full precision, so
    // the slightest drift in the playback shows up.
    g_watchSameTime = g.finishSeconds == g.replay.finishSeconds;
    char buf[160];
    std::snprintf(buf, sizeof buf, "replay: %s on %s reached the finish in %.2f s (recorded: %.2f s)", g.level.c_str(),
                  g.bike.c_str(), g.finishSeconds, g.replay.finishSeconds);
    Debug::Log(buf);
    if (!g_watchSameTime) Debug::LogWarning("replay: " + g.level + " did not play back the same ride");
    return;
  }
  // Capture ends on the line, so what the player presses afterwards is not part of the ride.
  g.replay.input = InputReplay::stopCapture();
  g.replay.finishSeconds = g.finishSeconds;
}

// Returns true for a watched ride, which quits the game or heads for the menu from here, and false
// otherwise. For a ride of the player's own, the line for the results screen is then ready.
bool RideLog::finishEnds() {
  if (g.mode == Ride::Mode::Watching) {
    // Calls after the first, such as the finish routine running once the viewer has left, must not
    // load the next scene again.
    if (g.ended) return true;
    g.ended = true;
    if (g_quitAtEnd) {
      Application::Quit();
    } else {
      Loading::levelName = "MenuNew";
      selectedBikeData::cameFromLevelCompeter = true;
      SceneManager::LoadScene("LoadingScene");
    }
    return true;
  }
  // Needs finishCrossed() to have run, since that call fills in the replay's input and finish
  // time.
  if (g.mode != Ride::Mode::Riding || !g.finished || g.ended) return false;
  g.ended = true;
  flushStats();
  // Done before the first save, so the recent and the best replay both carry the hashes.
  g.replay.stampContent();
  const std::string dir = folder();
  // Every finished ride joins the recent replays; the oldest beyond ten goes.
  if (!dir.empty()) {
    // The number only goes up and is stored between runs, so names are not reused: ride 12 writes
    // recent-000012 and removes recent-000002, leaving 3 to 12.
    const int seq = PlayerPrefs::GetInt("replays.recent") + 1;
    PlayerPrefs::SetInt("replays.recent", seq);
    char name[64];
    std::snprintf(name, sizeof name, "/replays/recent-%06d.replay", seq);
    if (auto ok = g.replay.save(dir + name); !ok) Debug::LogError(ok.error());
    std::snprintf(name, sizeof name, "/replays/recent-%06d.replay", seq - kRecentReplays);
    std::error_code ec;
    if (seq > kRecentReplays) fs::remove(dir + name, ec);
  }
  // Set for resumed rides too, which clears the line left by an earlier ride.
  g_resultsLevel = g.level;
  g_resultsLine.clear();
  if (!g.clean) return false;
  const std::string key = bestKey(g.level, g.bike);
  const int t = hundredths(g.finishSeconds);
  const bool had = PlayerPrefs::HasKey(key);
  const int before = PlayerPrefs::GetInt(key);
  // An equal time is no new best, so the older ride keeps its replay, splits and ghost.
  if (had && t >= before) {
    g_resultsLine = formatGap(t - before);
    // formatGap() gives zero no sign, so a tie gets its plus here and reads +0.00 s.
    if (t == before) g_resultsLine = "+" + g_resultsLine;
    return false;
  }
  g_resultsLine = "NEW BEST!";
  PlayerPrefs::SetInt(key, t);
  PlayerPrefs::SetInt(key + ".stars", rateLevelTime(std::abs(destinationCheck::totalSeconds)).stars);
  // The splits must all come from the ride that set the best. A save point it did not pass loses
  // its key, or later rides would be measured against some older ride's split.
  for (int i = 0; i < 2; ++i) {
    const std::string sk = key + ".split" + std::to_string(i + 1);
    if (g.split[i] >= 0)
      PlayerPrefs::SetInt(sk, g.split[i]);
    else
      PlayerPrefs::DeleteKey(sk);
  }
  if (!dir.empty()) {
    if (auto ok = g.replay.save(bestReplayFile(g.level, g.bike)); !ok) Debug::LogError(ok.error());
    if (g.recording.samples() > 0) writeBytes(ghostFile(g.level, g.bike), g.recording.encode());
  }
  return false;
}

// ---------------------------------------------------------------------------
// replays
// ---------------------------------------------------------------------------

Result<void> RideLog::watch(const ReplayFile& replay, bool quitAtEnd) {
  if (std::string why = replay.mismatch(); !why.empty()) return Error{"cannot play the replay: " + why};
  // The level's file may exist while the scene itself is not one this game can load, so that is
  // checked separately.
  if (SceneManager::GetSceneByName(replay.level).buildIndex < 0)
    return Error{"cannot play the replay: no level " + replay.level + " in this game"};
  // Nothing starts yet. The caller has to load the replay's level as the very next scene, because
  // any other scene drops the request.
  g_pendingWatch = replay;
  g_quitAtEnd = quitAtEnd;
  return {};
}

Result<ReplayFile> RideLog::bestReplay(const std::string& level) {
  auto best = bestOfLevel(level);
  if (!best) return Error{"no best ride of " + level + " yet"};
  // The replay is that of the bike with the level's fastest time. A best time can exist without
  // its file, and then load() returns the error.
  const std::string file = bestReplayFile(level, best->bike);
  if (file.empty()) return Error{"no saved rides in this run"};
  return ReplayFile::load(file);
}

bool RideLog::watching() { return g.mode == Ride::Mode::Watching; }

// 0, the usual exit code for success, needs a replay that started, reached the line and matched
// its recorded time exactly.
int RideLog::watchExitStatus() { return g_watchedOnce && g_watchReachedFinish && g_watchSameTime ? 0 : 1; }
