/*
 * Checks the game object tree, its component lookups and handles, and above all the order in which
 * components receive their life-cycle calls. A recording component appends a labelled entry to a
 * shared journal for each call; the tests act, run a frame and compare what was recorded since the
 * last look. Some calls come at once, such as Awake when a component is added to an active object,
 * and others within a frame, so where the journal is emptied is part of what a test states.
 */
#include "engine/game_object.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/log_capture.h"
#include "engine/runtime.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Journal = std::vector<std::string>;

// Writes "<label>.<call>" for every life-cycle call it receives.
class Recorder : public Component {
 public:
  // On an active object Awake runs inside AddComponent, before the caller has a pointer to set
  // anything on, so the hook for it must come in through the constructor.
  Recorder(Journal* journal, std::string label, std::function<void(Recorder&)> inAwake = {})
      : journal_(journal), label_(std::move(label)), inAwake_(std::move(inAwake)) {}
  // Runs once, in the next Update.
  std::function<void()> nextUpdate;

 protected:
  void Awake() override {
    Note("Awake");
    if (inAwake_) inAwake_(*this);
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    // The hook is emptied before it is called, so it runs once and may set a new one for the next
    // frame.
    if (auto once = std::exchange(nextUpdate, nullptr)) once();
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* call) { journal_->push_back(label_ + "." + call); }
  Journal* journal_;
  std::string label_;
  std::function<void(Recorder&)> inAwake_;
};

class GameObjectTest : public ::testing::Test {
 protected:
  // Taken and cleared: what happened since the last call.
  Journal Take() { return std::exchange(journal, {}); }
  void Frame() { runtime.RunFrame(1.0 / 60); }

  // Members are destroyed in reverse order, so the journal must stay declared above the runtime.
  Journal journal;  // outlives the runtime, whose teardown still records
  Runtime runtime;
};

TEST_F(GameObjectTest, ComponentOnActiveObjectRunsTheWholeLifeCycle) {
  GameObject* go = GameObject::Create("a");
  auto* c = go->AddComponent<Recorder>(&journal, "c");
  EXPECT_EQ(c->gameObject(), go);
  EXPECT_THAT(Take(), ElementsAre("c.Awake", "c.OnEnable"));
  Frame();
  EXPECT_THAT(Take(), ElementsAre("c.Start", "c.Update", "c.LateUpdate"));
  Frame();
  EXPECT_THAT(Take(), ElementsAre("c.Update", "c.LateUpdate"));
  // The frame between the two switches records no Update, as the component is disabled. OnEnable
  // comes from the second call itself, without waiting for a frame.
  c->SetEnabled(false);
  Frame();
  c->SetEnabled(true);
  EXPECT_THAT(Take(), ElementsAre("c.OnDisable", "c.OnEnable"));  // no second Start
  Object::Destroy(c);
  EXPECT_THAT(Take(), IsEmpty());
  Frame();
  // A destroyed component still takes part in the rest of the frame and is disabled and destroyed
  // at its end.
  EXPECT_THAT(Take(), ElementsAre("c.Update", "c.LateUpdate", "c.OnDisable", "c.OnDestroy"));
  EXPECT_THAT(go->Components(), IsEmpty());
}

// Ways a component starts out asleep, and what wakes it.
TEST_F(GameObjectTest, ComponentOnInactiveObjectWakesWhenItBecomesActive) {
  struct Case {
    const char* name;
    std::function<GameObject*()> makeHost;  // an object inactive in the hierarchy
    std::function<void(GameObject* host)> activate;
  };
  const Case cases[] = {
      {"inactive self",
       [] {
         auto* go = GameObject::Create("host");
         go->SetActive(false);
         return go;
       },
       [](GameObject* host) { host->SetActive(true); }},
      {"inactive parent",
       [] {
         auto* parent = GameObject::Create("parent");
         parent->SetActive(false);
         return GameObject::Create("host", parent);
       },
       [](GameObject* host) { host->Parent()->SetActive(true); }},
      {"moved out of an inactive parent",
       [] {
         auto* parent = GameObject::Create("parent");
         parent->SetActive(false);
         return GameObject::Create("host", parent);
       },
       [](GameObject* host) { host->SetParent(nullptr); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* host = c.makeHost();
    host->AddComponent<Recorder>(&journal, "c");
    auto* disabled = host->AddComponent<Recorder>(&journal, "d");
    // Switched off while still asleep, so this gives no OnDisable: a component that was never
    // enabled has nothing to undo.
    disabled->SetEnabled(false);
    Frame();
    EXPECT_THAT(Take(), IsEmpty());
    c.activate(host);
    // Awake also for the disabled component; OnEnable only for the enabled one.
    EXPECT_THAT(Take(), ElementsAre("c.Awake", "c.OnEnable", "d.Awake"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("c.Start", "c.Update", "c.LateUpdate"));
    disabled->SetEnabled(true);
    Frame();
    // OnEnable comes at once and Start with the next frame. Within a frame each phase finishes for
    // both components before the next begins.
    EXPECT_THAT(Take(), ElementsAre("d.OnEnable", "d.Start", "c.Update", "d.Update", "c.LateUpdate", "d.LateUpdate"));
    // Switching off the root covers the case where the host is still a child of another object; in
    // the other two the host is its own root.
    host->Root()->SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("c.OnDisable", "d.OnDisable"));
    Object::Destroy(host->Root());
    Frame();
    EXPECT_THAT(Take(), ElementsAre("c.OnDestroy", "d.OnDestroy"));
  }
}

TEST_F(GameObjectTest, ComponentAddedDuringUpdateStartsNextFrame) {
  GameObject* go = GameObject::Create("a");
  auto* spawner = go->AddComponent<Recorder>(&journal, "s");
  spawner->nextUpdate = [&, go] {
    go->AddComponent<Recorder>(&journal, "n");
  };
  Frame();
  // The new component wakes inside the spawner's Update, but its Start, Update and LateUpdate wait
  // for the next frame; even the LateUpdate of this frame passes it by.
  EXPECT_THAT(Take(), ElementsAre("s.Awake", "s.OnEnable", "s.Start", "s.Update", "n.Awake", "n.OnEnable",
                                  "s.LateUpdate"));
  Frame();
  EXPECT_THAT(Take(), ElementsAre("n.Start", "s.Update", "n.Update", "s.LateUpdate", "n.LateUpdate"));
}

TEST_F(GameObjectTest, StartWaitsUntilTheComponentIsEnabled) {
  GameObject* go = GameObject::Create("a");
  auto* c = go->AddComponent<Recorder>(&journal, "c");
  c->SetEnabled(false);
  Frame();
  Frame();
  // Disabled before the first frame, so two frames pass without a Start; it is still owed and
  // follows the next OnEnable.
  EXPECT_THAT(Take(), ElementsAre("c.Awake", "c.OnEnable", "c.OnDisable"));
  c->SetEnabled(true);
  Frame();
  EXPECT_THAT(Take(), ElementsAre("c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"));
}

TEST_F(GameObjectTest, DestroyIsDeferredAndTakesTheChildren) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent);
  GameObject* sleeper = GameObject::Create("sleeper", child);
  sleeper->SetActive(false);
  parent->AddComponent<Recorder>(&journal, "p");
  child->AddComponent<Recorder>(&journal, "c");
  // Added to an inactive object, it never wakes, and so it gets neither OnDisable nor OnDestroy
  // when the branch goes; its label would show up in the journal otherwise.
  sleeper->AddComponent<Recorder>(&journal, "never-awake");
  GameObject* other = GameObject::Create("other");
  auto* killer = other->AddComponent<Recorder>(&journal, "k");
  Frame();
  Take();

  Handle<GameObject> parentHandle = parent;
  Handle<Recorder> childComponent = child->GetComponent<Recorder>();
  Handle<GameObject> sleeperHandle = sleeper;
  killer->nextUpdate = [&] {
    Object::Destroy(parentHandle.Get());
    Object::Destroy(parentHandle.Get());  // a repeat is ignored
    // Still there for the rest of the frame, marked.
    EXPECT_TRUE(parentHandle);
    EXPECT_TRUE(parentHandle.IsDestroyPending());
    EXPECT_TRUE(parentHandle->IsDestroyPending());
    // The mark sits on the object passed to Destroy; the child's component goes with the branch
    // without being marked itself.
    EXPECT_FALSE(childComponent.IsDestroyPending());
  };
  Frame();
  // Both objects of the branch finish the frame, then the whole branch is disabled before the
  // first OnDestroy.
  EXPECT_THAT(Take(), ElementsAre("p.Update", "c.Update", "k.Update", "p.LateUpdate", "c.LateUpdate",
                                  "k.LateUpdate", "p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"));
  EXPECT_FALSE(parentHandle);
  EXPECT_FALSE(childComponent);
  EXPECT_FALSE(sleeperHandle);
  EXPECT_EQ(parentHandle.Get(), nullptr);
  // A handle whose target is gone answers no instead of reporting the destroy that freed it.
  EXPECT_FALSE(parentHandle.IsDestroyPending());
  EXPECT_EQ(GameObject::Find("child"), nullptr);
  EXPECT_NE(GameObject::Find("other"), nullptr);
}

TEST_F(GameObjectTest, AComponentDestroyedInItsAwakeGoesNoFurther) {
  struct Case {
    const char* name;
    std::function<void(Recorder&)> destroy;
  };
  const Case cases[] = {
      {"itself", [](Recorder& self) { Object::Destroy(&self); }},
      {"its object", [](Recorder& self) { Object::Destroy(self.gameObject()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = GameObject::Create("host");
    // Destroy is called here while AddComponent is still running. The returned pointer is still
    // good because freeing waits for the end of the frame.
    Handle<Recorder> doomed = go->AddComponent<Recorder>(&journal, "d", c.destroy);
    EXPECT_TRUE(doomed.IsDestroyPending() || go->IsDestroyPending());
    EXPECT_FALSE(doomed->IsActiveAndEnabled());
    Frame();
    EXPECT_FALSE(doomed);
    // Awake ran, so OnDestroy is owed; the component was never enabled, so OnEnable, Start and
    // OnDisable do not appear.
    EXPECT_THAT(Take(), ElementsAre("d.Awake", "d.OnDestroy"));
  }
}

TEST_F(GameObjectTest, DestroyingAComponentThatIsOnNoObjectIsRefused) {
  LogCapture log;
  // Owned by this function and not by a game object, so the engine must not take over its
  // destruction.
  Recorder loose(&journal, "loose");
  Object::Destroy(&loose);
  EXPECT_TRUE(log.Contains(LogType::Error, "not on a game object"));
  EXPECT_FALSE(loose.IsDestroyPending());
  Frame();
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(GameObjectTest, DestroyFromOnDestroyHappensInTheSameFrame) {
  struct DestroysOnDestroy : Component {
    GameObject* next = nullptr;
    void OnDestroy() override { Object::Destroy(next); }
  };
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  a->AddComponent<Recorder>(&journal, "a");
  a->AddComponent<DestroysOnDestroy>()->next = b;
  b->AddComponent<Recorder>(&journal, "b");
  Handle<GameObject> bHandle = b;
  Take();
  // Object a is destroyed before its first frame, yet both objects still start and update in it.
  // The OnDestroy on a asks for b, whose own OnDisable and OnDestroy follow at the end of the same
  // frame.
  Object::Destroy(a);
  Frame();
  EXPECT_FALSE(bHandle);
  EXPECT_THAT(Take(), ElementsAre("a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate",
                                  "a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy"));
}

struct Shape : Component {};
struct Circle : Shape {};
struct Square : Shape {};
// An interface that is not itself a component.
struct Clickable {
  virtual ~Clickable() = default;
};
// Component and Clickable are unrelated bases, so a search for Clickable has to cross from one to
// the other, which dynamic_cast does at run time.
struct Button : Component, Clickable {};

TEST_F(GameObjectTest, ComponentLookups) {
  // root [Circle, Square] -> hidden (inactive) [Button] -> leaf [Square]
  //                       -> shown [Circle, Button]
  GameObject* root = GameObject::Create("root");
  auto* rootCircle = root->AddComponent<Circle>();
  auto* rootSquare = root->AddComponent<Square>();
  GameObject* hidden = GameObject::Create("hidden", root);
  hidden->SetActive(false);
  auto* hiddenButton = hidden->AddComponent<Button>();
  // The leaf keeps its own active flag, but hidden above it makes it inactive in the hierarchy, so
  // the searches that skip inactive objects pass it by.
  GameObject* leaf = GameObject::Create("leaf", hidden);
  auto* leafSquare = leaf->AddComponent<Square>();
  GameObject* shown = GameObject::Create("shown", root);
  auto* shownCircle = shown->AddComponent<Circle>();
  auto* shownButton = shown->AddComponent<Button>();

  // Both components are shapes; the one added first wins.
  EXPECT_EQ(root->GetComponent<Shape>(), rootCircle);
  EXPECT_EQ(root->GetComponent<Square>(), rootSquare);
  EXPECT_EQ(root->GetComponent<Button>(), nullptr);
  EXPECT_THAT(root->GetComponents<Shape>(), ElementsAre(rootCircle, rootSquare));
  EXPECT_EQ(shown->GetComponent<Clickable>(), shownButton);
  EXPECT_EQ(shownButton->GetComponent<Circle>(), shownCircle);

  EXPECT_EQ(root->GetComponentInChildren<Circle>(), rootCircle);  // self first
  EXPECT_EQ(root->GetComponentInChildren<Button>(), shownButton);  // skips the inactive branch
  EXPECT_EQ(root->GetComponentInChildren<Button>(true), hiddenButton);  // depth first
  EXPECT_EQ(hidden->GetComponentInChildren<Square>(), nullptr);
  EXPECT_EQ(hidden->GetComponentInChildren<Square>(true), leafSquare);
  EXPECT_EQ(root->GetComponentInChildren<Clickable>(), shownButton);

  EXPECT_EQ(shown->GetComponentInParent<Circle>(), shownCircle);  // self first
  EXPECT_EQ(shown->GetComponentInParent<Square>(), rootSquare);
  EXPECT_EQ(leaf->GetComponentInParent<Shape>(), rootCircle);  // inactive self and parent skipped
  EXPECT_EQ(leaf->GetComponentInParent<Shape>(true), leafSquare);
  EXPECT_EQ(leaf->GetComponentInParent<Button>(true), hiddenButton);

  EXPECT_EQ(Object::FindObjectOfType<Button>(), shownButton);
  EXPECT_EQ(GameObject::Find("leaf"), nullptr);
  EXPECT_EQ(GameObject::Find("shown"), shown);
}

TEST_F(GameObjectTest, HandlesReachInterfacesAndUpcasts) {
  GameObject* go = GameObject::Create("a");
  auto* button = go->AddComponent<Button>();
  Handle<Clickable> clickable = static_cast<Clickable*>(button);
  Handle<Component> component = Handle<Button>(button);
  Handle<Button> copy = button;
  // The comparison converts button to Clickable*, so it holds even if that base lies at another
  // address than the Component part.
  EXPECT_EQ(clickable.Get(), button);
  EXPECT_EQ(component.Get(), button);
  EXPECT_TRUE(copy == Handle<Button>(button));
  EXPECT_FALSE(Handle<Button>());
  EXPECT_TRUE(copy != nullptr);
  Object::Destroy(go);
  Frame();
  EXPECT_FALSE(clickable);
  EXPECT_FALSE(component);
  EXPECT_TRUE(copy == nullptr);
  EXPECT_TRUE(copy == Handle<Button>(copy));  // identity survives
}

TEST_F(GameObjectTest, HierarchyKeepsSiblingOrder) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  GameObject* c1 = GameObject::Create("c1", a);
  GameObject* c2 = GameObject::Create("c2", a);
  GameObject* c3 = GameObject::Create("c3", a);
  EXPECT_THAT(a->Children(), ElementsAre(c1, c2, c3));
  c1->SetSiblingIndex(2);
  EXPECT_THAT(a->Children(), ElementsAre(c2, c3, c1));
  c1->SetSiblingIndex(0);
  EXPECT_EQ(c3->GetSiblingIndex(), 2u);
  // SetParent appends, so the order under b is the order of the calls, not the order under a.
  c2->SetParent(b);
  c1->SetParent(b);
  EXPECT_THAT(b->Children(), ElementsAre(c2, c1));
  EXPECT_THAT(a->Children(), ElementsAre(c3));
  EXPECT_EQ(c1->Parent(), b);
  EXPECT_EQ(c1->GetScene(), a->GetScene());

  b->SetParent(c1);  // under its own child: refused
  EXPECT_EQ(b->Parent(), nullptr);
  c1->SetParent(nullptr);
  EXPECT_EQ(c1->Parent(), nullptr);
  EXPECT_EQ(c1->GetSiblingIndex(), 2u);  // the last root: after a and b
}

}  // namespace
}  // namespace engine
