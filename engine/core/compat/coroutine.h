#pragma once
// The coroutine library types under one name for every build: the standard <coroutine> where
// the C++ library has it, else the same types from its earlier <experimental/coroutine> (the
// browser build's library), which the compiler's coroutines use just the same.

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::compat {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::compat
#else
#include <experimental/coroutine>
namespace engine::compat {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::compat
#endif
