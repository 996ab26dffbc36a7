#include "engine/core/application.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "platform/scratch_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The desktop's opener may take seconds (a browser starting); no frame may wait for it. This
// opener waits until the test, after OpenURL has returned, lets it go: had OpenURL waited
// for it, it would have given up first and said so.
TEST(Application, OpenUrlStartsTheOpenerDetachedAndReapsItWithoutWaiting) {
  ScratchDir scratch;
  const fs::path& dir = scratch.path();
  const fs::path opener = dir / "opener.sh";
  std::ofstream(opener) << "#!/bin/sh\n"
                           "i=0\n"
                           "while [ ! -e '"
                        << (dir / "go").string()
                        << "' ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i+1)); done\n"
                           "if [ -e '"
                        << (dir / "go").string() << "' ]; then r=released; else r=timed-out; fi\n"
                        << "printf '%s %s' \"$r\" \"$1\" > '" << (dir / "out").string() << "'\n";
  fs::permissions(opener, fs::perms::owner_all);

  Log log;
  log.StartCapture();
  Application application(log);
  application.opener = opener.string();
  application.OpenURL("https://example.org/");
  EXPECT_EQ(application.openersRunning(), 1u);
  std::ofstream(dir / "go") << "";

  for (int i = 0; i < 400 && application.openersRunning() > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    application.ReapOpeners();
  }
  EXPECT_EQ(application.openersRunning(), 0u);
  EXPECT_EQ(ReadText(dir / "out"), "released https://example.org/");
  EXPECT_TRUE(log.Captured().empty());
}

}  // namespace
}  // namespace engine
