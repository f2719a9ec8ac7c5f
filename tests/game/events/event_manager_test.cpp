// The named-event dispatcher: subscriptions, removal, dispatch with its log and
// warning lines, the singleton rules, clean-up after a scene load, and listeners
// that subscribe or unsubscribe while a dispatch visits their list.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/reflection.h"
#include "game/events/custom_events.h"
#include "game/game_test_fixture.h"

namespace gametest {
namespace {

using namespace engine;

// A listener that records what it receives and may run a hook inside the dispatch.
class Receiver : public Behaviour {
 public:
  // The hook runs last, so the event is already in `got` when the hook changes the subscriptions.
  void onEvent(CustomEvent e) {
    got.push_back(e.type());
    // "points" may be absent, and then the field keeps its old value. If present it must hold an
    // int, since any_cast throws on any other type.
    if (auto it = e.arguments().find("points"); it != e.arguments().end())
      points = std::any_cast<int>(it->second);
    if (during) during();
  }
  // The prefix shows which of the two methods was called for the same event type.
  void other(CustomEvent e) { got.push_back("other:" + e.type()); }
  // Adds one to the shared record's "points" and notes what it found.
  void bump(CustomEvent& e) {
    // The cast to int& reaches the value stored in the map itself; a cast to int would raise a
    // copy and the next listener would see no change.
    int& p = std::any_cast<int&>(e.arguments()["points"]);
    got.push_back("bump:" + std::to_string(p));
    ++p;
  }
  // Changes its own copy only.
  void bumpCopy(CustomEvent e) {
    got.push_back("copy:" + std::to_string(std::any_cast<int>(e.arguments()["points"])));
    // 1000 is far from the other numbers in the test, so it would stand out in later records if
    // the copy shared its arguments with the original.
    e.arguments()["points"] = 1000;
  }
  // Takes the event as const, hence at(): operator[] may insert and is not available on a const
  // map.
  void look(const CustomEvent& e) {
    got.push_back("look:" + std::to_string(std::any_cast<int>(e.arguments().at("points"))));
  }
  std::vector<std::string> got;
  // -1 means that no event with "points" has arrived.
  int points = -1;
  // Left empty by default; a test sets it to act in the middle of a dispatch.
  std::function<void()> during;
};

// Each test starts with one dispatcher and three receivers from a small scene. The receivers are
// subscribed by the tests themselves, so the order of the calls there is the order of the list.
class Events : public GameTest {
 protected:
  // The scene names its components, and subscriptions name their methods, as strings, so a new
  // handler has to be registered here before a test can use it. The handlers cover three ways to
  // take the event: by value, by reference and by const reference.
  void registerTypes(TypeRegistry& r) override {
    GameTest::registerTypes(r);
    r.add<Receiver>("Receiver")
        .method("onEvent", &Receiver::onEvent)
        .method("other", &Receiver::other)
        .method("bump", &Receiver::bump)
        .method("bumpCopy", &Receiver::bumpCopy)
        .method("look", &Receiver::look);
  }
  void SetUp() override {
    GameTest::SetUp();
    loadScene(R"({"objects": [{"name": "bus", "components": [{"type": "EventManager"}]},
      {"name": "r1", "components": [{"type": "Receiver"}]},
      {"name": "r2", "components": [{"type": "Receiver"}]},
      {"name": "r3", "components": [{"type": "Receiver"}]}]})");
    bus = EventManager::instance.get();
    // A fatal failure in SetUp keeps the test body from running, so the tests use `bus` without
    // checking it.
    ASSERT_NE(bus, nullptr);
  }
  // The object must exist, as the lookup's result is used unchecked.
  Receiver* rec(const char* n) { return obj(n)->GetComponent<Receiver>(); }
  // Gives the entries in list order. A type without a list and a type with an empty list both give
  // an empty vector, so tests that tell them apart ask listenersOf directly.
  std::vector<std::string> names(const std::string& type) {
    std::vector<std::string> out;
    if (auto* l = bus->listenersOf(type))
      for (auto& e : *l) out.push_back(e.name);
    return out;
  }
  // An entry's name is the object's instance ID as text, not its name in the scene.
  std::string id(const char* n) { return std::to_string(obj(n)->GetInstanceID()); }
  EventManager* bus = nullptr;
};

TEST_F(Events, ADuplicateSubscriptionIsRefusedAndTheFirstStays) {
  EXPECT_TRUE(bus->addEventListener("postDone", obj("r1"), "onEvent"));
  // Another method name does not make it a new subscription: the type and the object decide. The
  // dispatch below records "postDone" and not "other:postDone", so the first method is still the
  // one in use.
  EXPECT_FALSE(bus->addEventListener("postDone", obj("r1"), "other"));
  EXPECT_TRUE(logged("Event Manager: Listener: r1 is already in list for event: postDone"));
  EXPECT_EQ(names("postDone"), (std::vector<std::string>{id("r1")}));
  bus->dispatchEvent(CustomEvent("postDone"));
  EXPECT_EQ(rec("r1")->got, (std::vector<std::string>{"postDone"}));
}

TEST_F(Events, OneObjectUnderTwoTypesHasTwoSubscriptionsThatRemoveAllDrops) {
  ASSERT_TRUE(bus->addEventListener("a", obj("r1"), "onEvent"));
  ASSERT_TRUE(bus->addEventListener("b", obj("r1"), "other"));
  // r2 shares type "b" with r1, so the removal has a neighbour it must leave alone.
  ASSERT_TRUE(bus->addEventListener("b", obj("r2"), "onEvent"));
  bus->dispatchEvent(CustomEvent("a"));
  // A CustomEvents object can be dispatched too, and arrives under its own type like the plain
  // one.
  bus->dispatchEvent(CustomEvents("b"));
  EXPECT_EQ(rec("r1")->got, (std::vector<std::string>{"a", "other:b"}));
  bus->removeAllEventListeners(obj("r1"));
  EXPECT_TRUE(names("a").empty());
  EXPECT_EQ(names("b"), (std::vector<std::string>{id("r2")}));
  EXPECT_EQ(CustomEvents::event01, "testevent");
}

TEST_F(Events, RemovingReportsWhetherASubscriptionWent) {
  ASSERT_TRUE(bus->addEventListener("a", obj("r1"), "onEvent"));
  // Each refusal has its own cause: a type without a list, an object not in the list, a null
  // object and, further down, an object already removed.
  EXPECT_FALSE(bus->removeEventListener("never", obj("r1")));
  EXPECT_FALSE(bus->removeEventListener("a", obj("r2")));
  EXPECT_FALSE(bus->removeEventListener("a", nullptr));
  EXPECT_TRUE(bus->removeEventListener("a", obj("r1")));
  EXPECT_FALSE(bus->removeEventListener("a", obj("r1")));
  EXPECT_FALSE(bus->checkForListener("a", obj("r1")));
  EXPECT_TRUE(Debug::Lines().empty()) << "removal never warns";
}

TEST_F(Events, NeverSubscribedWarnsButAnEmptiedListLogsZeroListeners) {
  // "ghost" has no list and gets the warning; "gone" has a list that became empty and gets the
  // ordinary line with a count of 0.
  bus->dispatchEvent(CustomEvent("ghost"));
  EXPECT_TRUE(logged("Event Manager: Event \"ghost\" triggered has no listeners!"));
  ASSERT_TRUE(bus->addEventListener("gone", obj("r1"), "onEvent"));
  ASSERT_TRUE(bus->removeEventListener("gone", obj("r1")));
  // Drops the warning about "ghost", so the last check sees what the dispatch of "gone" wrote and
  // nothing older.
  Debug::ClearLog();
  bus->dispatchEvent(CustomEvent("gone"));
  EXPECT_EQ(Debug::Count("Event Manager: Event gone dispatched to 0 listeners."), 1);
  EXPECT_FALSE(logged("triggered has no listeners"));
}

TEST_F(Events, TheDispatchLineCountsInactiveListenersWhichReceiveNothingUntilActiveAgain) {
  ASSERT_TRUE(bus->addEventListener("e", obj("r1"), "onEvent"));
  bus->dispatchEvent(CustomEvent("e"));
  // The line says "1 listener" but "0 listeners" and "2 listeners", so the singular is checked
  // along with the number.
  EXPECT_EQ(Debug::Count("Event Manager: Event e dispatched to 1 listener."), 1);
  ASSERT_TRUE(bus->addEventListener("e", obj("r2"), "onEvent"));
  // Kept as a pointer before it is switched off, so the rest of the test needs no lookup of an
  // inactive object.
  GameObject* r2 = obj("r2");
  r2->SetActive(false);
  bus->dispatchEvent(CustomEvent("e"));
  EXPECT_EQ(Debug::Count("Event Manager: Event e dispatched to 2 listeners."), 1);
  EXPECT_TRUE(r2->GetComponent<Receiver>()->got.empty());
  r2->SetActive(true);
  bus->dispatchEvent(CustomEvent("e"));
  // One entry, not two: the event sent while it was inactive is not delivered later.
  EXPECT_EQ(r2->GetComponent<Receiver>()->got, (std::vector<std::string>{"e"}));
}

TEST_F(Events, OnlyTheListenersOwnActiveFlagCounts) {
  GameObject* parent = GameObject::Create("parent");
  obj("r1")->transform()->SetParent(parent->transform());
  GameObject* r1 = obj("r1");
  ASSERT_TRUE(bus->addEventListener("e", r1, "onEvent"));
  // r1's own flag stays on although its parent is now off, and the event still reaches it.
  parent->SetActive(false);
  bus->dispatchEvent(CustomEvent("e"));
  EXPECT_EQ(r1->GetComponent<Receiver>()->got, (std::vector<std::string>{"e"}));
}

TEST_F(Events, SwitchedOffOutputsWriteNothing) {
  bus->allowWarningOutputs = false;
  bus->allowDebugOutputs = false;
  // The calls from here to the last dispatch each take a path that would write a line: no
  // listener, no subscriber, a duplicate and a normal dispatch. The refusals still return false
  // while the outputs are off.
  EXPECT_FALSE(bus->addEventListener("e", nullptr, "onEvent"));
  bus->dispatchEvent(CustomEvent("nobody"));
  ASSERT_TRUE(bus->addEventListener("e", obj("r1"), "onEvent"));
  EXPECT_FALSE(bus->addEventListener("e", obj("r1"), "onEvent"));
  bus->dispatchEvent(CustomEvent("e"));
  EXPECT_TRUE(Debug::Lines().empty());
  // With the warnings back on, the same refused call writes its line, so it was the switch that
  // kept it quiet before.
  bus->allowWarningOutputs = true;
  EXPECT_FALSE(bus->addEventListener("e", nullptr, "onEvent"));
  EXPECT_TRUE(logged("Event Manager: AddListener failed due to no listener or event name specified."));
}

TEST_F(Events, ArgumentsTravelWithTheEvent) {
  CustomEvent e("score");
  // The literal is stored as an int, the type that onEvent casts to.
  e.arguments()["points"] = 300;
  ASSERT_TRUE(bus->addEventListener("score", obj("r1"), "onEvent"));
  bus->dispatchEvent(e);
  EXPECT_EQ(rec("r1")->points, 300);
}

TEST_F(Events, EveryListenerAndTheCallerShareTheOneRecord) {
  GameObject* r4 = GameObject::Create("r4");
  r4->AddComponent<Receiver>();
  // The order of these subscriptions carries the numbers. r1 finds 10 and makes it 11, r2 copies
  // 11 and sets 1000 in its copy, r3 finds 11 and makes it 12, and r4 reads 12.
  ASSERT_TRUE(bus->addEventListener("score", obj("r1"), "bump"));
  ASSERT_TRUE(bus->addEventListener("score", obj("r2"), "bumpCopy"));
  ASSERT_TRUE(bus->addEventListener("score", obj("r3"), "bump"));
  ASSERT_TRUE(bus->addEventListener("score", r4, "look"));
  CustomEvent e("score");
  e.arguments()["points"] = 10;
  bus->dispatchEvent(e);
  EXPECT_EQ(rec("r1")->got, (std::vector<std::string>{"bump:10"}));
  EXPECT_EQ(rec("r2")->got, (std::vector<std::string>{"copy:11"})) << "sees the change before it";
  EXPECT_EQ(rec("r3")->got, (std::vector<std::string>{"bump:11"})) << "a copy's change stays in the copy";
  EXPECT_EQ(r4->GetComponent<Receiver>()->got, (std::vector<std::string>{"look:12"}));
  EXPECT_EQ(std::any_cast<int>(e.arguments()["points"]), 12) << "the caller sees the listeners' changes";
}

TEST_F(Events, ASecondSingletonDestroysItselfAndAPlainOneTakesOver) {
  GameObject* second = GameObject::Create("bus2");
  second->AddComponent<EventManager>();
  // The second dispatcher needs a frame to be gone; after it, the lookup by name finds nothing and
  // `instance` still points to the first.
  frames(1);
  EXPECT_TRUE(logged("Only a single instance of bus2 should exists!"));
  EXPECT_EQ(obj("bus2"), nullptr);
  EXPECT_EQ(EventManager::instance.get(), bus);
  EXPECT_TRUE(obj("bus")->survivesLoads());

  // A dispatcher with the singleton switched off: its field is set by the scene before it wakes.
  loadScene(
      R"({"objects": [{"name": "plain", "components": [{"type": "EventManager", "allowSingleton": false}]}]})");
  EventManager* plain = obj("plain")->GetComponent<EventManager>();
  // The plain one replaces the old dispatcher in `instance` even though that one is still alive,
  // so a pointer kept from before and the static may now differ.
  EXPECT_EQ(EventManager::instance.get(), plain);
  EXPECT_FALSE(obj("plain")->survivesLoads());
  EXPECT_NE(obj("bus"), nullptr) << "the single instance lives on";
}

TEST_F(Events, AfterASceneLoadDestroyedListenersAreDroppedAndTheOthersKeepTheirOrder) {
  GameObject* keep1 = GameObject::Create("keep1");
  GameObject* keep2 = GameObject::Create("keep2");
  DontDestroyOnLoad(keep1);
  DontDestroyOnLoad(keep2);
  // The IDs are taken now, as text, to compare with the list after the load.
  const std::string k1 = std::to_string(keep1->GetInstanceID()), k2 = std::to_string(keep2->GetInstanceID());
  ASSERT_TRUE(bus->addEventListener("e", keep1, "onEvent"));
  ASSERT_TRUE(bus->addEventListener("e", obj("r1"), "onEvent"));
  ASSERT_TRUE(bus->addEventListener("e", keep2, "onEvent"));
  ASSERT_TRUE(bus->addEventListener("only", obj("r2"), "onEvent"));
  // r1 and r2 go with the old scene, while the dispatcher and both keepers survive. The list for
  // "e" goes from keep1, r1, keep2 to keep1, keep2.
  loadNamed("MenuNew");
  frames(1);
  // The later checks read the list through `bus`, so it must still be the live instance after the
  // load.
  ASSERT_EQ(EventManager::instance.get(), bus);
  EXPECT_EQ(names("e"), (std::vector<std::string>{k1, k2}));
  ASSERT_NE(bus->listenersOf("only"), nullptr) << "an emptied list stays";
  EXPECT_TRUE(names("only").empty());
}

TEST_F(Events, WithoutAutoCleanUpDestroyedListenersStayButAreSkipped) {
  bus->allowAutoCleanUp = false;
  GameObject* keep = GameObject::Create("keep");
  DontDestroyOnLoad(keep);
  ASSERT_TRUE(bus->addEventListener("e", obj("r1"), "onEvent"));
  loadNamed("MenuNew");
  frames(1);
  // The entry for the destroyed r1 is still there and is counted in the dispatch line. The
  // dispatch has to recognise that its object is gone before it calls anything on it.
  EXPECT_EQ(names("e").size(), 1u);
  bus->dispatchEvent(CustomEvent("e"));
  EXPECT_EQ(Debug::Count("Event Manager: Event e dispatched to 1 listener."), 1);
}

TEST_F(Events, QuittingEmptiesTheTable) {
  ASSERT_TRUE(bus->addEventListener("e", obj("r1"), "onEvent"));
  bus->OnApplicationQuit();
  // A null list, not an empty one: the types go along with their subscriptions.
  EXPECT_EQ(bus->listenersOf("e"), nullptr);
}

// One change made in the middle of a dispatch, with what the listeners after r1 should have
// received and how long the list should be in the end.
struct DuringCase {
  const char* label;
  // What r1's handler does to the list while the dispatch visits it.
  std::function<void(EventManager*, GameObject* r1, GameObject* r2, GameObject* r3)> act;
  std::vector<std::string> r2got, r3got;  // what the later listeners receive in that dispatch
  // Counted through names(), so a list that is gone counts as 0 like an empty one.
  size_t listAfter;
};

// Adds a parameter to the Events fixture, so each case gets a fresh scene and dispatcher.
class DuringDispatch : public Events, public ::testing::WithParamInterface<DuringCase> {};

TEST_P(DuringDispatch, ChangesToTheListNeitherCorruptTheVisitNorCrash) {
  const DuringCase& c = GetParam();
  // r1 is subscribed first, so its hook runs while r2 and r3 are still waiting for the event.
  for (const char* n : {"r1", "r2", "r3"}) ASSERT_TRUE(bus->addEventListener("e", obj(n), "onEvent"));
  GameObject *r1 = obj("r1"), *r2 = obj("r2"), *r3 = obj("r3");
  // Keeps the change to a single run should r1 be called again; the exact list sizes below depend
  // on it.
  bool once = false;
  // The hook refers to locals of this test, so it must not be called after the body ends. The one
  // dispatch below happens inside it.
  rec("r1")->during = [&] {
    if (once) return;
    once = true;
    c.act(bus, r1, r2, r3);
  };
  bus->dispatchEvent(CustomEvent("e"));
  EXPECT_EQ(rec("r1")->got.size(), 1u);
  EXPECT_EQ(rec("r2")->got, c.r2got);
  EXPECT_EQ(rec("r3")->got, c.r3got);
  EXPECT_EQ(names("e").size(), c.listAfter);
}

using V = std::vector<std::string>;
// Each label becomes part of a test's name, so it may contain just letters, digits and
// underscores, and no two may be equal.
INSTANTIATE_TEST_SUITE_P(
    Events, DuringDispatch,
    ::testing::Values(DuringCase{"removesItself",
                                 [](EventManager* b, GameObject* r1, GameObject*, GameObject*) {
                                   // Removing the entry being visited moves the later ones
                                   // forward. A visit that simply went on to the next index would
                                   // miss r2.
                                   b->removeEventListener("e", r1);
                                 },
                                 V{"e"}, V{"e"}, 2},
                      DuringCase{"removesALaterOne",
                                 [](EventManager* b, GameObject*, GameObject* r2, GameObject*) {
                                   // r2 is removed before its turn and must not be called,
                                   // although the dispatch had already begun when it was
                                   // subscribed.
                                   b->removeEventListener("e", r2);
                                 },
                                 V{}, V{"e"}, 2},
                      DuringCase{"removesEveryone",
                                 [](EventManager* b, GameObject* r1, GameObject* r2, GameObject* r3) {
                                   // Nobody is left after r1, so the visit has to end there
                                   // without touching the removed entries.
                                   for (GameObject* g : {r1, r2, r3}) b->removeAllEventListeners(g);
                                 },
                                 V{}, V{}, 0},
                      DuringCase{"subscribesANewOne",
                                 [](EventManager* b, GameObject*, GameObject*, GameObject*) {
                                   // 64 additions are enough to make a growing array move its
                                   // contents, which would leave a reference held by the visit
                                   // pointing at freed memory. The objects share a name but are
                                   // separate, so none is a duplicate: 3 + 64 = 67.
                                   for (int i = 0; i < 64; ++i)
                                     b->addEventListener("e", GameObject::Create("late"), "onEvent");
                                 },
                                 V{"e"}, V{"e"}, 67},
                      DuringCase{"resubscribesALaterOne",
                                 [](EventManager* b, GameObject*, GameObject* r2, GameObject*) {
                                   // Removed and added again before its turn, r2 still receives
                                   // the event exactly once, and the list is back to three.
                                   b->removeEventListener("e", r2);
                                   b->addEventListener("e", r2, "onEvent");
                                 },
                                 V{"e"}, V{"e"}, 3},
                      DuringCase{"quits",
                                 [](EventManager* b, GameObject*, GameObject*, GameObject*) {
                                   // The whole table is emptied during the visit, not just entries
                                   // of one list, and the listeners still waiting receive nothing.
                                   b->OnApplicationQuit();
                                 },
                                 V{}, V{}, 0}),
    [](const ::testing::TestParamInfo<DuringCase>& i) { return std::string(i.param.label); });

}  // namespace
}  // namespace gametest
