/*
 * Turns the text of a script into a list of commands and stops at the first line it cannot read.
 * ParseScript cuts the text into lines and gives each its own LineReader; the first word picks the
 * kind from kCommands, and ParseArguments takes the remaining words from the same reader. The
 * reader holds the position and the last error, so words must be asked for in the order they stand
 * in the line. Nothing is run here, and whether a named object exists is not checked.
 */
#include "frontend/script/script.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "engine/core/compat/float_chars.h"
#include "engine/core/log.h"

namespace frontend {

namespace {

// Counting '\r' as a blank lets files with CRLF line ends parse like those with LF.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Undoes \n and \\ (and \" inside quotes); false on a lone or unknown escape.
bool Unescape(std::string_view in, std::string* out) {
  out->clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\') {
      out->push_back(in[i]);
      continue;
    }
    // The step past the backslash takes the escaped character with it, so it is not looked at
    // again: the three characters \\n give a backslash and an n, not a line break.
    if (++i == in.size()) return false;
    switch (in[i]) {
      case 'n':
        out->push_back('\n');
        break;
      case '\\':
        out->push_back('\\');
        break;
      case '"':
        out->push_back('"');
        break;
      default:
        return false;
    }
  }
  return true;
}

// Reads a line word by word; the line's end may be taken whole as a text.
class LineReader {
 public:
  // The comment is cut once, here, so the other methods see only what stands before it. line_
  // views the caller's text, which must outlive the reader; the words handed out are copies.
  explicit LineReader(std::string_view line) : line_(line) { StripComment(); }

  // Also moves pos_ past blanks, which is why Word and Rest may look at line_[pos_] right after it
  // returns false.
  bool AtEnd() {
    SkipBlanks();
    return pos_ >= line_.size();
  }

  // The next word, unquoted; nullopt at the end or on a bad quote (then `error_` says why).
  std::optional<std::string> Word() {
    if (AtEnd()) return std::nullopt;
    if (line_[pos_] == '"') return Quoted();
    // An unquoted word is taken as it stands, without Unescape: C:\new keeps its backslash, while
    // "C:\new" in quotes would hold a line break.
    const std::size_t start = pos_;
    while (pos_ < line_.size() && !IsBlank(line_[pos_])) ++pos_;
    return std::string(line_.substr(start, pos_ - start));
  }

  // The rest of the line as one text: a quoted word, or everything up to the end with
  // trailing blanks dropped.
  std::optional<std::string> Rest() {
    if (AtEnd()) return std::nullopt;
    if (line_[pos_] == '"') {
      auto quoted = Quoted();
      // Only blanks may follow a quoted text. Without this test the rest of the line would be
      // dropped unnoticed.
      if (quoted && !AtEnd()) {
        error_ = "unexpected text after the quoted text";
        return std::nullopt;
      }
      return quoted;
    }
    // Trimmed before unescaping, so a written \n at the end of the text survives while real blanks
    // there do not.
    std::size_t end = line_.size();
    while (end > pos_ && IsBlank(line_[end - 1])) --end;
    std::string out;
    if (!Unescape(line_.substr(pos_, end - pos_), &out)) {
      error_ = "bad escape (use \\n or \\\\)";
      return std::nullopt;
    }
    // Marks the line as used up, so a later AtEnd() is true.
    pos_ = line_.size();
    return out;
  }

  const std::string& error() const { return error_; }

 private:
  void SkipBlanks() {
    while (pos_ < line_.size() && IsBlank(line_[pos_])) ++pos_;
  }

  // A '#' at the start or after a blank, outside quotes, ends the line.
  void StripComment() {
    bool quoted = false;
    for (std::size_t i = 0; i < line_.size(); ++i) {
      const char c = line_[i];
      // Inside quotes the character after a backslash is skipped, so \" does not close the quote:
      // in "a \" # b" the '#' stays part of the text.
      if (quoted && c == '\\') {
        ++i;
      } else if (c == '"') {
        quoted = !quoted;
      } else if (!quoted && c == '#' && (i == 0 || IsBlank(line_[i - 1]))) {
        line_ = line_.substr(0, i);
        return;
      }
    }
  }

  std::optional<std::string> Quoted() {
    // Expects pos_ on the opening quote. The text between the quotes is found first and unescaped
    // afterwards.
    const std::size_t start = ++pos_;
    while (pos_ < line_.size() && line_[pos_] != '"') pos_ += line_[pos_] == '\\' ? 2 : 1;
    if (pos_ >= line_.size()) {
      error_ = "missing closing quote";
      return std::nullopt;
    }
    std::string out;
    if (!Unescape(line_.substr(start, pos_ - start), &out)) {
      error_ = "bad escape (use \\n, \\\" or \\\\)";
      return std::nullopt;
    }
    // Steps over the closing quote. "a"b is then refused rather than read as two words.
    ++pos_;
    if (pos_ < line_.size() && !IsBlank(line_[pos_])) {
      error_ = "a quoted word must be followed by a blank";
      return std::nullopt;
    }
    return out;
  }

  std::string_view line_;
  std::size_t pos_ = 0;
  std::string error_;
};

struct CommandName {
  std::string_view name;
  ScriptCommand::Kind kind;
};
// Names are matched exactly, case included. A new kind needs a row here and a case in
// ParseArguments; without the case, its arguments would be refused as too many.
constexpr CommandName kCommands[] = {
    {"wait", ScriptCommand::Kind::Wait},
    {"frames", ScriptCommand::Kind::Frames},
    {"click", ScriptCommand::Kind::Click},
    {"pointer-down", ScriptCommand::Kind::PointerDown},
    {"pointer-up", ScriptCommand::Kind::PointerUp},
    {"tap", ScriptCommand::Kind::Tap},
    {"toggle", ScriptCommand::Kind::Toggle},
    {"type", ScriptCommand::Kind::Type},
    {"submit", ScriptCommand::Kind::Submit},
    {"key", ScriptCommand::Kind::Key},
    {"expect", ScriptCommand::Kind::Expect},
    {"dump", ScriptCommand::Kind::Dump},
    {"screenshot", ScriptCommand::Kind::Screenshot},
};

// The number must fill the whole word, and infinity and negative values are refused. `out` is
// written only on success.
bool ParseSeconds(const std::string& word, double* out) {
  double value = 0;
  const auto [end, error] = engine::compat::ReadNumber(word.data(), word.data() + word.size(), value);
  if (error != std::errc{} || end != word.data() + word.size() || !std::isfinite(value) || value < 0) return false;
  *out = value;
  return true;
}

// from_chars stops at the first character it cannot use, so 12x reads as 12 with `end` on the x
// and is refused. A number too large for an int comes back as an error, not wrapped round.
bool ParseCount(const std::string& word, int* out) {
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc{} || end != word.data() + word.size() || value < 0) return false;
  *out = value;
  return true;
}

// Negative values are allowed, unlike for seconds and counts, because the point is measured from
// the screen's centre.
bool ParseCoordinate(const std::string& word, float* out) {
  float value = 0;
  const auto [end, error] = engine::compat::ReadNumber(word.data(), word.data() + word.size(), value);
  if (error != std::errc{} || end != word.data() + word.size() || !std::isfinite(value)) return false;
  *out = value;
  return true;
}

bool ParseBool(const std::string& word, bool* out) {
  if (word == "true") return *out = true, true;
  if (word == "false") return *out = false, true;
  return false;
}

// Fills the arguments of `c` from the rest of the line; an empty string, or what is wrong.
std::string ParseArguments(LineReader& r, ScriptCommand& c) {
  using Kind = ScriptCommand::Kind;
  // Word() and Rest() give nullopt both at the end of the line and on a bad quote. The reader's
  // own error goes first: click "Ok reports the missing closing quote, not a missing PATH.
  const auto need = [&r](const char* what) -> std::string {
    return r.error().empty() ? std::string("missing ") + what : r.error();
  };
  std::optional<std::string> word;

  switch (c.kind) {
    case Kind::Wait:
      if (!(word = r.Word())) return need("SECONDS");
      if (!ParseSeconds(*word, &c.seconds)) return "SECONDS must be a number of seconds >= 0, not '" + *word + "'";
      break;
    case Kind::Frames:
      if (!(word = r.Word())) return need("N");
      if (!ParseCount(*word, &c.frames)) return "N must be a whole number >= 0, not '" + *word + "'";
      break;
    case Kind::Click:
    case Kind::PointerDown:
    case Kind::PointerUp:
    case Kind::Submit:
      if (!(word = r.Word())) return need("PATH");
      c.path = *word;
      break;
    case Kind::Tap:
      if (!(word = r.Word())) return need("X");
      if (!ParseCoordinate(*word, &c.at.x)) return "X must be a number of design pixels, not '" + *word + "'";
      if (!(word = r.Word())) return need("Y");
      if (!ParseCoordinate(*word, &c.at.y)) return "Y must be a number of design pixels, not '" + *word + "'";
      break;
    case Kind::Dump:
    case Kind::Screenshot:
      if (!(word = r.Word())) return need("FILE");
      c.path = *word;
      break;
    case Kind::Toggle:
      if (!(word = r.Word())) return need("PATH");
      c.path = *word;
      if (!(word = r.Word())) return need("on or off");
      if (*word != "on" && *word != "off") return "toggle takes on or off, not '" + *word + "'";
      c.flag = *word == "on";
      break;
    case Kind::Type:
      if (!(word = r.Word())) return need("PATH");
      c.path = *word;
      if (!(word = r.Rest())) return need("TEXT");
      c.text = *word;
      // Rest() has already used the line to its end, so the check for extra arguments below is not
      // needed.
      return "";
    case Kind::Key:
      if (!(word = r.Word())) return need("back, return or select-all");
      // select-all is no engine key: it sets the flag and leaves `key` at its default, Escape.
      // Whoever runs the command must look at the flag first.
      if (*word == "back")
        c.key = engine::Key::Escape;
      else if (*word == "return")
        c.key = engine::Key::Return;
      else if (*word == "select-all")
        c.flag = true;
      else
        return "key takes back, return or select-all, not '" + *word + "'";
      break;
    case Kind::Expect: {
      if (!(word = r.Word())) return need("PATH");
      c.path = *word;
      if (!(word = r.Word())) return need("text, active or interactable");
      const std::string property = *word;
      // Text goes its own way because its value is the rest of the line, blanks included, while
      // the other two take one word. An empty expected text must be written as "", since Rest()
      // gives nullopt when nothing is left.
      if (property == "text") {
        c.property = ScriptCommand::Property::Text;
        if (!(word = r.Rest())) return need("VALUE (write \"\" for an empty text)");
        c.text = *word;
        return "";
      }
      if (property == "active")
        c.property = ScriptCommand::Property::Active;
      else if (property == "interactable")
        c.property = ScriptCommand::Property::Interactable;
      else
        return "expect checks text, active or interactable, not '" + property + "'";
      if (!(word = r.Word())) return need("true or false");
      if (!ParseBool(*word, &c.flag)) return property + " is true or false, not '" + *word + "'";
      break;
    }
  }
  // Catches leftovers of the commands with a fixed number of words, such as click A B.
  if (!r.AtEnd()) return "too many arguments";
  return "";
}

}  // namespace

// When this gives false, `out` still holds the commands of the lines before the bad one, so the
// result must be tested before `out` is used.
bool ParseScript(std::string_view text, const std::string& source, Script* out, std::string* error) {
  out->source = source == "-" ? "<stdin>" : source;
  out->commands.clear();
  int lineNumber = 0;
  std::size_t start = 0;
  // With <=, a text ending in a line break gives one more, empty line, which is skipped as blank.
  // The loop ends because `start` is set one past `end`, and so past the text's size after the
  // last line.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counted before blank lines are skipped, so the numbers match what an editor shows.
    ++lineNumber;

    LineReader reader(line);
    auto name = reader.Word();
    if (!name) {
      if (reader.error().empty()) continue;  // blank or comment
      *error = engine::EscapeControlCharacters(out->source + ":" + std::to_string(lineNumber) + ": " + reader.error());
      return false;
    }
    // A new command for each line keeps arguments of an earlier line from carrying over.
    ScriptCommand command;
    command.line = lineNumber;
    bool known = false;
    for (const auto& c : kCommands)
      if (c.name == *name) command.kind = c.kind, known = true;
    std::string problem = known ? ParseArguments(reader, command) : "unknown command '" + *name + "'";
    if (!problem.empty()) {
      // Quoted words are unescaped, so a problem quoting one may hold a line break: escaped
      // here, the message is always one line.
      *error = engine::EscapeControlCharacters(out->source + ":" + std::to_string(lineNumber) + ": " + problem);
      return false;
    }
    out->commands.push_back(std::move(command));
  }
  // A text with only blanks and comments also gets here and gives an empty list.
  return true;
}

}  // namespace frontend
