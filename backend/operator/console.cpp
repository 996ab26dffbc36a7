/*
 * Serves the operators' web console: pages that show players, ranks, purchases and server state,
 * and posted forms that change them. Register ties each address to a handler; AddPage and
 * AddChange wrap most of them with the session check, and changes with a CSRF check too. A page
 * body returns inner HTML that is then framed, while a change returns the address to go to next,
 * so a finished change ends in a redirect. Both return an Error to have ShowError write the
 * answer. Changes pass the operator's name and the action along for the audit log.
 */
#include "backend/operator/console.h"

#include <algorithm>

#include "backend/game_tables.h"
#include "backend/metrics/text_format.h"
#include "backend/operator/console_html.h"
#include "backend/operator/metrics_page.h"

namespace backend::operator_console {

namespace {

// The base for the longer lists too: the purchases page asks for twice as many rows of each kind,
// the audit page for four times as many.
constexpr int kPageSize = 50;
constexpr int kNeighbours = 10;  // ranks shown above and below one player
constexpr size_t kMaxReasonLength = 200;
// The tables whose rows the player page lists under game data; a table missing here does not show
// up there.
const char* const kGameTables[] = {"user", kLeaderboardTable};

void Secure(httplib::Response& response) {
  // Scripts and styles may come only from the console's own address, so inline ones would be
  // blocked; this is why both are served as separate files.
  response.set_header("Content-Security-Policy",
                      "default-src 'none'; script-src 'self'; style-src 'self'; form-action 'self'; "
                      "frame-ancestors 'none'; base-uri 'none'");
  response.set_header("X-Content-Type-Options", "nosniff");
  response.set_header("X-Frame-Options", "DENY");
  response.set_header("Referrer-Policy", "no-referrer");
  // Pages carry player data and the session's CSRF token, so no copy should stay in a cache.
  response.set_header("Cache-Control", "no-store");
}

// Status 303 makes the browser fetch the next page with GET, so reloading after a change does not
// post it again.
void SeeOther(httplib::Response& response, const std::string& location) {
  Secure(response);
  response.status = 303;
  response.set_header("Location", location);
}

// A missing field and an empty one both give "", so callers need a single test. Query parameters
// and posted form fields are both found here.
std::string Field(const httplib::Request& request, const char* name) {
  return request.has_param(name) ? request.get_param_value(name) : "";
}

// The address already has its query mark, so callers add further parameters with "&".
std::string PlayerHref(const std::string& inDate) { return "/console/player?id=" + UrlEncode(inDate); }

// Only the value is escaped; the name goes in as it is and has to be a plain literal.
std::string Hidden(const char* name, const std::string& value) {
  return "<input type=\"hidden\" name=\"" + std::string(name) + "\" value=\"" + Escape(value) + "\">";
}

// The result is ready HTML; escaping it again would show the entities as text.
std::string Optional(const std::optional<std::string>& text) { return text ? Escape(*text) : "-"; }

// A change leaves its outcome in the "done" parameter of the redirect, and the next page shows it
// through this. The text comes from the address bar, so it is escaped like other input.
std::string Notice(const httplib::Request& request) {
  std::string done = Field(request, "done");
  return done.empty() ? "" : "<p class=\"notice\">" + Escape(done) + "</p>";
}

}  // namespace

// auth_ is handed records_, settings_ and clock_, so it belongs after them in the class: members
// are initialised in declaration order, whatever the order here.
Console::Console(Service& service, const OperatorSettings& settings, std::chrono::steady_clock::time_point started)
    : service_(service),
      settings_(settings),
      started_(started),
      records_(service.Storage().Sql()),
      auth_(records_, settings_, clock_) {}

// The handlers keep a pointer to this console, so it must outlive the server's use of them.
void Console::Register(httplib::Server& http) {
  // The script, style and login routes are registered directly, not through AddPage, so they
  // answer without a session.
  http.Get("/console/console.js", [](const httplib::Request&, httplib::Response& response) {
    Secure(response);
    response.set_content(ConsoleScript(), "text/javascript; charset=utf-8");
  });
  http.Get("/console/console.css", [](const httplib::Request&, httplib::Response& response) {
    Secure(response);
    response.set_content(ConsoleStyle(), "text/css; charset=utf-8");
  });
  http.Get("/console",
           [](const httplib::Request&, httplib::Response& response) { SeeOther(response, "/console/players"); });
  http.Get("/console/",
           [](const httplib::Request&, httplib::Response& response) { SeeOther(response, "/console/players"); });
  http.Get("/console/login",
           [this](const httplib::Request&, httplib::Response& response) { ShowLogin(response, "", 200); });
  http.Post("/console/login", [this](const httplib::Request& request, httplib::Response& response) {
    auto token = auth_.Login(Field(request, "name"), Field(request, "password"));
    // A refused login shows the form again with the status and message of the Error; no cookie is
    // set on that path.
    if (!token) return ShowLogin(response, token.error().message, token.error().status);
    SeeOther(response, "/console/players");
    response.set_header("Set-Cookie", auth_.SessionCookie(*token));
  });
  // Logging out is a change like the others, so it needs the CSRF token and another site's link or
  // form cannot end an operator's session.
  AddChange(http, "/console/logout",
            [this](const ConsoleSession&, const httplib::Request& request) -> Result<std::string> {
              auth_.Logout(request.get_header_value("Cookie"));
              return std::string("/console/login");
            });

  AddPage(http, "/console/players", "Players",
          [this](const ConsoleSession&, const httplib::Request& request) { return PlayersPage(request); });
  AddPage(http, "/console/player", "Player", [this](const ConsoleSession& session, const httplib::Request& request) {
    return PlayerPage(session, request);
  });
  AddPage(http, "/console/leaderboard", "Leaderboard",
          [this](const ConsoleSession& session, const httplib::Request& request) {
            return LeaderboardPage(session, request);
          });
  AddPage(http, "/console/purchases", "Purchases",
          [this](const ConsoleSession&, const httplib::Request&) { return PurchasesPage(); });
  AddPage(http, "/console/server", "Server",
          [this](const ConsoleSession&, const httplib::Request&) { return ServerPage(); });
  AddPage(http, "/console/audit", "Audit log",
          [this](const ConsoleSession&, const httplib::Request&) { return AuditPage(); });

  // The changes are registered for POST only, so following a link cannot trigger one.
  AddChange(http, "/console/player/ban",
            [this](const ConsoleSession& s, const httplib::Request& r) { return Ban(s, r); });
  AddChange(http, "/console/player/unban",
            [this](const ConsoleSession& s, const httplib::Request& r) { return Unban(s, r); });
  AddChange(http, "/console/player/end-sessions",
            [this](const ConsoleSession& s, const httplib::Request& r) { return EndSessions(s, r); });
  AddChange(http, "/console/player/remove-score",
            [this](const ConsoleSession& s, const httplib::Request& r) { return RemoveScore(s, r); });
}

// Pages need a live session; without one the browser goes to the login page.
void Console::AddPage(httplib::Server& http, const std::string& path, const std::string& title, PageBody body) {
  // Title and body are captured by value because the handler runs long after this call has
  // returned.
  http.Get(path, [this, title, body](const httplib::Request& request, httplib::Response& response) {
    auto session = auth_.SessionOf(request.get_header_value("Cookie"));
    if (!session) return SeeOther(response, "/console/login");
    auto html = body(*session, request);
    // The body has returned before any page content is set, so a failure halfway through shows an
    // error page and not half a page.
    if (!html) return ShowError(response, &*session, html.error());
    Secure(response);
    response.set_content(Page({title, session->operatorName, session->csrfToken}, *html), "text/html; charset=utf-8");
  });
}

// Changes need a live session and its CSRF token, as the form field csrf or the header
// X-CSRF-Token; anything less is refused before the change is looked at.
void Console::AddChange(httplib::Server& http, const std::string& path, Change change) {
  http.Post(path, [this, change, path](const httplib::Request& request, httplib::Response& response) {
    auto session = auth_.SessionOf(request.get_header_value("Cookie"));
    // A page redirects to the login form, while a change answers 401 with the form in place. The
    // posted change is dropped: a login leads to the player list and does not resume it.
    if (!session) return ShowLogin(response, "Please log in first.", 401);
    // When the header is present it decides alone, even if the form field holds a different token.
    std::string token =
        request.has_header("X-CSRF-Token") ? request.get_header_value("X-CSRF-Token") : Field(request, "csrf");
    if (!ConsoleAuth::CsrfMatches(*session, token)) {
      return ShowError(response, &*session,
                       Forbidden("This form has expired or did not come from the console. Reload the page and try "
                                 "again."));
    }
    // The change gives back only an address, so success and failure are told apart here and its
    // text for the operator travels inside that address.
    auto next = change(*session, request);
    if (!next) return ShowError(response, &*session, next.error());
    SeeOther(response, *next);
    // The cookie is cleared only after the logout went through; with a failed one the browser
    // keeps its session cookie and the operator can try again.
    if (path == "/console/logout") response.set_header("Set-Cookie", auth_.ClearedCookie());
  });
}

void Console::ShowLogin(httplib::Response& response, const std::string& message, int status) {
  std::string body;
  if (!message.empty()) body += "<p class=\"error\">" + Escape(message) + "</p>";
  body +=
      "<form method=\"post\" action=\"/console/login\">"
      "<p><label>Name <input name=\"name\" autocomplete=\"username\" required></label></p>"
      "<p><label>Password <input name=\"password\" type=\"password\" autocomplete=\"current-password\" "
      "required></label></p><button type=\"submit\">Log in</button></form>";
  Secure(response);
  response.status = status;
  // Nobody is logged in yet, so the frame gets no operator name and no CSRF token.
  response.set_content(Page({"Log in", "", ""}, body), "text/html; charset=utf-8");
}

// The session may be null, which leaves the frame without name and token. The message is escaped
// because it can repeat input, as in "There is no account " followed by the id asked for.
void Console::ShowError(httplib::Response& response, const ConsoleSession* session, const Error& error) {
  Secure(response);
  response.status = error.status;
  PageFrame frame{"Not done", session ? session->operatorName : "", session ? session->csrfToken : ""};
  response.set_content(Page(frame, "<p class=\"error\">" + Escape(error.message) + "</p>"), "text/html; charset=utf-8");
}

// --- pages ---

Result<std::string> Console::PlayersPage(const httplib::Request& request) {
  std::string query = Field(request, "q");
  std::string html =
      "<form method=\"get\" action=\"/console/players\"><label>Nickname, account id or e-mail "
      "<input name=\"q\" value=\"" +
      Escape(query) + "\" autofocus></label> <button type=\"submit\">Search</button></form>";
  // Without a search text the page is just the form, and the database is not asked.
  if (query.empty()) return html;
  auto found = records_.SearchAccounts(query, kPageSize);
  if (!found) return found.error();
  std::vector<std::vector<std::string>> rows;
  for (const auto& account : *found) {
    // Cells are built as HTML, so text from the database is escaped on the way in; a new column
    // has to do the same.
    rows.push_back(
        {Link(PlayerHref(account.inDate), account.inDate), Optional(account.nickname), Optional(account.federationId),
         account.guest ? "guest" : "Google", FormatTime(account.createdAt),
         account.banReason ? "<span class=\"banned\">banned: " + Escape(*account.banReason) + "</span>" : ""});
  }
  return html + Table({"Account", "Nickname", "E-mail", "Sign-in", "Made", "Ban"}, rows);
}

Result<std::string> Console::PlayerPage(const ConsoleSession& session, const httplib::Request& request) {
  // The page gathers its sections one after another and returns the first error it meets, so one
  // failed read replaces the whole page instead of leaving a section out unnoticed.
  std::string id = Field(request, "id");
  auto account = records_.FindAccount(id);
  if (!account) return account.error();
  // Two levels are tested: the outer one tells whether the lookup worked, the inner one whether
  // the account exists.
  if (!*account) return NotFound("There is no account " + id + ".");
  const storage::AccountSummary& player = **account;
  std::string html = Notice(request);
  html += Table({"Account", "Nickname", "E-mail", "Sign-in", "Made"},
                {{Escape(player.inDate), Optional(player.nickname), Optional(player.federationId),
                  player.guest ? "guest" : "Google", FormatTime(player.createdAt)}});

  html += "<h2>Ban</h2>";
  // The unban form appears only for a banned player. The ban form below is there in both cases,
  // since for a banned player it serves to change the reason.
  if (player.banReason) {
    html += "<p class=\"banned\">Banned: " + Escape(*player.banReason) + "</p>" +
            PostForm("/console/player/unban", session.csrfToken, Hidden("id", id), "Unban");
  } else {
    html += "<p>Not banned.</p>";
  }
  html += PostForm("/console/player/ban", session.csrfToken,
                   Hidden("id", id) +
                       "<label>Reason the player reads <input name=\"reason\" maxlength=\"200\" "
                       "required></label> ",
                   player.banReason ? "Change the reason" : "Ban", "Ban this player?");

  auto sessions = records_.SessionsOf(id);
  if (!sessions) return sessions.error();
  std::vector<std::vector<std::string>> sessionRows;
  for (const auto& live : *sessions)
    sessionRows.push_back({FormatTime(live.accessExpires), FormatTime(live.refreshExpires)});
  html += "<h2>Sessions</h2>" + Table({"Access token expires", "Refresh token expires"}, sessionRows) +
          PostForm("/console/player/end-sessions", session.csrfToken, Hidden("id", id), "End all its sessions",
                   "End every session of this player?");

  html += "<h2>Rank</h2>";
  auto rank = service_.Storage().OwnRank(service_.Config().rankTableId, id);
  if (!rank) return rank.error();
  // An empty inner value means that the player has no score, which is a normal state and not an
  // error.
  if (*rank) {
    // The link opens the leaderboard in its "around" mode, centred on this player.
    html += "<p>Rank " + std::to_string((*rank)->rank) + " with " + std::to_string((*rank)->score) + " (" +
            Link("/console/leaderboard?around=" + UrlEncode(id), "neighbourhood") + ")</p>" +
            PostForm("/console/player/remove-score", session.csrfToken, Hidden("id", id), "Remove this score",
                     "Remove this player's score from the leaderboard?");
  } else {
    html += "<p>Not ranked.</p>";
  }

  html += "<h2>Game data</h2>";
  std::vector<std::vector<std::string>> dataRows;
  for (const char* table : kGameTables) {
    auto rows = service_.Storage().ReadOwnRows(table, id);
    if (!rows) return rows.error();
    for (const auto& row : *rows) {
      std::string columns;
      // Only the name needs escaping, as the value is a number.
      for (const auto& [name, value] : row.columns) columns += Escape(name) + " = " + std::to_string(value) + "<br>";
      dataRows.push_back({Escape(table), Escape(row.inDate), columns});
    }
  }
  html += Table({"Table", "Row", "Columns"}, dataRows);

  auto purchases = records_.RecentPurchases(id, kPageSize);
  if (!purchases) return purchases.error();
  auto refusals = records_.RecentRefusals(id, kPageSize);
  if (!refusals) return refusals.error();
  std::vector<std::vector<std::string>> purchaseRows, refusalRows;
  for (const auto& p : *purchases) purchaseRows.push_back({FormatTime(p.at), Escape(p.orderId), Escape(p.productId)});
  for (const auto& r : *refusals) refusalRows.push_back({FormatTime(r.at), Escape(r.errorCode), Escape(r.reason)});
  html += "<h2>Purchases</h2>" + Table({"Credited", "Order", "Product"}, purchaseRows);
  html += "<h2>Refused receipts</h2>" + Table({"Refused", "Code", "Reason"}, refusalRows);
  return html;
}

Result<std::string> Console::LeaderboardPage(const ConsoleSession& session, const httplib::Request& request) {
  // The list has two modes: with "around" it shows a window about one player, otherwise numbered
  // pages from the top. Both come down to an offset and a limit for the same query.
  const std::string& rankId = service_.Config().rankTableId;
  std::string around = Field(request, "around");
  long long offset = 0;
  int limit = kPageSize;
  long long page = 0;
  if (!around.empty()) {
    auto own = service_.Storage().OwnRank(rankId, around);
    if (!own) return own.error();
    if (!*own) return NotFound("This player has no score on the leaderboard.");
    // Ranks count from 1 and offsets from 0. Rank 25 gives offset 14 and 21 rows, ten either side
    // of the player; rank 4 would give -7, so the window starts at 0 and still asks for 21 rows.
    offset = std::max(0LL, (*own)->rank - 1 - kNeighbours);
    limit = 2 * kNeighbours + 1;
  } else {
    // Text that is not a number reads as 0 and a negative page becomes 0. The upper limit keeps
    // the offset at 1,000,000 or less; page 2 gives offset 100.
    page = std::clamp(std::atoll(Field(request, "page").c_str()), 0LL, 20000LL);
    offset = page * kPageSize;
  }
  auto ranks = service_.Storage().ListRanks(rankId, limit, offset);
  if (!ranks) return ranks.error();
  std::string html = Notice(request) + "<p>" + std::to_string(ranks->totalCount) + " ranked players.</p>";
  std::vector<std::vector<std::string>> rows;
  for (const auto& row : ranks->rows) {
    // A player without a nickname is listed by account id, so the link still has a text.
    std::string who = row.nickname ? *row.nickname : row.ownerInDate;
    std::string cells = row.ownerInDate == around ? "<strong>" + Escape(who) + "</strong>" : Escape(who);
    // Each row carries its own removal form. The extra "back" field tells RemoveScore to return to
    // the leaderboard instead of the player's page.
    rows.push_back({std::to_string(row.rank), std::to_string(row.score),
                    "<a href=\"" + Escape(PlayerHref(row.ownerInDate)) + "\">" + cells + "</a>",
                    PostForm("/console/player/remove-score", session.csrfToken,
                             Hidden("id", row.ownerInDate) + Hidden("back", "leaderboard"), "Remove score",
                             "Remove this score from the leaderboard?")});
  }
  html += Table({"Rank", "Score", "Player", ""}, rows);
  if (around.empty()) {
    if (page > 0) html += Link("/console/leaderboard?page=" + std::to_string(page - 1), "Previous page") + " ";
    // The link appears only if rows remain past this page: with 120 ranked players, page 1 ends at
    // 100 and has a next page, while page 2 reaches 150 and has none.
    if (offset + kPageSize < ranks->totalCount) {
      html += Link("/console/leaderboard?page=" + std::to_string(page + 1), "Next page");
    }
  } else {
    html += Link("/console/leaderboard", "Top of the leaderboard");
  }
  return html;
}

Result<std::string> Console::PurchasesPage() {
  auto purchases = records_.RecentPurchases("", 2 * kPageSize);
  if (!purchases) return purchases.error();
  auto refusals = records_.RecentRefusals("", 2 * kPageSize);
  if (!refusals) return refusals.error();
  std::vector<std::vector<std::string>> purchaseRows, refusalRows;
  for (const auto& p : *purchases) {
    // Unlike on the player page, each row names its player and links to that page.
    purchaseRows.push_back(
        {FormatTime(p.at), Link(PlayerHref(p.ownerInDate), p.ownerInDate), Escape(p.orderId), Escape(p.productId)});
  }
  for (const auto& r : *refusals) {
    refusalRows.push_back(
        {FormatTime(r.at), Link(PlayerHref(r.ownerInDate), r.ownerInDate), Escape(r.errorCode), Escape(r.reason)});
  }
  return "<h2>Credited</h2>" + Table({"When", "Player", "Order", "Product"}, purchaseRows) + "<h2>Refused</h2>" +
         Table({"When", "Player", "Code", "Reason"}, refusalRows);
}

Result<std::string> Console::ServerPage() {
  // The steady clock does not jump when the system time is set, so the uptime stays right. For
  // 3725 seconds the text below reads 1 h 2 min 5 s.
  auto uptime = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started_);
  // Taken as one copy, so the rows of the table all describe the same settings even if they are
  // changed meanwhile.
  FaultSettings faults = service_.Faults();
  const LimitSettings& limits = service_.Config().limits;
  std::string html = "<p>Up for " + std::to_string(uptime.count() / 3600) + " h " +
                     std::to_string(uptime.count() / 60 % 60) + " min " + std::to_string(uptime.count() % 60) +
                     " s.</p>";
  html += "<h2>Faults in force</h2>" +
          Table({"Setting", "Value"},
                {{"maintenance", faults.maintenance ? "on: " + Escape(faults.maintenanceMessage) : "off"},
                 {"rate limit per account per minute",
                  faults.rateLimitPerMinute ? std::to_string(faults.rateLimitPerMinute) : "off"},
                 {"added latency", std::to_string(faults.latency.count()) + " ms"},
                 {"share of injected server errors", metrics::TextFormat::FormatValue(faults.serverErrorShare)}});
  html += "<h2>Limits</h2>" +
          Table({"Setting", "Value"}, {{"logins per address per minute", std::to_string(limits.signinsPerMinute)},
                                       {"login burst", std::to_string(limits.signinBurst)},
                                       {"sessions per account", std::to_string(limits.sessionsPerAccount)}});
  // The metrics text contains quotes and may contain other markup characters, so it is escaped
  // before it goes into the page.
  html += "<h2>Figures</h2><p>As <a href=\"/metrics\">/metrics</a> gives them now.</p><pre>" +
          Escape(MetricsText(service_, started_)) + "</pre>";
  return html;
}

Result<std::string> Console::AuditPage() {
  auto entries = records_.RecentAudit(4 * kPageSize);
  if (!entries) return entries.error();
  std::vector<std::vector<std::string>> rows;
  for (const auto& entry : *entries) {
    // Before and after hold free text, such as the score and rank that RemoveScore notes down, and
    // are escaped like the other cells.
    rows.push_back({FormatTime(entry.at), Escape(entry.operatorName), Escape(entry.action),
                    Link(PlayerHref(entry.target), entry.target), Escape(entry.before), Escape(entry.after)});
  }
  return Table({"When", "Operator", "What", "Account", "Before", "After"}, rows);
}

// --- changes ---

Result<std::string> Console::Ban(const ConsoleSession& session, const httplib::Request& request) {
  std::string id = Field(request, "id");
  std::string reason = Field(request, "reason");
  // If the reason is all white space, the search finds nothing and the whole text is erased; the
  // next line then adds 1 to npos, which wraps to 0 and erases nothing more. The empty test below
  // catches that case, and "  cheating " becomes "cheating".
  reason.erase(0, reason.find_first_not_of(" \t\r\n"));
  reason.erase(reason.find_last_not_of(" \t\r\n") + 1);
  if (reason.empty()) return BadParameter("Give the reason the player will read.");
  if (reason.size() > kMaxReasonLength) return BadParameter("The reason is longer than 200 characters.");
  // The operator, action and account go in with the ban itself, so this method makes no separate
  // audit call.
  auto banned = records_.Ban(id, reason, {session.operatorName, "ban", id}, clock_.Now());
  if (!banned) return banned.error();
  // False means that no such account was found, as opposed to a failed call, which has left above.
  if (!*banned) return NotFound("There is no account " + id + ".");
  return PlayerHref(id) + "&done=" + UrlEncode("Banned.");
}

Result<std::string> Console::Unban(const ConsoleSession& session, const httplib::Request& request) {
  std::string id = Field(request, "id");
  auto unbanned = records_.Unban(id, {session.operatorName, "unban", id}, clock_.Now());
  if (!unbanned) return unbanned.error();
  // A player who was not banned is no error: the operator returns to the same page and only the
  // notice differs.
  return PlayerHref(id) + "&done=" + UrlEncode(*unbanned ? "Unbanned." : "This player was not banned.");
}

Result<std::string> Console::EndSessions(const ConsoleSession& session, const httplib::Request& request) {
  std::string id = Field(request, "id");
  auto ended = records_.EndSessions(id, {session.operatorName, "end sessions", id}, clock_.Now());
  if (!ended) return ended.error();
  // The notice gives the number of sessions ended, which may be zero.
  return PlayerHref(id) + "&done=" + UrlEncode(std::to_string(*ended) + " sessions ended.");
}

Result<std::string> Console::RemoveScore(const ConsoleSession& session, const httplib::Request& request) {
  std::string id = Field(request, "id");
  const std::string& rankId = service_.Config().rankTableId;
  // Read before the removal, because the audit entry needs the old score and rank and they cannot
  // be read once the score is gone.
  auto before = service_.Storage().OwnRank(rankId, id);
  if (!before) return before.error();
  if (!*before) return NotFound("This player has no score on the leaderboard.");
  auto removed = service_.Storage().RemoveRankScore(rankId, id);
  if (!removed) return removed.error();
  // The audit entry is written only when the removal reports Done, with a before text such as
  // "score 1200, rank 7".
  if (*removed == storage::WriteOutcome::Done) {
    std::string was = "score " + std::to_string((*before)->score) + ", rank " + std::to_string((*before)->rank);
    if (auto audited = records_.Audit({session.operatorName, "remove score", id}, was, "no score", clock_.Now());
        !audited) {
      return audited.error();
    }
  }
  std::string done = "&done=" + UrlEncode("Score removed.");
  // The player address already has a query, so the notice joins with "&"; the leaderboard address
  // has none, so substr(1) drops that "&" after the "?". The "back" field is only compared with
  // one word and not used as an address, so a form cannot choose where the browser goes.
  return Field(request, "back") == "leaderboard" ? "/console/leaderboard?" + done.substr(1) : PlayerHref(id) + done;
}

}  // namespace backend::operator_console
