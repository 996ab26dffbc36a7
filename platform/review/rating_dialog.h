#pragma once
// The desktop review service's rating dialog, drawn in the game window on a canvas of its own
// above the game, in the game's art: a title, five stars, "Submit" (once a star is chosen) and
// "Not now". It is a platform overlay (platform/overlay): the game pauses behind it, and the
// back key answers "Not now".
// Headless scripts press it by name: ReviewStar1 .. ReviewStar5, ReviewSubmitButton,
// ReviewNotNowButton.
//
// Either button keeps the answer in the answer file (answer_file.h), completes the launch and
// closes the dialog. The launch completes without error once the answer is kept, with
// AnswerNotSaved when it could not be (logged), and with DialogClosed when the dialog goes
// away unanswered (a scene load, the end of the game).

#include <array>
#include <filesystem>
#include <memory>

#include "engine/scene/component.h"
#include "platform/review/review_service.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace platform {

class RatingDialog : public engine::Component {
  ENGINE_COMPONENT(RatingDialog)
 public:
  static constexpr int kStarCount = 5;

  // Builds the dialog in the current scene. An empty `answerFile` means there is nowhere to
  // keep the answer.
  static RatingDialog* Show(std::shared_ptr<ReviewOperation> launch, std::filesystem::path answerFile);

  int stars = 0;  // chosen so far; 0: none yet

  void ChooseStars(int count);  // 1..kStarCount
  void SubmitAction();          // needs a star
  void NotNowAction();

  void OnDestroy() override;
  void RemapReferences(const engine::CloneMap& map) override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  void Answer(int answeredStars);
  void Build();

  std::shared_ptr<ReviewOperation> launch_;
  std::filesystem::path answerFile_;
  std::array<engine::Image*, kStarCount> starImages_{};
  engine::Button* submitButton_ = nullptr;
};

}  // namespace platform
