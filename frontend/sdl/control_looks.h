#pragma once
// The drawn looks of controls and lines that have no picture of their own: the on/off switch,
// the input field's text and caret, and thick lines.

#include <SDL.h>

#include "engine/ui/input_field.h"
#include "engine/ui/line_renderer.h"
#include "engine/ui/toggle.h"
#include "frontend/sdl/text_drawer.h"
#include "frontend/view/view.h"

namespace frontend {

// A rounded track filling the rectangle, green when on, with a white knob at the on or off end.
void DrawSwitch(SDL_Renderer* renderer, const View& view, const engine::Toggle& toggle);

// The text (or the grey placeholder) left in the rectangle, and a blinking caret while focused.
// Text is dark, or light when the field's own picture is dark.
void DrawInputField(SDL_Renderer* renderer, TextDrawer& text, const View& view, const engine::InputField& field,
                    double seconds);

// The line through its points, its width and colour running from start to end.
void DrawLine(SDL_Renderer* renderer, const View& view, const engine::LineRenderer& line);

}  // namespace frontend
