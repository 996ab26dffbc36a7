#include "engine/core/saved_files.h"

#include <emscripten.h>

namespace engine {

// The page's file system lives on the browser's main thread; the page's saveToBrowser
// (web/pre.js) writes one change at a time and coalesces those that come meanwhile.
void SavedFilesChanged() {
  MAIN_THREAD_ASYNC_EM_ASM({
    if (Module.saveToBrowser) Module.saveToBrowser();
  });
}

}  // namespace engine
