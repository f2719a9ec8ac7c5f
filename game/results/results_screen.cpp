#include "game/results/results_screen.h"

// Sections: rating · creation and start · unlocking · entrance and more-games camera ·
// rating and score · buttons and keys · drawing · the two twins

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/player_prefs.h"
#include "engine/prefs_transaction.h"
#include "engine/scene_manager.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "game/audio/result_sounds.h"
#include "game/bests/ride_log.h"
#include "game/frontend/loading.h"
#include "game/frontend/selected_bike_data.h"
#include "game/results/gamewinfinal.h"
#include "game/results/level_complete.h"
#include "game/ride/camer.h"
#include "game/ride/destination_check.h"
#include "game/services/game_configs.h"
#include "game/services/gs_config.h"
#include "game/state/game_enums.h"
#include "game/state/level_number.h"
#include "game/state/screen_keys.h"

using namespace engine;

// ---------------------------------------------------------------------------
// rating
// ---------------------------------------------------------------------------

Rating rateLevelTime(int seconds) {
  // Accepts the raw countdown value as well as its magnitude: -75 and 75 both give three stars and
  // 300 points.
  const long t = std::labs(static_cast<long>(seconds));
  // The limits rise and the first match returns, so each line needs only its upper bound: 49 s
  // earns four stars, 50 s three, and anything above 120 s one.
  if (t <= 30) return {5, 500};
  if (t <= 49) return {4, 400};
  if (t <= 80) return {3, 300};
  if (t <= 120) return {2, 200};
  return {1, 100};
}

namespace {
// How long the unlock waits for another game holding the store's lock (ms).
constexpr int kUnlockWaitMs = 2000;

// Looks the object up by name and logs when it is absent. It still returns null then, so callers
// must check the result.
GameObject* findReported(const char* objName, const char* who) {
  GameObject* go = GameObject::Find(objName);
  if (!go) Debug::Log(std::string(who) + ": the scene has no object \"" + objName + "\"");
  return go;
}

// Takes a snapshot: images that are inactive or disabled at the time of the call are left out,
// even if they are switched on later. A null root gives an empty list.
std::vector<Ref<ScreenImage>> activeImagesUnder(GameObject* root) {
  std::vector<Ref<ScreenImage>> out;
  if (!root) return out;
  for (ScreenImage* img : root->GetComponentsInChildren<ScreenImage>())
    if (img->isActiveAndEnabled()) out.emplace_back(img);
  return out;
}

// The bikes a count of unlocked levels reaches, in the order they unlock.
struct BikeUnlock {
  int count;
  // Holds the address of the key, not a copy, so building the table does not depend on the key
  // strings being initialised first.
  const std::string* key;
};
// Each row stands for a minimum: a count of 9 reaches the rows for 3, 6, 8 and 9, so bikes 2 to 5
// unlock.
const BikeUnlock kBikeUnlocks[] = {
    {3, &GameEnums::Bike2UnLocked},  {6, &GameEnums::Bike3UnLocked},  {8, &GameEnums::Bike4UnLocked},
    {9, &GameEnums::Bike5UnLocked},  {10, &GameEnums::Bike6UnLocked}, {12, &GameEnums::Bike7UnLocked},
    {14, &GameEnums::Bike8UnLocked},
};
}  // namespace

// ---------------------------------------------------------------------------
// creation and start
// ---------------------------------------------------------------------------

template <class Twin>
GameObject* ResultsScreen<Twin>::panelRoot() {
  // The cast is valid because each twin derives from this template with itself as the argument. It
  // reaches the twin's root() without a virtual call.
  return static_cast<Twin*>(this)->root();
}

template <class Twin>
void ResultsScreen<Twin>::Awake() {
  camer::savePoint1 = camer::savePoint2 = false;
  MoveNewMoregames(0, true);
  const int W = Screen::width(), H = Screen::height();
  star1 = Rect{static_cast<float>(W / 2 - W / 7), static_cast<float>(H) / 3.5f, static_cast<float>(W) / 3.5f,
               static_cast<float>(H / 8)};
  if (pageCapped(W, H)) {
    // Wider than 16:9 the panel keeps its 16:9 size (see resolutionIndependent), so the stars do too.
    const float pw = cappedPageWidth(W, H);
    star1.x = static_cast<float>(W) / 2 - pw / 7;
    star1.width = pw / 3.5f;
  }
}

template <class Twin>
void ResultsScreen<Twin>::Start() {
  lvlscoreposs = 0.8f;
  tscoreposs = 0.9f;
  lvlcompletetextures = activeImagesUnder(panelRoot());
  allscreens = activeImagesUnder(gameObject());
  centrePageOnWideScreen();
  lvlcompletein();
  ResultSounds::levelCompleted();
  resolutionIndependent();
  camer::savePoint1 = camer::savePoint2 = false;
  increment = levelNumberOf(destinationCheck::levelName) + 1;
  // The scene the bike page loads when the player comes from here: the next level, none after the last.
  nextLevel = increment <= 15 ? "TraxLevel-" + std::to_string(increment) : std::string();
  levelcomplete = true;
  unlocklevel = camer::currentlevel;
  Debug::Log("results: increment " + std::to_string(increment) + ", nextLevel \"" + nextLevel +
             "\", unlocklevel " + std::to_string(unlocklevel));
  unlockLevelsAndBikes();
  Debug::Log("results: unlocked levels " + std::to_string(PlayerPrefs::GetInt(GameEnums::TotalUnlockedLevs)) +
             ", unlocklevel " + std::to_string(unlocklevel));
  Invoke("submitScore", 1);
  if (unlocklevel == 6)
    Debug::Log("unlock achivement3");
  else if (unlocklevel == 4)
    Debug::Log("unlock achivement2");
  else if (unlocklevel == 2)
    Debug::Log("unlock achivement1");
  camer::savePoint1 = camer::savePoint2 = false;
}

// ---------------------------------------------------------------------------
// unlocking
// ---------------------------------------------------------------------------

// Every bike whose count is reached unlocks, not only the one the count equals: the
// count can jump (a finish-volume tap skips the results, an older save), and an
// unlock must never be lost. For counts that rise by one this writes what unlocking
// at the exact count writes.
template <class Twin>
void ResultsScreen<Twin>::unlockLevelsAndBikes() {
  // Another game on the same data folder may raise the count meanwhile: the read and the raise are one
  // transaction, so a stale read never lowers what that game saved.
  const std::string key = GameEnums::TotalUnlockedLevs;
  auto raised = PlayerPrefs::Transact(
      [&](PrefsTransaction& tx) {
        if (tx.getInt(key).value_or(0) >= increment) return false;
        tx.setInt(key, increment);
        return true;
      },
      kUnlockWaitMs);
  if (!raised.ok()) {
    Debug::LogWarning("results: " + raised.error());
    if (PlayerPrefs::GetInt(key) < increment) PlayerPrefs::SetInt(key, increment);
  }
  const int count = PlayerPrefs::GetInt(GameEnums::TotalUnlockedLevs);
  for (const BikeUnlock& b : kBikeUnlocks)
    if (count >= b.count && PlayerPrefs::GetString(*b.key) != "true") PlayerPrefs::SetString(*b.key, "true");
}

// ---------------------------------------------------------------------------
// entrance and more-games camera
// ---------------------------------------------------------------------------

template <class Twin>
void ResultsScreen<Twin>::MoveNewMoregames(int posIndex, bool show) {
  GameObject* strip = moreGamesCamera.get();
  if (!strip) return;
  Tween::MoveTo(strip, {.position = Vector3{-30, 0, 0}, .time = 0, .isLocal = true});
  if (!show) return;
  if (posIndex < 0 || posIndex >= static_cast<int>(newMgPoses.size())) {
    Debug::Log("results: no more-games position " + std::to_string(posIndex) +
               "; the strip stays out of view");
    return;
  }
  Tween::MoveTo(
      strip, {.position = newMgPoses[static_cast<size_t>(posIndex)], .time = 1, .delay = 1, .isLocal = true});
}

template <class Twin>
void ResultsScreen<Twin>::lvlcompletein() {
  Invoke("scoreposs", 1);
  const char* who = "results";
  auto on = [&](const char* objName, auto request) {
    if (GameObject* go = findReported(objName, who)) request(go);
  };
  on("Ugblk1", [](GameObject* g) {
    Tween::ScaleFrom(g, {.x = 100, .y = 100, .time = 0.9f, .easetype = "easeOutBack"});
  });
  on("Ugselect",
     [](GameObject* g) { Tween::ScaleFrom(g, {.x = 50, .y = 50, .time = 0.8f, .easetype = "easeOutBack"}); });
  on("Ugblk1",
     [](GameObject* g) { Tween::FadeTo(g, {.alpha = 0.5f, .time = 0.5f, .easetype = "easeOutExpo"}); });
  on("Ugselect",
     [](GameObject* g) { Tween::FadeTo(g, {.alpha = 0.5f, .time = 0.5f, .easetype = "easeOutExpo"}); });
  for (const char* n : {"Ugbike", "lvlcomscorebox"})
    on(n, [](GameObject* g) {
      Tween::FadeTo(g, {.alpha = 0.5f, .time = 0.8f, .delay = 0.7f, .easetype = "easeInOutBounce"});
    });
  for (const char* n : {"Lvlcompleteovrscore", "Lvlcompletestuntcore"})
    on(n, [](GameObject* g) {
      Tween::FadeTo(g, {.alpha = 0.4f, .time = 0.8f, .delay = 0.9f, .easetype = "easeInOutBounce"});
    });
  for (const char* n : {"Lvlcompleteachiv", "Lvlcompletelb"})
    on(n, [](GameObject* g) {
      Tween::FadeTo(g, {.alpha = 0.5f, .time = 0.8f, .delay = 0.9f, .easetype = "easeInOutBounce"});
    });
  on("Lvlcompletemenubtn", [](GameObject* g) {
    Tween::MoveFrom(g, {.x = 5.1f, .time = 0.8f, .delay = 1.3f, .easetype = "easeOutExpo"});
  });
  on("Lvlcompletetrybtn", [](GameObject* g) {
    Tween::MoveFrom(g, {.x = -1.1f, .time = 0.8f, .delay = 1.5f, .easetype = "easeOutExpo"});
  });
  on("Lvlcompletemgbtn", [](GameObject* g) {
    Tween::MoveFrom(g, {.x = 1.1f, .time = 0.8f, .delay = 1.7f, .easetype = "easeOutExpo"});
  });
  if (!Twin::kFinal && unlocklevel <= 15)
    on("Lvlcompletenextbtn", [](GameObject* g) {
      Tween::MoveFrom(g, {.y = -0.4f, .time = 0.6f, .delay = 1.9f, .easetype = "easeInOutBounce"});
    });
  if (Camera* c = cam.get())
    Tween::MoveTo(c->gameObject(), {.z = 11, .time = 0.3f, .delay = 1.2f, .easetype = "easeOutBounce"});
}

template <class Twin>
void ResultsScreen<Twin>::resolutionIndependent() {
  for (auto& img : allscreens)
    if (img) fitToScreen(*img, *this, "results", FitScale::PageCapped);
}

// Wider than 16:9 the images are sized by the height (resolutionIndependent), so their places close in
// on the middle by as much: the screen stays the 16:9 page, centred, over a background that still fills
// the screen. Done before the entrance, whose moves come back to these places.
template <class Twin>
void ResultsScreen<Twin>::centrePageOnWideScreen() {
  const int W = Screen::width(), H = Screen::height();
  if (!pageCapped(W, H)) return;
  const float k = cappedPageWidth(W, H) / static_cast<float>(W);
  for (auto& img : allscreens) {
    if (!img || img->gameObject()->CompareTag("bg")) continue;
    Transform* t = img->gameObject()->transform();
    Vector3 p = t->position();
    p.x = 0.5f + (p.x - 0.5f) * k;
    t->setPosition(p);
  }
}

// ---------------------------------------------------------------------------
// rating and score
// ---------------------------------------------------------------------------

template <class Twin>
void ResultsScreen<Twin>::scoreposs() {
  // Besides moving the texts into view, 1.8 passes the 1.5 threshold in OnGUI that allows the
  // best-time line to appear.
  lvlscoreposs = tscoreposs = 1.8f;
  // Each call adds points to the saved score, so it must run once per visit. Calling it again
  // would count the same ride twice.
  showRating();
  CancelInvoke("scoreposs");  // its own only: submitScore, due in the same frame, still runs
}

template <class Twin>
void ResultsScreen<Twin>::showRating() {
  _totalSecs = std::abs(destinationCheck::totalSeconds);
  const Rating r = rateLevelTime(_totalSecs);
  showStars(static_cast<Twin&>(*this), r);
  ResultSounds::rated(r.stars);
  // One step the store cannot split: two games finishing at once both add their points.
  PlayerPrefs::AddInt(GameEnums::Score, levelscore);
}

template <class Twin>
void ResultsScreen<Twin>::submitScore() {
  Debug::Log("submit Score");
}

template <class Twin>
void ResultsScreen<Twin>::runActions() {}

template <class Twin>
void ResultsScreen<Twin>::authenticationSucceededEvent(const std::string&) {
  if (google) google->texture = GsignedIn;
  GSConfig::isSignG = true;
}

// ---------------------------------------------------------------------------
// buttons and keys
// ---------------------------------------------------------------------------

template <class Twin>
void ResultsScreen<Twin>::Update() {
  if (Input::pointerDown()) {
    const Vector2 p = Input::pointerPosition();
    Debug::Log("results: press at " + std::to_string(static_cast<int>(p.x)) + ", " +
               std::to_string(static_cast<int>(p.y)));
    MovementControl(p);
  }
  // At most one key action runs per frame, with confirm ahead of retry and retry ahead of back.
  // Confirm means next here, whereas in gameWin it retries.
  if (screenKeys::confirm())
    press(Button::Next);
  else if (screenKeys::retry())
    press(Button::Retry);
  else if (screenKeys::back())
    press(Button::Menu);
}

template <class Twin>
void ResultsScreen<Twin>::MovementControl(Vector2 position) {
  // Every image is tested, so one tap may act on two overlapping buttons.
  auto hit = [&](const char* objName) {
    // Looked up afresh on each tap. A missing object, or one without a ScreenImage, counts as not
    // hit.
    GameObject* go = findReported(objName, "results");
    ScreenImage* img = go ? go->GetComponent<ScreenImage>() : nullptr;
    return img && img->screenRect().Contains(position);
  };
  if (hit("Lvlcompletemgbtn")) press(Button::MoreGames);
  // Resolved at compile time, so the other twin contains none of these tests. Their results are
  // dropped; what remains is the log entry for an absent object.
  if constexpr (Twin::kFinal) {
    hit("Lvlcompleteachiv");  // shown, but a tap does nothing
    hit("Lvlcompletelb");
  }
  // The level test comes first, so past level 15 the next button is not even looked up.
  if (unlocklevel <= 15 && hit("Lvlcompletenextbtn")) press(Button::Next);
  if (hit("Lvlcompletetrybtn")) press(Button::Retry);
  if (hit("Lvlcompletemenubtn")) press(Button::Menu);
  if constexpr (Twin::kFinal) hit("Lvlcompletefb");
}

template <class Twin>
void ResultsScreen<Twin>::press(Button b) {
  switch (b) {
    case Button::MoreGames:
      facade::showMoreGames();
      Debug::Log("More Games");
      return;
    case Button::Next:
      // Repeats the test made for taps, because the confirm key calls press directly and would
      // otherwise get past it.
      if (unlocklevel > 15) return;
      facade::showAd("levelcomplete");
      // This flag is what sets Next apart from Menu: both load MenuNew through the loading scene,
      // but only Next marks that the player came from a completed level.
      selectedBikeData::cameFromLevelCompeter = true;
      Loading::levelName = "MenuNew";
      SceneManager::LoadScene("LoadingScene");
      return;
    case Button::Retry:
      // Tested before the ad call and the save-point reset, so a retry with nothing to load has no
      // effect beyond the log entry.
      if (camer::LevelName.empty()) {
        Debug::Log("results: no level was played in this run; retry stays here");
        return;
      }
      facade::showAd("levelcomplete");
      camer::savePoint1 = camer::savePoint2 = false;
      // Loads the level directly, without the loading scene that the next and menu buttons go
      // through.
      SceneManager::LoadScene(camer::LevelName);
      return;
    case Button::Menu:
      facade::showAd("levelcomplete");
      Loading::levelName = "MenuNew";
      SceneManager::LoadScene("LoadingScene");
      return;
  }
}

// ---------------------------------------------------------------------------
// drawing
// ---------------------------------------------------------------------------

template <class Twin>
void ResultsScreen<Twin>::OnGUI() {
  const int W = Screen::width(), H = Screen::height();
  // Wider than 16:9 the page keeps its 16:9 width, centred (resolutionIndependent): x offsets from the
  // middle and the font follow the page, not the screen.
  const bool capped = pageCapped(W, H);
  const float pw = cappedPageWidth(W, H), mid = static_cast<float>(W) / 2;
  auto onPage = [&](float x) { return capped ? mid + (x - mid) * pw / static_cast<float>(W) : x; };
  size = capped ? std::floor(pw / 35) : static_cast<float>(W / 35);
  GUIStyle style;
  style.font = myFont;
  style.textColor = Color::white();
  style.fontSize = static_cast<int>(size);
  if (draw2Stars)
    GUI::DrawTexture(star1, starTex2);
  else if (draw1Stars)
    GUI::DrawTexture(star1, starTex1);
  else if (draw3Stars)
    GUI::DrawTexture(star1, starTex3);
  else if (draw4Stars)
    GUI::DrawTexture(star1, starTex4);
  else if (draw5Stars)
    GUI::DrawTexture(star1, starTex5);
  const float fw = static_cast<float>(W), fh = static_cast<float>(H);
  GUI::Label(Rect{onPage(fw / 1.7f), fh / lvlscoreposs, 100, 50}, std::to_string(levelscore), style);
  GUI::Label(Rect{onPage(fw / 3.1f), fh / tscoreposs, 100, 50},
             std::to_string(PlayerPrefs::GetInt(GameEnums::Score)), style);
  // The ride against the best, once the rating is in: "NEW BEST!" or the gap ("+1.84 s").
  if (const std::string line = RideLog::resultsLine(); !line.empty() && lvlscoreposs > 1.5f) {
    GUIStyle best = style;
    best.fontSize = static_cast<int>(size * 0.9f);
    best.alignment = TextAnchor::MiddleCenter;
    best.textColor = line == "NEW BEST!" ? Color{1, 0.85f, 0.2f, 1} : Color::white();
    GUI::Label(Rect{onPage(fw * 0.02f), fh * 0.53f, (capped ? pw : fw) * 0.26f, fh * 0.08f}, line,
               best);  // under the bike
  }
}

// ---------------------------------------------------------------------------
// the two twins
// ---------------------------------------------------------------------------

template class ResultsScreen<LevelComplete>;
// The member bodies live in this source file, so each twin needs an explicit instantiation here. A
// further twin without one would fail to link.
template class ResultsScreen<gamewinfinal>;
