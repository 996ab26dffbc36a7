#include "account/BackendClientFactory.h"

#include "engine/engine.h"
#include "platform/backend/client.h"

// FIXME: the real client (embedded service or HTTP) is wired here once it lands; until then
// the game runs without a back-end and every login reports that the server is unreachable.
std::shared_ptr<platform::backend::Client> MakeBackendClient() {
  engine::Current().log().Error("No back-end client in this build");
  return nullptr;
}
