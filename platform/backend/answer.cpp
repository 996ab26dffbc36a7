/*
 * Turns a reply's status and JSON text into an Answer, or into the client-failure value when the
 * game cannot read it, and sorts answers by status. FromReply parses the text and picks between
 * Success, Failure and ClientRequestFailed; the classification methods then work from the success
 * flag and the status text kept there. Column wrappers stay in the stored body until FlattenBody
 * builds an unwrapped copy, and ToString prints a redacted copy, so neither changes the answer.
 * TakeFromBody is the one that does.
 */
#include "platform/backend/answer.h"

#include <cctype>
#include <charconv>
#include <cstdint>

#include "engine/core/compat/float_chars.h"

namespace platform::backend {

namespace {

using nlohmann::json;

// "1000" -> 1000, "-3" -> -3, "2.5" -> 2.5; null when the text is no number.
json NumberFromText(const std::string& text) {
  // Integers are tried first so that they stay integers. A parse counts only if it uses up the
  // entire text: for "2.5" the integer parse stops at the point and the double parse takes over,
  // as it does for a whole number too large for 64 bits.
  std::int64_t whole = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, whole);
  if (ec == std::errc() && ptr == end) return whole;
  double real = 0;
  auto [rptr, rec] = engine::compat::ReadNumber(text.data(), end, real);
  if (rec == std::errc() && rptr == end && !text.empty()) return real;
  return nullptr;
}

// True with `plain` set when `value` is one of the service's column wrappers.
bool Unwrap(const json& value, json& plain) {
  // A wrapper has exactly one key, so {"S": "a", "N": "1"} is treated as an ordinary object.
  if (!value.is_object() || value.size() != 1) return false;
  // Through an iterator that outlives the lines below: a binding to `*value.items().begin()`
  // would name the key of a proxy gone at the end of its own line.
  const auto only = value.begin();
  const std::string& kind = only.key();
  const json& inner = only.value();
  if (kind == "S" && inner.is_string()) {
    plain = inner;
    return true;
  }
  if (kind == "N" && inner.is_string()) {
    // Null means the text was no number: {"N": "abc"} then counts as no wrapper, and the caller
    // keeps the object as it stands.
    plain = NumberFromText(inner.get_ref<const std::string&>());
    return !plain.is_null();
  }
  if (kind == "NULL" && inner == true) {
    plain = nullptr;
    return true;
  }
  return false;
}

// Works on its own lowercased copy: "accessToken" matches by substring, while "guestId" must match
// in full. The cast to unsigned char is needed because tolower is undefined for negative char
// values.
bool LooksLikeToken(std::string key) {
  for (auto& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key.find("token") != std::string::npos || key == "guestid";
}

// The body for the log: any value under a key that names a token is hidden.
json Redacted(const json& value) {
  if (value.is_object()) {
    json out = json::object();
    for (const auto& [key, inner] : value.items()) out[key] = LooksLikeToken(key) ? json("<hidden>") : Redacted(inner);
    return out;
  }
  if (value.is_array()) {
    json out = json::array();
    for (const auto& inner : value) out.push_back(Redacted(inner));
    return out;
  }
  return value;
}

}  // namespace

json FlattenColumnValues(const json& value) {
  json plain;
  // Tried before the object branch because a wrapper is itself an object; the other way round,
  // {"S": "abc"} would come out unchanged.
  if (Unwrap(value, plain)) return plain;
  if (value.is_object()) {
    json out = json::object();
    for (const auto& [key, inner] : value.items()) out[key] = FlattenColumnValues(inner);
    return out;
  }
  if (value.is_array()) {
    json out = json::array();
    for (const auto& inner : value) out.push_back(FlattenColumnValues(inner));
    return out;
  }
  return value;
}

Answer::Answer() : statusCode_(kClientFailureStatus), errorCode_(kClientFailureCode), message_(kClientFailureMessage) {}

Answer Answer::Success(json body, std::string statusCode) {
  Answer answer;
  answer.success_ = true;
  answer.statusCode_ = std::move(statusCode);
  answer.errorCode_.clear();
  answer.message_.clear();
  answer.body_ = std::move(body);
  return answer;
}

Answer Answer::Failure(std::string statusCode, std::string errorCode, std::string message) {
  Answer answer;
  answer.statusCode_ = std::move(statusCode);
  answer.errorCode_ = std::move(errorCode);
  answer.message_ = std::move(message);
  return answer;
}

Answer Answer::ClientRequestFailed() { return Answer(); }

Answer Answer::FromReply(int status, const std::string& bodyText) {
  // An empty body is read as {}, so a 2xx reply without content is still a success. With
  // exceptions off, bad JSON gives a discarded value, which the next line catches.
  json body = json::parse(bodyText.empty() ? std::string("{}") : bodyText, nullptr, /*allow_exceptions=*/false);
  if (body.is_discarded() || !body.is_object() || status < 100 || status > 599) return ClientRequestFailed();
  const std::string code = std::to_string(status);
  if (status >= 200 && status < 300) return Success(std::move(body), code);
  const auto errorCode = body.find("errorCode");
  const auto message = body.find("message");
  // The HTTP status is lost here: a 503 whose body has no "errorCode" becomes status "0", so
  // IsMaintenance is false for it and IsClientRequestFailure is true.
  if (errorCode == body.end() || !errorCode->is_string()) return ClientRequestFailed();
  Answer answer = Failure(code, errorCode->get<std::string>(),
                          message != body.end() && message->is_string() ? message->get<std::string>() : std::string());
  // Moved last, since errorCode and message are iterators into body and are read just above.
  answer.body_ = std::move(body);
  return answer;
}

json Answer::FlattenBody() const { return FlattenColumnValues(body_); }

std::string Answer::ToString() const {
  json line = {
      {"statusCode", statusCode_}, {"errorCode", errorCode_}, {"message", message_}, {"body", Redacted(body_)}};
  // The replace handler writes U+FFFD for invalid UTF-8, where the default one would throw while
  // logging.
  return line.dump(-1, ' ', false, json::error_handler_t::replace);
}

int Answer::StatusNumber() const {
  int number = 0;
  // The whole text must be digits: "503" gives 503, while "50x" or an empty text gives -1, which
  // matches none of the classes.
  auto [ptr, ec] = std::from_chars(statusCode_.data(), statusCode_.data() + statusCode_.size(), number);
  return ec == std::errc() && ptr == statusCode_.data() + statusCode_.size() ? number : -1;
}

bool Answer::IsBadAccessToken() const { return !success_ && StatusNumber() == 401; }
bool Answer::IsClientRequestFailure() const { return !success_ && statusCode_ == kClientFailureStatus; }
bool Answer::IsServerError() const {
  const int status = StatusNumber();
  return !success_ && status >= 500 && status <= 599 && status != 503;
}
bool Answer::IsMaintenance() const { return !success_ && StatusNumber() == 503; }
bool Answer::IsTooManyRequests() const { return !success_ && StatusNumber() == 429; }

json Answer::TakeFromBody(const std::string& key) {
  if (!body_.is_object()) return nullptr;
  auto it = body_.find(key);
  if (it == body_.end()) return nullptr;
  // Moved out before the erase, which invalidates the iterator. A key holding null returns the
  // same as an absent one.
  json value = std::move(*it);
  body_.erase(it);
  return value;
}

}  // namespace platform::backend
