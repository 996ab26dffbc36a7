#pragma once
// Delayed calls by method name (Component::Invoke). Due calls run once a frame, after the
// components' Update, in the order they fall due.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

class Component;
class Clock;

class InvokeScheduler {
 public:
  explicit InvokeScheduler(const Clock& clock) : clock_(&clock) {}

  void Schedule(Component& target, const std::string& method, float delaySeconds, float repeatSeconds);
  void Cancel(const Component& target, const std::string& method);
  void CancelAll(const Component& target);
  bool IsScheduled(const Component& target) const;
  bool IsScheduled(const Component& target, const std::string& method) const;

  // Runs the calls that are due; calls scheduled while running wait for the next frame.
  void RunDue();

 private:
  struct Call {
    std::uint64_t order;
    const Component* target;
    Weak<Component> alive;
    std::string method;
    double due;    // game time
    float repeat;  // 0: once
  };
  const Clock* clock_;
  std::vector<Call> calls_;
  std::uint64_t lastOrder_ = 0;
};

}  // namespace engine
