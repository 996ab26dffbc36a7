#pragma once
// Parsing JSON that comes from outside (the preference file, settings, and any text a service
// or a file hands the game) within bounds: at most `maxBytes` of text and at most `maxDepth`
// nested arrays and objects, so that no input can exhaust the stack (a value nested 100 000
// deep crashes the recursive destructor and dump) or the memory. Every error of the JSON
// library (syntax, a number beyond the double range, invalid UTF-8) becomes an error text;
// nothing is thrown.
//
//   const engine::BoundedJson parsed = engine::ParseBounded(text, 32, 1 << 20);
//   if (!parsed.ok()) log.Error("settings file " + path + " " + parsed.error);

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

struct BoundedJson {
  nlohmann::json value;  // null unless ok()
  std::string error;     // what is wrong, as a predicate: "is not valid JSON (...)"
  bool ok() const { return error.empty(); }
};

// Depth counts open arrays and objects: 7 is depth 0, {"a": 1} depth 1, {"a": [1]} depth 2.
BoundedJson ParseBounded(std::string_view text, int maxDepth, std::size_t maxBytes);

}  // namespace engine
