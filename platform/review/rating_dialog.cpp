#include "platform/review/rating_dialog.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "platform/overlay/overlay_art.h"
#include "platform/overlay/platform_overlay.h"
#include "platform/review/answer_file.h"

namespace platform {

namespace {

using namespace overlay_art;

// In the game's art: the dialog body of its panels (two mirrored halves, a lighter head in the
// top 17 %), gold stars, and its OK and CANCEL buttons for Submit and Not now.
constexpr engine::Color kStarOff{0.3f, 0.3f, 0.4f, 1};  // tints the gold star grey
constexpr engine::Vec2 kBody{900, 760};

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
  // 1080 x 1920, always whole: on a landscape window too the dialog is never cut.
  root->AddComponent<engine::CanvasScaler>()->expand = true;
  // The review screen is the platform's own: the game pauses behind it, and the back key
  // closes it as "Not now" rather than reaching the game's panels.
  root->AddComponent<PlatformOverlay>()->onBack = [this] { NotNowAction(); };

  // The shade catches every press, so the game below cannot be played while asked.
  Place("ReviewShade", root, {0, 0}, {4000, 4000})->AddComponent<engine::Image>()->color = kShade;

  auto* window = Place("ReviewWindow", root, {0, 0}, kBody);
  AddBody(window, kBody);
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
