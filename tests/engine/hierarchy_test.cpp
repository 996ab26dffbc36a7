// Scene objects: hierarchy, sibling order, transforms, search and copies.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/label.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// Compares with a tolerance because rotations and scales go through float arithmetic, where a turn
// of 90 degrees need not give exact zeros.
void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(Hierarchy, SiblingOrderAndLastSibling) {
  engine::Engine e;
  auto* root = GameObject::Create("Root");
  auto* a = GameObject::Create("A", root);
  auto* b = GameObject::Create("B", root);
  auto* c = GameObject::Create("C", root);
  a->SetAsLastSibling();
  EXPECT_EQ(root->children(), (std::vector<GameObject*>{b, c, a}));
  c->SetAsFirstSibling();
  EXPECT_EQ(root->children(), (std::vector<GameObject*>{c, b, a}));
  // Sibling indexes count from 0, so the last of three is 2.
  EXPECT_EQ(a->siblingIndex(), 2);
}

TEST(Hierarchy, WorldPositionThroughParents) {
  engine::Engine e;
  auto* parent = GameObject::Create("Parent");
  parent->transform().SetLocalPosition({1, 2, 0});
  parent->transform().SetLocalScale({2, 2, 1});
  auto* child = GameObject::Create("Child", parent);
  child->transform().SetLocalPosition({1, 1, 0});
  // The parent's scale applies to the child's offset before the parent's position is added: 1 + 2
  // * 1 = 3 and 2 + 2 * 1 = 4.
  ExpectNear(child->transform().position(), {3, 4, 0});

  parent->transform().SetLocalEulerAngles({0, 0, 90});
  // The scaled offset (2, 2) turned by 90 degrees about z becomes (-2, 2), and added to the
  // parent's (1, 2) that gives (-1, 4).
  ExpectNear(child->transform().position(), {-1, 4, 0});

  // SetPosition takes a world position, so it must undo the parent's transform: the offset (4, 3)
  // turned back is (3, -4), and halved by the scale it gives a local position of (1.5, -2).
  child->transform().SetPosition({5, 5, 0});
  ExpectNear(child->transform().position(), {5, 5, 0});
}

TEST(Hierarchy, ReparentKeepsWorldPositionOrLocal) {
  engine::Engine e;
  auto* left = GameObject::Create("Left");
  left->transform().SetLocalPosition({-3, 0, 0});
  auto* right = GameObject::Create("Right");
  right->transform().SetLocalPosition({3, 0, 0});
  auto* item = GameObject::Create("Item", left);
  item->transform().SetLocalPosition({1, 0, 0});

  // With true the world position stays: the item was at -3 + 1 = -2, so under a parent at 3 its
  // local x becomes -5.
  item->SetParent(right, true);
  ExpectNear(item->transform().position(), {-2, 0, 0});
  // With false the local position stays at -5 and the world position is what moves, to -3 - 5 =
  // -8.
  item->SetParent(left, false);
  ExpectNear(item->transform().localPosition(), {-5, 0, 0});
  EXPECT_EQ(item->parent(), left);
}

TEST(Hierarchy, FindByPathOrUniqueName) {
  engine::Engine e;
  auto* canvas = GameObject::Create("Canvas");
  auto* panel = GameObject::Create("Panel", canvas);
  auto* label = GameObject::Create("Label", panel);
  GameObject::Create("Twin", canvas);
  GameObject::Create("Twin", panel);
  // A path starts at a root object and names each level; a bare name, as in the next check, is
  // looked for at any depth.
  EXPECT_EQ(e.scene().Find("Canvas/Panel/Label"), label);
  EXPECT_EQ(e.scene().Find("Label"), label);
  EXPECT_EQ(e.scene().Find("Twin"), nullptr) << "a name carried twice is no address";
  // A path that matches only in part gives null, not the last object that did match.
  EXPECT_EQ(e.scene().Find("Canvas/Nothing"), nullptr);
  EXPECT_EQ(label->Path(), "Canvas/Panel/Label");
}

TEST(Hierarchy, FindObjectOfTypeSkipsInactive) {
  engine::Engine e;
  auto* hidden = GameObject::Create("Hidden");
  hidden->AddComponent<engine::Label>();
  // Only the object is switched off here. The label itself stays enabled, so the search has to
  // look at the object's state too.
  hidden->SetActive(false);
  EXPECT_EQ(e.scene().FindObjectOfType<engine::Label>(), nullptr);
  auto* shown = GameObject::Create("Shown")->AddComponent<engine::Label>();
  EXPECT_EQ(e.scene().FindObjectOfType<engine::Label>(), shown);
}

// A component pointing at a child: the copy must point at the copied child.
class Holder : public engine::Component {
  ENGINE_COMPONENT(Holder)
 public:
  engine::Label* label = nullptr;
  engine::GameObject* outside = nullptr;
  // Every pointer field is handed to the map. One whose target was copied along comes out pointing
  // at the copy, as label does; one whose target lies outside the copied tree keeps its value, as
  // outside does.
  void RemapReferences(const engine::CloneMap& map) override {
    map.Remap(label);
    map.Remap(outside);
  }
};

TEST(Hierarchy, InstantiateCopiesTreeAndRemapsInnerReferences) {
  engine::Engine e;
  auto* elsewhere = GameObject::Create("Elsewhere");
  auto* original = GameObject::Create("Cell");
  auto* text = GameObject::Create("Text", original);
  auto* label = text->AddComponent<engine::Label>();
  label->text = "7";
  auto* holder = original->AddComponent<Holder>();
  holder->label = label;
  holder->outside = elsewhere;

  auto* parent = GameObject::Create("List");
  // The original is a root object; the copy goes under the parent given here.
  GameObject* copy = engine::Instantiate(*original, parent);
  ASSERT_NE(copy, original);
  EXPECT_EQ(copy->parent(), parent);
  auto* copiedHolder = copy->GetComponent<Holder>();
  ASSERT_NE(copiedHolder, nullptr);
  // Find on an object looks below that object, so this reaches the copy's own "Text" and not the
  // original's child of the same name.
  EXPECT_EQ(copiedHolder->label, copy->Find("Text")->GetComponent<engine::Label>());
  EXPECT_EQ(copiedHolder->label->text, "7");
  EXPECT_EQ(copiedHolder->outside, elsewhere) << "references out of the tree stay";
}

TEST(Hierarchy, TemplatesGiveFreshCopies) {
  engine::Engine e;
  // A template can be given children like an ordinary object, and the name given here is the key
  // that Instantiate looks it up by.
  GameObject* prototype = e.resources().CreateTemplate("Coin");
  GameObject::Create("Shine", prototype);
  EXPECT_EQ(e.scene().Find("Coin"), nullptr) << "templates are not part of the scene";

  GameObject* first = e.resources().Instantiate("Coin");
  GameObject* second = e.resources().Instantiate("Coin");
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  EXPECT_NE(first->Find("Shine"), nullptr);
  // An unknown template name gives null, so a caller has to check the result.
  EXPECT_EQ(e.resources().Instantiate("Missing"), nullptr);
}

TEST(Hierarchy, WeakReferenceReadsNullAfterDestroy) {
  engine::Engine e;
  auto* object = GameObject::Create("Gone");
  auto* label = object->AddComponent<engine::Label>();
  engine::Weak<engine::Label> weak(label);
  EXPECT_EQ(weak.get(), label);
  // The weak reference is to the label, not to the object. Destroying the object takes its
  // components with it, and the reference must read null at once, without a Step in between.
  engine::DestroyImmediate(object);
  EXPECT_EQ(weak.get(), nullptr);
}

}  // namespace
