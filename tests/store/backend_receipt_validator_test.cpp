// What each answer of the back-end's receipt validation means for a purchase.

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "platform/backend/fake_client.h"
#include "store/BackendReceiptValidator.h"

namespace {

using platform::backend::Answer;
using Verdict = ReceiptValidator::Verdict;

// Only answers about the receipt itself settle a purchase: 400 and 403 refuse it, and 409 says it
// was credited before. Status 0, the 5xx codes, 429 and 401 say nothing about the receipt, so they
// must give NotReached and never Refused, or a paid order could be turned down over a passing
// fault.
TEST(BackendReceiptValidator, VerdictOfEachAnswer) {
  const struct {
    const char* what;
    Answer answer;
    Verdict verdict;
  } cases[] = {
      {"accepted", Answer::Success({{"orderId", "GPA.1"}, {"productId", "p"}}), Verdict::Valid},
      {"forged or another game's", Answer::Failure("400", "InvalidReceipt", "not valid"), Verdict::Refused},
      {"credited before", Answer::Failure("409", "ReceiptAlreadyUsed", "already credited"), Verdict::AlreadyCredited},
      {"another account's", Answer::Failure("403", "ReceiptOfAnotherAccount", "not yours"), Verdict::Refused},
      {"unreachable", Answer::Failure("0", "ClientRequestFailed", "Could not reach the game server."),
       Verdict::NotReached},
      {"server error", Answer::Failure("500", "InternalServerErrorException", "x"), Verdict::NotReached},
      {"not implemented", Answer::Failure("501", "NotImplemented", "x"), Verdict::NotReached},
      {"maintenance", Answer::Failure("503", "ServiceUnavailable", "The server is under maintenance."),
       Verdict::NotReached},
      {"too many requests", Answer::Failure("429", "TooManyRequestException", "x"), Verdict::NotReached},
      {"token expired", Answer::Failure("401", "BadUnauthorizedException", "x"), Verdict::NotReached},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(BackendReceiptValidator::VerdictOf(c.answer), c.verdict);
  }
}

TEST(BackendReceiptValidator, AsksTheClientWithTheGamesDescriptionAndOnlyOnceSignedIn) {
  engine::Engine engine;
  engine.log().StartCapture();
  platform::backend::FakeClient client;
  // The validator is given a function that returns the client, not the client itself, so having no
  // client is a case it must handle, as the end of this test shows.
  BackendReceiptValidator validator([&client] { return &client; });
  EXPECT_FALSE(validator.CanValidate());
  client.SetInitialized(true);
  EXPECT_FALSE(validator.CanValidate());  // nobody signed in
  // Being initialized is not enough: CanValidate turns true only when the client also has an
  // account.
  client.SetAccountInDate("2026-12-24T21:05:00.000000Z-0000abcd");
  EXPECT_TRUE(validator.CanValidate());

  // The answer is scripted before the call, so Validate is seen to ask the client and to turn its
  // 409 into the verdict.
  client.Script("ValidateGoogleReceipt", Answer::Failure("409", "ReceiptAlreadyUsed", "used"));
  EXPECT_EQ(validator.Validate("{\"payload\":\"x\"}"), Verdict::AlreadyCredited);
  const auto arguments = client.LastArguments("ValidateGoogleReceipt");
  EXPECT_EQ(arguments["receipt"], "{\"payload\":\"x\"}");
  EXPECT_EQ(arguments["description"], "receiptDescription");
  EXPECT_EQ(arguments["subscription"], false);

  // With no client at all, Validate must still return a verdict, and NotReached leaves the
  // purchase undecided.
  BackendReceiptValidator none([] { return nullptr; });
  EXPECT_FALSE(none.CanValidate());
  EXPECT_EQ(none.Validate("r"), Verdict::NotReached);
}

}  // namespace
