// One line per request on standard output: time, peer, method, path, status, milliseconds.
// Never the query, a header or the body, so no token or secret reaches the log. Request lines
// are written out by Flush(), which the front end calls once per turn of its loop: one write
// for a burst of requests, not one each.
#pragma once

#include <chrono>
#include <mutex>
#include <string>

namespace backend::server {

class RequestLog {
 public:
  void Request(const std::string& peer, const std::string& method, const std::string& path, int status,
               std::chrono::microseconds took);
  void Note(const std::string& text);  // start-up and shut-down lines, written out at once
  void Flush();

 private:
  std::mutex mutex_;
};

}  // namespace backend::server
