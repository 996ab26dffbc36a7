// One line per request on standard output: time, peer, method, path, status, milliseconds.
// Never the query, a header or the body, so no token or secret reaches the log.
#pragma once

#include <chrono>
#include <mutex>
#include <string>

namespace backend::server {

class RequestLog {
 public:
  void Request(const std::string& peer, const std::string& method, const std::string& path, int status,
               std::chrono::microseconds took);
  void Note(const std::string& text);  // start-up and shut-down lines

 private:
  std::mutex mutex_;
};

}  // namespace backend::server
