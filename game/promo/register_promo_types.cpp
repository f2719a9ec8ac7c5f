/*
 * Makes the more-games components known to the engine by name. Each add call opens one type, and
 * the chained calls list the members reachable through that name.
 */
#include "game/promo/register_promo_types.h"

#include "engine/gui.h"
#include "engine/reflection.h"
#include "game/promo/load_more_games.h"
#include "game/promo/m_games_strip.h"
#include "game/promo/moregames_btn.h"
#include "game/promo/promo_allignment.h"
#include "game/promo/savedata.h"
#include "game/promo/xml_bg.h"

void registerPromoTypes(engine::TypeRegistry& r) {
  r.add<loadMoreGames>("loadMoreGames")
      .method("LoadFeed", &loadMoreGames::LoadFeed)
      .method("LoadImage", &loadMoreGames::LoadImage);
  r.add<mGamesStrip>("mGamesStrip")
      .field("gameImg", &mGamesStrip::gameImg)
      .field("gameName", &mGamesStrip::gameName)
      .field("gameDes", &mGamesStrip::gameDes)
      .field("gameLinkTo", &mGamesStrip::gameLinkTo)
      .method("LoadImage", &mGamesStrip::LoadImage);
  r.add<moregamesBtn>("moregamesBtn")
      .field("count", &moregamesBtn::count)
      .field("countext", &moregamesBtn::countext)
      .field("notification", &moregamesBtn::notification);
  r.add<promoAllignment>("promoAllignment");
  // xmlBg finds its image itself at start, so loadTexture is not listed as a field to configure.
  r.add<xmlBg>("xmlBg");
  r.add<savedata>("savedata");
}
