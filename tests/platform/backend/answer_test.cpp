// The back-end answer: what a reply of the service reads as, its classification, the
// flattened body and the log line.

#include "platform/backend/answer.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using platform::backend::Answer;
using platform::backend::FlattenColumnValues;

TEST(BackendAnswer, ClassifiesEachKindOfFailureOnce) {
  // Each row gives the six answers in the order of the checks below, with at most one of them
  // true: the kinds exclude each other. A duplicate belongs to none, so a caller that handles just
  // these kinds must still expect other failures.
  const struct {
    const char* name;
    Answer answer;
    bool success, badToken, clientFailure, serverError, maintenance, tooMany;
  } cases[] = {
      {"success", Answer::FromReply(200, "{}"), true, false, false, false, false, false},
      {"bad access token", Answer::FromReply(401, R"({"errorCode":"BadUnauthorizedException","message":"bad token"})"),
       false, true, false, false, false, false},
      {"client-request failure", Answer::ClientRequestFailed(), false, false, true, false, false, false},
      {"server error", Answer::FromReply(500, R"({"errorCode":"InternalServerErrorException","message":"x"})"), false,
       false, false, true, false, false},
      {"bad gateway is a server error", Answer::Failure("502", "BadGateway", "x"), false, false, false, true, false,
       false},
      {"maintenance", Answer::FromReply(503, R"({"errorCode":"ServiceUnavailable","message":"under maintenance"})"),
       false, false, false, false, true, false},
      {"too many requests", Answer::FromReply(429, R"({"errorCode":"TooManyRequestException","message":"slow"})"),
       false, false, false, false, false, true},
      {"duplicate is none of them", Answer::Failure("409", "DuplicatedParameterException", "taken"), false, false,
       false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.answer.IsSuccess(), c.success);
    EXPECT_EQ(c.answer.IsBadAccessToken(), c.badToken);
    EXPECT_EQ(c.answer.IsClientRequestFailure(), c.clientFailure);
    EXPECT_EQ(c.answer.IsServerError(), c.serverError);
    EXPECT_EQ(c.answer.IsMaintenance(), c.maintenance);
    EXPECT_EQ(c.answer.IsTooManyRequests(), c.tooMany);
  }
}

TEST(BackendAnswer, ReplyGivesStatusTextErrorCodeAndThePlayersMessage) {
  const Answer refused =
      Answer::FromReply(409, R"({"errorCode":"DuplicatedParameterException","message":"This nickname is taken."})");
  EXPECT_FALSE(refused.IsSuccess());
  // The status is kept as text, although FromReply takes it as a number.
  EXPECT_EQ(refused.StatusCode(), "409");
  EXPECT_EQ(refused.ErrorCode(), "DuplicatedParameterException");
  EXPECT_EQ(refused.Message(), "This nickname is taken.");

  const Answer ok = Answer::FromReply(200, R"({"utcTime":"2026-12-24T21:05:00.000Z"})");
  EXPECT_TRUE(ok.IsSuccess());
  EXPECT_EQ(ok.StatusCode(), "200");
  // A success leaves error code and message empty, so a caller can show the message without first
  // asking whether there is one.
  EXPECT_EQ(ok.ErrorCode(), "");
  EXPECT_EQ(ok.Message(), "");
  EXPECT_EQ(ok.Body()["utcTime"], "2026-12-24T21:05:00.000Z");
}

// A reply is unreadable when its body is not a JSON object, even with status 200, or when an error
// status comes without an errorCode.
TEST(BackendAnswer, UnreadableRepliesAreClientRequestFailures) {
  const struct {
    const char* name;
    int status;
    const char* body;
  } cases[] = {
      {"not JSON", 200, "<html>hello</html>"},
      {"not an object", 200, "[1,2]"},
      {"error without a code", 500, R"({"message":"x"})"},
      {"error page of a proxy", 502, "Bad Gateway"},
      {"no status", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Answer answer = Answer::FromReply(c.status, c.body);
    EXPECT_TRUE(answer.IsClientRequestFailure());
    // The reply's own status is dropped for "0". A proxy's 502 page therefore counts as a failed
    // request, while Failure("502", ...) in the first test counts as a server error.
    EXPECT_EQ(answer.StatusCode(), "0");
    EXPECT_EQ(answer.ErrorCode(), "ClientRequestFailed");
    EXPECT_EQ(answer.Message(), "Could not reach the game server.");
  }
  EXPECT_FALSE(Answer().IsSuccess()) << "a default answer is never a success";
}

TEST(BackendAnswer, FlattenReplacesEveryColumnWrapperAtAnyDepth) {
  // A column wrapper is an object with a single key naming the type: S for text, N for a number
  // written as text, NULL for no value. The second row holds the near misses, and totalCount is a
  // plain value outside any wrapper.
  const json plain = json::parse(R"({"rows": [
      {"inDate": {"S": "2026-12-24T21:05:00.123456Z-0a1b2c3d"}, "coin": {"N": "1000"}, "vip": {"NULL": true},
       "ratio": {"N": "2.5"}, "big": {"N": "-3000000000"}},
      {"nested": {"list": [{"S": "x"}]}, "twoKeys": {"S": "a", "N": "1"}, "notNumber": {"N": "abc"}}
  ], "totalCount": 2})");
  const json flat = FlattenColumnValues(plain);
  const json& row = flat["rows"][0];
  EXPECT_EQ(row["inDate"], "2026-12-24T21:05:00.123456Z-0a1b2c3d");
  EXPECT_TRUE(row["coin"].is_number_integer());
  // The text "1000" must become a whole number and not 1000.0, while "2.5" below becomes a
  // floating-point one.
  EXPECT_EQ(row["coin"], 1000);
  EXPECT_TRUE(row["vip"].is_null());
  EXPECT_DOUBLE_EQ(row["ratio"].get<double>(), 2.5);
  // This value is below the 32-bit minimum of -2147483648, so the conversion has to go through 64
  // bits.
  EXPECT_EQ(row["big"].get<long long>(), -3000000000LL);
  const json& other = flat["rows"][1];
  // Wrappers inside arrays are replaced too, here one in a list within a nested object.
  EXPECT_EQ(other["nested"]["list"][0], "x");
  EXPECT_EQ(other["twoKeys"], plain["rows"][1]["twoKeys"]) << "not a wrapper: kept";
  EXPECT_EQ(other["notNumber"], plain["rows"][1]["notNumber"]) << "no number inside: kept";
  EXPECT_EQ(flat["totalCount"], 2);

  const Answer answer = Answer::Success(plain);
  // FlattenBody must agree with the free function, and it leaves the stored body as it was.
  EXPECT_EQ(answer.FlattenBody(), flat);
  EXPECT_EQ(answer.Body(), plain) << "the plain body keeps its wrappers";
}

TEST(BackendAnswer, LogLineNamesTheAnswerButNeverAToken) {
  // One token sits at the top and one in a nested object, so hiding them has to reach every depth.
  // Both values begin with the same word, which lets one search below cover the two.
  const Answer answer =
      Answer::Success({{"inDate", "d1"}, {"accessToken", "secret-a"}, {"nested", {{"refreshToken", "secret-r"}}}});
  const std::string line = answer.ToString();
  EXPECT_NE(line.find("\"statusCode\":\"200\""), std::string::npos) << line;
  // Ordinary values must still be logged; otherwise leaving out the whole body would pass the
  // token check.
  EXPECT_NE(line.find("d1"), std::string::npos) << line;
  EXPECT_EQ(line.find("secret"), std::string::npos) << line;

  // A failure's line has to carry status, error code and message, since each helps to tell what
  // went wrong.
  const std::string failure = Answer::Failure("401", "BadUnauthorizedException", "bad token").ToString();
  EXPECT_NE(failure.find("401"), std::string::npos);
  EXPECT_NE(failure.find("BadUnauthorizedException"), std::string::npos);
  EXPECT_NE(failure.find("bad token"), std::string::npos);
}

}  // namespace
