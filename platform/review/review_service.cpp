/*
 * Turns a review error code into its enumerator's name, as static text the caller need not free.
 */
#include "platform/review/review_service.h"

namespace platform {

std::string_view ReviewErrorCodeName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError:
      return "NoError";
    case ReviewErrorCode::ServiceUnavailable:
      return "ServiceUnavailable";
    case ReviewErrorCode::InvalidTicket:
      return "InvalidTicket";
    case ReviewErrorCode::DialogAlreadyOpen:
      return "DialogAlreadyOpen";
    case ReviewErrorCode::DialogClosed:
      return "DialogClosed";
    case ReviewErrorCode::AnswerNotSaved:
      return "AnswerNotSaved";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "Unknown";
}

}  // namespace platform
