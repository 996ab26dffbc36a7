/*
 * Answers requests by calling a back-end service in the same process. Open must succeed first: it
 * prepares the database file and creates the service, which Send then uses. The mutex guards the
 * service pointer, not the handling of requests.
 */
#include "platform/backend/embedded_transport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "backend/service.h"

namespace platform::backend {

EmbeddedTransport::EmbeddedTransport(std::filesystem::path databaseFile, ::backend::ServiceConfig config)
    : databaseFile_(std::move(databaseFile)), config_(std::move(config)) {}

EmbeddedTransport::~EmbeddedTransport() = default;

std::string EmbeddedTransport::Open() {
  std::lock_guard lock(mutex_);
  // A second Open is a harmless success. After a failed one service_ is still null, so Open can be
  // tried again.
  if (service_) return "";
  if (!databaseFile_.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(databaseFile_.parent_path(), ec);
    if (ec) return "cannot create " + databaseFile_.parent_path().string() + ": " + ec.message();
    ::chmod(databaseFile_.parent_path().c_str(), 0700);  // it holds the player's session
    // Made owner-only before SQLite opens it; its journal files take the same mode.
    const int fd = ::open(databaseFile_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot open " + databaseFile_.string() + ": " + std::strerror(errno);
    ::fchmod(fd, 0600);
    ::close(fd);
  }
  // With no file path SQLite's ":memory:" name is used, and the data goes when the database is
  // closed.
  auto opened = ::backend::Service::OpenSqlite(databaseFile_.empty() ? ":memory:" : databaseFile_.string(), config_);
  if (!opened) return opened.error().message;
  service_ = std::move(*opened);
  return "";
}

::backend::Service* EmbeddedTransport::service() {
  std::lock_guard lock(mutex_);
  return service_.get();
}

TransportReply EmbeddedTransport::Send(const ::backend::Request& request) {
  // The pointer is copied under the lock and used outside it, so a slow Handle doesn't block other
  // senders, and the copy keeps the service alive until the call ends.
  std::shared_ptr<::backend::Service> service;
  {
    std::lock_guard lock(mutex_);
    service = service_;
  }
  // Status 0 marks a request that got no answer from the service; the third field says why.
  if (!service) return {0, "", "the embedded service is not open (the client is not initialised)"};
  ::backend::Response response = service->Handle(request);
  return {response.status, std::move(response.body), ""};
}

std::string EmbeddedTransport::Describe() const {
  return "embedded service (" + (databaseFile_.empty() ? std::string("in memory") : databaseFile_.string()) + ")";
}

}  // namespace platform::backend
