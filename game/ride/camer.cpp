#include "game/ride/camer.h"

// Sections: sounds · set-up · help screen · camera · GUI

#include <cmath>
#include <cstdio>

#include "engine/application.h"
#include "engine/audio_source.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/scene_manager.h"
#include "engine/screen_image.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "game/audio/mute.h"
#include "game/frontend/selected_bike_data.h"
#include "game/ride/cam_trigger.h"
#include "game/ride/try_again_pop.h"
#include "game/state/level_number.h"

using namespace engine;

namespace {
ScreenImage* imageOf(GameObject* go) { return go ? go->GetComponent<ScreenImage>() : nullptr; }

// Scene objects the controller cannot do without are named in one line each.
GameObject* findOrReport(const char* objName) {
  GameObject* go = GameObject::Find(objName);
  if (!go) Debug::LogError(std::string("camer: no object \"") + objName + "\" in the level scene");
  return go;
}
ScreenImage* findImage(const char* objName) {
  GameObject* go = findOrReport(objName);
  ScreenImage* img = imageOf(go);
  if (go && !img) Debug::LogError(std::string("camer: object \"") + objName + "\" has no screen image");
  return img;
}
}  // namespace

// ---------------------------------------------------------------------------
// sounds
// ---------------------------------------------------------------------------

void camer::playClip(const std::shared_ptr<AudioClip>& clip) {
  auto* source = gameObject()->GetComponent<AudioSource>();
  if (!source) {
    Debug::LogError("camer on \"" + name() + "\": no audio source to play the level sounds");
    return;
  }
  source->clip = clip;
  source->Play();
}

void camer::playPlayAreaSound() { playClip(playAreaSound); }
void camer::playLevelFailSound() { playClip(levelFailSound); }
void camer::ResetTimer() { startTime = Time::time(); }

// ---------------------------------------------------------------------------
// set-up
// ---------------------------------------------------------------------------

void camer::Awake() {
  const int W = Screen::width(), H = Screen::height();
  const float fw = static_cast<float>(W), fh = static_cast<float>(H);
  playPlayAreaSound();
  mee = this;

  pauseBg = findImage("pauseScreen");
  if (pauseBg) {
    pauseBg->pixelInset = Rect{0, 0, fw / 1.9f, fh / 1.6f};
    pauseBg->gameObject()->SetActive(false);
  }

  levelFailBg = findImage("TryAgainScreen");
  if (levelFailBg) {
    Rect authored = levelFailBg->pixelInset;
    if (authored.width > 0 && authored.height > 0) {
      xval = authored.width / authored.height;
      xdashval = authored.width * 480.0f / 1280.0f;
      ydashval = 480.0f / xdashval;
      zval = xval * ydashval;
      levelFailBg->pixelInset = Rect{15.9f, 4.6f, fw / ydashval, fw / zval};
    } else {
      Debug::LogError("camer: \"TryAgainScreen\" needs an authored pixel size to scale from");
    }
    levelFailBg->gameObject()->SetActive(false);
  }

  ResetTimer();

  front = findImage("Acceleration");
  back = findImage("back");
  left = findImage("tiltleft");
  right = findImage("tiltright");
  for (ScreenImage* b : {front.get(), back.get(), left.get(), right.get()})
    if (b) b->pixelInset = Rect{0, 0, fw / 8.5f, fw / 8.5f};

  if (isLevelStart) {
    Time::setTimeScale(0);
    helpPop = findImage("helpScreen");
    if (helpPop) helpPop->pixelInset = Rect{fw / 15.0f, fh / -15.8f, fw, fh};
    helpClose = findImage("helpClose");
    if (!startingAudio) {
      startingAudio = true;
      gamePause = true;
    }
  }
  if (helpDisplayed && SceneManager::GetActiveScene().name == "TraxLevel-1") {
    Time::setTimeScale(1);
    if (helpPop) helpPop->gameObject()->SetActive(false);
  }

  camview2 = {-25, 5, -15};
  camview1 = {6, 3, -4};
  camview3 = {-20, -5, -50};

  if (!noSavePoints) {
    savePointObj1 = findOrReport("SavePoint1");
    savePointObj2 = findOrReport("SavePoint2");
  }

  bikeToLoad = selectedBikeData::selectedbike.empty() ? "Playerbike1" : selectedBikeData::selectedbike;
  playerPoint = findOrReport("playerPoint");
  GameObject* bike = Instantiate(bikeToLoad);
  if (!bike) {
    Debug::LogError("camer: the bike \"" + bikeToLoad + "\" could not be created");
  } else {
    Transform* t = bike->transform();
    if (!savePoint1 && !savePoint2 && playerPoint) t->setPosition(playerPoint->transform()->position());
    if (!noSavePoints) {
      if (savePoint1 && !savePoint2 && savePointObj1)
        t->setPosition(savePointObj1->transform()->position() + Vector3{0, 2, 0});
      if (savePoint2 && savePointObj2) t->setPosition(savePointObj2->transform()->position() + Vector3{0, 2, 0});
    }
  }
  GameObject* frame = findOrReport("body");
  player = frame ? frame->transform() : nullptr;

  LevelName = SceneManager::GetActiveScene().name;
  currentlevel = levelNumberOf(LevelName);
  if (!mute::mute1) AudioListener::setVolume(1);
}

// ---------------------------------------------------------------------------
// help screen
// ---------------------------------------------------------------------------

void camer::Update() {
  if (isLevelStart && Input::pointerDown()) MovementControl(Input::pointerPosition());
}

void camer::MovementControl(Vector2 press) {
  if (helpPop && helpPop->screenRect().Contains(press) && !helpDisplayed) {
    helpPop->gameObject()->SetActive(false);
    Time::setTimeScale(1);
    helpDisplayed = true;
    gamePause = false;
  }
}

// ---------------------------------------------------------------------------
// camera
// ---------------------------------------------------------------------------

void camer::LateUpdate() {
  const float dt = Time::deltaTime();
  circlepoint = camTrigger::iscirclepoint;
  relCameraPos = Vector3::Lerp(relCameraPos, camview2, dt);
  if (circlepoint) {
    relCameraPos = Vector3::Lerp(relCameraPos, camview3, 5 * dt);
    smooth = 1.5f;
  } else {
    relCameraPos = Vector3::Lerp(relCameraPos, camview1, dt);
    smooth = Time::fixedTime() < 6 ? 1.0f : 3.0f;
  }
  relCameraPos = Vector3::Lerp(relCameraPos, camview1, dt);
  if (!player) return;  // nothing to follow: the camera stays where it is
  newPos = player->position() + relCameraPos;
  transform()->setPosition(Vector3::Lerp(transform()->position(), newPos, smooth * dt));
  SmoothLookAt();
}

void camer::SmoothLookAt() {
  if (!player) return;
  Vector3 toPlayer = player->position() - transform()->position();
  if (toPlayer.sqrMagnitude() < 1e-8f) return;  // no direction to look along
  Quaternion look = Quaternion::LookRotation(toPlayer, Vector3::up());
  transform()->setRotation(Quaternion::Lerp(transform()->rotation(), look, smooth * Time::deltaTime()));
}

// ---------------------------------------------------------------------------
// GUI
// ---------------------------------------------------------------------------

void camer::OnGUI() {
  if (TryAgainPop::showingTryAgain) return;
  const int W = Screen::width(), H = Screen::height();
  size = static_cast<float>(W / 35);
  GUIStyle timerStyle;
  timerStyle.font = myFont;
  timerStyle.textColor = Color::black();
  timerStyle.fontSize = static_cast<int>(size);

  // The pause button is drawn here, between the timer style and the master volume (it comes with the popups).

  if (gamePause)
    AudioListener::setVolume(0);
  else if (!mute::mute1)
    AudioListener::setVolume(1);

  restSeconds = -(Time::time() - startTime);
  roundedRestSeconds = static_cast<int>(std::ceil(restSeconds));
  displaySeconds = std::abs(roundedRestSeconds % 60);
  displayMinutes = std::abs(roundedRestSeconds / 60);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", displayMinutes, displaySeconds);
  text = buf;
  GUI::Label(Rect{static_cast<float>(W / 2 - 40), static_cast<float>(H / 20), 100, 50}, text, timerStyle);
}
