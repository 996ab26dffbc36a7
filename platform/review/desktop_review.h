#pragma once
// The review service on a desktop. A request completes on the next frame with a ticket; a
// launch with that ticket shows the rating dialog (rating_dialog.h) in the current scene and
// completes when the player answers, whose answer is kept in "review.json" in the data
// directory (answer_file.h). One dialog at a time: a launch while one is open fails with
// DialogAlreadyOpen; a ticket serves once.

#include <memory>
#include <string_view>

#include "platform/review/review_service.h"

namespace platform {

class DesktopReviewService : public ReviewService {
 public:
  static constexpr std::string_view kAnswerFileName = "review.json";

  DesktopReviewService();
  ~DesktopReviewService() override;

  // Null when no game is running.
  std::unique_ptr<ReviewClient> CreateClient() override;

 private:
  struct State;
  class Client;
  std::shared_ptr<State> state_;
};

}  // namespace platform
