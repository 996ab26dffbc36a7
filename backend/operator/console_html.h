// The console's HTML: every outside text escaped, one layout for every page (the menu, the
// operator's name and the log-out form), and the little pieces pages are made of.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace backend::operator_console {

std::string Escape(const std::string& text);
// Microseconds since 1970 as "2027-01-02 09:14:05 UTC"; "-" for 0.
std::string FormatTime(std::int64_t micros);
// A query-string value with everything but letters, digits and -._~ percent-encoded.
std::string UrlEncode(const std::string& text);

struct PageFrame {
  std::string title;
  std::string operatorName;  // empty on the login page: no menu
  std::string csrfToken;
};
std::string Page(const PageFrame& frame, const std::string& body);

// A table whose cells are HTML already (escape the texts that go in).
std::string Table(const std::vector<std::string>& headings, const std::vector<std::vector<std::string>>& rows);
// A form that POSTs to action with the session's CSRF token and the given hidden fields and
// visible inputs (HTML); confirm, when set, is asked by the console's script before it goes.
std::string PostForm(const std::string& action, const std::string& csrfToken, const std::string& inputs,
                     const std::string& button, const std::string& confirm = "");
std::string Link(const std::string& href, const std::string& text);

// The console's script: asks before a form with data-confirm is sent. Reading never needs it.
const char* ConsoleScript();
const char* ConsoleStyle();

}  // namespace backend::operator_console
