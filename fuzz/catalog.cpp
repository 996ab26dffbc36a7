// The product catalog's reader against any text. It never crashes; every row it keeps has a
// unique identifier, is found under that identifier, and a category's product is one of that
// category's rows; it keeps no more rows than the text has lines after the header.

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "engine/engine.h"
#include "store/CatalogText.h"
#include "store/IapInfoParser.h"
#include "support/check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::Engine engine;
  engine.log().StartCapture();  // malformed rows are reported there

  for (std::string_view line : catalog_text::SplitLines(text))
    for (const std::string& field : catalog_text::SplitFields(line))
      FUZZ_CHECK(field.size() <= line.size(), "a field is never longer than its line");

  IapInfoParser* parser = IapInfoParser::Instance();
  parser->Load(text);
  const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  FUZZ_CHECK(parser->catalogOrder.size() <= lines, "at most one row per line after the header");
  FUZZ_CHECK(parser->realIapDic.size() == parser->catalogOrder.size(), "identifiers are unique");
  for (const auto& row : parser->catalogOrder) {
    FUZZ_CHECK(parser->realIapDic.at(row->identifier) == row, "every row is found by its identifier");
    FUZZ_CHECK(static_cast<int>(row->category) >= 0 && static_cast<int>(row->category) <= 12, "a category is a member");
  }
  for (const auto& [category, row] : parser->categoryIapDic)
    FUZZ_CHECK(row->category == category, "a category's product is of that category");
  return 0;
}
