#pragma once
// The art that does not move, drawn once into a texture of the screen's size: while the reels
// spin, a frame copies that texture and draws only what changed over it, instead of blending
// every picture of the screen again. An object goes into the layer when it looks the same as
// in the frame before and nothing drawn before it that does change overlaps it on screen (so
// drawing it earlier changes no pixel); everything else is drawn live, in drawing order, over
// the layer. The layer is drawn again when what goes into it changes, and only used once the
// same split held for two frames in a row, so a screen that changes all over is drawn whole.

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/scene/game_object.h"
#include "frontend/view/frame_signature.h"
#include "frontend/view/view.h"

namespace frontend {

class StaticLayer {
 public:
  explicit StaticLayer(SDL_Renderer* renderer) : renderer_(renderer) {}
  StaticLayer(const StaticLayer&) = delete;
  StaticLayer& operator=(const StaticLayer&) = delete;
  ~StaticLayer();

  struct Split {
    bool useLayer = false;
    bool layerUpToDate = false;  // the texture already holds `baked`
    std::vector<const engine::GameObject*> baked, live;
  };
  // Splits this frame's objects (in drawing order).
  Split Plan(const FrameLook& frame);

  // Makes the layer the drawing target (false when the renderer cannot draw into a texture).
  bool Begin();
  // Back to the screen; the layer now holds the frame's baked objects.
  void End();
  // Copies the layer onto the screen.
  void Copy();
  // The layer's texture, when there is one (the memory benchmark counts it).
  SDL_Texture* texture() const { return texture_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0, height_ = 0;
  std::unordered_map<const engine::GameObject*, std::uint64_t> lastLook_;
  std::uint64_t planned_ = 0;     // the baked set's key of the frame before
  std::uint64_t held_ = 0;        // the baked set's key the texture holds (0: none)
  std::uint64_t pendingKey_ = 0;  // the key Begin/End draw for
};

}  // namespace frontend
