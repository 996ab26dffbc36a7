#pragma once
// The platform's share sheet: hands a text to whatever the player shares it with.
// Implementations: DesktopShareSheet (the clipboard and a file of shares) and FakeShareSheet
// (tests). Main thread only.

#include <string>

namespace platform::share {

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  // Opens the sheet with `text`; false when nothing could take it (logged by the sheet).
  virtual bool ShareText(const std::string& text) = 0;
};

}  // namespace platform::share
