/*
 * Gives a component its link to the engine's services, which it reaches through its owner object
 * and that object's scene. Delayed calls go by method name through the invoke scheduler, which
 * CallMethod serves by looking the name up in methods_. Most of these calls need the component to
 * be attached first, since they follow owner_ without a check.
 */
#include "engine/scene/component.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/scene/scene.h"

namespace engine {

// The copy starts with no owner and as not yet awoken or started. The registered methods work on
// it because they take the component as an argument instead of capturing the original.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_), methods_(other.methods_) {}

Component::~Component() {
  // A component that was never attached has no owner and so no scheduled work to cancel.
  if (!owner_) return;
  Engine& engine = owner_->scene().engine();
  engine.invokes().CancelAll(*this);
  engine.routines().StopAll(*this);
}

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Before attachment only the flag changes; Attach reconciles the component later.
  if (owner_) owner_->scene().Reconcile(*this);
}

bool Component::isActiveAndEnabled() const { return owner_ && enabled_ && !destroyed_ && owner_->activeInHierarchy(); }

void Component::InspectorFields(nlohmann::json& out) const { out["enabled"] = enabled_; }

void Component::Invoke(const std::string& methodName, float delaySeconds) {
  // A repeat interval of 0 stands for a single call.
  InvokeRepeating(methodName, delaySeconds, 0.0f);
}

void Component::InvokeRepeating(const std::string& methodName, float delaySeconds, float repeatSeconds) {
  Engine& engine = owner_->scene().engine();
  if (!methods_.contains(methodName)) {
    engine.log().Error("Trying to Invoke method: " + std::string(TypeName()) + "." + methodName +
                       " couldn't be called.");
    return;
  }
  engine.invokes().Schedule(*this, methodName, delaySeconds, repeatSeconds);
}

void Component::CancelInvoke() { owner_->scene().engine().invokes().CancelAll(*this); }

void Component::CancelInvoke(const std::string& methodName) {
  owner_->scene().engine().invokes().Cancel(*this, methodName);
}

bool Component::IsInvoking() const { return owner_->scene().engine().invokes().IsScheduled(*this); }

bool Component::IsInvoking(const std::string& methodName) const {
  return owner_->scene().engine().invokes().IsScheduled(*this, methodName);
}

bool Component::CallMethod(const std::string& methodName) {
  auto it = methods_.find(methodName);
  if (it == methods_.end()) return false;
  const auto method = it->second;  // the method may register others while it runs
  method(*this);
  return true;
}

RoutineId Component::StartCoroutine(Routine routine) {
  Engine& engine = owner_->scene().engine();
  if (!isActiveAndEnabled()) {
    engine.log().Error("Coroutine couldn't be started because the the game object '" + owner_->name() +
                       "' is inactive!");
    // The routine is destroyed unrun, since it starts suspended. Callers also get 0 for a routine
    // that ended at once, so 0 does not by itself mean failure.
    return 0;
  }
  return engine.routines().Start(*this, std::move(routine), engine.log());
}

// The id is looked up across the whole engine, so this can stop a routine of another component; 0
// matches nothing.
void Component::StopCoroutine(RoutineId id) { owner_->scene().engine().routines().Stop(id); }

void Component::StopAllCoroutines() { owner_->scene().engine().routines().StopAll(*this); }

}  // namespace engine
