// Errors are values: a status, a code and a message meant for the player. Nothing is thrown
// across the service's edge; every failure becomes one of these and then the error body
// {"errorCode": code, "message": message}.
#pragma once

#include <string>

#include "backend/request.h"

namespace backend {

struct Error {
  int status = 500;
  std::string code;
  std::string message;
  int retryAfterSeconds = 0;  // of a 429 from a limit: how long the caller should wait; 0 = not said
};

// The error codes of the wire, one per status.
namespace error_code {
inline constexpr const char* kBadParameter = "BadParameterException";                // 400
inline constexpr const char* kBadUnauthorized = "BadUnauthorizedException";          // 401
inline constexpr const char* kForbidden = "ForbiddenException";                      // 403
inline constexpr const char* kNotFound = "NotFoundException";                        // 404
inline constexpr const char* kMethodNotAllowed = "MethodNotAllowedException";        // 405
inline constexpr const char* kDuplicatedParameter = "DuplicatedParameterException";  // 409
inline constexpr const char* kTooManyRequest = "TooManyRequestException";            // 429
inline constexpr const char* kInternalServerError = "InternalServerErrorException";  // 500
inline constexpr const char* kNotImplemented = "NotImplemented";                     // 501
inline constexpr const char* kServiceUnavailable = "ServiceUnavailable";             // 503
// Receipts
inline constexpr const char* kInvalidReceipt = "InvalidReceipt";          // 400
inline constexpr const char* kReceiptAlreadyUsed = "ReceiptAlreadyUsed";  // 409

inline constexpr const char* kReceiptOfAnotherAccount = "ReceiptOfAnotherAccount";  // 403
// Rank
inline constexpr const char* kScoreOutOfReach = "ScoreOutOfReach";  // 400
}  // namespace error_code

Error BadParameter(std::string message);                                // 400
Error BadUnauthorized(std::string message);                             // 401
Error Forbidden(std::string message);                                   // 403
Error NotFound(std::string message);                                    // 404
Error MethodNotAllowed(std::string message);                            // 405
Error Duplicated(std::string message);                                  // 409
Error TooManyRequests(std::string message, int retryAfterSeconds = 0);  // 429
Error InternalError(std::string message);                               // 500
Error NotImplemented(std::string message);                              // 501
Error Unavailable(std::string message);                                 // 503
Error InvalidReceipt(std::string message);      // 400: not signed by the store, or buys nothing we sell
Error ReceiptAlreadyUsed(std::string message);  // 409: an order credited before

Error ReceiptOfAnotherAccount(std::string message);  // 403: bought by another account
Error ScoreOutOfReach(std::string message);          // 400: more than any play could win

// The error body as an answer, with a Retry-After header when the error gives a wait.
Response ErrorResponse(const Error& error);

}  // namespace backend
