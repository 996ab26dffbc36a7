#pragma once
// The browser build's page and its files, served by berrimax-server (--web DIR) at the same
// address as the API, so that the page's back-end is the server that served it.
//
// A GET or HEAD of "/" is DIR/index.html; of "/web-config", what the page may offer (JSON);
// of any other path, the regular file of that name inside DIR, if there is one. Everything
// else (every API route) is not the page's, and goes to the service. A path never leaves DIR:
// "..", a backslash or a NUL is refused, and so is a symbolic link that leads outside.
// Answers carry their MIME type and the cross-origin isolation headers the page's threads
// need; text and wasm go gzipped to a browser that takes it (DIR/file.gz when the build
// made one, else compressed here once and kept). Each file's answer carries a strong ETag of
// its bytes; a request whose If-None-Match names it gets 304 and no body.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace backend::server {

struct WebAnswer {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // Content-Type among them
};

class WebFiles {
 public:
  // `development`: the server runs with its development switch and signs for the page
  // (development_signing.h), so the page may offer the development sign-in and payment
  // stand-ins.
  WebFiles(std::filesystem::path root, bool development);

  // "" when DIR is a folder with an index.html, else why it cannot be served.
  static std::string Check(const std::filesystem::path& root);

  // The page's answer to a request, or nullopt when the path is not the page's.
  std::optional<WebAnswer> Answer(const std::string& method, const std::string& path, const std::string& acceptEncoding,
                                  const std::string& ifNoneMatch = "") const;

  static std::string MimeType(const std::filesystem::path& file);

 private:
  struct Compressed {
    std::filesystem::file_time_type modified;
    std::uintmax_t size = 0;
    std::string gzipped;
  };
  std::optional<std::filesystem::path> Resolve(const std::string& path) const;
  std::string WebConfig() const;
  std::optional<std::string> Gzipped(const std::filesystem::path& file, const std::string& plain) const;

  std::filesystem::path root_;  // canonical
  bool development_;
  mutable std::mutex mutex_;
  mutable std::map<std::filesystem::path, Compressed> compressed_;
};

// gzip of `plain` (zlib's deflate with the gzip wrapper); nullopt when zlib fails.
std::optional<std::string> Gzip(const std::string& plain);

}  // namespace backend::server
