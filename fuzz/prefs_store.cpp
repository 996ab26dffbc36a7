// The preference store against any prefs.json a disk could hold. Loading never crashes; a
// file it cannot use is moved aside whole (nothing lost); and whatever it loaded comes back
// exactly after a save and a reload, the entries of unknown shape included.

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>

#include "engine/core/compat/bit_cast.h"
#include "engine/core/log.h"
#include "engine/core/preference_store.h"
#include "support/check.h"
#include "support/scratch_dir.h"

namespace {

// Floats by their bits, so NaN equals itself and 0 is not -0.
bool SameEntries(const engine::PreferenceStore& a, const engine::PreferenceStore& b) {
  if (a.entries().size() != b.entries().size()) return false;
  for (const auto& [key, value] : a.entries()) {
    const auto found = b.entries().find(key);
    if (found == b.entries().end() || found->second.index() != value.index()) return false;
    if (const float* x = std::get_if<float>(&value)) {
      if (engine::compat::BitCast<std::uint32_t>(*x) !=
          engine::compat::BitCast<std::uint32_t>(std::get<float>(found->second)))
        return false;
    } else if (found->second != value) {
      return false;
    }
  }
  return true;
}

// The original bytes, still in place or in a file moved aside beside it.
bool KeptSomewhere(const std::filesystem::path& dir, const std::string& original) {
  for (const auto& file : std::filesystem::directory_iterator(dir))
    if (fuzz::ReadBytes(file.path()) == original) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::ScratchDir dir("prefs_store");
  dir.Clear();
  const std::filesystem::path file = dir / "prefs.json";
  fuzz::WriteBytes(file, data, size);
  const std::string original(reinterpret_cast<const char*>(data), size);

  engine::Log log;
  log.StartCapture();
  engine::PreferenceStore loaded;
  loaded.Open(file, log);
  FUZZ_CHECK(KeptSomewhere(dir.path(), original), "the file the store could not use is kept, moved aside");

  // One change of our own, so the save writes the file again.
  loaded.SetInt("fuzz.saved", 1);
  FUZZ_CHECK(loaded.Save(), "a save into a writable directory works");
  FUZZ_CHECK(!loaded.dirty(), "a store just saved has nothing left to save");

  engine::PreferenceStore reloaded;
  reloaded.Open(file, log);
  FUZZ_CHECK(SameEntries(loaded, reloaded), "every entry reads back as it was saved");
  FUZZ_CHECK(loaded.unknownEntries() == reloaded.unknownEntries(),
             "entries of unknown shape are written back as they were");
  return 0;
}
