#pragma once
// The processor cores this process may run on (at least 1).

namespace engine::compat {

int AvailableCores();

}  // namespace engine::compat
