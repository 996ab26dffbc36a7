#pragma once
// The in-app review service: a dialog in which the player can rate the game.
//
//   auto client = service.CreateClient();         // null when no client can be made
//   auto request = client->RequestReviewFlow();    // completes later: error, ticket
//   ...poll request->isDone once a frame...
//   auto launch = client->LaunchReviewFlow(*request->ticket);  // completes later: error
//   ...poll launch->isDone once a frame...
//
// A launch that ends without error says only that the dialog flow finished: not whether the
// player rated, nor what. Main thread only: the operations complete on the frame loop.
// Implementations: DesktopReviewService (a rating dialog in the game window) and
// FakeReviewService (tests).

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace platform {

// One value for success, one name per failure.
enum class ReviewErrorCode {
  NoError = 0,
  ServiceUnavailable,  // the service cannot show a dialog now (no running game)
  InvalidTicket,       // a ticket this service did not give, or one already used
  DialogAlreadyOpen,   // another review dialog is on screen
  DialogClosed,        // the dialog went away before the player answered
  AnswerNotSaved,      // the player answered, but the answer could not be stored
};
std::string_view ReviewErrorCodeName(ReviewErrorCode code);

// Permission to show the dialog once, from a completed request.
struct ReviewTicket {
  std::uint64_t id = 0;
};

// A pending request or launch. The service completes it once; the caller polls isDone.
struct ReviewOperation {
  bool isDone = false;
  ReviewErrorCode error = ReviewErrorCode::NoError;
  std::optional<ReviewTicket> ticket;  // a request that succeeded carries one

  void Complete(ReviewErrorCode code, std::optional<ReviewTicket> withTicket = std::nullopt) {
    if (isDone) return;
    error = code;
    ticket = withTicket;
    isDone = true;
  }
};

class ReviewClient {
 public:
  virtual ~ReviewClient() = default;
  virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
  virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewTicket& ticket) = 0;
};

class ReviewService {
 public:
  virtual ~ReviewService() = default;
  // A client, or null when none can be made.
  virtual std::unique_ptr<ReviewClient> CreateClient() = 0;
};

}  // namespace platform
