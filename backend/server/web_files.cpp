#include "backend/server/web_files.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "backend/crypto.h"

namespace backend::server {

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxFileBytes = 256u << 20;  // the wasm and the data file are tens of MiB at most

std::optional<std::string> ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Compressible(const std::string& mime) {
  return mime.rfind("text/", 0) == 0 || mime == "application/javascript" || mime == "application/json" ||
         mime == "application/wasm" || mime == "application/octet-stream" || mime == "image/svg+xml";
}

bool TakesGzip(const std::string& acceptEncoding) { return acceptEncoding.find("gzip") != std::string::npos; }

// Within `root`, both canonical: the same folder or below it.
bool Inside(const fs::path& root, const fs::path& file) {
  auto r = root.begin(), f = file.begin();
  for (; r != root.end(); ++r, ++f)
    if (f == file.end() || *r != *f) return false;
  return true;
}

void AddCommonHeaders(WebAnswer& answer) {
  // The page's request workers are threads, which a browser allows only on an isolated page.
  answer.headers.emplace_back("Cross-Origin-Opener-Policy", "same-origin");
  answer.headers.emplace_back("Cross-Origin-Embedder-Policy", "require-corp");
  answer.headers.emplace_back("Cross-Origin-Resource-Policy", "same-origin");
  answer.headers.emplace_back("X-Content-Type-Options", "nosniff");
  // A rebuilt game is picked up at the next load; the browser asks again every time, and an
  // unchanged file's tag (ETag) gets a bodiless 304 instead of the file again.
  answer.headers.emplace_back("Cache-Control", "no-cache");
}

// A strong tag of the bytes sent: a rebuilt file, or the other encoding, has another.
std::string EntityTag(const std::string& body) { return "\"" + Sha256Hex(body).substr(0, 32) + "\""; }

// If-None-Match: "*" or a comma-separated list of tags, weak ones (W/) compared by their tag.
bool Matches(const std::string& ifNoneMatch, const std::string& tag) {
  std::size_t at = 0;
  while (at < ifNoneMatch.size()) {
    const std::size_t comma = std::min(ifNoneMatch.find(',', at), ifNoneMatch.size());
    std::string one = ifNoneMatch.substr(at, comma - at);
    one.erase(0, one.find_first_not_of(" \t"));
    one.erase(one.find_last_not_of(" \t") + 1);
    if (one.rfind("W/", 0) == 0) one.erase(0, 2);
    if (one == "*" || one == tag) return true;
    at = comma + 1;
  }
  return false;
}

// The answer with its tag, or a bodiless 304 when the browser already holds these bytes.
void Tag(WebAnswer& answer, const std::string& ifNoneMatch) {
  const std::string tag = EntityTag(answer.body);
  answer.headers.emplace_back("ETag", tag);
  if (!Matches(ifNoneMatch, tag)) return;
  answer.status = 304;
  answer.body.clear();
}

}  // namespace

std::optional<std::string> Gzip(const std::string& plain) {
  z_stream stream{};
  // 15 + 16: a gzip wrapper rather than zlib's own.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    return std::nullopt;
  std::string out(deflateBound(&stream, static_cast<uLong>(plain.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  stream.avail_in = static_cast<uInt>(plain.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) return std::nullopt;
  return out;
}

WebFiles::WebFiles(fs::path root, bool development) : development_(development) {
  std::error_code ec;
  root_ = fs::canonical(root, ec);
  if (ec) root_ = std::move(root);
}

std::string WebFiles::Check(const fs::path& root) {
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return root.string() + " is not a folder";
  if (!fs::is_regular_file(root / "index.html", ec))
    return root.string() + " has no index.html (scripts/build-web.sh makes it)";
  return "";
}

std::string WebFiles::MimeType(const fs::path& file) {
  static const std::map<std::string, std::string> types = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".data", "application/octet-stream"},
      {".json", "application/json"},
      {".css", "text/css; charset=utf-8"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
  };
  const auto found = types.find(file.extension().string());
  return found == types.end() ? "application/octet-stream" : found->second;
}

std::optional<fs::path> WebFiles::Resolve(const std::string& path) const {
  if (path.empty() || path[0] != '/') return std::nullopt;
  if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return std::nullopt;
  const fs::path relative = fs::path(path.substr(1)).lexically_normal();
  for (const auto& part : relative)
    if (part == "..") return std::nullopt;
  std::error_code ec;
  const fs::path file = fs::canonical(root_ / (path == "/" ? fs::path("index.html") : relative), ec);
  if (ec || !Inside(root_, file) || !fs::is_regular_file(file, ec)) return std::nullopt;
  return file;
}

std::string WebFiles::WebConfig() const {
  nlohmann::json config = {{"development", development_}};
  if (!development_) {
    // No signing key is in the page: no Google sign-in is offered, the store stays closed,
    // and the shop says why.
    config["settings"] = {{"store",
                           {{"failInitialization", "PurchasingUnavailable"},
                            {"unavailableNotice", "Packs are not sold in the browser."}}},
                          {"signin", {{"offered", false}}}};
  }
  return config.dump();
}

std::optional<std::string> WebFiles::Gzipped(const fs::path& file, const std::string& plain) const {
  std::error_code ec;
  fs::path precompressed = file;
  precompressed += ".gz";
  const auto modified = fs::last_write_time(file, ec);
  // The build's own .gz, unless the file was built again since (a stale one is not served).
  if (fs::is_regular_file(precompressed, ec) && Inside(root_, fs::canonical(precompressed, ec)) && !ec &&
      fs::last_write_time(precompressed, ec) >= modified && !ec)
    if (auto bytes = ReadFile(precompressed)) return bytes;
  std::lock_guard lock(mutex_);
  auto& kept = compressed_[file];
  if (kept.gzipped.empty() || kept.modified != modified || kept.size != plain.size()) {
    auto gzipped = Gzip(plain);
    if (!gzipped) return std::nullopt;
    kept = {modified, plain.size(), std::move(*gzipped)};
  }
  return kept.gzipped;
}

std::optional<WebAnswer> WebFiles::Answer(const std::string& method, const std::string& path,
                                          const std::string& acceptEncoding, const std::string& ifNoneMatch) const {
  if (method != "GET" && method != "HEAD") return std::nullopt;
  WebAnswer answer;
  AddCommonHeaders(answer);
  if (path == "/web-config") {
    answer.body = WebConfig();
    answer.headers.emplace_back("Content-Type", "application/json");
    return answer;
  }
  const auto file = Resolve(path);
  if (!file) return std::nullopt;
  std::error_code ec;
  const std::string mime = MimeType(*file);
  const auto size = fs::file_size(*file, ec);
  std::optional<std::string> bytes = ec || size > kMaxFileBytes ? std::nullopt : ReadFile(*file);
  if (!bytes) {
    answer.status = 500;
    answer.body = "cannot read " + path;
    answer.headers.emplace_back("Content-Type", "text/plain; charset=utf-8");
    return answer;
  }
  answer.headers.emplace_back("Content-Type", mime);
  answer.headers.emplace_back("Vary", "Accept-Encoding");
  if (Compressible(mime) && TakesGzip(acceptEncoding)) {
    if (auto gzipped = Gzipped(*file, *bytes)) {
      answer.headers.emplace_back("Content-Encoding", "gzip");
      answer.body = std::move(*gzipped);
      Tag(answer, ifNoneMatch);
      return answer;
    }
  }
  answer.body = std::move(*bytes);
  Tag(answer, ifNoneMatch);
  return answer;
}

}  // namespace backend::server
