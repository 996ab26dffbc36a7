/*
 * Builds the service's error values and turns them into answers. Each maker pairs a status with a
 * code and moves the caller's message in; ErrorResponse then writes code and message into a JSON
 * body and puts the status and any wait on the response itself. The functions share no state.
 */
#include "backend/error.h"

#include <nlohmann/json.hpp>

namespace backend {

namespace {
Error Make(int status, const char* code, std::string message) { return Error{status, code, std::move(message)}; }
}  // namespace

Error BadParameter(std::string message) { return Make(400, error_code::kBadParameter, std::move(message)); }
Error BadUnauthorized(std::string message) { return Make(401, error_code::kBadUnauthorized, std::move(message)); }
Error Forbidden(std::string message) { return Make(403, error_code::kForbidden, std::move(message)); }
Error NotFound(std::string message) { return Make(404, error_code::kNotFound, std::move(message)); }
Error MethodNotAllowed(std::string message) { return Make(405, error_code::kMethodNotAllowed, std::move(message)); }
Error Duplicated(std::string message) { return Make(409, error_code::kDuplicatedParameter, std::move(message)); }
// Make leaves the wait at 0, so it is set afterwards; callers that give none, such as
// FaultGate::ForCaller, lead to an answer without Retry-After.
Error TooManyRequests(std::string message, int retryAfterSeconds) {
  Error error = Make(429, error_code::kTooManyRequest, std::move(message));
  error.retryAfterSeconds = retryAfterSeconds;
  return error;
}
Error InternalError(std::string message) { return Make(500, error_code::kInternalServerError, std::move(message)); }
Error NotImplemented(std::string message) { return Make(501, error_code::kNotImplemented, std::move(message)); }
Error Unavailable(std::string message) { return Make(503, error_code::kServiceUnavailable, std::move(message)); }
// Shares 400 with BadParameter, so the code in the body is what tells the two apart.
Error InvalidReceipt(std::string message) { return Make(400, error_code::kInvalidReceipt, std::move(message)); }
Error ReceiptAlreadyUsed(std::string message) { return Make(409, error_code::kReceiptAlreadyUsed, std::move(message)); }
Error ReceiptOfAnotherAccount(std::string message) {
  return Make(403, error_code::kReceiptOfAnotherAccount, std::move(message));
}
Error ScoreOutOfReach(std::string message) { return Make(400, error_code::kScoreOutOfReach, std::move(message)); }

Response ErrorResponse(const Error& error) {
  nlohmann::json body = {{"errorCode", error.code}, {"message", error.message}};
  // Replace, not throw, on text that is not UTF-8: an error answer must always be writable.
  Response response{error.status, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), {}};
  // A wait of 30 gives "Retry-After: 30"; 0 or less adds no header.
  if (error.retryAfterSeconds > 0) response.headers["Retry-After"] = std::to_string(error.retryAfterSeconds);
  return response;
}

}  // namespace backend
