/*
 * Ties a client's request queue to the life of a scene object. Awake and SetClient may come in
 * either order, and whichever comes second starts the queue. From then on Update delivers answers,
 * and pausing, quitting or destruction is passed on to the queue.
 */
#include "platform/backend/backend_queue_runner.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace platform::backend {

void BackendQueueRunner::SetClient(std::shared_ptr<Client> client) {
  if (client_ && client_ != client) client_->Queue().Stop();
  // Cleared so that StartQueue installs the handler and starts the new client's queue.
  started_ = false;
  client_ = std::move(client);
  if (awake_) StartQueue();
}

void BackendQueueRunner::Awake() {
  awake_ = true;
  engine::DontDestroyOnLoad(&gameObject());
  StartQueue();
}

void BackendQueueRunner::StartQueue() {
  if (!client_ || started_) return;
  started_ = true;
  engine::Log* log = &engine::Current().log();
  // The handler captures the log, not this component, so it does not depend on the runner's
  // lifetime.
  client_->Queue().SetExceptionHandler(
      [log](const std::string& what) { log->Error("back-end queue: exception: " + what); });
  client_->Queue().Start();
}

void BackendQueueRunner::Update() {
  if (client_) client_->Queue().Poll();
}

void BackendQueueRunner::OnApplicationPause(bool paused) {
  if (!client_ || !started_) return;
  paused ? client_->Queue().Pause() : client_->Queue().Resume();
}

void BackendQueueRunner::OnApplicationQuit() {
  if (client_) client_->Queue().Stop();
}

void BackendQueueRunner::OnDestroy() {
  // Answers for a scene that is gone would reach destroyed panels.
  if (client_) client_->Queue().Stop();
}

void BackendQueueRunner::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["running"] = client_ && client_->Queue().IsRunning();
  out["paused"] = client_ && client_->Queue().IsPaused();
}

}  // namespace platform::backend
