#include "engine/core/compat/available_cores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace engine::compat {

int AvailableCores() {
#if defined(__linux__)
  // The cores this process is allowed (a container or taskset may grant fewer than exist).
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  // Elsewhere (the browser) every core the system reports.
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace engine::compat
