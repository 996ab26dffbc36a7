// The test faults of the settings: maintenance, the rate limit, added latency, injected 5xx.
#include "backend/backend_fixture.h"

namespace backend_test {
namespace {

using namespace std::chrono_literals;

// Faults are set on the test's own service, so they do not carry over into the next test.
class Faults : public OnEveryStorage {};

TEST_P(Faults, MaintenanceAnswers503WithTheConfiguredMessage) {
  // The login comes before the fault is set, because during maintenance it would be answered with
  // 503 as well.
  Player ann = NewGuest();
  backend::FaultSettings faults;
  faults.maintenance = true;
  faults.maintenanceMessage = "Back at noon.";
  service_->SetFaults(faults);
  for (const Answer& answer : {Send("GET", "/v1/time"), Send("GET", "/v1/account/me", nullptr, ann.access)}) {
    EXPECT_EQ(answer.status, 503);
    EXPECT_EQ(answer.ErrorCode(), "ServiceUnavailable");
    EXPECT_EQ(answer.Message(), "Back at noon.");
  }
  // Default settings switch every fault off, and the token from before the maintenance still
  // works.
  service_->SetFaults({});
  EXPECT_EQ(Send("GET", "/v1/account/me", nullptr, ann.access).status, 200);
}

TEST_P(Faults, RateLimitIsPerAccountPerMinute) {
  Player ann = NewGuest(), bo = NewGuest();
  backend::FaultSettings faults;
  faults.rateLimitPerMinute = 3;
  service_->SetFaults(faults);
  // The three allowed requests pass and the fourth, at the same moment on the clock, is refused.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Send("GET", "/v1/account/me", nullptr, ann.access).status, 200);
  Answer limited = Send("GET", "/v1/account/me", nullptr, ann.access);
  EXPECT_EQ(limited.status, 429);
  EXPECT_EQ(limited.ErrorCode(), "TooManyRequestException");
  EXPECT_EQ(Send("GET", "/v1/account/me", nullptr, bo.access).status, 200);  // another account
  // A full minute later the three earlier requests no longer count against the account.
  clock_->Advance(1min);
  EXPECT_EQ(Send("GET", "/v1/account/me", nullptr, ann.access).status, 200);
}

TEST_P(Faults, LatencyIsAddedToEveryAnswer) {
  backend::FaultSettings faults;
  faults.latency = 250ms;
  service_->SetFaults(faults);
  backend::Time before = clock_->Now();
  Send("GET", "/v1/time");
  // The delay is spent on the manual clock, so the test does not really wait and can expect
  // exactly 250 ms rather than a range.
  EXPECT_EQ(clock_->Now() - before, std::chrono::microseconds(250ms));
}

TEST_P(Faults, AShareOfRequestsAnswers500) {
  backend::FaultSettings faults;
  // A share of 1.0 fails every request, so a single one is enough to check the error's form.
  faults.serverErrorShare = 1.0;
  service_->SetFaults(faults);
  Answer failed = Send("GET", "/v1/time");
  EXPECT_EQ(failed.status, 500);
  EXPECT_EQ(failed.ErrorCode(), "InternalServerErrorException");

  faults.serverErrorShare = 0.3;
  service_->SetFaults(faults);
  int errors = 0;
  for (int i = 0; i < 400; ++i) errors += Send("GET", "/v1/time").status == 500;
  // 400 requests at 0.3 give 120 errors on average, with a standard deviation of about 9. The
  // bounds lie 60 to either side, so chance alone practically never breaks them, while a share
  // that is ignored or doubled does.
  EXPECT_GT(errors, 60);
  EXPECT_LT(errors, 180);
}

// A plain TEST, since reading settings needs no store and would only repeat itself for each
// storage kind.
TEST(FaultConfig, ReadsTheShippedServerConfigAndRefusesWrongTypes) {
  auto shipped = backend::LoadServiceConfig(kResources + "/server-config.json");
  ASSERT_TRUE(shipped.ok()) << shipped.error().message;
  EXPECT_EQ(shipped->rankTableId, kRankId);
  EXPECT_EQ(shipped->signin.clientIds, std::vector<std::string>{kWebClientId});
  EXPECT_EQ(shipped->accessTokenLifetime, std::chrono::seconds(3600));
  EXPECT_EQ(shipped->refreshTokenLifetime, std::chrono::seconds(30 * 24 * 3600));
  EXPECT_EQ(shipped->signin.developmentKeyFile, kResources + "/dev-keys/signin-dev-public.pem");

  auto faults = backend::ParseServiceConfig(
      R"({"faults": {"maintenance": true, "rateLimitPerMinute": 5, "latencyMilliseconds": 20, "serverErrorShare": 0.5}})",
      "/");
  ASSERT_TRUE(faults.ok());
  EXPECT_TRUE(faults->faults.maintenance);
  EXPECT_EQ(faults->faults.rateLimitPerMinute, 5);
  EXPECT_EQ(faults->faults.latency, 20ms);
  EXPECT_EQ(faults->faults.serverErrorShare, 0.5);

  // 2 is a number but more than the whole, so the range is checked as well as the type, and the
  // error gives the setting's dotted path.
  auto wrong = backend::ParseServiceConfig(R"({"faults": {"serverErrorShare": 2}})", "/");
  ASSERT_FALSE(wrong.ok());
  EXPECT_NE(wrong.error().message.find("faults.serverErrorShare"), std::string::npos);
}

BACKEND_ON_EVERY_STORAGE(Faults);

}  // namespace
}  // namespace backend_test
