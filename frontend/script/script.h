#pragma once
// Headless scripts: one command a line, read before anything runs so that a malformed line
// stops the run before it starts.
//
//   wait SECONDS                      run frames of 1/60 s until SECONDS have passed
//   frames N                          run N frames
//   click PATH                        press and release at the control's centre, as a player
//                                     would: the press goes to whatever is on top there
//   pointer-down PATH / pointer-up PATH
//   tap X Y                           press and release at design pixels from the screen's
//                                     centre, y up (the layout's coordinates)
//   toggle PATH on|off                tap the switch when it is not in that state
//   type PATH TEXT                    focus the input field and type TEXT
//   submit PATH                       submit the input field
//   key back|return|select-all        press the key and run the frame that sees it (return
//                                     also submits the field being typed in; select-all is
//                                     Ctrl+A in the field being typed in)
//   expect PATH text|active|interactable VALUE
//                                     text: of its label or input field; active: shown (active
//                                     in the hierarchy); interactable: its control's setting
//   dump FILE                         the scene as JSON ("-": standard output)
//   screenshot FILE                   a PNG of what the window would show
//
// PATH is an object path from a root ("Canvas/Panel/Ok") or a name unique in the scene.
// A word may be written in double quotes ("Spin Button"); TEXT and VALUE are the rest of the
// line, or one quoted word (for leading or trailing spaces). Inside them \n is a line break
// and \\ a backslash. '#' at the start of a line or after a blank starts a comment (quote a
// text holding " #").

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/math.h"

namespace frontend {

struct ScriptCommand {
  enum class Kind {
    Wait,
    Frames,
    Click,
    PointerDown,
    PointerUp,
    Tap,
    Toggle,
    Type,
    Submit,
    Key,
    Expect,
    Dump,
    Screenshot
  };
  enum class Property { Text, Active, Interactable };

  Kind kind = Kind::Frames;
  int line = 0;        // 1-based line in the script
  std::string path;    // the object, or the file of dump and screenshot
  std::string text;    // type: what to type; expect text: the expected text
  double seconds = 0;  // wait
  int frames = 0;      // frames
  engine::Vec2 at{};   // tap: design pixels from the screen's centre, y up
  bool flag = false;   // toggle: on; expect active/interactable: the expected value; key: select-all
  engine::Key key = engine::Key::Escape;
  Property property = Property::Text;
};

struct Script {
  std::string source;  // file name as messages show it ("-" reads as "<stdin>")
  std::vector<ScriptCommand> commands;
};

// Parses a whole script; false with `error` = "SOURCE:LINE: what is wrong" on the first bad line.
bool ParseScript(std::string_view text, const std::string& source, Script* out, std::string* error);

}  // namespace frontend
