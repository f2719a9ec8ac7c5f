/*
 * Runs one level scene: Start picks a bike and puts it at the start marker or a save point,
 * LateUpdate moves the camera after the configured `player`, and OnGUI draws the pause button and
 * the clock. Pause state is a shared flag that survives scene loads, next to the global time scale
 * and volume. pausePressed changes the flag, the time scale and the overlay, while OnGUI turns the
 * flag into a volume on its next pass. Scene objects that are not found are skipped, so a sparse
 * scene still runs.
 */
#include "game/legacy/smooth_follow_cs.h"

#include <cmath>
#include <cstdio>

#include "engine/application.h"
#include "engine/audio_source.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene_manager.h"
#include "engine/screen_text.h"
#include "engine/time.h"
#include "game/audio/mute.h"
#include "game/frontend/selected_bike_data.h"

using namespace engine;

namespace {
GameObject* findOrLog(const char* objName) {
  GameObject* go = GameObject::Find(objName);
  if (!go) Debug::Log(std::string("SmoothFollowCs: no object \"") + objName + "\" in the scene; skipped");
  return go;
}
}  // namespace

void SmoothFollowCs::Start() {
  instance = this;
  // The older bikes write their ride time into a "Time" text; a second clock beside it would disagree
  // (this one counts from the start of the game), so the scene shows one.
  if (GameObject* t = GameObject::Find("Time")) sceneShowsTime = t->GetComponent<ScreenText>() != nullptr;
  if (!player) Debug::Log("SmoothFollowCs: no player to follow; the camera stays where it is");
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  if (GameObject* go = findOrLog("pauseScreen")) {
    pauseBg = go->GetComponent<ScreenImage>();
    if (pauseBg) {
      pauseBg->pixelInset = Rect{0, 0, W / 1.9f, H * 0.5f};
      // Hidden through its game object; `pauseBg` keeps the reference, so pausePressed can show it
      // again without a search.
      go->SetActive(false);
    } else {
      Debug::Log("SmoothFollowCs: \"pauseScreen\" has no screen image; skipped");
    }
  }
  if (!noSavePoints) {
    savePointObj1 = findOrLog("SavePoint1");
    savePointObj2 = findOrLog("SavePoint2");
  }
  std::string missing;
  bikeToLoad = selectedBikeData::bikeToCreate(&missing);
  if (!missing.empty())
    Debug::Log("SmoothFollowCs: no bike \"" + selectedBikeData::selectedbike + "\" (" + missing +
               "); showing \"Playerbike1\"");
  playerPoint = findOrLog("playerPoint");
  GameObject* bike = Instantiate(bikeToLoad);
  if (!bike) {
    Debug::Log("SmoothFollowCs: the bike \"" + bikeToLoad + "\" could not be created");
    return;
  }
  Transform* t = bike->transform();
  // The shared flags choose the place: neither set means the start marker, only the first means
  // SavePoint1, and the second wins whenever it is set. A marker that was not found leaves the
  // bike where Instantiate put it.
  if (!savePoint1 && !savePoint2 && playerPoint) t->setPosition(playerPoint->transform()->position());
  if (!noSavePoints) {
    if (savePoint1 && !savePoint2 && savePointObj1) t->setPosition(savePointObj1->transform()->position());
    if (savePoint2 && savePointObj2) t->setPosition(savePointObj2->transform()->position());
  }
}

void SmoothFollowCs::Update() {
  // The desktop way out, and the pause button's keys.
  if (Input::GetKeyDown("Escape") || Input::GetKeyDown("GamepadB")) {
    Time::setTimeScale(1);
    gamePause = false;
    SceneManager::LoadScene("Menu");
    return;
  }
  if (Input::GetKeyDown("P") || Input::GetKeyDown("GamepadStart")) pausePressed();
}

void SmoothFollowCs::LateUpdate() {
  if (!player) return;  // nothing to follow: the camera stays where the scene put it
  const float dt = Time::deltaTime();
  Transform* cam = transform();
  const float wantedHeading = player->eulerAngles().y + 40;
  const float wantedHeight = player->position().y + height;
  const Vector3 e = cam->eulerAngles();
  // The blend share is rate times frame time: with the default rates and a frame of 0.02 s, the
  // heading closes 6% of the remaining angle and the height 4% of its gap.
  const float heading = Mathf::LerpAngle(e.y, wantedHeading, rotationDamping * dt);
  const float camHeight = Mathf::Lerp(cam->position().y, wantedHeight, heightDamping * dt);
  Vector3 p = player->position() - (Quaternion::Euler(0, heading, 0) * Vector3::forward()) * distance;
  p.y = camHeight;
  cam->setPosition(p);
  cam->LookAt(player.get());
  // Shifted along world x only after LookAt, so the player sits off centre. The next frame
  // rebuilds x and z from the player, so the 3 does not add up.
  cam->setPosition(cam->position() + Vector3{3, 0, 0});
}

void SmoothFollowCs::pausePressed() {
  if (gamePause) {
    Time::setTimeScale(1);
    if (pauseBg) pauseBg->gameObject()->SetActive(false);
    gamePause = false;
  } else {
    Time::setTimeScale(0);
    if (pauseBg) pauseBg->gameObject()->SetActive(true);
    gamePause = true;
  }
}

void SmoothFollowCs::OnGUI() {
  const int W = Screen::width();
  if (GUI::Button(Rect{static_cast<float>(W - 80), 20, 50, 50}, "", pauseStyle)) pausePressed();
  if (gamePause)
    AudioListener::setVolume(0);
  else if (!mute::mute1)
    AudioListener::setVolume(1);

  // The value is negative elapsed time, so ceil rounds towards zero: 75.4 s gives -75.4, then -75,
  // and the remainder -15 and quotient -1 lose their signs to show "01:15".
  restSeconds = -(Time::time() - startTime);
  roundedRestSeconds = static_cast<int>(std::ceil(restSeconds));
  displaySeconds = std::abs(roundedRestSeconds % 60);
  displayMinutes = std::abs(roundedRestSeconds / 60);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", displayMinutes, displaySeconds);
  text = buf;
  if (sceneShowsTime) return;
  GUIStyle style;
  style.font = myFont;
  style.textColor = Color::black();
  style.fontSize = 20;
  const int H = Screen::height();
  GUI::Label(Rect{static_cast<float>(W / 2 - 40), static_cast<float>(H / 20), 100, 50}, text, style);
}

void SmoothFollowCs::OnDestroy() {
  // A scene left while paused must not leave the next one silent or frozen.
  if (gamePause) {
    gamePause = false;
    Time::setTimeScale(1);
    if (!mute::mute1) AudioListener::setVolume(1);
  }
}
