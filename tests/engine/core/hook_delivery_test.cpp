// Every way a hook reaches a set of components keeps the same rule for a target
// destroyed earlier in the frame, for a receiver that destroys or adds
// components, and (except messages) for a disabled target.

#include "core/hook_delivery.h"

#include <gmock/gmock.h>

#include "engine/engine_fixture.h"
#include "engine/screen_image.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Checks one set of delivery rules against eight ways a hook can reach components. setUpEars()
// loads one object with three Ears labelled a, b and c, then deliver() raises g_armed, triggers
// the kind chosen by the test parameter and lowers the flag again. Each Ear that gets the matching
// hook adds its label to g_heard, so the tests read both who was reached and in what order. The
// kind, the flag and the record are globals shared by all Ears, so they have to be reset before
// each case.
enum class Kind { Update, MouseDown, MouseUp, Message, LevelWasLoaded, ApplicationQuit, Contact, TimedCall };

const char* kindName(Kind k) {
  switch (k) {
    case Kind::Update:
      return "Update";
    case Kind::MouseDown:
      return "MouseDown";
    case Kind::MouseUp:
      return "MouseUp";
    case Kind::Message:
      return "Message";
    case Kind::LevelWasLoaded:
      return "LevelWasLoaded";
    case Kind::ApplicationQuit:
      return "ApplicationQuit";
    case Kind::Contact:
      return "Contact";
    case Kind::TimedCall:
      return "TimedCall";
  }
  // Reached only by a value outside the enum, since the switch returns for each enumerator.
  return "?";
}
// GoogleTest finds this by argument-dependent lookup and prints the kind's name in failure output
// instead of raw bytes.
void PrintTo(Kind k, std::ostream* os) { *os << kindName(k); }

// The kind under test; every other hook an Ear gets is ignored, so the frames that
// set a case up neither record nor act.
Kind g_kind;
// Down during set-up frames and teardown, because an Ear gets Update in any ordinary frame and
// would otherwise fill g_heard before the case starts.
bool g_armed = false;
std::vector<std::string> g_heard;

class Ear : public Behaviour {
 public:
  std::string label;
  Component* destroyOnHear = nullptr;
  bool addOnHear = false;

  // The label is recorded before anything is destroyed, so an Ear that destroys itself still
  // appears in g_heard. An Ear added here has both actions unset, so it could only show up as
  // "added" and never adds another.
  void hear(Kind k) {
    if (!g_armed || k != g_kind) return;
    g_heard.push_back(label);
    if (destroyOnHear) Destroy(destroyOnHear);
    if (addOnHear) gameObject()->AddComponent<Ear>()->label = "added";
  }
  void Update() override { hear(Kind::Update); }
  void OnMouseDown() override { hear(Kind::MouseDown); }
  void OnMouseUp() override { hear(Kind::MouseUp); }
  void OnLevelWasLoaded(int) override { hear(Kind::LevelWasLoaded); }
  void OnApplicationQuit() override { hear(Kind::ApplicationQuit); }
  void OnTriggerEnter(Collider*) override { hear(Kind::Contact); }
  void listen() { hear(Kind::Message); }
  void called() { hear(Kind::TimedCall); }
};

// One pressable object that survives loads, with three listeners in this order.
class EarFixture : public enginetest::EngineFixture {
 protected:
  void registerTypes(TypeRegistry& r) override {
    // These strings are what the rest of the fixture uses: "label" in the scene text, "listen" in
    // SendMessage and "called" in Invoke. Renaming one side alone breaks the link.
    r.add<Ear>("Ear")
        .field("label", &Ear::label)
        .method("listen", &Ear::listen)
        .method("called", &Ear::called);
  }

  void setUpEars(Kind kind) {
    g_heard.clear();
    g_armed = false;
    g_kind = kind;
    // The inset runs from -100 for 200 pixels, so it is centred on the object's anchor, and the
    // touches at 640, 360 must land inside it. dontDestroyOnLoad keeps the object alive when the
    // LevelWasLoaded case loads another scene.
    loadScene(R"({"objects": [
      {"name": "o", "dontDestroyOnLoad": true, "position": [0.5, 0.5, 0], "scale": [0, 0, 0], "components": [
        {"type": "ScreenImage", "pixelInset": [-100, -100, 200, 200]},
        {"type": "Ear", "label": "a"}, {"type": "Ear", "label": "b"}, {"type": "Ear", "label": "c"}]}
    ]})");
    frames(1);
    o = GameObject::Find("o");
    ears = o->GetComponents<Ear>();
    ASSERT_EQ(ears.size(), 3u);
  }
  void TearDown() override {
    // Lowered before the base teardown so that hooks run while the engine shuts down are not
    // recorded, even when a test left the flag up.
    g_armed = false;
    EngineFixture::TearDown();
  }

  GameObject* o = nullptr;
  std::vector<Ear*> ears;
};

class HookDeliveryTest : public EarFixture, public ::testing::WithParamInterface<Kind> {
 protected:
  void SetUp() override {
    EarFixture::SetUp();
    setUpEars(GetParam());
    // A release needs a press that began on the object in an earlier frame.
    if (GetParam() == Kind::MouseUp) {
      state().input.touchDown(0, {640, 360});
      frames(1);
    }
  }
  // Delivers the kind under test once; what the Ears do while it runs is recorded.
  void deliver() {
    g_armed = true;
    switch (GetParam()) {
      case Kind::Update:
        frames(1);
        break;
      case Kind::MouseDown:
        state().input.touchDown(0, {640, 360});
        frames(1);
        break;
      case Kind::MouseUp:
        state().input.touchUp(0);
        frames(1);
        break;
      case Kind::Message:
        o->SendMessage("listen");
        break;
      case Kind::LevelWasLoaded:
        // The new scene is empty, so the only possible receivers are the Ears on the surviving
        // object.
        loadScene(R"({"objects": []})", "next");
        break;
      case Kind::ApplicationQuit:
        state().core.world.broadcastApplicationQuit();
        break;
      case Kind::Contact: {
        // A fresh list makes this delivery an event of its own. The null collider is harmless
        // because Ear ignores the argument.
        std::vector<Handle> seen;
        deliverHookOnce(o, HookOnTriggerEnter, seen, [](Component* c) { c->OnTriggerEnter(nullptr); });
        break;
      }
      case Kind::TimedCall:
        // A destroyed or disabled Ear is asked too. Its pointer still works because destruction
        // waits for the end of the frame, and whether the call arrives is what the tests check.
        for (Ear* e : ears) e->Invoke("called", 0);  // all due this frame, in the order asked
        frames(1);
        break;
    }
    g_armed = false;
  }
};

TEST_P(HookDeliveryTest, ReachesEveryListenerInOrder) {
  deliver();
  EXPECT_THAT(g_heard, ElementsAre("a", "b", "c"));
}

TEST_P(HookDeliveryTest, ListenerDestroyedEarlierInTheFrameHearsNothing) {
  Destroy(ears[1]);
  deliver();
  EXPECT_THAT(g_heard, ElementsAre("a", "c"));
}

TEST_P(HookDeliveryTest, ListenersOfAnObjectDestroyedEarlierInTheFrameHearNothing) {
  Destroy(o);
  deliver();
  EXPECT_THAT(g_heard, IsEmpty());
}

TEST_P(HookDeliveryTest, ReceiverThatDestroysALaterListenerStopsIt) {
  // "a" hears first and destroys "c" while the delivery is still running, so a list of receivers
  // gathered beforehand is not enough: each must be checked at its turn.
  ears[0]->destroyOnHear = ears[2];
  deliver();
  EXPECT_THAT(g_heard, ElementsAre("a", "b"));
}

TEST_P(HookDeliveryTest, ReceiverThatDestroysItselfStillLetsTheOthersHear) {
  ears[0]->destroyOnHear = ears[0];
  deliver();
  EXPECT_THAT(g_heard, ElementsAre("a", "b", "c"));
}

TEST_P(HookDeliveryTest, ComponentAddedByAReceiverWaitsForTheNextDelivery) {
  ears[0]->addOnHear = true;
  deliver();
  EXPECT_THAT(g_heard, ElementsAre("a", "b", "c"));
  // Three Ears plus the new one make four, which proves the component was added and not merely
  // absent from the record.
  EXPECT_EQ(o->GetComponents<Ear>().size(), 4u);
}

TEST_P(HookDeliveryTest, OnlyMessagesReachADisabledListener) {
  ears[1]->setEnabled(false);
  deliver();
  if (GetParam() == Kind::Message || GetParam() == Kind::TimedCall)  // as in the classic engines
    EXPECT_THAT(g_heard, ElementsAre("a", "b", "c"));
  else
    EXPECT_THAT(g_heard, ElementsAre("a", "c"));
}

using ContactDeliveryTest = EarFixture;

TEST_F(ContactDeliveryTest, ATargetHearsOneEventOnceHoweverOftenItsObjectIsReached) {
  setUpEars(Kind::Contact);
  ears[1]->setEnabled(false);
  auto trigger = [](Component* c) { c->OnTriggerEnter(nullptr); };
  std::vector<Handle> seen;
  g_armed = true;
  // "b" is disabled now, yet its turn is used up in seen. The second call with the same list
  // therefore adds nothing, even though "b" is enabled by then; only the new list lets all three
  // hear again.
  deliverHookOnce(o, HookOnTriggerEnter, seen, trigger);
  ears[1]->setEnabled(true);
  deliverHookOnce(o, HookOnTriggerEnter, seen, trigger);
  EXPECT_THAT(g_heard, ElementsAre("a", "c")) << "a target passed over at its turn stays passed over";
  std::vector<Handle> nextEvent;
  deliverHookOnce(o, HookOnTriggerEnter, nextEvent, trigger);
  EXPECT_THAT(g_heard, ElementsAre("a", "c", "a", "b", "c"));
}

// The generator's result becomes part of each test's name, so kindName must give unique names made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, HookDeliveryTest,
                         ::testing::Values(Kind::Update, Kind::MouseDown, Kind::MouseUp, Kind::Message,
                                           Kind::LevelWasLoaded, Kind::ApplicationQuit, Kind::Contact,
                                           Kind::TimedCall),
                         [](const ::testing::TestParamInfo<Kind>& i) { return kindName(i.param); });

}  // namespace
