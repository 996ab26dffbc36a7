// A burst of writes to a berrimax-server run as a process: players post rising wallet totals to
// rows of their own and remember the last total the server acknowledged, which whatever
// happens to the server during the burst (a kill, a backup) must keep.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "backend/backend_fixture.h"
#include "backend/http_calls.h"
#include "support/server_process.h"

namespace backend_test {

class WriteBurst {
 public:
  struct Writer {
    Player player;
    std::string rowInDate;
    std::atomic<int> acknowledged{0};
  };

  // Signs in `count` guests and gives each a row with 0 coins (a fatal test failure where the
  // server refuses one: wrap the call in ASSERT_NO_FATAL_FAILURE).
  void Prepare(const test_support::ServerProcess& server, int count) {
    writers = std::vector<Writer>(static_cast<std::size_t>(count));
    for (Writer& writer : writers) {
      httplib::Client client = ClientOf(server);
      writer.player = HttpGuest(client);
      HttpAnswer inserted =
          Call(client, "POST", "/v1/tables/user/rows", {{"columns", {{"coin", 0}}}}, writer.player.access);
      ASSERT_EQ(inserted.status, 200);
      writer.rowInDate = inserted.body["inDate"];
    }
  }

  // Each writer on a thread of its own, until Stop, an answer other than 200, or 100000 writes.
  void Start(const test_support::ServerProcess& server) {
    for (Writer& writer : writers) {
      threads_.emplace_back([this, &server, &writer] {
        httplib::Client client = ClientOf(server);
        for (int coin = 1; coin <= 100000 && !stop_; ++coin) {
          HttpAnswer answer =
              Call(client, "PUT", "/v1/tables/user/rows/" + writer.rowInDate,
                   {{"ownerInDate", writer.player.inDate}, {"columns", {{"coin", coin}}}}, writer.player.access);
          if (answer.status != 200) break;
          writer.acknowledged = coin;
        }
      });
    }
  }

  // Until the first writer has `writes` acknowledged, or `limit` has passed.
  void WaitForFirst(int writes, std::chrono::seconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (writers[0].acknowledged < writes && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  void Stop() {
    stop_ = true;
    for (auto& thread : threads_) thread.join();
    threads_.clear();
  }
  ~WriteBurst() { Stop(); }

  std::vector<Writer> writers;

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

}  // namespace backend_test
