#include "store/CatalogText.h"

#include <optional>

namespace catalog_text {

namespace {

bool EndsField(char c) { return c == ',' || c == '\r' || c == '\n'; }

// The quoted field at `pos` (which holds the opening quote): its raw content and the position
// after its closing quote, or nothing when no valid quoted field starts there. The content is
// the longest run of plain characters and "" pairs that a closing quote follows; when the line
// ends inside the run, the first quote of its last "" pair closes it instead.
std::optional<std::pair<std::string_view, std::size_t>> QuotedField(std::string_view line, std::size_t pos) {
  std::size_t at = pos + 1;
  std::optional<std::size_t> lastPair;  // where the last "" pair consumed starts
  while (at < line.size()) {
    if (line[at] != '"') {
      ++at;
    } else if (at + 1 < line.size() && line[at + 1] == '"') {
      lastPair = at;
      at += 2;
    } else {
      break;  // a lone quote closes the field
    }
  }
  std::size_t close = at;
  if (at >= line.size()) {
    if (!lastPair) return std::nullopt;
    close = *lastPair;
  }
  if (close == pos + 1) return std::nullopt;  // a quoted field holds at least one character
  return std::pair{line.substr(pos + 1, close - pos - 1), close + 1};
}

std::string UndoubleQuotes(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    out += value[i];
    if (value[i] == '"' && i + 1 < value.size() && value[i + 1] == '"') ++i;
  }
  return out;
}

}  // namespace

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t pos = 0;
  while (pos < line.size()) {
    std::string_view raw;
    if (EndsField(line[pos])) {
      raw = {};
    } else if (auto quoted = line[pos] == '"' ? QuotedField(line, pos) : std::nullopt) {
      raw = quoted->first;
      pos = quoted->second;
    } else {
      std::size_t end = pos;
      while (end < line.size() && !EndsField(line[end])) ++end;
      raw = line.substr(pos, end - pos);
      pos = end;
    }
    fields.push_back(UndoubleQuotes(raw));
    if (pos < line.size() && line[pos] == ',') {
      ++pos;
    } else if (pos < line.size() && EndsField(line[pos]) && raw.empty()) {
      ++pos;  // the empty field at a carriage return: step over it
    }
  }
  return fields;
}

}  // namespace catalog_text
