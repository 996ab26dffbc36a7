#pragma once
// Asks the review service for its rating dialog and reports each step as an analytics event
// in category REVIEW:
//
//   REVIEW_start                      a review client was asked for
//   REVIEW_null                       ...and none could be made (the sequence ends)
//   REVIEW_request_error<Code>        the request failed, e.g. REVIEW_request_errorInvalidTicket
//   REVIEW_launch_error<Code>         the dialog failed
//   REVIEW_native_success             the dialog flow finished (not whether the player rated)
//
// It holds no rule about when to ask: the screen hub decides that and runs the same sequence
// (ReviewSequence) on its own component. ShowAndroidReview is there for the scene, a button
// say. Each call starts an independent sequence; its waits poll the service once a frame.
//
// The service is the desktop one (a rating dialog in the window) unless SetReviewService
// installed another: the app may choose, tests install a FakeReviewService.

#include <memory>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "platform/review/review_service.h"

class InappReviewManager : public engine::Component {
  ENGINE_COMPONENT(InappReviewManager)
 public:
  // The component last created; null when none is alive.
  static InappReviewManager* Instance() { return _instance; }

  // Starts one review sequence as a routine of this component and returns at once.
  void ShowAndroidReview();

  // The review sequence, for any component to run with StartCoroutine.
  static engine::Routine ReviewSequence(std::shared_ptr<platform::ReviewService> service);

  // The service the sequences use (null: back to the desktop one, made on next use).
  static void SetReviewService(std::shared_ptr<platform::ReviewService> service);
  static std::shared_ptr<platform::ReviewService> GetReviewService();

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline InappReviewManager* _instance = nullptr;
  static inline std::shared_ptr<platform::ReviewService> service_;
};
