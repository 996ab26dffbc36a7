// A checker of the Prometheus text exposition format (0.0.4) for the tests: it reads a page
// line by line and lists every rule broken, and keeps the samples so tests can read figures.
// The rules: # HELP and # TYPE at most once per family and before its samples; metric and
// label names of the allowed characters; label values escaped (only \\, \" and \n); values
// that parse as numbers (or +Inf, -Inf, NaN); counters named *_total; each histogram's
// buckets ascending in le, cumulative, ending with le="+Inf", which equals its _count, with a
// _sum beside it.
#pragma once

#include <cmath>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace backend_test {

// CheckMetricsText reads a page once from top to bottom and files each sample under a family that
// an earlier TYPE line declared. Samples of histogram families also feed a running state for their
// label set, which is judged after the last line. A broken rule adds a text to errors and reading
// goes on, so one page can yield several errors. A sample of an undeclared family is reported and
// not kept. Tests first look at errors and then read figures by the exact text of the series.
struct MetricsPage {
  std::vector<std::string> errors;
  // "name{label="value",...}" exactly as written -> value
  std::map<std::string, double> samples;

  // The lookup compares text, so labels must be given in the order the page has them. A series
  // that is not there gives -1, so a test that expects zero or more fails instead of taking it for
  // a zero.
  double Value(const std::string& series) const {
    auto found = samples.find(series);
    return found == samples.end() ? -1 : found->second;
  }
};

namespace metrics_check {

inline bool IsMetricName(const std::string& name) {
  // regex_match wants the whole name to fit, so an empty name fails and so does one odd character
  // at the end.
  static const std::regex kName("[a-zA-Z_:][a-zA-Z0-9_:]*");
  return std::regex_match(name, kName);
}

inline std::optional<double> ParseValue(const std::string& text) {
  if (text == "+Inf") return HUGE_VAL;
  if (text == "-Inf") return -HUGE_VAL;
  if (text == "NaN") return NAN;
  try {
    size_t used = 0;
    double value = std::stod(text, &used);
    // stod stops at the first character it cannot use: "12abc" gives 12 with used at 2, and the
    // size of 5 shows that text was left over.
    if (used != text.size()) return std::nullopt;
    return value;
  } catch (...) {
    // stod throws when there is no number at all, as in "one", and when the number is out of range
    // for a double. Both count as unparsable.
    return std::nullopt;
  }
}

// Reads {name="value",...} from text at position (just after '{'); the labels, or nullopt with
// a reason.
inline std::optional<std::vector<std::pair<std::string, std::string>>> ParseLabels(const std::string& text, size_t& at,
                                                                                   std::string& why) {
  std::vector<std::pair<std::string, std::string>> labels;
  static const std::regex kLabelName("[a-zA-Z_][a-zA-Z0-9_]*");
  while (at < text.size() && text[at] != '}') {
    size_t equals = text.find('=', at);
    // The comma operator stores the reason first and then yields nullopt, so each failure sets why
    // and leaves in one statement.
    if (equals == std::string::npos) return why = "a label without '='", std::nullopt;
    std::string name = text.substr(at, equals - at);
    if (!std::regex_match(name, kLabelName)) return why = "a bad label name " + name, std::nullopt;
    at = equals + 1;
    if (at >= text.size() || text[at] != '"') return why = "a label value without quotes", std::nullopt;
    std::string value;
    // The step past the opening quote comes first. The loop has no condition of its own: it ends
    // at an unescaped closing quote, or returns when the text runs out or breaks a rule.
    for (++at;; ++at) {
      if (at >= text.size()) return why = "an unterminated label value", std::nullopt;
      char c = text[at];
      if (c == '"') break;
      if (c == '\n') return why = "a raw line feed in a label value", std::nullopt;
      if (c == '\\') {
        // A backslash as the last character gets '\0' for a partner, which is no allowed escape,
        // so nothing is read past the end.
        char next = at + 1 < text.size() ? text[at + 1] : '\0';
        if (next != '\\' && next != '"' && next != 'n') return why = "a bad escape in a label value", std::nullopt;
        value += next == 'n' ? '\n' : next;
        // Together with the loop's own step this passes both characters of the escape, so an
        // escaped quote does not end the value.
        ++at;
        continue;
      }
      value += c;
    }
    ++at;  // the closing quote
    labels.emplace_back(name, value);
    if (at < text.size() && text[at] == ',') ++at;
  }
  if (at >= text.size()) return why = "labels without '}'", std::nullopt;
  // Leaves the position just after the brace, where the caller expects the space and where it cuts
  // off the text of the series.
  ++at;
  return labels;
}

}  // namespace metrics_check

inline MetricsPage CheckMetricsText(const std::string& text) {
  using namespace metrics_check;
  MetricsPage page;
  std::map<std::string, std::string> types;  // family -> type
  std::set<std::string> helps, sampled;
  // What is known of one histogram while its lines go by. lastBound starts at minus infinity so
  // that a finite first bound is in order. infinite and count stay empty until their lines come,
  // which tells a missing line from a count of zero.
  struct HistogramState {
    double lastBound = -HUGE_VAL;
    double lastCount = 0;
    std::optional<double> infinite, count;
    bool sum = false;
  };
  std::map<std::string, HistogramState> histograms;  // family + labels without le

  auto fail = [&](const std::string& line, const std::string& why) { page.errors.push_back(why + ": " + line); };
  // A name declared as it stands wins. Otherwise a histogram suffix is cut off, and the rest must
  // be declared as a histogram: after "# TYPE h histogram", h_bucket gives h. Empty text means
  // that no family fits.
  auto familyOf = [&](const std::string& name) -> std::string {
    if (types.count(name)) return name;
    for (const char* suffix : {"_bucket", "_sum", "_count"}) {
      std::string s(suffix);
      if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0) {
        std::string base = name.substr(0, name.size() - s.size());
        if (types.count(base) && types[base] == "histogram") return base;
      }
    }
    return "";
  };

  if (!text.empty() && text.back() != '\n') page.errors.push_back("the page does not end with a line feed");
  std::stringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    if (line[0] == '#') {
      std::stringstream words(line);
      std::string hash, kind, name;
      words >> hash >> kind >> name;
      if (kind != "HELP" && kind != "TYPE") continue;  // a plain comment
      if (!IsMetricName(name)) fail(line, "a bad metric name");
      if (sampled.count(name)) fail(line, "HELP or TYPE after the family's samples");
      if (kind == "HELP") {
        if (!helps.insert(name).second) fail(line, "a second HELP");
        // 7 is the length of "# HELP " and the 1 is the space after the name, so in "# HELP
        // a_total late" the help begins at 7 + 7 + 1 = 15. The min keeps substr from throwing when
        // the line ends with the name.
        std::string help = line.substr(std::min(line.size(), 7 + name.size() + 1));
        for (size_t i = 0; i < help.size(); ++i) {
          if (help[i] == '\\' && (i + 1 >= help.size() || (help[i + 1] != '\\' && help[i + 1] != 'n')))
            fail(line, "a bad escape in HELP");
          // Passes the escaped character, so the second backslash of a pair does not start an
          // escape of its own.
          if (help[i] == '\\') ++i;
        }
      } else {
        std::string type;
        words >> type;
        if (types.count(name)) fail(line, "a second TYPE");
        if (type != "counter" && type != "gauge" && type != "histogram" && type != "summary" && type != "untyped")
          fail(line, "an unknown type");
        // The size test comes first because size() - 6 would wrap round for a shorter name such as
        // "a".
        if (type == "counter" && (name.size() < 6 || name.compare(name.size() - 6, 6, "_total") != 0))
          fail(line, "a counter not named *_total");
        // Stored even when a rule above was broken, so the samples that follow are still checked
        // against a family.
        types[name] = type;
      }
      continue;
    }
    size_t end = line.find_first_of("{ ");
    if (end == std::string::npos) {
      fail(line, "a sample without a value");
      continue;
    }
    std::string name = line.substr(0, end);
    if (!IsMetricName(name)) fail(line, "a bad metric name");
    std::vector<std::pair<std::string, std::string>> labels;
    size_t at = end;
    if (line[at] == '{') {
      ++at;
      std::string why;
      auto parsed = ParseLabels(line, at, why);
      if (!parsed) {
        fail(line, why);
        continue;
      }
      labels = *parsed;
    }
    if (at >= line.size() || line[at] != ' ') {
      fail(line, "no space before the value");
      continue;
    }
    std::string valueText = line.substr(at + 1);
    valueText = valueText.substr(0, valueText.find(' '));  // a timestamp may follow
    auto value = ParseValue(valueText);
    if (!value) {
      fail(line, "a value that is not a number");
      continue;
    }
    std::string family = familyOf(name);
    if (family.empty()) {
      fail(line, "a sample of no declared family");
      continue;
    }
    // The family is marked and not the sample's own name, because HELP and TYPE lines name the
    // family: h_sum marks h.
    sampled.insert(family);
    page.samples[line.substr(0, at)] = *value;
    if (types[family] != "histogram") continue;
    // The key leaves out le, so all buckets of one label set share a state with their _sum and
    // _count: h_bucket{route="r",le="1"} and h_sum{route="r"} both give "h,route=r".
    std::string series = family;
    std::optional<double> bound;
    for (const auto& [label, text] : labels) {
      if (label == "le") {
        bound = ParseValue(text);
      } else {
        series += "," + label + "=" + text;
      }
    }
    HistogramState& state = histograms[series];
    if (name == family + "_bucket") {
      if (!bound) {
        fail(line, "a bucket without le");
        continue;
      }
      // An equal bound is refused too, while an equal count passes below, since a bucket may add
      // no observations.
      if (*bound <= state.lastBound) fail(line, "buckets out of order");
      if (*value < state.lastCount) fail(line, "buckets not cumulative");
      state.lastBound = *bound;
      state.lastCount = *value;
      if (std::isinf(*bound)) state.infinite = *value;
    } else if (name == family + "_count") {
      state.count = *value;
    } else if (name == family + "_sum") {
      state.sum = true;
    }
  }
  // These rules need the whole page, as _sum and _count may stand before or after the buckets. The
  // two counts are compared only when both were seen.
  for (const auto& [series, state] : histograms) {
    if (!state.infinite) page.errors.push_back("a histogram without a +Inf bucket: " + series);
    if (!state.count) page.errors.push_back("a histogram without _count: " + series);
    if (!state.sum) page.errors.push_back("a histogram without _sum: " + series);
    if (state.infinite && state.count && *state.infinite != *state.count)
      page.errors.push_back("+Inf bucket and _count differ: " + series);
  }
  return page;
}

}  // namespace backend_test
