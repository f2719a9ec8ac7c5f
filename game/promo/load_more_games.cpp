/*
 * Two coroutines run in sequence: LoadFeed stores the icon address and link in static members,
 * then starts LoadImage, which reads the address from there. Both wait for their requests by
 * yielding frame by frame. The statics are shared by all instances, so a later feed replaces the
 * earlier values.
 */
#include "game/promo/load_more_games.h"

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/http.h"
#include "engine/screen_image.h"
#include "game/promo/feed.h"
#include "game/promo/promo_common.h"

using namespace engine;

void loadMoreGames::Start() { StartCoroutine(LoadFeed()); }

Routine loadMoreGames::LoadFeed() {
  const std::string url = promo::feedUrl();
  if (url.empty()) co_return;
  auto req = Http::Get(url, promo::feedOptions());
  while (!req->isDone()) co_await NextFrame();
  if (!req->ok()) {
    Debug::Log(Debug::Escape("ERROR: " + req->error()));
    co_return;
  }
  auto game = promo::readFeed(req->text());
  if (!game) co_return;
  gameimgPath = std::move(game->icon);
  gameLinkTo = std::move(game->link);
  StartCoroutine(LoadImage());
}

Routine loadMoreGames::LoadImage() {
  auto req = Http::Get(gameimgPath, promo::pictureOptions());
  while (!req->isDone()) co_await NextFrame();
  Debug::Log(std::string("imageIsAvailable") + (imageIsAvailable ? "True" : "False"));
  std::string why;
  std::shared_ptr<Texture> tex;
  // A null decode skips the wait and leaves tex null, so the check below handles both a decode
  // that never started and one that gave no picture.
  if (auto decode = promo::decodePicture(*req, &why)) {
    while (!decode->isDone()) co_await NextFrame();
    tex = promo::pictureOf(*decode, &why);
  }
  if (!tex) {
    Debug::LogWarning(Debug::Escape("loadMoreGames: icon " + gameimgPath + " not shown: " + why));
    co_return;
  }
  auto* img = GetComponent<ScreenImage>();
  if (!img) {
    Debug::LogError("loadMoreGames: object " + name() + " has no ScreenImage for the icon");
    co_return;
  }
  // Set only once both a texture and an image to hold it exist.
  imageIsAvailable = true;
  img->texture = tex;
}
