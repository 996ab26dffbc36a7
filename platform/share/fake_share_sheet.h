#pragma once
// A share sheet for tests: it keeps every text it is given.

#include <string>
#include <vector>

#include "platform/share/share_sheet.h"

namespace platform::share {

class FakeShareSheet : public ShareSheet {
 public:
  bool ShareText(const std::string& text) override {
    shared.push_back(text);
    return true;
  }
  std::vector<std::string> shared;
};

}  // namespace platform::share
