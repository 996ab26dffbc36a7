// A value or an Error. Every operation of the core and of the storage returns one, so a
// failure travels as a value up to the answer.
#pragma once

#include <utility>
#include <variant>

#include "backend/error.h"

namespace backend {

template <class T>
class Result {
 public:
  Result(T value) : state_(std::move(value)) {}      // NOLINT: a value converts to success
  Result(Error error) : state_(std::move(error)) {}  // NOLINT: an Error converts to failure

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() { return std::get<0>(state_); }
  const T& value() const { return std::get<0>(state_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const Error& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, Error> state_;
};

// Success without a value.
struct Done {};
using Status = Result<Done>;
inline Status Ok() { return Done{}; }

}  // namespace backend
