/*
 * Tries the clipboard first and the shares file second, so the line written can record whether the
 * copy worked; either one is enough for the share to succeed.
 */
#include "platform/share/desktop_share_sheet.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "platform/analytics/data_directory.h"
#include "platform/analytics/event_line.h"
#include "platform/files/private_file.h"
#include "platform/share/share_notice.h"

namespace platform::share {

bool DesktopShareSheet::ShareText(const std::string& text) {
  engine::Engine& engine = engine::Current();
  const auto& clipboard = engine.application().setClipboardText;
  // The clipboard function may be unset, so it is tested before the call. A call that returns
  // false counts as no clipboard too.
  const bool onClipboard = clipboard && clipboard(text);
  if (!onClipboard) engine.log().Info("Share: no clipboard in this run; the share is only kept in the shares file");

  const auto dir = DataDirectory(engine);
  bool kept = false;
  // With no data directory the file step is skipped and `kept` stays false, so the result rests on
  // the clipboard alone.
  if (!dir.empty()) {
    nlohmann::ordered_json line;
    line["time"] = FormatUtcMilliseconds(std::chrono::system_clock::now());
    line["text"] = text;
    line["clipboard"] = onClipboard;
    std::string error;
    kept = AppendPrivateLine(dir / kSharesFileName, line.dump(), &error);
    if (!kept) engine.log().Error("Share not kept: " + error);
  }
  // The sheet says what became of the text, as a phone's sheet shows where it went.
  if (onClipboard)
    ShareNotice::Show("Copied to the clipboard");
  else
    ShareNotice::Show(kept ? "Kept in the shares file" : "Could not share");
  return onClipboard || kept;
}

}  // namespace platform::share
