#include "game/ride/stuck_prompt.h"

#include <algorithm>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/rigidbody.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "game/ride/camer.h"
#include "game/ride/motorcycle_controller.h"
#include "game/ride/try_again_pop.h"
#include "game/services/ad_overlay.h"
#include "game/state/screen_keys.h"

using namespace engine;

namespace {
// How far below a wheel's centre a piece still counts as under it (m): a wheel's radius and then some.
constexpr float kUnderWheel = 1.0f;
// A kinematic piece that moved less than this in a frame rests (m).
constexpr float kPieceStill = 1e-4f;
// A dynamic piece slower than this rests (m/s).
constexpr float kPieceStillSpeed = 0.1f;
}  // namespace

void StuckPrompt::Start() { levelName = SceneManager::GetActiveScene().name; }

Motorcycle_Controller* StuckPrompt::bike() const {
  camer* level = camer::mee.get();
  if (!level || !level->player) return nullptr;
  for (Transform* t = level->player.get(); t; t = t->parent())
    if (auto* m = t->gameObject()->GetComponent<Motorcycle_Controller>()) return m;
  return nullptr;
}

bool StuckPrompt::riding(const Motorcycle_Controller& m) const {
  return m.body && Time::timeScale() > 0 && !camer::gamePause && !TryAgainPop::showingTryAgain &&
         !Motorcycle_Controller::crash && Motorcycle_Controller::isControllable;
}

bool StuckPrompt::onMovingPiece(const Motorcycle_Controller& m) {
  Rigidbody* piece = nullptr;
  bool moving = false;
  for (const Ref<Transform>& wheel : {m.frontWheel, m.rearWheel}) {
    if (!wheel) continue;
    RaycastHit hit;
    if (!Physics::Raycast(wheel->position(), Vector3{0, -1, 0}, hit, kUnderWheel) || !hit.rigidbody) continue;
    Rigidbody* rb = hit.rigidbody;
    if (rb->isKinematic) {
      // A kinematic piece reports no velocity of its own: compare where it is with the last frame.
      if (rb == lastPiece && (rb->position() - lastPiecePos).magnitude() > kPieceStill) moving = true;
      piece = rb;
    } else if (rb->velocity().magnitude() > kPieceStillSpeed) {
      moving = true;
    }
  }
  // A kinematic piece first seen this frame is given the benefit of the doubt until the next.
  if (piece && piece != lastPiece) moving = true;
  lastPiece = piece;
  if (piece) lastPiecePos = piece->position();
  return moving;
}

void StuckPrompt::Update() {
  Motorcycle_Controller* m = bike();
  if (!m || !riding(*m)) {
    // A crash has its own popup, a pause its own screen, a finish its own way on.
    if (m && (Motorcycle_Controller::crash || !Motorcycle_Controller::isControllable)) shown = false;
    return;
  }
  const float x = m->body->position().x * static_cast<float>(Motorcycle_Controller::direction);
  if (!movedOff) {
    // The clock of a stuck ride starts once the bike has first moved off: waiting at the start is no dead
    // end.
    if (startX == 0 && furthestX == 0) startX = furthestX = x;
    if (x - startX < headway) return;
    movedOff = true;
    furthestX = x;
    stuckFor = 0;
  }
  const bool carried = onMovingPiece(*m);
  if (x >= furthestX + headway || carried) {
    furthestX = std::max(furthestX, x);
    stuckFor = 0;
    shown = false;
  } else {
    stuckFor += Time::deltaTime();
    if (stuckFor >= stillSeconds && !shown) {
      shown = true;
      Debug::Log("StuckPrompt: no headway for " + std::to_string(static_cast<int>(stillSeconds)) +
                 " s; the retry is offered");
    }
  }
  if (!shown) return;
  if (screenKeys::retry() || screenKeys::confirm()) {
    retry();
    return;
  }
  if (Input::pointerDown()) {
    const Vector2 p = Input::pointerPosition();
    const Rect r = promptRect();
    // The press is in screen pixels from the lower left; the prompt's rectangle is GUI pixels from the top
    // left.
    if (r.Contains(Vector2{p.x, static_cast<float>(Screen::height()) - p.y})) retry();
  }
}

Rect StuckPrompt::promptRect() const {
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  // Below the clock, centred, sized with the screen's width like the clock's text.
  const float w = std::clamp(W * 0.36f, 280.0f, 720.0f), h = std::max(40.0f, w / 9);
  return Rect{(W - w) / 2, H / 20 + h * 1.4f, w, h};
}

const std::string& StuckPrompt::label() const {
  return camer::savePoint1 || camer::savePoint2 ? labelSavePoint : labelStart;
}

void StuckPrompt::OnGUI() {
  if (!shown || AdOverlay::showing()) return;  // nothing over a promotional card
  GUIStyle style = GUI::defaultButtonStyle();
  style.font = font;
  style.background = plate;
  const Rect r = promptRect();
  style.fontSize = static_cast<int>(r.height * 0.42f);
  style.alignment = TextAnchor::MiddleCenter;
  style.textColor = Color{0.08f, 0.08f, 0.1f, 1};  // the plate is light at every look
  GUI::Label(r, label(), style);
}

void StuckPrompt::retry() {
  shown = false;
  camer::gamePause = false;
  SceneManager::LoadScene(levelName);
  Time::setTimeScale(1);
}
