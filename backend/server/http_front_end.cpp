/*
 * Serves HTTP from one epoll loop and runs the handler on a pool of workers. The loop feeds
 * received bytes to a connection's parser and submits each complete request; the worker leaves its
 * answer in finished_ and wakes the loop, which writes it. Workers know a connection only by its
 * id, never by reference, so the connections need no lock and one may close while its request is
 * being handled. A connection goes from reading to working to writing, then back to reading or
 * through lingering to its close. Stop makes Run finish the answers under way and return.
 */
#include "backend/server/http_front_end.h"

#include <arpa/inet.h>
#include <malloc.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "backend/error.h"

namespace backend::server {

namespace {

// These tags share epoll's data.u64 with the connection ids, so nextId_ has to start above both.
constexpr uint64_t kListenId = 0;
constexpr uint64_t kWakeId = 1;
// Also the longest wait in epoll_wait, so timeouts are noticed up to about this much late.
constexpr auto kSweepEvery = std::chrono::milliseconds(200);
// After an answer that closes the connection, what the client still sends is read and dropped
// for a moment, so that closing with unread bytes does not reset the answer away.
constexpr auto kLinger = std::chrono::seconds(2);
constexpr size_t kReadChunk = 16 * 1024;

// The order of the tests matters: 501 and 503 must come before the general >= 500. What is left,
// such as 400 or 408, is reported as a bad parameter.
HttpAnswer ErrorAnswer(int status, const std::string& message) {
  const char* code = status == 501   ? error_code::kNotImplemented
                     : status == 503 ? error_code::kServiceUnavailable
                     : status == 429 ? error_code::kTooManyRequest
                     : status >= 500 ? error_code::kInternalServerError
                                     : error_code::kBadParameter;
  Response response = ErrorResponse(Error{status, code, message});
  HttpAnswer answer;
  answer.status = response.status;
  answer.body = response.body;
  return answer;
}

// The port is left out, so that all connections from one address count together in perPeer_.
std::string PeerAddress(const sockaddr_storage& address) {
  char text[INET6_ADDRSTRLEN] = "";
  if (address.ss_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
  } else if (address.ss_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
  }
  return text;
}

// 10000 ms are 100 tenths and give "10 s"; 2500 ms give "2.5 s". Anything below a tenth is cut
// off.
std::string Seconds(std::chrono::milliseconds duration) {
  auto tenths = duration.count() / 100;
  return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "") + " s";
}

}  // namespace

struct HttpFrontEnd::Connection {
  enum class State { kReading, kWorking, kWriting, kLingering };

  Connection(uint64_t id, int fd, std::string peer, ParseLimits limits)
      : id(id), fd(fd), peer(std::move(peer)), parser(limits) {}

  uint64_t id;
  int fd;
  std::string peer;
  RequestParser parser;
  State state = State::kReading;
  // What epoll currently watches for this socket. It must start as the mask Admit registers,
  // because Watch skips the system call when the two agree.
  uint32_t watched = EPOLLIN;
  std::string out;
  size_t sent = 0;
  bool closeAfterWrite = false;
  bool peerClosed = false;  // the client shut its side: answer what was read, then close
  bool headOnly = false;
  bool continueSent = false;
  // Set at the first byte of a request and not moved by later ones, so a client that sends slowly
  // cannot stretch the deadline. Empty while no request is arriving.
  std::optional<Clock::time_point> requestBegan;
  Clock::time_point since = Clock::now();  // idle, writing or lingering since
};

// Carries its own copies of what the log needs, since the connection may be gone when the answer
// is collected.
struct HttpFrontEnd::Finished {
  uint64_t id;
  HttpAnswer answer;
  std::string peer, method, path;
  Clock::time_point dispatched;
};

HttpFrontEnd::HttpFrontEnd(Handler handler, FrontEndOptions options, RequestLog* log)
    : handler_(std::move(handler)),
      options_(options),
      log_(log),
      epollFd_(epoll_create1(EPOLL_CLOEXEC)),
      wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      workers_(std::make_unique<WorkerPool>(options.workers)) {
  // Registered here, before any request can be submitted, so the first finished answer can already
  // wake the loop.
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.u64 = kWakeId;
  epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &event);
}

HttpFrontEnd::~HttpFrontEnd() {
  workers_.reset();  // first: its threads write to wakeFd_
  for (auto& [id, connection] : connections_) ::close(connection->fd);
  if (listenFd_ >= 0) ::close(listenFd_);
  ::close(wakeFd_);
  ::close(epollFd_);
}

// Returns "" on success and otherwise a message for the operator. Only the first address the name
// resolves to is tried.
std::string HttpFrontEnd::Listen(const std::string& host, int port) {
  std::string where = host + ":" + std::to_string(port);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
    return "cannot listen on " + where + ": the host name is unknown";
  }
  int fd = socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  // SO_REUSEADDR lets a restart bind over connections still closing; without SO_REUSEPORT a port
  // another server listens on is refused instead of shared.
  int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  bool bound = fd >= 0 && bind(fd, found->ai_addr, found->ai_addrlen) == 0 && listen(fd, SOMAXCONN) == 0;
  // Saved at once, because freeaddrinfo and close may change errno before the message is made.
  int error = errno;
  freeaddrinfo(found);
  if (!bound) {
    if (fd >= 0) ::close(fd);
    if (error == EADDRINUSE) return "cannot listen on " + where + ": the port is in use (is another server running?)";
    return "cannot listen on " + where + ": " + std::strerror(error);
  }
  sockaddr_storage local{};
  socklen_t length = sizeof local;
  // Reads the port back from the socket: asked for port 0, the system picks a free one, and port_
  // must hold the real number.
  getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
  port_ = ntohs(local.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(local).sin6_port
                                            : reinterpret_cast<sockaddr_in&>(local).sin_port);
  listenFd_ = fd;
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.u64 = kListenId;
  epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &event);
  listening_ = true;
  return "";
}

void HttpFrontEnd::Stop() {
  stopRequested_ = true;
  // The write ends a waiting epoll_wait, so the loop sees the flag at once and not at the next
  // timeout.
  uint64_t one = 1;
  [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
}

void HttpFrontEnd::Run() {
  auto lastSweep = Clock::now();
  epoll_event events[256];
  for (;;) {
    if (stopRequested_ && !stopping_) BeginStopping();
    // Checked only after BeginStopping has closed the quiet connections, so what remains is
    // requests with workers and answers being written.
    if (stopping_ && !Busy()) break;
    int count = epoll_wait(epollFd_, events, 256, static_cast<int>(kSweepEvery.count()));
    for (int i = 0; i < count; ++i) OnEvent(events[i].data.u64, events[i].events);
    if (Clock::now() - lastSweep >= kSweepEvery) {
      Sweep();
      lastSweep = Clock::now();
    }
    if (log_) log_->Flush();
  }
  // The ids are gathered first, because Close erases from connections_ and would break a loop over
  // it.
  std::vector<uint64_t> ids;
  for (auto& [id, connection] : connections_) ids.push_back(id);
  for (uint64_t id : ids) Close(id);
}

// Lingering connections do not count: their answer has been handed to the socket, so a stop does
// not wait for them.
bool HttpFrontEnd::Busy() const {
  if (inFlight_ > 0) return true;
  for (const auto& [id, connection] : connections_) {
    if (connection->state == Connection::State::kWriting) return true;
  }
  return false;
}

void HttpFrontEnd::OnEvent(uint64_t id, uint32_t events) {
  if (id == kListenId) return AcceptAll();
  if (id == kWakeId) {
    uint64_t count = 0;
    // Resets the counter, which would otherwise keep waking the loop. It comes before collecting,
    // so an answer added in between raises it again and is not missed.
    [[maybe_unused]] auto read = ::read(wakeFd_, &count, sizeof count);
    return CollectFinished();
  }
  auto found = connections_.find(id);
  // An earlier event of the same batch may have closed this connection.
  if (found == connections_.end()) return;
  Connection& connection = *found->second;
  // With EPOLLIN also set, the bytes still waiting are read first. Epoll reports these two events
  // even when the mask is 0, so a client lost while a worker is busy is closed here and its answer
  // is dropped later.
  if ((events & (EPOLLERR | EPOLLHUP)) && !(events & EPOLLIN)) return Close(id);
  if (events & EPOLLIN) ReadFrom(connection);
  found = connections_.find(id);  // reading may have closed it
  if (found != connections_.end() && (events & EPOLLOUT)) WriteTo(connection);
}

// Takes connections until accept4 has none left, which arrives as EAGAIN and ends at the return
// below.
void HttpFrontEnd::AcceptAll() {
  for (;;) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    int fd = accept4(listenFd_, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) {
      Admit(fd, PeerAddress(address));
      continue;
    }
    // The call was interrupted, or a client gave up before it was accepted; neither says anything
    // about the next one.
    if (errno == EINTR || errno == ECONNABORTED) continue;
    if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
      // Out of descriptors: leave the rest in the backlog for a moment rather than spin.
      epoll_ctl(epollFd_, EPOLL_CTL_DEL, listenFd_, nullptr);
      listening_ = false;
      // Sweep puts the listening socket back at its first pass after this time.
      acceptPausedUntil_ = Clock::now() + std::chrono::milliseconds(100);
    }
    return;
  }
}

void HttpFrontEnd::Admit(int fd, const std::string& peer) {
  // Creates a zero entry for a new address. A refusal takes it out again below, so refused
  // addresses do not pile up in the map.
  int& fromPeer = perPeer_[peer];
  std::optional<HttpAnswer> refusal;
  if (static_cast<int>(connections_.size()) >= options_.maxConnections) {
    refusal = ErrorAnswer(503, "The server is full; try again in a moment.");
  } else if (fromPeer >= options_.connectionsPerPeer) {
    refusal = ErrorAnswer(429, "Too many connections from one address.");
  }
  if (refusal) {
    if (fromPeer == 0) perPeer_.erase(peer);
    std::string bytes = SerializeAnswer(*refusal, true, false);
    // Tried once, without waiting: a refused client gets no Connection, so nothing could send the
    // rest later.
    [[maybe_unused]] auto sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    ::close(fd);
    return;
  }
  ++fromPeer;
  int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);  // small answers leave at once
  uint64_t id = nextId_++;
  connections_.emplace(id, std::make_unique<Connection>(id, fd, peer, options_.limits));
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.u64 = id;
  epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &event);
}

// Reads one chunk per event. Epoll is level-triggered here, so it reports whatever is left in the
// socket again, and one fast sender cannot hold up the others. The connection may be closed on
// return.
void HttpFrontEnd::ReadFrom(Connection& connection) {
  char bytes[kReadChunk];
  ssize_t count = recv(connection.fd, bytes, sizeof bytes, 0);
  if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  if (count < 0 || (count == 0 && connection.state == Connection::State::kLingering)) return Close(connection.id);
  if (connection.state == Connection::State::kLingering) return;  // dropped
  if (connection.state != Connection::State::kReading) return;
  // The client may have shut only its sending side, so the parser gets one more try and a request
  // already complete is still answered.
  if (count == 0) {
    connection.peerClosed = true;
  } else {
    // Asked before Append, which is what makes the request begin; afterwards the first byte could
    // not be told from later ones.
    if (!connection.parser.RequestBegun()) connection.requestBegan = Clock::now();
    connection.parser.Append(std::string_view(bytes, static_cast<size_t>(count)));
  }
  Advance(connection);
}

// Acts on what the parser holds, whether it came just now or was left over behind the previous
// request.
void HttpFrontEnd::Advance(Connection& connection) {
  if (connection.state != Connection::State::kReading) return;
  switch (connection.parser.Parse()) {
    case RequestParser::Outcome::kComplete:
      return Dispatch(connection, connection.parser.TakeRequest());
    case RequestParser::Outcome::kRefused:
      return Refuse(connection, connection.parser.RefusalStatus(), connection.parser.RefusalMessage());
    case RequestParser::Outcome::kNeedMore:
      break;
  }
  // No more bytes can come to complete the request.
  if (connection.peerClosed) return Close(connection.id);
  // The client is holding its body back until told to go on. The flag keeps this to one reply per
  // request, and Dispatch clears it for the next.
  if (connection.parser.WantsContinue() && !connection.continueSent) {
    connection.continueSent = true;
    static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
    [[maybe_unused]] auto sent = send(connection.fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL);
  }
}

void HttpFrontEnd::Dispatch(Connection& connection, HttpRequest request) {
  connection.state = Connection::State::kWorking;
  connection.headOnly = request.method == "HEAD";
  connection.closeAfterWrite = !request.keepAlive || connection.peerClosed;
  connection.continueSent = false;
  // Ends the arrival deadline: the time the handler takes does not count against the client.
  connection.requestBegan.reset();
  Watch(connection, 0);  // the next request waits in the socket until this one is answered
  request.peer = connection.peer;
  ++inFlight_;
  workers_->Submit([this, id = connection.id, request = std::move(request), dispatched = Clock::now()] {
    Finished finished{id, {}, request.peer, request.method, request.path, dispatched};
    // A std::exception becomes a 500, so the job still reaches finished_. inFlight_ falls only
    // when the loop collects the job, and a stopping Run waits for it to reach zero.
    try {
      finished.answer = handler_(request);
    } catch (const std::exception&) {
      finished.answer = ErrorAnswer(500, "The server failed to answer.");
    }
    bool first = false;
    {
      std::lock_guard lock(finishedMutex_);
      // Tested under the same lock as the push, so exactly one worker per batch sees an empty list
      // and writes the wake-up.
      first = finished_.empty();
      finished_.push_back(std::move(finished));
    }
    // Answers already waiting have woken the loop, which collects this one with them.
    if (!first) return;
    uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
  });
}

void HttpFrontEnd::CollectFinished() {
  std::vector<Finished> finished;
  {
    std::lock_guard lock(finishedMutex_);
    // Takes the whole batch at once, so that workers are not kept waiting during the logging and
    // socket writes below.
    finished.swap(finished_);
  }
  for (Finished& done : finished) {
    // Counted down before the lookup, since a request whose connection has gone is finished too.
    --inFlight_;
    if (log_) {
      log_->Request(done.peer, done.method, done.path, done.answer.status,
                    std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - done.dispatched));
    }
    auto found = connections_.find(done.id);
    if (found == connections_.end() || found->second->state != Connection::State::kWorking) continue;
    Connection& connection = *found->second;
    Answer(connection, done.answer, connection.closeAfterWrite || stopping_);
  }
}

// Answers from the loop without a worker and always closes, because what follows a refused request
// cannot be reliably split into further requests.
void HttpFrontEnd::Refuse(Connection& connection, int status, const std::string& message) {
  if (log_) log_->Request(connection.peer, connection.parser.Method(), connection.parser.Path(), status, {});
  // May still be true from an earlier HEAD on the same connection, which would leave this answer
  // without its body.
  connection.headOnly = false;
  Answer(connection, ErrorAnswer(status, message), true);
}

// May close the connection before it returns, when the write fails, so callers must not use the
// reference afterwards.
void HttpFrontEnd::Answer(Connection& connection, const HttpAnswer& answer, bool close) {
  connection.out = SerializeAnswer(answer, close, connection.headOnly);
  connection.sent = 0;
  connection.closeAfterWrite = close;
  connection.state = Connection::State::kWriting;
  connection.since = Clock::now();
  WriteTo(connection);
}

void HttpFrontEnd::WriteTo(Connection& connection) {
  if (connection.state != Connection::State::kWriting) return;
  while (connection.sent < connection.out.size()) {
    ssize_t count = send(connection.fd, connection.out.data() + connection.sent,
                         connection.out.size() - connection.sent, MSG_NOSIGNAL);
    if (count > 0) {
      connection.sent += static_cast<size_t>(count);
    } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      // The socket is full; EPOLLOUT brings the loop back here to go on from `sent`. `since` stays
      // as it was, so the whole answer has to leave within requestDeadline.
      return Watch(connection, EPOLLOUT);
    } else {
      return Close(connection.id);
    }
  }
  AfterWrite(connection);
}

void HttpFrontEnd::AfterWrite(Connection& connection) {
  connection.out.clear();
  connection.since = Clock::now();
  if (connection.closeAfterWrite) {
    // Tells the client that the answer is complete while this side can still read what it sends.
    shutdown(connection.fd, SHUT_WR);
    connection.state = Connection::State::kLingering;
    return Watch(connection, EPOLLIN);
  }
  connection.state = Connection::State::kReading;
  if (connection.parser.RequestBegun()) connection.requestBegan = Clock::now();  // pipelined
  Watch(connection, EPOLLIN);
  // Needed for a pipelined request: its bytes are already in the parser, so epoll would report
  // nothing for them.
  Advance(connection);
}

// Enforces every time limit in one pass over the connections, and resumes accepting after a pause.
void HttpFrontEnd::Sweep() {
  auto now = Clock::now();
  if (!listening_ && !stopping_ && listenFd_ >= 0 && now >= acceptPausedUntil_) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = kListenId;
    epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &event);
    listening_ = true;
  }
  // Collected first and handled after the loop, since both Refuse and Close can erase from
  // connections_.
  std::vector<uint64_t> late;
  std::vector<uint64_t> idle;
  for (auto& [id, connection] : connections_) {
    switch (connection->state) {
      case Connection::State::kReading:
        if (connection->requestBegan && now - *connection->requestBegan > options_.requestDeadline) {
          late.push_back(id);
        } else if (!connection->parser.RequestBegun() && now - connection->since > options_.idleTimeout) {
          idle.push_back(id);
        }
        break;
      case Connection::State::kWriting:  // a client that does not read its answer
        if (now - connection->since > options_.requestDeadline) idle.push_back(id);
        break;
      case Connection::State::kLingering:
        if (now - connection->since > kLinger) idle.push_back(id);
        break;
      // No limit here: the connection waits for as long as the handler runs.
      case Connection::State::kWorking:
        break;
    }
  }
  for (uint64_t id : late) {
    // An id is in only one of the lists, and Refuse can close no connection but its own, so at()
    // finds each one.
    Refuse(*connections_.at(id), 408, "The request did not arrive within " + Seconds(options_.requestDeadline) + ".");
  }
  for (uint64_t id : idle) Close(id);
  // After a wave of connections (a flood, slow clients timed out) the allocator keeps what they
  // freed; hand it back, so the server's memory returns to what it was.
  if (closedSinceTrim_ >= 256) {
    malloc_trim(0);
    closedSinceTrim_ = 0;
  }
}

void HttpFrontEnd::BeginStopping() {
  stopping_ = true;
  if (listenFd_ >= 0) {
    // During an accept pause the socket has already been taken out of epoll.
    if (listening_) epoll_ctl(epollFd_, EPOLL_CTL_DEL, listenFd_, nullptr);
    ::close(listenFd_);
    // Keeps Sweep from registering the closed descriptor and the destructor from closing it a
    // second time.
    listenFd_ = -1;
    listening_ = false;
  }
  // Connections between requests, or part-way through one, are closed; requests already read are
  // answered (and their connections closed after).
  std::vector<uint64_t> quiet;
  for (auto& [id, connection] : connections_) {
    // Without this the connection would go back to reading once its answer is out. Those still
    // with a worker get the same through stopping_ in CollectFinished.
    if (connection->state == Connection::State::kWriting) connection->closeAfterWrite = true;
    if (connection->state == Connection::State::kReading || connection->state == Connection::State::kLingering) {
      quiet.push_back(id);
    }
  }
  for (uint64_t id : quiet) Close(id);
}

// A mask of 0 keeps the socket registered but stops reports of readable data, which leaves further
// requests in the kernel's buffer.
void HttpFrontEnd::Watch(Connection& connection, uint32_t events) {
  if (connection.watched == events) return;
  connection.watched = events;
  epoll_event event{};
  event.events = events;
  event.data.u64 = connection.id;
  epoll_ctl(epollFd_, EPOLL_CTL_MOD, connection.fd, &event);
}

// Destroys the Connection, so any reference to it is dead afterwards; an id that is already gone
// is ignored.
void HttpFrontEnd::Close(uint64_t id) {
  auto found = connections_.find(id);
  if (found == connections_.end()) return;
  Connection& connection = *found->second;
  epoll_ctl(epollFd_, EPOLL_CTL_DEL, connection.fd, nullptr);
  ::close(connection.fd);
  auto peer = perPeer_.find(connection.peer);
  // Undoes the count made in Admit. Dropping the entry at zero keeps the map to addresses that are
  // connected now.
  if (peer != perPeer_.end() && --peer->second <= 0) perPeer_.erase(peer);
  connections_.erase(found);
  ++closedSinceTrim_;
}

}  // namespace backend::server
