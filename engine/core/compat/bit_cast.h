#pragma once
// std::bit_cast for every build (the browser build's C++ library has none): the same bits
// read as another type of the same size.

#include <cstring>
#include <type_traits>

namespace engine::compat {

template <typename To, typename From>
To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "BitCast needs two types of one size");
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

}  // namespace engine::compat
