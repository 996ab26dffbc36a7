#pragma once
// A multicast callback. A subscriber adds its handler, keeps the returned id and removes it
// later with that id (a panel adds on enable and removes on disable). Invoking with no
// subscriber does nothing. Handlers added or removed during an invoke take effect next time.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint64_t;

  Id Add(Handler handler) {
    const Id id = ++lastId_;
    handlers_.push_back({id, std::move(handler)});
    return id;
  }

  // Removes the handler added under `id`; an unknown or zero id is ignored.
  void Remove(Id id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
  }

  void Clear() { handlers_.clear(); }
  bool Empty() const { return handlers_.empty(); }
  std::size_t Count() const { return handlers_.size(); }

  void Invoke(Args... args) const {
    if (handlers_.empty()) return;
    const auto snapshot = handlers_;
    for (const auto& entry : snapshot) entry.handler(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  struct Entry {
    Id id;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  Id lastId_ = 0;
};

}  // namespace engine
