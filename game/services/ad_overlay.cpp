#include "game/services/ad_overlay.h"

#include <cmath>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/resources.h"
#include "engine/screen_image.h"
#include "engine/time.h"

using namespace engine;

namespace {
// Far in front of every scene image, so presses land on the card.
constexpr float kCardDepth = 1000;
// The PLAY FREE button of both card pictures, as fractions of the screen (origin lower left).
constexpr Rect kPlayButton{0.069f, 0.16f, 0.253f, 0.13f};

double now() { return Time::unscaledTime(); }
}  // namespace

AdOverlay* AdOverlay::get() {
  if (AdOverlay* o = current_.get()) return o;
  GameObject* go = GameObject::Create("AdOverlay");
  DontDestroyOnLoad(go);
  go->transform()->setPosition({0, 0, kCardDepth});
  go->transform()->setLocalScale({0, 0, 0});
  auto* img = go->AddComponent<ScreenImage>();
  img->setEnabled(false);
  AdOverlay* o = go->AddComponent<AdOverlay>();
  current_ = o;
  return o;
}

bool AdOverlay::showing() {
  AdOverlay* o = current_.get();
  return o && o->up_;
}

bool AdOverlay::blocksInput() {
  AdOverlay* o = current_.get();
  return o && (o->up_ || o->closedFrame_ == Time::frameCount());
}

bool AdOverlay::show(Card kind, Events events) {
  if (up_) return false;
  auto* img = GetComponent<ScreenImage>();
  if (!img) return false;
  img->texture = Resources::LoadTexture(kind == Card::Video ? "ads/video_card" : "ads/interstitial");
  img->pixelInset = Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  img->color = Color{0.5f, 0.5f, 0.5f, 0.5f};
  img->setEnabled(true);
  up_ = true;
  kind_ = kind;
  events_ = std::move(events);
  shownAt_ = now();
  Debug::Log(std::string("ads: ") + (kind == Card::Video ? "a video" : "an interstitial") + " card is shown");
  // The ride never runs under a card; what the game asks for meanwhile applies when it closes.
  Time::holdTimeScale(true);
  if (events_.shown) events_.shown();
  return true;
}

void AdOverlay::after(float seconds, std::function<void()> fn) {
  jobs_.push_back({now() + seconds, std::move(fn)});
}

float AdOverlay::secondsUntilClosable() const {
  if (!up_) return 0;
  const double wait = kind_ == Card::Video ? videoLength : interstitialCloseDelay;
  return static_cast<float>(std::max(0.0, shownAt_ + wait - now()));
}

void AdOverlay::Update() {
  // Due jobs may add jobs or show a card: run them from a detached list.
  std::vector<Job> due;
  const double t = now();
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    if (it->at <= t) {
      due.push_back(std::move(*it));
      it = jobs_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& j : due) j.fn();
}

void AdOverlay::Awake() {
  Ref<AdOverlay> self = this;
  Input::SetCaptureHook([self] {
    if (AdOverlay* o = self.get()) o->captureInput();
  });
}

void AdOverlay::captureInput() {
  if (!up_) {
    // The press that closed the card is the card's until its finger or button comes up.
    if (!swallowRelease_) return;
    const bool released = Input::pointerUp() || !Input::pointerHeld();
    Input::Capture();
    if (released) swallowRelease_ = false;
    return;
  }
  const bool pressed = Input::pointerDown();
  // Keys close it too, so a keyboard or gamepad player is never stuck behind a card.
  const bool escape = Input::GetKeyDown("Escape") || Input::GetKeyDown("Return") ||
                      Input::GetKeyDown("GamepadB") || Input::GetKeyDown("GamepadA");
  Input::Capture();  // whatever happens next, nothing beneath the card sees this frame's input
  if (!pressed && !escape) return;
  if (secondsUntilClosable() > 0) return;  // too early: the press is still taken by the card
  bool clicked = false;
  if (pressed) {
    Vector2 p = Input::pointerPosition();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    clicked = p.x >= kPlayButton.x * w && p.x <= (kPlayButton.x + kPlayButton.width) * w &&
              p.y >= kPlayButton.y * h && p.y <= (kPlayButton.y + kPlayButton.height) * h;
  }
  swallowRelease_ = pressed;
  close(clicked);
}

void AdOverlay::close(bool clicked) {
  up_ = false;
  closedFrame_ = Time::frameCount();
  if (auto* img = GetComponent<ScreenImage>()) img->setEnabled(false);
  Time::holdTimeScale(false);
  Events ev = std::move(events_);
  events_ = {};
  if (clicked && ev.clicked) ev.clicked();
  if (ev.closed) ev.closed();
}

void AdOverlay::OnGUI() {
  if (!up_) return;
  const float w = static_cast<float>(Screen::width());
  // The game's own GUI draws over screen images; draw the card again here so it stays on top.
  if (auto* img = GetComponent<ScreenImage>())
    GUI::DrawTexture(Rect{0, 0, w, float(Screen::height())}, img->texture);
  const float left = secondsUntilClosable();
  std::string text;
  if (kind_ == Card::Video)
    text = left > 0 ? "Video ends in " + std::to_string(static_cast<int>(std::ceil(left))) : "Tap to close";
  else
    text = left > 0 ? "" : "Tap to close";
  GUIStyle style = GUI::defaultLabelStyle();
  style.alignment = TextAnchor::UpperRight;
  style.fontSize = 24;
  if (!text.empty()) GUI::Label(Rect{w - 420, 100, 400, 40}, text, style);
}

void AdOverlay::OnDestroy() {
  Input::SetCaptureHook({});
  if (up_) Time::holdTimeScale(false);
}
