/*
 * Turns the words after the program name into a CommandLine, or into a one-line error.
 * ParseCommandLine draws names and values in turn from a single Words cursor, checks each value as
 * it arrives and stops at the first problem. Rules between options wait until the last word is
 * read, so their order on the line does not matter, and a repeated option keeps its last value.
 * Scene names and paths are stored as given, without being looked up here. The help text takes its
 * scene list from the registry.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>

#include "app/scene_registry.h"

namespace app {

namespace {

// The whole text must be digits: from_chars stops at the x of "7x", so end falls short, and it
// takes no minus sign for an unsigned type. A number past 64 bits comes back as an error instead
// of wrapping.
bool ParseSeed(const std::string& text, std::uint64_t* out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return !text.empty() && error == std::errc{} && end == text.data() + text.size();
}

// A signed parse accepts "-5", so the lower bound is what refuses it. The number is written to out
// before the range is checked, so out means something only when this returns true.
bool ParseSide(std::string_view text, int* out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return !text.empty() && error == std::errc{} && end == text.data() + text.size() && *out >= 1 && *out <= 16384;
}

// Splits at the first lowercase x: "1080x1920" gives 1080 and 1920. In "10x20x30" the second part
// is "20x30", which ParseSide refuses because of its leftover characters.
bool ParseSize(const std::string& text, ScreenSize* out) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  return ParseSide(std::string_view(text).substr(0, x), &out->width) &&
         ParseSide(std::string_view(text).substr(x + 1), &out->height);
}

// Reads an option's value: after '=' in the same word, else the next word.
class Words {
 public:
  // Keeps a reference to the list, which must outlive this object.
  explicit Words(const std::vector<std::string>& args) : args_(args) {}
  bool Next(std::string* name, std::optional<std::string>* inlineValue) {
    if (i_ >= args_.size()) return false;
    const std::string& word = args_[i_++];
    const std::size_t eq = word.find('=');
    // Only the first '=' splits, so "--data-dir=a=b" has the value "a=b"; a word without the
    // leading "--" stays whole.
    if (word.starts_with("--") && eq != std::string::npos) {
      *name = word.substr(0, eq);
      *inlineValue = word.substr(eq + 1);
    } else {
      *name = word;
      // The caller passes the same optional each time, so the value of an earlier word has to be
      // cleared here.
      inlineValue->reset();
    }
    return true;
  }
  // Taking the next word moves the shared cursor, so the main loop will not read that value as an
  // option name. It is taken whatever it starts with, which lets "--script -" work.
  bool Value(const std::optional<std::string>& inlineValue, std::string* out) {
    if (inlineValue) return *out = *inlineValue, true;
    if (i_ >= args_.size()) return false;
    *out = args_[i_++];
    return true;
  }

 private:
  const std::vector<std::string>& args_;
  std::size_t i_ = 0;
};

// An empty result means no conflict. Only the first conflict in this order is named: with both
// --script and --dump in a windowed run, the message is about --script.
std::string CheckCombination(const CommandLine& o) {
  if (o.headless) return "";
  if (o.script) return "--script needs --headless";
  if (o.dump) return "--dump needs --headless";
  if (o.screenshot) return "--screenshot needs --headless";
  if (o.bakeArt) return "--bake-art needs --headless";
  return "";
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine result;
  CommandLine& o = result.options;
  Words words(args);
  std::string name, value;
  std::optional<std::string> inlineValue;
  bool first = true;
  // Leaves ok false and returns a copy of the result, with whatever options were already read
  // still in it.
  const auto fail = [&](std::string message) {
    result.error = std::move(message);
    return result;
  };
  while (words.Next(&name, &inlineValue)) {
    // Cleared on the first word whatever it is, so "play" is accepted only in front; "--quiet
    // play" ends as an unexpected argument.
    const bool wasFirst = std::exchange(first, false);
    const bool flag =
        name == "--help" || name == "-h" || name == "--version" || name == "--headless" || name == "--quiet";
    if (flag && inlineValue) return fail(name + " takes no value");
    if (name == "play" && wasFirst) continue;
    if (name == "--help" || name == "-h") {
      // Parsing goes on after --help and --version, so a bad word later on the line still makes
      // the whole parse fail.
      o.help = true;
      continue;
    }
    if (name == "--version") {
      o.version = true;
      continue;
    }
    if (name == "--headless") {
      o.headless = true;
      continue;
    }
    if (name == "--quiet") {
      o.quiet = true;
      continue;
    }
    // Checked before a value is fetched, so a mistyped last option is called unknown and not
    // blamed for a missing value. The final else below relies on this list: a name added here
    // without its own branch there would be stored as the screenshot file.
    const bool known = name == "--scene" || name == "--seed" || name == "--data-dir" || name == "--settings" ||
                       name == "--size" || name == "--script" || name == "--dump" || name == "--screenshot" ||
                       name == "--bake-art";
    if (!known) {
      if (!name.starts_with("-")) return fail("unexpected argument '" + name + "' (see --help)");
      return fail("unknown option '" + name + "' (see --help)");
    }
    if (!words.Value(inlineValue, &value)) return fail(name + " needs a value (see --help)");
    // Catches both "--scene=" and an empty quoted word.
    if (value.empty()) return fail(name + " needs a value, not an empty word");
    if (name == "--scene") {
      o.scene = value;
    } else if (name == "--seed") {
      // Parsed into a local first, so the optional stays unset unless the text was valid.
      std::uint64_t seed = 0;
      if (!ParseSeed(value, &seed)) return fail("--seed takes a whole number >= 0, not '" + value + "'");
      o.seed = seed;
    } else if (name == "--data-dir") {
      o.dataDir = value;
    } else if (name == "--settings") {
      o.settingsFile = value;
    } else if (name == "--size") {
      ScreenSize size;
      if (!ParseSize(value, &size))
        return fail("--size takes WIDTHxHEIGHT (for example 1080x1920), not '" + value + "'");
      o.size = size;
    } else if (name == "--script") {
      o.script = value;
    } else if (name == "--dump") {
      o.dump = value;
    } else if (name == "--bake-art") {
      o.bakeArt = value;
    } else {
      o.screenshot = value;
    }
  }
  // Has to follow the loop, since --headless may come after the option that needs it, as in
  // "--script run.txt --headless".
  if (std::string problem = CheckCombination(o); !problem.empty()) return fail(problem);
  result.ok = true;
  return result;
}

std::string UsageText() {
  std::string scenes;
  for (const SceneEntry& s : Scenes()) {
    std::string name(s.name);
    // Pads names to a column of 8 with at least one space after them: a 4-letter name gets 4
    // spaces, a 10-letter one gets 1 and pushes its description right.
    name.resize(std::max<std::size_t>(name.size() + 1, 8), ' ');
    scenes += "                        " + name + std::string(s.description) + "\n";
  }
  return "Usage: berrimax [play] [OPTIONS]          play in a window\n"
         "       berrimax --headless [OPTIONS]      run without a window (tests, scripts)\n"
         "\n"
         "Options:\n"
         "  --scene NAME        the scene to start with (default: game); one of:\n" +
         scenes +
         "  --seed N            seed of the random numbers (headless default: a fixed seed)\n"
         "  --data-dir DIR      where the preferences live (default: $XDG_DATA_HOME/berrimax,\n"
         "                      else ~/.local/share/berrimax)\n"
         "  --settings FILE     settings that override the shipped ones and the user's\n"
         "                      ($XDG_CONFIG_HOME/berrimax/settings.json, else\n"
         "                      ~/.config/berrimax/settings.json)\n"
         "  --size WxH          screen size in pixels (headless, default 1080x1920) or window\n"
         "                      size (play, default 540x960)\n"
         "  --quiet             print errors only\n"
         "  --help, --version\n"
         "\n"
         "Headless only:\n"
         "  --script FILE|-     run a script, one command a line ('-': standard input):\n"
         "                        wait SECONDS | frames N | click PATH | pointer-down PATH |\n"
         "                        pointer-up PATH | tap X Y | toggle PATH on|off | type PATH TEXT |\n"
         "                        submit PATH | key back|return|select-all |\n"
         "                        expect PATH text|active|interactable VALUE |\n"
         "                        dump FILE | screenshot FILE\n"
         "                      PATH is a path of object names from a root (Canvas/Panel/Ok)\n"
         "                      or a name unique in the scene; '#' starts a comment. A press\n"
         "                      lands where a player's would: on a control hidden or covered\n"
         "                      at its centre it fails (exit 2, naming the cover). tap X Y\n"
         "                      presses at design pixels from the screen's centre, y up\n"
         "  --dump FILE|-       write the scene as JSON when the run ends\n"
         "  --screenshot FILE   save a PNG of the last frame when the run ends\n"
         "  --bake-art DIR      keep every raster the run draws in DIR, and all other art at its\n"
         "                      own size: the browser build's art (scripts/build-web.sh)\n"
         "\n"
         "Exit codes: 0 done; 1 an expect failed, or no window could be opened;\n"
         "2 a bad option, file, script line, object path or a press no player could make;\n"
         "3 (headless) the progress could not be saved.\n";
}

}  // namespace app
