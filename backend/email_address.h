#pragma once
// The one rule for an e-mail address typed into the sign-in chooser, the same in the game and
// in berrimax-server --dev, which signs the chooser's tokens for the browser page.

#include <string>

namespace backend {

// Lower-cases and trims; empty when the text is not an e-mail address (one "@" with text
// before it, a dotted domain after it, no spaces).
std::string NormalizeEmail(const std::string& text);

}  // namespace backend
