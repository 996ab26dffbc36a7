#pragma once
// Textures made for the current renderer, kept by a text key. Entries not used for a while
// are dropped, so a label that counts up or a picture that is scaled by a tween does not
// leave a texture behind for every value it passed through.

#include <SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace frontend {

struct CachedTexture {
  SDL_Texture* texture = nullptr;  // owned by the cache
  int width = 0, height = 0;       // pixels
  bool opaque = false;             // every pixel fully opaque
};

class TextureCache {
 public:
  TextureCache() = default;
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  ~TextureCache() { Clear(); }

  // The texture under `key`, marked as used this frame; null when none.
  const CachedTexture* Find(const std::string& key);
  // Stores a texture (the cache takes it) and returns the entry.
  const CachedTexture* Put(const std::string& key, SDL_Texture* texture, int width, int height, bool opaque = false);
  // Ends a frame: drops what was not used in the last `keepFrames` frames (half a second by
  // default: long enough for a panel that blinks, short enough for text that changes every frame).
  void Sweep(int keepFrames = 30);
  void Clear();
  std::size_t size() const { return entries_.size(); }
  // Every texture held now (for the memory benchmark's count of what drawing keeps).
  std::vector<CachedTexture> Held() const;

 private:
  struct Entry {
    CachedTexture texture;
    long lastUsed = 0;
  };
  std::unordered_map<std::string, Entry> entries_;
  long frame_ = 0;
};

}  // namespace frontend
