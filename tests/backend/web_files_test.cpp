// The browser game's files as berrimax-server serves them: only files inside the folder, with
// their types, compressed for a browser that takes it, and isolated for the page's threads.
#include "backend/server/web_files.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <fstream>
#include <vector>

namespace backend::server {
namespace {

namespace fs = std::filesystem;

std::string Gunzip(const std::string& gzipped) {
  z_stream stream{};
  // 15 is the largest window and the added 16 makes zlib expect a gzip header and trailer, so data
  // in another format does not decode.
  inflateInit2(&stream, 15 + 16);
  // Everything is inflated in one call, so a test's text must fit in this 1 MiB buffer; it is cut
  // to the real length afterwards.
  std::string out(1 << 20, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzipped.data()));
  stream.avail_in = static_cast<uInt>(gzipped.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  inflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return out;
}

// Gives the first header with exactly this name. A missing header reads as an empty string, which
// is how tests check that one was not sent.
std::string Header(const WebAnswer& answer, const std::string& name) {
  for (const auto& [n, v] : answer.headers)
    if (n == name) return v;
  return "";
}

// Builds a small page folder for each test, with a file next to it that must not be served and two
// symbolic links, one leading out of the folder and one staying inside.
class WebFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time apart, and removing the folder
    // first clears what an interrupted run with the same id left behind.
    base_ = fs::temp_directory_path() / ("berrimax-web-files-" + std::to_string(::getpid()));
    fs::remove_all(base_);
    fs::create_directories(base_ / "page" / "sub");
    Write(base_ / "page" / "index.html", "<!doctype html><title>game</title>");
    Write(base_ / "page" / "berrimax.js", std::string(5000, 'j'));
    // The content starts with a zero byte, so its size is given; as plain text it would end at
    // once.
    Write(base_ / "page" / "berrimax.wasm", "\0asm", 4);
    Write(base_ / "page" / "sub" / "a.json", "{}");
    Write(base_ / "secret.txt", "not the page's");
    fs::create_symlink(base_ / "secret.txt", base_ / "page" / "outside.txt");
    fs::create_symlink(base_ / "page" / "berrimax.js", base_ / "page" / "inside.js");
  }
  void TearDown() override { fs::remove_all(base_); }

  // The temporary stream closes at the end of the statement, so the file is complete before a test
  // asks for it.
  static void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
  static void Write(const fs::path& file, const char* bytes, std::size_t size) {
    std::ofstream(file, std::ios::binary).write(bytes, static_cast<std::streamsize>(size));
  }

  fs::path base_;
};

TEST_F(WebFilesTest, ServesThePageAndItsFilesWithTheirTypesAndIsolationHeaders) {
  const WebFiles files(base_ / "page", false);
  struct Case {
    std::string path, type;
  };
  // "/" must answer as the index page, and the link inside the folder is served like the file it
  // points to.
  for (const Case& c : std::vector<Case>{{"/", "text/html; charset=utf-8"},
                                         {"/index.html", "text/html; charset=utf-8"},
                                         {"/berrimax.js", "text/javascript; charset=utf-8"},
                                         {"/berrimax.wasm", "application/wasm"},
                                         {"/sub/a.json", "application/json"},
                                         {"/inside.js", "text/javascript; charset=utf-8"}}) {
    const auto answer = files.Answer("GET", c.path, "");
    ASSERT_TRUE(answer) << c.path;
    EXPECT_EQ(answer->status, 200) << c.path;
    EXPECT_EQ(Header(*answer, "Content-Type"), c.type) << c.path;
    // Browsers give a page shared memory, which WebAssembly threads need, only when both this
    // header and the next isolate it.
    EXPECT_EQ(Header(*answer, "Cross-Origin-Opener-Policy"), "same-origin") << c.path;
    EXPECT_EQ(Header(*answer, "Cross-Origin-Embedder-Policy"), "require-corp") << c.path;
  }
  EXPECT_EQ(files.Answer("GET", "/berrimax.wasm", "")->body, std::string("\0asm", 4));
}

TEST_F(WebFilesTest, LeavesEverythingOutsideTheFolderAndEveryApiRouteToTheService) {
  const WebFiles files(base_ / "page", false);
  // No answer means the request is left to someone else. The paths cover climbing out with "..", a
  // link that leads outside, an API route, folders with and without a slash, a backslash, a path
  // without its leading slash and an empty one.
  for (const std::string path : {"/../secret.txt", "/sub/../../secret.txt", "/outside.txt", "/v1/ranks/x", "/sub",
                                 "/sub/", "/..\\secret.txt", "relative", ""})
    EXPECT_FALSE(files.Answer("GET", path, "")) << path;
  EXPECT_FALSE(files.Answer("POST", "/index.html", ""));
  EXPECT_FALSE(files.Answer("DELETE", "/", ""));
  // HEAD is taken like GET, so the two refusals above are due to the method and not the path.
  EXPECT_TRUE(files.Answer("HEAD", "/", ""));
}

TEST_F(WebFilesTest, GzipsForABrowserThatTakesItAndPrefersTheBuildsOwnGzFile) {
  const WebFiles files(base_ / "page", false);
  // This browser accepts compression but not gzip, so it must get the plain bytes and no encoding
  // header.
  const auto plain = files.Answer("GET", "/berrimax.js", "deflate");
  EXPECT_EQ(Header(*plain, "Content-Encoding"), "");
  EXPECT_EQ(plain->body, std::string(5000, 'j'));

  const auto gzipped = files.Answer("GET", "/berrimax.js", "gzip, deflate, br");
  EXPECT_EQ(Header(*gzipped, "Content-Encoding"), "gzip");
  EXPECT_LT(gzipped->body.size(), 200u);
  EXPECT_EQ(Gunzip(gzipped->body), std::string(5000, 'j'));

  // A changed file is compressed again, not served from what was kept.
  Write(base_ / "page" / "berrimax.js", "changed, and longer than before: " + std::string(100, 'k'));
  EXPECT_EQ(Gunzip(files.Answer("GET", "/berrimax.js", "gzip")->body),
            "changed, and longer than before: " + std::string(100, 'k'));

  // The text differs from the script on purpose: what comes out after unpacking shows which of the
  // two files was used.
  const std::string precompressed = *Gzip("made by the build");
  Write(base_ / "page" / "berrimax.js.gz", precompressed);
  EXPECT_EQ(Gunzip(files.Answer("GET", "/berrimax.js", "gzip")->body), "made by the build");
  // Built again after its .gz was made: the .gz is stale.
  fs::last_write_time(base_ / "page" / "berrimax.js.gz", fs::file_time_type::clock::now() - std::chrono::hours(1));
  // With the .gz an hour behind the script, the script itself must be compressed instead.
  EXPECT_NE(Gunzip(files.Answer("GET", "/berrimax.js", "gzip")->body), "made by the build");
}

TEST_F(WebFilesTest, AnswersARevalidationOfAnUnchangedFileWithNotModified) {
  WebFiles files(base_ / "page", false);
  const auto first = files.Answer("GET", "/berrimax.js", "");
  const std::string tag = Header(*first, "ETag");
  // 34 characters leave 32 between the two quotes.
  ASSERT_EQ(tag.size(), 34u);
  EXPECT_EQ(tag.front(), '"');
  const std::string gzippedTag = Header(*files.Answer("GET", "/berrimax.js", "gzip"), "ETag");
  EXPECT_NE(gzippedTag, tag);  // another encoding, other bytes

  struct Case {
    std::string encoding, ifNoneMatch;
    int status;
  };
  // A match may stand anywhere in a list, carry the weak prefix W/ or be "*". The plain tag sent
  // along with gzip gets a full answer, because the tag belongs to the bytes of one encoding.
  for (const Case& c : std::vector<Case>{{"", tag, 304},
                                         {"", "\"other\", " + tag, 304},
                                         {"", "W/" + tag, 304},
                                         {"", "*", 304},
                                         {"", "\"other\"", 200},
                                         {"gzip", tag, 200},
                                         {"gzip", gzippedTag, 304}}) {
    const auto answer = files.Answer("GET", "/berrimax.js", c.encoding, c.ifNoneMatch);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, c.status) << c.encoding << " " << c.ifNoneMatch;
    // Only a 304 comes without a body; the browser then uses its own copy.
    EXPECT_EQ(answer->body.empty(), c.status == 304) << c.ifNoneMatch;
    EXPECT_FALSE(Header(*answer, "ETag").empty());
    // "no-cache" lets a browser keep the file but makes it ask again before each use, which is
    // what leads to these revalidations.
    EXPECT_EQ(Header(*answer, "Cache-Control"), "no-cache");
  }

  // A rebuilt file is sent again, under a new tag.
  Write(base_ / "page" / "berrimax.js", std::string(5000, 'k'));
  // The new content is again 5000 bytes long, so a tag made from the size alone would wrongly
  // match.
  const auto rebuilt = files.Answer("GET", "/berrimax.js", "", tag);
  EXPECT_EQ(rebuilt->status, 200);
  EXPECT_EQ(rebuilt->body, std::string(5000, 'k'));
  EXPECT_NE(Header(*rebuilt, "ETag"), tag);
}

TEST_F(WebFilesTest, TellsThePageWhetherTheDevelopmentStandInsMayBeOffered) {
  // The folder holds no file of this name: the answer is generated, and the constructor's second
  // argument decides the flag in it.
  const auto plain = WebFiles(base_ / "page", false).Answer("GET", "/web-config", "");
  ASSERT_TRUE(plain);
  EXPECT_NE(plain->body.find("\"development\":false"), std::string::npos);
  EXPECT_NE(plain->body.find("Packs are not sold in the browser."), std::string::npos);
  const auto development = WebFiles(base_ / "page", true).Answer("GET", "/web-config", "");
  EXPECT_NE(development->body.find("\"development\":true"), std::string::npos);
}

TEST_F(WebFilesTest, ChecksTheFolderBeforeTheServerStarts) {
  // An empty string means the folder can be served; a problem gives a non-empty one.
  EXPECT_EQ(WebFiles::Check(base_ / "page"), "");
  EXPECT_NE(WebFiles::Check(base_ / "missing"), "");
  EXPECT_NE(WebFiles::Check(base_ / "page" / "sub"), "");  // no index.html
}

}  // namespace
}  // namespace backend::server
