// Reads HTTP/1.x requests from a connection's bytes as they arrive, one request at a time, within
// the limits that keep a hostile client from holding memory: the size of the request line and
// headers together, the number of headers, and the size of the body (Content-Length or chunked).
// Bytes after a complete request stay buffered for the next one, so pipelined requests are read
// in the order sent.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "backend/server/front_end_options.h"
#include "backend/server/http_message.h"

namespace backend::server {

class RequestParser {
 public:
  enum class Outcome { kNeedMore, kComplete, kRefused };

  explicit RequestParser(ParseLimits limits) : limits_(limits) {}

  void Append(std::string_view bytes) { buffer_.append(bytes); }
  // Moves on with the bytes buffered. After kComplete, TakeRequest() gives the request and the
  // parser stands at the start of the next one; after kRefused the connection cannot be read on.
  Outcome Parse();
  HttpRequest TakeRequest();

  // Bytes buffered and not yet part of a finished request: a request has begun.
  size_t Pending() const { return buffer_.size() - start_; }
  bool RequestBegun() const { return Pending() > 0 || stage_ != Stage::kHead; }
  // The head was read, a body is still to come, and the client waits for a 100 Continue.
  bool WantsContinue() const { return expectContinue_ && stage_ != Stage::kHead; }

  int RefusalStatus() const { return refusalStatus_; }
  const std::string& RefusalMessage() const { return refusalMessage_; }
  // What is known of the refused or current request, for the log ("-" when unknown).
  std::string Method() const { return request_.method.empty() ? "-" : request_.method; }
  std::string Path() const { return request_.path.empty() ? "-" : request_.path; }

 private:
  enum class Stage { kHead, kFixedBody, kChunkSize, kChunkData, kChunkEnd, kTrailers };

  Outcome Refuse(int status, std::string message);
  Outcome ParseHead();
  Outcome ReadHeadLines(std::string_view head);
  Outcome ChooseBody();
  Outcome ParseFixedBody();
  Outcome ParseChunkSize();
  Outcome ParseChunkData();
  Outcome ParseChunkEnd();
  Outcome ParseTrailers();
  Outcome Finish();
  std::string_view Unread() const { return std::string_view(buffer_).substr(start_); }

  ParseLimits limits_;
  std::string buffer_;
  size_t start_ = 0;    // bytes of buffer_ already taken into requests
  size_t scanned_ = 0;  // bytes of the head already searched for its end
  Stage stage_ = Stage::kHead;
  size_t bodyLeft_ = 0;  // of the fixed body or of the current chunk
  size_t trailerBytes_ = 0;
  size_t trailerLines_ = 0;
  bool expectContinue_ = false;
  HttpRequest request_;
  int refusalStatus_ = 0;
  std::string refusalMessage_;
};

}  // namespace backend::server
