// Calls to a berrimax-server over HTTP for the tests that run it as a process of its own.
#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>

#include "backend/backend_fixture.h"
#include "support/server_process.h"

namespace backend_test {

// Sends single HTTP requests to a running server and gives the tests a status with the parsed JSON
// body. ClientOf builds a client for a server process, HttpGuest signs in a new guest through
// Call, and the access token in the returned Player is what later calls pass on. Call does not
// throw on a bad answer: a lost one has status 0, and a body that is not JSON becomes a discarded
// value.
struct HttpAnswer {
  int status = 0;  // 0 = no answer
  nlohmann::json body;
};

inline HttpAnswer Call(httplib::Client& client, const std::string& method, const std::string& path,
                       const nlohmann::json& body = nullptr, const std::string& access = "") {
  httplib::Headers headers;
  if (!access.empty()) headers.emplace("Authorization", "Bearer " + access);
  // A string goes out as it is, so a test can send text that is not valid JSON. Other values are
  // serialized, and null sends nothing.
  std::string text = body.is_null() ? "" : body.is_string() ? body.get<std::string>() : body.dump();
  httplib::Result result = method == "GET"    ? client.Get(path.c_str(), headers)
                           : method == "PUT"  ? client.Put(path.c_str(), headers, text, "application/json")
                           : method == "POST" ? client.Post(path.c_str(), headers, text, "application/json")
                                              : client.Delete(path.c_str(), headers);
  if (!result) return {};
  return HttpAnswer{result->status, nlohmann::json::parse(result->body, nullptr, false)};
}

// A client with deadlines generous enough for a loaded machine.
inline httplib::Client ClientAt(const std::string& host, int port) {
  httplib::Client client(host, port);
  client.set_connection_timeout(5);
  client.set_read_timeout(10);
  return client;
}

inline httplib::Client ClientOf(const test_support::ServerProcess& server) {
  return ClientAt(server.Host(), server.Port());
}

inline Player HttpGuest(httplib::Client& client) {
  HttpAnswer login = Call(client, "POST", "/v1/auth/guest", {{"guestId", backend::RandomHex(16)}});
  EXPECT_EQ(login.status, 200);
  // The failure is already recorded, and leaving here keeps the token fields from being read out
  // of an error body.
  if (login.status != 200) return {};
  return Player{login.body["accessToken"], login.body["refreshToken"], login.body["inDate"]};
}

}  // namespace backend_test
