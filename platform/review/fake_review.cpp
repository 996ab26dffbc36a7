/*
 * Answers review requests and launches from scripted codes, with no dialog. The client counts a
 * call and hands it to Begin, which either finishes the operation before returning it or queues it
 * for CompletePending; both ways end in Finish.
 */
#include "platform/review/fake_review.h"

namespace platform {

class FakeReviewService::Client : public ReviewClient {
 public:
  // The client keeps a bare pointer, so the service must outlive it.
  explicit Client(FakeReviewService& service) : service_(&service) {}
  std::shared_ptr<ReviewOperation> RequestReviewFlow() override {
    ++service_->requests;
    return service_->Begin(false);
  }
  std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewTicket&) override {
    ++service_->launches;
    return service_->Begin(true);
  }

 private:
  FakeReviewService* service_;
};

std::unique_ptr<ReviewClient> FakeReviewService::CreateClient() {
  if (failCreateClient) return nullptr;
  ++clientsCreated;
  return std::make_unique<Client>(*this);
}

std::shared_ptr<ReviewOperation> FakeReviewService::Begin(bool isLaunch) {
  Pending pending{std::make_shared<ReviewOperation>(), isLaunch};
  if (completeAtOnce) {
    Finish(pending);
  } else {
    pending_.push_back(pending);
  }
  return pending.operation;
}

void FakeReviewService::CompletePending() {
  auto pending = std::move(pending_);
  pending_.clear();
  for (const auto& p : pending) Finish(p);
}

// The codes are read here and not in Begin, so a test may change them while an operation waits.
// Tickets are numbered from 1, and a failed request uses up no number.
void FakeReviewService::Finish(const Pending& pending) {
  if (pending.isLaunch) {
    pending.operation->Complete(launchError);
  } else if (requestError != ReviewErrorCode::NoError) {
    pending.operation->Complete(requestError);
  } else {
    pending.operation->Complete(ReviewErrorCode::NoError, ReviewTicket{++lastTicket_});
  }
}

}  // namespace platform
