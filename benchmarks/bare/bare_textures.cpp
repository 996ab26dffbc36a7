// The bare process the game's memory is measured against: SDL with the game's window (the
// dummy driver, the software renderer, 1080 x 1920), the game's sound device, the game's two
// fonts with a line of text drawn in each, and textures of the sizes the game held at its
// peak, each filled and drawn once. It then prints its peak resident and proportional
// memory in KiB on stdout.
//   bare_textures LIST   (LIST: lines "texture W H" and "font FILE PIXELS")
#include <SDL_ttf.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bare_sdl.h"

namespace {

long KiB(const char* file, const std::string& field) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  return 0;
}

SDL_AudioDeviceID OpenSound() {  // as the game opens it
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device) SDL_PauseAudioDevice(device, 0);
  return device;
}

void DrawText(SDL_Renderer* renderer, const std::string& file, int pixels) {
  TTF_Font* font = TTF_OpenFont(file.c_str(), pixels);
  if (!font) return;
  if (SDL_Surface* text = TTF_RenderUTF8_Blended(font, "1000 SPIN 0123456789", SDL_Color{255, 255, 255, 255})) {
    if (SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, text)) {
      SDL_RenderCopy(renderer, texture, nullptr, nullptr);
      SDL_DestroyTexture(texture);
    }
    SDL_FreeSurface(text);
  }
  TTF_CloseFont(font);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bare_textures LIST\n");
    return 2;
  }
  BareWindow bare(1080, 1920, /*software=*/true);
  if (!bare.ok()) return 1;
  const SDL_AudioDeviceID sound = OpenSound();
  TTF_Init();
  bare.PresentCleared();

  std::ifstream list(argv[1]);
  std::string line;
  std::vector<SDL_Texture*> textures;
  while (std::getline(list, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "font") {
      std::string file;
      int pixels = 0;
      words >> file >> pixels;
      DrawText(bare.renderer, file, pixels);
    } else if (kind == "texture") {
      int w = 0, h = 0;
      words >> w >> h;
      SDL_Texture* texture = SDL_CreateTexture(bare.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
      if (!texture) continue;
      const std::vector<Uint32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0x80FF8040u);
      SDL_UpdateTexture(texture, nullptr, pixels.data(), w * 4);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_RenderCopy(bare.renderer, texture, nullptr, nullptr);
      textures.push_back(texture);
    }
  }
  SDL_RenderPresent(bare.renderer);
  std::printf("peak_rss_kib %ld\npss_kib %ld\ntextures %zu\n", KiB("/proc/self/status", "VmHWM"),
              KiB("/proc/self/smaps_rollup", "Pss"), textures.size());
  for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
  TTF_Quit();
  if (sound) SDL_CloseAudioDevice(sound);
  return 0;
}
