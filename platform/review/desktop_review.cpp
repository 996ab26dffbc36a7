/*
 * Runs the review flow inside the game in two steps: a request yields a ticket, and launching with
 * that ticket opens the rating dialog. Clients share one State with the service, so a ticket got
 * through one client works in another, and a dialog open for one blocks the rest. The launch must
 * wait for the request to complete, as the ticket comes with its result.
 */
#include "platform/review/desktop_review.h"

#include <set>

#include "engine/engine.h"
#include "platform/analytics/data_directory.h"
#include "platform/review/rating_dialog.h"

namespace platform {

// Shared by the service and its clients, so a client may outlive the service object.
struct DesktopReviewService::State {
  std::uint64_t lastTicket = 0;
  // Ids issued but not yet launched. Counting starts at 1, so a ticket with id 0 is refused.
  std::set<std::uint64_t> unusedTickets;
  engine::Weak<RatingDialog> openDialog;
};

class DesktopReviewService::Client : public ReviewClient {
 public:
  explicit Client(std::shared_ptr<State> state) : state_(std::move(state)) {}

  std::shared_ptr<ReviewOperation> RequestReviewFlow() override {
    auto request = std::make_shared<ReviewOperation>();
    engine::Engine* engine = engine::CurrentOrNull();
    if (!engine) {
      request->Complete(ReviewErrorCode::ServiceUnavailable);
      return request;
    }
    // Answered on the next frame, as a real service answers after a round trip.
    engine->dispatcher().Post([state = state_, request] {
      // The lambda holds the state and the request, not the client, so the answer still arrives if
      // the client has been destroyed meanwhile.
      const std::uint64_t id = ++state->lastTicket;
      state->unusedTickets.insert(id);
      request->Complete(ReviewErrorCode::NoError, ReviewTicket{id});
    });
    return request;
  }

  std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewTicket& ticket) override {
    auto launch = std::make_shared<ReviewOperation>();
    engine::Engine* engine = engine::CurrentOrNull();
    if (!engine) {
      launch->Complete(ReviewErrorCode::ServiceUnavailable);
    } else if (state_->unusedTickets.erase(ticket.id) == 0) {
      // The erase both checks and spends the ticket, so a second launch with the same one ends
      // here.
      launch->Complete(ReviewErrorCode::InvalidTicket);
    } else if (state_->openDialog) {
      // The ticket is already spent by now; another try needs a new request.
      launch->Complete(ReviewErrorCode::DialogAlreadyOpen);
    } else {
      const auto dir = DataDirectory(*engine);
      const auto answerFile = dir.empty() ? std::filesystem::path() : dir / kAnswerFileName;
      // The operation is left incomplete here and handed to the dialog. Without a data directory
      // the dialog still opens, with an empty path.
      state_->openDialog.Reset(RatingDialog::Show(launch, answerFile));
    }
    return launch;
  }

 private:
  std::shared_ptr<State> state_;
};

DesktopReviewService::DesktopReviewService() : state_(std::make_shared<State>()) {}

DesktopReviewService::~DesktopReviewService() = default;

std::unique_ptr<ReviewClient> DesktopReviewService::CreateClient() {
  // The client's methods check for the engine again, because it may be gone by the time they are
  // called.
  if (!engine::CurrentOrNull()) return nullptr;
  return std::make_unique<Client>(state_);
}

}  // namespace platform
