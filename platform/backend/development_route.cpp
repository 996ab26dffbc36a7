/*
 * Sends one JSON POST to the configured server over a transport made for this call alone, and
 * returns the answer only if it is a 200 holding a JSON object. Each failure writes its reason
 * through `error`, which must point to a string.
 */
#include "platform/backend/development_route.h"

#include "engine/engine.h"
#include "platform/backend/client_factory.h"
#include "platform/backend/http_transport.h"

namespace platform::backend {

std::optional<nlohmann::json> CallDevelopmentRoute(engine::Engine& engine, const std::string& path,
                                                   const nlohmann::json& body, std::string* error) {
  const ClientSettings settings = ReadClientSettings(engine, {});
  if (settings.url.empty()) {
    *error = "no back-end server (backend.url) to sign at";
    return std::nullopt;
  }
  HttpTransport transport(settings.url, settings.timeoutSeconds, settings.maxAnswerBytes);
  if (std::string why = transport.Open(); !why.empty()) {
    *error = why;
    return std::nullopt;
  }
  ::backend::Request request;
  request.method = "POST";
  request.path = path;
  request.body = body.dump();
  const TransportReply reply = transport.Send(request);
  // Status 0 is the transport's mark for a request that got no usable answer.
  if (reply.status == 0) {
    *error = path + ": " + reply.failure;
    return std::nullopt;
  }
  // A body that is no JSON gives a discarded value instead of throwing, so a failed status is
  // still reported below, just without a message.
  nlohmann::json answer = nlohmann::json::parse(reply.body, nullptr, false);
  if (reply.status != 200) {
    const std::string message = answer.is_object() ? answer.value("message", "") : "";
    *error = path + " answered " + std::to_string(reply.status) + (message.empty() ? "" : ": " + message);
    return std::nullopt;
  }
  if (!answer.is_object()) {
    *error = path + " answered with no JSON object";
    return std::nullopt;
  }
  return answer;
}

}  // namespace platform::backend
