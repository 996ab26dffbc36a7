#include "engine/core/bounded_json.h"

namespace engine {

namespace {

using nlohmann::json;

// "[json.exception.parse_error.101] parse error at line 1, ...": the tag helps nobody.
std::string WithoutTag(const std::string& what) {
  const auto tagEnd = what.find("] ");
  return tagEnd == std::string::npos ? what : what.substr(tagEnd + 2);
}

// A first pass over the text that builds nothing: it stops at the first open array or object
// beyond the limit, and at the first error, before any deep value exists to recurse over.
class DepthCheck : public nlohmann::json_sax<json> {
 public:
  explicit DepthCheck(int maxDepth) : maxDepth_(maxDepth) {}

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Open(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    error = "is not valid JSON (" + WithoutTag(e.what()) + ")";
    return false;
  }

  std::string error;

 private:
  bool Open() {
    if (++depth_ <= maxDepth_) return true;
    error = "nests deeper than " + std::to_string(maxDepth_) + " levels";
    return false;
  }
  bool Close() {
    --depth_;
    return true;
  }

  int maxDepth_;
  int depth_ = 0;
};

}  // namespace

BoundedJson ParseBounded(std::string_view text, int maxDepth, std::size_t maxBytes) {
  BoundedJson result;
  if (text.size() > maxBytes) {
    result.error = "is larger than " + std::to_string(maxBytes) + " bytes";
    return result;
  }
  DepthCheck check(maxDepth);
  const bool passed = json::sax_parse(text.begin(), text.end(), &check);
  if (!passed) {
    result.error = check.error.empty() ? "is not valid JSON" : check.error;
    return result;
  }
  // The first pass found nothing wrong; this one cannot fail, but stays inside the rule.
  try {
    result.value = json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    result.error = "is not valid JSON (" + WithoutTag(e.what()) + ")";
    result.value = nullptr;
  }
  return result;
}

}  // namespace engine
