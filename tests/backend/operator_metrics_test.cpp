// The figures of /metrics: the writer of the text format keeps the format's rules (checked by
// a reader of the format that is strict about them), and the service's counters move with the
// requests it answers, on either transport.
#include <gtest/gtest.h>

#include <thread>

#include "backend/backend_fixture.h"
#include "backend/metrics/counter.h"
#include "backend/metrics/text_format.h"
#include "backend/metrics_text_check.h"
#include "backend/operator/metrics_page.h"

namespace backend_test {
namespace {

using backend::metrics::Histogram;
using backend::metrics::TextFormat;

// Pages written by TextFormat are read back by CheckMetricsText, so writer and reader check each
// other, and pages broken on purpose then test the reader alone. One test lets several threads add
// to a single counter. The service test sends a known list of requests, builds the page once and
// compares exact figures, so every request that is to be counted must come before the page is
// built.
TEST(MetricsText, EscapesLabelValuesAndHelpAsTheFormatAsks) {
  struct Case {
    std::string raw, label, help;
  };
  // The quote is where the two differ: it is escaped in a label value and left alone in help.
  // Backslash and line feed are escaped in both.
  for (const Case& c : std::vector<Case>{{"plain", "plain", "plain"},
                                         {"back\\slash", "back\\\\slash", "back\\\\slash"},
                                         {"say \"hi\"", "say \\\"hi\\\"", "say \"hi\""},
                                         {"two\nlines", "two\\nlines", "two\\nlines"}}) {
    EXPECT_EQ(TextFormat::EscapeLabelValue(c.raw), c.label) << c.raw;
    EXPECT_EQ(TextFormat::EscapeHelp(c.raw), c.help) << c.raw;
  }
  TextFormat out;
  out.Family("odd_total", "Help with \\ and\na line feed.", "counter");
  // All three characters that need an escape are in one value. Left raw, the line feed would split
  // the sample into two broken lines.
  out.Sample("odd_total", {{"route", "a \"quoted\\\" \nname"}}, 3);
  MetricsPage page = CheckMetricsText(out.Text());
  // The streamed text is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(page.errors.empty()) << out.Text() << page.errors.front();
  EXPECT_EQ(page.samples.size(), 1u);
}

TEST(MetricsText, HistogramsAreCumulativeEndWithInfAndCountEveryObservation) {
  Histogram histogram({0.01, 0.1, 1});
  // 0.005 and 0.01 fall in the first bucket, 0.05 in the second, 0.5 in the third and 3.0 above
  // every bound. Added up from the left, that gives the 2, 3, 4 and 5 expected below.
  for (double seconds : {0.005, 0.01, 0.05, 0.5, 3.0}) histogram.Observe(seconds);
  TextFormat out;
  out.Family("took_seconds", "Durations.", "histogram");
  out.Histogram("took_seconds", {{"route", "r"}}, histogram.Snapshot());
  MetricsPage page = CheckMetricsText(out.Text());
  ASSERT_TRUE(page.errors.empty()) << out.Text() << page.errors.front();
  EXPECT_EQ(page.Value("took_seconds_bucket{route=\"r\",le=\"0.01\"}"), 2);  // 0.01 itself is at or below
  EXPECT_EQ(page.Value("took_seconds_bucket{route=\"r\",le=\"0.1\"}"), 3);
  EXPECT_EQ(page.Value("took_seconds_bucket{route=\"r\",le=\"1\"}"), 4);
  EXPECT_EQ(page.Value("took_seconds_bucket{route=\"r\",le=\"+Inf\"}"), 5);
  EXPECT_EQ(page.Value("took_seconds_count{route=\"r\"}"), 5);
  // 0.005 + 0.01 + 0.05 + 0.5 + 3.0 = 3.565, compared with a tolerance because sums of doubles are
  // not exact.
  EXPECT_NEAR(page.Value("took_seconds_sum{route=\"r\"}"), 3.565, 1e-6);
  EXPECT_EQ(TextFormat::FormatValue(1.0 / 0.0), "+Inf");
  EXPECT_EQ(TextFormat::FormatValue(42), "42");
}

// The checker itself must catch what it is there to catch.
TEST(MetricsText, TheCheckerRefusesPagesThatBreakTheRules) {
  const char* const kBroken[] = {
      "# TYPE a counter\na 1\n",                                   // a counter not *_total
      "x_total 1\n",                                               // no family declared
      "# TYPE a_total counter\na_total{l=\"a\nb\"} 1\n",           // raw line feed (splits the line)
      "# TYPE a_total counter\na_total{l=\"a\\qb\"} 1\n",          // bad escape
      "# TYPE a_total counter\na_total one\n",                     // not a number
      "# TYPE a_total counter\na_total 1\n# HELP a_total late\n",  // HELP after samples
      "# TYPE h histogram\nh_bucket{le=\"1\"} 2\nh_bucket{le=\"+Inf\"} 1\nh_sum 1\nh_count 1\n",  // not cumulative
      "# TYPE h histogram\nh_bucket{le=\"1\"} 1\nh_sum 1\nh_count 1\n",                           // no +Inf
      "# TYPE h histogram\nh_bucket{le=\"+Inf\"} 2\nh_sum 1\nh_count 3\n",                        // +Inf != count
  };
  // One error or more will do, as a page can break several rules at once. The raw line feed gives
  // three: an unterminated label value, then a bad metric name and an undeclared family for the
  // rest of the line.
  for (const char* text : kBroken) EXPECT_FALSE(CheckMetricsText(text).errors.empty()) << text;
}

TEST(MetricsCounter, AddsUpWhatManyThreadsCount) {
  backend::metrics::Counter counter;
  std::vector<std::thread> threads;
  // 8 threads with 10000 additions each make 80000. An addition lost between threads would leave
  // the total lower.
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) counter.Add();
    });
  }
  // The threads hold the counter by reference, so they must all have ended before its value is
  // read and before it goes out of scope.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(counter.Value(), 80000u);
}

class ServiceMetrics : public BackendTest {};

TEST_F(ServiceMetrics, CountRequestsByRouteAndStatusAndRateLimitRefusals) {
  auto started = std::chrono::steady_clock::now();
  Player player = NewGuest();
  ASSERT_EQ(Send("GET", "/v1/account/me", nullptr, player.access).status, 200);
  ASSERT_EQ(Send("GET", "/v1/account/me", nullptr, player.access).status, 200);
  // A refused token still counts under the route it asked for, which makes the duration count of
  // "account info" 2 + 1 = 3.
  ASSERT_EQ(Send("GET", "/v1/account/me", nullptr, "not-a-token").status, 401);
  ASSERT_EQ(Send("GET", "/v1/nowhere").status, 404);
  ASSERT_EQ(Send("GET", "/healthz").status, 200);
  backend::FaultSettings limited;
  // Set only now, because a limit of one request a minute would get in the way of the calls above.
  // The first /v1/time passes and the second is refused, so the refusals come to 1.
  limited.rateLimitPerMinute = 1;
  service_->SetFaults(limited);
  Send("GET", "/v1/time");
  ASSERT_EQ(Send("GET", "/v1/time").status, 429);

  MetricsPage page = CheckMetricsText(backend::operator_console::MetricsText(*service_, started));
  ASSERT_TRUE(page.errors.empty()) << page.errors.front();
  EXPECT_EQ(page.Value("berrimax_requests_total{route=\"guest login\",status=\"200\"}"), 1);
  EXPECT_EQ(page.Value("berrimax_requests_total{route=\"account info\",status=\"200\"}"), 2);
  EXPECT_EQ(page.Value("berrimax_requests_total{route=\"account info\",status=\"401\"}"), 1);
  // The unknown path is counted under a fixed label, so the path itself does not appear in the
  // series.
  EXPECT_EQ(page.Value("berrimax_requests_total{route=\"no route\",status=\"404\"}"), 1);
  EXPECT_EQ(page.Value("berrimax_requests_total{route=\"server time\",status=\"429\"}"), 1);
  EXPECT_EQ(page.Value("berrimax_rate_limit_refusals_total"), 1);
  EXPECT_EQ(page.Value("berrimax_request_duration_seconds_count{route=\"account info\"}"), 3);
  // NewGuest ran once, which gives one account and one session. The bad token and the unknown path
  // add neither.
  EXPECT_EQ(page.Value("berrimax_accounts"), 1);
  EXPECT_EQ(page.Value("berrimax_sessions"), 1);
  EXPECT_EQ(page.Value("berrimax_ready"), 1);
  EXPECT_EQ(page.Value("berrimax_database_round_trip_seconds_count"), 1);
  EXPECT_GE(page.Value("berrimax_database_connections{state=\"open\"}"), 1);
}

}  // namespace
}  // namespace backend_test
