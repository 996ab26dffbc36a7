#pragma once
// A scriptable review service for tests: it can refuse to make a client, and fail the
// request or the launch with a named code. Operations complete at once, or, with
// completeAtOnce false, when the test calls CompletePending. It counts what it was asked.

#include <memory>
#include <vector>

#include "platform/review/review_service.h"

namespace platform {

class FakeReviewService : public ReviewService {
 public:
  std::unique_ptr<ReviewClient> CreateClient() override;

  // Completes every operation still pending, with the codes set below.
  void CompletePending();

  // --- script ---
  bool failCreateClient = false;
  ReviewErrorCode requestError = ReviewErrorCode::NoError;
  ReviewErrorCode launchError = ReviewErrorCode::NoError;
  bool completeAtOnce = true;

  // --- what it was asked ---
  int clientsCreated = 0;
  int requests = 0;
  int launches = 0;

 private:
  class Client;
  struct Pending {
    std::shared_ptr<ReviewOperation> operation;
    bool isLaunch;
  };
  std::shared_ptr<ReviewOperation> Begin(bool isLaunch);
  void Finish(const Pending& pending);

  std::vector<Pending> pending_;
  std::uint64_t lastTicket_ = 0;
};

}  // namespace platform
