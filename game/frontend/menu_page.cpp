// The menu controller: its start, the tap table every key and tap goes through, and the page
// transitions, each a fixed list of flags, timed calls and tween rows. The level and bike selection
// is in menu_selection.cpp, keys and the focus in menu_focus.cpp, the bests in menu_bests.cpp.

#include "game/frontend/menu_page.h"

#include <cmath>
#include <string>

#include "engine/debug.h"
#include "engine/mesh_renderer.h"
#include "engine/player_prefs.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "game/audio/mute.h"
#include "game/frontend/loading.h"
#include "game/frontend/menu_parts.h"
#include "game/frontend/selected_bike_data.h"
#include "game/options/game_options.h"
#include "game/options/key_bindings.h"
#include "game/options/options_page.h"
#include "game/results/level_complete.h"
#include "game/ride/camer.h"
#include "game/services/ad_overlay.h"
#include "game/services/game_configs.h"
#include "game/state/game_enums.h"

using namespace engine;

namespace menuParts {

// Read from the saved preferences on each call, not cached, so lock checks follow the stored
// value. Start writes 1 when the key is missing.
int unlockedLevels() { return PlayerPrefs::GetInt(GameEnums::TotalUnlockedLevs); }

// Builds the image name from the level number without padding: 4 gives "Lvlselectionlvl4", 12
// gives "Lvlselectionlvl12". The scene's objects must carry exactly these names.
std::string levelIcon(int n) { return "Lvlselectionlvl" + std::to_string(n); }

// Integer division rounds level numbers up to pages of three: 3 gives 5 / 3 = 1, 4 gives 6 / 3 = 2
// and 15 gives 17 / 3 = 5.
int pageOf(int n) { return (n + 2) / 3; }

// Looks an object up by name and logs a miss. The result may be null, so callers either test it or
// keep it in a reference that is tested later.
GameObject* named(std::string_view objName) {
  GameObject* go = GameObject::Find(objName);
  if (!go)
    Debug::Log(std::string(kWho) + ": no object \"" + std::string(objName) + "\"; its request is skipped");
  return go;
}

// Runs one tween row by name. A missing object costs that row alone, so the rest of a transition's
// list still plays.
void row(std::string_view objName, TweenFn kind, const TweenArgs& args) {
  if (GameObject* go = named(objName)) kind(go, args);
}

// Shorthand for a FadeTo row. Most page entrances here fade to alpha 0.5 and the exits to 0, so an
// image faded out by one transition needs a matching fade in another to be seen again.
void fade(std::string_view objName, float alpha, float time, float delay, const char* ease) {
  row(objName, Tween::FadeTo, {.alpha = alpha, .time = time, .delay = delay, .easetype = ease});
}

// Only an active image is found, so a panel has to be switched on before its pictures are changed;
// otherwise the request ends as a log line.
void setTexture(std::string_view objName, const std::string& texture) {
  if (ScreenImage* img = ScreenImage::FindActive(objName))
    img->texture = Resources::LoadTexture(texture);
  else
    Debug::Log(std::string(kWho) + ": no screen image \"" + std::string(objName) + "\" for the picture " +
               texture);
}

// An empty reference is skipped without a log line, unlike the lookups by name above.
void setActive(const engine::Ref<engine::GameObject>& o, bool on) {
  if (GameObject* go = o.get()) go->SetActive(on);
}

}  // namespace menuParts

using namespace menuParts;

namespace {
// Collects active, enabled images only, so the result depends on when it is called. A null root
// gives an empty list.
std::vector<MenuPage::ImageRef> activeImagesUnder(GameObject* root) {
  std::vector<MenuPage::ImageRef> out;
  if (!root) return out;
  for (ScreenImage* img : root->GetComponentsInChildren<ScreenImage>())
    if (img->isActiveAndEnabled()) out.emplace_back(img);
  return out;
}
}  // namespace

// ---------------------------------------------------------------------------
// start
// ---------------------------------------------------------------------------

void MenuPage::Start() {
  Debug::Log(std::to_string(LevelComplete::unlocklevel));
  ++showedmenu;
  forscore = PlayerPrefs::GetInt(GameEnums::Score);
  if (ScreenText* t = totalscore.get()) {
    t->fontSize = Screen::width() / 35;
    t->text = std::to_string(forscore);
  }
  // Both save points are cleared whenever the menu starts, so none set during an earlier ride
  // carries over into the next one.
  camer::savePoint1 = camer::savePoint2 = false;
  // These lists have to be gathered before the panels are switched off below, because inactive
  // images are left out. Taken later, allscreens would lack the images of the hidden pages and
  // resolutionIndependent would not size them.
  menutextures = activeImagesUnder(menu.get());
  lvlselectiontextures = activeImagesUnder(lvlselection.get());
  settingstextures = activeImagesUnder(settings.get());
  lvlcompletetextures = activeImagesUnder(lvlcomplete.get());
  lvlfailtextures = activeImagesUnder(lvlfail.get());
  upgradetextures = activeImagesUnder(upgrade.get());
  allscreens = activeImagesUnder(gameObject());
  setActive(menu, true);
  setActive(menubg, true);
  for (ObjRef* o : {&lvlselection, &settings, &lvlcomplete, &lvlfail, &upgrade, &strip}) setActive(*o, false);
  menuactive = lvliconbtnactive = bikecountactive = true;
  // Both counts start at 1 and must be set before a page comes in: levelselectionin shows the
  // icons of page lvlcount, and upgradein picks its arrows and lock display from bikecount.
  lvlcount = 1;
  bikecount = 1;
  // The two camera marks must be looked up before menuin or levelselectionin runs below, since
  // camTo reads them at once and leaves the camera where it is when they are empty.
  lvlselectioncamposs = named("lvlselectioncamposs");
  maincamposs = named("maincamposs");
  bikeuppar1 = named("LightningArrowSparksExplosion");
  bikeuppar2 = named("LightningBigSpark");
  bikeuppar3 = named("LightningBurnedGround");
  bikeuppar4 = named("LightningFlash");
  bikeuppar5 = named("LightningFlashOnGround");
  bikeuppar6 = named("LightningSmokeFromGround");
  // Chooses the first page. The flag stays set until upgradein clears it, so arriving from the
  // results opens the level page directly.
  if (selectedBikeData::cameFromLevelCompeter) {
    // The level after the one just finished, when it can be played.
    const int next = LevelComplete::unlocklevel + 1;
    // With unlocklevel 4, next is 5 and is kept only if at least five levels are unlocked. After
    // level 15, next would be 16 and is refused, leaving nextLevel_ at 0.
    if (next >= 2 && next <= 15 && unlockedLevels() >= next) nextLevel_ = next;
    // The same pair as the play button: menuout still has to run although the main page was not
    // shown, because it moves that page's buttons away and changes the background.
    menuout();
    levelselectionin();
  } else {
    menuin();
  }
  // First-run defaults. The HasKey test keeps saved progress from being overwritten on later
  // starts.
  if (!PlayerPrefs::HasKey(GameEnums::TotalUnlockedLevs))
    PlayerPrefs::SetInt(GameEnums::TotalUnlockedLevs, 1);
  if (!PlayerPrefs::HasKey(GameEnums::Bike2UnLocked))
    PlayerPrefs::SetString(GameEnums::Bike2UnLocked, "false");
  forstartingbikes();
  // Works from allscreens, so it also sizes the images of panels that are already switched off.
  resolutionIndependent();
  // Parks the more-games camera out of view; a later call with show set brings it in.
  MoveNewMoregames(0, false);
  Invoke("runActionsFun", 1);
  keepWidthOfView();
  options::ensureLoaded();
  keyBindings::setContext(keyBindings::Context::Menu);
}

// The screen images follow the screen's width (the fit rule), so the 3D view does too: the camera's
// authored field of view holds for a 16:9 screen, and at other shapes it keeps the same horizontal
// view, so the bikes keep their size and place beside the buttons.
void MenuPage::keepWidthOfView() {
  Camera* c = cam.get();
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  // Without a camera or with a zero screen size the field of view is left alone, which also avoids
  // dividing by zero below.
  if (!c || W <= 0 || H <= 0) return;
  const float half = c->fieldOfView * 0.5f * Mathf::Deg2Rad;
  // Scales the tangent of the half angle, not the angle itself. At 4:3 a field of 60 becomes 2 *
  // atan(0.577 * 1.333), about 75.2 degrees; at 16:9 it is unchanged. The result overwrites the
  // input, so on other shapes a second call would widen or narrow it again: run it once per scene
  // load.
  c->fieldOfView = 2 * std::atan(std::tan(half) * (16.f / 9.f) / (W / H)) * Mathf::Rad2Deg;
}

// ---------------------------------------------------------------------------
// tap table
// ---------------------------------------------------------------------------

void MenuPage::clickcontrol(Vector2 position) {
  // A missing image fails its own row only, with one line, and the table goes on.
  auto hit = [&](std::string_view objName) {
    // The test looks at the image's rectangle, not its alpha, so a faded-out image that is still
    // active counts as hit. That is why the rows below also check page flags and counts.
    ScreenImage* img = ScreenImage::FindActive(objName);
    if (!img) {
      Debug::Log(std::string(kWho) + ": no screen image \"" + std::string(objName) + "\" to tap");
      return false;
    }
    return img->screenRect().Contains(position);
  };
  if (askingToQuit_) return;  // the question is modal; its own buttons answer in OnGUI

  // The page flags are read as the table runs, not once at the top. A row that calls
  // levelselectionin from here sets lvlselectionactive, so the same tap goes on through the level
  // rows below. The bike page and the settings overlay set their flags 2 s later and are not
  // reached this way.
  if (menuactive) {
    if (hit("settingbtn")) {
      facade::showAd("menu");
      Debug::Log("Settingsbtn");
      settingsin();
    }
    if (hit("Menubtn")) {
      facade::showAd("menu");
      Debug::Log("Playbtn");
      menuout();
      levelselectionin();
      MoveNewMoregames(0, true);
    }
    if (hit("mgbtn")) {
      facade::showMoreGames();
      Debug::Log("More Games");
    }
    if (hit("Menuquitbtn")) {
      Debug::Log("Quitbtn");
      // Only raises the question; from the next tap on, the check at the top holds the table back.
      // The focus is reset on each opening so an earlier choice does not carry over.
      askingToQuit_ = true;
      quitFocusOnQuit_ = false;
    }
  }
  if (lvlselectionactive) {
    if (hit("Lvlselectionoptionsbtn")) {
      if (GameConfigs::mee) GameConfigs::mee->ShowVideoAdNow();
      Debug::Log("Levelselectionbackbtn");
      levelselectionout();
      // menuout faded this patch to 0 and menuin only scales it, so it has to be faded back here
      // or it would stay invisible on the main page.
      fade("MenuBlackPatch", 1, 0.6f, 0, "easeInExpo");
      // levelselectionout has cleared the level flag and menuin sets menuactive only when it runs,
      // so neither page answers taps during this second.
      Invoke("menuin", 1);
    }
    if (hit("Lvlselectionmgbtn")) {
      // Like every other more-games button, this one opens the developer page too.
      facade::showMoreGames();
      Debug::Log("More Games");
    }
    // Level 1 has its own row because it needs no unlock check and shows no ad. The lvlcount test
    // is needed since its icon may still lie under another page's icons.
    if (hit("Lvlselectionlvl1")) {
      Debug::Log("Level1btn");
      if (lvlcount <= 1) {
        Loading::levelName = "TraxLevel-1";
        levelselectionout();
        upgradein();
      }
    }
    Debug::Log(std::to_string(unlockedLevels()) + "TotalUnlockedLevs");
    for (int n = 2; n <= 15; ++n) {
      // An icon counts only on its own page: level 7 has pageOf(7) = 3, so it answers when
      // lvlcount is 3 and at least seven levels are unlocked.
      const bool onPage = n <= 3 ? lvlcount <= 1 : lvlcount == pageOf(n);
      if (hit(levelIcon(n)) && onPage && unlockedLevels() >= n) {
        facade::showAd("levelselection");
        // The scene name is stored now and the ride starts later, from play() on the bike page.
        Loading::levelName = "TraxLevel-" + std::to_string(n);
        levelselectionout();
        upgradein();
      }
    }
    // The limit of 4 stops paging at page 5, the last one. lvliconbtnactive holds off further
    // arrow taps while a page change is under way.
    if (hit("Lvlselectionrightarow") && lvlcount <= 4 && lvliconbtnactive) levelPageForward();
    if (hit("Lvlselectionleftarow") && lvlcount <= 5 && lvliconbtnactive) levelPageBack();
  }
  if (upgradeactive) {
    // The two limits keep bikecount within 1 to 8: next is refused at 8 and previous at 1.
    if (hit("Ugnextbtn") && bikecountactive && bikecount <= 7) nextBike();
    if (hit("Ugprevbtn") && bikecountactive && bikecount > 1) previousBike();
    if (hit("Ugplaybtn")) play();
    if (hit("Ugbackbtn")) {
      facade::showAd("busselection");
      upgradeout();
      // levelselectionin switches the level panel back on, which upgradebool had switched off.
      // This row sits after the level rows, so the tap that goes back cannot also pick a level.
      levelselectionin();
      MoveNewMoregames(0, true);
    }
    if (hit("Ugmgbtn")) {
      facade::showMoreGames();
      Debug::Log("More Games");
    }
  }
  if (settingsactive) {
    if (hit("Optionsclosebtn")) {
      facade::showAd("menu");
      Debug::Log("Settingshomebtn");
      settingsout();
      MoveNewMoregames(0, true);
    }
    if (hit("Optionsmgdbtn")) {
      facade::showMoreGames();
      Debug::Log("More Games");
    }
    // The overlay's own sound button toggles as the mute image does.
    if (hit("Optionssoundbtn")) toggleMute();
    if (hit("Optionsoptionsbtn")) {
      Debug::Log("Optionsbtn");
      if (OptionsPage* p = OptionsPage::instance()) p->openPage();
    }
  }
  // Outside the page flags, so the mute image answers on whichever page it is showing. It is
  // reached by reference, hence the explicit check that it is active.
  if (GameObject* m = Mutetex.get()) {
    ScreenImage* img = m->GetComponent<ScreenImage>();
    if (img && img->isActiveAndEnabled() && img->screenRect().Contains(position)) toggleMute();
  } else {
    Debug::Log(std::string(kWho) + ": no mute image to tap");
  }
}

void MenuPage::toggleMute() {
  mute* m = mute::Mee.get();
  if (!m) {
    Debug::Log(std::string(kWho) + ": no mute switch in the scene");
    return;
  }
  // The branch follows the static mute1, so both sound buttons act on one shared state.
  if (mute::mute1)
    m->Unmutefunc();
  else
    m->Mutefunc();
  // Has to come after the switch, because it copies whatever texture the mute object shows at that
  // moment.
  showSoundState();
}

// The overlay's sound button shows what the mute image shows.
void MenuPage::showSoundState() {
  mute* m = mute::Mee.get();
  ScreenImage* from = m ? m->GetComponent<ScreenImage>() : nullptr;
  if (ScreenImage* img = ScreenImage::FindActive("Optionssoundbtn"); img && from)
    img->texture = from->texture;
}

void MenuPage::play() {
  Debug::Log(std::to_string(bikecount) + "playbtn");
  // A locked bike ends here, with the selection, the ads and the scene untouched.
  if (!bikeUnlockedByKey(bikecount)) return;
  // Bike 3 gives "Playerbike3". It is set before the scene load, together with the level name
  // stored by the level tap, so both are in place when the loading scene starts.
  selectedBikeData::selectedbike = "Playerbike" + std::to_string(bikecount);
  facade::showAd("busselection");
  SceneManager::LoadScene("LoadingScene");
}

// ---------------------------------------------------------------------------
// transitions
// ---------------------------------------------------------------------------

namespace {
// Moves the camera along z only, to the mark's depth; x and y are left out of the request. A
// missing mark or camera logs a line and the transition goes on.
void camTo(const MenuPage::ObjRef& mark, const char* markName, const Ref<Camera>& cam, float time,
           float delay) {
  GameObject* m = mark.get();
  Camera* c = cam.get();
  if (!m || !c) {
    Debug::Log(std::string(kWho) + ": no camera or camera mark \"" + markName + "\"; the camera stays");
    return;
  }
  Tween::MoveTo(
      c->gameObject(),
      {.z = m->transform()->position().z, .time = time, .delay = delay, .easetype = "easeOutBounce"});
}

// All pages share one background object, so each transition that needs another picture replaces
// its main texture rather than switching objects.
void setBackground(const MenuPage::ObjRef& bg, const char* texture) {
  GameObject* go = bg.get();
  MeshRenderer* r = go ? go->GetComponent<MeshRenderer>() : nullptr;
  if (!r) {
    Debug::Log(std::string(kWho) + ": no 3D background for the picture " + texture);
    return;
  }
  r->material.mainTexture = Resources::LoadTexture(texture);
}
}  // namespace

void MenuPage::menuin() {
  // Cleared here as well as in levelselectionout, so the level page cannot answer once the main
  // page is in, whichever way menuin was reached.
  lvlselectionactive = false;
  setBackground(menubg, "bg");
  // Starts the light sway after 5 s; from then on lightmove1 and lightmove2 schedule each other.
  Invoke("lightmove1", 5);
  menuactive = true;
  Invoke("change3d", 1);
  fade("MenuBlack", 0, 0.8f, 0.2f, "easeOutExpo");
  fade("Menu3DTitle", 0.5f, 0.6f, 0.8f, "easeInOutBounce");
  row("MenuVelkoraTitle", Tween::ScaleFrom, {.x = 100, .y = 100, .time = 0.7f, .easetype = "easeOutBack"});
  row("MenuBlackPatch", Tween::ScaleFrom, {.x = 100, .y = 100, .time = 0.8f, .easetype = "easeOutBack"});
  row("MenutopPatch", Tween::MoveTo,
      {.y = 0.9242879f, .time = 0.7f, .delay = 0.5f, .easetype = "easeOutExpo"});
  row("MenudownPatch", Tween::MoveTo,
      {.y = 0.08486873f, .time = 0.7f, .delay = 0.5f, .easetype = "easeOutExpo"});
  // The buttons slide in one after another, at 0.7, 1 and 1.3 s. These rows undo the moves to x =
  // 2 in menuout, so a button added to one list needs a row in the other.
  row("Menubtn", Tween::MoveTo, {.x = 0.88f, .time = 0.7f, .delay = 1.3f, .easetype = "easeOutExpo"});
  row("settingbtn", Tween::MoveTo, {.x = 0.88f, .time = 0.7f, .delay = 1, .easetype = "easeOutExpo"});
  row("mgbtn", Tween::MoveTo, {.x = 0.875f, .time = 0.7f, .delay = 0.7f, .easetype = "easeOutExpo"});
  camTo(maincamposs, "maincamposs", cam, 0.3f, 0.6f);
  // The quit button comes and goes with the main page's other buttons.
  row("Menuquitbtn", Tween::MoveTo, {.x = 0.95f, .time = 0.7f, .delay = 1.3f, .easetype = "easeOutExpo"});
}

void MenuPage::menuout() {
  // Taps stop at once, while the tweens below still run. The menu panel itself stays active; its
  // images are only moved away or faded, ready for menuin to bring back by name.
  menuactive = false;
  // Start switched the strip off and nothing here does so again, so this matters on the first
  // departure from the main page only.
  setActive(strip, true);
  setBackground(menubg, "commonbg");
  fade("Menu3DTitle", 0, 0.5f, 0, "easeInOutBounce");
  row("MenutopPatch", Tween::MoveTo, {.y = 3, .time = 0.4f, .easetype = "easeInExpo"});
  row("MenudownPatch", Tween::MoveTo, {.y = -3, .time = 0.4f, .easetype = "easeInExpo"});
  row("Menubtn", Tween::MoveTo, {.x = 2, .time = 0.5f, .easetype = "easeOutExpo"});
  row("settingbtn", Tween::MoveTo, {.x = 2, .time = 0.5f, .easetype = "easeOutExpo"});
  row("mgbtn", Tween::MoveTo, {.x = 2, .time = 0.5f, .easetype = "easeOutExpo"});
  row("Menuquitbtn", Tween::MoveTo, {.x = 2, .time = 0.5f, .easetype = "easeOutExpo"});
  row("MenuVelkoraTitle", Tween::ScaleTo, {.x = 50, .y = 50, .time = 0.6f, .easetype = "easeInBack"});
  fade("MenuBlackPatch", 0, 0.6f, 0, "easeInExpo");
  fade("MenuVelkoraTitle", 0, 0.6f, 0, "easeInExpo");
}

void MenuPage::levelselectionin() {
  // The panel goes on before the rows below, which look up its images by name.
  setActive(lvlselection, true);
  // Set at once, unlike the flags of the bike page and the overlay, so the level page answers
  // while its images are still fading in.
  lvlselectionactive = true;
  levelEntranceEnds_ = Time::time() + 2.1f;  // the last icon's fade: 1.4 s delay, 0.7 s long
  fade("MenuBlack", 0, 0.8f, 0.2f, "easeOutExpo");
  row("Lvlselectionblk1", Tween::ScaleFrom, {.x = 100, .y = 100, .time = 0.9f, .easetype = "easeOutBack"});
  row("Lvlselectionstunt", Tween::ScaleFrom, {.x = 50, .y = 50, .time = 0.8f, .easetype = "easeOutBack"});
  fade("Lvlselectionblk1", 0.5f, 0.5f, 0, "easeInOutBounce");
  fade("Lvlselectionstunt", 0.5f, 0.5f, 0, "easeInOutBounce");
  fade("Lvlselectionstunt", 0.5f, 0.8f, 0.4f, "easeInOutBounce");
  fade("Lvlselectionareas", 0.5f, 0.5f, 1, "easeInOutBounce");
  fade("Lvlselectionarrow", 0.5f, 0.7f, 1.2f, "easeInOutBounce");
  row("LvlselectionblkStrip", Tween::ScaleFrom,
      {.x = 0.01f, .time = 0.5f, .delay = 1.5f, .easetype = "easeOutExpo"});
  fade("LvlselectionblkStrip", 0.5f, 0.5f, 1.1f, "easeInOutBounce");
  row("Lvlselectionmgbtn", Tween::MoveFrom, {.x = 4, .time = 0.4f, .delay = 1.5f, .easetype = "easeOutExpo"});
  row("Lvlselectionoptionsbtn", Tween::MoveFrom,
      {.x = 4, .time = 0.4f, .delay = 1.7f, .easetype = "easeOutExpo"});
  fade("Lvlselectionmgbtn", 0.5f, 0.4f, 0.1f, "easeInOutBounce");
  fade("Lvlselectionoptionsbtn", 0.5f, 0.4f, 0.13f, "easeInOutBounce");
  fade("Lvldots", 0.5f, 0.6f, 1.7f, "easeInOutBounce");
  camTo(lvlselectioncamposs, "lvlselectioncamposs", cam, 0.3f, 0.7f);
  // lvlcount is not reset here, so coming back from the bike page shows the level page that was
  // last open.
  lvl1to15in();
  lvlsunloak();
}

void MenuPage::levelselectionout() {
  // Only the flag and the fades change; the panel stays active. On the way to the bike page,
  // upgradebool switches it off later.
  lvlselectionactive = false;
  lvl1to15out();
  const char* ease = "easeInOutBounce";
  fade("Lvlselectionblk1", 0, 0.5f, 0, ease);
  fade("Lvlselectionstunt", 0, 0.5f, 0.02f, ease);
  fade("Lvlselectionareas", 0, 0.5f, 0.05f, ease);
  fade("Lvlselectionarrow", 0, 0.5f, 0.07f, ease);
  fade("LvlselectionblkStrip", 0, 0.5f, 0.09f, ease);
  fade("Lvlselectionmgbtn", 0, 0.5f, 0.1f, ease);
  fade("Lvlselectionoptionsbtn", 0, 0.5f, 0.13f, ease);
  fade("Lvlselectionlvl1", 0, 0.5f, 0.15f, ease);
  fade("Lvlselectionlvl2", 0, 0.5f, 0.17f, ease);
  fade("Lvlselectionlvl3", 0, 0.5f, 0.19f, ease);
  fade("Lvlselectionleftarow", 0, 0.5f, 0.1f, ease);
  fade("Lvlselectionrightarow", 0, 0.5f, 0.1f, ease);
  fade("Lvldots", 0, 0.6f, 0.1f, ease);
}

void MenuPage::settingsin() {
  // Taps on the overlay count after 2 s, the moment the close button's fade ends (1.5 s delay plus
  // 0.5 s). settingsOpen_ is set at once, so the two flags together tell an overlay coming in from
  // one that answers.
  Invoke("setingbool", 2);
  lvlselectionactive = false;
  setActive(settings, true);
  settingsOpen_ = true;
  showSoundState();
  fade("MenuBlack", 0.4f, 0.5f, 0, "easeOutExpo");
  fade("Optionsblkpatch", 0.5f, 0.5f, 0, "easeOutExpo");
  fade("Optionstext", 0.5f, 1, 0, "easeOutExpo");
  // The box is faded out on every close; without this it would be missing from the second opening on.
  fade("Optionsbgbox", 0.5f, 0.5f, 0, "easeOutExpo");
  row("Optionsblkpatch", Tween::ScaleFrom, {.x = -0.9f, .y = -0.9f, .time = 0.9f, .easetype = "easeOutBack"});
  row("Optionstext", Tween::ScaleFrom, {.x = -0.9f, .y = -0.9f, .time = 0.8f, .easetype = "easeOutBack"});
  fade("Optionsclosebtn", 0.5f, 0.5f, 1.5f, "easeInOutBack");
  row("Optionssoundbtn", Tween::MoveFrom, {.x = -3, .time = 0.6f, .delay = 1.3f, .easetype = "easeOutExpo"});
  row("Optionsmgdbtn", Tween::MoveFrom, {.x = 3, .time = 0.6f, .delay = 1.5f, .easetype = "easeOutExpo"});
  fade("Optionssoundbtn", 0.5f, 0.5f, 1.3f, "easeOutExpo");
  fade("Optionsmgdbtn", 0.5f, 0.5f, 1.5f, "easeOutExpo");
  fade("Optionsoptionsbtn", 0.5f, 0.5f, 1.5f, "easeOutExpo");
  camTo(maincamposs, "maincamposs", cam, 0.3f, 1.13f);
  // Moves the main page's more-games button out of the way while the overlay is open. settingsout
  // returns it to 0.875, the same place menuin uses, so the values must be changed together.
  row("mgbtn", Tween::MoveTo, {.x = 10, .time = 0.07f, .delay = 0.07f, .easetype = "easeOutExpo"});
}

void MenuPage::settingsout() {
  // Closing needs no menuin because settingsin leaves menuactive alone. The settings panel stays
  // active with its images faded to 0; clearing this flag is what stops its buttons.
  settingsactive = false;
  settingsOpen_ = false;
  row("mgbtn", Tween::MoveTo, {.x = 0.875f, .time = 0.2f, .delay = 0.3f, .easetype = "easeOutExpo"});
  fade("MenuBlack", 0, 0.9f, 0, "easeInExpo");
  fade("Optionsblkpatch", 0, 0.8f, 0, "easeInExpo");
  fade("Optionstext", 0, 0.8f, 0, "easeInOutBounce");
  fade("Optionsbgbox", 0, 0.8f, 0, "easeInOutBounce");
  fade("Optionsclosebtn", 0, 0.5f, 0, "easeInExpo");
  fade("Optionssoundbtn", 0, 0.5f, 0, "easeInOutBounce");
  fade("Optionsmgdbtn", 0, 0.5f, 0, "easeInOutBounce");
  fade("Optionsoptionsbtn", 0, 0.5f, 0, "easeInOutBounce");
  camTo(lvlselectioncamposs, "lvlselectioncamposs", cam, 0.4f, 0.4f);
}

void MenuPage::upgradein() {
  // A back tap less than 0.5 s ago left upgradegone pending: it must not hide the page now coming in.
  CancelInvoke("upgradegone");
  // The one background change for the bike page; going back, this picture stays until another
  // transition sets its own.
  setBackground(menubg, "upgradebg");
  setActive(upgrade, true);
  // The arrival from the results has been used up: unless it is set again, the next start of the
  // menu opens the main page.
  selectedBikeData::cameFromLevelCompeter = false;
  if (bikecount >= 2 && bikecount <= 7) Debug::Log(std::to_string(bikecount) + "count");
  // The bike page ignores taps for its first 2 s, and the level panel stays on for the same time.
  Invoke("upgradebool", 2);
  MoveNewMoregames(2, true);
  const char* bounce = "easeInOutBounce";
  // The arrow with nowhere to go is dimmed to 0.1: previous on bike 1, next on bike 8. Play is
  // faded in here only for bike 1, which is always unlocked; bikes 2 to 8 leave it to lockDisplay
  // below.
  if (bikecount == 1) {
    fade("Ugplaybtn", 0.5f, 0.6f, 1.2f, bounce);
    fade("Ugprevbtn", 0.1f, 0.6f, 1.7f, bounce);
    fade("Ugnextbtn", 0.5f, 0.6f, 1.7f, bounce);
  } else if (bikecount == 8) {
    fade("Ugprevbtn", 0.5f, 0.6f, 1.7f, bounce);
    fade("Ugnextbtn", 0.1f, 0.6f, 1.7f, bounce);
  } else {
    fade("Ugprevbtn", 0.5f, 0.6f, 1.7f, bounce);
    fade("Ugnextbtn", 0.5f, 0.6f, 1.7f, bounce);
  }
  // The back button faded the play button out; the bike shown keeps its lock display, so play is
  // never invisible but live.
  if (bikecount >= 2 && bikecount <= 8) lockDisplay(bikecount, shownUnlockedBackward(bikecount));
  row("Ugblk1", Tween::ScaleFrom, {.x = 100, .y = 100, .time = 0.9f, .easetype = "easeOutBack"});
  row("Ugselect", Tween::ScaleFrom, {.x = 50, .y = 50, .time = 0.8f, .easetype = "easeOutBack"});
  fade("Ugblk1", 0.5f, 0.5f, 0, "easeOutExpo");
  fade("Ugselect", 0.5f, 0.5f, 0, "easeOutExpo");
  fade("Ugbike", 0.5f, 0.8f, 0.7f, bounce);
  fade("Ugarrow", 0.5f, 0.5f, 0.7f, bounce);
  fade("Ugcoindisplay", 0.5f, 0.5f, 1, bounce);
  row("Ugbackbtn", Tween::MoveFrom, {.x = 4, .time = 0.6f, .delay = 1.5f, .easetype = "easeOutExpo"});
  row("Ugmgbtn", Tween::MoveFrom, {.x = 4, .time = 0.6f, .delay = 1.7f, .easetype = "easeOutExpo"});
  row("Ugground", Tween::MoveFrom, {.y = -6, .time = 0.9f, .delay = 1.2f, .easetype = "easeOutExpo"});
  row("Ugbase", Tween::MoveFrom, {.y = -8, .time = 1.2f, .delay = 1.7f, .easetype = "easeOutExpo"});
  row("Bikes", Tween::MoveTo, {.x = 2, .time = 1.1f, .delay = 1.7f, .easetype = "easeOutExpo"});
  row("detailsbg", Tween::MoveFrom, {.y = -1.2f, .time = 0.7f, .delay = 1.1f, .easetype = "easeOutExpo"});
  row("Ugbikedetails", Tween::MoveFrom, {.y = -1.2f, .time = 0.7f, .delay = 1.1f, .easetype = "easeOutExpo"});
  camTo(maincamposs, "maincamposs", cam, 0.3f, 0.7f);
}

void MenuPage::upgradeout() {
  // The panel goes off after 0.5 s, just past the 0.4 s fades below; a shorter wait would cut them
  // off.
  Invoke("upgradegone", 0.5f);
  upgradeactive = false;
  for (const char* n : {"Ugblk1", "Ugselect", "Ugbike", "Ugarrow", "Ugplaybtn", "Ugcoindisplay", "Ugprevbtn"})
    fade(n, 0, 0.4f, 0, "easeOutBounce");
  row("Bikes", Tween::MoveTo, {.x = -12, .time = 0.3f, .delay = 0.3f, .easetype = "easeOutExpo"});
  fade("Ugnextbtn", 0, 0.4f, 0, "easeOutBounce");
}

void MenuPage::setingbool() {
  settingsactive = true;
  // If settingsin ran twice within 2 s, two calls are pending. The first to fire drops the other,
  // so a leftover cannot set the flag again after the overlay was closed.
  CancelInvoke("setingbool");
}

void MenuPage::upgradebool() {
  upgradeactive = true;
  // The level panel is hidden here and not in levelselectionout, so that the fades listed there,
  // the last ending at 0.7 s, can play out first.
  setActive(lvlselection, false);
  CancelInvoke("upgradebool");
}

void MenuPage::upgradegone() { setActive(upgrade, false); }

// Empty, but still named by timed calls: Start schedules this one and menuin schedules change3d.
// Removing either means removing its Invoke as well.
void MenuPage::runActionsFun() {}
void MenuPage::change3d() {}
void MenuPage::change3d1() {}
void MenuPage::callfalse() {}
void MenuPage::bikeugeffect() {}

// ---------------------------------------------------------------------------
// sizing, camera, light
// ---------------------------------------------------------------------------

void MenuPage::resolutionIndependent() {
  // The references may have gone empty since Start collected them, so each is tested before use.
  for (auto& img : allscreens)
    if (img) fitToScreen(*img, *this, kWho, FitScale::PageCapped);
}

void MenuPage::MoveNewMoregames(int posIndex, bool show) {
  GameObject* camObj = moreGamesCamera.get();
  if (!camObj) return;
  // The camera first jumps out of view with a zero-time move, even when it is about to be shown. A
  // change from position 0 to 2 therefore comes in from outside instead of sliding across the
  // page.
  Tween::MoveTo(camObj, {.position = Vector3{-30, 0, 0}, .time = 0, .isLocal = true});
  if (!show) return;
  // Position 2, used by the bike page, needs at least three entries in newMgPoses. An index out of
  // range leaves the strip parked out of view.
  if (posIndex < 0 || posIndex >= static_cast<int>(newMgPoses.size())) {
    Debug::Log(std::string(kWho) + ": no more-games position " + std::to_string(posIndex) +
               "; the strip stays out of view");
    return;
  }
  Tween::MoveTo(
      camObj,
      {.position = newMgPoses[static_cast<size_t>(posIndex)], .time = 1, .delay = 1, .isLocal = true});
}

void MenuPage::lightmove1() {
  // The 5 s move leaves a 3 s rest before the next step at 8 s, and the two steps together make a
  // 16 s cycle. The Invoke stands outside the test, so the cycle goes on even with no light set.
  if (GameObject* l = light.get()) Tween::MoveTo(l, {.x = -20, .time = 5, .easetype = "linear"});
  Invoke("lightmove2", 8);
}

void MenuPage::lightmove2() {
  if (GameObject* l = light.get()) Tween::ScaleTo(l, {.x = 20, .time = 5, .easetype = "linear"});
  Invoke("lightmove1", 8);
}
