// The HTTP front end in process, with a handler that echoes what it was given: how requests are
// framed and decoded, what is refused and with which answer, the deadline for a whole request
// and the cap on connections from one address.
#include "backend/server/http_front_end.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "backend/raw_http.h"
#include "backend/server/http_bridge.h"

namespace backend_test {
namespace {

using backend::server::FrontEndOptions;
using backend::server::HttpAnswer;
using backend::server::HttpFrontEnd;
using backend::server::HttpRequest;

// What the routes would see of the request.
HttpAnswer Echo(const HttpRequest& http) {
  // Goes through the same conversion that fills a service request, so percent decoding and query
  // parsing are checked together with the framing.
  backend::Request request = backend::server::ToServiceRequest(http);
  HttpAnswer answer;
  answer.body =
      nlohmann::json{{"method", request.method}, {"path", request.path}, {"query", request.query},
                     {"body", request.body},     {"peer", request.peer}, {"authorization", request.authorization}}
          .dump();
  return answer;
}

// Runs the front end on a thread of its own for as long as the object lives. Port 0 lets the
// system pick a free port, so tests must ask Port() for it.
class EchoServer {
 public:
  // Listening happens here and not on the thread, so a test can connect as soon as the constructor
  // returns.
  explicit EchoServer(FrontEndOptions options = {}) : http_(Echo, WithFewWorkers(options), nullptr) {
    EXPECT_EQ(http_.Listen("127.0.0.1", 0), "");
    thread_ = std::thread([this] { http_.Run(); });
  }
  // Stop comes before join because the thread is inside Run, and a join without it would wait
  // forever. Destroying the thread unjoined would end the whole test program.
  ~EchoServer() {
    http_.Stop();
    thread_.join();
  }
  int Port() const { return http_.Port(); }

 private:
  static FrontEndOptions WithFewWorkers(FrontEndOptions options) {
    // Overrides whatever worker count the test passed in.
    options.workers = 2;
    return options;
  }
  HttpFrontEnd http_;
  std::thread thread_;
};

// Takes everything after the first blank line, so it fits a string holding one answer. Without a
// blank line the result is null, and text that is not JSON gives a discarded value instead of
// throwing.
nlohmann::json BodyOf(const std::string& answer) {
  size_t start = answer.find("\r\n\r\n");
  return start == std::string::npos ? nlohmann::json()
                                    : nlohmann::json::parse(answer.substr(start + 4), nullptr, false);
}

TEST(HttpFrontEnd, DecodesTheRequestAsRoutesExpectIt) {
  EchoServer server;
  RawConnection connection(server.Port());
  // Chunk sizes are hexadecimal: 5 covers "hello", and 7 covers ", world" once the extension after
  // the semicolon is ignored. In the query a plus is a space and %C3%BC are the two UTF-8 bytes of
  // one letter. The lowercase header name must match too.
  connection.Send(
      "POST /v1/a%20b?name=J%C3%BCrg+en&empty=&flag&name=second HTTP/1.1\r\nHost: x\r\n"
      "authorization: Bearer t0k\r\nTransfer-Encoding: chunked\r\n\r\n"
      "5\r\nhello\r\n7;ext=1\r\n, world\r\n0\r\nTrailer: dropped\r\n\r\n");
  nlohmann::json echoed = BodyOf(connection.Receive(1));
  EXPECT_EQ(echoed["method"], "POST");
  EXPECT_EQ(echoed["path"], "/v1/a b");
  EXPECT_EQ(echoed["query"]["name"], "J\xC3\xBCrg en");  // the first of a repeated name
  EXPECT_EQ(echoed["query"]["empty"], "");
  EXPECT_EQ(echoed["query"]["flag"], "");
  EXPECT_EQ(echoed["body"], "hello, world");
  EXPECT_EQ(echoed["authorization"], "Bearer t0k");
  EXPECT_EQ(echoed["peer"], "127.0.0.1");
}

// Each malformed or oversized request gets its answer and the connection is closed after it.
TEST(HttpFrontEnd, RefusesWhatCannotBeReadWithItsOwnAnswer) {
  FrontEndOptions options;
  // Small enough that a length of 2000 and a chunk of hex 800, which is 2048 bytes, are both too
  // large, and the limit reads as "1 KiB" in the message.
  options.limits.maxBodyBytes = 1024;
  EchoServer server(options);
  struct Case {
    std::string request;
    int status;
    std::string message;
  };
  // Where two lengths disagree, or a length stands beside chunked framing, the end of the body is
  // ambiguous, so the request is refused. The twenty-digit length does not fit in 64 bits and must
  // still count as too large, not wrap to a small number. In the last row X stands where the CRLF
  // after the three data bytes belongs.
  const Case cases[] = {
      {"GARBAGE\r\n\r\n", 400, "request line"},
      {"GET nowhere HTTP/1.1\r\n\r\n", 400, "request line"},
      {"GET / HTTP/2.0\r\n\r\n", 505, "HTTP/1.1"},
      {"GET / HTTP/1.1\r\nNo colon here\r\n\r\n", 400, "header"},
      {"GET / HTTP/1.1\r\nBad Name: x\r\n\r\n", 400, "header"},
      {"POST / HTTP/1.1\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n", 400, "both"},
      {"POST / HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n", 400, "Content-Length"},
      {"POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400, "Content-Length"},
      {"POST / HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", 501, "chunked"},
      {"POST / HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n", 413, "1 KiB"},
      {"POST / HTTP/1.1\r\nContent-Length: 2000\r\n\r\n", 413, "1 KiB"},
      {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n800\r\n" + std::string(2048, 'a') + "\r\n", 413, "1 KiB"},
      {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 400, "chunk"},
      {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabcX\r\n", 400, "chunk"},
  };
  for (const Case& c : cases) {
    // Each case needs a new connection, since the refusal closes the one it came on.
    RawConnection connection(server.Port());
    connection.Send(c.request);
    std::string answer = connection.Receive();  // to the close
    // Having read to the close, comparing the whole list also proves that no second answer
    // followed the refusal.
    EXPECT_EQ(RawConnection::Statuses(answer), std::vector<int>{c.status}) << c.request.substr(0, 80);
    nlohmann::json body = BodyOf(answer);
    EXPECT_NE(body.value("message", "").find(c.message), std::string::npos) << answer;
    EXPECT_TRUE(body.contains("errorCode")) << answer;
  }
}

TEST(HttpFrontEnd, ARequestTricklingInPastTheDeadlineIsAnswered408) {
  FrontEndOptions options;
  options.requestDeadline = std::chrono::milliseconds(500);
  EchoServer server(options);
  RawConnection connection(server.Port());
  // Ends the request line but not the head, so the bytes that follow extend a header line that
  // never finishes.
  connection.Send("GET /v1/time HTTP/1.1\r\n");
  std::string answer;
  // A byte every 100 ms keeps it from ever being idle; the deadline counts from its first byte.
  for (int i = 0; i < 100 && RawConnection::Statuses(answer).empty(); ++i) {
    connection.Send("X");
    // The receive doubles as the 100 ms pause. With a 500 ms deadline the answer is due after
    // about five rounds, and the hundred rounds only bound a server that never answers.
    answer += connection.Receive(1, std::chrono::milliseconds(100));
  }
  EXPECT_EQ(RawConnection::Statuses(answer), std::vector<int>{408}) << answer;
}

TEST(HttpFrontEnd, OneAddressMayHoldOnlySoManyConnections) {
  FrontEndOptions options;
  options.connectionsPerPeer = 3;
  EchoServer server(options);
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 3; ++i) {
    held.push_back(std::make_unique<RawConnection>(server.Port(), "127.0.0.9"));
    held.back()->Send("GET / HTTP/1.1\r\n");  // begun, so not closed as idle
  }
  // Sends nothing: the 429 has to come from the connection alone, followed by a close.
  RawConnection fourth(server.Port(), "127.0.0.9");
  EXPECT_EQ(RawConnection::Statuses(fourth.Receive()), std::vector<int>{429});
  RawConnection other(server.Port(), "127.0.0.10");  // another address is let in
  other.Send("GET /ok HTTP/1.1\r\n\r\n");
  EXPECT_EQ(RawConnection::Statuses(other.Receive(1)), std::vector<int>{200});
  held.clear();  // their places free again
  // The server notices the closed connections in its own time, so this tries up to 100 times with
  // 50 ms between. A refused attempt closes its connection at the end of the round and does not
  // hold a place itself.
  for (int i = 0; i < 100; ++i) {
    RawConnection again(server.Port(), "127.0.0.9");
    again.Send("GET /ok HTTP/1.1\r\n\r\n");
    if (RawConnection::Statuses(again.Receive(1)) == std::vector<int>{200}) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ADD_FAILURE() << "the address was never let in again";
}

TEST(HttpFrontEnd, PipelinedBodiesStayWithTheirRequests) {
  EchoServer server;
  RawConnection connection(server.Port());
  // All three requests go out in one send, so the server must find each boundary from the framing:
  // three bytes by Content-Length, three by chunk, then a request without a body.
  connection.Send(
      "POST /a HTTP/1.1\r\nContent-Length: 3\r\n\r\none\r\n"  // a stray CRLF after the body is skipped
      "POST /b HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\ntwo\r\n0\r\n\r\n"
      "GET /c HTTP/1.1\r\nConnection: close\r\n\r\n");
  std::string answers = connection.Receive();
  EXPECT_EQ(RawConnection::Statuses(answers), (std::vector<int>{200, 200, 200}));
  size_t first = answers.find("\"body\":\"one\"");
  size_t second = answers.find("\"body\":\"two\"");
  size_t third = answers.find("\"path\":\"/c\"");
  // A text that is not found has the largest possible position, so this chain with its last check
  // also proves that all three were found.
  EXPECT_TRUE(first < second && second < third && third != std::string::npos) << answers;
}

TEST(HttpFrontEnd, HttpOneZeroAndConnectionCloseEndTheConnectionAfterTheAnswer) {
  EchoServer server;
  // HTTP/1.0 closes by default, while HTTP/1.1 stays open unless the header asks for the close.
  for (const std::string request : {"GET / HTTP/1.0\r\n\r\n", "GET / HTTP/1.1\r\nConnection: close\r\n\r\n"}) {
    RawConnection connection(server.Port());
    connection.Send(request + request);  // the second is never read
    std::string answer = connection.Receive();
    EXPECT_EQ(RawConnection::Statuses(answer), std::vector<int>{200}) << request;
    EXPECT_NE(answer.find("Connection: close"), std::string::npos);
  }
}

}  // namespace
}  // namespace backend_test
