/*
 * Checks how the preference store keeps its entries on disk, with real files in a scratch
 * directory per test or per case. The usual path is to open a store with a log, set values, save,
 * then read the file back as JSON or through a second store that shares only the file with the
 * first. Tests that look at reports start the log's capture before Open, since Open itself may
 * write lines. The last part forks a writer, kills it at varying moments and asks that the file
 * hold one complete save, so writer and checker must agree on keys and values.
 */
#include "engine/core/preference_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/compat/bit_cast.h"
#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A fresh directory under the test temp dir, removed with everything in it.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = testing::TempDir() + "prefs-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and the
    // real name can be copied to path_ only afterwards.
    if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    // The overload with an error code does not throw on a failed removal, which a destructor must
    // not do.
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  fs::path operator/(const char* name) const { return path_ / name; }

 private:
  fs::path path_;
};

// Gives the bytes as they are. A file that cannot be opened reads as empty text, so a missing file
// and an empty one look alike here.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream is closed at the end of the statement, so the text is on disk before the
// caller opens a store on it.
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The files a store has moved aside in this directory, in no particular order: callers that
// compare contents must not rely on positions when there are several.
std::vector<fs::path> KeptFiles(const fs::path& dir) {
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("prefs.json.corrupt-")) kept.push_back(entry.path());
  return kept;
}

// The permission bits alone, without the file type. A path that cannot be examined gives 0, which
// matches none of the modes the tests expect.
unsigned ModeOf(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 0777;
}

// Lets floats be compared exactly: 0 and -0 are equal as numbers but differ here.
std::uint32_t Bits(float x) { return engine::compat::BitCast<std::uint32_t>(x); }

TEST(PreferenceStore, EveryKindSurvivesAReopenExactly) {
  ScratchDir dir;
  const fs::path file = dir / "prefs.json";
  const struct {
    const char* name;
    float value;
  } floats[] = {
      {"tenth", 0.1f},
      {"third", 1.0f / 3.0f},
      {"negativeZero", -0.0f},
      {"smallestNormal", FLT_MIN},
      {"smallestSubnormal", std::numeric_limits<float>::denorm_min()},
      {"largest", FLT_MAX},
      {"lowest", -FLT_MAX},
      {"pastExactIntegers", 16777218.0f},
      // Its shortest decimal, read through a double, lands on the next float.
      {"doubleRounding", engine::compat::BitCast<float>(std::uint32_t{0x15ae43fd})},
      {"infinity", std::numeric_limits<float>::infinity()},
      {"minusInfinity", -std::numeric_limits<float>::infinity()},
  };
  const struct {
    const char* name;
    std::string value;
  } strings[] = {
      {"nickname", "Zoë 🍒 日本語 ñ"},
      {"empty", ""},
      {"awkward", "quote \" backslash \\ newline \n tab \t nul-free"},
  };
  {
    // This store lives in a block of its own, so the values read below can have come only from the
    // file.
    Log log;
    PreferenceStore store;
    store.Open(file, log);
    store.SetInt("betting", 8);
    store.SetInt("min", INT_MIN);
    store.SetInt("max", INT_MAX);
    for (const auto& c : floats) store.SetFloat(c.name, c.value);
    // Kept out of the table because a NaN need only come back as some NaN, not with the same bits.
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    for (const auto& c : strings) store.SetString(c.name, c.value);
    ASSERT_TRUE(store.Save());
  }

  Log log;
  log.StartCapture();
  PreferenceStore store;
  store.Open(file, log);
  EXPECT_TRUE(log.Captured().empty());
  EXPECT_FALSE(store.dirty());
  EXPECT_EQ(store.GetInt("betting"), 8);
  EXPECT_EQ(store.GetInt("min"), INT_MIN);
  EXPECT_EQ(store.GetInt("max"), INT_MAX);
  for (const auto& c : floats) {
    SCOPED_TRACE(c.name);
    // The default, 42, is not among the values, so a missing entry cannot pass for a stored one.
    EXPECT_EQ(Bits(store.GetFloat(c.name, 42.0f)), Bits(c.value));
  }
  EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
  // The default also tells a stored empty string from a missing one.
  for (const auto& c : strings) EXPECT_EQ(store.GetString(c.name, "default"), c.value) << c.name;
  // A read of another kind gives the default.
  EXPECT_EQ(store.GetInt("tenth", -5), -5);
  // The stored 8 is not converted to 8.0: the kind has to match.
  EXPECT_EQ(store.GetFloat("betting", 2.5f), 2.5f);
  EXPECT_EQ(store.GetString("betting", "none"), "none");

  // The file is meant for people and scripts too.
  const std::string text = ReadText(file);
  EXPECT_NE(text.find("\n  \"betting\": {\n    \"int\": 8\n  }"), std::string::npos) << text;
  EXPECT_NE(text.find("Zoë 🍒"), std::string::npos) << "unicode is written as it is";
  const json doc = json::parse(text);
  EXPECT_EQ(doc["betting"], json({{"int", 8}}));
  // 0.1f widened to a double is 0.10000000149011612, which is not equal to the double 0.1, so this
  // fails if the store writes the widened value.
  EXPECT_EQ(doc["tenth"], json({{"float", 0.1}})) << "the shortest decimal, not 0.10000000149011612";
  // JSON has no number for infinity, so it is stored as text under the float kind.
  EXPECT_EQ(doc["infinity"], json({{"float", "inf"}}));
  EXPECT_EQ(doc["nickname"], json({{"string", "Zoë 🍒 日本語 ñ"}}));
}

TEST(PreferenceStore, FreshInstallStartsEmptyQuietlyAndSavesPrivately) {
  ScratchDir dir;
  const fs::path data = dir / "data";
  const fs::path file = data / "nested" / "prefs.json";
  Log log;
  log.StartCapture();
  PreferenceStore store;
  store.Open(file, log);
  EXPECT_TRUE(store.entries().empty());
  EXPECT_FALSE(store.dirty());
  EXPECT_TRUE(log.Captured().empty());
  EXPECT_FALSE(fs::exists(data)) << "opening writes nothing";

  store.SetInt("coins", 100);
  ASSERT_TRUE(store.Save());
  // Neither directory existed, so Save had to create both, closed to everyone but the owner.
  EXPECT_EQ(ModeOf(data), 0700u);
  EXPECT_EQ(ModeOf(data / "nested"), 0700u);
  EXPECT_EQ(ModeOf(file), 0600u);
  // Appending with += gives the sibling name prefs.json.tmp, where / would look for a file inside
  // prefs.json. No temporary file may stay behind after a save.
  EXPECT_FALSE(fs::exists(fs::path(file) += ".tmp"));
  EXPECT_TRUE(log.Captured().empty());
}

TEST(PreferenceStore, SavedFileIsOwnerOnlyEvenWhenTheOldOneWasNot) {
  ScratchDir dir;
  const fs::path file = dir / "prefs.json";
  WriteText(file, R"({"coins": {"int": 5}})");
  fs::permissions(file, fs::perms(0644));
  Log log;
  PreferenceStore store;
  store.Open(file, log);
  // The value has to differ from the stored 5: setting an equal one leaves the store clean, and
  // Save would then write nothing.
  store.SetInt("coins", 6);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ModeOf(file), 0600u);
}

TEST(PreferenceStore, UnreadableFileIsMovedAsideKeptAndReportedOnce) {
  const struct {
    const char* name;
    std::string content;
    bool directory;
  } cases[] = {
      {"not json", "coins=5", false},
      {"empty", "", false},
      {"cut short", R"({"coins": {"int": 5}, "bet": {"in)", false},
      {"array", R"([{"int": 5}])", false},
      {"bare string", R"("coins")", false},
      {"invalid utf-8", "{\"name\": {\"string\": \"\xff\xfe\"}}", false},
      {"directory in its place", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const fs::path file = dir / "prefs.json";
    if (c.directory)
      fs::create_directory(file);
    else
      WriteText(file, c.content);

    Log log;
    log.StartCapture();
    PreferenceStore store;
    store.Open(file, log);
    EXPECT_TRUE(store.entries().empty());
    EXPECT_FALSE(fs::exists(file));
    const auto kept = KeptFiles(dir.path());
    // Fatal on a mismatch, because kept[0] is read next.
    ASSERT_EQ(kept.size(), 1u);
    if (!c.directory) {
      // Moved aside means unchanged, byte for byte, so that its owner can still recover something
      // from it.
      EXPECT_EQ(ReadText(kept[0]), c.content);
    }
    const auto lines = log.Captured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].error);
    EXPECT_NE(lines[0].text.find(file.string() + " ("), std::string::npos) << lines[0].text;
    // The one line must name both the original path and the place where the content went.
    EXPECT_NE(lines[0].text.find(kept[0].string()), std::string::npos) << lines[0].text;

    // The next save starts a good file and leaves the kept one alone.
    store.SetInt("coins", 7);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(json::parse(ReadText(file)), json::parse(R"({"coins": {"int": 7}})"));
    // The same single name as before: the save neither touched the kept file nor set another
    // aside.
    EXPECT_EQ(KeptFiles(dir.path()), kept);
  }
}

// Files that once aborted, crashed, hung or filled the memory at every start: each is moved
// aside like any unreadable file, and the game starts empty.
TEST(PreferenceStore, HostileFilesAreMovedAsideAndNeverStopTheStart) {
  // The brackets balance, so this is valid JSON and depth is the only ground for refusing it.
  const std::string deep =
      R"({"coin": {"int": 5}, "deep": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
  const struct {
    const char* name;
    // Puts the bad file in place. For the huge one the comma operator first writes "{}", since
    // resize_file needs an existing file, and then passes the path on to be grown to 1 GiB.
    std::function<void(const fs::path&)> make;
    const char* says;
  } cases[] = {
      {"a number beyond the double range",
       [](const fs::path& f) { WriteText(f, R"({"coin": {"int": 5}, "x": 1e400})"); }, "number overflow"},
      {"an entry nested 100 000 deep", [&](const fs::path& f) { WriteText(f, deep); }, "nests deeper than"},
      {"a FIFO", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }, "is a FIFO, not a regular file"},
      {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
       "is a character device, not a regular file"},
      {"a huge file", [](const fs::path& f) { fs::resize_file((WriteText(f, "{}"), f), 1ull << 30); },
       "is larger than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const fs::path file = dir / "prefs.json";
    c.make(file);
    Log log;
    log.StartCapture();
    PreferenceStore store;
    // A plain blocking open of the FIFO would wait for a writer that never comes, and a read of
    // /dev/zero to its end would not finish, so the kind of file has to be found out before
    // reading.
    store.Open(file, log);
    EXPECT_TRUE(store.entries().empty());
    EXPECT_TRUE(store.unknownEntries().empty());
    // symlink_status looks at the link itself and not at the device it points to.
    EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
    EXPECT_EQ(KeptFiles(dir.path()).size(), 1u);
    const auto lines = log.Captured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].error);
    // The reason is checked too, so that a file refused on other grounds does not pass.
    EXPECT_NE(lines[0].text.find(c.says), std::string::npos) << lines[0].text;
    store.SetInt("coin", 7);
    EXPECT_TRUE(store.Save());
  }
}

TEST(PreferenceStore, EarlierKeptFilesAreNeverOverwritten) {
  ScratchDir dir;
  const fs::path file = dir / "prefs.json";
  // Names the next corrupt files could take, even if the clock ticks during the test.
  const std::time_t now = std::time(nullptr);
  std::vector<fs::path> earlier;
  // Takes three names, for this second and the next two, each with a text that repeats its own
  // number.
  for (std::time_t t = now; t <= now + 2; ++t) {
    earlier.push_back(file.string() + ".corrupt-" + std::to_string(t));
    WriteText(earlier.back(), "earlier " + std::to_string(t));
  }
  // Both rounds may fall in the same second, so the second file must also avoid the name given to
  // the first.
  for (const char* content : {"first bad", "second bad"}) {
    WriteText(file, content);
    Log log;
    log.StartCapture();
    PreferenceStore store;
    store.Open(file, log);
  }
  // The last dash in the path stands before the number, so a name ending in "corrupt-42" must
  // still hold "earlier 42".
  for (const auto& path : earlier)
    EXPECT_EQ(ReadText(path), "earlier " + path.string().substr(path.string().rfind('-') + 1));
  std::vector<std::string> contents;
  for (const auto& path : KeptFiles(dir.path())) contents.push_back(ReadText(path));
  // Three planted files and two newly moved ones. A smaller count would mean that one had replaced
  // another.
  EXPECT_EQ(contents.size(), 5u);
  EXPECT_EQ(std::count(contents.begin(), contents.end(), "first bad"), 1);
  EXPECT_EQ(std::count(contents.begin(), contents.end(), "second bad"), 1);
}

TEST(PreferenceStore, EntriesOfUnknownShapeReadAsMissingAndAreKept) {
  ScratchDir dir;
  const fs::path file = dir / "prefs.json";
  // One good entry and eight odd ones. 9999999999 is beyond an int's 2147483647, 1e300 is beyond
  // the largest float (about 3.4e38), and "both" names two kinds at once.
  WriteText(file, R"({
    "coins": {"int": 5},
    "flag": {"bool": true},
    "bare": 7,
    "fraction": {"int": 1.5},
    "huge": {"int": 9999999999},
    "both": {"int": 1, "float": 2},
    "far": {"float": 1e300},
    "word": {"float": "lots"},
    "number": {"string": 3}
  })");
  // In alphabetical order, as the log line is expected to list them, not in the order of the file.
  const std::vector<std::string> unknown = {"bare", "both", "far", "flag", "fraction", "huge", "number", "word"};
  Log log;
  log.StartCapture();
  PreferenceStore store;
  store.Open(file, log);
  EXPECT_EQ(store.GetInt("coins"), 5);
  // Entries that are not understood are not counted among the readable ones.
  EXPECT_EQ(store.entries().size(), 1u);
  for (const auto& name : unknown) {
    EXPECT_FALSE(store.HasKey(name)) << name;
    EXPECT_EQ(store.GetInt(name, -1), -1) << name;
  }
  const auto lines = log.Captured();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].error);
  EXPECT_NE(lines[0].text.find("bare, both, far, flag, fraction, huge, number, word"), std::string::npos)
      << lines[0].text;
  EXPECT_TRUE(KeptFiles(dir.path()).empty()) << "a good file with odd entries is not set aside";

  // Saving writes them back untouched; setting or deleting a name replaces or drops its entry.
  store.SetInt("flag", 1);
  // Deleting works on a name that HasKey denies, so an odd entry can still be got rid of.
  store.DeleteKey("bare");
  store.SetInt("coins", 6);
  ASSERT_TRUE(store.Save());
  const json doc = json::parse(ReadText(file));
  EXPECT_EQ(doc["flag"], json({{"int", 1}}));
  EXPECT_FALSE(doc.contains("bare"));
  EXPECT_EQ(doc["fraction"], json({{"int", 1.5}}));
  EXPECT_EQ(doc["both"], json({{"int", 1}, {"float", 2}}));
  EXPECT_EQ(doc["number"], json({{"string", 3}}));
  // Nine entries less "bare". "flag" was replaced under its own name, so it adds nothing.
  EXPECT_EQ(doc.size(), 9u - 1u);
}

TEST(PreferenceStore, SavesOnlyWhenSomethingChanged) {
  ScratchDir dir;
  const fs::path file = dir / "prefs.json";
  Log log;
  PreferenceStore store;
  store.Open(file, log);
  // With nothing to write, Save reports success and does not create the file.
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(fs::exists(file)) << "nothing to write yet";

  store.SetInt("coins", 5);
  store.SetFloat("volume", 0.0f);
  EXPECT_TRUE(store.dirty());
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(store.dirty());

  // A save with nothing changed must not write: the removed file stays removed.
  fs::remove(file);
  store.SetInt("coins", 5);  // the value it already holds
  // Deleting a name that is not there is no change either.
  store.DeleteKey("never there");
  EXPECT_FALSE(store.dirty());
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(fs::exists(file));

  store.SetFloat("volume", -0.0f);  // equal to 0 but not the same float
  EXPECT_TRUE(store.dirty());
  // Clears the store before the -0 was ever saved. An emptied store still counts as changed, so
  // the file becomes an empty object and the old entries do not return at the next start.
  store.DeleteAll();
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(json::parse(ReadText(file)), json::object());
}

TEST(PreferenceStore, FailedSaveKeepsTheDataAndRetries) {
  ScratchDir dir;
  // A plain file where the data directory should be: every write fails, even for root.
  const fs::path blocker = dir / "data";
  WriteText(blocker, "in the way");
  const fs::path file = blocker / "prefs.json";
  Log log;
  log.StartCapture();
  PreferenceStore store;
  store.Open(file, log);
  EXPECT_TRUE(log.Captured().empty()) << "no file under a plain file is a fresh install";
  store.SetInt("coins", 250);
  store.SetString("nickname", "Mira");

  EXPECT_FALSE(store.Save());
  // Failure leaves the store dirty, which is what makes the second call try again.
  EXPECT_FALSE(store.Save());  // the engine retries each frame; the log is told once
  EXPECT_TRUE(store.dirty());
  EXPECT_EQ(store.GetInt("coins"), 250);
  auto lines = log.Captured();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].error);
  EXPECT_NE(lines[0].text.find("could not save " + file.string()), std::string::npos) << lines[0].text;

  // With the plain file gone, Save can create the directory and succeed without the values being
  // set again.
  fs::remove(blocker);
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.dirty());
  lines = log.Captured();
  // The earlier failure is still in the capture, so the recovery line is the second.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FALSE(lines[1].error) << "recovery is worth a plain line: " << lines[1].text;

  PreferenceStore reopened;
  reopened.Open(file, log);
  EXPECT_EQ(reopened.GetInt("coins"), 250);
  EXPECT_EQ(reopened.GetString("nickname"), "Mira");
}

TEST(PreferenceStore, InvalidUtf8IsSavedAsReplacementCharacter) {
  ScratchDir dir;
  const fs::path file = dir / "prefs.json";
  Log log;
  PreferenceStore store;
  store.Open(file, log);
  // The byte 0xff cannot occur in UTF-8. The literal is split because a hex escape takes in every
  // hex digit after it, and b is one.
  store.SetString("name",
                  "a\xff"
                  "b");
  // One bad string must not cost the other entries their save.
  store.SetInt("coins", 3);
  ASSERT_TRUE(store.Save());
  PreferenceStore reopened;
  reopened.Open(file, log);
  // EF BF BD is U+FFFD in UTF-8. Written raw, the bad byte would make the whole file unreadable at
  // the next start, and it would be moved aside.
  EXPECT_EQ(reopened.GetString("name"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(reopened.GetInt("coins"), 3);
}

// ---- Crash safety ----

constexpr int kBurstKeys = 20;

std::string Name(const char* kind, int i) { return kind + std::to_string(i); }

// The forked writer: bursts that set every key to the next counter value, then save.
[[noreturn]] void WriteBurstsUntilKilled(const fs::path& file, int readyFd) {
  Log log;
  PreferenceStore store;
  store.Open(file, log);
  // Goes on from the counter the last round left, so the numbers rise over all rounds and an older
  // save that came back would show as a smaller one.
  int k = store.GetInt("int0");
  // Tells the parent that the store is open, so that the delay before the kill covers the saving
  // and not the start-up. _exit is used throughout because the child is a copy of the test process
  // and must not run its exit handlers or destructors.
  if (::write(readyFd, "r", 1) != 1) ::_exit(3);
  for (int burst = 0; burst < 1000000; ++burst) {
    ++k;
    for (int i = 0; i < kBurstKeys; ++i) {
      store.SetInt(Name("int", i), k);
      // Dividing by 8 only moves the exponent, so the checker gets the same bits from the same k.
      store.SetFloat(Name("float", i), static_cast<float>(k) / 8.0f);
      store.SetString(Name("string", i), "burst " + std::to_string(k));
    }
    // Its own exit code tells a failed save from a failed write to the pipe when the parent prints
    // the status.
    if (!store.Save()) ::_exit(2);
  }
  ::_exit(0);
}

// Loads the file and gives the counter of the one burst it holds, or -1 when it holds anything else.
int BurstInFile(const fs::path& file) {
  Log log;
  log.StartCapture();
  PreferenceStore store;
  store.Open(file, log);
  // A log line here means that the file was refused or held odd entries.
  if (!log.Captured().empty()) return -1;
  if (store.entries().empty()) return 0;  // no save finished yet
  // Three kinds of 20 keys make 60 entries. Fewer would mean a save that was cut short.
  if (store.entries().size() != 3u * kBurstKeys) return -1;
  // The first key sets the counter and the rest must agree with it: with int0 at 12, float7 must
  // be 1.5 and string7 "burst 12". A mixture of two bursts gives -1.
  const int k = store.GetInt("int0", -1);
  for (int i = 0; i < kBurstKeys; ++i) {
    if (store.GetInt(Name("int", i), -1) != k) return -1;
    if (Bits(store.GetFloat(Name("float", i), -1.0f)) != Bits(static_cast<float>(k) / 8.0f)) return -1;
    if (store.GetString(Name("string", i)) != "burst " + std::to_string(k)) return -1;
  }
  return k;
}

TEST(PreferenceStore, KillAtAnyMomentLeavesOneWholeSave) {
  ScratchDir dir;
  const fs::path file = dir / "prefs.json";
  // The seed fixes the delays, but the point a save has reached when the kill comes still varies
  // with the machine.
  const unsigned seed = 20240611;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMicroseconds(300, 3000);
  int last = 0;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      // Does not return, so the child cannot run on into the parent's checks.
      WriteBurstsUntilKilled(file, ready[1]);
    }
    ::close(ready[1]);
    char signal = 0;
    // The parent has closed its own write end, so if the child dies early this read ends with 0
    // bytes instead of waiting for ever.
    const bool started = ::read(ready[0], &signal, 1) == 1;
    ::close(ready[0]);
    if (started) ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    // Once the child is reaped it can no longer touch the file, so the check below sees a settled
    // state. The assertions come after this to leave no child behind.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(started) << "the writer died before it was ready";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped on its own: " << status;

    const int k = BurstInFile(file);
    ASSERT_GE(k, 0) << "the file does not hold one whole save";
    // Equal is allowed: if the file holds 40 and the child is killed before its save of 41 takes
    // effect, 40 is still the right answer.
    ASSERT_GE(k, last) << "an older save came back";
    last = k;
  }
  // An absent file reads as 0 and passes each round, so without this the test could succeed having
  // compared nothing.
  EXPECT_GT(last, 0) << "no save finished before a kill, so nothing was checked";
  // No round, in the writer or in the check, may have found the file unreadable and moved it
  // aside.
  EXPECT_TRUE(KeptFiles(dir.path()).empty());
}

}  // namespace
}  // namespace engine
