#pragma once
// The scene component that keeps the back-end client's request queue running: it starts the
// queue when the scene loads (its object survives scene changes), polls it once a frame so
// queued answers reach the main thread in the order of the requests, pauses it while the
// application is paused and resumes it after, and stops it when the application quits or
// the runner goes away. An exception raised inside the queue is written to the log as an
// error line ("back-end queue: exception: ...").
//
// The client is handed over by whoever owns it (SetClient); the queue starts then, or at
// Awake when the client was there first.

#include <memory>

#include "engine/scene/component.h"
#include "platform/backend/client.h"

namespace platform::backend {

class BackendQueueRunner : public engine::Component {
  ENGINE_COMPONENT(BackendQueueRunner)
 public:
  void SetClient(std::shared_ptr<Client> client);
  Client* client() const { return client_.get(); }

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  void StartQueue();

  std::shared_ptr<Client> client_;
  bool awake_ = false;
  bool started_ = false;
};

}  // namespace platform::backend
