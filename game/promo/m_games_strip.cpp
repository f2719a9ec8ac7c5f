/*
 * Fetches one picture over several frames and hands it to the screen image when it is complete.
 * Start stores the scene object and launches LoadImage, which waits first for the transfer and
 * then for the decode. Both kinds of failure end in one warning that carries the reason in why,
 * with the screen image left untouched.
 */
#include "game/promo/m_games_strip.h"

#include "engine/debug.h"
#include "engine/http.h"
#include "engine/resources.h"
#include "engine/screen_image.h"
#include "game/promo/promo_common.h"

using namespace engine;

void mGamesStrip::Start() {
  imgcompp = GameObject::Find("imageComp");
  StartCoroutine(LoadImage());
}

Routine mGamesStrip::LoadImage() {
  auto tex = std::make_shared<Texture>();
  tex->width = 100;
  tex->height = 100;
  tex->rgba.assign(100 * 100 * 4, 0);
  auto req = Http::Get(gameImg, promo::pictureOptions());
  while (!req->isDone()) co_await NextFrame();
  std::string why;
  std::shared_ptr<Texture> picture;
  if (auto decode = promo::decodePicture(*req, &why)) {
    while (!decode->isDone()) co_await NextFrame();
    picture = promo::pictureOf(*decode, &why);
  }
  if (!picture) {
    Debug::LogWarning(Debug::Escape("mGamesStrip: picture " + gameImg + " not shown: " + why));
    co_return;
  }
  // The new texture takes the picture's own size.
  tex->name = picture->name;
  tex->width = picture->width;
  tex->height = picture->height;
  // Moved instead of copied, since picture is not used after this.
  tex->rgba = std::move(picture->rgba);
  ++tex->version;
  if (auto* img = GetComponent<ScreenImage>())
    img->texture = tex;
  else
    Debug::LogError("mGamesStrip: object " + name() + " has no ScreenImage for the picture");
}
