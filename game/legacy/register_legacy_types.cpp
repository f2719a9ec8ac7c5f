/*
 * Describes the older components to the type registry by pairing text names with member pointers.
 * registerLegacyTypes goes through the types one by one and hands the two bike families to helper
 * templates, since the bikes of a family expose the same base members. Those helpers pass each
 * member through via, which retypes a base member as one of the registered type. The strings are
 * separate from the C++ names, so renaming a member does not rename its entry.
 */
#include "game/legacy/register_legacy_types.h"

#include "engine/gui.h"
#include "engine/reflection.h"
#include "game/legacy/bikemove.h"
#include "game/legacy/legacy_follow_cam.h"
#include "game/legacy/legacy_ride.h"
#include "game/legacy/levels.h"
#include "game/legacy/menu.h"
#include "game/legacy/newbike.h"
#include "game/legacy/select_car.h"
#include "game/legacy/settings_allign.h"
#include "game/legacy/smooth_follow_cs.h"
#include "game/legacy/start.h"
#include "game/legacy/wheel_visuals.h"

namespace {
// A field of a shared base, seen through the component type that registers it.
template <class D, class F, class B>
F D::*via(F B::*m) {
  // A pointer to a base member converts implicitly to a pointer to a derived member, so no cast is
  // needed. For example, &newbike::mass has the type float NewbikeRide<newbike>::*, and
  // via<newbike> turns it into float newbike::*. F may also be a function type, which is why
  // shiftgears can go through the same helper.
  return m;
}

// Gives both bikemove types the same entries, so a field added here appears on both. Nothing is
// returned, as neither type adds entries of its own.
template <class Bike>
void registerBikemove(engine::TypeBuilder<Bike> b) {
  b.field("frontwheel", via<Bike>(&Bike::frontwheel))
      .field("rearwheel", via<Bike>(&Bike::rearwheel))
      .field("gearratio", via<Bike>(&Bike::gearratio))
      .field("engtorque", via<Bike>(&Bike::engtorque))
      .field("maxengrpm", via<Bike>(&Bike::maxengrpm))
      .field("minengrpm", via<Bike>(&Bike::minengrpm))
      .field("mass", via<Bike>(&Bike::mass))
      .field("tiltvalue", via<Bike>(&Bike::tiltvalue))
      .method("shiftgears", via<Bike>(&Bike::shiftgears));
}

// Registers the settings of the shared base for all three newbike types. The running state, such
// as currentgear and the two wheel spin angles, is left out and begins at its C++ initial value.
template <class Bike>
engine::TypeBuilder<Bike> registerNewbike(engine::TypeBuilder<Bike> b) {
  b.field("CoM", via<Bike>(&Bike::CoM))
      .field("WheelF", via<Bike>(&Bike::WheelF))
      .field("WheelR", via<Bike>(&Bike::WheelR))
      .field("WFmesh", via<Bike>(&Bike::WFmesh))
      .field("WRmesh", via<Bike>(&Bike::WRmesh))
      .field("Gears", via<Bike>(&Bike::Gears))
      .field("Torque", via<Bike>(&Bike::Torque))
      .field("MaxTorque", via<Bike>(&Bike::MaxTorque))
      .field("engtorque", via<Bike>(&Bike::engtorque))
      .field("engrpm", via<Bike>(&Bike::engrpm))
      .field("mass", via<Bike>(&Bike::mass))
      .method("shiftgears", via<Bike>(&Bike::shiftgears));
  // Handing the builder back lets a caller chain further fields, as newbike1 does.
  return b;
}
}  // namespace

void registerLegacyTypes(engine::TypeRegistry& r) {
  {
    // The builder is kept in a variable because registerStyleFields takes it as an argument
    // instead of being chained. The braces end its life before the next type.
    auto startType = r.add<start>("start");
    engine::registerStyleFields(startType, "style", &start::style);
  }
  auto followType = r.add<SmoothFollowCs>("SmoothFollowCs");
  followType.field("player", &SmoothFollowCs::player)
      .field("distance", &SmoothFollowCs::distance)
      .field("height", &SmoothFollowCs::height)
      .field("heightDamping", &SmoothFollowCs::heightDamping)
      .field("rotationDamping", &SmoothFollowCs::rotationDamping)
      .field("noSavePoints", &SmoothFollowCs::noSavePoints)
      .field("myFont", &SmoothFollowCs::myFont)
      .method("pausePressed", &SmoothFollowCs::pausePressed);
  // The style goes in through its own helper under the prefix given here, after the plain fields
  // are chained.
  engine::registerStyleFields(followType, "pauseStyle", &SmoothFollowCs::pauseStyle);
  r.add<camera>("camera")
      .field("player", &camera::player)
      .field("smooth", &camera::smooth)
      .field("relCameraPos", &camera::relCameraPos);
  r.add<wheelalignment>("wheelalignment").field("corresponding", &wheelalignment::corresponding);
  r.add<tireRevolve>("tireRevolve")
      .field("_x", &tireRevolve::_x)
      .field("_y", &tireRevolve::_y)
      .field("_z", &tireRevolve::_z);
  // The two types share their entries but are registered under different names.
  registerBikemove(r.add<bikemove>("bikemove"));
  registerBikemove(r.add<bikemove_3>("bikemove_3"));
  // accelarate and brake are not registered on these two bikes; they start false and are set by
  // the pedals at run time.
  registerNewbike(r.add<newbike>("newbike"));
  registerNewbike(r.add<newbikecopy>("newbikecopy"));
  // Adds the limits and scales that only newbike1 has. Its currentSpeed and tilt flags stay
  // unregistered, since Update rewrites them every frame.
  registerNewbike(r.add<newbike1>("newbike1"))
      .field("MaxSpeed", &newbike1::MaxSpeed)
      .field("maxReverseSpeed", &newbike1::maxReverseSpeed)
      .field("inputValue", &newbike1::inputValue)
      .field("tiltvalue", &newbike1::tiltvalue);
  r.add<legacyRideRules>("legacyRideRules")
      .field("bike", &legacyRideRules::bike)
      .field("failHeight", &legacyRideRules::failHeight)
      .field("checkFall", &legacyRideRules::checkFall)
      .field("checkFinish", &legacyRideRules::checkFinish)
      .field("showButtons", &legacyRideRules::showButtons)
      .field("showTexts", &legacyRideRules::showTexts);
  r.add<legacyFollowCam>("legacyFollowCam")
      .field("target", &legacyFollowCam::target)
      .field("offset", &legacyFollowCam::offset)
      .field("lookAhead", &legacyFollowCam::lookAhead)
      .field("smooth", &legacyFollowCam::smooth);
  // The images are absent from this list because Menu finds them by object name at start.
  // promoClosed and Url are listed although Menu does not read them, so dropping either from the
  // class means dropping its line here as well. The sign-in handler is registered so that it can
  // be called by name.
  r.add<Menu>("Menu")
      .field("_playPos", &Menu::_playPos)
      .field("_titlePos", &Menu::_titlePos)
      .field("_settingsPos", &Menu::_settingsPos)
      .field("_mGamesPos", &Menu::_mGamesPos)
      .field("_achivementsPos", &Menu::_achivementsPos)
      .field("_lBoardsPos", &Menu::_lBoardsPos)
      .field("_googlePos", &Menu::_googlePos)
      .field("GsignedIn", &Menu::GsignedIn)
      .field("promoClosed", &Menu::promoClosed)
      .field("selectedOverColor", &Menu::selectedOverColor)
      .field("Url", &Menu::Url)
      .method("authenticationSucceededEvent", &Menu::authenticationSucceededEvent);
  // The method string must stay equal to the one settingsAllign::listen passes to the event
  // manager, because the handler is given there by name and not as a pointer.
  r.add<settingsAllign>("settingsAllign")
      .field("_titlePos", &settingsAllign::_titlePos)
      .field("_mGamesPos", &settingsAllign::_mGamesPos)
      .field("_googlePos", &settingsAllign::_googlePos)
      .field("_fbPos", &settingsAllign::_fbPos)
      .field("_mutePos", &settingsAllign::_mutePos)
      .field("_resetButtonPos", &settingsAllign::_resetButtonPos)
      .field("_homeBtnPos", &settingsAllign::_homeBtnPos)
      .field("_twitPos", &settingsAllign::_twitPos)
      .field("shareSuccess", &settingsAllign::shareSuccess)
      .field("fbStatusText", &settingsAllign::fbStatusText)
      .field("nextLevel", &settingsAllign::nextLevel)
      .field("selectedOverColor", &settingsAllign::selectedOverColor)
      .field("increment", &settingsAllign::increment)
      .field("myFont", &settingsAllign::myFont)
      .method("fbShareSuccess", &settingsAllign::fbShareSuccess);
  {
    auto selectCar = r.add<SelectCar>("SelectCar");
    // Of the state fields, clickCount, hit, ray and backBg are left out, so the list opens with no
    // steps scrolled.
    selectCar.field("mGames", &SelectCar::mGames)
        .field("Bikes", &SelectCar::Bikes)
        .field("increase", &SelectCar::increase)
        .field("totalBikes", &SelectCar::totalBikes)
        .field("selectedCar", &SelectCar::selectedCar)
        .field("selectedOverColor", &SelectCar::selectedOverColor);
    // Each arrow has its own style, so the two are registered under separate prefixes.
    engine::registerStyleFields(selectCar, "prev", &SelectCar::prev);
    engine::registerStyleFields(selectCar, "next", &SelectCar::next);
    // This local is the builder; the "levels" entry below is the component's field for the row of
    // pages. clickCount is not registered, so the first page is in view at start.
    auto levels = r.add<Levels>("Levels");
    levels.field("unlock", &Levels::unlock)
        .field("levelcompletecheck1", &Levels::levelcompletecheck1)
        .field("levels", &Levels::levels)
        .field("increase", &Levels::increase)
        .field("totallevels", &Levels::totallevels)
        .field("selectedCar", &Levels::selectedCar)
        .field("nextText", &Levels::nextText)
        .field("prevTex", &Levels::prevTex)
        .field("selectedOverColor", &Levels::selectedOverColor);
    engine::registerStyleFields(levels, "nextStyle", &Levels::nextStyle);
    engine::registerStyleFields(levels, "prevStyle", &Levels::prevStyle);
  }
}
