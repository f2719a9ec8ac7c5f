/*
 * Keeps the mute flag, the listener's volume and the switch's picture in step. The flag is static,
 * so a switch that starts later shows the state an earlier one left.
 */
#include "game/audio/mute.h"

#include "engine/audio_source.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/screen_image.h"

using namespace engine;

void mute::Start() {
  Mee = this;
  // A switch shown after the player muted elsewhere (the pause popup's, after the menu's) shows that state.
  const auto& now = mute1 ? unMuteTex : muteTex;
  // With no picture set for the current state, the image keeps the one it has.
  if (now) showPicture(now);
}

void mute::OnMouseDown() {
  if (!ownPress) return;
  if (mute1)
    Unmutefunc();
  else
    Mutefunc();
}

void mute::Mutefunc() {
  mute1 = true;
  AudioListener::setVolume(0);
  showPicture(unMuteTex);
  Debug::Log("Mute clicked");
}

void mute::Unmutefunc() {
  mute1 = false;
  AudioListener::setVolume(1);
  showPicture(muteTex);
  Debug::Log("unMute clicked");
}

void mute::showPicture(const std::shared_ptr<Texture>& tex) {
  if (auto* img = GetComponent<ScreenImage>())
    img->texture = tex;
  else
    Debug::LogError("mute: object " + name() + " has no ScreenImage to show the sound state on");
}
