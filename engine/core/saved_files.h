#pragma once
// Told after every write of the player's saved files (the preference store, the review answer,
// the purchase ledger, the back-end client's files, appended logs). On the desktop the files
// are on disk already; in the browser the data directory is a copy in memory of what IndexedDB
// keeps, and this hands the change to IndexedDB, so that a reload or a closed tab loses nothing.

namespace engine {

// Any thread.
void SavedFilesChanged();

}  // namespace engine
