/*
 * Converts between Unix time stamps and local wall-clock readings, formats numbers, and wraps a
 * few engine calls for logging, materials and scene objects. The calendar helpers first turn
 * stamps into local readings through one shared conversion and then do plain arithmetic on them,
 * so a day means the device's calendar day. Number formatting picks the player's locale and passes
 * it to the overload that does the grouping. No state is kept here: the time zone, the player's
 * locale and the running engine are looked up when a call needs them.
 */
#include "foundation/Util.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <locale>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/ui/image.h"

namespace Vantrel::Util {

namespace {

using std::chrono::days;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Unix milliseconds as a local wall-clock reading (the process's TZ, re-read every call).
LocalDateTime LocalFromUnixMilliseconds(std::int64_t unixMs) {
  // Rounds down for negative stamps too, so the milliseconds left over stay within 0 to 999. For
  // -1 ms this gives -((1 + 999) / 1000) = -1 second, and the remainder below is -1 + 1000 = 999
  // ms.
  const std::int64_t wholeSeconds = unixMs >= 0 ? unixMs / 1000 : -((-unixMs + 999) / 1000);
  const auto time = static_cast<std::time_t>(wholeSeconds);
  std::tm local{};
  // localtime_r is not required to look at TZ by itself, so without this call a changed time zone
  // could go unnoticed.
  tzset();
  localtime_r(&time, &local);
  const std::chrono::year_month_day date{std::chrono::year(local.tm_year + 1900),
                                         std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                         std::chrono::day(static_cast<unsigned>(local.tm_mday))};
  return std::chrono::local_days(date) + std::chrono::hours(local.tm_hour) + std::chrono::minutes(local.tm_min) +
         seconds(local.tm_sec) + milliseconds(unixMs - wholeSeconds * 1000);
}

LocalDateTime LocalFromUnix(std::int64_t timestamp) { return LocalFromUnixMilliseconds(timestamp * 1000); }

}  // namespace

int TotalDaySeconds() { return 86400; }

LocalDateTime UnixTimeStampToLocalDateTime(double unixTimeStamp) {
  // Rounded to the nearest millisecond.
  return LocalFromUnixMilliseconds(static_cast<std::int64_t>(std::llround(unixTimeStamp * 1000.0)));
}

std::int64_t ToUnixTimestamp(UtcDateTime value) {
  return std::chrono::duration_cast<seconds>(value.time_since_epoch()).count();  // toward zero
}

std::int64_t ToUnixTimestamp(LocalDateTime value) {
  const auto day = std::chrono::floor<days>(value);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss time{value - day};
  std::tm local{};
  // std::tm counts years from 1900 and months from 0, hence the two offsets.
  local.tm_year = static_cast<int>(date.year()) - 1900;
  local.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
  local.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
  local.tm_hour = static_cast<int>(time.hours().count());
  local.tm_min = static_cast<int>(time.minutes().count());
  local.tm_sec = static_cast<int>(time.seconds().count());
  local.tm_isdst = -1;  // let the zone decide whether daylight saving applies
  const std::int64_t utcSeconds = std::mktime(&local);
  // The milliseconds join before the division so that the whole value is truncated once. One
  // millisecond before 1970 is -1 second plus 999 ms: -1000 + 999 = -1, and -1 / 1000 gives 0.
  return (utcSeconds * 1000 + time.subseconds().count()) / 1000;  // toward zero
}

std::int64_t ToUnixTimestampAtNow() {
  const auto nowMs = std::chrono::duration_cast<milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  return ToUnixTimestamp(LocalFromUnixMilliseconds(nowMs.count()));
}

TimeSpan Differance(std::int64_t currentTimestamp, std::int64_t previousTimestamp) {
  // Both readings are cut to their midnight first, so only the dates count: 23:59 and 00:01 the
  // next day are a full 86400 seconds apart.
  const auto current = std::chrono::floor<days>(LocalFromUnix(currentTimestamp));
  const auto previous = std::chrono::floor<days>(LocalFromUnix(previousTimestamp));
  return current - previous;
}

int DifferanceDays(std::int64_t currentTimestamp, std::int64_t previousTimestamp) {
  // Nothing is lost in the cast, because the span is a difference of midnights and so a multiple
  // of 86400.
  return static_cast<int>(std::chrono::duration_cast<days>(Differance(currentTimestamp, previousTimestamp)).count());
}

TimeSpan DiffrenceDetail(std::int64_t currentTimestamp, std::int64_t previousTimestamp) {
  return std::chrono::duration_cast<seconds>(LocalFromUnix(currentTimestamp) - LocalFromUnix(previousTimestamp));
}

TimeSpan DifferanceHoursToNextDay(std::int64_t timestamp) {
  const LocalDateTime local = LocalFromUnix(timestamp);
  // At exactly midnight this is the following midnight, so the result runs from 1 to 86400 and is
  // never 0.
  const auto nextMidnight = std::chrono::floor<days>(local) + days(1);
  return std::chrono::duration_cast<seconds>(nextMidnight - local);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // With both ends given, std::equal returns false for texts of different length instead of
  // reading past the shorter one.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // tolower is undefined for negative values other than EOF, and a plain char above 127 may be
    // negative, hence the cast.
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

namespace {

// The player's locale as the environment names it (LC_ALL, then LC_NUMERIC, then LANG), made
// for this call only: the program's global locale stays as it is. A name the system does not
// know gives the plain "C" locale.
std::locale PlayerLocale() {
  try {
    return std::locale("");
  } catch (const std::runtime_error&) {
    return std::locale::classic();
  }
}

// One wide character as UTF-8 (the separators of some locales, U+202F, are not one byte).
std::string Utf8(wchar_t wide) {
  const auto c = static_cast<std::uint32_t>(wide);
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // Three bytes carry 4, 6 and 6 bits. For U+202F that is 2, 0 and 0x2F, giving E2 80 AF.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace

std::string ToFormattedThousands(int val) { return ToFormattedThousands(val, PlayerLocale()); }

std::string ToFormattedThousands(int val, const std::locale& locale) {
  const auto& punct = std::use_facet<std::numpunct<wchar_t>>(locale);
  const bool grouped = !punct.grouping().empty() && punct.thousands_sep() != L'\0';
  // The fallback is a one-character string whose character has the value 3: groups of three,
  // repeated.
  const std::string grouping = grouped ? punct.grouping() : std::string(1, '\3');
  const std::string separator = grouped ? Utf8(punct.thousands_sep()) : ",";
  // Widened before the absolute value is taken, since the magnitude of INT_MIN does not fit in an
  // int.
  const long long magnitude = std::llabs(static_cast<long long>(val));  // INT_MIN too
  const std::string digits = std::to_string(magnitude);

  // Walk from the last digit; each grouping entry is the size of the next group to the left,
  // the last one repeats, and CHAR_MAX or a size <= 0 ends the grouping. Built reversed, so
  // the separator goes in reversed too.
  const std::string reversedSeparator(separator.rbegin(), separator.rend());
  std::string out;
  std::size_t groupIndex = 0;
  int inGroup = 0;
  for (std::size_t i = digits.size(); i-- > 0;) {
    const int size = static_cast<unsigned char>(grouping[groupIndex]);
    // Tested before the digit is added, so a separator appears only when another digit follows to
    // its left: 123 gets none, 1234 gets one.
    if (size > 0 && size != CHAR_MAX && inGroup == size) {
      out += reversedSeparator;
      inGroup = 0;
      // Stops at the last entry, which then repeats. With sizes 3 and 2, 1234567 yields 765, then
      // 43, then 21, and reads 12,34,567 once reversed.
      if (groupIndex + 1 < grouping.size()) ++groupIndex;
    }
    out += digits[i];
    ++inGroup;
  }
  // The text is still reversed here, so a sign added at the end comes out in front.
  if (val < 0) out += '-';
  return std::string(out.rbegin(), out.rend());
}

void DebugLog(std::string_view text) {
#ifdef NDEBUG
  engine::Engine& engine = engine::Current();
  // Read on each call, so the setting can change while the game runs; when it is absent, nothing
  // is logged.
  if (!engine.settings().Get<bool>("debug", false)) return;
  engine.log().Info(text);
#else
  engine::Current().log().Info(text);
#endif
}

std::string TEMPSTRING(std::string text) { return text; }

engine::Color ConvertColor(float r, float g, float b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

void DoGrayScale(engine::Image& image) { image.material = engine::Current().resources().LoadMaterial("GrayScale"); }

void UnDoGrayScale(engine::Image& image) { image.material = nullptr; }

engine::GameObject* CreateInResource(const std::string& name) {
  return engine::Current().resources().Instantiate(name);
}

engine::GameObject* FindChildByName(engine::GameObject& root, std::string_view name) {
  // An object wins over its own descendants. Between siblings, the whole subtree of the earlier
  // child is searched first, so a deep match there beats a direct match in a later child.
  if (root.name() == name) return &root;
  for (engine::GameObject* child : root.children())
    if (engine::GameObject* found = FindChildByName(*child, name)) return found;
  return nullptr;
}

}  // namespace Vantrel::Util
