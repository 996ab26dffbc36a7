/*
 * Runs small helpers for labels, transforms, hierarchies and animators against a test engine whose
 * time the tests advance themselves with Step and RunFor. A count writes a running integer into a
 * label's text through a tween and calls its completion at the end, so those tests read the text
 * back after a frame or a span of time. The transform helpers set one world coordinate or clear
 * the children, and the two ways of clearing differ in when OnDestroy runs and in which order.
 */
#include "foundation/Extensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/animator.h"
#include "engine/ui/label.h"
#include "support/game_test.h"

namespace {

namespace Ext = Vantrel::Extensions;

class ExtensionsTest : public GameTest {
 protected:
  engine::Label* MakeLabel(std::string text) {
    auto* label = MakeObject("Label")->AddComponent<engine::Label>();
    label->text = std::move(text);
    return label;
  }
  // Steps frames for `seconds`, keeping every text the label showed after a frame.
  std::vector<int> Watch(engine::Label& label, double seconds) {
    std::vector<int> shown;
    // The epsilon keeps rounding in the summed frame times from letting one extra frame in, so
    // half a second yields 30 entries.
    const double end = engine.clock().unscaledTime() + seconds - engine::kTimeEpsilon;
    while (engine.clock().unscaledTime() < end) {
      Step();
      // std::stoi throws on text that does not start with a number, so Watch suits only labels
      // that are already counting.
      shown.push_back(std::stoi(label.text));
    }
    return shown;
  }
};

TEST_F(ExtensionsTest, CountingRunsUpLinearlyInHalfASecondThenCompletes) {
  engine::Label* label = MakeLabel("100");
  int completed = 0;
  Ext::Counting(*label, 250, [&] { ++completed; });

  const std::vector<int> shown = Watch(*label, 0.5);
  // The lines below index into shown, so a wrong frame count has to end the test here.
  ASSERT_EQ(shown.size(), 30u);
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i], shown[i - 1]) << "frame " << i;
  EXPECT_EQ(shown.front(), 105);  // 150 * (1/30), linear
  // Index 14 is the fifteenth frame, a quarter second in: 100 + 150 * 0.5 = 175.
  EXPECT_EQ(shown[14], 175);      // half way at a quarter second
  EXPECT_EQ(shown.back(), 250);
  EXPECT_EQ(completed, 1);
  RunFor(0.5);
  EXPECT_EQ(label->text, "250");
  EXPECT_EQ(completed, 1);
}

TEST_F(ExtensionsTest, CountingDownAndCountingLong) {
  engine::Label* down = MakeLabel("992");
  engine::Label* slow = MakeLabel("0");
  bool downDone = false, slowDone = false;
  Ext::Counting(*down, 0, [&] { downDone = true; });
  // CountingLong takes 1.5 seconds against the 0.5 of Counting, so the two RunFor calls below end
  // just when it is due to finish.
  Ext::CountingLong(*slow, 3000, [&] { slowDone = true; });
  RunFor(0.5);
  EXPECT_EQ(down->text, "0");
  EXPECT_TRUE(downDone);
  EXPECT_EQ(slow->text, "1000");  // a third of the way
  EXPECT_FALSE(slowDone);
  RunFor(1.0);
  EXPECT_EQ(slow->text, "3000");
  EXPECT_TRUE(slowDone);
}

TEST_F(ExtensionsTest, CountingToTheShownValueDoesNothing) {
  engine::Label* label = MakeLabel("0");
  bool completed = false;
  Ext::Counting(*label, 0, [&] { completed = true; });
  // No tween is started when the target equals the shown value, so the completion is not called
  // either; a caller that continues from the completion has to handle this case itself.
  EXPECT_EQ(engine.tweens().Count(), 0u);
  RunFor(1.0);
  EXPECT_EQ(label->text, "0");
  EXPECT_FALSE(completed);
}

TEST_F(ExtensionsTest, CountingWithoutCompletionAndFromNonIntegerText) {
  // The start value is parsed from the label's text: "+40" is read as 40, and text that is no
  // number, like "WIN" below, counts from 0.
  engine::Label* label = MakeLabel("+40");
  Ext::Counting(*label, 50);
  EXPECT_EQ(label->text, "40");  // the start value is written at once
  RunFor(0.5);
  EXPECT_EQ(label->text, "50");

  engine::Label* odd = MakeLabel("WIN");
  Ext::Counting(*odd, 30);
  EXPECT_EQ(odd->text, "0");
  RunFor(0.5);
  EXPECT_EQ(odd->text, "30");
}

TEST_F(ExtensionsTest, SecondCountOnALabelRunsBesideTheFirst) {
  engine::Label* label = MakeLabel("0");
  int completions = 0;
  Ext::Counting(*label, 100, [&] { ++completions; });
  RunFor(0.25);
  // Starting a count does not cancel the running one. This one starts from 50 and ends at 0.75 s,
  // a quarter second after the first has finished at 100, so its last write stands.
  Ext::Counting(*label, 0, [&] { ++completions; });  // both write until each ends
  RunFor(0.25);
  EXPECT_EQ(completions, 1);
  RunFor(0.25);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(label->text, "0");
}

TEST_F(ExtensionsTest, CountingStopsQuietlyWhenTheLabelIsDestroyed) {
  engine::Label* label = MakeLabel("0");
  bool completed = false;
  Ext::Counting(*label, 100, [&] { completed = true; });
  RunFor(0.1);
  // The count still has 0.4 s to run. It ends with its label, so nothing is written to a destroyed
  // object and the completion is dropped.
  engine::Destroy(&label->gameObject());
  RunFor(1.0);
  EXPECT_FALSE(completed);
}

TEST_F(ExtensionsTest, SetCoordinatesOfTheWorldPosition) {
  engine::GameObject* parent = MakeObject("Parent");
  parent->transform().SetLocalPosition({10, 20, 30});
  engine::Transform& t = MakeObject("Child", parent)->transform();
  t.SetLocalPosition({1, 2, 3});
  // The child's world position is 11, 22, 33. Moving world x to 0 under a parent at x 10 means a
  // local x of -10, while y and z stay as they were.
  Ext::SetX(t, 0);
  EXPECT_EQ(t.position(), (engine::Vec3{0, 22, 33}));
  Ext::SetY(t, -5);
  EXPECT_EQ(t.position(), (engine::Vec3{0, -5, 33}));
  Ext::SetZ(t, 7);
  EXPECT_EQ(t.position(), (engine::Vec3{0, -5, 7}));
  EXPECT_EQ(t.localPosition(), (engine::Vec3{-10, -25, -23}));
}

// Records the order in which objects are destroyed.
class DestroyProbe : public engine::Component {
  ENGINE_COMPONENT(DestroyProbe)
 public:
  // Must be set before the object is destroyed, since OnDestroy follows it without a check, and
  // the vector must outlive the object.
  std::vector<std::string>* order = nullptr;
  void OnDestroy() override { order->push_back(gameObject().name()); }
};

TEST_F(ExtensionsTest, DestroyChildrenDetachesAtOnceAndDestroysAtFrameEnd) {
  std::vector<std::string> order;
  engine::GameObject* root = MakeObject("Lines");
  for (const char* name : {"a", "b", "c"}) MakeObject(name, root)->AddComponent<DestroyProbe>()->order = &order;

  Ext::DestroyChildren(root->transform());
  EXPECT_EQ(root->childCount(), 0);
  EXPECT_TRUE(order.empty());
  Step();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
  // Only "Lines" is left at the top level: the detached children did not stay behind as root
  // objects.
  EXPECT_EQ(engine.scene().rootObjects().size(), 1u);
}

TEST_F(ExtensionsTest, DestroyImmediateChildrenLastToFirst) {
  std::vector<std::string> order;
  engine::GameObject* root = MakeObject("Rows");
  for (const char* name : {"a", "b", "c"}) MakeObject(name, root)->AddComponent<DestroyProbe>()->order = &order;

  // Here OnDestroy runs inside the call, with no Step needed. Going from last to first keeps the
  // indexes of the remaining children valid while the list shrinks.
  Ext::DestroyImmediateChildren(root->transform());
  EXPECT_EQ(root->childCount(), 0);
  EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(ExtensionsTest, PlayDirectStartsTheStateFromItsStart) {
  auto* animator = MakeObject("Card")->AddComponent<engine::Animator>();
  animator->AddState("Flip", {});
  // Starting at 0.5 makes a restart visible: if the helper left an already current state running,
  // the time would not be 0 and the play count would stay at 1.
  animator->Play("Flip", 0, 0.5f);
  Ext::PlayDirect(*animator, "Flip");
  EXPECT_EQ(animator->currentState(), "Flip");
  EXPECT_FLOAT_EQ(animator->stateTime(), 0.0f);
  EXPECT_EQ(animator->playCount(), 2);
}

TEST(Extensions, Clamp) {
  // Both limits are inclusive: 0 and 3 come back unchanged from the range 0 to 3.
  const struct {
    int value, min, max, expected;
  } cases[] = {{5, 0, 3, 3}, {-1, 0, 3, 0}, {2, 0, 3, 2}, {0, 0, 3, 0}, {3, 0, 3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Ext::Clamp(c.value, c.min, c.max), c.expected);
  }
}

}  // namespace
