#include "analytics/InappReviewManager.h"

#include <string>

#include "analytics/GACenter.h"
#include "platform/review/desktop_review.h"

namespace {

using Vantrel::GACenter;

void LogReview(const std::string& action) { GACenter::Instance()->LogEvent(GACenter::CATEGORY::REVIEW, action); }

}  // namespace

void InappReviewManager::Awake() { _instance = this; }

void InappReviewManager::OnDestroy() {
  // A later component replaces an earlier one; a destroyed one must not stay published.
  if (_instance == this) _instance = nullptr;
}

void InappReviewManager::ShowAndroidReview() { StartCoroutine(ReviewSequence(GetReviewService())); }

engine::Routine InappReviewManager::ReviewSequence(std::shared_ptr<platform::ReviewService> service) {
  std::unique_ptr<platform::ReviewClient> client = service ? service->CreateClient() : nullptr;
  LogReview("start");
  if (!client) {
    LogReview("null");
    co_return;
  }

  std::shared_ptr<platform::ReviewOperation> request = client->RequestReviewFlow();
  // Each wait is built before its co_await: GCC 12 destroys a capturing lambda written inside a
  // co_await expression twice, which frees the pending operation under our feet.
  auto requestDone = engine::WaitUntilCondition([request] { return request->isDone; });
  co_await requestDone;
  if (request->error != platform::ReviewErrorCode::NoError || !request->ticket) {
    LogReview("request_error" + std::string(platform::ReviewErrorCodeName(request->error)));
    co_return;
  }

  std::shared_ptr<platform::ReviewOperation> launch = client->LaunchReviewFlow(*request->ticket);
  auto launchDone = engine::WaitUntilCondition([launch] { return launch->isDone; });
  co_await launchDone;
  if (launch->error == platform::ReviewErrorCode::NoError) {
    LogReview("native_success");
  } else {
    LogReview("launch_error" + std::string(platform::ReviewErrorCodeName(launch->error)));
  }
}

void InappReviewManager::SetReviewService(std::shared_ptr<platform::ReviewService> service) {
  service_ = std::move(service);
}

std::shared_ptr<platform::ReviewService> InappReviewManager::GetReviewService() {
  if (!service_) service_ = std::make_shared<platform::DesktopReviewService>();
  return service_;
}
