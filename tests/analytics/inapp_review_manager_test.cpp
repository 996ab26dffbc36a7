// The review sequence: which events each outcome logs, and that it waits for the service.

#include <gtest/gtest.h>

#include "analytics/GACenter.h"
#include "analytics/InappReviewManager.h"
#include "platform/analytics/fake_analytics.h"
#include "platform/review/fake_review.h"
#include "support/game_test.h"

namespace {

using platform::ReviewErrorCode;
using Vantrel::GACenter;

// Runs the review component against two fakes: one plays the review service with chosen outcomes,
// the other records the events that follow. The component works through its steps over several
// frames, so the tests run frames before they compare.
class InappReviewManagerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    GACenter* ga = GACenter::Instance();
    ga->SetService(analytics);
    ga->passDependency = true;  // usable, the start of the run already reported
    // With the start already marked as sent, the event lists below hold nothing but REVIEW events.
    ga->bSendStartSessionLog = true;
    InappReviewManager::SetReviewService(review);
    manager = MakeObject("InappReviewManager")->AddComponent<InappReviewManager>();
  }
  // Both services are held outside the fixture, so they are released before the next test sets its
  // own.
  void TearDown() override {
    GACenter::Instance()->SetService(nullptr);
    InappReviewManager::SetReviewService(nullptr);
  }

  std::shared_ptr<platform::FakeAnalytics> analytics = std::make_shared<platform::FakeAnalytics>();
  std::shared_ptr<platform::FakeReviewService> review = std::make_shared<platform::FakeReviewService>();
  InappReviewManager* manager = nullptr;
};

TEST_F(InappReviewManagerTest, EachOutcomeLogsExactlyItsEvents) {
  const struct {
    const char* name;
    bool failCreateClient;
    // The name of the error becomes part of the event, as in
    // "REVIEW_request_errorServiceUnavailable". A failed request stops before the launch, so
    // launches is 0, while a closed dialog still counts as 1 launch.
    ReviewErrorCode requestError, launchError;
    std::vector<std::string> events;
    int launches;
  } cases[] = {
      {"success",
       false,
       ReviewErrorCode::NoError,
       ReviewErrorCode::NoError,
       {"REVIEW_start", "REVIEW_native_success"},
       1},
      {"request fails",
       false,
       ReviewErrorCode::ServiceUnavailable,
       ReviewErrorCode::NoError,
       {"REVIEW_start", "REVIEW_request_errorServiceUnavailable"},
       0},
      {"launch fails",
       false,
       ReviewErrorCode::NoError,
       ReviewErrorCode::DialogClosed,
       {"REVIEW_start", "REVIEW_launch_errorDialogClosed"},
       1},
      {"no client", true, ReviewErrorCode::NoError, ReviewErrorCode::NoError, {"REVIEW_start", "REVIEW_null"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one manager and the same fakes, so events and launches start from nothing
    // each time.
    analytics->events.clear();
    review->failCreateClient = c.failCreateClient;
    review->requestError = c.requestError;
    review->launchError = c.launchError;
    review->launches = 0;
    manager->ShowAndroidReview();
    // Lets the sequence run to its end, so that its events do not fall into the next case.
    RunFor(0.5);
    EXPECT_EQ(analytics->EventNames(), c.events);
    EXPECT_EQ(review->launches, c.launches);
    for (const auto& event : analytics->events) EXPECT_TRUE(event.parameters.empty());
  }
}

TEST_F(InappReviewManagerTest, TheSequenceWaitsForEachStep) {
  // Requests and launches now stay open until CompletePending, so each wait can be looked at by
  // itself.
  review->completeAtOnce = false;
  manager->ShowAndroidReview();
  RunFor(1.0);
  EXPECT_EQ(analytics->EventNames(), (std::vector<std::string>{"REVIEW_start"}));
  EXPECT_EQ(review->launches, 0) << "launched before the request completed";

  review->CompletePending();  // the request
  // The sequence goes on in the next frame, not inside CompletePending.
  Step();
  EXPECT_EQ(review->launches, 1);
  RunFor(1.0);
  // The launch has begun but is not complete, so success may not be logged yet.
  EXPECT_EQ(analytics->events.size(), 1u);

  review->CompletePending();  // the launch
  Step();
  EXPECT_EQ(analytics->EventNames(), (std::vector<std::string>{"REVIEW_start", "REVIEW_native_success"}));
}

TEST_F(InappReviewManagerTest, TwoSequencesRunIndependently) {
  review->completeAtOnce = false;
  manager->ShowAndroidReview();
  manager->ShowAndroidReview();
  Step();
  // One call completes what both sequences are waiting for: first their two requests, then, after
  // a frame, their two launches. If the sequences shared their state, one of the success events
  // could be missing.
  review->CompletePending();
  Step();
  review->CompletePending();
  Step();
  EXPECT_EQ(analytics->EventNames(), (std::vector<std::string>{"REVIEW_start", "REVIEW_start", "REVIEW_native_success",
                                                               "REVIEW_native_success"}));
}

TEST_F(InappReviewManagerTest, InstanceIsTheLatestLiveComponent) {
  Step();
  EXPECT_EQ(InappReviewManager::Instance(), manager);
  auto* later = MakeObject("Later")->AddComponent<InappReviewManager>();
  // The newer component takes over as soon as it is added, with no frame between.
  EXPECT_EQ(InappReviewManager::Instance(), later);
  engine::DestroyImmediate(&later->gameObject());
  // Destroying the latest one leaves null. The earlier manager is still alive but does not become
  // the instance again, so callers have to expect null.
  EXPECT_EQ(InappReviewManager::Instance(), nullptr);
}

}  // namespace
