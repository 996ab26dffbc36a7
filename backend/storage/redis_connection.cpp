/*
 * Talks to Redis over hiredis connections that are lent to one call at a time. Command goes
 * through Pipeline, and Pipeline and Eval each borrow a connection, exchange their messages on it
 * and hand it back before looking at the result. Callers share just the idle list, guarded by the
 * mutex, so network traffic runs outside the lock. Failures come back as nullopt, whether Redis
 * was unreachable or answered with an error.
 */
#include "backend/storage/redis_connection.h"

#include <openssl/sha.h>
#include <sys/time.h>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace backend::storage {

namespace {

constexpr const char* kUnixScheme = "unix://";
constexpr const char* kTcpScheme = "redis://";
// Caps the idle connections kept, not those in use: Borrow never waits for one to come back.
constexpr size_t kMaxIdle = 32;

// Splits into whole seconds and the remaining microseconds: 1500 ms becomes 1 s and 500000 us.
timeval ToTimeval(std::chrono::milliseconds timeout) {
  return timeval{static_cast<time_t>(timeout.count() / 1000),
                 static_cast<suseconds_t>((timeout.count() % 1000) * 1000)};
}

// A null reply means the connection failed, so it counts as an error too.
bool IsError(const redisReply* reply) { return !reply || reply->type == REDIS_REPLY_ERROR; }

bool IsNoScript(const redisReply* reply) {
  return reply && reply->type == REDIS_REPLY_ERROR && std::strncmp(reply->str, "NOSCRIPT", 8) == 0;
}

std::string Sha1Hex(const std::string& text) {
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : digest) hex += {kHex[byte >> 4], kHex[byte & 15]};
  return hex;
}

}  // namespace

// The digest is taken from the member text, which is declared first and so already set; the
// parameter has been moved from by then.
RedisScript::RedisScript(std::string script) : text(std::move(script)), sha1(Sha1Hex(text)) {}

bool RedisPool::IsValidUrl(const std::string& url) {
  if (url.rfind(kUnixScheme, 0) == 0) return url.size() > std::string(kUnixScheme).size();
  if (url.rfind(kTcpScheme, 0) != 0) return false;
  std::string rest = url.substr(std::string(kTcpScheme).size());
  size_t colon = rest.rfind(':');
  return colon != std::string::npos && colon > 0 && colon + 1 < rest.size() &&
         rest.find_first_not_of("0123456789", colon + 1) == std::string::npos;
}

RedisPool::RedisPool(std::string url, std::chrono::milliseconds timeout) : url_(std::move(url)), timeout_(timeout) {
  // hiredis writes with write(2): a Redis that went away would end the whole process with
  // SIGPIPE instead of failing the one call. The failed write is seen as an error anyway.
  std::signal(SIGPIPE, SIG_IGN);
}

RedisPool::~RedisPool() {
  for (redisContext* context : idle_) redisFree(context);
}

redisContext* RedisPool::Borrow() {
  {
    // The lock ends before connecting, so a slow connect does not hold up other callers.
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      redisContext* context = idle_.back();
      idle_.pop_back();
      return context;
    }
  }
  timeval timeout = ToTimeval(timeout_);
  redisContext* context = nullptr;
  if (url_.rfind(kUnixScheme, 0) == 0) {
    context = redisConnectUnixWithTimeout(url_.substr(std::string(kUnixScheme).size()).c_str(), timeout);
  } else {
    // Relies on the form IsValidUrl accepts: the split needs the colon and a number after it.
    std::string rest = url_.substr(std::string(kTcpScheme).size());
    size_t colon = rest.rfind(':');
    context = redisConnectWithTimeout(rest.substr(0, colon).c_str(), std::stoi(rest.substr(colon + 1)), timeout);
  }
  if (!context || context->err) {
    // hiredis reports a failed connect through a context with err set, which still has to be
    // freed.
    if (context) redisFree(context);
    return nullptr;
  }
  // The connect timeout covers connecting only; this one bounds later reads and writes.
  redisSetTimeout(context, timeout);
  if (onConnect_) onConnect_(context);
  return context;
}

void RedisPool::Return(redisContext* context) {
  std::lock_guard lock(mutex_);
  // An error reply from Redis leaves err unset, so that connection is kept; I/O and protocol
  // failures set it.
  if (context->err || idle_.size() >= kMaxIdle) {
    redisFree(context);
  } else {
    idle_.push_back(context);
  }
}

std::optional<RedisReply> RedisPool::Command(const std::vector<std::string>& arguments) {
  auto replies = Pipeline({arguments});
  if (!replies) return std::nullopt;
  return std::move(replies->front());
}

std::optional<RedisReply> RedisPool::Eval(const RedisScript& script,
                                          const std::vector<std::string>& numKeysKeysAndArgs) {
  std::vector<std::string> arguments{"EVALSHA", script.sha1};
  arguments.insert(arguments.end(), numKeysKeysAndArgs.begin(), numKeysKeysAndArgs.end());
  redisContext* context = Borrow();
  if (!context) return std::nullopt;
  RedisReply reply(nullptr, freeReplyObject);
  // The second attempt happens only after NOSCRIPT and sends the full text, which Redis then
  // caches for later EVALSHA calls. A lost connection gives a null reply and ends the loop.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::vector<const char*> values;
    std::vector<size_t> lengths;
    for (const std::string& argument : arguments) {
      values.push_back(argument.data());
      lengths.push_back(argument.size());
    }
    reply.reset(static_cast<redisReply*>(
        redisCommandArgv(context, static_cast<int>(values.size()), values.data(), lengths.data())));
    if (!IsNoScript(reply.get())) break;
    arguments[0] = "EVAL";
    arguments[1] = script.text;
  }
  Return(context);
  if (IsError(reply.get())) return std::nullopt;
  return reply;
}

std::optional<std::vector<RedisReply>> RedisPool::Pipeline(const std::vector<std::vector<std::string>>& commands) {
  redisContext* context = Borrow();
  if (!context) return std::nullopt;
  for (const auto& arguments : commands) {
    std::vector<const char*> values;
    std::vector<size_t> lengths;
    for (const std::string& argument : arguments) {
      values.push_back(argument.data());
      lengths.push_back(argument.size());
    }
    // Only queues the command in the output buffer; the first redisGetReply sends the whole batch.
    redisAppendCommandArgv(context, static_cast<int>(values.size()), values.data(), lengths.data());
  }
  std::vector<RedisReply> replies;
  bool ok = true;
  for (size_t i = 0; i < commands.size(); ++i) {
    void* raw = nullptr;
    if (redisGetReply(context, &raw) != REDIS_OK) {
      ok = false;
      break;  // the connection is broken; Return drops it
    }
    replies.emplace_back(static_cast<redisReply*>(raw), freeReplyObject);
    // Keeps reading after an error reply, since replies left unread would be taken by the
    // connection's next borrower as its own.
    if (IsError(replies.back().get())) ok = false;
  }
  Return(context);
  // Commands may have taken effect even so, as a pipeline is not a transaction.
  if (!ok) return std::nullopt;
  return replies;
}

}  // namespace backend::storage
