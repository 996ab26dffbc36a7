// Connections to one database made on demand up to a bound and lent out one at a time; a
// borrower waits while all are lent. A connection that is no longer fit for use (the database
// dropped it, say) is closed when it comes back, and the next borrower opens a fresh one.
// Connection needs Status Open(const std::string&) and bool Reusable() const.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backend/result.h"

namespace backend::storage {

template <class Connection>
class ConnectionPool {
 public:
  ConnectionPool(std::string target, size_t maxConnections) : target_(std::move(target)), max_(maxConnections) {}

  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
        : pool_(&pool), connection_(std::move(connection)) {}
    Lease(Lease&&) = default;
    ~Lease() {
      if (connection_) pool_->Return(std::move(connection_));
    }
    Connection& operator*() { return *connection_; }

   private:
    ConnectionPool* pool_;
    std::unique_ptr<Connection> connection_;
  };

  struct Use {
    size_t open = 0;
    size_t lent = 0;
    size_t max = 0;
  };
  // How many connections are open and lent now, for the operators' figures.
  Use Usage() {
    std::lock_guard lock(mutex_);
    return Use{opened_, opened_ - idle_.size(), max_};
  }

  Result<Lease> Borrow() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [this] { return !idle_.empty() || opened_ < max_; });
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(connection));
    }
    ++opened_;
    lock.unlock();
    auto connection = std::make_unique<Connection>();
    if (auto status = connection->Open(target_); !status) {
      std::lock_guard relock(mutex_);
      --opened_;
      available_.notify_one();
      return status.error();
    }
    return Lease(*this, std::move(connection));
  }

 private:
  void Return(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(mutex_);
    if (connection->Reusable()) {
      idle_.push_back(std::move(connection));
    } else {
      --opened_;
    }
    available_.notify_one();
  }

  std::string target_;
  size_t max_;
  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<std::unique_ptr<Connection>> idle_;
  size_t opened_ = 0;
};

}  // namespace backend::storage
