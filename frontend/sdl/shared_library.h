#pragma once
// A shared library loaded while the game runs rather than when it starts (the SVG rasteriser
// is only needed for art not rasterised before), with its functions looked up by name.

#include <dlfcn.h>

#include <string>

namespace frontend {

class SharedLibrary {
 public:
  // Tries each file in turn (a path, or a name the loader searches for); `loaded()` says
  // whether one was found, `error()` why not.
  explicit SharedLibrary(std::initializer_list<const char*> files);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;
  ~SharedLibrary();

  bool loaded() const { return handle_ != nullptr; }
  const std::string& error() const { return error_; }

  // Points `function` at the library's function `name`; false (and error() set) when missing.
  template <typename Function>
  bool Find(const char* name, Function** function) {
    *function = reinterpret_cast<Function*>(Symbol(name));
    return *function != nullptr;
  }

 private:
  void* Symbol(const char* name);

  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace frontend
