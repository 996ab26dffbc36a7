/*
 * Puts a typed address into one form, trimmed and lower-cased, then checks its shape; every
 * refusal is the same empty string.
 */
#include "backend/email_address.h"

#include <algorithm>
#include <cctype>

namespace backend {

std::string NormalizeEmail(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n");
  std::string email = text.substr(first, last - first + 1);
  std::transform(email.begin(), email.end(), email.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto at = email.find('@');
  if (at == 0 || at == std::string::npos || email.find('@', at + 1) != std::string::npos) return "";
  const std::string domain = email.substr(at + 1);
  const auto dot = domain.find('.');
  // An empty domain has no dot, so back() is not reached on an empty string.
  if (dot == std::string::npos || dot == 0 || domain.back() == '.') return "";
  if (std::any_of(email.begin(), email.end(), [](unsigned char c) { return std::isspace(c) || std::iscntrl(c); }))
    return "";
  return email;
}

}  // namespace backend
