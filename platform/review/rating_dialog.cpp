#include "platform/review/rating_dialog.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "platform/overlay/platform_overlay.h"
#include "platform/review/answer_file.h"

namespace platform {

namespace {

// In the game's art: the dialog body of its panels (two mirrored halves, a lighter head in the
// top 17 %), gold stars, and its OK and CANCEL buttons for Submit and Not now.
constexpr engine::Color kShade{0, 0, 0, 0.6f};
constexpr engine::Color kGold{1.0f, 0.79f, 0.24f, 1};
constexpr engine::Color kStarOff{0.3f, 0.3f, 0.4f, 1};  // tints the gold star grey
constexpr engine::Vec2 kBody{900, 760};
constexpr int kSortingOrder = 1000;  // above every panel of the game

// A child placed in design pixels around its parent's centre.
engine::GameObject* Place(const std::string& name, engine::GameObject* parent, engine::Vec2 at, engine::Vec2 size) {
  auto* object = engine::GameObject::Create(name, parent);
  object->transform().SetLocalPosition({at.x, at.y, 0});
  object->transform().size = size;
  return object;
}

engine::Image* AddPicture(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                          engine::Vec2 at, engine::Vec2 size) {
  auto* image = Place(name, parent, at, size)->AddComponent<engine::Image>();
  image->sprite = sprite;
  return image;
}

engine::Label* AddText(engine::GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                       engine::Vec2 at, engine::Vec2 size) {
  auto* label = Place(name, parent, at, size)->AddComponent<engine::Label>();
  label->text = text;
  label->fontSize = fontSize;
  label->bold = true;
  return label;
}

engine::Button* AddButton(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                          const std::string& caption, engine::Vec2 at, engine::Vec2 size) {
  engine::Image* image = AddPicture(parent, name, sprite, at, size);
  if (!caption.empty()) AddText(&image->gameObject(), "Label", caption, 52, {0, 0}, size);
  return image->gameObject().AddComponent<engine::Button>();
}

// The panel body as two halves: one picture that wide is drawn wrongly by the software
// renderer of screenshots.
void AddBody(engine::GameObject* window) {
  const engine::Vec2 half{kBody.x / 2, kBody.y};
  AddPicture(window, "Left", "backgrounds/panel_half", {-kBody.x / 4, 0}, half)->raycastTarget = false;
  AddPicture(window, "Right", "backgrounds/panel_half", {kBody.x / 4, 0}, half)->raycastTarget = false;
  window->Find("Right")->transform().SetLocalScale({-1, 1, 1});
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
  // The review screen is the platform's own: the game pauses behind it, and the back key
  // closes it as "Not now" rather than reaching the game's panels.
  root->AddComponent<PlatformOverlay>()->onBack = [this] { NotNowAction(); };

  // The shade catches every press, so the game below cannot be played while asked.
  Place("ReviewShade", root, {0, 0}, {4000, 4000})->AddComponent<engine::Image>()->color = kShade;

  auto* window = Place("ReviewWindow", root, {0, 0}, kBody);
  AddBody(window);
  AddText(window, "ReviewTitle", "Enjoying Berrimax?", 64, {0, 315}, {820, 110})->color = kGold;
  AddText(window, "ReviewMessage", "Tap a star to rate the game.", 44, {0, 170}, {820, 80});

  for (int i = 0; i < kStarCount; ++i) {
    const std::string name = "ReviewStar" + std::to_string(i + 1);
    auto* star = AddButton(window, name, "icons/star", "", {-300.0f + 150.0f * static_cast<float>(i), 30}, {130, 130});
    starImages_[i] = star->GetComponent<engine::Image>();
    starImages_[i]->color = kStarOff;
    star->onClick.Add([this, count = i + 1] { ChooseStars(count); });
  }

  auto* notNow = AddButton(window, "ReviewNotNowButton", "buttons/cancel", "Not now", {-195, -230}, {360, 140});
  notNow->onClick.Add([this] { NotNowAction(); });
  submitButton_ = AddButton(window, "ReviewSubmitButton", "buttons/ok", "Submit", {195, -230}, {360, 140});
  submitButton_->interactable = false;
  submitButton_->onClick.Add([this] { SubmitAction(); });
}

void RatingDialog::ChooseStars(int count) {
  if (count < 1 || count > kStarCount) return;
  stars = count;
  for (int i = 0; i < kStarCount; ++i)
    if (starImages_[i]) starImages_[i]->color = i < count ? engine::Color::White() : kStarOff;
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
  for (auto*& image : starImages_) map.Remap(image);
  map.Remap(submitButton_);
}

void RatingDialog::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["stars"] = stars;
  out["answerFile"] = answerFile_.string();
}

}  // namespace platform
