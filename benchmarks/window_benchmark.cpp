// The game as a player starts it, in a real window, against bare SDL2 (bare/bare_window.cpp),
// each goal a ratio of two figures of this run:
//  - exec to the first presented frame ("first frame shown" on stderr), warm: at most 1.1
//    times the bare program's, which opens the same window and the renderer the game ends up
//    with (without the game's OpenGL probe) and presents one cleared frame;
//  - the same cold, the files both programs read (the game's raster cache too) dropped from
//    the page cache first: at most 1.2 times. The very first start, cold with no raster cache
//    yet, is shown beside it;
//  - CPU time per second with the main screen open and nothing moving: at most 2 % of a core.
// The game starts as on every day but the first: signed in (a guest with a nickname, made by a
// headless run first), so it opens on the main screen, not the login screen.
// Exits 1 when a goal is missed, 2 without a display, 3 when a program did not start.
// Needs a display; on a machine without one:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/benchmarks/window_benchmark [--runs=N]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kScratch = fs::temp_directory_path() / ("berrimax_window_bench_" + std::to_string(::getpid()));

// One child process, from exec until it says its first frame is up.
struct Child {
  pid_t pid = -1;
  int stderrFd = -1;                // kept open while it runs: a closed pipe would stop it at its next log line
  double secondsToFirstFrame = -1;  // -1: it never said so
  std::set<std::string> mappedFiles;
};

// Starts `argv` with XDG_CACHE_HOME set to `cache` and stderr read here; returns once the
// child printed "first frame shown" (or gave up within 20 s), with the child still running.
Child Launch(const std::vector<std::string>& argv, const fs::path& cache) {
  Child child;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return child;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  // A group of its own, so that Stop ends whatever the program started too.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "XDG_CACHE_HOME=", 15) != 0) env.emplace_back(*e);
  env.push_back("XDG_CACHE_HOME=" + cache.string());
  std::vector<char*> envp, args;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> words = argv;
  for (auto& a : words) args.push_back(a.data());
  args.push_back(nullptr);

  const auto start = Clock::now();
  const int failed = posix_spawn(&child.pid, args[0], &actions, &attributes, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(pipeFds[1]);
  if (failed) {
    close(pipeFds[0]);
    child.pid = -1;
    return child;
  }
  std::string seen;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(n));
    if (seen.find("first frame shown") != std::string::npos) {
      child.secondsToFirstFrame = std::chrono::duration<double>(Clock::now() - start).count();
      break;
    }
    if (std::chrono::duration<double>(Clock::now() - start).count() > 20) break;
  }
  child.stderrFd = pipeFds[0];
  std::ifstream maps("/proc/" + std::to_string(child.pid) + "/maps");
  std::string line;
  while (std::getline(maps, line)) {
    const auto slash = line.find('/');
    if (slash != std::string::npos) child.mappedFiles.insert(line.substr(slash));
  }
  return child;
}

// Ends the program and every process it started, then lets the machine settle: the next start
// must not share the processors and the X server with this one's leftovers (a helper process
// still running, the X server tidying the closed window away), which speeds or slows it by
// as much as the game's own work.
void Stop(Child& child) {
  if (child.pid <= 0) return;
  kill(-child.pid, SIGKILL);
  waitpid(child.pid, nullptr, 0);
  close(child.stderrFd);
  child.pid = -1;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// --- cold: the files dropped from the page cache ---

void AddTree(const fs::path& dir, std::set<std::string>& files) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file()) files.insert(it->path().string());
}

// Pages of `files` in the page cache, and all their pages.
std::pair<long, long> CachedPages(const std::set<std::string>& files) {
  long cached = 0, total = 0;
  const long page = sysconf(_SC_PAGESIZE);
  for (const std::string& file : files) {
    const int fd = open(file.c_str(), O_RDONLY);
    if (fd < 0) continue;
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
      void* map = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
      if (map != MAP_FAILED) {
        const long pages = (st.st_size + page - 1) / page;
        std::vector<unsigned char> in(static_cast<std::size_t>(pages));
        if (mincore(map, static_cast<std::size_t>(st.st_size), in.data()) == 0)
          for (unsigned char c : in) cached += c & 1;
        total += pages;
        munmap(map, static_cast<std::size_t>(st.st_size));
      }
    }
    close(fd);
  }
  return {cached, total};
}

// Drops the files' pages from the page cache. Without the right to drop the whole cache this
// is what a process may do; pages that another running process maps stay (the C library, say).
void Evict(const std::set<std::string>& files) {
  for (const std::string& file : files) {
    const int fd = open(file.c_str(), O_RDONLY);
    if (fd < 0) continue;
    fdatasync(fd);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
  }
}

bool DropWholeCache() {
  std::ofstream drop("/proc/sys/vm/drop_caches");
  if (!drop) return false;
  drop << "3\n";
  return static_cast<bool>(drop.flush());
}

// --- idle: CPU time of a running process ---

double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream rest(text.substr(text.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::atol(field.c_str());
    if (i == 15) stime = std::atol(field.c_str());
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

struct Goals {
  bool met = true;
  void Check(const char* what, double value, double bound) {
    const bool ok = value > 0 && value <= bound;
    met = met && ok;
    std::printf("%-62s %8.3f  (goal <= %g) %s\n", what, value, bound, ok ? "met" : "MISSED");
  }
};

// A guest with a nickname in `data`, signed in by a headless run of the game, so that the
// timed starts open on the main screen as a returning player's do.
bool SignIn(const fs::path& data) {
  const fs::path script = kScratch / "sign-in.txt";
  fs::create_directories(kScratch);
  std::ofstream(script) << "frames 2\nclick GuestLoginButton\nwait 1\ntype NicknameField Bench\n"
                           "click CreateNickButton\nwait 1\nexpect Canvas/MainPanel active true\n";
  const std::string command = std::string(BERRIMAX_EXE) + " --headless --quiet --data-dir '" + data.string() +
                              "' --script '" + script.string() + "' >/dev/null";
  return std::system(command.c_str()) == 0;
}

// Whether the game remembered this display as drawing OpenGL on the processor, so that the
// bare program opens the renderer the game ends up with.
bool DrawsInSoftware(const fs::path& cache) {
  std::ifstream verdict(cache / "berrimax" / "display.json");
  const std::string text((std::istreambuf_iterator<char>(verdict)), std::istreambuf_iterator<char>());
  return text.find("\"software\":true") != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  double idleSeconds = 10;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--runs=", 7) == 0) runs = std::max(1, std::atoi(argv[i] + 7));
    if (std::strncmp(argv[i], "--idle-seconds=", 15) == 0) idleSeconds = std::max(1.0, std::atof(argv[i] + 15));
  }
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "window_benchmark: no display; run it under xvfb-run -a\n");
    return 2;
  }
  const fs::path data = kScratch / "data", warmCache = kScratch / "cache";
  fs::create_directories(warmCache);
  const std::vector<std::string> game = {BERRIMAX_EXE, "--data-dir", data.string()};
  std::vector<std::string> bare = {BARE_WINDOW_EXE};
  if (!SignIn(data)) {
    std::fprintf(stderr, "window_benchmark: the headless sign-in failed\n");
    return 3;
  }
  std::printf("load average before: %s\n", LoadAverage().c_str());

  // Two untimed starts: the game's data directory and raster cache are made, the files read.
  std::set<std::string> gameFiles, bareFiles;
  for (int i = 0; i < 2; ++i) {
    Child g = Launch(game, warmCache), b = Launch(bare, warmCache);
    if (g.secondsToFirstFrame < 0 || b.secondsToFirstFrame < 0) {
      std::fprintf(stderr, "window_benchmark: a program showed no first frame\n");
      Stop(g), Stop(b);
      return 3;
    }
    gameFiles.insert(g.mappedFiles.begin(), g.mappedFiles.end());
    bareFiles.insert(b.mappedFiles.begin(), b.mappedFiles.end());
    Stop(g), Stop(b);
  }
  if (DrawsInSoftware(warmCache)) bare.insert(bare.begin() + 1, "--software");
  AddTree(BERRIMAX_RESOURCES_DIR, gameFiles);
  gameFiles.insert(data.string());  // directories are skipped when opened for eviction
  AddTree(data, gameFiles);

  std::vector<double> warmGame, warmBare, coldGame, coldBare, firstGame;
  for (int i = 0; i < runs; ++i) {  // interleaved, so that the machine's load falls on both alike
    Child g = Launch(game, warmCache);
    warmGame.push_back(g.secondsToFirstFrame);
    Stop(g);
    Child b = Launch(bare, warmCache);
    warmBare.push_back(b.secondsToFirstFrame);
    Stop(b);
  }
  const bool wholeCache = DropWholeCache();
  std::set<std::string> everyFile = gameFiles;
  everyFile.insert(bareFiles.begin(), bareFiles.end());
  long stillCached = 0, pages = 0;
  AddTree(warmCache, everyFile);  // the raster cache's files are read cold too
  for (int i = 0; i < runs; ++i) {
    if (!DropWholeCache()) Evict(everyFile);
    const auto [c, t] = CachedPages(everyFile);
    stillCached += c, pages += t;
    Child g = Launch(game, warmCache);
    coldGame.push_back(g.secondsToFirstFrame);
    Stop(g);
    if (!DropWholeCache()) Evict(everyFile);
    Child b = Launch(bare, warmCache);
    coldBare.push_back(b.secondsToFirstFrame);
    Stop(b);
  }

  // The very first start: the page cache dropped and no raster cache yet (not a goal).
  for (int i = 0; i < runs; ++i) {
    if (!DropWholeCache()) Evict(everyFile);
    Child g = Launch(game, kScratch / ("first" + std::to_string(i)));
    firstGame.push_back(g.secondsToFirstFrame);
    Stop(g);
  }

  // Idle: the main screen open, nothing touched.
  Child idle = Launch(game, warmCache);
  std::this_thread::sleep_for(std::chrono::seconds(2));  // the first moments' tweens settle
  const double before = CpuSeconds(idle.pid);
  std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
  const double idleShare = (CpuSeconds(idle.pid) - before) / idleSeconds;
  Stop(idle);
  Child idleBare = Launch(bare, warmCache);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const double bareBefore = CpuSeconds(idleBare.pid);
  std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
  const double bareIdleShare = (CpuSeconds(idleBare.pid) - bareBefore) / idleSeconds;
  Stop(idleBare);

  std::printf("load average after: %s\n\n", LoadAverage().c_str());
  std::printf(
      "exec to first frame, median of %d, ms:  game warm %.1f, bare warm %.1f;  game cold %.1f, bare cold %.1f\n", runs,
      Median(warmGame) * 1e3, Median(warmBare) * 1e3, Median(coldGame) * 1e3, Median(coldBare) * 1e3);
  std::printf("the very first start (cold, no raster cache yet): game %.1f ms\n", Median(firstGame) * 1e3);
  std::printf("cold: %s; %.1f %% of those files' pages still cached at the start (mapped by running programs)\n",
              wholeCache ? "page cache dropped" : "the files both programs read dropped with posix_fadvise",
              pages > 0 ? 100.0 * static_cast<double>(stillCached) / static_cast<double>(pages) : 0.0);
  std::printf("idle CPU, %.0f s: game %.2f %% of a core, bare window %.2f %%\n\n", idleSeconds, idleShare * 100,
              bareIdleShare * 100);
  Goals goals;
  goals.Check("exec to first frame, warm: game / bare", Median(warmGame) / Median(warmBare), 1.1);
  goals.Check("exec to first frame, cold: game / bare", Median(coldGame) / Median(coldBare), 1.2);
  goals.Check("idle CPU, main screen, nothing moving (share of a core)", idleShare, 0.02);
  std::error_code ec;
  fs::remove_all(kScratch, ec);
  return goals.met ? 0 : 1;
}
