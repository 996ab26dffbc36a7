#pragma once
// The product catalog, read once from the text resource "iapInfo" on first use into two
// tables of shared, never-changed rows. The purchaser is its only reader.
//
// The resource: a header line (never read), then one product a line: identifier, category
// name (any letter case; an unknown name files the row under COIN1), reward (a decimal 32-bit
// integer; white space around it and a leading sign allowed). Further columns are comments.
// The field rules are catalog_text's (CatalogText.h).
//
// A malformed row (fewer than three fields, a reward that is no 32-bit integer, an identifier
// seen before, an empty line) is left out with one error line in the log naming its line
// number (0 = the header); the rows around it load. A single line break at the very end of the
// text, as editors leave it, is no row.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Singleton.h"
#include "store/IapInfo.h"

class IapInfoParser : public Vantrel::Singleton<IapInfoParser> {
 public:
  static constexpr const char* kResourceName = "iapInfo";

  // The product of each category: the first row of that category.
  std::map<IapInfo::CATEGORY, std::shared_ptr<const IapInfo>> categoryIapDic;
  // Every row by identifier.
  std::map<std::string, std::shared_ptr<const IapInfo>> realIapDic;
  // Every row in catalog order (the order products are registered in).
  std::vector<std::shared_ptr<const IapInfo>> catalogOrder;

  // Builds the tables from the resource "iapInfo" (empty tables, with an error line, when the
  // resource is missing).
  void Initialize() override;
  // Replaces the tables with those of `text`; the loader behind Initialize, open to tests.
  void Load(std::string_view text);
};
