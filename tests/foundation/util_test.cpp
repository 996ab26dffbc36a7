/*
 * Checks helper functions for time, enumeration names, text and scene objects, largely through
 * tables of cases that name the failing row in the trace. Tests that depend on local time pin the
 * zone with ScopedTimeZone, so their numbers do not vary with the machine, and BerlinLocal turns
 * wall-clock readings into the Unix seconds the day functions take. Number grouping is tried with
 * locales built in place and with one chosen through the environment. The scene tests use the
 * engine of the GameTest fixture.
 */
#include "foundation/Util.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <locale>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/image.h"
#include "support/game_test.h"
#include "support/scoped_time_zone.h"

namespace {

using namespace std::chrono;
namespace Util = Vantrel::Util;

// Unix seconds of a Berlin wall-clock reading (CET is UTC+1 in winter, CEST UTC+2 in summer).
std::int64_t BerlinLocal(int y, unsigned m, unsigned d, int hh, int mm, int ss = 0) {
  // The caller must have set the Berlin zone: local_days carries no zone of its own, so the result
  // depends on the one in force. For example, 12:00 on 1 July 2024 is 10:00 UTC, which gives
  // 1719828000.
  return Util::ToUnixTimestamp(local_days(year(y) / month(m) / day(d)) + hours(hh) + minutes(mm) + seconds(ss));
}

TEST(UtilTime, ToUnixTimestampOfUtcAndLocalValues) {
  ScopedTimeZone tz("Europe/Berlin");
  const sys_days epoch = year(1970) / January / 1;
  EXPECT_EQ(Util::ToUnixTimestamp(epoch + seconds(1)), 1);
  EXPECT_EQ(Util::ToUnixTimestamp(epoch + milliseconds(1999)), 1);   // truncated
  // Minus 1.5 s tells the two roundings apart: flooring would give -2.
  EXPECT_EQ(Util::ToUnixTimestamp(epoch - milliseconds(1500)), -1);  // toward zero
  // 01:00:01 in Berlin is 00:00:01 UTC on that winter day, hence 1.
  EXPECT_EQ(Util::ToUnixTimestamp(local_days(year(1970) / January / 1) + hours(1) + seconds(1)), 1);
  EXPECT_EQ(BerlinLocal(2024, 7, 1, 12, 0), 1719828000);  // summer time, UTC+2
  EXPECT_EQ(BerlinLocal(2024, 1, 1, 12, 0), 1704106800);  // winter time, UTC+1
}

TEST(UtilTime, UnixTimeStampToLocalDateTime) {
  ScopedTimeZone tz("Europe/Berlin");
  EXPECT_EQ(Util::UnixTimeStampToLocalDateTime(0), local_days(year(1970) / January / 1) + hours(1));
  // A quarter of a second is exact in a double even at this size, so the 250 ms can be compared
  // without a tolerance.
  EXPECT_EQ(Util::UnixTimeStampToLocalDateTime(1719828000.25),
            local_days(year(2024) / July / 1) + hours(12) + milliseconds(250));
  EXPECT_EQ(Util::UnixTimeStampToLocalDateTime(-0.5),
            local_days(year(1970) / January / 1) + hours(1) - milliseconds(500));
  EXPECT_EQ(Util::ToUnixTimestamp(Util::UnixTimeStampToLocalDateTime(1719828000)), 1719828000);
}

TEST(UtilTime, ToUnixTimestampAtNowIsTheWallClock) {
  const auto now = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  // The clock is read twice, so a second may tick over between the readings; the tolerance absorbs
  // that.
  EXPECT_NEAR(static_cast<double>(Util::ToUnixTimestampAtNow()), static_cast<double>(now), 2.0);
}

// Elapsed time would give wrong answers here. Two minutes across midnight count as 1 day, while 23
// h 58 min within one date count as 0. The spring case spans exactly 24 real hours and the autumn
// case 26, yet both cross two midnights and give 2. The current stamp comes first, so swapping the
// arguments flips the sign.
TEST(UtilTime, DifferanceDaysCountsLocalMidnights) {
  ScopedTimeZone tz("Europe/Berlin");
  const struct {
    const char* what;
    std::int64_t current, previous;
    int days;
  } cases[] = {
      {"23:59 then 00:01 next day", BerlinLocal(2024, 3, 5, 0, 1), BerlinLocal(2024, 3, 4, 23, 59), 1},
      {"00:01 then 23:59 same day", BerlinLocal(2024, 3, 4, 23, 59), BerlinLocal(2024, 3, 4, 0, 1), 0},
      {"earlier current stamp", BerlinLocal(2024, 3, 4, 23, 59), BerlinLocal(2024, 3, 5, 0, 1), -1},
      {"a week", BerlinLocal(2024, 3, 11, 8, 0), BerlinLocal(2024, 3, 4, 20, 0), 7},
      {"across the spring change", BerlinLocal(2024, 4, 1, 0, 30), BerlinLocal(2024, 3, 30, 23, 30), 2},
      {"across the autumn change", BerlinLocal(2024, 10, 28, 0, 30), BerlinLocal(2024, 10, 26, 23, 30), 2},
      {"across new year", BerlinLocal(2025, 1, 1, 0, 0), BerlinLocal(2024, 12, 31, 23, 59, 59), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Util::DifferanceDays(c.current, c.previous), c.days);
    EXPECT_EQ(Util::Differance(c.current, c.previous), days(c.days));
  }
}

TEST(UtilTime, LocalDaysFollowTheTimeZone) {
  // 23:30 UTC and 00:30 UTC the next day are the same Berlin day but two UTC days.
  const std::int64_t late = 1709681400;    // 2024-03-05 23:30 UTC
  const std::int64_t early = late + 3600;  // 2024-03-06 00:30 UTC
  {
    ScopedTimeZone tz("Europe/Berlin");
    // Berlin is one hour ahead in March, so the stamps read 00:30 and 01:30, both on 6 March.
    EXPECT_EQ(Util::DifferanceDays(early, late), 0);
  }
  {
    ScopedTimeZone tz("UTC");
    EXPECT_EQ(Util::DifferanceDays(early, late), 1);
  }
}

// A stamp exactly on midnight belongs to the day it opens, so the answer is a full 24 hours and
// not zero.
TEST(UtilTime, DifferanceHoursToNextDay) {
  ScopedTimeZone tz("Europe/Berlin");
  const struct {
    const char* what;
    std::int64_t stamp;
    seconds toMidnight;
  } cases[] = {
      {"18:00", BerlinLocal(2024, 3, 4, 18, 0), hours(6)},
      {"midnight", BerlinLocal(2024, 3, 4, 0, 0), hours(24)},
      {"23:59:59", BerlinLocal(2024, 3, 4, 23, 59, 59), seconds(1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Util::DifferanceHoursToNextDay(c.stamp), c.toMidnight);
  }
}

TEST(UtilTime, DiffrenceDetailIsTheExactSpan) {
  ScopedTimeZone tz("Europe/Berlin");
  // 3725 s is 3600 + 120 + 5. The span is signed, so a first stamp that lies earlier gives a
  // negative result, as in the next check.
  EXPECT_EQ(Util::DiffrenceDetail(1000 + 3725, 1000), hours(1) + minutes(2) + seconds(5));
  EXPECT_EQ(Util::DiffrenceDetail(1000, 1090), seconds(-90));
  EXPECT_EQ(Util::TotalDaySeconds(), 86400);
}

// --- enumerations by name ---

enum class Fruit { CHERRY = 0, LEMON = 1, REMOVE_ADS = 2, Plum = 3 };

// The fallback is the enumerator with value 0, here CHERRY, so a caller cannot tell an unknown
// name from a real "CHERRY". The whole text has to match: "LEMONS" and " LEMON" both fall back.
TEST(UtilEnum, GetEnumTypeIgnoresCaseAndFallsBackToZero) {
  static constexpr std::pair<std::string_view, Fruit> names[] = {
      {"CHERRY", Fruit::CHERRY}, {"LEMON", Fruit::LEMON}, {"REMOVE_ADS", Fruit::REMOVE_ADS}, {"Plum", Fruit::Plum}};
  const struct {
    const char* text;
    Fruit expected;
  } cases[] = {{"remove_ads", Fruit::REMOVE_ADS}, {"LEMON", Fruit::LEMON}, {"pLUM", Fruit::Plum},
               {"banana", Fruit::CHERRY},         {"", Fruit::CHERRY},     {"LEMONS", Fruit::CHERRY},
               {" LEMON", Fruit::CHERRY}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Util::GetEnumType<Fruit>(c.text, names), c.expected);
  }
}

}  // namespace

namespace util_test {
enum class Colour { RED, GREEN };
}  // namespace util_test
// A template can be specialised only from a namespace that encloses it, so the unnamed namespace
// is closed above and reopened below. The specialisation must also come before the first
// GetEnumType<Colour> call that relies on it.
template <>
struct Vantrel::EnumNames<util_test::Colour> {
  using Colour = util_test::Colour;
  static constexpr std::pair<std::string_view, Colour> kNames[] = {{"RED", Colour::RED}, {"GREEN", Colour::GREEN}};
};

namespace {

using util_test::Colour;

TEST(UtilEnum, GetEnumTypeThroughTheNameTrait) {
  // No table is passed, unlike in the test above; the names come from the EnumNames
  // specialisation.
  EXPECT_EQ(Util::GetEnumType<Colour>("green"), Colour::GREEN);
  EXPECT_EQ(Util::GetEnumType<Colour>("blue"), Colour::RED);
}

// --- text ---

// Grouping of a locale the machine may not have installed.
template <wchar_t Sep, const char* Grouping>
struct TestPunct : std::numpunct<wchar_t> {
  // A char facet could return only a single byte, but U+202F takes three in UTF-8, so the
  // separator is a wchar_t.
  wchar_t do_thousands_sep() const override { return Sep; }
  std::string do_grouping() const override { return Grouping; }
};
// Group sizes are character values, not digits, counted from the right, and the last one repeats:
// "\3\2" splits 1234567 into 12,34,567. These are named arrays because a string literal cannot be
// a template argument.
constexpr char kThrees[] = "\3";
constexpr char kIndian[] = "\3\2";

// INT_MIN is included because its magnitude, 2147483648, does not fit in an int, so negating the
// value before grouping it would overflow.
TEST(UtilText, ToFormattedThousandsByLocale) {
  const struct {
    int value;
    const char* plain;   // "C" locale: "," every three digits
    const char* german;  // "." every three digits
    const char* indian;  // three, then twos
    const char* french;  // a narrow no-break space (U+202F), two bytes of UTF-8 and more
  } cases[] = {
      {0, "0", "0", "0", "0"},
      {999, "999", "999", "999", "999"},
      {1000, "1,000", "1.000", "1,000", "1\u202f000"},
      {1234567, "1,234,567", "1.234.567", "12,34,567", "1\u202f234\u202f567"},
      {-1234567, "-1,234,567", "-1.234.567", "-12,34,567", "-1\u202f234\u202f567"},
      {INT_MAX, "2,147,483,647", "2.147.483.647", "2,14,74,83,647", "2\u202f147\u202f483\u202f647"},
      {INT_MIN, "-2,147,483,648", "-2.147.483.648", "-2,14,74,83,648", "-2\u202f147\u202f483\u202f648"},
  };
  // The locale takes ownership of the facet and deletes it with the last locale that uses it, so
  // the bare new needs no matching delete.
  const std::locale german(std::locale::classic(), new TestPunct<L'.', kThrees>);
  const std::locale indian(std::locale::classic(), new TestPunct<L',', kIndian>);
  const std::locale french(std::locale::classic(), new TestPunct<L'\u202f', kThrees>);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Util::ToFormattedThousands(c.value, std::locale::classic()), c.plain);
    EXPECT_EQ(Util::ToFormattedThousands(c.value, german), c.german);
    EXPECT_EQ(Util::ToFormattedThousands(c.value, indian), c.indian);
    EXPECT_EQ(Util::ToFormattedThousands(c.value, french), c.french);
  }
}

// Sets environment variables for one scope and puts back what was there.
class ScopedEnv {
 public:
  void Set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    // The old value is copied before setenv runs, because that call may invalidate the pointer
    // from getenv. An empty optional records that the variable was not set, which differs from
    // being set to an empty text.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    // Undone newest first, so that the value from before the first Set is written last. The test
    // below sets LC_ALL three times; restoring in saving order would leave it at
    // "xx_NOWHERE.UTF-8".
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
      it->second ? setenv(it->first.c_str(), it->second->c_str(), 1) : unsetenv(it->first.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The player's locale comes from the environment; the program's global locale is neither
// used nor changed. The German locale is compiled for the test (machines often ship only C).
TEST(UtilText, ToFormattedThousandsFollowsTheEnvironmentsLocale) {
  // The process id keeps test processes that run at the same time out of each other's directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("berrimax-locale-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string make = "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) {
    std::filesystem::remove_all(dir);
    GTEST_SKIP() << "localedef cannot build de_DE.UTF-8 here";
  }
  const std::string globalBefore = std::locale().name();
  {
    ScopedEnv env;
    // LOCPATH names the parent directory; the C library looks inside it for a directory called
    // after the locale, which is why localedef writes to dir / "de_DE.UTF-8".
    env.Set("LOCPATH", dir.string());
    // LC_ALL overrides LC_NUMERIC and LANG, so the machine's own settings for those cannot change
    // the result.
    env.Set("LC_ALL", "de_DE.UTF-8");
    EXPECT_EQ(Util::ToFormattedThousands(1234567), "1.234.567");
    env.Set("LC_ALL", "xx_NOWHERE.UTF-8");  // unknown: the plain grouping
    EXPECT_EQ(Util::ToFormattedThousands(1234567), "1,234,567");
    env.Set("LC_ALL", "C");
    EXPECT_EQ(Util::ToFormattedThousands(1000), "1,000");
  }
  EXPECT_EQ(std::locale().name(), globalBefore);
  std::filesystem::remove_all(dir);
}

TEST(UtilText, ConvertColorAndTempString) {
  // 51 / 255 is 0.2, and the alpha that is not passed comes out as 1, fully opaque.
  EXPECT_EQ(Util::ConvertColor(255, 51, 0), (engine::Color{1.0f, 0.2f, 0.0f, 1.0f}));
  EXPECT_EQ(Util::TEMPSTRING("Hold"), "Hold");
}

// --- scene ---

using UtilSceneTest = GameTest;

TEST_F(UtilSceneTest, GrayScaleOnAndOff) {
  auto* image = MakeObject("Icon")->AddComponent<engine::Image>();
  Util::DoGrayScale(*image);
  ASSERT_NE(image->material, nullptr);
  EXPECT_EQ(image->material->name, "GrayScale");
  Util::UnDoGrayScale(*image);
  EXPECT_EQ(image->material, nullptr);
}

TEST_F(UtilSceneTest, CreateInResource) {
  engine.resources().CreateTemplate("Line");
  engine::GameObject* line = Util::CreateInResource("Line");
  ASSERT_NE(line, nullptr);
  // The copy keeps the template's plain name, unlike a scene singleton, which gets a prefix.
  EXPECT_EQ(line->name(), "Line");
  EXPECT_EQ(&line->scene(), &engine.scene());
  EXPECT_EQ(Util::CreateInResource("Nothing"), nullptr);
}

TEST_F(UtilSceneTest, FindChildByNameSelfFirstThenDepthFirstWithInactive) {
  engine::GameObject* root = MakeObject("Panel");
  engine::GameObject* a = MakeObject("A", root);
  engine::GameObject* deep = MakeObject("Target", a);
  // This one is nearer the root, so a breadth-first search would return it; expecting the deeper
  // one pins the depth-first order.
  MakeObject("Target", root);
  // Turns off the branch that holds the expected match, so the search must enter inactive objects
  // to find it.
  a->SetActive(false);

  EXPECT_EQ(Util::FindChildByName(*root, "Panel"), root);
  EXPECT_EQ(Util::FindChildByName(*root, "Target"), deep);
  EXPECT_EQ(Util::FindChildByName(*root, "target"), nullptr);  // exact name
  // The search covers the object and what is below it, not its parents.
  EXPECT_EQ(Util::FindChildByName(*a, "Panel"), nullptr);
}

TEST_F(UtilSceneTest, DebugLogOnlyInDevelopmentBuilds) {
  Util::DebugLog("hello from a dev build");
#ifdef NDEBUG
  EXPECT_FALSE(Logged("hello from a dev build"));
  // With NDEBUG defined the message is dropped until this setting is on. The second text differs
  // from the first, so a match can only come from the second call.
  engine.settings().Set("debug", true);
  Util::DebugLog("now with the debug setting");
  EXPECT_TRUE(Logged("now with the debug setting"));
#else
  EXPECT_TRUE(Logged("hello from a dev build"));
#endif
}

}  // namespace
