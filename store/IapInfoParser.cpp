/*
 * Turns the catalog text into rows and files them by category, by identifier and in reading order.
 * The text is cut into lines, then fields, and a row is checked before any table is touched, so a
 * rejected one leaves only its log line. The tables share one object per row.
 */
#include "store/IapInfoParser.h"

#include <cctype>
#include <charconv>
#include <string>

#include "engine/engine.h"
#include "store/CatalogText.h"

namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// A decimal 32-bit integer with optional white space around it and an optional sign; nothing
// for anything else, a number beyond 32 bits included (refused, never wrapped).
std::optional<int> ParseReward(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  // from_chars accepts a minus sign but no plus, so a plus is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  int value = 0;
  // Parsing stops at the first character that does not fit, so the end is compared too: "12x"
  // stops at the x and is refused, while "3000000000" fails with a range error.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void ReportRow(std::size_t line, const std::string& why) {
  engine::Current().log().Error("iapInfo line " + std::to_string(line) + ": " + why + "; the row is left out");
}

}  // namespace

void IapInfoParser::Initialize() {
  Singleton::Initialize();
  const auto text = engine::Current().resources().LoadText(kResourceName);
  if (!text) engine::Current().log().Error("The product catalog \"iapInfo\" is missing: the shop sells nothing");
  // A missing resource loads as empty text, which is one empty line taken for the header, so no
  // row is reported.
  Load(text.value_or(""));
}

void IapInfoParser::Load(std::string_view text) {
  categoryIapDic.clear();
  realIapDic.clear();
  catalogOrder.clear();
  auto lines = catalog_text::SplitLines(text);
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();  // a final line break
  for (std::size_t number = 1; number < lines.size(); ++number) {
    const auto fields = catalog_text::SplitFields(lines[number]);
    if (fields.size() < 3) {
      ReportRow(number, fields.empty() ? "empty line" : "fewer than three fields");
      continue;
    }
    const auto reward = ParseReward(fields[2]);
    if (!reward) {
      ReportRow(number, "reward \"" + fields[2] + "\" is not a whole number within 32 bits");
      continue;
    }
    if (realIapDic.contains(fields[0])) {
      ReportRow(number, "identifier \"" + fields[0] + "\" appears twice");
      continue;
    }
    auto info = std::make_shared<IapInfo>();
    info->identifier = fields[0];
    info->category = Vantrel::Util::GetEnumType<IapInfo::CATEGORY>(fields[1]);
    info->reward = *reward;
    // Keeps the first row of a category: a second COIN1 row is found only by identifier and in
    // catalog order.
    categoryIapDic.try_emplace(info->category, info);
    realIapDic.emplace(info->identifier, info);
    catalogOrder.push_back(std::move(info));
  }
}
