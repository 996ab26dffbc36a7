// A bounded pool of hiredis connections to one Redis, every call with a timeout, a broken
// connection dropped and made again on the next call: the rank index rides out a restart of
// Redis without one of its own.
#pragma once

#include <hiredis/hiredis.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace backend::storage {

using RedisReply = std::unique_ptr<redisReply, void (*)(void*)>;

// A Lua script with its SHA-1 digest, so that calls send the 40-character digest, not the text.
struct RedisScript {
  explicit RedisScript(std::string text);
  std::string text;
  std::string sha1;
};

class RedisPool {
 public:
  // url: "redis://HOST:PORT" or "unix:///path/to/redis.sock".
  explicit RedisPool(std::string url, std::chrono::milliseconds timeout = std::chrono::milliseconds(500));
  ~RedisPool();
  RedisPool(const RedisPool&) = delete;
  RedisPool& operator=(const RedisPool&) = delete;

  // Whether the URL is one this pool understands.
  static bool IsValidUrl(const std::string& url);

  // Runs one command (arguments sent as binary-safe strings); nullopt when Redis cannot be
  // reached or answers an error.
  std::optional<RedisReply> Command(const std::vector<std::string>& arguments);
  // Runs a script by its digest (EVALSHA); a Redis that does not hold it yet (a fresh or
  // restarted one) gets the text once (EVAL). numKeysKeysAndArgs: "2", the keys, the arguments.
  std::optional<RedisReply> Eval(const RedisScript& script, const std::vector<std::string>& numKeysKeysAndArgs);
  // Sends the commands in one pipeline; nullopt unless every one was answered without error.
  std::optional<std::vector<RedisReply>> Pipeline(const std::vector<std::vector<std::string>>& commands);

  // Called with each fresh connection before first use (e.g. to mark what was missed meanwhile).
  void OnConnect(std::function<void(redisContext*)> hook) { onConnect_ = std::move(hook); }

 private:
  redisContext* Borrow();
  void Return(redisContext* context);

  std::string url_;
  std::chrono::milliseconds timeout_;
  std::function<void(redisContext*)> onConnect_;
  std::mutex mutex_;
  std::vector<redisContext*> idle_;
};

}  // namespace backend::storage
