// The order in which components hear about their life, and how activation cascades.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

// Records every life-cycle call as "name:Call".
class Probe : public engine::Component {
  ENGINE_COMPONENT(Probe)
 public:
  // A probe made this way has no log, so Record drops its calls.
  Probe() = default;
  // The log is borrowed and written to until the component is destroyed, so it must live longer
  // than the probe.
  Probe(std::vector<std::string>* log, std::string tag) : log_(log), tag_(std::move(tag)) {}

  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void Start() override { Record("Start"); }
  void Update() override { Record("Update"); }
  void LateUpdate() override { Record("LateUpdate"); }
  void OnDisable() override { Record("OnDisable"); }
  void OnDestroy() override { Record("OnDestroy"); }
  void OnApplicationQuit() override { Record("Quit"); }
  // One callback serves both directions; the two names let a test tell them apart.
  void OnApplicationPause(bool paused) override { Record(paused ? "Pause" : "Resume"); }

 private:
  void Record(const char* what) {
    if (log_) log_->push_back(tag_ + ":" + what);
  }
  std::vector<std::string>* log_ = nullptr;
  std::string tag_;
};

using Calls = std::vector<std::string>;

TEST(LifeCycle, RunsInEngineOrder) {
  Calls calls;  // outlives the engine, which still reports teardown calls
  engine::Engine e;
  auto* object = engine::GameObject::Create("Probe");
  // The arguments go to the constructor, so the log is in place before Awake, which already runs
  // inside AddComponent.
  object->AddComponent<Probe>(&calls, "p");
  // The first frame runs Start ahead of Update; the second frame has only Update and LateUpdate.
  e.Step();
  e.Step();
  // Switching off first puts OnDisable here, so the destruction in the next Step adds OnDestroy
  // alone, and that Step brings no further Update.
  object->SetActive(false);
  engine::Destroy(object);
  e.Step();
  EXPECT_EQ(calls, (Calls{"p:Awake", "p:OnEnable", "p:Start", "p:Update", "p:LateUpdate", "p:Update", "p:LateUpdate",
                          "p:OnDisable", "p:OnDestroy"}));
}

TEST(LifeCycle, EnableRunsOnEveryActivationAwakeOnlyOnce) {
  Calls calls;  // outlives the engine, which still reports teardown calls
  engine::Engine e;
  auto* object = engine::GameObject::Create("Probe");
  object->AddComponent<Probe>(&calls, "p");
  object->SetActive(false);
  object->SetActive(true);
  object->SetActive(false);
  // No Step is taken, so these calls come straight from AddComponent and SetActive. Start is
  // missing because it waits for a frame.
  EXPECT_EQ(calls, (Calls{"p:Awake", "p:OnEnable", "p:OnDisable", "p:OnEnable", "p:OnDisable"}));
}

TEST(LifeCycle, ActivationCascadesThroughTheHierarchy) {
  Calls calls;  // outlives the engine, which still reports teardown calls
  engine::Engine e;
  auto* root = engine::GameObject::Create("Root");
  auto* child = engine::GameObject::Create("Child", root);
  auto* grandChild = engine::GameObject::Create("GrandChild", child);
  // The root goes inactive before the probes are added, so their Awake is put off even though the
  // child objects are active themselves.
  root->SetActive(false);
  child->AddComponent<Probe>(&calls, "child");
  grandChild->AddComponent<Probe>(&calls, "grand");
  EXPECT_TRUE(calls.empty()) << "nothing wakes under an inactive parent";

  root->SetActive(true);
  // An object's components hear of both calls before those of its children do, and the Awake that
  // was put off runs now.
  EXPECT_EQ(calls, (Calls{"child:Awake", "child:OnEnable", "grand:Awake", "grand:OnEnable"}));
  EXPECT_TRUE(grandChild->activeInHierarchy());

  calls.clear();
  child->SetActive(false);
  EXPECT_EQ(calls, (Calls{"child:OnDisable", "grand:OnDisable"}));
  // activeSelf is the object's own switch and is left alone by its parents; activeInHierarchy also
  // needs every parent to be active.
  EXPECT_TRUE(grandChild->activeSelf());
  EXPECT_FALSE(grandChild->activeInHierarchy());

  calls.clear();
  // The child was switched off itself just above, so turning the root off and on changes nothing
  // for it or for what lies below it.
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_TRUE(calls.empty()) << "an object inactive itself stays quiet when a parent comes back";
}

TEST(LifeCycle, DisabledComponentIsNotTicked) {
  Calls calls;  // outlives the engine, which still reports teardown calls
  engine::Engine e;
  auto* object = engine::GameObject::Create("Probe");
  auto* probe = object->AddComponent<Probe>(&calls, "p");
  // This switches off the component, not its object. Awake and OnEnable have already run in
  // AddComponent, and OnDisable follows at once.
  probe->SetEnabled(false);
  e.Step();
  EXPECT_EQ(calls, (Calls{"p:Awake", "p:OnEnable", "p:OnDisable"}));
  probe->SetEnabled(true);
  e.Step();
  EXPECT_EQ(calls.back(), "p:LateUpdate");
  // Entries 0 to 2 are the ones checked above. Start comes only now, in the first frame in which
  // the component is enabled.
  EXPECT_EQ(calls[3], "p:OnEnable");
  EXPECT_EQ(calls[4], "p:Start");
}

TEST(LifeCycle, BuildScopeWiresBeforeAwake) {
  Calls calls;  // outlives the engine, which still reports teardown calls
  engine::Engine e;
  {
    // While this scope is open, Awake and OnEnable are held back, so that objects and their
    // references can be set up in any order. The closing brace lets them run, which is why the
    // calls are checked both inside and after it.
    engine::Scene::BuildScope build(e.scene());
    auto* object = engine::GameObject::Create("Probe");
    object->AddComponent<Probe>(&calls, "p");
    EXPECT_TRUE(calls.empty());
  }
  EXPECT_EQ(calls, (Calls{"p:Awake", "p:OnEnable"}));
}

TEST(LifeCycle, QuitAndPauseReachInactiveComponentsToo) {
  Calls calls;  // outlives the engine, which still reports teardown calls
  engine::Engine e;
  auto* hidden = engine::GameObject::Create("Hidden");
  hidden->SetActive(false);
  hidden->AddComponent<Probe>(&calls, "h");
  e.Pause(true);
  e.Pause(false);
  e.Quit();
  // The object was inactive before the probe was added, so there is no Awake or OnEnable here:
  // calls about the application do not depend on a component ever having woken.
  EXPECT_EQ(calls, (Calls{"h:Pause", "h:Resume", "h:Quit"}));
}

TEST(LifeCycle, DestroyWaitsForTheEndOfTheFrameImmediateDoesNot) {
  Calls calls;  // outlives the engine, which still reports teardown calls
  engine::Engine e;
  auto* a = engine::GameObject::Create("A");
  a->AddComponent<Probe>(&calls, "a");
  auto* b = engine::GameObject::Create("B");
  b->AddComponent<Probe>(&calls, "b");
  // The raw pointers a and b must not be used once their objects are gone; weak references can
  // still be asked.
  engine::Weak<engine::GameObject> weakA(a), weakB(b);

  engine::Destroy(a);
  EXPECT_TRUE(weakA) << "still there until the frame ends";
  engine::DestroyImmediate(b);
  EXPECT_FALSE(weakB);
  e.Step();
  EXPECT_FALSE(weakA);
  // Both were root objects, so the scene must have dropped them from its list as well as destroyed
  // them.
  EXPECT_EQ(e.scene().rootObjects().size(), 0u);
}

// Destroys another object in the middle of the Update pass, while the scene is still going through
// its components.
class Destroyer : public engine::Component {
  ENGINE_COMPONENT(Destroyer)
 public:
  engine::GameObject* victim = nullptr;
  void Update() override {
    engine::DestroyImmediate(victim);
    // Cleared because the object is gone and the pointer would dangle.
    victim = nullptr;
  }
};

TEST(LifeCycle, DestroyDuringUpdateIsSafe) {
  Calls calls;  // outlives the engine, which still reports teardown calls
  engine::Engine e;
  // Created before the victim so that its Update comes first in the frame.
  auto* killer = engine::GameObject::Create("Killer")->AddComponent<Destroyer>();
  auto* victim = engine::GameObject::Create("Victim");
  victim->AddComponent<Probe>(&calls, "v");
  killer->victim = victim;
  e.Step();
  // The victim's Start is there but its Update is not: Start ran before the killer's Update, and a
  // component destroyed during the pass must not be called later in it.
  EXPECT_EQ(calls, (Calls{"v:Awake", "v:OnEnable", "v:Start", "v:OnDisable", "v:OnDestroy"}));
}

TEST(LifeCycle, SceneLoadKeepsOnlyMarkedRoots) {
  engine::Engine e;
  auto* keep = engine::GameObject::Create("Keep");
  auto* child = engine::GameObject::Create("Child", keep);
  engine::GameObject::Create("Drop");
  // Only the root is marked; its child must survive the load along with it.
  engine::DontDestroyOnLoad(keep);
  e.scene().Load();
  ASSERT_EQ(e.scene().rootObjects().size(), 1u);
  EXPECT_EQ(e.scene().rootObjects()[0], keep);
  EXPECT_EQ(keep->child(0), child);
}

}  // namespace
