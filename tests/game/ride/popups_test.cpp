// The ride's popups on the shipped levels: pause and resume, the sound button,
// retry and home from both popups, the try-again popup after a real crash, the
// keys and gamepad buttons that stand for the buttons, and an ad card's hold on
// game time.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/audio_source.h"
#include "engine/input.h"
#include "game/audio/mute.h"
#include "game/frontend/loading.h"
#include "game/options/key_bindings.h"
#include "game/ride/pause_screen.h"
#include "game/services/ad_overlay.h"
#include "ride_fixture.h"

namespace ridetest {
namespace {

// Drives the ride's popups on real levels through taps, keys and gamepad buttons. The usual path
// is to load a level, open a popup, let one frame size its buttons, then press one and look at the
// outcome. Outcomes are read from the GUI draw list, the named objects in the scene, the time
// scale, the listener volume and static flags such as camer::gamePause and
// TryAgainPop::showingTryAgain. Those flags belong to no single scene object, so several tests
// check that a retry or a change of level puts them back.
class Popups : public RideTest {
 protected:
  bool active(const std::string& n) { return GameObject::Find(n) != nullptr; }
  /// The pause button as the GUI drew it in the last frame (GUI pixels, origin top left).
  Rect pauseButton() {
    // The first button in the draw list is taken as the pause button; with none drawn the result
    // is an empty rect.
    for (const GuiDrawCommand& c : state().gui.drawList())
      if (c.kind == GuiDrawCommand::Button) return c.rect;
    return Rect{0, 0, 0, 0};
  }
  void pressPauseButton() {
    const Rect r = pauseButton();
    // The GUI counts y from the top and taps count it from the bottom, hence the flip. For the
    // rect 1200, 20, 65, 50 on a screen 720 high the tap lands at x 1232.5 and y 720 - 45 = 675.
    tapAt({r.x + r.width / 2, static_cast<float>(Screen::height()) - (r.y + r.height / 2)});
    frames(1);  // the popup starts, and sizes its buttons
  }
  /// Rides TraxLevel-2 into a crash (full throttle, leaning back) and waits for the popup.
  void crash() {
    loadLevel("TraxLevel-2");
    state().input.keyDown("Up");
    state().input.keyDown("Left");
    // The cap of 900 frames ends the wait if the bike never crashes, and the assertion below then
    // reports it.
    for (int i = 0; i < 60 * 15 && !TryAgainPop::showingTryAgain; ++i) frames(1);
    // Both keys are let go before the popup is used, so they are not still held when a test goes
    // on to another scene.
    state().input.keyUp("Up");
    state().input.keyUp("Left");
    frames(1);
    ASSERT_TRUE(TryAgainPop::showingTryAgain) << "the ride should have crashed";
    frames(1);  // the popup starts, and sizes its buttons
  }
  // Either kind of command counts, so false means that the timer and the pause button are both
  // gone.
  bool hudDrawn() {
    for (const GuiDrawCommand& c : state().gui.drawList())
      if (c.kind == GuiDrawCommand::Label || c.kind == GuiDrawCommand::Button) return true;
    return false;
  }
};

TEST_F(Popups, PauseStopsAndSilencesTheRideAndResumeRestoresIt) {
  loadLevel("TraxLevel-2");
  frames(30);
  EXPECT_EQ(pauseButton(), (Rect{1280 - 80, 20, 65, 50}));
  for (const GuiDrawCommand& c : state().gui.drawList())
    if (c.kind == GuiDrawCommand::Button) {
      EXPECT_EQ(c.texture, "hud/pause") << "the scene's pauseStyle";
    }
  EXPECT_FALSE(active("pauseScreen"));
  pressPauseButton();
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(camer::gamePause);
  EXPECT_TRUE(active("pauseScreen"));
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  EXPECT_EQ(pauseButton(), (Rect{1280 - 80, -100, 50, 50})) << "off the screen while paused";
  const float t = Time::time();
  frames(30);
  EXPECT_EQ(Time::time(), t);

  tapAt(centre("closebutton"));
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(camer::gamePause);
  EXPECT_FALSE(active("pauseScreen"));
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_EQ(pauseButton().y, 20);
}

TEST_F(Popups, TheSoundButtonResumesAndMutesInOnePress) {
  loadLevel("TraxLevel-2");
  pressPauseButton();
  tapAt(centre("mute"));
  EXPECT_TRUE(mute::mute1);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(camer::gamePause);
  EXPECT_FALSE(active("pauseScreen"));
  // A few frames pass so that a late restore of the volume would be caught as well.
  frames(5);
  EXPECT_EQ(AudioListener::volume(), 0.0f) << "resumed, but muted";
  // The popup is opened again because its sound button is what shows the muted picture.
  pressPauseButton();
  EXPECT_EQ(GameObject::Find("mute")->GetComponent<ScreenImage>()->texture->name, "buttons/sound_off");
}

TEST_F(Popups, RetryFromPauseStartsTheLevelAgainAtFullSpeedWithSound) {
  loadLevel("TraxLevel-2");
  // The ride gets under way first, so that the retry has something to reset.
  frames(90);
  pressPauseButton();
  tapAt(centre("reset"));
  frames(2);
  EXPECT_EQ(scene(), "TraxLevel-2");
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(camer::gamePause);
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  // The scene has the same name before and after a retry, so the name alone proves little; the
  // timer back at zero shows a new start.
  EXPECT_EQ(lastLabel(), "00:00");
}

TEST_F(Popups, HomeFromPauseGoesThroughLoadingFromTryAgainStraightToTheMenu) {
  loadLevel("TraxLevel-2");
  pressPauseButton();
  // The finger goes down and a single frame runs, so that the loading scene can be seen; two
  // frames later it has already moved on to the menu.
  state().input.touchDown(0, centre("home"));
  frames(1);
  EXPECT_EQ(scene(), "LoadingScene");
  EXPECT_EQ(Loading::levelName, "MenuNew");
  EXPECT_EQ(Time::timeScale(), 1.0f);
  state().input.touchUp(0);
  frames(2);
  EXPECT_EQ(scene(), "MenuNew") << "the loading scene goes on to the menu";

  crash();
  tapAt(centre("homeBtn"));
  EXPECT_EQ(scene(), "MenuNew");
  EXPECT_FALSE(TryAgainPop::showingTryAgain);
}

TEST_F(Popups, ACrashAfterSavePointOneRetriesAboveItWithTheTimerReset) {
  crash();
  EXPECT_FALSE(hudDrawn()) << "no timer and no pause button under the try-again popup";
  // Set after crash(), because a level loaded with this flag on starts the bike at the save point,
  // and the ride into the crash would then begin there.
  camer::savePoint1 = true;  // as if passed before the crash
  // The loop below waits on game time, so it ends only because time keeps running under the
  // try-again popup, unlike under the pause popup.
  const float shownAt = Time::time();
  while (Time::time() < shownAt + 2) frames(1);
  tapAt(centre("reset"));
  frames(2);
  EXPECT_EQ(scene(), "TraxLevel-2");
  EXPECT_FALSE(TryAgainPop::showingTryAgain);
  EXPECT_EQ(lastLabel(), "00:00");
  const Vector3 sp = GameObject::Find("SavePoint1")->transform()->position();
  const Vector3 bike = GameObject::Find("Playerbike1")->transform()->position();
  EXPECT_NEAR(bike.x, sp.x, 1e-4);
  EXPECT_NEAR(bike.y, sp.y + 2, 1e-4);
}

TEST_F(Popups, AfterACrashThePauseButtonDoesNothingAndTheNextLevelDrawsItsTimer) {
  loadLevel("TraxLevel-2");
  // Set by hand because crash() returns only once the popup is up, which is past the moment tested
  // here.
  Motorcycle_Controller::crashed = true;  // the crash sequence has run, the popup is not up yet
  pressPauseButton();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(active("pauseScreen"));

  crash();
  // The level is left without pressing a button of the popup, so no button's action can be what
  // clears the flag.
  loadLevel("TraxLevel-3");
  EXPECT_FALSE(TryAgainPop::showingTryAgain) << "leaving the level takes the popup's flag with it";
  EXPECT_TRUE(hudDrawn());
}

// Each key stands for one button and does exactly what a press on it does.
TEST_F(Popups, KeysAndGamepadButtonsPressTheButtons) {
  for (const char* pause : {"Escape", "P", "GamepadStart", "GamepadB"}) {
    SCOPED_TRACE(pause);
    loadLevel("TraxLevel-2");
    pressKey(pause);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(active("pauseScreen"));
    // The ride and the popup both listen to this key. If one press reached both, the popup would
    // close and open again at once.
    pressKey(pause);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(active("pauseScreen")) << "the same key resumes, and does not pause again";
    EXPECT_FALSE(camer::gamePause);
  }
  for (const char* retry : {"Return", "R", "GamepadA"}) {
    SCOPED_TRACE(retry);
    crash();
    pressKey(retry);
    EXPECT_EQ(scene(), "TraxLevel-2");
    EXPECT_FALSE(TryAgainPop::showingTryAgain);
  }
  // These two keys pause while riding, but under the try-again popup they lead to the menu.
  for (const char* home : {"Escape", "GamepadB"}) {
    SCOPED_TRACE(home);
    crash();
    pressKey(home);
    EXPECT_EQ(scene(), "MenuNew");
  }
}

// Both popups show the gold frame on one button; arrows and the d-pad move it and Enter or A
// presses it as a tap there would.
TEST_F(Popups, TheFocusFrameMovesAndEnterPressesTheFocusedButton) {
  auto focusedName = [&](const std::string& popup) -> std::string {
    GameObject* go = GameObject::Find(popup);
    ScreenImage* img = nullptr;
    if (auto* p = go ? go->GetComponent<pauseScreen>() : nullptr) img = p->focus().focused(p->buttons());
    if (auto* t = go ? go->GetComponent<TryAgainPop>() : nullptr) img = t->focus().focused(t->buttons());
    return img ? img->gameObject()->name : "";
  };
  // The bars of the frame drawn last frame enclose the button, a few pixels out.
  auto frameAround = [&](const std::string& button) {
    const Rect r = GameObject::Find(button)->GetComponent<ScreenImage>()->screenRect();
    const float H = static_cast<float>(Screen::height());
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    int bars = 0;
    for (const GuiDrawCommand& c : state().gui.drawList())
      if (c.texture == "menu/focus") {
        ++bars;
        x0 = std::min(x0, c.rect.x), y0 = std::min(y0, c.rect.y);
        x1 = std::max(x1, c.rect.x + c.rect.width), y1 = std::max(y1, c.rect.y + c.rect.height);
      }
    const float top = H - r.yMax(), bottom = H - r.yMin();
    return bars == 4 && x0 < r.xMin() && x0 > r.xMin() - 12 && x1 > r.xMax() && x1 < r.xMax() + 12 &&
           y0 < top && y0 > top - 12 && y1 > bottom && y1 < bottom + 12;
  };

  loadLevel("TraxLevel-2");
  pressKey("P");
  frames(1);
  EXPECT_EQ(focusedName("pauseScreen"), "closebutton") << "the pause popup opens on resume";
  EXPECT_TRUE(frameAround("closebutton"));
  pressKey("Right");
  EXPECT_EQ(focusedName("pauseScreen"), "reset");
  pressKey("GamepadRight");
  EXPECT_EQ(focusedName("pauseScreen"), "home");
  pressKey("GamepadLeft");
  pressKey("Return");
  EXPECT_EQ(scene(), "TraxLevel-2") << "Enter on RETRY retried";
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(camer::gamePause);

  pressKey("P");
  pressKey("Right");
  pressKey("Right");
  pressKey("GamepadA");
  EXPECT_EQ(Loading::levelName, "MenuNew") << "A on HOME went home through the loading scene";

  crash();
  EXPECT_EQ(focusedName("TryAgainScreen"), "reset") << "the try-again popup opens on retry";
  EXPECT_TRUE(frameAround("reset"));
  const std::string before = focusedName("TryAgainScreen");
  pressKey("Right");
  pressKey("Left");
  EXPECT_EQ(focusedName("TryAgainScreen"), before) << "Right then Left comes back";
  for (int i = 0; i < 3 && focusedName("TryAgainScreen") != "homeBtn"; ++i) pressKey("Right");
  for (int i = 0; i < 3 && focusedName("TryAgainScreen") != "homeBtn"; ++i) pressKey("Down");
  ASSERT_EQ(focusedName("TryAgainScreen"), "homeBtn");
  pressKey("Return");
  EXPECT_EQ(scene(), "MenuNew");
}

// R, H and Home act at once; M toggles the sound and leaves the ride paused, while the sound
// button itself (by Enter as by a tap) toggles and resumes.
TEST_F(Popups, DirectKeysRetryGoHomeAndToggleTheSound) {
  struct Case {
    const char* key;
    bool crashFirst;
    const char* scene;  // where the key led
    bool viaLoading;    // through the loading scene (the pause popup's home)
  };
  for (Case c : {Case{"R", false, "TraxLevel-2", false}, Case{"H", false, "MenuNew", true},
                 Case{"Home", false, "MenuNew", true}, Case{"H", true, "MenuNew", false},
                 Case{"Home", true, "MenuNew", false}}) {
    SCOPED_TRACE(std::string(c.key) + (c.crashFirst ? " after a crash" : " paused"));
    if (c.crashFirst) {
      crash();
    } else {
      loadLevel("TraxLevel-2");
      pressKey("P");
    }
    Loading::levelName.clear();
    pressKey(c.key);
    frames(2);
    EXPECT_EQ(scene(), c.scene);
    EXPECT_EQ(Loading::levelName == "MenuNew", c.viaLoading);
    EXPECT_EQ(Time::timeScale(), 1.0f);
  }

  loadLevel("TraxLevel-2");
  mute::mute1 = false;
  pressKey("P");
  pressKey("M");
  EXPECT_TRUE(mute::mute1);
  EXPECT_EQ(Time::timeScale(), 0.0f) << "M keeps the ride paused";
  EXPECT_TRUE(active("pauseScreen"));
  pressKey("M");
  EXPECT_FALSE(mute::mute1);
  for (int i = 0; i < 5; ++i) pressKey("Right");  // the sound button is the last on the right
  pressKey("Return");
  EXPECT_TRUE(mute::mute1) << "Enter on the sound button toggles as a tap does";
  EXPECT_EQ(Time::timeScale(), 1.0f) << "and resumes";
  EXPECT_FALSE(active("pauseScreen"));
  mute::mute1 = false;
}

// While a popup is up the menu's bindings count: a key the player gave MENU RIGHT moves its frame,
// and the ride's bindings are back once it resumes.
TEST_F(Popups, ThePopupsFollowTheMenusKeyBindings) {
  keyBindings::bind(keyBindings::Action::MenuRight, 0, "K");
  loadLevel("TraxLevel-2");
  pressKey("P");
  EXPECT_EQ(keyBindings::context(), keyBindings::Context::Menu);
  auto* p = GameObject::Find("pauseScreen")->GetComponent<pauseScreen>();
  state().input.deviceKeyDown("K");
  frames(1);
  state().input.deviceKeyUp("K");
  frames(1);
  EXPECT_EQ(p->focus().index(), 1) << "K moved the frame to RETRY";
  pressKey("Escape");
  EXPECT_EQ(keyBindings::context(), keyBindings::Context::Ride);
  keyBindings::resetToDefaults();
}

TEST_F(Popups, TheHelpCardTakesSpaceEnterOrAAndIgnoresThePauseKeys) {
  for (const char* close : {"Space", "Return", "GamepadA"}) {
    SCOPED_TRACE(close);
    // Closing the card sets camer::helpDisplayed, so each pass begins the run anew before it
    // expects the card.
    startRunAgain();
    loadLevel("TraxLevel-1");
    ASSERT_TRUE(active("helpScreen"));
    pressKey("Escape");
    pressKey("P");
    EXPECT_TRUE(active("helpScreen"));
    EXPECT_FALSE(active("pauseScreen"));
    pressKey(close);
    EXPECT_FALSE(active("helpScreen"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(camer::helpDisplayed);
  }
}

TEST_F(Popups, TheHelpCardSitsOnScreenAndItsCloseImageClearOfTheHud) {
  for (Vector2 size : {Vector2{1280, 720}, Vector2{1024, 768}, Vector2{2520, 1080}}) {
    SCOPED_TRACE(size.x);
    startRunAgain();
    Screen::setSize(static_cast<int>(size.x), static_cast<int>(size.y));
    loadLevel("TraxLevel-1");
    const Rect card = GameObject::Find("helpCard")->GetComponent<ScreenImage>()->screenRect();
    const Rect close = GameObject::Find("helpClose")->GetComponent<ScreenImage>()->screenRect();
    EXPECT_GE(card.xMin(), 0);
    EXPECT_GE(card.yMin(), 0);
    EXPECT_LE(card.xMax(), size.x);
    EXPECT_LE(card.yMax(), size.y);
    EXPECT_NEAR(card.center().x, size.x / 2, 1);
    EXPECT_NEAR(card.center().y, size.y / 2, 1);
    EXPECT_TRUE(card.xMin() <= close.xMin() && close.xMax() <= card.xMax() && card.yMin() <= close.yMin() &&
                close.yMax() <= card.yMax())
        << "the close image lies on the card";
    for (const char* hud : {"Acceleration", "back", "tiltleft", "tiltright"}) {
      const Rect b = GameObject::Find(hud)->GetComponent<ScreenImage>()->screenRect();
      const bool overlap = close.xMin() < b.xMax() && b.xMin() < close.xMax() && close.yMin() < b.yMax() &&
                           b.yMin() < close.yMax();
      EXPECT_FALSE(overlap) << hud;
    }
  }
}

// forpause sizes its popup's own image too: the pause popup's veil (tagged "bg") then covers the whole
// screen at every shape, under the panel and its buttons.
TEST_F(Popups, ThePausePopupsOwnVeilIsSizedAndCoversTheScreen) {
  for (Vector2 size : {Vector2{1280, 720}, Vector2{1024, 768}, Vector2{2560, 1080}}) {
    SCOPED_TRACE(size.x);
    startRunAgain();
    Screen::setSize(static_cast<int>(size.x), static_cast<int>(size.y));
    loadLevel("TraxLevel-2");
    frames(2);
    pressPauseButton();
    frames(1);
    ScreenImage* veil = GameObject::Find("pauseScreen")->GetComponent<ScreenImage>();
    EXPECT_EQ(veil->pixelInset, (Rect{-size.x / 2, -size.y / 2, size.x, size.y})) << "sized by the fit rule";
    const Rect r = veil->screenRect();
    EXPECT_TRUE(r.xMin() <= 0 && r.yMin() <= 0 && r.xMax() >= size.x && r.yMax() >= size.y);
    const Rect panel = GameObject::Find("pausePanel")->GetComponent<ScreenImage>()->screenRect();
    EXPECT_NEAR(panel.center().x, size.x / 2, 1) << "the panel stays centred";
  }
}

// A card holds game time; what the game asks for under it is what holds when it closes.
TEST_F(Popups, AnAdCardHoldsTimeAndHandsBackTheLastScaleAsked) {
  loadLevel("TraxLevel-2");
  pressPauseButton();
  AdOverlay* card = AdOverlay::get();
  ASSERT_TRUE(card->show(AdOverlay::Card::Interstitial, {}));
  // This asks for time scale 1 while the card is up. The card keeps 0 in force and applies the 1
  // when it closes.
  GameObject::Find("pauseScreen")->GetComponent<pauseScreen>()->resume();  // the resume button's action
  EXPECT_EQ(Time::timeScale(), 0.0f) << "the ride never runs under a card";
  frames(10);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  // The extra 0.1 s puts the key press safely past the card's close delay.
  advance(card->interstitialCloseDelay + 0.1);
  pressKey("Escape");  // closes the card, and only the card
  EXPECT_FALSE(AdOverlay::showing());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // Escape is also a pause key, so the press that closes the card must not open the pause popup
  // too.
  EXPECT_FALSE(active("pauseScreen"));

  ASSERT_TRUE(card->show(AdOverlay::Card::Interstitial, {}));
  // The mirror case: the last scale asked for under the card is now 0, so closing it must not
  // start the ride.
  GameObject::Find("Main Camera")->GetComponent<camer>()->pausePressed();
  advance(card->interstitialCloseDelay + 0.1);
  pressKey("Escape");
  EXPECT_EQ(Time::timeScale(), 0.0f) << "a pause asked for under the card stays a pause";
  EXPECT_TRUE(active("pauseScreen"));
}

// A card covers the screen: the ride's clock and pause button, and a popup's focus frame, wait
// beneath it.
TEST_F(Popups, NothingIsDrawnOverACard) {
  auto drawnOverCard = [&] {
    std::vector<std::string> what;
    for (const GuiDrawCommand& c : state().gui.drawList())
      if (c.kind == GuiDrawCommand::Button || c.texture == "menu/focus" ||
          (c.kind == GuiDrawCommand::Label && c.text.find(':') != std::string::npos))
        what.push_back(c.texture + " " + c.text);
    return what;
  };
  loadLevel("TraxLevel-2");
  frames(2);
  ASSERT_FALSE(drawnOverCard().empty()) << "the clock and the pause button are drawn without a card";
  ASSERT_TRUE(AdOverlay::get()->show(AdOverlay::Card::Interstitial, {}));
  frames(2);
  EXPECT_TRUE(drawnOverCard().empty()) << drawnOverCard().front();
  advance(AdOverlay::get()->interstitialCloseDelay + 0.1);
  pressKey("Escape");

  pressKey("P");
  frames(1);
  ASSERT_FALSE(drawnOverCard().empty()) << "the pause popup's frame";
  ASSERT_TRUE(AdOverlay::get()->show(AdOverlay::Card::Video, {}));
  frames(2);
  EXPECT_TRUE(drawnOverCard().empty()) << drawnOverCard().front();
}

}  // namespace
}  // namespace ridetest
