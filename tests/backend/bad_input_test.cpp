// Bad input gets a clear 400 (or 404/405) with the error body, and the service goes on serving.
#include "backend/backend_fixture.h"

namespace backend_test {
namespace {

// Sends a table of malformed or misdirected requests to the service and checks the status, error
// code and message of each answer, then that an ordinary signed-in call still works. The table
// goes through SendRaw as ready-made requests, so broken bytes arrive exactly as written, while
// Send, which builds its body from JSON, serves for the plain calls. The second test fixes which
// refusal wins when a request has no token and may have no route either.
class BadInput : public OnEveryStorage {};

TEST_P(BadInput, AnswersWithACodeAndAMessage) {
  Player ann = NewGuest();
  // Valid JSON, but 100 levels deep and an array at the top. The expected answer is the nesting
  // message, so the depth check has to win over the check for an object.
  std::string deep = std::string(100, '[') + std::string(100, ']');
  // Forty nested objects around a 1. The JSON is well formed and its top level is an object, which
  // leaves only the depth as a reason to refuse it.
  std::string deepObject;
  for (int i = 0; i < 40; ++i) deepObject += "{\"a\":";
  deepObject += "1" + std::string(40, '}');
  // Each request lists method, path, query, Authorization value, body and a last text that no
  // check here reads. The oversized body has 65536 letters plus 11 characters of JSON around them,
  // 65547 bytes, just past the limit.
  const struct {
    const char* name;
    backend::Request request;
    int status;
    const char* code;
    const char* message;
  } cases[] = {
      {"malformed JSON",
       {"POST", "/v1/auth/guest", {}, "", "{\"guestId\": ", "t"},
       400,
       "BadParameterException",
       "The request body is not valid JSON."},
      {"empty body",
       {"POST", "/v1/auth/guest", {}, "", "", "t"},
       400,
       "BadParameterException",
       "The request body is not valid JSON."},
      {"not an object",
       {"POST", "/v1/auth/guest", {}, "", "[1,2]", "t"},
       400,
       "BadParameterException",
       "The request body must be a JSON object."},
      {"over 64 KiB",
       {"POST", "/v1/auth/guest", {}, "", "{\"note\":\"" + std::string(64 * 1024, 'a') + "\"}", "t"},
       400,
       "BadParameterException",
       "The request body is larger than 64 KiB."},
      {"nested too deeply",
       {"POST", "/v1/auth/guest", {}, "", deepObject, "t"},
       400,
       "BadParameterException",
       "The request body is nested too deeply."},
      {"deep arrays",
       {"POST", "/v1/auth/guest", {}, "", deep, "t"},
       400,
       "BadParameterException",
       "The request body is nested too deeply."},
      {"invalid UTF-8 body",
       {"POST", "/v1/auth/guest", {}, "", "{\"guestId\":\"\xff\xfe\"}", "t"},
       400,
       "BadParameterException",
       "The request body is not valid UTF-8."},
      {"overlong UTF-8",
       {"POST", "/v1/auth/guest", {}, "", "{\"note\":\"\xc0\xaf\"}", "t"},
       400,
       "BadParameterException",
       "The request body is not valid UTF-8."},
      {"invalid UTF-8 query",
       {"GET", "/v1/ranks/x", {{"limit", "\xff"}}, "Bearer " + ann.access, "", "t"},
       400,
       "BadParameterException",
       "The request is not valid UTF-8."},
      {"wrong type",
       {"POST", "/v1/auth/guest", {}, "", "{\"guestId\": [1]}", "t"},
       400,
       "BadParameterException",
       "The field 'guestId' must be a text."},
      {"missing field",
       {"POST", "/v1/auth/refresh", {}, "", "{}", "t"},
       400,
       "BadParameterException",
       "The field 'refreshToken' is missing."},
      {"unknown route",
       {"GET", "/v1/nothing/here", {}, "", "", "t"},
       404,
       "NotFoundException",
       "There is nothing at this address."},
      {"root", {"GET", "/", {}, "", "", "t"}, 404, "NotFoundException", "There is nothing at this address."},
      {"wrong method",
       {"DELETE", "/v1/time", {}, "", "", "t"},
       405,
       "MethodNotAllowedException",
       "This address does not take this method."},
      {"GET of a POST route",
       {"GET", "/v1/auth/guest", {}, "", "", "t"},
       405,
       "MethodNotAllowedException",
       "This address does not take this method."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    backend::Response response = SendRaw(c.request);
    EXPECT_EQ(response.status, c.status);
    // With false as the third argument a body that is not JSON gives a discarded value instead of
    // an exception, and the next line then fails with the raw text printed.
    nlohmann::json body = nlohmann::json::parse(response.body, nullptr, false);
    ASSERT_TRUE(body.is_object()) << response.body;
    EXPECT_EQ(body["errorCode"], c.code);
    EXPECT_EQ(body["message"], c.message);
  }
  EXPECT_EQ(Send("GET", "/v1/account/me", nullptr, ann.access).status, 200);  // still serving
}

TEST_P(BadInput, UnknownRouteBeatsMissingSignIn) {
  // Neither call carries a token. The first path matches no route and gets 404, the second is a
  // real route and gets 401; checking the sign-in before the route would turn both into 401.
  EXPECT_EQ(Send("GET", "/v1/tables/user/rows/extra/segments").status, 404);
  EXPECT_EQ(Send("GET", "/v1/tables/user/rows").status, 401);
}

BACKEND_ON_EVERY_STORAGE(BadInput);

}  // namespace
}  // namespace backend_test
