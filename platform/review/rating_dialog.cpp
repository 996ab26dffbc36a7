#include "platform/review/rating_dialog.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "platform/review/answer_file.h"

namespace platform {

namespace {

constexpr engine::Color kShade{0, 0, 0, 0.6f};
constexpr engine::Color kWindow{0.13f, 0.11f, 0.22f, 1};
constexpr engine::Color kStarOff{0.45f, 0.45f, 0.5f, 1};
constexpr engine::Color kStarOn{1.0f, 0.8f, 0.15f, 1};
constexpr engine::Color kSubmit{0.95f, 0.72f, 0.1f, 1};
constexpr engine::Color kNotNow{0.35f, 0.35f, 0.42f, 1};
constexpr int kSortingOrder = 1000;  // above every panel of the game

// A child placed in design pixels around its parent's centre.
engine::GameObject* Place(const std::string& name, engine::GameObject* parent, engine::Vec2 at, engine::Vec2 size) {
  auto* object = engine::GameObject::Create(name, parent);
  object->transform().SetLocalPosition({at.x, at.y, 0});
  object->transform().size = size;
  return object;
}

engine::Label* AddText(engine::GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                       engine::Vec2 at, engine::Vec2 size) {
  auto* label = Place(name, parent, at, size)->AddComponent<engine::Label>();
  label->text = text;
  label->fontSize = fontSize;
  return label;
}

engine::Button* AddButton(engine::GameObject* parent, const std::string& name, engine::Vec2 at, engine::Vec2 size,
                          engine::Color color) {
  auto* object = Place(name, parent, at, size);
  object->AddComponent<engine::Image>()->color = color;
  return object->AddComponent<engine::Button>();
}

}  // namespace

RatingDialog* RatingDialog::Show(std::shared_ptr<ReviewOperation> launch, std::filesystem::path answerFile) {
  engine::Scene& scene = engine::Current().scene();
  // Life-cycle calls wait until every field is wired.
  engine::Scene::BuildScope build(scene);
  auto* root = engine::GameObject::Create("ReviewDialog");
  auto* dialog = root->AddComponent<RatingDialog>();
  dialog->launch_ = std::move(launch);
  dialog->answerFile_ = std::move(answerFile);
  dialog->Build();
  return dialog;
}

void RatingDialog::Build() {
  auto* root = &gameObject();
  root->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
  root->AddComponent<engine::CanvasScaler>();  // 1080 x 1920, fitted to the width

  // The shade catches every press, so the game below cannot be played while asked.
  Place("ReviewShade", root, {0, 0}, {4000, 4000})->AddComponent<engine::Image>()->color = kShade;

  auto* window = Place("ReviewWindow", root, {0, 0}, {900, 700});
  window->AddComponent<engine::Image>()->color = kWindow;
  AddText(window, "ReviewTitle", "Enjoying Berrimax?", 64, {0, 240}, {840, 100})->bold = true;
  AddText(window, "ReviewMessage", "Tap a star to rate the game.", 40, {0, 150}, {840, 70});

  for (int i = 0; i < kStarCount; ++i) {
    const std::string name = "ReviewStar" + std::to_string(i + 1);
    auto* star =
        AddButton(window, name, {-320.0f + 160.0f * static_cast<float>(i), 10}, {150, 150}, engine::Color::Clear());
    starLabels_[i] = AddText(&star->gameObject(), "Label", "\u2605", 120, {0, 0}, {150, 150});
    starLabels_[i]->color = kStarOff;
    star->onClick.Add([this, count = i + 1] { ChooseStars(count); });
  }

  auto* notNow = AddButton(window, "ReviewNotNowButton", {-200, -220}, {360, 130}, kNotNow);
  AddText(&notNow->gameObject(), "Label", "Not now", 48, {0, 0}, {360, 130});
  notNow->onClick.Add([this] { NotNowAction(); });

  submitButton_ = AddButton(window, "ReviewSubmitButton", {200, -220}, {360, 130}, kSubmit);
  AddText(&submitButton_->gameObject(), "Label", "Submit", 48, {0, 0}, {360, 130})->color = engine::Color::Black();
  submitButton_->interactable = false;
  submitButton_->onClick.Add([this] { SubmitAction(); });
}

void RatingDialog::ChooseStars(int count) {
  if (count < 1 || count > kStarCount) return;
  stars = count;
  for (int i = 0; i < kStarCount; ++i)
    if (starLabels_[i]) starLabels_[i]->color = i < count ? kStarOn : kStarOff;
  if (submitButton_) submitButton_->interactable = true;
}

void RatingDialog::SubmitAction() {
  if (stars > 0) Answer(stars);
}

void RatingDialog::NotNowAction() { Answer(0); }

void RatingDialog::Answer(int answeredStars) {
  if (!launch_ || launch_->isDone) return;
  engine::Log& log = engine::Current().log();
  std::string error = "no data directory";
  const bool kept = !answerFile_.empty() && SaveReviewAnswer(answerFile_, ReviewAnswer{answeredStars}, &error);
  if (!kept) log.Error("Review answer not kept: " + error);
  launch_->Complete(kept ? ReviewErrorCode::NoError : ReviewErrorCode::AnswerNotSaved);
  engine::Destroy(&gameObject());
}

void RatingDialog::OnDestroy() {
  if (launch_) launch_->Complete(ReviewErrorCode::DialogClosed);  // no change once answered
}

void RatingDialog::RemapReferences(const engine::CloneMap& map) {
  for (auto*& label : starLabels_) map.Remap(label);
  map.Remap(submitButton_);
}

void RatingDialog::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["stars"] = stars;
  out["answerFile"] = answerFile_.string();
}

}  // namespace platform
