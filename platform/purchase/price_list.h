#pragma once
// The desktop store's price list: a JSON settings file from product id to its title, price
// and currency, {"com.vantrel.berrimax.coin1": {"title": "5000 Coins", "price": "0.99",
// "currency": "USD"}}. A product the list does not name cannot be bought.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace platform {

struct ListedPrice {
  std::string title;
  std::string price;     // decimal text, "0.99"
  std::string currency;  // ISO 4217 code, "USD"
};

// Nothing, with `error` set, when the file cannot be read or is malformed.
std::optional<std::map<std::string, ListedPrice>> LoadPriceList(const std::filesystem::path& file, std::string* error);

// The price as a player reads it: "$0.99", "€4.99", "¥120", "4.99 CHF" for a currency without
// a sign of its own.
std::string LocalizedPrice(const ListedPrice& price);

}  // namespace platform
