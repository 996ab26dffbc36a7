#pragma once
// The client's default transport: the back-end service inside the game's own process, over
// its SQLite file in the data directory ("backend/berrimax.db"), so the game signs in, saves
// and ranks offline with no set-up. Without a data directory the database lives in memory
// for the run. Open makes the folder (owner-only) and opens or migrates the database.

#include <filesystem>
#include <memory>
#include <mutex>

#include "backend/config.h"
#include "platform/backend/transport.h"

namespace backend {
class Service;
}

namespace platform::backend {

class EmbeddedTransport : public Transport {
 public:
  EmbeddedTransport(std::filesystem::path databaseFile, ::backend::ServiceConfig config);
  ~EmbeddedTransport() override;

  std::string Open() override;
  TransportReply Send(const ::backend::Request& request) override;
  std::string Describe() const override;

  // The service once open, else null (tests switch its faults).
  ::backend::Service* service();

 private:
  std::filesystem::path databaseFile_;
  ::backend::ServiceConfig config_;
  std::mutex mutex_;  // opening
  std::shared_ptr<::backend::Service> service_;
};

}  // namespace platform::backend
