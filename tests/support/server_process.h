// Starts the built berrimax-server for a test: on a free loopback port (the server picks it
// and prints it), with a database in a fresh temporary directory and the shipped config
// (resources/server-config.json) patched by the test. Stops it with SIGTERM at the end.
// Every wait is bounded: a server that does not start or stop in time fails the test, never
// hangs it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class ServerProcess {
 public:
  struct Options {
    // Merged into the shipped config (JSON merge patch), e.g. {"faults": {"maintenance": true}}.
    nlohmann::json configPatch = nlohmann::json::object();
    // An existing database to serve; empty = a new one in the temporary directory.
    std::string databasePath;
    std::vector<std::string> extraArguments;
    bool development = true;  // --dev, which the shipped config needs
    std::string binary = std::string(BERRIMAX_BINARY_DIR) + "/berrimax-server";
  };

  ServerProcess() : ServerProcess(Options{}) {}
  explicit ServerProcess(Options options) : options_(std::move(options)) {
    std::random_device random;
    directory_ = std::filesystem::temp_directory_path() /
                 ("berrimax-server-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(directory_);
    databasePath_ = options_.databasePath.empty() ? (directory_ / "server.db").string() : options_.databasePath;
    WriteConfig();
    Start();
  }

  ~ServerProcess() {
    if (Running()) Terminate();
    if (reader_.joinable()) reader_.join();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  bool Running() const { return pid_ > 0; }
  int Port() const { return port_; }
  std::string Host() const { return "127.0.0.1"; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  const std::string& DatabasePath() const { return databasePath_; }
  const std::filesystem::path& Directory() const { return directory_; }
  const std::string& ConfigPath() const { return configPath_; }
  pid_t Pid() const { return pid_; }

  // Sends SIGTERM and waits (at most timeout, then SIGKILL); the exit status, or -1 when it
  // had to be killed.
  int Terminate(std::chrono::seconds timeout = std::chrono::seconds(15)) {
    if (!Running()) return exitStatus_;
    kill(pid_, SIGTERM);
    if (WaitFor(timeout)) return exitStatus_;
    Kill();
    return -1;
  }

  // kill -9, and waits for it to be gone.
  void Kill() {
    if (!Running()) return;
    kill(pid_, SIGKILL);
    WaitFor(std::chrono::seconds(15));
  }

  // What the server printed on standard output so far (its log lines).
  std::string Output() const {
    std::lock_guard lock(outputMutex_);
    return output_;
  }

 private:
  void WriteConfig() {
    const std::string resources = std::string(BERRIMAX_TEST_DIR) + "/../resources";
    std::ifstream shipped(resources + "/server-config.json");
    nlohmann::json config = nlohmann::json::parse(shipped);
    // Key files are taken relative to the config file: make them absolute for the copy.
    for (const char* section : {"signin", "receipts"}) {
      for (auto& [name, value] : config[section].items()) {
        bool keyFile = name.size() > 4 && name.compare(name.size() - 4, 4, "File") == 0 && value.is_string();
        std::string key = keyFile ? value.get<std::string>() : "";
        if (!key.empty() && key.front() != '/') value = resources + "/" + key;
      }
    }
    config.merge_patch(options_.configPatch);
    configPath_ = (directory_ / "server-config.json").string();
    std::ofstream(configPath_) << config.dump(2);
  }

  // The server is forked by the thread that then drains its output for as long as it runs:
  // the kernel's parent-death signal follows the thread that forked, not the process, so a
  // server started from a short-lived thread (a benchmark's client threads) would be killed
  // the moment that thread ends.
  void Start() {
    int pipeEnds[2];
    // Close-on-exec, so no other server started meanwhile holds this pipe open.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return;
    std::vector<std::string> arguments = {options_.binary, "--listen", "127.0.0.1:0", "--db",
                                          databasePath_,   "--config", configPath_};
    // The shipped config is the development one: its keys are trusted only with --dev.
    if (options_.development) arguments.push_back("--dev");
    arguments.insert(arguments.end(), options_.extraArguments.begin(), options_.extraArguments.end());
    std::promise<pid_t> forked;
    std::future<pid_t> child = forked.get_future();
    reader_ = std::thread([this, arguments = std::move(arguments), pipeEnds, &forked]() mutable {
      std::vector<char*> argv;  // made before fork: the child only calls what is safe after it
      for (std::string& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      const pid_t parent = getpid();
      const pid_t pid = fork();
      if (pid == 0) {
        // A test that crashes takes its server with it: one left behind would hold the test's
        // output open, and ctest would wait for it until its timeout.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        dup2(pipeEnds[1], STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
      }
      close(pipeEnds[1]);
      forked.set_value(pid);
      // Keep draining its output, so the server never blocks on a full pipe.
      char buffer[4096];
      for (ssize_t n; pid > 0 && (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        Append(std::string(buffer, static_cast<size_t>(n)));
      }
      close(pipeEnds[0]);
    });
    const pid_t pid = child.get();
    if (pid < 0) return;
    pid_ = pid;
    port_ = AwaitPort(std::chrono::seconds(15));
    if (port_ == 0) Kill();
  }

  // Waits until the server's output names its port; 0 when it does not in time or exits.
  int AwaitPort(std::chrono::seconds timeout) {
    static const std::regex kListening("listening on 127\\.0\\.0\\.1:([0-9]+)");
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      std::smatch found;
      std::string text = Output();
      if (std::regex_search(text, found, kListening)) return std::stoi(found[1]);
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {  // it exited before listening
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        pid_ = -1;
        return 0;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
  }

  bool WaitFor(std::chrono::seconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        pid_ = -1;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  void Append(const std::string& text) {
    std::lock_guard lock(outputMutex_);
    if (output_.size() < (8u << 20)) output_ += text;  // the first 8 MiB are enough for any test
  }

  Options options_;
  std::filesystem::path directory_;
  std::string databasePath_;
  std::string configPath_;
  pid_t pid_ = -1;
  int port_ = 0;
  int exitStatus_ = -1;
  std::thread reader_;
  mutable std::mutex outputMutex_;
  std::string output_;
};

}  // namespace test_support
