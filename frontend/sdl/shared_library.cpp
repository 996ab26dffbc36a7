#include "frontend/sdl/shared_library.h"

namespace frontend {

SharedLibrary::SharedLibrary(std::initializer_list<const char*> files) {
  for (const char* file : files) {
    // Never unloaded: libraries with threads or thread-local data of their own (the
    // rasteriser's) must not go away under them.
    handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle_) return;
    const char* why = dlerror();
    error_ = why ? why : file;
  }
}

SharedLibrary::~SharedLibrary() {
  if (handle_) dlclose(handle_);
}

void* SharedLibrary::Symbol(const char* name) {
  if (!handle_) return nullptr;
  void* symbol = dlsym(handle_, name);
  if (!symbol) error_ = std::string("no ") + name + " in the library";
  return symbol;
}

}  // namespace frontend
