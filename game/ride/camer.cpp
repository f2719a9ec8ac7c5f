/*
 * Runs a level from a single object that the rest of the ride reaches through `mee`. Awake does
 * the whole set-up in one pass, then Update routes presses and keys, LateUpdate moves the camera
 * and OnGUI draws the HUD and sets the volume. The static gamePause ties these together: pausing
 * or the first help card raises it along with a zero time scale, and OnGUI mutes the sound while
 * it is set. The save point flags are static as well, so a reloaded level puts the bike at the
 * last point passed.
 */
#include "game/ride/camer.h"

// Sections: sounds · set-up · help screen and keys · camera · GUI

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/application.h"
#include "engine/audio_source.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/screen_image.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "game/audio/mute.h"
#include "game/bests/ride_log.h"
#include "game/frontend/selected_bike_data.h"
#include "game/options/game_options.h"
#include "game/options/key_bindings.h"
#include "game/ride/cam_trigger.h"
#include "game/ride/motorcycle_controller.h"
#include "game/ride/pause_screen.h"
#include "game/ride/try_again_pop.h"
#include "game/services/ad_overlay.h"
#include "game/services/game_configs.h"
#include "game/state/level_number.h"
#include "game/state/screen_keys.h"

using namespace engine;

namespace {
ScreenImage* imageOf(GameObject* go) { return go ? go->GetComponent<ScreenImage>() : nullptr; }

// Scene objects the controller cannot do without are named in one line each.
GameObject* findOrReport(const char* objName) {
  GameObject* go = GameObject::Find(objName);
  if (!go) Debug::LogError(std::string("camer: no object \"") + objName + "\" in the level scene");
  return go;
}
// Logs one line whether the object or its image is missing, and returns null for both, so callers
// test the result before use.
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

void camer::playClip(const std::shared_ptr<AudioClip>& clip, AudioGroup group) {
  auto* source = gameObject()->GetComponent<AudioSource>();
  if (!source) {
    Debug::LogError("camer on \"" + name() + "\": no audio source to play the level sounds");
    return;
  }
  source->clip = clip;
  source->group = group;
  source->Play();
}

// The one source plays the music, then the fail sound in its place: each under its own group's gain.
void camer::playPlayAreaSound() { playClip(playAreaSound, AudioGroup::Music); }
void camer::playLevelFailSound() { playClip(levelFailSound, AudioGroup::Effects); }
// The start is kept in game time, so the timer stands still while the time scale is 0.
void camer::ResetTimer() { startTime = Time::time(); }

// ---------------------------------------------------------------------------
// set-up
// ---------------------------------------------------------------------------

void camer::Awake() {
  options::ensureLoaded();
  keyBindings::setContext(keyBindings::Context::Ride);
  const int W = Screen::width(), H = Screen::height();
  const float fw = static_cast<float>(W), fh = static_cast<float>(H);
  playPlayAreaSound();
  mee = this;

  pauseBg = findImage("pauseScreen");
  if (pauseBg) {
    // On a 1280 x 720 screen the popup becomes about 674 x 450 px.
    pauseBg->pixelInset = Rect{0, 0, fw / 1.9f, fh / 1.6f};
    pauseBg->gameObject()->SetActive(false);
  }

  levelFailBg = findImage("TryAgainScreen");
  if (levelFailBg) {
    // Width and height are both scaled from the screen width; if scaleFrom returns false, the
    // inset set in the scene stays.
    if (scaleFrom(levelFailBg->pixelInset, 1280, 480, "camer (\"TryAgainScreen\")"))
      levelFailBg->pixelInset = Rect{15.9f, 4.6f, scaledWidth(fw), scaledHeight(fw)};
    levelFailBg->gameObject()->SetActive(false);
  }

  ResetTimer();

  front = findImage("Acceleration");
  back = findImage("back");
  left = findImage("tiltleft");
  right = findImage("tiltright");
  for (ScreenImage* b : {front.get(), back.get(), left.get(), right.get()})
    if (b) b->pixelInset = Rect{0, 0, fw / 8.5f, fw / 8.5f};
  // A level's pulsing hint over the throttle button takes the button's size at every screen width.
  if (GameObject* hint = GameObject::Find("throttle hint"); hint && front)
    if (auto* image = hint->GetComponent<ScreenImage>()) image->pixelInset = front->pixelInset;

  if (isLevelStart) {
    Time::setTimeScale(0);
    helpPop = findImage("helpScreen");
    if (helpPop) helpPop->pixelInset = Rect{fw / 15.0f, fh / -15.8f, fw, fh};
    helpClose = findImage("helpClose");
    // gamePause is raised for the first help screen of the run; later loads skip this because
    // startingAudio stays true.
    if (!startingAudio) {
      startingAudio = true;
      gamePause = true;
    }
  }
  // Must follow the block above, which has just stopped time: when the first level is loaded again
  // after the card was closed, this restarts the clock and hides the card.
  if (helpDisplayed && SceneManager::GetActiveScene().name == "TraxLevel-1") {
    Time::setTimeScale(1);
    if (helpPop) helpPop->gameObject()->SetActive(false);
  }

  camview2 = {-25, 5, -15};
  camview1 = {6, 3, -4};
  camview3 = {-20, -5, -50};

  // Skipping the lookup spares levels without save points two error lines.
  if (!noSavePoints) {
    savePointObj1 = findOrReport("SavePoint1");
    savePointObj2 = findOrReport("SavePoint2");
  }

  std::string missing;
  bikeToLoad = selectedBikeData::bikeToCreate(&missing);
  if (!missing.empty())
    Debug::Log("camer: no bike \"" + selectedBikeData::selectedbike + "\" (" + missing +
               "); riding \"Playerbike1\"");
  playerPoint = findOrReport("playerPoint");
  GameObject* bike = Instantiate(bikeToLoad);
  if (!bike) {
    Debug::LogError("camer: the bike \"" + bikeToLoad + "\" could not be created");
  } else {
    Transform* t = bike->transform();
    // The start point is used while neither flag is set. Save point 2 wins when both are, and the
    // bike is placed 2 units above a save point's position.
    if (!savePoint1 && !savePoint2 && playerPoint) t->setPosition(playerPoint->transform()->position());
    if (!noSavePoints) {
      if (savePoint1 && !savePoint2 && savePointObj1)
        t->setPosition(savePointObj1->transform()->position() + Vector3{0, 2, 0});
      if (savePoint2 && savePointObj2)
        t->setPosition(savePointObj2->transform()->position() + Vector3{0, 2, 0});
    }
  }
  // A null result is tolerated: LateUpdate then leaves the camera in place.
  GameObject* frame = findOrReport("body");
  player = frame ? frame->transform() : nullptr;

  LevelName = SceneManager::GetActiveScene().name;
  currentlevel = levelNumberOf(LevelName);
  if (!mute::mute1) AudioListener::setVolume(1);
  // `bike` is null here if its creation failed above.
  RideLog::levelSetUp(gameObject(), bike);
}

// ---------------------------------------------------------------------------
// help screen and keys
// ---------------------------------------------------------------------------

void camer::Update() {
  if (isLevelStart && Input::pointerDown()) MovementControl(Input::pointerPosition());
  readKeys();
  touchButtons_.update({front.get(), back.get(), left.get(), right.get()});
}

// One key, one screen: the help card takes its keys first (and ignores the pause
// keys), the try-again popup answers its own, and otherwise the pause keys press
// the pause button while riding and the resume button while paused.
void camer::readKeys() {
  const bool helpUp = isLevelStart && helpPop && helpPop->gameObject()->activeInHierarchy() && !helpDisplayed;
  if (helpUp) {
    // The key is turned into a press at the card's centre, so keys and taps close it through the
    // same code.
    if (screenKeys::closeCard()) MovementControl(helpPop->screenRect().center());
    return;
  }
  if (TryAgainPop::showingTryAgain || !screenKeys::pause()) return;
  // gamePause does not tell which screen is up, since the help card raises it too; hence the test
  // that the popup is active before resuming.
  if (!gamePause) {
    pausePressed();
  } else if (pauseBg && pauseBg->gameObject()->activeInHierarchy()) {
    if (auto* popup = pauseBg->gameObject()->GetComponent<pauseScreen>()) popup->resume();
  }
}

void camer::MovementControl(Vector2 press) {
  // The card's rectangle is tested even when the card is hidden. Without the helpDisplayed test, a
  // later press there, during a pause for instance, would set time running again.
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
  // The offset settles between the views by the weight of each blend. Riding, camview2 pulls once
  // and camview1 twice, so for small dt x nears (-25 + 2 * 6) / 3 = -4.3. In a loop stretch
  // camview3 pulls with weight 5 against 1 and 1, and x nears (-25 - 100 + 6) / 7 = -17. Changing
  // one view or rate therefore shifts both resting places.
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
  // Closes a share of the gap each frame: with smooth 3 and dt 0.02 that is 6 %, so the camera
  // trails the bike. The turn comes afterwards because it aims from the new position.
  transform()->setPosition(Vector3::Lerp(transform()->position(), newPos, smooth * dt));
  SmoothLookAt();
}

void camer::SmoothLookAt() {
  if (!player) return;
  Vector3 toPlayer = player->position() - transform()->position();
  // The limit is a squared length: it stands for a distance of 0.0001 units.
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
  // Integer division: a width of 1280 gives 36 px, and the outline below rounds 36 / 14 = 2.57 to
  // 3 px.
  size = static_cast<float>(W / 35);
  GUIStyle timerStyle;
  timerStyle.font = myFont;
  timerStyle.textColor = Color::black();
  timerStyle.fontSize = static_cast<int>(size);
  // A light outline keeps the black digits readable on the night levels' dark skies too.
  timerStyle.outlineWidth = std::max(1.f, std::round(size / 14));
  timerStyle.outlineColor = Color{1, 1, 1, 0.9f};

  // Done before the card check so that a pause silences the ride under a promotional card too.
  // With mute1 set, the volume is not raised here.
  if (gamePause)
    AudioListener::setVolume(0);
  else if (!mute::mute1)
    AudioListener::setVolume(1);
  // A promotional card covers the whole screen: nothing of the ride is drawn over it.
  if (AdOverlay::showing()) return;

  // The pause button: above the screen while paused, so only the popup's buttons lead back.
  pausebtnposs = gamePause ? -100 : 20;
  // Repeats the two top edges stored in pausebtnposs; change them together.
  const Rect pauseRect = gamePause ? Rect{static_cast<float>(W - 80), -100, 50, 50}
                                   : Rect{static_cast<float>(W - 80), 20, 65, 50};
  if (GUI::Button(pauseRect, "", pauseStyle)) pausePressed();

  // The time counts down from 0. After 75.4 s, restSeconds is -75.4 and rounds up to -75; the
  // remainder -15 and quotient -1 lose their signs, giving "01:15". Rounding up a negative number
  // drops the unfinished second.
  restSeconds = -(Time::time() - startTime);
  roundedRestSeconds = static_cast<int>(std::ceil(restSeconds));
  displaySeconds = std::abs(roundedRestSeconds % 60);
  displayMinutes = std::abs(roundedRestSeconds / 60);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", displayMinutes, displaySeconds);
  text = buf;
  GUI::Label(Rect{static_cast<float>(W / 2 - 40), static_cast<float>(H / 20), 100, 50}, text, timerStyle);
}

void camer::pausePressed() {
  // A press while already paused stops here, so it does not ask for a second ad.
  if (gamePause || Motorcycle_Controller::crashed) return;
  Time::setTimeScale(0);
  facade::showAd("pause");
  if (pauseBg) pauseBg->gameObject()->SetActive(true);
  gamePause = true;
}
