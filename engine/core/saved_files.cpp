#include "engine/core/saved_files.h"

namespace engine {

void SavedFilesChanged() {}  // written through to the disk already

}  // namespace engine
