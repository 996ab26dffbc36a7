/*
 * Gives check statuses and parameter kinds their fixed names, as views of string literals that
 * stay valid for the whole run.
 */
#include "platform/analytics/analytics_service.h"

namespace platform {

std::string_view CheckStatusName(CheckStatus status) {
  switch (status) {
    case CheckStatus::Usable:
      return "Usable";
    case CheckStatus::StorageUnavailable:
      return "StorageUnavailable";
    case CheckStatus::Failed:
      return "Failed";
  }
  return "Unknown";
}

std::string_view AnalyticsParameter::KindName() const {
  // Follows the order of the variant's alternatives, so reordering those changes the names.
  switch (value.index()) {
    case 0:
      return "int";
    case 1:
      return "double";
    default:
      return "string";
  }
}

}  // namespace platform
