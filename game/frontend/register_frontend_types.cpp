/*
 * Fills the caller's type registry with the front end's components, tying text names to C++ types
 * and members. Each add call starts one type, and the field and method calls chained to it attach
 * member pointers to that type. The method names matter at run time: the menu's timed steps ask
 * for the next step by string, so a string here and the one passed to Invoke must stay identical.
 * Nothing is created or run here.
 */
#include "game/frontend/register_frontend_types.h"

#include "engine/gui.h"
#include "engine/reflection.h"
#include "game/frontend/adsetup_to_menu.h"
#include "game/frontend/gc_image.h"
#include "game/frontend/help_pop.h"
#include "game/frontend/loading.h"
#include "game/frontend/menu_page.h"
#include "game/frontend/promise_loading.h"
#include "game/frontend/selected_bike_data.h"
#include "game/frontend/selected_level_data.h"

// The registry is only borrowed for the call. A new front-end component needs its own add call
// here before it can be found by name.
void registerFrontendTypes(engine::TypeRegistry& r) {
  // The ugbike fields supply the eight models that the bike page switches between. Every name that
  // the level and bike pages pass to Invoke is in this chain, among them "nextpress",
  // "prevclicked", "bikesin" and "callfalse". Odd spellings such as "bikecountincrese" and
  // "bikecountdecrz" are part of the contract: change one only together with its Invoke and
  // CancelInvoke strings. Methods such as nextBike, levelPageBack and lockDisplay have no row, so
  // they can be called directly but not by name.
  r.add<MenuPage>("MenuPage")
      .field("menu", &MenuPage::menu)
      .field("lvlselection", &MenuPage::lvlselection)
      .field("settings", &MenuPage::settings)
      .field("lvlcomplete", &MenuPage::lvlcomplete)
      .field("lvlfail", &MenuPage::lvlfail)
      .field("upgrade", &MenuPage::upgrade)
      .field("menubg", &MenuPage::menubg)
      .field("strip", &MenuPage::strip)
      .field("ugbike1", &MenuPage::ugbike1)
      .field("ugbike2", &MenuPage::ugbike2)
      .field("ugbike3", &MenuPage::ugbike3)
      .field("ugbike4", &MenuPage::ugbike4)
      .field("ugbike5", &MenuPage::ugbike5)
      .field("ugbike6", &MenuPage::ugbike6)
      .field("ugbike7", &MenuPage::ugbike7)
      .field("ugbike8", &MenuPage::ugbike8)
      .field("totalscore", &MenuPage::totalscore)
      .field("light", &MenuPage::light)
      .field("cam", &MenuPage::cam)
      .field("bikedetailsmainposs", &MenuPage::bikedetailsmainposs)
      .field("nextAndPrevBtn", &MenuPage::nextAndPrevBtn)
      .field("moreGamesCamera", &MenuPage::moreGamesCamera)
      .field("newMgPoses", &MenuPage::newMgPoses)
      .field("Mutetex", &MenuPage::Mutetex)
      .method("menuin", &MenuPage::menuin)
      .method("menuout", &MenuPage::menuout)
      .method("levelselectionin", &MenuPage::levelselectionin)
      .method("levelselectionout", &MenuPage::levelselectionout)
      .method("settingsin", &MenuPage::settingsin)
      .method("settingsout", &MenuPage::settingsout)
      .method("upgradein", &MenuPage::upgradein)
      .method("upgradeout", &MenuPage::upgradeout)
      .method("setingbool", &MenuPage::setingbool)
      .method("upgradebool", &MenuPage::upgradebool)
      .method("upgradegone", &MenuPage::upgradegone)
      .method("lightmove1", &MenuPage::lightmove1)
      .method("lightmove2", &MenuPage::lightmove2)
      .method("resolutionIndependent", &MenuPage::resolutionIndependent)
      .method("forstartingbikes", &MenuPage::forstartingbikes)
      .method("lvl1to15in", &MenuPage::lvl1to15in)
      .method("lvl1to15out", &MenuPage::lvl1to15out)
      .method("lvlsunloak", &MenuPage::lvlsunloak)
      .method("lvlcountincrease", &MenuPage::lvlcountincrease)
      .method("lvlcountdecrease", &MenuPage::lvlcountdecrease)
      .method("nextpress", &MenuPage::nextpress)
      .method("prevclicked", &MenuPage::prevclicked)
      .method("bikesin", &MenuPage::bikesin)
      .method("forbikeunloak", &MenuPage::forbikeunloak)
      .method("forbikeunloakpre", &MenuPage::forbikeunloakpre)
      .method("bikecountincrese", &MenuPage::bikecountincrese)
      .method("bikecountdecrz", &MenuPage::bikecountdecrz)
      .method("runActionsFun", &MenuPage::runActionsFun)
      .method("change3d", &MenuPage::change3d)
      .method("change3d1", &MenuPage::change3d1)
      .method("callfalse", &MenuPage::callfalse)
      .method("bikeugeffect", &MenuPage::bikeugeffect);
  // Only what a scene can set has a row. The hint objects and play markers are left out because
  // checkBikesLockStatus looks them up by object name, and the shared statics are left out because
  // they belong to no instance. Start and Update are virtual overrides and need no row either.
  r.add<selectedBikeData>("selectedBikeData")
      .field("bikesUnlocked", &selectedBikeData::bikesUnlocked)
      .field("lockTex2", &selectedBikeData::lockTex2)
      .field("lockTex3", &selectedBikeData::lockTex3)
      .field("lockTex4", &selectedBikeData::lockTex4)
      .field("lockTex5", &selectedBikeData::lockTex5)
      .field("lockTex6", &selectedBikeData::lockTex6)
      .field("lockTex7", &selectedBikeData::lockTex7)
      .field("lockTex8", &selectedBikeData::lockTex8)
      .field("checkLocksAtStart", &selectedBikeData::checkLocksAtStart)
      .method("goToOtherLevel", &selectedBikeData::goToOtherLevel)
      .method("checkBikesLockStatus", &selectedBikeData::checkBikesLockStatus)
      .method("unlockShareBike", &selectedBikeData::unlockShareBike);
  r.add<selectedLevelData>("selectedLevelData")
      .field("levelScenePrefix", &selectedLevelData::levelScenePrefix)
      .method("checkLevelStatus", &selectedLevelData::checkLevelStatus);
  r.add<AdsetupToMenu>("AdsetupToMenu")
      .field("loadingImg", &AdsetupToMenu::loadingImg)
      .method("LoadMenu", &AdsetupToMenu::LoadMenu);
  // No fields or methods are attached, so this makes the type known by name and nothing more.
  r.add<Loading>("Loading");
  // The four fields are the references that the screen works on, and both methods can be started
  // by name. Awake and Update are overrides reached through the base class, so they are not
  // listed.
  r.add<PromiseLoading>("PromiseLoading")
      .field("zeltologo", &PromiseLoading::zeltologo)
      .field("plystore", &PromiseLoading::plystore)
      .field("loadingTxt", &PromiseLoading::loadingTxt)
      .field("thisCam", &PromiseLoading::thisCam)
      .method("changeCamColor", &PromiseLoading::changeCamColor)
      .method("loadingprogress", &PromiseLoading::loadingprogress);
  // Like Loading, this type and the next one are registered by name alone; a field added to either
  // stays out of the registry until it gets a row here.
  r.add<gcImage>("gcImage");
  r.add<helpPop>("helpPop");
}
