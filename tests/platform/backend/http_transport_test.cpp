// The HTTP transport: the request reaches a server as the service would read it; a dead, hung
// or trickling server gives a failed reply by the request's deadline, never a hang; and an
// answer over the cap is refused without being read whole.

#include "platform/backend/http_transport.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/bad_http_server.h"

namespace {

using platform::backend::HttpTransport;

// A loopback socket on a free port; listening (the kernel accepts connections, nobody ever
// answers) or closed again (connections are refused).
class LoopbackSocket {
 public:
  // The zeroed address has port 0, which lets bind pick any free port. The number is kept even
  // when the socket is closed again.
  explicit LoopbackSocket(bool listen) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // The port the kernel picked can only be read back after bind and before the close below.
    socklen_t size = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    if (listen) {
      ::listen(fd_, 16);
    } else {
      ::close(fd_);
      // With -1 the destructor does not close the same descriptor number a second time.
      fd_ = -1;
    }
  }
  ~LoopbackSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

backend::Request TimeRequest() { return {"GET", "/v1/time", {}, "", "", ""}; }

TEST(HttpTransport, DeadOrHungServerFailsWithinTheTimeout) {
  const struct {
    const char* name;
    bool listening;
  } cases[] = {{"nothing listens", false}, {"accepts and never answers", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackSocket socket(c.listening);
    // The timeout under test is 0.3 s; the 3 s bound below is ten times that, to leave room for a
    // slow machine.
    HttpTransport transport(socket.Url(), 0.3);
    const auto start = std::chrono::steady_clock::now();
    const auto reply = transport.Send(TimeRequest());
    const auto took = std::chrono::steady_clock::now() - start;
    // Status 0 means that no HTTP reply came at all; failure then holds the reason.
    EXPECT_EQ(reply.status, 0);
    EXPECT_FALSE(reply.failure.empty());
    EXPECT_LT(took, std::chrono::seconds(3));
  }
}

// A byte now and then keeps each read within its timeout; the deadline is for the whole.
TEST(HttpTransport, AServerThatTricklesFailsByTheDeadline) {
  const struct {
    const char* name;
    BadHttpServer::Mode mode;
  } cases[] = {{"status line", BadHttpServer::Mode::kTrickleHead}, {"body", BadHttpServer::Mode::kTrickleBody}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BadHttpServer server(c.mode, 0.25);
    HttpTransport transport(server.Url(), 1);
    const auto start = std::chrono::steady_clock::now();
    const auto reply = transport.Send(TimeRequest());
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(reply.status, 0);
    EXPECT_EQ(reply.failure, "no whole answer within 1 s");
    EXPECT_LT(took, std::chrono::seconds(8));  // the whole answer would take 10 s and more
  }
}

TEST(HttpTransport, AnAnswerOverTheCapFailsWithoutBeingReadWhole) {
  const struct {
    const char* name;
    BadHttpServer::Mode mode;
  } cases[] = {{"declared 1 GiB", BadHttpServer::Mode::kOverCapDeclared},
               {"no length, ends when the server closes", BadHttpServer::Mode::kOverCapUndeclared},
               {"endless chunks", BadHttpServer::Mode::kEndlessChunked}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BadHttpServer server(c.mode);
    HttpTransport transport(server.Url(), 20, 64 * 1024);
    const auto reply = transport.Send(TimeRequest());
    EXPECT_EQ(reply.status, 0);
    EXPECT_TRUE(reply.body.empty());
    EXPECT_EQ(reply.failure, "the answer is larger than 65536 bytes");
    // The client hung up at once: what went out is the cap and what the sockets buffer, far
    // below what the server would have sent.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (server.ConnectionsClosed() < 1 && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_LT(server.BytesSent(), 32 << 20);
  }
}

TEST(HttpTransport, SendsMethodPathQueryTokenAndBodyAsTheServerReadsThem) {
  httplib::Server server;
  httplib::Request seen;
  server.Put(R"(/v1/ranks/(.+)/score)", [&](const httplib::Request& request, httplib::Response& response) {
    seen = request;
    response.status = 409;
    response.set_content(R"({"errorCode":"DuplicatedParameterException","message":"taken"})", "application/json");
  });
  // Bound before the thread starts, so the port is already known when the transport's address is
  // built.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  HttpTransport transport("http://127.0.0.1:" + std::to_string(port), 5);
  // Path and query value are given unescaped. Sent raw, the '?' would start the query and cut the
  // path to "/v1/ranks/a b", and the '&' would cut limit to "2".
  backend::Request request{"PUT", "/v1/ranks/a b?c/score", {{"limit", "2&3"}}, "Bearer tok", R"({"x":1})", ""};
  const auto reply = transport.Send(request);
  server.stop();
  // The handler fills seen on a server thread, so the server is stopped and joined before the
  // checks read it.
  serving.join();

  EXPECT_EQ(reply.status, 409);
  EXPECT_EQ(reply.body, R"({"errorCode":"DuplicatedParameterException","message":"taken"})");
  EXPECT_EQ(seen.method, "PUT");
  EXPECT_EQ(seen.path, "/v1/ranks/a b?c/score") << "the name stays one segment";
  EXPECT_EQ(seen.get_param_value("limit"), "2&3");
  EXPECT_EQ(seen.get_header_value("Authorization"), "Bearer tok");
  EXPECT_EQ(seen.body, R"({"x":1})");
}

TEST(HttpTransport, AnAddressThatIsNoUrlIsRefusedAtOpen) {
  EXPECT_FALSE(HttpTransport("ftp:/nowhere", 1).Open().empty());
  // The test starts no server: Open accepts this address by its form, without needing an answer
  // from it.
  EXPECT_EQ(HttpTransport("http://127.0.0.1:8480", 1).Open(), "");
}

}  // namespace
