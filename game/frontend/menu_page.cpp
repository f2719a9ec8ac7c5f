#include "game/frontend/menu_page.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/mesh_renderer.h"
#include "engine/player_prefs.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "game/audio/bike_sel_sound.h"
#include "game/audio/mute.h"
#include "game/bests/ride_log.h"
#include "game/frontend/loading.h"
#include "game/frontend/selected_bike_data.h"
#include "game/options/game_options.h"
#include "game/options/key_bindings.h"
#include "game/options/options_page.h"
#include "game/results/level_complete.h"
#include "game/ride/camer.h"
#include "game/services/ad_overlay.h"
#include "game/services/game_configs.h"
#include "game/state/game_enums.h"
#include "game/state/focus_frame.h"
#include "game/state/screen_keys.h"

using namespace engine;

namespace {

constexpr const char* kWho = "menu";

// The bikes' saved keys, the level counts at which the lock display shows them as reachable,
// and their pictures; index 0 is bike 1.
struct BikeRow {
  const std::string* key;  // null for bike 1
  int count;
  const char* details;
  const char* hint;
};
const std::array<BikeRow, 8> kBikes = {{
    {nullptr, 0, "Details/BD01", ""},
    {&GameEnums::Bike2UnLocked, 3, "Details/BD02", "Details/SHARE ON FB UNLK"},
    {&GameEnums::Bike3UnLocked, 6, "Details/BD03", "Details/5th LEVEL UNLOCk"},
    {&GameEnums::Bike4UnLocked, 8, "Details/BD04", "Details/7th LEVEL UNLOCk"},
    {&GameEnums::Bike5UnLocked, 9, "Details/BD05", "Details/8th LEVEL UNLOCk"},
    {&GameEnums::Bike6UnLocked, 10, "Details/BD06", "Details/9th LEVEL UNLOCk"},
    {&GameEnums::Bike7UnLocked, 12, "Details/BD07", "Details/11th LEVEL UNLOCk"},
    {&GameEnums::Bike8UnLocked, 14, "Details/BD08", "Details/13thLEVEL UNLOCK"},
}};

const std::array<MenuPage::ObjRef MenuPage::*, 8> kModels = {
    &MenuPage::ugbike1, &MenuPage::ugbike2, &MenuPage::ugbike3, &MenuPage::ugbike4,
    &MenuPage::ugbike5, &MenuPage::ugbike6, &MenuPage::ugbike7, &MenuPage::ugbike8};

int unlockedLevels() { return PlayerPrefs::GetInt(GameEnums::TotalUnlockedLevs); }

std::string levelIcon(int n) { return "Lvlselectionlvl" + std::to_string(n); }

// The first page that shows level n (levels 1 to 3 answer on page 1 and "before" it).
int pageOf(int n) { return (n + 2) / 3; }

GameObject* named(std::string_view objName) {
  GameObject* go = GameObject::Find(objName);
  if (!go)
    Debug::Log(std::string(kWho) + ": no object \"" + std::string(objName) + "\"; its request is skipped");
  return go;
}

using TweenFn = void (*)(GameObject*, const TweenArgs&);

// One tween row: the target is found by name when the row runs; a missing one skips the row.
void row(std::string_view objName, TweenFn kind, const TweenArgs& args) {
  if (GameObject* go = named(objName)) kind(go, args);
}

void fade(std::string_view objName, float alpha, float time, float delay, const char* ease) {
  row(objName, Tween::FadeTo, {.alpha = alpha, .time = time, .delay = delay, .easetype = ease});
}

void setTexture(std::string_view objName, const std::string& texture) {
  if (ScreenImage* img = ScreenImage::FindActive(objName))
    img->texture = Resources::LoadTexture(texture);
  else
    Debug::Log(std::string(kWho) + ": no screen image \"" + std::string(objName) + "\" for the picture " +
               texture);
}

void setActive(const MenuPage::ObjRef& o, bool on) {
  if (GameObject* go = o.get()) go->SetActive(on);
}

std::vector<MenuPage::ImageRef> activeImagesUnder(GameObject* root) {
  std::vector<MenuPage::ImageRef> out;
  if (!root) return out;
  for (ScreenImage* img : root->GetComponentsInChildren<ScreenImage>())
    if (img->isActiveAndEnabled()) out.emplace_back(img);
  return out;
}

}  // namespace

namespace {
// The lock display's two rules. Forward (the next bike): bike k shows as reachable once the saved
// count reaches its count. Backward (the previous bike): bike 1 always, bike 2 by its saved key,
// the others as forward.
bool shownUnlockedForward(int k) {
  return k >= 2 && k <= 8 && unlockedLevels() >= kBikes[static_cast<size_t>(k - 1)].count;
}
bool shownUnlockedBackward(int k) {
  if (k == 1) return true;
  return k == 2 ? bikeUnlockedByKey(2) : shownUnlockedForward(k);
}
}  // namespace

bool bikeUnlockedByKey(int k) {
  if (k == 1) return true;
  if (k < 1 || k > 8) return false;
  return PlayerPrefs::GetString(*kBikes[static_cast<size_t>(k - 1)].key) == "true";
}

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
  camer::savePoint1 = camer::savePoint2 = false;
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
  lvlcount = 1;
  bikecount = 1;
  lvlselectioncamposs = named("lvlselectioncamposs");
  maincamposs = named("maincamposs");
  bikeuppar1 = named("LightningArrowSparksExplosion");
  bikeuppar2 = named("LightningBigSpark");
  bikeuppar3 = named("LightningBurnedGround");
  bikeuppar4 = named("LightningFlash");
  bikeuppar5 = named("LightningFlashOnGround");
  bikeuppar6 = named("LightningSmokeFromGround");
  if (selectedBikeData::cameFromLevelCompeter) {
    // The level after the one just finished, when it can be played.
    const int next = LevelComplete::unlocklevel + 1;
    if (next >= 2 && next <= 15 && unlockedLevels() >= next) nextLevel_ = next;
    menuout();
    levelselectionin();
  } else {
    menuin();
  }
  if (!PlayerPrefs::HasKey(GameEnums::TotalUnlockedLevs))
    PlayerPrefs::SetInt(GameEnums::TotalUnlockedLevs, 1);
  if (!PlayerPrefs::HasKey(GameEnums::Bike2UnLocked))
    PlayerPrefs::SetString(GameEnums::Bike2UnLocked, "false");
  forstartingbikes();
  resolutionIndependent();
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
  if (!c || W <= 0 || H <= 0) return;
  const float half = c->fieldOfView * 0.5f * Mathf::Deg2Rad;
  c->fieldOfView = 2 * std::atan(std::tan(half) * (16.f / 9.f) / (W / H)) * Mathf::Rad2Deg;
}

// ---------------------------------------------------------------------------
// tap table
// ---------------------------------------------------------------------------

void MenuPage::clickcontrol(Vector2 position) {
  // A missing image fails its own row only, with one line, and the table goes on.
  auto hit = [&](std::string_view objName) {
    ScreenImage* img = ScreenImage::FindActive(objName);
    if (!img) {
      Debug::Log(std::string(kWho) + ": no screen image \"" + std::string(objName) + "\" to tap");
      return false;
    }
    return img->screenRect().Contains(position);
  };
  if (askingToQuit_) return;  // the question is modal; its own buttons answer in OnGUI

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
      askingToQuit_ = true;
      quitFocusOnQuit_ = false;
    }
  }
  if (lvlselectionactive) {
    if (hit("Lvlselectionoptionsbtn")) {
      if (GameConfigs::mee) GameConfigs::mee->ShowVideoAdNow();
      Debug::Log("Levelselectionbackbtn");
      levelselectionout();
      fade("MenuBlackPatch", 1, 0.6f, 0, "easeInExpo");
      Invoke("menuin", 1);
    }
    if (hit("Lvlselectionmgbtn")) {
      // Like every other more-games button, this one opens the developer page too.
      facade::showMoreGames();
      Debug::Log("More Games");
    }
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
      const bool onPage = n <= 3 ? lvlcount <= 1 : lvlcount == pageOf(n);
      if (hit(levelIcon(n)) && onPage && unlockedLevels() >= n) {
        facade::showAd("levelselection");
        Loading::levelName = "TraxLevel-" + std::to_string(n);
        levelselectionout();
        upgradein();
      }
    }
    if (hit("Lvlselectionrightarow") && lvlcount <= 4 && lvliconbtnactive) levelPageForward();
    if (hit("Lvlselectionleftarow") && lvlcount <= 5 && lvliconbtnactive) levelPageBack();
  }
  if (upgradeactive) {
    if (hit("Ugnextbtn") && bikecountactive && bikecount <= 7) nextBike();
    if (hit("Ugprevbtn") && bikecountactive && bikecount > 1) previousBike();
    if (hit("Ugplaybtn")) play();
    if (hit("Ugbackbtn")) {
      facade::showAd("busselection");
      upgradeout();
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
  if (mute::mute1)
    m->Unmutefunc();
  else
    m->Mutefunc();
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
  if (!bikeUnlockedByKey(bikecount)) return;
  selectedBikeData::selectedbike = "Playerbike" + std::to_string(bikecount);
  facade::showAd("busselection");
  SceneManager::LoadScene("LoadingScene");
}

// ---------------------------------------------------------------------------
// transitions
// ---------------------------------------------------------------------------

namespace {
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
  lvlselectionactive = false;
  setBackground(menubg, "bg");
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
  row("Menubtn", Tween::MoveTo, {.x = 0.88f, .time = 0.7f, .delay = 1.3f, .easetype = "easeOutExpo"});
  row("settingbtn", Tween::MoveTo, {.x = 0.88f, .time = 0.7f, .delay = 1, .easetype = "easeOutExpo"});
  row("mgbtn", Tween::MoveTo, {.x = 0.875f, .time = 0.7f, .delay = 0.7f, .easetype = "easeOutExpo"});
  camTo(maincamposs, "maincamposs", cam, 0.3f, 0.6f);
  // The quit button comes and goes with the main page's other buttons.
  row("Menuquitbtn", Tween::MoveTo, {.x = 0.95f, .time = 0.7f, .delay = 1.3f, .easetype = "easeOutExpo"});
}

void MenuPage::menuout() {
  menuactive = false;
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
  setActive(lvlselection, true);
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
  lvl1to15in();
  lvlsunloak();
}

void MenuPage::levelselectionout() {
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
  row("mgbtn", Tween::MoveTo, {.x = 10, .time = 0.07f, .delay = 0.07f, .easetype = "easeOutExpo"});
}

void MenuPage::settingsout() {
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
  setBackground(menubg, "upgradebg");
  setActive(upgrade, true);
  selectedBikeData::cameFromLevelCompeter = false;
  if (bikecount >= 2 && bikecount <= 7) Debug::Log(std::to_string(bikecount) + "count");
  Invoke("upgradebool", 2);
  MoveNewMoregames(2, true);
  const char* bounce = "easeInOutBounce";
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
  Invoke("upgradegone", 0.5f);
  upgradeactive = false;
  for (const char* n : {"Ugblk1", "Ugselect", "Ugbike", "Ugarrow", "Ugplaybtn", "Ugcoindisplay", "Ugprevbtn"})
    fade(n, 0, 0.4f, 0, "easeOutBounce");
  row("Bikes", Tween::MoveTo, {.x = -12, .time = 0.3f, .delay = 0.3f, .easetype = "easeOutExpo"});
  fade("Ugnextbtn", 0, 0.4f, 0, "easeOutBounce");
}

void MenuPage::setingbool() {
  settingsactive = true;
  CancelInvoke("setingbool");
}

void MenuPage::upgradebool() {
  upgradeactive = true;
  setActive(lvlselection, false);
  CancelInvoke("upgradebool");
}

void MenuPage::upgradegone() { setActive(upgrade, false); }

void MenuPage::runActionsFun() {}
void MenuPage::change3d() {}
void MenuPage::change3d1() {}
void MenuPage::callfalse() {}
void MenuPage::bikeugeffect() {}

// ---------------------------------------------------------------------------
// level and bike selection
// ---------------------------------------------------------------------------

void MenuPage::lvlsunloak() {
  for (int n = 2; n <= 15; ++n) {
    char two[3];
    std::snprintf(two, sizeof two, "%02d", n);
    setTexture(levelIcon(n),
               unlockedLevels() < n ? "LEVELS/LOCK" + std::to_string(n) : std::string("LEVELS/") + two);
  }
}

void MenuPage::lvl1to15in() {
  struct PageArrows {
    float leftAlpha, leftDelay, rightAlpha, rightDelay;
  };
  static constexpr PageArrows kArrows[] = {{0.1f, 1.7f, 0.5f, 1.7f},
                                           {0.5f, 1.3f, 0.5f, 1.7f},
                                           {0.5f, 1.7f, 0.5f, 1.7f},
                                           {0.5f, 1.7f, 0.5f, 0.5f},
                                           {0.5f, 1.7f, 0.1f, 0.3f}};
  const int p = std::clamp(lvlcount, 1, 5);
  const PageArrows& a = kArrows[p - 1];
  fade("Lvlselectionleftarow", a.leftAlpha, 0.6f, a.leftDelay, "easeInOutBounce");
  fade("Lvlselectionrightarow", a.rightAlpha, 0.6f, a.rightDelay, "easeInOutBounce");
  const float delays[] = {1.2f, 1.4f, 1.3f};
  for (int i = 0; i < 3; ++i) fade(levelIcon(3 * (p - 1) + i + 1), 0.5f, 0.7f, delays[i], "easeInOutBounce");
}

void MenuPage::lvl1to15out() {
  for (int n = 1; n <= 15; ++n) fade(levelIcon(n), 0, 0.4f, 0, "easeInOutBounce");
}

void MenuPage::levelPageForward() {
  const int p = lvlcount;
  if (bikeSelSound* s = bikeSelSound::mee.get()) s->playLevelSound();
  lvliconbtnactive = false;
  Invoke("lvlcountincrease", 1.2f);
  setTexture("Lvldots", "Dots/dot" + std::to_string(p + 1));
  if (p == 1) fade("Lvlselectionleftarow", 0.5f, 0.6f, 0, "easeInOutBounce");
  if (p == 4) fade("Lvlselectionrightarow", 0.1f, 0.6f, 0, "easeInOutBounce");
  const float outDelays[] = {0, 0.05f, 0}, inDelays[] = {0.3f, 0.4f, 0.3f};
  for (int i = 0; i < 3; ++i) fade(levelIcon(3 * (p - 1) + i + 1), 0, 0.4f, outDelays[i], "easeInOutBounce");
  for (int i = 0; i < 3; ++i) fade(levelIcon(3 * p + i + 1), 0.5f, 0.7f, inDelays[i], "easeInOutBounce");
}

void MenuPage::levelPageBack() {
  const int p = lvlcount;
  if (bikeSelSound* s = bikeSelSound::mee.get()) s->playLevelSound();
  if (p < 2) return;
  lvliconbtnactive = false;
  Invoke("lvlcountdecrease", 1.2f);
  setTexture("Lvldots", "Dots/dot" + std::to_string(p - 1));
  if (p == 2) fade("Lvlselectionleftarow", 0.1f, 0.6f, 0, "easeInOutBounce");
  if (p == 5) fade("Lvlselectionrightarow", 0.5f, 0.6f, 0, "easeInOutBounce");
  const float outDelays[] = {0, 0.05f, 0}, inDelays[] = {0.3f, 0.4f, 0.3f};
  for (int i = 0; i < 3; ++i) fade(levelIcon(3 * (p - 1) + i + 1), 0, 0.4f, outDelays[i], "easeInOutBounce");
  for (int i = 0; i < 3; ++i)
    fade(levelIcon(3 * (p - 2) + i + 1), 0.5f, 0.7f, inDelays[i], "easeInOutBounce");
}

void MenuPage::lvlcountincrease() {
  lvliconbtnactive = true;
  ++lvlcount;
  Debug::Log(std::to_string(lvlcount) + "lvlcount++++");
  CancelInvoke("lvlcountincrease");
}

void MenuPage::lvlcountdecrease() {
  lvliconbtnactive = true;
  --lvlcount;
  Debug::Log(std::to_string(lvlcount) + "lvlcount-----");
  CancelInvoke("lvlcountdecrease");
}

void MenuPage::lockDisplay(int bike, bool unlocked) {
  if (unlocked) {
    fade("Ugbiketounlock", 0, 0.6f, 0, "easeInOutBounce");
    fade("Ugplaybtn", 0.5f, 0.6f, 0, "easeInOutBounce");
    return;
  }
  fade("Ugplaybtn", 0.1f, 0.6f, 0, "easeInOutBounce");
  fade("Ugbiketounlock", 0, 0.01f, 0, "easeInOutBounce");
  fade("Ugbiketounlock", 0.5f, 0.6f, bike == 2 ? 0.05f : 0.1f, "easeInOutBounce");
  setTexture("Ugbiketounlock", kBikes[static_cast<size_t>(std::clamp(bike, 1, 8) - 1)].hint);
}

void MenuPage::forbikeunloak() {
  const int k = bikecount + 1;
  if (k < 2 || k > 8) return;
  lockDisplay(k, shownUnlockedForward(k));
}

void MenuPage::forbikeunloakpre() {
  const int k = bikecount - 1;
  if (k < 1 || k > 7) return;
  lockDisplay(k, shownUnlockedBackward(k));
}

void MenuPage::nextBike() {
  Invoke("bikecountincrese", 1);
  bikecountactive = false;
  row("Bikes", Tween::MoveTo, {.x = 24, .time = 0.24f, .easetype = "easeOutExpo"});
  row("Bikes", Tween::MoveTo, {.x = -12, .time = 0.001f, .delay = 0.24f, .easetype = "easeOutExpo"});
  Invoke("nextpress", 0.25f);
  Invoke("bikesin", 0.3f);
  forbikeunloak();
  if (bikeSelSound* s = bikeSelSound::mee.get()) s->playBikeSound();
}

void MenuPage::previousBike() {
  Invoke("bikecountdecrz", 1);
  bikecountactive = false;
  row("Bikes", Tween::MoveTo, {.x = -12, .time = 0.24f, .easetype = "easeOutExpo"});
  Invoke("prevclicked", 0.25f);
}

void MenuPage::nextpress() {
  row("Bikes", Tween::MoveTo, {.x = 2, .time = 0.3f, .delay = 0.3f, .easetype = "easeOutExpo"});
  Invoke("callfalse", 0.5f);
}

void MenuPage::bikesin() {
  const int c = bikecount;
  if (c < 1 || c > 7) return;
  setActive(this->*kModels[static_cast<size_t>(c - 1)], false);
  setActive(this->*kModels[static_cast<size_t>(c)], true);
  fade("Ugprevbtn", 0.5f, 0.6f, 0, "easeInOutBounce");
  fade("Ugnextbtn", c + 1 == 8 ? 0.1f : 0.5f, 0.6f, 0, "easeInOutBounce");
  setTexture("Ugbikedetails", kBikes[static_cast<size_t>(c)].details);
}

void MenuPage::prevclicked() {
  const int c = bikecount;
  if (c < 2 || c > 8) return;
  forbikeunloakpre();
  setActive(this->*kModels[static_cast<size_t>(c - 2)], true);
  setActive(this->*kModels[static_cast<size_t>(c - 1)], false);
  Invoke("nextpress", 0.2f);
  if (c == 2) {
    fade("Ugprevbtn", 0.1f, 0.6f, 0, "easeInOutBounce");
    fade("Ugnextbtn", 0.5f, 0.6f, 0, "easeInOutBounce");
  }
  if (c == 8) {
    fade("Ugprevbtn", 0.5f, 0.6f, 0, "easeInOutBounce");
    fade("Ugnextbtn", 0.5f, 0.6f, 0, "easeInOutBounce");
  }
  setTexture("Ugbikedetails", kBikes[static_cast<size_t>(c - 2)].details);
  if (bikeSelSound* s = bikeSelSound::mee.get()) s->playBikeSound();
}

void MenuPage::bikecountincrese() {
  bikecountactive = true;
  ++bikecount;
  Debug::Log(std::to_string(bikecount) + "bikecount++++");
  CancelInvoke("bikecountincrese");
}

void MenuPage::bikecountdecrz() {
  bikecountactive = true;
  --bikecount;
  Debug::Log(std::to_string(bikecount) + "bikecount-----");
  CancelInvoke("bikecountdecrz");
}

// ---------------------------------------------------------------------------
// sizing, camera, light
// ---------------------------------------------------------------------------

void MenuPage::resolutionIndependent() {
  for (auto& img : allscreens)
    if (img) fitToScreen(*img, *this, kWho, FitScale::PageCapped);
}

void MenuPage::forstartingbikes() {
  for (size_t i = 0; i < kModels.size(); ++i) setActive(this->*kModels[i], i == 0);
}

void MenuPage::MoveNewMoregames(int posIndex, bool show) {
  GameObject* camObj = moreGamesCamera.get();
  if (!camObj) return;
  Tween::MoveTo(camObj, {.position = Vector3{-30, 0, 0}, .time = 0, .isLocal = true});
  if (!show) return;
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
  if (GameObject* l = light.get()) Tween::MoveTo(l, {.x = -20, .time = 5, .easetype = "linear"});
  Invoke("lightmove2", 8);
}

void MenuPage::lightmove2() {
  if (GameObject* l = light.get()) Tween::ScaleTo(l, {.x = 20, .time = 5, .easetype = "linear"});
  Invoke("lightmove1", 8);
}

// ---------------------------------------------------------------------------
// keys and focus
// ---------------------------------------------------------------------------

void MenuPage::Update() {
  if (askingToQuit_) {
    quitQuestionKeys();
    return;
  }
  if (Input::pointerDown()) {
    // The player took the mouse or a finger: keys kept for later are theirs no more.
    confirmKept_ = false;
    nextLevel_ = 0;
    clickcontrol(Input::pointerPosition());
  }
  keys();
}

MenuPage::Page MenuPage::keyPage() const {
  if (settingsOpen_) return Page::Settings;
  if (upgradeactive) return Page::Bikes;
  if (lvlselectionactive) return Page::Levels;
  if (menuactive) return Page::Main;
  return Page::None;
}

std::vector<std::string> MenuPage::focusCandidates(Page p) const {
  std::vector<std::string> out;
  const std::string muteName = Mutetex ? Mutetex->name : std::string();
  switch (p) {
    case Page::Main:
      out = {"Menubtn", "settingbtn", "mgbtn", "Menuquitbtn"};
      break;
    case Page::Levels:
      out = {"Lvlselectionleftarow", "Lvlselectionrightarow", "Lvlselectionoptionsbtn", "Lvlselectionmgbtn"};
      for (int i = 1; i <= 3; ++i) out.push_back(levelIcon(3 * (std::clamp(lvlcount, 1, 5) - 1) + i));
      break;
    case Page::Bikes:
      out = {"Ugprevbtn", "Ugplaybtn", "Ugnextbtn", "Ugbackbtn", "Ugmgbtn"};
      break;
    case Page::Settings:
      return {"Optionssoundbtn", "Optionsmgdbtn", "Optionsoptionsbtn", "Optionsclosebtn"};
    case Page::None:
      return {};
  }
  if (!muteName.empty()) out.push_back(muteName);
  return out;
}

// A button can take the focus when it is on screen and neither hidden nor dimmed (a locked level
// shows its lock picture at full alpha, so it counts as dimmed too).
bool MenuPage::focusable(const std::string& objName) const {
  ScreenImage* img = ScreenImage::FindActive(objName);
  if (!img || img->color.a < 0.25f) return false;
  const Rect r = img->screenRect();
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  const Vector2 c = r.center();
  if (std::fabs(r.width) < 1 || std::fabs(r.height) < 1 || c.x < 0 || c.x > W || c.y < 0 || c.y > H)
    return false;
  if (objName.rfind("Lvlselectionlvl", 0) == 0) {
    const int n = std::atoi(objName.c_str() + 15);
    if (n > 1 && unlockedLevels() < n) return false;
  }
  return true;
}

std::string MenuPage::focusedButton() const {
  if (focusSlot_ >= 0) return levelIcon(3 * (std::clamp(lvlcount, 1, 5) - 1) + focusSlot_ + 1);
  return focus_;
}

void MenuPage::focusDefault(Page p) {
  seenLvlcount_ = lvlcount;
  seenBikecount_ = bikecount;
  focusSlot_ = -1;
  focus_.clear();
  switch (p) {
    case Page::Main:
      focus_ = "Menubtn";
      break;
    case Page::Levels: {
      const int first = 3 * (std::clamp(lvlcount, 1, 5) - 1) + 1;
      for (int i = 0; i < 3; ++i)
        if (first + i == 1 || unlockedLevels() >= first + i) {
          focusSlot_ = i;
          return;
        }
      focus_ = lvlcount < 5 ? "Lvlselectionrightarow" : "Lvlselectionleftarow";
      break;
    }
    case Page::Bikes:
      focus_ = bikeUnlockedByKey(bikecount) ? "Ugplaybtn" : bikecount < 8 ? "Ugnextbtn" : "Ugprevbtn";
      break;
    case Page::Settings:
      focus_ = "Optionsclosebtn";
      break;
    case Page::None:
      break;
  }
}

namespace {
// The bike page's two rows as Left and Right run through them: the bike's own buttons, then BACK and
// MORE GAMES below. MORE GAMES is last: only Right from BACK reaches it.
const std::vector<std::vector<std::string>> kBikeRows = {{"Ugprevbtn", "Ugnextbtn", "Ugplaybtn"},
                                                         {"Ugbackbtn", "Ugmgbtn"}};
}  // namespace

// The next button of `from`'s row of the bike page that can hold the focus (`step` +1 or −1), or ""
// when none is left that way; from the mute image, Right enters the upper row at its start.
std::string MenuPage::bikeStep(const std::string& from, int step) const {
  for (const auto& row : kBikeRows) {
    const int n = static_cast<int>(row.size());
    for (int i = 0; i < n; ++i) {
      if (row[static_cast<size_t>(i)] != from) continue;
      for (int k = i + step; k >= 0 && k < n; k += step)
        if (focusable(row[static_cast<size_t>(k)])) return row[static_cast<size_t>(k)];
      return {};
    }
  }
  if (step > 0)
    for (const std::string& c : kBikeRows.front())
      if (focusable(c)) return c;
  return {};
}

void MenuPage::moveFocus(Vector2 dir) {
  const std::string current = focusedButton();
  ScreenImage* from = ScreenImage::FindActive(current);
  if (!from) return;
  if (focusPage_ == Page::Bikes && dir.x != 0) {
    if (std::string next = bikeStep(current, dir.x > 0 ? 1 : -1); !next.empty()) setFocus(next);
    return;
  }
  const Vector2 o = from->screenRect().center();
  std::string best;
  float bestScore = std::numeric_limits<float>::max();
  for (const std::string& c : focusCandidates(focusPage_)) {
    if (c == current || !focusable(c)) continue;
    if (focusPage_ == Page::Bikes && c == "Ugmgbtn") continue;  // reached only by Right from BACK
    const Vector2 d = ScreenImage::FindActive(c)->screenRect().center() - o;
    const float along = d.x * dir.x + d.y * dir.y;
    if (along < 1) continue;
    const float across = std::fabs(d.x * dir.y - d.y * dir.x);
    const float score = along + 2 * across;
    if (score < bestScore) {
      bestScore = score;
      best = c;
    }
  }
  if (!best.empty()) setFocus(best);
}

void MenuPage::setFocus(const std::string& objName) {
  focusSlot_ = -1;
  focus_ = objName;
  if (objName.rfind("Lvlselectionlvl", 0) == 0) {
    focusSlot_ = (std::atoi(objName.c_str() + 15) - 1) % 3;
    focus_.clear();
  }
}

void MenuPage::press(const std::string& objName) {
  ScreenImage* img = ScreenImage::FindActive(objName);
  if (!img) {
    Debug::Log(std::string(kWho) + ": no screen image \"" + objName + "\" for the key");
    return;
  }
  clickcontrol(img->screenRect().center());
}

void MenuPage::keys() {
  const Page page = keyPage();
  if (page != focusPage_) {
    focusPage_ = page;
    focusDefault(page);
  }
  if (page != Page::Levels) nextLevel_ = 0;  // the level page was left before the focus got there
  // No page answers between two pages (the bike page's entrance, the back to the main page), nor the
  // settings overlay in its first 2 s: Enter then is kept for the page that comes.
  const bool entering = page == Page::None || (page == Page::Settings && !settingsactive);
  if (entering || (page == Page::Levels && nextLevel_ > 0)) {
    if (screenKeys::confirm()) confirmKept_ = true;
    if (screenKeys::back()) confirmKept_ = false;
  }
  if (page == Page::None) return;
  // A page or bike change can take the focused button away (a locked icon, an arrow dimmed at the
  // end): once the count has changed, the focus goes to the nearest button that can hold it.
  const std::string now = focusedButton();
  const bool locked = now.rfind("Lvlselectionlvl", 0) == 0 && std::atoi(now.c_str() + 15) > 1 &&
                      unlockedLevels() < std::atoi(now.c_str() + 15);
  if ((lvlcount != seenLvlcount_ || bikecount != seenBikecount_ || locked) && !focusable(now)) {
    if (ScreenImage* from = ScreenImage::FindActive(now)) {
      const Vector2 o = from->screenRect().center();
      std::string best;
      float bestD = std::numeric_limits<float>::max();
      for (const std::string& c : focusCandidates(page)) {
        if (!focusable(c) || (page == Page::Bikes && c == "Ugmgbtn")) continue;
        const Vector2 d = ScreenImage::FindActive(c)->screenRect().center() - o;
        if (d.x * d.x + d.y * d.y < bestD) {
          bestD = d.x * d.x + d.y * d.y;
          best = c;
        }
      }
      if (!best.empty()) setFocus(best);
    }
  }
  seenLvlcount_ = lvlcount;
  seenBikecount_ = bikecount;

  const Vector2 dir = focusKeys_.direction();
  if (dir.x != 0 || dir.y != 0) {
    nextLevel_ = 0;  // the player steers the focus themselves
    moveFocus(dir);
  }
  if (page == Page::Levels && nextLevel_ > 0) moveToNextLevel();
  if (entering || (page == Page::Levels && nextLevel_ > 0 && !screenKeys::back())) return;
  if (confirmKept_) {
    confirmKept_ = false;
    press(focusedButton());
    return;
  }

  if (page == Page::Levels && focusSlot_ >= 0 && lvliconbtnactive &&
      (Input::GetKeyDown("V") || Input::GetKeyDown("GamepadY")))
    watchBest(3 * (std::clamp(lvlcount, 1, 5) - 1) + focusSlot_ + 1);

  if (screenKeys::confirm()) {
    press(focusedButton());
  } else if (screenKeys::back()) {
    switch (page) {
      case Page::Main:
        askingToQuit_ = true;
        quitFocusOnQuit_ = false;
        break;
      case Page::Levels:
        press("Lvlselectionoptionsbtn");
        break;
      case Page::Bikes:
        press("Ugbackbtn");
        break;
      case Page::Settings:
        press("Optionsclosebtn");
        break;
      case Page::None:
        break;
    }
  }
}

// Once the level page has come in: the right arrow's own page turn until the next level's page shows
// (each turn takes 1.2 s), then the focus on its icon.
void MenuPage::moveToNextLevel() {
  if (Time::time() < levelEntranceEnds_ || !lvliconbtnactive) return;
  if (pageOf(nextLevel_) > lvlcount) {
    levelPageForward();
    return;
  }
  setFocus(levelIcon(nextLevel_));
  nextLevel_ = 0;
}

void MenuPage::quitQuestionKeys() {
  if (Input::GetKeyDown("Left") || Input::GetKeyDown("Right") || Input::GetKeyDown("GamepadLeft") ||
      Input::GetKeyDown("GamepadRight"))
    quitFocusOnQuit_ = !quitFocusOnQuit_;
  if (screenKeys::confirm()) {
    if (quitFocusOnQuit_) {
      Debug::Log("menu: quit");
      Application::Quit();
    }
    askingToQuit_ = false;
  } else if (screenKeys::back()) {
    askingToQuit_ = false;
  }
}

// ---------------------------------------------------------------------------
// drawing
// ---------------------------------------------------------------------------

void MenuPage::OnGUI() {
  // A promotional card covers the whole screen: no focus frame, question or best time over it.
  if (AdOverlay::showing()) return;
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  const float unit = cappedPageScale(Screen::width(), Screen::height());  // the images' own scale
  if (askingToQuit_) {
    // A modal card: the whole screen veiled, the question and two answers.
    GUI::DrawTexture(Rect{0, 0, W, H}, Resources::LoadTexture("menu/dim"));
    const float cw = std::min(640 * unit, W * 0.9f), ch = cw * 300 / 640;
    const Rect card{(W - cw) / 2, (H - ch) / 2, cw, ch};
    GUI::DrawTexture(card, Resources::LoadTexture("menu/quit_panel"));
    const float bw = cw * 0.36f, bh = bw * 110 / 300, by = card.y + ch * 0.56f;
    const Rect quitRect{card.x + cw * 0.1f, by, bw, bh}, stayRect{card.x + cw * 0.54f, by, bw, bh};
    GUIStyle plain;
    if (GUI::Button(quitRect, Resources::LoadTexture("buttons/quit_yes"), plain)) {
      Debug::Log("menu: quit");
      Application::Quit();
    }
    if (GUI::Button(stayRect, Resources::LoadTexture("buttons/quit_no"), plain)) askingToQuit_ = false;
    const Rect f = quitFocusOnQuit_ ? quitRect : stayRect;
    focusFrame::draw(Rect{f.x, H - f.y - f.height, f.width, f.height});
    return;
  }
  drawBests();
  drawStats();
  if (focusPage_ == Page::None || nextLevel_ > 0) return;
  const std::string f = focusedButton();
  if (!focusable(f)) return;
  focusFrame::draw(ScreenImage::FindActive(f)->screenRect());
}

// ---------------------------------------------------------------------------
// bests
// ---------------------------------------------------------------------------

namespace {
// Rect of a screen image in GUI pixels (origin top left).
Rect guiRect(const Rect& r) {
  const float H = static_cast<float>(Screen::height());
  return Rect{std::min(r.xMin(), r.xMax()), H - std::max(r.yMin(), r.yMax()), std::fabs(r.width), std::fabs(r.height)};
}
}  // namespace

void MenuPage::drawBests() {
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  if (!RideLog::keepsBests() || keyPage() != Page::Levels) return;
  const int first = 3 * (std::clamp(lvlcount, 1, 5) - 1) + 1;
  for (int n = first; n < first + 3; ++n) {
    ScreenImage* icon = ScreenImage::FindActive(levelIcon(n));
    if (!icon || icon->color.a < 0.25f || (n > 1 && unlockedLevels() < n)) continue;
    auto best = RideLog::bestOfLevel("TraxLevel-" + std::to_string(n));
    if (!best) continue;
    // Inside the icon's lower third: a veil, the time, and the stars under it.
    const Rect r = guiRect(icon->screenRect());
    const Rect band{r.x + r.width * 0.06f, r.y + r.height * 0.62f, r.width * 0.88f, r.height * 0.32f};
    GUI::DrawTexture(band, Resources::LoadTexture("menu/dim"));
    GUIStyle time;
    time.font = Resources::LoadFont("bold");
    time.fontSize = std::max(11, static_cast<int>(r.height * 0.13f));
    time.alignment = TextAnchor::MiddleCenter;
    GUI::Label(Rect{band.x, band.y, band.width, band.height * 0.55f}, RideLog::formatTime(best->hundredths), time);
    if (best->stars >= 1 && best->stars <= 5) {
      const float sh = band.height * 0.38f, sw = sh * 4;  // the pictures are 4:1
      GUI::DrawTexture(Rect{band.x + (band.width - sw) / 2, band.y + band.height * 0.56f, sw, sh},
                       Resources::LoadTexture("stars/" + std::to_string(best->stars)));
    }
    // Below the icon: watch the best ride.
    GUIStyle watch;
    watch.font = Resources::LoadFont("bold");
    watch.fontSize = std::max(11, static_cast<int>(r.height * 0.11f));
    watch.alignment = TextAnchor::MiddleCenter;
    watch.background = Resources::LoadTexture("menu/dim");
    const Rect button{r.x + r.width * 0.1f, r.y + r.height * 1.04f, r.width * 0.8f, r.height * 0.2f};
    if (GUI::Button(button, "WATCH BEST", watch)) watchBest(n);
  }
  if (!bestsMessage_.empty() && Time::unscaledTime() < bestsMessageUntil_) {
    GUIStyle say;
    say.font = Resources::LoadFont("bold");
    say.fontSize = std::max(12, static_cast<int>(W / 60));
    say.alignment = TextAnchor::MiddleCenter;
    GUI::Label(Rect{0, H * 0.8f, W, H * 0.06f}, bestsMessage_, say);
  }
}

void MenuPage::watchBest(int level) {
  const std::string name = "TraxLevel-" + std::to_string(level);
  auto replay = RideLog::bestReplay(name);
  Result<void> ok = replay ? RideLog::watch(replay.value(), false) : Result<void>(Error{replay.error()});
  if (!ok) {
    bestsMessage_ = ok.error();
    bestsMessageUntil_ = Time::unscaledTime() + 4;
    Debug::Log("menu: " + bestsMessage_);
    return;
  }
  Debug::Log("menu: watch the best ride of " + name);
  SceneManager::LoadScene(name);
}

void MenuPage::drawStats() {
  if (!RideLog::keepsBests() || !settingsOpen_) return;
  ScreenImage* box = ScreenImage::FindActive("Optionsbgbox");
  if (!box || box->color.a < 0.25f) return;
  const RideLog::Stats s = RideLog::stats();
  const Rect r = guiRect(box->screenRect());
  const float H = static_cast<float>(Screen::height());
  const float lineH = std::max(14.f, r.height * 0.065f);
  const float top = r.y + r.height + lineH * 0.4f;
  const Rect panel{r.x, top, r.width, std::min(lineH * 3.3f, H - top)};
  GUI::DrawTexture(panel, Resources::LoadTexture("menu/dim"));
  GUIStyle st;
  st.font = Resources::LoadFont("bold");
  st.fontSize = std::max(11, static_cast<int>(lineH * 0.62f));
  st.alignment = TextAnchor::MiddleCenter;
  char a[160], b[160];
  std::snprintf(a, sizeof a, "RIDES %d   CRASHES %d   FLIPS %d BACK, %d FRONT", s.rides, s.crashes, s.backFlips,
                s.frontFlips);
  const int secs = s.timeRiddenHundredths / 100;
  std::snprintf(b, sizeof b, "RIDDEN %d:%02d:%02d   DISTANCE %.1f KM", secs / 3600, (secs / 60) % 60, secs % 60,
                s.distanceMetres / 1000.0);
  GUI::Label(Rect{panel.x, panel.y + lineH * 0.3f, panel.width, lineH}, a, st);
  GUI::Label(Rect{panel.x, panel.y + lineH * 1.6f, panel.width, lineH}, b, st);
}

