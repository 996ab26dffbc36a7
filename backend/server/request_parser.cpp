/*
 * Reads HTTP/1 requests out of a buffer in steps, however the bytes were split on arrival. Parse()
 * runs the stage in stage_: the head, then a body of known length, or chunk size, data and end in
 * turn until a zero size leads to the trailers. Stages consume bytes by moving start_ forward, so
 * a later call resumes where the last ran dry. TakeRequest() must empty request_ before the next
 * Parse(), which adds to the same object. A refusal is final.
 */
#include "backend/server/request_parser.h"

#include <algorithm>
#include <cctype>

#include "backend/server/url_decoding.h"

namespace backend::server {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr size_t kMaxChunkSizeLine = 1024;  // hex digits and any extensions

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool IsTokenChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar); }

// Header values may hold visible characters, spaces and tabs, and bytes of UTF-8; no controls.
bool IsFieldValue(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\t') || byte == 0x7F;
  });
}

bool IsTarget(std::string_view text) {
  return !text.empty() && text.front() == '/' && std::none_of(text.begin(), text.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
  });
}

// Whether a comma-separated header value lists the token (case-insensitive).
bool ListsToken(std::string_view value, std::string_view token) {
  while (!value.empty()) {
    size_t comma = value.find(',');
    // Without a comma, find gives npos and substr takes the rest; "keep-alive, Close" matches
    // "close" on the second turn. The token itself must be in lower case.
    if (Lower(Trim(value.substr(0, comma))) == token) return true;
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return false;
}

std::string KiB(size_t bytes) { return std::to_string(bytes / 1024) + " KiB"; }

}  // namespace

RequestParser::Outcome RequestParser::Refuse(int status, std::string message) {
  refusalStatus_ = status;
  refusalMessage_ = std::move(message);
  return Outcome::kRefused;
}

RequestParser::Outcome RequestParser::Parse() {
  if (refusalStatus_ != 0) return Outcome::kRefused;
  for (;;) {
    Outcome outcome = Outcome::kNeedMore;
    Stage before = stage_;
    size_t startBefore = start_;
    switch (stage_) {
      case Stage::kHead:
        outcome = ParseHead();
        break;
      case Stage::kFixedBody:
        outcome = ParseFixedBody();
        break;
      case Stage::kChunkSize:
        outcome = ParseChunkSize();
        break;
      case Stage::kChunkData:
        outcome = ParseChunkData();
        break;
      case Stage::kChunkEnd:
        outcome = ParseChunkEnd();
        break;
      case Stage::kTrailers:
        outcome = ParseTrailers();
        break;
    }
    if (outcome != Outcome::kNeedMore) return outcome;
    // kNeedMore also means that a stage ended and the next may run on bytes already buffered. Only
    // when neither the stage nor start_ moved is there nothing left to do; leaving earlier could
    // strand a whole request in the buffer.
    if (stage_ == before && start_ == startBefore) return outcome;  // no progress: wait for bytes
  }
}

HttpRequest RequestParser::TakeRequest() {
  HttpRequest request = std::move(request_);
  // A moved-from object has unspecified contents; the fresh one starts the next request without
  // old headers and with keepAlive true.
  request_ = HttpRequest();
  return request;
}

RequestParser::Outcome RequestParser::ParseHead() {
  // Empty lines before a request line are skipped: some clients end a body with an extra CRLF.
  while (scanned_ == 0 && Unread().substr(0, 2) == kLineEnd) start_ += 2;
  std::string_view unread = Unread();
  // The blank line can be split between reads, so the search steps back three bytes: after 100
  // bytes ending in "\r\n\r", it resumes at 97 and finds the end once "\n" arrives.
  size_t from = scanned_ >= 3 ? scanned_ - 3 : 0;
  size_t end = unread.find("\r\n\r\n", from);
  if (end == std::string_view::npos) {
    scanned_ = unread.size();
    if (unread.size() > limits_.maxHeadBytes) {
      return Refuse(431, "The request line and headers are larger than " + KiB(limits_.maxHeadBytes) + ".");
    }
    return Outcome::kNeedMore;
  }
  size_t headSize = end + 4;
  if (headSize > limits_.maxHeadBytes) {
    return Refuse(431, "The request line and headers are larger than " + KiB(limits_.maxHeadBytes) + ".");
  }
  // The slice keeps the CRLF of the last line but not the blank one, so ReadHeadLines finds a line
  // end on each turn and stops when the slice is empty.
  Outcome outcome = ReadHeadLines(unread.substr(0, end + 2));
  start_ += headSize;
  scanned_ = 0;
  if (outcome == Outcome::kRefused) return outcome;
  // kNeedMore from ReadHeadLines means only that the head was sound; the headers now decide the
  // next stage.
  return ChooseBody();
}

RequestParser::Outcome RequestParser::ReadHeadLines(std::string_view head) {
  size_t lineEnd = head.find(kLineEnd);
  std::string_view line = head.substr(0, lineEnd);
  head.remove_prefix(lineEnd + 2);

  size_t firstSpace = line.find(' ');
  // A missing first space carries npos over, so one test covers both. In "GET /a HTTP/1.1" the
  // spaces are at 3 and 6; a third space would fall into the version and give 505.
  size_t secondSpace = firstSpace == std::string_view::npos ? firstSpace : line.find(' ', firstSpace + 1);
  if (secondSpace == std::string_view::npos) return Refuse(400, "The request line could not be read.");
  std::string_view method = line.substr(0, firstSpace);
  std::string_view target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  std::string_view version = line.substr(secondSpace + 1);
  if (!IsToken(method) || method.size() > 32 || !IsTarget(target)) {
    return Refuse(400, "The request line could not be read.");
  }
  request_.method = std::string(method);
  size_t question = target.find('?');
  // Split at '?' before decoding, so an encoded "%3F" stays part of the path.
  request_.path = PercentDecode(target.substr(0, question), false);
  if (question != std::string_view::npos) request_.query = ParseQuery(target.substr(question + 1));
  if (version != "HTTP/1.1" && version != "HTTP/1.0") {
    return Refuse(505, "Only HTTP/1.0 and HTTP/1.1 are served.");
  }

  while (!head.empty()) {
    lineEnd = head.find(kLineEnd);
    line = head.substr(0, lineEnd);
    head.remove_prefix(lineEnd + 2);
    if (request_.headers.size() >= limits_.maxHeaders) {
      return Refuse(431, "The request has more than " + std::to_string(limits_.maxHeaders) + " headers.");
    }
    size_t colon = line.find(':');
    // A name must be a token, so "Host : x" and a folded line starting with a space are both
    // refused.
    if (colon == std::string_view::npos || !IsToken(line.substr(0, colon))) {
      return Refuse(400, "A request header could not be read.");
    }
    std::string_view value = Trim(line.substr(colon + 1));
    if (!IsFieldValue(value)) return Refuse(400, "A request header could not be read.");
    request_.headers.emplace_back(Lower(line.substr(0, colon)), std::string(value));
  }
  std::string connection = request_.Header("connection");
  request_.keepAlive = version == "HTTP/1.1" ? !ListsToken(connection, "close") : ListsToken(connection, "keep-alive");
  expectContinue_ = Lower(request_.Header("expect")) == "100-continue";
  return Outcome::kNeedMore;
}

RequestParser::Outcome RequestParser::ChooseBody() {
  std::string transfer;
  std::string length;
  bool hasLength = false;
  bool lengthsDiffer = false;
  for (const auto& [name, value] : request_.headers) {
    if (name == "transfer-encoding") transfer += (transfer.empty() ? "" : ",") + value;
    if (name == "content-length") {
      // Repeats must agree as text: "5" twice passes, "5" and "05" do not.
      lengthsDiffer |= hasLength && length != value;
      hasLength = true;
      length = value;
    }
  }
  if (!transfer.empty()) {
    // Both framings at once are how requests are smuggled past proxies: refuse, never guess.
    if (hasLength) return Refuse(400, "A request may not carry both Content-Length and Transfer-Encoding.");
    if (Lower(Trim(transfer)) != "chunked") return Refuse(501, "Only the chunked transfer coding is accepted.");
    stage_ = Stage::kChunkSize;
    return Outcome::kNeedMore;
  }
  // Digits only, because std::stoull would also take a sign or leading spaces.
  if (lengthsDiffer || (hasLength && (length.empty() || !std::all_of(length.begin(), length.end(), ::isdigit)))) {
    return Refuse(400, "The Content-Length header could not be read.");
  }
  // Leading zeros go first, so the 12-digit cap judges the value and keeps std::stoull from
  // overflowing: "0007" becomes "7". With no header, length is empty and the size is 0, so the
  // fixed-body stage finishes at once.
  size_t digits = length.find_first_not_of('0');
  std::string significant = digits == std::string::npos ? "0" : length.substr(digits);
  if (significant.size() > 12 || std::stoull(significant) > limits_.maxBodyBytes) {
    return Refuse(413, "The request body is larger than " + KiB(limits_.maxBodyBytes) + ".");
  }
  bodyLeft_ = std::stoull(significant);
  stage_ = Stage::kFixedBody;
  return Outcome::kNeedMore;
}

RequestParser::Outcome RequestParser::ParseFixedBody() {
  // Stops at the end of the body: bytes after it belong to the next pipelined request.
  size_t take = std::min(bodyLeft_, Pending());
  request_.body.append(buffer_, start_, take);
  start_ += take;
  bodyLeft_ -= take;
  return bodyLeft_ == 0 ? Finish() : Outcome::kNeedMore;
}

RequestParser::Outcome RequestParser::ParseChunkSize() {
  std::string_view unread = Unread();
  size_t end = unread.find(kLineEnd);
  if (end == std::string_view::npos) {
    if (unread.size() > kMaxChunkSizeLine) return Refuse(400, "A chunk of the request body could not be read.");
    return Outcome::kNeedMore;
  }
  // Whichever comes first, the line end or ';', ends the size: "1A;x=y" gives 1A, a chunk of 26
  // bytes.
  std::string_view line = unread.substr(0, std::min(end, unread.find(';')));
  line = Trim(line);
  if (line.empty() || line.size() > 16 || !std::all_of(line.begin(), line.end(), ::isxdigit)) {
    return Refuse(400, "A chunk of the request body could not be read.");
  }
  // At most 16 hex digits reach this line, which fit 64 bits, so the conversion cannot overflow.
  size_t size = std::stoull(std::string(line), nullptr, 16);
  start_ += end + 2;
  if (size == 0) {
    stage_ = Stage::kTrailers;
    return Outcome::kNeedMore;
  }
  // The first test guards the sum: with 10 bytes held, a size of ffffffffffffffff would wrap it
  // round to 9.
  if (size > limits_.maxBodyBytes || request_.body.size() + size > limits_.maxBodyBytes) {
    return Refuse(413, "The request body is larger than " + KiB(limits_.maxBodyBytes) + ".");
  }
  bodyLeft_ = size;
  stage_ = Stage::kChunkData;
  return Outcome::kNeedMore;
}

RequestParser::Outcome RequestParser::ParseChunkData() {
  size_t take = std::min(bodyLeft_, Pending());
  request_.body.append(buffer_, start_, take);
  start_ += take;
  bodyLeft_ -= take;
  if (bodyLeft_ == 0) stage_ = Stage::kChunkEnd;
  if (start_ > 64 * 1024) {  // chunk bytes are copied out: drop them from the buffer
    buffer_.erase(0, start_);
    // start_ may return to its old value here, yet Parse() does not stop too soon: either the
    // chunk ended and the stage changed, or the buffer was drained.
    start_ = 0;
  }
  return Outcome::kNeedMore;
}

RequestParser::Outcome RequestParser::ParseChunkEnd() {
  if (Pending() < 2) return Outcome::kNeedMore;
  if (Unread().substr(0, 2) != kLineEnd) return Refuse(400, "A chunk of the request body could not be read.");
  start_ += 2;
  stage_ = Stage::kChunkSize;
  return Outcome::kNeedMore;
}

// Trailer fields are read past and dropped, within the same limits as the headers.
RequestParser::Outcome RequestParser::ParseTrailers() {
  for (;;) {
    std::string_view unread = Unread();
    size_t end = unread.find(kLineEnd);
    size_t lineBytes = end == std::string_view::npos ? unread.size() : end + 2;
    // An unfinished line counts towards the limit but is added to trailerBytes_ only when
    // complete, so the next call does not count it twice.
    if (trailerBytes_ + lineBytes > limits_.maxHeadBytes) {
      return Refuse(431, "The request line and headers are larger than " + KiB(limits_.maxHeadBytes) + ".");
    }
    if (end == std::string_view::npos) return Outcome::kNeedMore;
    start_ += end + 2;
    if (end == 0) return Finish();
    trailerBytes_ += lineBytes;
    if (++trailerLines_ > limits_.maxHeaders) {
      return Refuse(431, "The request has more than " + std::to_string(limits_.maxHeaders) + " headers.");
    }
  }
}

// Bytes after start_ stay, so a pipelined request begins at the front of the buffer. request_ is
// left alone for TakeRequest(), and the counters restart for the next head and trailers.
RequestParser::Outcome RequestParser::Finish() {
  buffer_.erase(0, start_);
  start_ = 0;
  scanned_ = 0;
  stage_ = Stage::kHead;
  trailerBytes_ = 0;
  trailerLines_ = 0;
  expectContinue_ = false;
  return Outcome::kComplete;
}

}  // namespace backend::server
