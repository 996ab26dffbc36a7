// A transport straight to a back-end service object in the test's process, so a test can
// hold the service (its clock, its faults) while one or more game clients talk to it.
#pragma once

#include "backend/service.h"
#include "platform/backend/transport.h"

namespace test_support {

class ServiceTransport : public platform::backend::Transport {
 public:
  explicit ServiceTransport(backend::Service& service) : service_(service) {}
  std::string Open() override { return ""; }
  platform::backend::TransportReply Send(const backend::Request& request) override {
    backend::Response response = service_.Handle(request);
    return {response.status, std::move(response.body), ""};
  }
  std::string Describe() const override { return "service in the test"; }

 private:
  backend::Service& service_;
};

}  // namespace test_support
