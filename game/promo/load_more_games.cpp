#include "game/promo/load_more_games.h"

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/http.h"
#include "engine/screen_image.h"
#include "engine/xml.h"
#include "game/promo/promo_common.h"

using namespace engine;

void loadMoreGames::Start() { StartCoroutine(LoadFeed()); }

Routine loadMoreGames::LoadFeed() {
  const std::string url = promo::feedUrl();
  if (url.empty()) co_return;
  auto req = Http::Get(url, promo::feedOptions());
  while (!req->isDone()) co_await NextFrame();
  if (!req->ok()) {
    Debug::Log("ERROR: " + req->error());
    co_return;
  }
  const std::string text = req->text();
  Debug::Log("Loaded following XML " + text);
  auto doc = XmlDocument::Parse(text);
  if (!doc) {
    Debug::LogWarning("loadMoreGames: the feed is not well-formed XML: " + doc.error());
    co_return;
  }
  Debug::Log(doc->ToString());

  auto games = doc->SelectNodes("games/newgame");
  if (games.empty()) co_return;
  auto icon = games.front().attribute("icon");
  auto link = games.front().attribute("linkto");
  if (!icon || !link) {
    Debug::LogWarning(std::string("loadMoreGames: the first games/newgame element has no \"") +
                      (icon ? "linkto" : "icon") + "\" attribute");
    co_return;
  }
  gameimgPath = *icon;
  gameLinkTo = *link;
  Debug::Log("xmlDoc imgPath..." + gameimgPath + "...imgLinkTo" + gameLinkTo);
  StartCoroutine(LoadImage());
}

Routine loadMoreGames::LoadImage() {
  auto req = Http::Get(gameimgPath, promo::pictureOptions());
  while (!req->isDone()) co_await NextFrame();
  Debug::Log(std::string("imageIsAvailable") + (imageIsAvailable ? "True" : "False"));
  std::string why;
  auto tex = promo::pictureFrom(*req, &why);
  if (!tex) {
    Debug::LogWarning("loadMoreGames: icon " + gameimgPath + " not shown: " + why);
    co_return;
  }
  auto* img = GetComponent<ScreenImage>();
  if (!img) {
    Debug::LogError("loadMoreGames: object " + name() + " has no ScreenImage for the icon");
    co_return;
  }
  imageIsAvailable = true;
  img->texture = tex;
}
