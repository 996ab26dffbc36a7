/*
 * Builds the console's pages by joining strings, with Page wrapping a body made from pieces such
 * as Table, PostForm and Link. Titles, headings, link texts, button labels and attribute values go
 * through Escape here. Page's body, Table's cells and PostForm's inputs are inserted as they are,
 * so the caller must escape outside text before passing it in.
 */
#include "backend/operator/console_html.h"

#include <ctime>

namespace backend::operator_console {

// Both quote characters are replaced too, so the result also fits inside a quoted attribute.
// Escape a text once only: a second pass turns "&lt;" into "&amp;lt;", which the reader sees as
// "&lt;".
std::string Escape(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string FormatTime(std::int64_t micros) {
  if (micros == 0) return "-";
  // The division drops the fraction: 1500000 becomes 1 and prints as "1970-01-01 00:00:01 UTC".
  std::time_t seconds = static_cast<std::time_t>(micros / 1000000);
  // gmtime_r fills this local value, where gmtime would share one static buffer between threads.
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return text;
}

std::string UrlEncode(const std::string& text) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string encoded;
  // Unsigned, so that a byte above 127 gives digit indexes from 0 to 15. The UTF-8 bytes C3 A9
  // become "%C3%A9", and a space becomes "%20".
  for (unsigned char c : text) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                 c == '_' || c == '~';
    if (plain) {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += kDigits[c >> 4];
      encoded += kDigits[c & 15];
    }
  }
  return encoded;
}

std::string Page(const PageFrame& frame, const std::string& body) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
      "<title>" +
      Escape(frame.title) +
      " - Berrimax operator console</title>"
      "<link rel=\"stylesheet\" href=\"/console/console.css\">"
      "<script src=\"/console/console.js\" defer></script></head><body>";
  // The log-out form in the menu needs the session's CSRF token, so a frame that names an operator
  // must carry csrfToken too.
  if (!frame.operatorName.empty()) {
    html += "<nav><strong>Berrimax</strong> " + Link("/console/players", "Players") + " " +
            Link("/console/leaderboard", "Leaderboard") + " " + Link("/console/purchases", "Purchases") + " " +
            Link("/console/server", "Server") + " " + Link("/console/audit", "Audit log") + " <span class=\"who\">" +
            Escape(frame.operatorName) + "</span> " + PostForm("/console/logout", frame.csrfToken, "", "Log out") +
            "</nav>";
  }
  return html + "<main><h1>" + Escape(frame.title) + "</h1>" + body + "</main></body></html>\n";
}

std::string Table(const std::vector<std::string>& headings, const std::vector<std::vector<std::string>>& rows) {
  // With no rows the headings are left out as well.
  if (rows.empty()) return "<p class=\"empty\">Nothing to show.</p>";
  std::string html = "<table><thead><tr>";
  for (const std::string& heading : headings) html += "<th>" + Escape(heading) + "</th>";
  html += "</tr></thead><tbody>";
  for (const auto& row : rows) {
    html += "<tr>";
    for (const std::string& cell : row) html += "<td>" + cell + "</td>";
    html += "</tr>";
  }
  return html + "</tbody></table>";
}

std::string PostForm(const std::string& action, const std::string& csrfToken, const std::string& inputs,
                     const std::string& button, const std::string& confirm) {
  std::string html = "<form method=\"post\" action=\"" + Escape(action) + "\"";
  // Without the attribute the script lets the form go unasked; without JavaScript the form is sent
  // with no question at all.
  if (!confirm.empty()) html += " data-confirm=\"" + Escape(confirm) + "\"";
  return html + "><input type=\"hidden\" name=\"csrf\" value=\"" + Escape(csrfToken) + "\">" + inputs +
         "<button type=\"submit\">" + Escape(button) + "</button></form>";
}

// Escape protects the attribute, not the query string: the browser turns "&amp;" back into "&", so
// a value holding "&" must pass through UrlEncode before it is put in href.
std::string Link(const std::string& href, const std::string& text) {
  return "<a href=\"" + Escape(href) + "\">" + Escape(text) + "</a>";
}

// One listener on the document serves every form, since submit events bubble up to it. The
// literal's text is the script itself, its first comment included.
const char* ConsoleScript() {
  return R"js(// Asks before a form that changes a player or the leaderboard is sent.
document.addEventListener('submit', function (event) {
  var question = event.target.getAttribute('data-confirm');
  if (question && !window.confirm(question)) event.preventDefault();
});
)js";
}

// The selectors depend on class names written elsewhere, such as "who" in Page, so rename both
// together.
const char* ConsoleStyle() {
  return R"css(body { font-family: sans-serif; margin: 0; color: #222; }
nav { background: #3b2a5a; color: #fff; padding: 8px 16px; display: flex; gap: 14px; align-items: center; }
nav a { color: #ffd86b; }
nav form { display: inline; margin-left: auto; }
nav .who { margin-left: auto; }
main { padding: 8px 16px; }
table { border-collapse: collapse; margin: 8px 0; }
th, td { border: 1px solid #ccc; padding: 3px 8px; text-align: left; vertical-align: top; }
form { margin: 6px 0; }
.error { color: #a00; font-weight: bold; }
.notice { color: #060; }
.banned { color: #a00; }
pre { background: #f4f4f4; padding: 8px; overflow: auto; max-height: 40em; }
)css";
}

}  // namespace backend::operator_console
