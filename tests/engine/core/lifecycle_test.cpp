// Object lifecycle, finding, destruction, timed calls and routines, and scene
// loads, on a headless engine.

#include <gmock/gmock.h>

#include "engine/application.h"
#include "engine/engine_fixture.h"
#include "engine/routine.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Drives a headless engine through loads, frames and destruction, and checks which hooks run and
// in what order. Each Probe writes "name:Hook" to g_events as its hooks, timed calls and routines
// run; tests clear that list at the point of interest, move time on with frames() or advance(),
// and compare. Scenes come from inline JSON, whose fields and references are matched to Probe
// through registerTypes. Raw pointers are used while an object lives, and Ref or weak pointers
// where a test has to look after its death.
std::vector<std::string> g_events;
std::vector<std::string> g_otherAtDestroy;  // "name:alive" / "name:null" for probes with `other` set

// Records every hook it gets as "name:Hook".
class Probe : public Behaviour {
 public:
  int counter = 0;
  float speed = 2.5f;
  std::string label = "none";
  Vector3 offset;
  Ref<GameObject> other;
  Ref<Transform> target;
  std::vector<int> numbers;
  // Update and OnGUI run every frame, so they are counted here instead of written to g_events,
  // where they would swamp the exact order checks.
  int updates = 0;
  int guis = 0;

  void note(const char* hook) { g_events.push_back(name() + ":" + hook); }
  void Awake() override { note("Awake"); }
  void OnEnable() override { note("OnEnable"); }
  void Start() override { note("Start"); }
  void Update() override { ++updates; }
  void OnGUI() override { ++guis; }
  void OnDisable() override { note("OnDisable"); }
  void OnDestroy() override {
    note("OnDestroy");
    // The handle tells whether the reference was ever set, while the conversion to bool tells
    // whether its target still lives. A dead target is thus recorded as ":null", and a Probe
    // without a reference records nothing.
    if (other.handle() != Handle{}) g_otherAtDestroy.push_back(name() + (other ? ":alive" : ":null"));
  }
  void OnLevelWasLoaded(int) override { note("OnLevelWasLoaded"); }
  void ping() { note("ping"); }
  void add(int n) { counter += n; }
  // A background operation as a routine sees one: shared, polled with isDone().
  struct Operation {
    bool finished = false;
    bool isDone() const { return finished; }
  };
  // Waits on an operation held by a local of the routine.
  Routine waitOnLocal() {
    // The routine's own frame holds the only owning pointer. opSeen is weak, so it lets a test see
    // when that frame is freed without keeping the operation alive.
    auto op = std::make_shared<Operation>();
    opSeen = op;
    co_await WaitUntil(*op, &Operation::isDone);
    note("waited");
  }
  std::weak_ptr<Operation> opSeen;
  Routine steps() {
    note("step1");
    // At 1/60 s a frame this wait ends on the 15th frame, and "step3" follows one frame after
    // "step2".
    co_await WaitForSeconds(0.25f);
    note("step2");
    co_await NextFrame();
    note("step3");
  }
};

// Has no hooks at all: must never land in a per-frame list.
class Inert : public Behaviour {};

class LifecycleTest : public enginetest::EngineFixture {
 protected:
  void registerTypes(TypeRegistry& r) override {
    // Scene text can set only the names listed as fields; Invoke, SendMessage and StartCoroutine
    // find methods by the names given here. The counters updates and guis are left out, so a scene
    // cannot preset them.
    r.add<Probe>("Probe")
        .field("counter", &Probe::counter)
        .field("speed", &Probe::speed)
        .field("label", &Probe::label)
        .field("offset", &Probe::offset)
        .field("other", &Probe::other)
        .field("target", &Probe::target)
        .field("numbers", &Probe::numbers)
        .method("ping", &Probe::ping)
        .method("add", &Probe::add)
        .method("steps", &Probe::steps)
        .method("waitOnLocal", &Probe::waitOnLocal);
    r.add<Inert>("Inert");
  }
  void SetUp() override {
    // The lists outlive each test, and tearing down the previous engine can still add OnDestroy
    // entries, so they are emptied before the new engine starts.
    g_events.clear();
    g_otherAtDestroy.clear();
    EngineFixture::SetUp();
  }
  // Gives null if the object does not exist, is inactive or is already marked for destruction,
  // because Find passes over such objects. Most tests use the result unchecked and so rely on the
  // object being active.
  Probe* probe(const char* name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<Probe>() : nullptr;
  }
};

TEST_F(LifecycleTest, SceneObjectsAwakeAfterAllExistAndStartBeforeFirstUpdate) {
  loadScene(R"({"objects": [
    {"name": "a", "components": [{"type": "Probe", "other": "b"}]},
    {"name": "b", "components": [{"type": "Probe"}]}
  ]})");
  // Awake of "a" can already see "b" (the reference resolved before any hook ran).
  EXPECT_THAT(g_events, ElementsAre("a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "a:OnLevelWasLoaded",
                                    "b:OnLevelWasLoaded"));
  EXPECT_EQ(probe("a")->other.get(), GameObject::Find("b"));
  g_events.clear();
  // Start is held back until the first frame and runs before that frame's Update, which is why
  // updates is already 1 afterwards.
  frames(1);
  EXPECT_THAT(g_events, ElementsAre("a:Start", "b:Start"));
  EXPECT_EQ(probe("a")->updates, 1);
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivationForAwakeAndStart) {
  loadScene(R"({"objects": [{"name": "hidden", "active": false, "components": [{"type": "Probe"}]}]})");
  EXPECT_TRUE(g_events.empty());
  frames(3);
  EXPECT_TRUE(g_events.empty());
  // Find cannot return an inactive object, so it is taken straight from the world's list, where it
  // is the only one.
  GameObject* go = state().core.world.objects().front();
  EXPECT_EQ(GameObject::Find("hidden"), nullptr) << "find by name sees active objects only";
  go->SetActive(true);
  EXPECT_THAT(g_events, ElementsAre("hidden:Awake", "hidden:OnEnable"));
  frames(1);
  EXPECT_THAT(g_events, ElementsAre("hidden:Awake", "hidden:OnEnable", "hidden:Start"));
  EXPECT_EQ(go->GetComponent<Probe>()->updates, 1);
  g_events.clear();
  // Switching off and on again repeats only OnDisable and OnEnable; Awake belongs to the first
  // activation.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_THAT(g_events, ElementsAre("hidden:OnDisable", "hidden:OnEnable"));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildren) {
  loadScene(
      R"({"objects": [{"name": "p", "children": [{"name": "c", "components": [{"type": "Probe"}]}]}]})");
  g_events.clear();
  GameObject* p = GameObject::Find("p");
  GameObject* c = GameObject::Find("p/c");
  ASSERT_TRUE(c);
  p->SetActive(false);
  EXPECT_FALSE(c->activeInHierarchy());
  // The child's own flag is untouched by its parent, so activating the parent is enough to bring
  // the child back.
  EXPECT_TRUE(c->activeSelf());
  EXPECT_EQ(GameObject::Find("c"), nullptr);
  p->SetActive(true);
  EXPECT_THAT(g_events, ElementsAre("c:OnDisable", "c:OnEnable"));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndHandlesGoNull) {
  loadScene(R"({"objects": [{"name": "x", "components": [{"type": "Probe"}]}]})");
  frames(1);
  Ref<GameObject> ref = GameObject::Find("x");
  // The component gets a reference of its own, to show that destroying the object also turns
  // references to its components null.
  Ref<Probe> pref = ref->GetComponent<Probe>();
  Destroy(ref.get());
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  EXPECT_EQ(GameObject::Find("x"), nullptr) << "but no longer found";
  frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(pref);
  EXPECT_THAT(g_events, ::testing::Contains("x:OnDestroy"));
}

TEST_F(LifecycleTest, TimedCallsRunOnGameTimeAndDieWithTheirComponent) {
  loadScene(R"({"objects": [{"name": "t", "components": [{"type": "Probe"}]}]})");
  Probe* p = probe("t");
  p->Invoke("ping", 0.5f);
  p->InvokeRepeating("add", 0.1f, 0.1f);  // add(int) with no argument does not fit: warns, calls nothing
  EXPECT_TRUE(p->IsInvoking("ping"));
  // 0.45 s is short of the 0.5 s delay; the next 0.1 s takes the total to 0.55 s and the call runs
  // once.
  advance(0.45);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "t:ping"), 0);
  advance(0.1);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "t:ping"), 1);
  EXPECT_FALSE(p->IsInvoking("ping"));
  p->CancelInvoke();
  // Due after 0.2 s, but the object is destroyed before time moves on. The count therefore has to
  // stay at 1 through the following 0.5 s, and p must not be used any more.
  p->Invoke("ping", 0.2f);
  Destroy(p->gameObject());
  advance(0.5);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "t:ping"), 1) << "dropped with the component";
}

TEST_F(LifecycleTest, TimeScaleZeroStopsGameTimeCallsAndRoutinesButNotUpdateOrGui) {
  loadScene(R"({"objects": [{"name": "t", "components": [{"type": "Probe"}]}]})");
  frames(1);
  Probe* p = probe("t");
  p->Invoke("ping", 0.1f);
  p->StartCoroutine(p->steps());
  Time::setTimeScale(0);
  float before = Time::time();
  int updates = p->updates, guis = p->guis;
  // advance() counts real time: 2 s at 1/60 s a frame is 120 frames, even though game time stands
  // still. Update and OnGUI therefore run 120 times each, with a deltaTime of 0.
  advance(2.0);
  EXPECT_EQ(Time::time(), before);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_GT(Time::unscaledTime(), 2.0f);
  EXPECT_EQ(p->updates, updates + 120);
  EXPECT_EQ(p->guis, guis + 120);
  EXPECT_THAT(g_events, ::testing::Not(::testing::Contains("t:ping")));
  EXPECT_THAT(g_events, ::testing::Not(::testing::Contains("t:step2")));
  Time::setTimeScale(1);
  // 0.3 s is 18 frames, enough for the call after 0.1 s, the routine's 0.25 s wait and the one
  // further frame before "step3". Both continue with their full delay because none of it passed
  // during the pause.
  advance(0.3);
  EXPECT_THAT(g_events, ::testing::IsSupersetOf({"t:ping", "t:step2", "t:step3"}));
}

TEST_F(LifecycleTest, RoutineRunsToFirstWaitAtOnceAndFifteenFramesMakeAQuarterSecond) {
  loadScene(R"({"objects": [{"name": "r", "components": [{"type": "Probe"}]}]})");
  frames(1);
  Probe* p = probe("r");
  g_events.clear();
  p->StartCoroutine("steps");
  EXPECT_THAT(g_events, ElementsAre("r:step1"));
  // 14 frames make about 0.233 s, just short of the 0.25 s wait.
  frames(14);
  EXPECT_THAT(g_events, ElementsAre("r:step1"));
  frames(1);  // 15 × 1/60 s = 0.25 s
  EXPECT_THAT(g_events, ElementsAre("r:step1", "r:step2"));
  frames(1);
  EXPECT_THAT(g_events, ElementsAre("r:step1", "r:step2", "r:step3"));
  EXPECT_EQ(RunningCoroutines(p), 0);
}

TEST_F(LifecycleTest, WaitUntilResumesOnceTheOperationIsDoneAndFreesItsFrame) {
  loadScene(R"({"objects": [{"name": "w", "components": [{"type": "Probe"}]}]})");
  frames(1);
  Probe* p = probe("w");
  p->StartCoroutine(p->waitOnLocal());
  frames(3);
  EXPECT_THAT(g_events, ::testing::Not(::testing::Contains("w:waited")));
  auto op = p->opSeen.lock();
  ASSERT_TRUE(op);
  op->finished = true;
  // The test's own shared pointer has to be dropped, or the operation would stay alive and the
  // expired() check at the end would fail.
  op.reset();
  frames(1);
  EXPECT_THAT(g_events, ::testing::Contains("w:waited"));
  EXPECT_TRUE(p->opSeen.expired()) << "the routine's frame and what it waited on are freed when it ends";
}

TEST_F(LifecycleTest, RoutinesAreIndependentAndStopWithTheirComponent) {
  loadScene(R"({"objects": [{"name": "r", "components": [{"type": "Probe"}]}]})");
  Probe* p = probe("r");
  p->StartCoroutine(p->steps());
  frames(5);
  p->StartCoroutine(p->steps());
  EXPECT_EQ(RunningCoroutines(p), 2);
  // The first routine is now at 5 + 10 = 15 frames and has passed its wait, while the second is at
  // 10 and has not.
  frames(10);  // first reaches 0.25 s, second has 10 frames to go
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "r:step2"), 1);
  Destroy(p);
  // Twenty more frames would carry the second routine well past its wait, so an unchanged count
  // shows that it ended with the component.
  frames(20);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "r:step2"), 1);
}

TEST_F(LifecycleTest, SendMessageReachesEveryReceiverAndConvertsArguments) {
  loadScene(
      R"({"objects": [{"name": "m", "components": [{"type": "Probe"}, {"type": "Probe"}, {"type": "Inert"}]}]})");
  GameObject* go = GameObject::Find("m");
  go->SendMessage("add", Value(3));
  go->SendMessage("nobody-has-this");  // no receiver: no error
  // Each Probe holds 3 and not 6, so the message reached both of them exactly once.
  for (Probe* p : go->GetComponents<Probe>()) EXPECT_EQ(p->counter, 3);
  EXPECT_FALSE(logged("nobody-has-this"));
  // Text that is not a number cannot become an int; the mismatch is reported in the log and not to
  // the caller.
  go->SendMessage("add", Value("three"));
  EXPECT_TRUE(logged("does not take that argument"));
}

TEST_F(LifecycleTest, HooksAreOnlyListedForTypesThatDefineThem) {
  const TypeInfo* inert = state().core.types.find("Inert");
  const TypeInfo* probe = state().core.types.find("Probe");
  ASSERT_TRUE(inert && probe);
  // hooks is a set of bits, one for each hook the type overrides. Probe defines Update but neither
  // FixedUpdate nor LateUpdate, so only the first of those bits is set.
  EXPECT_EQ(inert->hooks, 0u);
  EXPECT_TRUE(probe->hooks & HookUpdate);
  EXPECT_FALSE(probe->hooks & HookFixedUpdate);
  EXPECT_FALSE(probe->hooks & HookLateUpdate);
}

TEST_F(LifecycleTest, SceneLoadIsDeferredKeepsSurvivorsAndDropsPendingCalls) {
  loadScene(R"({"objects": [
    {"name": "stay", "dontDestroyOnLoad": true, "components": [{"type": "Probe"}]},
    {"name": "go", "components": [{"type": "Probe"}]}
  ]})",
            "first");
  frames(1);
  Probe* leaving = probe("go");
  // Due after 0.05 s, which is three frames. Only one frame runs before the second scene is
  // loaded, so the call is still pending when its object goes.
  leaving->Invoke("ping", 0.05f);
  g_events.clear();
  // A scene that is not in the list fails to load and keeps the current one.
  SceneManager::LoadScene("NoSuchScene");
  EXPECT_NE(GameObject::Find("go"), nullptr);
  // LoadScene only files a request, so the failure shows up in the log during this frame.
  frames(1);
  EXPECT_TRUE(logged("no scene \"NoSuchScene\""));
  EXPECT_NE(GameObject::Find("go"), nullptr);
  // Unlike LoadScene, this loads before it returns, so the objects can be checked without running
  // a frame.
  auto r = SceneManager::LoadSceneFromString(
      R"({"objects": [{"name": "new", "components": [{"type": "Probe"}]}]})", "second");
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(GameObject::Find("go"), nullptr);
  EXPECT_NE(GameObject::Find("stay"), nullptr);
  EXPECT_NE(GameObject::Find("new"), nullptr);
  EXPECT_THAT(g_events,
              ::testing::IsSupersetOf({"go:OnDestroy", "stay:OnLevelWasLoaded", "new:OnLevelWasLoaded"}));
  // Runs well past the 0.05 s at which the dropped call would have come due.
  advance(0.2);
  EXPECT_THAT(g_events, ::testing::Not(::testing::Contains("go:ping")));
}

TEST_F(LifecycleTest, AnUnloadFreesEverythingAtOnceYetEachRootSeesTheEarlierOnesDead) {
  // Roots die in creation order; "b" and "c" point at objects that die before them.
  loadScene(R"({"objects": [
    {"name": "a", "components": [{"type": "Probe"}],
     "children": [{"name": "kid", "components": [{"type": "Probe", "other": "c"}]}]},
    {"name": "b", "components": [{"type": "Probe", "other": "a"}]},
    {"name": "c", "components": [{"type": "Probe", "other": "a/kid"}]}
  ]})",
            "first");
  frames(1);
  // Valid only until the unload. The operation and object "b" are watched through op and gone
  // because those can still be asked once their targets are dead.
  Probe* a = probe("a");
  a->Invoke("ping", 0.05f);
  a->StartCoroutine(a->waitOnLocal());
  std::weak_ptr<Probe::Operation> op = a->opSeen;
  Ref<GameObject> gone(GameObject::Find("b"));
  ASSERT_FALSE(op.expired());
  Time::setTimeScale(0);  // routines and calls go with their objects even while paused
  ASSERT_TRUE(SceneManager::LoadSceneFromString(R"({"objects": []})", "empty").ok());
  // "a" goes first together with its child, whose target "c" is still there. "b" then finds "a"
  // dead, and "c" finds "a/kid" dead, although all of this happens within one load.
  EXPECT_THAT(g_otherAtDestroy, ElementsAre("kid:alive", "b:null", "c:null"));
  EXPECT_TRUE(op.expired()) << "the routine frame is freed by the unload";
  EXPECT_FALSE(gone);
  EXPECT_TRUE(state().core.world.objects().empty());
  // Game time has to run again here, since a pending call could not fire while paused and the
  // check would prove nothing.
  Time::setTimeScale(1);
  advance(0.2);
  EXPECT_THAT(g_events, ::testing::Not(::testing::Contains("a:ping")));
}

// Only a part of the message is compared, so the file name and other text may surround it.
struct BadScene {
  const char* json;
  const char* expected;  // substring of the error
};

TEST_F(LifecycleTest, SceneErrorsNameFileObjectAndFieldAndLoadNothing) {
  // Each case breaks one thing: the syntax, a type, a field name, a value's kind or range, or a
  // reference. Names not known are errors and not skipped, so the misspelt "sped" is reported.
  // Nested objects are named by path, as in "a/b", and list elements count from 0, so the "x" in
  // [1, "x"] is numbers[1].
  const BadScene cases[] = {
      {R"({"objects": [ {"name": "a", )", "bad JSON"},
      {R"({"objects": [{"name": "a", "components": [{"type": "Nope"}]}]})",
       "object a: unknown component type \"Nope\""},
      {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "sped": 1}]}]})",
       "object a: Probe.sped: unknown field"},
      {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "speed": "fast"}]}]})",
       "object a: Probe.speed: expected a number, got a string"},
      {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "counter": 1.5}]}]})",
       "Probe.counter: expected an integer"},
      {R"({"objects": [{"name": "a", "children": [{"name": "b", "components": [{"type": "Probe", "other": "ghost"}]}]}]})",
       "object a/b: Probe.other: no object \"ghost\""},
      {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "target": "a", "offset": [1, 2]}]}]})",
       "Probe.offset: expected [x, y, z]"},
      {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "numbers": [1, "x"]}]}]})",
       "Probe.numbers[1]: expected an integer"},
      {R"({"objects": [{"name": "a", "colour": 1}]})", "object a: colour: unknown key"},
      {R"({"objects": [{"name": "a", "layer": "Nowhere"}]})", "object a: layer"},
      {R"({"objects": [{"name": "a", "components": [{"type": "Rigidbody", "mass": 0}]}]})",
       "object a: Rigidbody: field \"mass\""},
      {R"({"objects": [{"name": "a", "components": [{"type": "ScreenImage", "texture": "no/such/picture"}]}]})",
       "ScreenImage.texture: no texture \"no/such/picture\""},
  };
  for (const BadScene& c : cases) {
    // Taken anew for each case, so an object left behind is blamed on the scene that left it.
    size_t before = state().core.world.objects().size();
    auto r = SceneManager::LoadSceneFromString(c.json, "scenes/bad.json");
    ASSERT_FALSE(r.ok()) << c.json;
    EXPECT_THAT(r.error(), ::testing::HasSubstr("scenes/bad.json")) << r.error();
    EXPECT_THAT(r.error(), ::testing::HasSubstr(c.expected)) << r.error();
    EXPECT_EQ(state().core.world.objects().size(), before) << "nothing half-loaded: " << c.json;
  }
  EXPECT_TRUE(g_events.empty()) << "no hook ran for a scene that failed";
}

TEST_F(LifecycleTest, FieldsFromSceneAndDefaultsFromInitialisers) {
  // "target" names the object itself. Because the field is a reference to a Transform, the loader
  // stores that object's Transform and not the object.
  loadScene(R"({"objects": [{"name": "a", "position": [1, 2, 3], "components": [
      {"type": "Probe", "counter": 4, "label": "hi", "target": "a", "numbers": [5, 6]}]}]})");
  Probe* p = probe("a");
  EXPECT_EQ(p->counter, 4);
  EXPECT_EQ(p->speed, 2.5f) << "unset field keeps its initialiser";
  EXPECT_EQ(p->label, "hi");
  EXPECT_EQ(p->target.get(), p->transform());
  EXPECT_EQ(p->numbers, (std::vector<int>{5, 6}));
  EXPECT_FALSE(p->other) << "unset reference is null";
  EXPECT_EQ(p->transform()->position(), Vector3(1, 2, 3));
}

TEST_F(LifecycleTest, AddComponentAtRunTimeAwakesAtOnceAndStartsBeforeUpdate) {
  GameObject* go = GameObject::Create("made");
  g_events.clear();
  // Awake and OnEnable run inside this call, before the pointer is returned, so values set on p
  // afterwards come too late for them but in time for Start.
  Probe* p = go->AddComponent<Probe>();
  EXPECT_THAT(g_events, ElementsAre("made:Awake", "made:OnEnable"));
  // A component added by its C++ type carries the same type record as the one registered under the
  // name "Probe".
  EXPECT_EQ(p->type(), state().core.types.find("Probe"));
  frames(1);
  EXPECT_THAT(g_events, ElementsAre("made:Awake", "made:OnEnable", "made:Start"));
  // An unknown type name gives null and a log entry, so code that adds components by name has to
  // check the result.
  EXPECT_EQ(go->AddComponent("NoSuchType"), nullptr);
  EXPECT_TRUE(logged("unknown component type \"NoSuchType\""));
}

}  // namespace
