/*
 * Keeps the table of settings and reads a rule from it in two ways: Obeys tests a JSON value
 * against the rule, and MustBe words the same demand for an error line. Both switch over the
 * rule's kind, so a new kind needs a case in each, and the two must agree. Nothing is stored or
 * changed here; a caller walks the table and acts on the answers.
 */
#include "foundation/SettingRules.h"

#include <cmath>

#include "slot/RaceMathematics.h"
#include "slot/SpinCounts.h"

namespace {

using Kind = SettingRule::Kind;

// The symbol sets and the race's faces stay within what the mathematics of the game has been
// worked out for; a few billion symbols once hung the start, none paid on blank cells.
constexpr double kMinSymbols = 1;
constexpr double kMaxSymbols = SlotMathematics::kMaxSymbols;

// Rows that are not numbers leave min and max at 0, which Obeys does not read for them. The rows
// that set the fifth field write those zeros out.
constexpr SettingRule kRules[] = {
    {"debug", Kind::kSwitch},
    {"dataDir", Kind::kText},
    {"prefs.privateKey", Kind::kText, 0, 0, true},
    {"prefs.saltKeys", Kind::kTextList, 0, 0, true},
    {"slot.normalSymbols", Kind::kWholeNumber, kMinSymbols, kMaxSymbols},
    {"slot.vipSymbols", Kind::kWholeNumber, kMinSymbols, kMaxSymbols},
    {"slot.vvipSymbols", Kind::kWholeNumber, kMinSymbols, kMaxSymbols},
    {"race.cardFaces", Kind::kWholeNumber, RaceMathematics::kMinFaces, RaceMathematics::kMaxFaces},
    {"ui.pressGuardSeconds", Kind::kNumber, 0, 2},
    {"links.storeApp", Kind::kText},
    {"links.storeWeb", Kind::kText},
    {"links.corvane", Kind::kText},
    {"links.pebblor", Kind::kText},
    {"links.install", Kind::kText},
    {"analytics.checkDelaySeconds", Kind::kNumber, 0, 60},
    {"analytics.maxFileBytes", Kind::kWholeNumber, 1024, 1 << 30},
    {"backend.url", Kind::kText},
    {"backend.timeoutSeconds", Kind::kNumber, 0.1, 300},
    {"backend.maxAnswerBytes", Kind::kWholeNumber, 1024, 1 << 30},
    {"backend.rankTableId", Kind::kText},
    {"signin.webClientId", Kind::kText},
    {"signin.devPrivateKeyFile", Kind::kText},
    {"store.packageName", Kind::kText},
    {"store.priceListFile", Kind::kText},
    {"store.privateKeyFile", Kind::kText},
    {"store.failInitialization", Kind::kText},
    {"store.unavailableNotice", Kind::kText},
    {"signin.offered", Kind::kSwitch},
    {"ads.bannerUnitId", Kind::kText},
    {"ads.rewardedUnitId1", Kind::kText},
    {"ads.rewardedUnitId2", Kind::kText},
    {"ads.testDeviceId", Kind::kText},
    {"ads.loadSeconds", Kind::kNumber, 0, 60},
    {"ads.loadFailShare", Kind::kNumber, 0, 1},
    {"ads.countdownSeconds", Kind::kNumber, 0, 120},
};

// Fifteen digits keep large limits out of exponent form: 1 << 30 prints as 1073741824, where plain
// %g would give 1.07374e+09. 0.1 still prints as 0.1.
std::string Plain(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", x);
  return text;
}

bool InRange(const SettingRule& rule, double x) { return x >= rule.min && x <= rule.max; }

}  // namespace

std::span<const SettingRule> GameSettingRules() { return kRules; }

std::string MustBe(const SettingRule& rule) {
  switch (rule.kind) {
    case Kind::kSwitch:
      return "true or false";
    case Kind::kWholeNumber:
      return "a whole number from " + Plain(rule.min) + " to " + Plain(rule.max);
    case Kind::kNumber:
      return "a number from " + Plain(rule.min) + " to " + Plain(rule.max);
    case Kind::kText:
      return "text";
    case Kind::kTextList:
      return "a list of texts";
  }
  return "";
}

bool Obeys(const SettingRule& rule, const nlohmann::json& value) {
  switch (rule.kind) {
    case Kind::kSwitch:
      return value.is_boolean();
    // The value counts, not how it is written: 5.0 passes and 5.5 fails, since trunc gives 5. The
    // type is tested first because get<double>() throws on a text.
    case Kind::kWholeNumber: {
      if (!value.is_number()) return false;
      const double x = value.get<double>();
      return x == std::trunc(x) && InRange(rule, x);
    }
    case Kind::kNumber:
      return value.is_number() && InRange(rule, value.get<double>());
    case Kind::kText:
      return value.is_string();
    case Kind::kTextList:
      if (!value.is_array()) return false;
      // An empty list passes; one item of another type fails the whole list.
      for (const auto& item : value)
        if (!item.is_string()) return false;
      return true;
  }
  return false;
}
