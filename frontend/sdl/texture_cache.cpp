/*
 * Owns textures by key and drops those that have gone unused. Find and Put stamp an entry with the
 * current frame number, and Sweep advances that number and destroys entries whose stamp is too
 * old. A returned pointer stays good until its entry is swept or cleared.
 */
#include "frontend/sdl/texture_cache.h"

namespace frontend {

const CachedTexture* TextureCache::Find(const std::string& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  it->second.lastUsed = frame_;
  return &it->second.texture;
}

const CachedTexture* TextureCache::Put(const std::string& key, SDL_Texture* texture, int width, int height,
                                       bool opaque) {
  Entry& entry = entries_[key];
  // Putting the same texture again must not destroy it.
  if (entry.texture.texture && entry.texture.texture != texture) SDL_DestroyTexture(entry.texture.texture);
  entry = {{texture, width, height, opaque}, frame_};
  return &entry.texture;
}

void TextureCache::Sweep(int keepFrames) {
  ++frame_;
  std::erase_if(entries_, [&](auto& item) {
    // Last used in frame 10 with 30 to keep, an entry survives frame 40 and goes at 41.
    if (frame_ - item.second.lastUsed <= keepFrames) return false;
    if (item.second.texture.texture) SDL_DestroyTexture(item.second.texture.texture);
    return true;
  });
}

std::vector<CachedTexture> TextureCache::Held() const {
  std::vector<CachedTexture> held;
  for (const auto& [key, entry] : entries_) held.push_back(entry.texture);
  return held;
}

void TextureCache::Clear() {
  for (auto& [key, entry] : entries_)
    if (entry.texture.texture) SDL_DestroyTexture(entry.texture.texture);
  entries_.clear();
}

}  // namespace frontend
