#pragma once
// One answer of the game back-end: what every back-end operation returns or hands to its
// callback. A copyable value.
//
//   IsSuccess        the request did what it asked (a 2xx status)
//   StatusCode       the HTTP status as text: "200", "401", ..., "0" when the game could not
//                    reach the server or could not read its answer
//   ErrorCode        the service's error name ("BadUnauthorizedException"), "" on success
//   Message          text meant for the player, shown unchanged; "" on success
//   Body             the body as the service sent it, column values still wrapped
//                    ({"S": "abc"}, {"N": "1000"}, {"NULL": true}); tokens are kept by the
//                    client and never appear here
//   FlattenBody      the same with every wrapper replaced by its plain value
//   ToString         one line for the log; never holds a token
//
// The classification lives here and nowhere else: a bad access token (401), a client-side
// request failure ("0"), a server error (5xx but maintenance), maintenance (503), too many
// requests (429).

#include <nlohmann/json.hpp>
#include <string>

namespace platform::backend {

class Answer {
 public:
  // The texts of a request that never got a readable answer.
  static constexpr const char* kClientFailureStatus = "0";
  static constexpr const char* kClientFailureCode = "ClientRequestFailed";
  static constexpr const char* kClientFailureMessage = "Could not reach the game server.";

  Answer();  // a client-request failure, so a default answer is never a success

  // Builders, for the transports and for tests.
  static Answer Success(nlohmann::json body = nlohmann::json::object(), std::string statusCode = "200");
  static Answer Failure(std::string statusCode, std::string errorCode, std::string message);
  static Answer ClientRequestFailed();
  // What the service sent: a status and its JSON body text. A body that is not JSON, or an
  // error body without "errorCode", is a client-request failure: the game cannot read it.
  static Answer FromReply(int status, const std::string& bodyText);

  bool IsSuccess() const { return success_; }
  const std::string& StatusCode() const { return statusCode_; }
  const std::string& ErrorCode() const { return errorCode_; }
  const std::string& Message() const { return message_; }
  const nlohmann::json& Body() const { return body_; }
  nlohmann::json FlattenBody() const;
  std::string ToString() const;

  bool IsBadAccessToken() const;
  bool IsClientRequestFailure() const;
  bool IsServerError() const;
  bool IsMaintenance() const;
  bool IsTooManyRequests() const;

  // Takes `key` out of the body and returns it (null when absent): how the client keeps
  // tokens to itself.
  nlohmann::json TakeFromBody(const std::string& key);

 private:
  int StatusNumber() const;  // -1 when the text is not a number

  bool success_ = false;
  std::string statusCode_;
  std::string errorCode_;
  std::string message_;
  nlohmann::json body_ = nlohmann::json::object();
};

// The body with every column wrapper replaced by its plain value: {"S": "abc"} -> "abc",
// {"N": "1000"} -> 1000 (an integer when the text is one, else a number), {"NULL": true} ->
// null. Anything else is kept as it is, in objects and lists at any depth.
nlohmann::json FlattenColumnValues(const nlohmann::json& value);

}  // namespace platform::backend
