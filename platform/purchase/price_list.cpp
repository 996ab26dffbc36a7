/*
 * Loads a JSON price list into a map by product id and formats a listed price for display. Loading
 * is all or nothing: one bad entry rejects the whole list. Prices stay text throughout, so no
 * digits are rounded or added.
 */
#include "platform/purchase/price_list.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace platform {

std::optional<std::map<std::string, ListedPrice>> LoadPriceList(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read the price list " + file.string();
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    const nlohmann::json list = nlohmann::json::parse(text.str());
    // Thrown so that valid JSON of the wrong shape, such as an array, ends in the same handler as
    // a parse error.
    if (!list.is_object()) throw nlohmann::json::type_error::create(302, "not an object", nullptr);
    std::map<std::string, ListedPrice> prices;
    // A missing title falls back to the product id, but a missing or non-text price or currency
    // throws.
    for (auto it = list.begin(); it != list.end(); ++it)
      prices[it.key()] = {it->value("title", it.key()), it->at("price").get<std::string>(),
                          it->at("currency").get<std::string>()};
    return prices;
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = "the price list " + file.string() + " is malformed: " + e.what();
    return std::nullopt;
  }
}

std::string LocalizedPrice(const ListedPrice& price) {
  static const std::map<std::string, std::string> kSigns = {
      {"USD", "$"}, {"EUR", "\u20ac"}, {"GBP", "\u00a3"}, {"JPY", "\u00a5"}, {"KRW", "\u20a9"}};
  const auto sign = kSigns.find(price.currency);
  // The lookup is exact, so "0.99" with "usd" in lower case gives "0.99 usd".
  if (sign == kSigns.end()) return price.price + " " + price.currency;
  return sign->second + price.price;
}

}  // namespace platform
