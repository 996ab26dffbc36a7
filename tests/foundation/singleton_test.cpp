/*
 * Tests two kinds of single shared object: a plain one made on first use, and one that lives as a
 * component in the engine's scene. The plain case counts constructions and initialisations in
 * class-wide counters. The scene cases call Instance with a template registered, with nothing
 * prepared, with a component already placed, after a quit, after destruction and from inside
 * Awake, then examine what comes back. Class-wide state outlives a test, so the scene types are
 * kept apart, and the one type used twice checks that a lost instance is replaced.
 */
#include "foundation/Singleton.h"

#include <gtest/gtest.h>

#include "foundation/SceneSingleton.h"
#include "support/game_test.h"

namespace {

// --- plain singleton ---

class Counted : public Vantrel::Singleton<Counted> {
 public:
  static inline int constructed = 0;
  static inline int initialized = 0;
  // Compared with the final pointer afterwards: equality shows that the object was already
  // reachable through Instance while Initialize was still running.
  static inline Counted* seenInInitialize = nullptr;
  Counted() { ++constructed; }
  void Initialize() override {
    Singleton::Initialize();
    ++initialized;
    seenInInitialize = Instance();  // reads the object being initialised, makes no second
  }
};

TEST(Singleton, MadeOnceAndInitialisedOnce) {
  Counted* first = Counted::Instance();
  EXPECT_EQ(Counted::Instance(), first);
  EXPECT_EQ(Counted::constructed, 1);
  EXPECT_EQ(Counted::initialized, 1);
  EXPECT_EQ(Counted::seenInInitialize, first);
}

// --- scene singleton: each test uses its own type, since the statics live per type ---

class AlertView : public SceneSingleton<AlertView> {
  ENGINE_COMPONENT(AlertView)
 public:
  int marker = 0;
};
class EmptyAlert : public SceneSingleton<EmptyAlert> {
  ENGINE_COMPONENT(EmptyAlert)
};
class QuitAlert : public SceneSingleton<QuitAlert> {
  ENGINE_COMPONENT(QuitAlert)
};
class ReviveAlert : public SceneSingleton<ReviveAlert> {
  ENGINE_COMPONENT(ReviveAlert)
};
class FoundAlert : public SceneSingleton<FoundAlert> {
  ENGINE_COMPONENT(FoundAlert)
};
// Reads its own Instance while it is being made.
class EagerAlert : public SceneSingleton<EagerAlert> {
  ENGINE_COMPONENT(EagerAlert)
 public:
  EagerAlert* seenInAwake = nullptr;
  void Awake() override { seenInAwake = Instance(); }
};

using SceneSingletonTest = GameTest;

TEST_F(SceneSingletonTest, MadeFromTheTemplateNamedAfterTheType) {
  // The class default is 0, so reading 7 from the instance proves that it was copied from this
  // template and not made empty.
  engine.resources().CreateTemplate("AlertView")->AddComponent<AlertView>()->marker = 7;

  AlertView* view = AlertView::Instance();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->marker, 7);
  EXPECT_EQ(view->gameObject().name(), "(singleton) AlertView");
  EXPECT_TRUE(view->gameObject().persistent());
  EXPECT_EQ(AlertView::Instance(), view);
  EXPECT_EQ(engine.scene().FindObjectsOfType<AlertView>().size(), 1u);
}

TEST_F(SceneSingletonTest, MadeAsAnEmptyObjectWithoutTemplate) {
  EmptyAlert* view = EmptyAlert::Instance();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->gameObject().name(), "(singleton) EmptyAlert");
  EXPECT_TRUE(view->gameObject().persistent());
  EXPECT_EQ(view->gameObject().components().size(), 1u);
  EXPECT_EQ(view->gameObject().parent(), nullptr);
}

TEST_F(SceneSingletonTest, FoundInSceneKeepsItsNameAndIsNotMadePersistent) {
  engine::GameObject* panel = MakeObject("Canvas");
  // Placed before the active one under the same parent, so a search that took the first match
  // whatever its state would return this object.
  MakeObject("Hidden", panel)->AddComponent<FoundAlert>()->gameObject().SetActive(false);
  FoundAlert* active = MakeObject("Dialog", panel)->AddComponent<FoundAlert>();

  EXPECT_EQ(FoundAlert::Instance(), active);  // the inactive one is passed over
  EXPECT_EQ(active->gameObject().name(), "Dialog");
  EXPECT_FALSE(active->gameObject().persistent());
}

TEST_F(SceneSingletonTest, NothingIsMadeOnceTheApplicationQuits) {
  // Placed by hand: the flag is never cleared, so a repeated run could not make one.
  QuitAlert* first = MakeObject("Alert")->AddComponent<QuitAlert>();
  engine.Quit();  // the instance hears it
  EXPECT_TRUE(QuitAlert::applicationIsQuitting);
  engine::DestroyImmediate(&first->gameObject());  // torn down during the quit

  EXPECT_EQ(QuitAlert::Instance(), nullptr);
  // A null result alone would not rule out an object that was made and then withheld; the empty
  // scene does.
  EXPECT_TRUE(engine.scene().AllObjects().empty());

  // One still in the scene is found.
  QuitAlert* existing = MakeObject("Late")->AddComponent<QuitAlert>();
  EXPECT_EQ(QuitAlert::Instance(), existing);
}

TEST_F(SceneSingletonTest, DestroyedInstanceIsReplaced) {
  ReviveAlert* first = ReviveAlert::Instance();
  engine::Destroy(&first->gameObject());
  // Lets the engine carry out the Destroy before Instance is asked again; the quit test uses
  // DestroyImmediate and needs no step.
  Step();
  ReviveAlert* second = ReviveAlert::Instance();
  ASSERT_NE(second, nullptr);
  // Liveness is checked, not a different address, because a new object may be given the memory of
  // the old one.
  EXPECT_TRUE(second->IsAlive());
  EXPECT_EQ(engine.scene().FindObjectsOfType<ReviveAlert>().size(), 1u);
}

TEST(SceneSingletonAcrossEngines, AnInstanceOfAnEndedEngineCountsAsAbsent) {
  {
    engine::Engine first;
    ASSERT_NE(ReviveAlert::Instance(), nullptr);
  }
  engine::Engine second;
  ReviveAlert* again = ReviveAlert::Instance();
  ASSERT_NE(again, nullptr);
  // The scene's address tells the engines apart: a pointer left over from the first engine could
  // not belong to this scene.
  EXPECT_EQ(&again->gameObject().scene(), &second.scene());
}

TEST_F(SceneSingletonTest, AwakeThatReadsInstanceGetsTheObjectBeingMade) {
  EagerAlert* view = EagerAlert::Instance();  // would wait on its own lock if not recursive
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->seenInAwake, view);
  EXPECT_EQ(engine.scene().FindObjectsOfType<EagerAlert>().size(), 1u);
}

}  // namespace
