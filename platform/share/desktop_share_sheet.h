#pragma once
// The share sheet on a desktop: the text goes on the system clipboard (through the engine's
// application, which the window fills in), ready to paste into a mail or a chat, and every
// share is appended to "shares.jsonl" in the data directory (readable by the player only), one
// JSON line each:
//   {"time": "2026-12-24T21:05:00.123Z", "text": "...", "clipboard": true}
// A run without a clipboard (headless) still keeps the line; the log says the clipboard was
// not reached. A notice on the screen says what was done (share_notice.h).

#include <string>

#include "platform/share/share_sheet.h"

namespace platform::share {

class DesktopShareSheet : public ShareSheet {
 public:
  static constexpr const char* kSharesFileName = "shares.jsonl";

  bool ShareText(const std::string& text) override;
};

}  // namespace platform::share
