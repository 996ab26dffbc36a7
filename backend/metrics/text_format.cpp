/*
 * Builds the metrics text by appending to one string, so the order of calls is the order of the
 * output. A caller starts a family and then adds its samples or histogram; both go through Line,
 * which escapes label values. Numbers are turned into text before they reach Line.
 */
#include "backend/metrics/text_format.h"

#include <cmath>
#include <cstdio>

namespace backend::metrics {

void TextFormat::Family(const std::string& name, const std::string& help, const std::string& type) {
  text_ += "# HELP " + name + " " + EscapeHelp(help) + "\n";
  text_ += "# TYPE " + name + " " + type + "\n";
}

void TextFormat::Sample(const std::string& name, const Labels& labels, double value) {
  Line(name, labels, FormatValue(value));
}

void TextFormat::Histogram(const std::string& name, const Labels& labels, const HistogramSnapshot& snapshot) {
  // A copy of the labels gets "le" as its last entry, rewritten for each bucket. With bounds 0.5
  // and 1, cumulative counts 3 and 5 and a count of 6, the bucket lines read 3, 5 and 6.
  Labels withBound = labels;
  withBound.emplace_back("le", "");
  for (size_t i = 0; i < snapshot.bounds.size(); ++i) {
    withBound.back().second = FormatValue(snapshot.bounds[i]);
    // Counts skip FormatValue, so they are not rounded through a double.
    Line(name + "_bucket", withBound, std::to_string(snapshot.cumulative[i]));
  }
  withBound.back().second = "+Inf";
  Line(name + "_bucket", withBound, std::to_string(snapshot.count));
  Line(name + "_sum", labels, FormatValue(snapshot.sum));
  Line(name + "_count", labels, std::to_string(snapshot.count));
}

void TextFormat::Line(const std::string& name, const Labels& labels, const std::string& value) {
  text_ += name;
  if (!labels.empty()) {
    text_ += '{';
    for (size_t i = 0; i < labels.size(); ++i) {
      if (i > 0) text_ += ',';
      text_ += labels[i].first + "=\"" + EscapeLabelValue(labels[i].second) + "\"";
    }
    text_ += '}';
  }
  text_ += ' ' + value + '\n';
}

std::string TextFormat::EscapeLabelValue(const std::string& value) {
  std::string escaped;
  for (char c : value) {
    if (c == '\\') {
      escaped += "\\\\";
    } else if (c == '"') {
      escaped += "\\\"";
    } else if (c == '\n') {
      escaped += "\\n";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// Double quotes stay as they are, since a help text is not quoted.
std::string TextFormat::EscapeHelp(const std::string& help) {
  std::string escaped;
  for (char c : help) {
    if (c == '\\') {
      escaped += "\\\\";
    } else if (c == '\n') {
      escaped += "\\n";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string TextFormat::FormatValue(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  // NaN and infinities have left by now, and the limit keeps the cast within long long. So 10.0
  // becomes "10", while 0.0025 goes on to the nine-digit form.
  if (value == std::floor(value) && std::fabs(value) < 1e15) return std::to_string(static_cast<long long>(value));
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

}  // namespace backend::metrics
