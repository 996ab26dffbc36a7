// The client the game makes from its settings: the embedded service over the data
// directory by default, a berrimax-server when backend.url names one.

#include "platform/backend/client_factory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <future>

#include "engine/engine.h"
#include "platform/scratch_dir.h"

namespace {

using platform::backend::Answer;
using platform::backend::MakeClient;
using platform::backend::ReadClientSettings;

// BERRIMAX_TEST_DIR comes from the build, so the path does not depend on the directory the tests
// are started in.
const std::filesystem::path kResources = std::filesystem::path(BERRIMAX_TEST_DIR) / ".." / "resources";

// Permission bits only; a path that cannot be read gives 0, which matches none of the expected
// modes.
unsigned Mode(const std::filesystem::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 0777;
}

Answer InitializeAndWait(platform::backend::Client& client) {
  std::promise<Answer> done;
  client.Initialize([&](Answer a) { done.set_value(a); });
  return done.get_future().get();
}

TEST(BackendClientFactory, EmbeddedByDefaultWithItsDatabaseOwnerOnlyInTheDataDirectory) {
  ScratchDir dir;
  engine::Engine engine;
  engine.log().StartCapture();
  // Must be set before ReadClientSettings below, so that the client works in the scratch
  // directory.
  engine.settings().Set("dataDir", dir.path().string());
  auto client = MakeClient(ReadClientSettings(engine, kResources), &engine.dispatcher(), &engine.log());
  EXPECT_NE(client->transport().Describe().find("embedded"), std::string::npos);
  ASSERT_TRUE(InitializeAndWait(*client).IsSuccess());
  EXPECT_TRUE(client->IsInitialized());
  // The login comes before the mode checks because it is what writes guest_id and session.json.
  ASSERT_TRUE(client->GuestLogin("n").IsSuccess());
  ASSERT_TRUE(client->ReadOwnRows("user").IsSuccess());

  // The directory needs the execute bit to be entered, hence 0700 here against 0600 for the files.
  EXPECT_EQ(Mode(dir.path() / "backend"), 0700u);
  for (const char* file : {"berrimax.db", "guest_id", "session.json"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(Mode(dir.path() / "backend" / file), 0600u);
  }
}

TEST(BackendClientFactory, AServerByUrlAndADeadOneAnswersAClientFailure) {
  engine::Engine engine;
  engine.log().StartCapture();
  // Loopback port 1, where normally nothing listens, so the connection fails without leaving the
  // machine. The half-second timeout below bounds the wait if it is not refused at once.
  engine.settings().Set("backend.url", "http://127.0.0.1:1");
  engine.settings().Set("backend.timeoutSeconds", 0.5);
  auto client = MakeClient(ReadClientSettings(engine, kResources), &engine.dispatcher(), &engine.log());
  EXPECT_EQ(client->transport().Describe(), "back-end server at http://127.0.0.1:1");
  // Initialising succeeds even with the server dead; the failure first shows at the login.
  ASSERT_TRUE(InitializeAndWait(*client).IsSuccess());
  const Answer answer = client->GuestLogin("n");
  EXPECT_TRUE(answer.IsClientRequestFailure());
  EXPECT_EQ(answer.Message(), "Could not reach the game server.");
}

}  // namespace
