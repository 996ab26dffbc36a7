// The client the game makes from its settings: the embedded service over the data
// directory by default, a berrimax-server when backend.url names one.

#include "platform/backend/client_factory.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <future>
#include <thread>

#include "engine/engine.h"
#include "platform/scratch_dir.h"

namespace {

using platform::backend::Answer;
using platform::backend::MakeClient;
using platform::backend::ReadClientSettings;

const std::filesystem::path kResources = std::filesystem::path(BERRIMAX_TEST_DIR) / ".." / "resources";

// Returns the permission bits alone, or 0 when stat fails, because the structure starts zeroed.
unsigned Mode(const std::filesystem::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 0777;
}

// Turns the callback into a blocking call. The promise lives in this frame, so the wait must
// finish before returning. The engine is not stepped meanwhile, so the answer has to arrive
// without a frame running on this thread.
Answer InitializeAndWait(platform::backend::Client& client) {
  std::promise<Answer> done;
  client.Initialize([&](Answer a) { done.set_value(a); });
  return done.get_future().get();
}

TEST(BackendClientFactory, EmbeddedByDefaultWithItsDatabaseOwnerOnlyInTheDataDirectory) {
  ScratchDir dir;
  engine::Engine engine;
  engine.log().StartCapture();
  // Set before ReadClientSettings runs, so the client's files land in the scratch directory.
  engine.settings().Set("dataDir", dir.path().string());
  auto client = MakeClient(ReadClientSettings(engine, kResources), &engine.dispatcher(), &engine.log());
  EXPECT_NE(client->transport().Describe().find("embedded"), std::string::npos);
  ASSERT_TRUE(InitializeAndWait(*client).IsSuccess());
  EXPECT_TRUE(client->IsInitialized());
  // The login creates the identity and session files whose modes are checked below, so it must
  // come before the loop.
  ASSERT_TRUE(client->GuestLogin("n").IsSuccess());
  ASSERT_TRUE(client->ReadOwnRows("user").IsSuccess());

  // A directory needs the execute bit to be entered, hence 0700 here and 0600 for the files.
  EXPECT_EQ(Mode(dir.path() / "backend"), 0700u);
  for (const char* file : {"berrimax.db", "guest_id", "session.json"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(Mode(dir.path() / "backend" / file), 0600u);
  }
}

TEST(BackendClientFactory, AServerByUrlAndADeadOneAnswersAClientFailure) {
  engine::Engine engine;
  engine.log().StartCapture();
  // Port 1 on the local machine is expected to have no listener, so the connection fails without
  // needing a network.
  engine.settings().Set("backend.url", "http://127.0.0.1:1");
  // Bounds the wait to half a second if the connection attempt hangs instead of being refused.
  engine.settings().Set("backend.timeoutSeconds", 0.5);
  auto client = MakeClient(ReadClientSettings(engine, kResources), &engine.dispatcher(), &engine.log());
  EXPECT_EQ(client->transport().Describe(), "back-end server at http://127.0.0.1:1");
  // Initialising succeeds although no server is there; the failure first shows in the login that
  // follows.
  ASSERT_TRUE(InitializeAndWait(*client).IsSuccess());
  const Answer answer = client->GuestLogin("n");
  EXPECT_TRUE(answer.IsClientRequestFailure());
  EXPECT_EQ(answer.Message(), "Could not reach the game server.");
}

// The answer cap is the setting's: a 4 KiB answer is read under the default and refused
// under a cap of 1 KiB, with the reason in the log.
TEST(BackendClientFactory, TheAnswerCapComesFromTheSettings) {
  // A real HTTP server on the loopback address, so the cap is tested through the actual transport.
  httplib::Server server;
  const std::string padding(4096, 'x');
  server.Get("/v1/time", [&](const httplib::Request&, httplib::Response& response) {
    response.set_content(R"({"utcTime":"2026-12-24T21:05:00.000Z","padding":")" + padding + "\"}", "application/json");
  });
  // Binding comes first and picks a free port, so the number is known before the serving thread
  // starts and before a client's URL is built.
  const int port = server.bind_to_any_port("127.0.0.1");
  // listen_after_bind blocks until the server stops, so it needs its own thread. The loop below
  // holds back the first request until the server is running.
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  // Each pass makes a new engine, so neither the cap nor the captured log carries over to the
  // other.
  for (const bool capped : {false, true}) {
    SCOPED_TRACE(capped ? "capped at 1 KiB" : "default cap");
    engine::Engine engine;
    engine.log().StartCapture();
    engine.settings().Set("backend.url", "http://127.0.0.1:" + std::to_string(port));
    if (capped) engine.settings().Set("backend.maxAnswerBytes", 1024);
    auto client = MakeClient(ReadClientSettings(engine, kResources), &engine.dispatcher(), &engine.log());
    ASSERT_TRUE(InitializeAndWait(*client).IsSuccess());
    const Answer answer = client->ServerTime();
    EXPECT_EQ(answer.IsSuccess(), !capped);
    // Checked both ways: the reason is logged under the cap, and absent when the same answer is
    // accepted.
    EXPECT_EQ(engine.log().ContainsText("the answer is larger than 1024 bytes"), capped);
  }
  // The server must stop before the join, since the serving thread returns only then.
  server.stop();
  serving.join();
}

}  // namespace
