// Tween requests: validation, start-time conflict rule, per-frame blending and
// completion calls.
//
// Sections: issuing · running · the facade

#include "tween/tween_system.h"

#include <cmath>

#include "engine/debug.h"
#include "engine/transform.h"

namespace engine {
namespace {

// Runs move, scale and fade requests on game objects from issue to completion call. The Tween
// functions at the end find the current system and pass the request to issue(), which checks it,
// stores it in requests_ and starts it at once unless it has a delay. update() then counts down
// delays, starts waiting requests and blends running ones through advance() and apply(). Requests
// are only marked Dead or Ended along the way; update() removes them after its loop and then sends
// the completion messages, while stop() removes them directly.
constexpr double kTimeEpsilon = 1e-6;  // absorbs float drift of summed frame times

const char* kindName(TweenSystem::Kind k) {
  switch (k) {
    case TweenSystem::Kind::MoveTo:
      return "MoveTo";
    case TweenSystem::Kind::MoveFrom:
      return "MoveFrom";
    case TweenSystem::Kind::ScaleTo:
      return "ScaleTo";
    case TweenSystem::Kind::ScaleFrom:
      return "ScaleFrom";
    case TweenSystem::Kind::FadeTo:
      return "FadeTo";
    case TweenSystem::Kind::FadeFrom:
      return "FadeFrom";
  }
  return "?";
}

bool isFade(TweenSystem::Kind k) {
  return k == TweenSystem::Kind::FadeTo || k == TweenSystem::Kind::FadeFrom;
}
bool isMove(TweenSystem::Kind k) {
  return k == TweenSystem::Kind::MoveTo || k == TweenSystem::Kind::MoveFrom;
}
bool isFrom(TweenSystem::Kind k) {
  return k == TweenSystem::Kind::MoveFrom || k == TweenSystem::Kind::ScaleFrom ||
         k == TweenSystem::Kind::FadeFrom;
}

// Index i here goes with bit 1 << i of a request's mask: 0 is x, 1 is y, 2 is z.
float& axis(Vector3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
float axis(const Vector3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

}  // namespace

// Null when there is no current context; callers have to check.
TweenSystem* TweenSystem::current() {
  Context* c = currentContext();
  return c ? &c->module<TweenSystem>() : nullptr;
}

void TweenSystem::addFadeable(AlphaAccessor kind) {
  if (fadeables_.size() >= 256) {  // FadeElement keeps its kind in a byte
    Debug::LogError("Tween: more than 256 fadeable component kinds; one more is ignored");
    return;
  }
  fadeables_.push_back(kind);
}

// Without a current system this does nothing, so a kind must be registered while a context is
// current.
void TweenSystem::registerFadeable(AlphaAccessor kind) {
  if (TweenSystem* t = current()) t->addFadeable(kind);
}

// ---------------------------------------------------------------------------
// Issuing
// ---------------------------------------------------------------------------

Vector3 TweenSystem::read(const Request& r, Transform* t) {
  // isLocal matters for moves only; scale is local either way. write() makes the same choice, so a
  // value read here goes back to the same place.
  if (isMove(r.kind)) return r.isLocal ? t->localPosition() : t->position();
  return t->localScale();
}

void TweenSystem::write(const Request& r, Transform* t, Vector3 v) {
  if (!isMove(r.kind))
    t->setLocalScale(v);
  else if (r.isLocal)
    t->setLocalPosition(v);
  else
    t->setPosition(v);
}

void TweenSystem::collectFades(Request& r, GameObject* go, bool from) const {
  auto& acc = fadeables_;
  // Hidden children fade too, so a panel shown later appears at the faded alpha.
  for (Component* c : go->GetComponentsInChildren<Component>(true)) {
    // The first registered kind that matches wins, so a component is collected once and the order
    // of registration decides between overlapping kinds.
    for (size_t i = 0; i < acc.size(); ++i) {
      if (!acc[i].matches(c)) continue;
      const float current = acc[i].get(c);
      // The index into fadeables_ is stored, not the accessor, so entries must keep their places
      // while a fade runs.
      r.fades.push_back(
          {Ref<Component>(c), static_cast<uint8_t>(i), from ? r.alpha : current, from ? current : r.alpha});
      break;
    }
  }
}

void TweenSystem::issue(Kind kind, GameObject* target, const TweenArgs& a) {
  const std::string what = std::string("Tween.") + kindName(kind);
  if (!target) {
    Debug::LogWarning(what + ": no object given; request ignored");
    return;
  }
  const std::string where = what + " on \"" + target->name + "\"";
  Request r;
  r.kind = kind;
  r.target = target;
  r.isLocal = a.isLocal;
  if (isFade(kind)) {
    if (!a.alpha) {
      Debug::LogWarning(where + ": no alpha given; request ignored");
      return;
    }
    if (!std::isfinite(*a.alpha)) {
      Debug::LogWarning(where + ": alpha is not a finite number; request ignored");
      return;
    }
    r.alpha = Mathf::Clamp01(*a.alpha);
  } else {
    // The whole vector goes in first so that single components override it: position (1, 2, 3)
    // with y = 5 gives (1, 5, 3) and mask 7, while y = 5 alone gives mask 2.
    if (a.position) r.values = *a.position, r.mask = 7;
    const std::optional<float>* parts[3] = {&a.x, &a.y, &a.z};
    for (int i = 0; i < 3; ++i)
      if (*parts[i]) axis(r.values, i) = **parts[i], r.mask |= 1 << i;
    if (!r.mask) {
      Debug::LogWarning(where + ": none of x, y, z or a whole vector given; request ignored");
      return;
    }
    if (!r.values.isFinite()) {
      Debug::LogWarning(where + ": a target value is not a finite number; request ignored");
      return;
    }
  }
  // Must come before the clamping below, which is meant for negative numbers and not for NaN or
  // infinity.
  if (!std::isfinite(a.time) || !std::isfinite(a.delay)) {
    Debug::LogWarning(where + ": time or delay is not a finite number; request ignored");
    return;
  }
  if (a.time < 0 || a.delay < 0) Debug::LogWarning(where + ": negative time or delay taken as 0");
  r.duration = std::max(0.0f, a.time);
  r.delay = std::max(0.0f, a.delay);
  r.ease = Easing::Parse(a.easetype);
  r.oncomplete = a.oncomplete;
  // An unset completion object means the tweened object; a set one that has died gets nothing.
  r.completeTarget = a.oncompletetarget.handle() == Handle{} ? Ref<GameObject>(target) : a.oncompletetarget;

  if (isFrom(kind)) {
    // The jump to the "from" values happens now, even when the request waits for a delay.
    if (isFade(kind)) {
      collectFades(r, target, true);
      auto& acc = fadeables_;
      for (auto& e : r.fades) acc[e.accessor].set(e.component.get(), e.start);
    } else {
      Transform* t = target->transform();
      // The present value becomes the end and the named components the start: MoveFrom with x = 5
      // on an object at (2, 3, 0) jumps to (5, 3, 0) and moves back to (2, 3, 0).
      r.end = read(r, t);
      r.start = r.end;
      for (int i = 0; i < 3; ++i)
        if (r.mask & (1 << i)) axis(r.start, i) = axis(r.values, i);
      write(r, t, r.start);
    }
  }
  requests_.push_back(std::move(r));
  // Started in place in the list, because start() compares it with the other entries and knows
  // itself by its address.
  if (requests_.back().delay <= kTimeEpsilon) start(requests_.back());
}

// ---------------------------------------------------------------------------
// Running
// ---------------------------------------------------------------------------

bool TweenSystem::sameValues(const Request& a, const Request& b) const {
  // Only the goal is compared, not time, easing or completion call, so a request that differs in
  // those alone still counts as the same.
  if (isFade(a.kind)) return a.alpha == b.alpha;
  if (a.mask != b.mask || a.isLocal != b.isLocal) return false;
  for (int i = 0; i < 3; ++i)
    if ((a.mask & (1 << i)) && axis(a.values, i) != axis(b.values, i)) return false;
  return true;
}

// Settles conflicts when a request begins to run, not when it is issued, so a delayed one leaves
// the running tween alone until its delay is over. Only a request of the same kind on the same
// object conflicts: a MoveTo replaces a running MoveTo, even one on other components, but not a
// ScaleTo. The replaced one gets no completion call.
void TweenSystem::start(Request& r) {
  GameObject* go = r.target.get();
  if (!go) {
    r.state = State::Dead;
    return;
  }
  for (Request& other : requests_) {
    if (&other == &r || other.state != State::Running || other.kind != r.kind || !(other.target == r.target))
      continue;
    if (sameValues(other, r)) {
      r.state = State::Dead;  // the running twin already does this job
      return;
    }
    other.state = State::Dead;
  }
  r.state = State::Running;
  r.elapsed = 0;
  // "To" kinds read their start only now, so after a delay they set out from wherever the object
  // has got to. "From" kinds took both ends in issue(), and reading again would pick up the jumped
  // value as the end.
  if (!isFrom(r.kind)) {
    if (isFade(r.kind)) {
      collectFades(r, go, false);
    } else {
      r.start = read(r, go->transform());
      r.end = r.start;
      for (int i = 0; i < 3; ++i)
        if (r.mask & (1 << i)) axis(r.end, i) = axis(r.values, i);
    }
  }
  // A zero duration finishes here, which also keeps advance() from dividing by zero. The
  // completion call still waits for the next update() with time running.
  if (r.duration <= kTimeEpsilon) {
    apply(r, 1);
    r.state = State::Ended;
  }
}

void TweenSystem::apply(Request& r, float f) {
  if (isFade(r.kind)) {
    auto& acc = fadeables_;
    // Components that have died are skipped and the rest fade on. The clamp keeps alpha within 0
    // to 1 when an easing curve overshoots.
    for (auto& e : r.fades)
      if (Component* c = e.component.get())
        acc[e.accessor].set(c, f == 1 ? e.end : Mathf::Clamp01(Mathf::LerpUnclamped(e.start, e.end, f)));
    return;
  }
  Transform* t = r.target->transform();
  // Only the named components move, so side-by-side requests on other components are not undone.
  Vector3 v = read(r, t);
  for (int i = 0; i < 3; ++i)
    if (r.mask & (1 << i))  // the end is written exactly: a + (b − a) × 1 need not equal b in floats
      axis(v, i) = f == 1 ? axis(r.end, i) : Mathf::LerpUnclamped(axis(r.start, i), axis(r.end, i), f);
  write(r, t, v);
}

void TweenSystem::advance(Request& r, double dt) {
  r.elapsed += dt;
  // Ending slightly early within the tolerance avoids an extra frame when summed frame times fall
  // just short of the duration.
  if (r.elapsed >= r.duration - kTimeEpsilon) {
    apply(r, 1);
    r.state = State::Ended;
    return;
  }
  apply(r, Easing::Evaluate(r.ease, static_cast<float>(r.elapsed / r.duration)));
}

void TweenSystem::update(float scaledDt) {
  // Written as a negation so that NaN is caught along with zero and negative time.
  if (!(scaledDt > 0)) {
    purgeDead();
    return;
  }
  // start() and advance() mark requests and leave removal to the pass after the loop, so the
  // indexes hold.
  const size_t n = requests_.size();
  for (size_t i = 0; i < n; ++i) {
    Request& r = requests_[i];
    if (r.state == State::Dead || r.state == State::Ended) continue;
    // A request whose object has died is dropped without its completion call, even if that was
    // meant for another object.
    if (!r.target) {
      r.state = State::Dead;
      continue;
    }
    if (r.state == State::Waiting) {
      r.delay -= scaledDt;
      if (r.delay > kTimeEpsilon) continue;
      // Time beyond the delay goes into the tween: a delay of 0.5 with frames of 0.2 reaches -0.1
      // on the third, so the tween starts 0.1 in and does not lag by part of a frame.
      const double leftover = -r.delay;
      start(r);
      // start() may have marked the request Dead or Ended, and then it must not advance.
      if (r.state == State::Running && leftover > 0) advance(r, leftover);
      continue;
    }
    advance(r, scaledDt);
  }
  // Completion calls run after the list is settled: they may issue or stop tweens.
  std::vector<std::pair<Ref<GameObject>, std::string>> calls;
  std::erase_if(requests_, [&](Request& r) {
    if (r.state == State::Ended && !r.oncomplete.empty())
      calls.emplace_back(r.completeTarget, std::move(r.oncomplete));
    return r.state == State::Dead || r.state == State::Ended;
  });
  // Each target is looked up just before its call, since an earlier call may have destroyed it.
  for (auto& [target, method] : calls)
    if (GameObject* go = target.get()) go->SendMessage(method);
}

void TweenSystem::purgeDead() {
  // An ended request still owes its completion call, which update() makes once time runs again.
  std::erase_if(requests_, [](const Request& r) {
    return r.state == State::Dead || (r.state != State::Ended && !r.target);
  });
}

// Leaves the object at its present values, so a "from" request stopped during its delay stays at
// the jumped ones. Ended requests go too, and with them a completion call not yet made.
void TweenSystem::stop(const GameObject* target) {
  if (!target) return;
  std::erase_if(requests_, [&](const Request& r) { return r.target.get() == target; });
}

// Counts delayed requests as well as running ones; an ended one still owing its completion call is
// left out.
int TweenSystem::count(const GameObject* target) const {
  if (!target) return 0;
  int n = 0;
  for (const Request& r : requests_)
    if ((r.state == State::Waiting || r.state == State::Running) && r.target.get() == target) ++n;
  return n;
}

// ---------------------------------------------------------------------------
// The facade
// ---------------------------------------------------------------------------

namespace {
TweenSystem* running(const char* call) {
  TweenSystem* s = TweenSystem::current();
  if (!s) Debug::LogError(std::string("Tween.") + call + ": no tween system running; request ignored");
  return s;
}
void issue(TweenSystem::Kind k, GameObject* target, const TweenArgs& args) {
  if (TweenSystem* s = running(kindName(k))) s->issue(k, target, args);
}
}  // namespace

void Tween::MoveTo(GameObject* target, const TweenArgs& args) {
  issue(TweenSystem::Kind::MoveTo, target, args);
}
void Tween::MoveFrom(GameObject* target, const TweenArgs& args) {
  issue(TweenSystem::Kind::MoveFrom, target, args);
}
void Tween::ScaleTo(GameObject* target, const TweenArgs& args) {
  issue(TweenSystem::Kind::ScaleTo, target, args);
}
void Tween::ScaleFrom(GameObject* target, const TweenArgs& args) {
  issue(TweenSystem::Kind::ScaleFrom, target, args);
}
void Tween::FadeTo(GameObject* target, const TweenArgs& args) {
  issue(TweenSystem::Kind::FadeTo, target, args);
}
void Tween::FadeFrom(GameObject* target, const TweenArgs& args) {
  issue(TweenSystem::Kind::FadeFrom, target, args);
}

void Tween::Stop(GameObject* target) {
  if (TweenSystem* s = running("Stop")) s->stop(target);
}

// Unlike the other calls, this one logs nothing without a system and answers 0.
int Tween::Count(GameObject* target) {
  TweenSystem* s = TweenSystem::current();
  return s ? s->count(target) : 0;
}

}  // namespace engine
