// Writes figures in the Prometheus text exposition format, version 0.0.4: each family with its
// # HELP and # TYPE lines, then its samples; label values and help texts escaped as the format
// asks; histograms as cumulative _bucket{le=...} lines ending with +Inf, then _sum and _count.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "backend/metrics/histogram.h"

namespace backend::metrics {

using Labels = std::vector<std::pair<std::string, std::string>>;

inline constexpr const char* kTextFormatContentType = "text/plain; version=0.0.4; charset=utf-8";

class TextFormat {
 public:
  // Starts a family; type is "counter", "gauge" or "histogram". A counter's name ends _total.
  void Family(const std::string& name, const std::string& help, const std::string& type);
  void Sample(const std::string& name, const Labels& labels, double value);
  // The _bucket, _sum and _count lines of one histogram of the current family.
  void Histogram(const std::string& name, const Labels& labels, const HistogramSnapshot& snapshot);

  const std::string& Text() const { return text_; }

  // A label value with backslash, double quote and line feed escaped.
  static std::string EscapeLabelValue(const std::string& value);
  // A help text with backslash and line feed escaped.
  static std::string EscapeHelp(const std::string& help);
  // Whole numbers without a fraction, +Inf, -Inf and NaN as the format spells them.
  static std::string FormatValue(double value);

 private:
  void Line(const std::string& name, const Labels& labels, const std::string& value);

  std::string text_;
};

}  // namespace backend::metrics
