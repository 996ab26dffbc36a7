#pragma once
// Shared helpers: Unix time stamps and local calendar days, number formatting, enumeration
// lookup by name, and a few scene utilities.
//
// Time types. A Unix time stamp is whole seconds since 1970-01-01 00:00:00 UTC (64-bit). A date
// and time is a std::chrono time point to the millisecond, either UTC (UtcDateTime) or a
// wall-clock reading in the device's time zone (LocalDateTime, the TZ of the process, read
// afresh on every call). A span is std::chrono::seconds. As on a wall clock, subtracting two
// local readings ignores a daylight-saving change between them.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <locale>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/math.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace Vantrel {

// Names of an enumeration's members in declaration order, for lookups by name. Specialise it
// next to the enumeration:
//   template <> struct Vantrel::EnumNames<IapInfo::CATEGORY> {
//     static constexpr std::pair<std::string_view, IapInfo::CATEGORY> kNames[] = {{"COIN1", ...}, ...};
//   };
template <typename T>
struct EnumNames;

}  // namespace Vantrel

namespace Vantrel::Util {

using TimeSpan = std::chrono::seconds;
using LocalDateTime = std::chrono::local_time<std::chrono::milliseconds>;
using UtcDateTime = std::chrono::sys_time<std::chrono::milliseconds>;

// --- time stamps and calendar days ---
int TotalDaySeconds();  // 86400
// 1970-01-01 00:00:00 UTC plus `unixTimeStamp` seconds (to the millisecond), as local time.
LocalDateTime UnixTimeStampToLocalDateTime(double unixTimeStamp);
// Seconds from 1970-01-01 00:00:00 UTC to the value, truncated toward zero.
std::int64_t ToUnixTimestamp(UtcDateTime value);
std::int64_t ToUnixTimestamp(LocalDateTime value);
std::int64_t ToUnixTimestampAtNow();  // of the current local time
// From the local midnight of the previous stamp's day to that of the current stamp's day.
TimeSpan Differance(std::int64_t currentTimestamp, std::int64_t previousTimestamp);
// Local midnights between the stamps: 0 the same day, 1 the next, negative when earlier.
int DifferanceDays(std::int64_t currentTimestamp, std::int64_t previousTimestamp);
// Exact span between the stamps as local readings.
TimeSpan DiffrenceDetail(std::int64_t currentTimestamp, std::int64_t previousTimestamp);
// From the stamp's local time to the next local midnight.
TimeSpan DifferanceHoursToNextDay(std::int64_t timestamp);

// --- enumerations by name ---
bool EqualsIgnoreCase(std::string_view a, std::string_view b);  // ASCII letters
// The first member, in declaration order, whose name equals `str` ignoring case; T's 0
// member when none does (nothing is reported).
template <typename T>
T GetEnumType(std::string_view str, std::span<const std::pair<std::string_view, T>> names) {
  auto it =
      std::find_if(names.begin(), names.end(), [str](const auto& entry) { return EqualsIgnoreCase(entry.first, str); });
  return it == names.end() ? T{} : it->second;
}
template <typename T>
T GetEnumType(std::string_view str) {
  return GetEnumType<T>(str, std::span<const std::pair<std::string_view, T>>(EnumNames<T>::kNames));
}

// --- text ---
// Digits grouped as the player's locale groups them, no decimals: the locale the environment
// names (LC_ALL, LC_NUMERIC, LANG), read afresh each call without touching the program's
// global locale. "," every three digits when that locale has no grouping (the plain "C"
// locale) or is unknown: 1234567 gives "1,234,567"; in German "1.234.567". A separator
// that is not ASCII (U+202F in French) is written as UTF-8.
std::string ToFormattedThousands(int val);
// The same by the grouping of `locale` (its wide numpunct).
std::string ToFormattedThousands(int val, const std::locale& locale);
// Writes `text` to the engine log in development builds only: built without NDEBUG, or with
// the setting "debug" true.
void DebugLog(std::string_view text);
std::string TEMPSTRING(std::string text);               // unchanged
engine::Color ConvertColor(float r, float g, float b);  // channels / 255, alpha 1

// --- scene ---
void DoGrayScale(engine::Image& image);    // the material "GrayScale"
void UnDoGrayScale(engine::Image& image);  // back to the default look
// A fresh copy of the resource template `name` in the scene; null when there is none.
engine::GameObject* CreateInResource(const std::string& name);
// `root` itself or the first object below it (depth first, inactive included) named exactly
// `name`; null when none.
engine::GameObject* FindChildByName(engine::GameObject& root, std::string_view name);

}  // namespace Vantrel::Util
