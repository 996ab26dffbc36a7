// Speed and memory of the game on screen, each goal a ratio of two measurements of this run:
//  - the logic of one frame of the whole scene while the reels spin, against the 16.7 ms of a
//    60 Hz frame: at most 0.5 %;
//  - one frame of the main screen drawn off-screen at 1080 x 1920, against a memcpy of one
//    1080 x 1920 frame buffer: at most 15 times;
//  - one frame drawn while the reels spin, against replaying the very SDL calls that frame made
//    on the same renderer with nothing of the game around them: at most 1.1 times;
//  - peak memory over an hour of auto-spin (216000 frames stepped as fast as they go, drawn
//    once a second), against a separate bare SDL2 process (bare/bare_textures.cpp) with the
//    same window, sound device and fonts and textures of the sizes the game held at its peak:
//    resident at most 1.3 times, and flat: under 1 % more in the last half hour than at the
//    fifth minute. The proportional share (PSS) is shown beside it. The game's raster cache is
//    filled first by a separate run of this program (--fill-raster-cache=DIR), as a player's
//    is by the game's first start.
// The in-process start (the game's set-up to its first frame, against SDL's own start with
// the dummy driver) is shown too, as where start-up time goes; the start a player waits for
// is measured from outside by window_benchmark.
// Runs without a display: SDL's dummy video and audio drivers and its software renderer.
//   build/benchmarks/frame_benchmark [--benchmark_repetitions=5] [--hour=0]
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analytics/InappReviewManager.h"
#include "app/game_setup.h"
#include "app/scene/game_scene.h"
#include "benchmarks/fastest_run_reporter.h"
#include "engine/ui/toggle.h"
#include "foundation/GameProperty.h"
#include "frontend/sdl/audio_output.h"
#include "frontend/sdl/font_library.h"
#include "frontend/sdl/offscreen_renderer.h"
#include "frontend/sdl/scene_renderer.h"
#include "platform/review/fake_review.h"
#include "slot/SlotMachine.h"
#include "ui/MainPanel.h"

namespace {

constexpr double kFrameBudget = 1.0 / 60;  // seconds
constexpr int kDesignWidth = 1080, kDesignHeight = 1920;
constexpr int kWindowWidth = 540, kWindowHeight = 960;  // the game's default window
constexpr int kFramesPerSpin = 216;                     // a spin's 3.5 s and its evaluation
constexpr int kHourFrames = 216000;
constexpr int kFillFrames = 3 * 3600;  // three minutes: every look of the screen while it auto-spins
const std::filesystem::path kArt = std::filesystem::path(BERRIMAX_RESOURCES_DIR) / "art";

// --- set-up: the game as `berrimax` starts it, in a data directory of its own ---

struct Game {
  explicit Game(const std::filesystem::path& data, bool headless = true) {
    app::CommandLine options;
    options.headless = headless;
    options.quiet = true;
    options.seed = 1;
    options.dataDir = data;
    const app::GameFolders folders{BERRIMAX_RESOURCES_DIR, [](const char*) -> const char* { return nullptr; }};
    std::string error;
    if (!app::SetUpEngine(engine, options, folders, &error)) std::fprintf(stderr, "set-up: %s\n", error.c_str());
    // The rating dialog the game asks with after some spins would pause the hour of auto-spin
    // until answered; a review service that answers at once keeps it spinning.
    InappReviewManager::SetReviewService(std::make_shared<platform::FakeReviewService>());
  }
  ~Game() {
    InappReviewManager::SetReviewService(nullptr);
    app::ReleaseServices();
  }
  void Build() {
    scene = BuildGameScene(engine);
    engine.Step();
  }
  // Keeps the wallet far from empty, so that no spin is ever refused.
  static void TopUp() {
    if (GameProperty::Instance()->GetCoin() < 100000) GameProperty::Instance()->AddCoin(1000000, false);
  }

  engine::Engine engine;
  GameScene scene;
};

std::filesystem::path ScratchDir() {
  return std::filesystem::temp_directory_path() / ("berrimax_bench_" + std::to_string(::getpid()));
}
std::filesystem::path DataDir(const std::string& name) {
  const auto dir = ScratchDir() / name;
  std::filesystem::remove_all(dir);
  return dir;
}

// --- the benchmarks ---

void BM_SpinFrameLogic(benchmark::State& state) {
  Game game(DataDir("spin"));
  game.engine.screen() = {kDesignWidth, kDesignHeight, 160};
  game.Build();
  long frame = 0;
  for (auto _ : state) {
    if (frame++ % kFramesPerSpin == 0) {
      Game::TopUp();
      game.scene.slotMachine->DoRoulette();
    }
    game.engine.Step();
  }
}
BENCHMARK(BM_SpinFrameLogic)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DrawMainScreen(benchmark::State& state) {
  Game game(DataDir("draw"));
  game.engine.screen() = {kDesignWidth, kDesignHeight, 160};
  game.Build();
  frontend::OffscreenRenderer renderer(kArt, game.engine.log());
  std::string error;
  if (!renderer.Render(game.engine, &error)) state.SkipWithError(error.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(renderer.Render(game.engine, &error));
}
BENCHMARK(BM_DrawMainScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameBufferCopy(benchmark::State& state) {
  const std::size_t bytes = std::size_t{kDesignWidth} * kDesignHeight * 4;
  std::vector<unsigned char> from(bytes, 1), to(bytes, 2);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameBufferCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

// SDL's own start, as the game's window does it: video, a window and its renderer (null when
// SDL could not start).
struct Sdl {
  explicit Sdl(int width = kWindowWidth, int height = kWindowHeight) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return;
    window = SDL_CreateWindow("Berrimax", 0, 0, width, height, SDL_WINDOW_RESIZABLE);
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  ~Sdl() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  void Present() {
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
  }
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
};

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void BM_SdlStart(benchmark::State& state) {
  engine::Log log;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto sdl = std::make_unique<Sdl>();
    if (!sdl->renderer) return state.SkipWithError(SDL_GetError());
    frontend::AudioOutput audio(log);
    sdl->Present();
    state.SetIterationTime(Since(start));
  }
}
// Fixed iterations: each tears SDL down, and SDL_Quit sleeps 90 ms with the dummy sound driver.
BENCHMARK(BM_SdlStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The game's start as `berrimax` in a window does it, to the first frame presented: settings
// and preferences, SDL, the scene built and stepped once, its art rasterised, the frame drawn.
void BM_StartToFirstFrame(benchmark::State& state) {
  const std::filesystem::path data = DataDir("start");
  for (auto _ : state) {
    const auto start = Clock::now();
    {
      Game game(data, /*headless=*/false);
      auto sdl = std::make_unique<Sdl>();
      if (!sdl->renderer) return state.SkipWithError(SDL_GetError());
      game.scene = BuildGameScene(game.engine);
      frontend::SceneRenderer scene(sdl->renderer, kArt, game.engine.log());
      int w = 0, h = 0;
      SDL_GetRendererOutputSize(sdl->renderer, &w, &h);
      game.engine.screen() = {w, h, 96};
      game.engine.Step();
      scene.Draw(game.engine);
      SDL_RenderPresent(sdl->renderer);
      state.SetIterationTime(Since(start));  // the sound device opens after; the tear-down is no part of it
      frontend::AudioOutput audio(game.engine.log());
    }
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// --- a spinning frame, and the same frame's SDL calls replayed ---

// The SDL drawing calls of one frame, caught on their way to SDL: the benchmark is linked with
// --wrap for each of them (see CMakeLists.txt), so every call from the game's renderer passes
// through a __wrap_ function here, which notes it while a recording is on.
std::vector<std::function<void()>>* recording = nullptr;

}  // namespace

extern "C" {
#define BERRIMAX_WRAP(name, params, args)                             \
  int __real_##name params;                                           \
  int __wrap_##name params {                                          \
    if (recording) recording->push_back([=] { __real_##name args; }); \
    return __real_##name args;                                        \
  }
BERRIMAX_WRAP(SDL_SetRenderDrawBlendMode, (SDL_Renderer * r, SDL_BlendMode m), (r, m))
BERRIMAX_WRAP(SDL_SetRenderDrawColor, (SDL_Renderer * r, Uint8 cr, Uint8 cg, Uint8 cb, Uint8 ca), (r, cr, cg, cb, ca))
BERRIMAX_WRAP(SDL_RenderClear, (SDL_Renderer * r), (r))
BERRIMAX_WRAP(SDL_SetTextureColorMod, (SDL_Texture * t, Uint8 cr, Uint8 cg, Uint8 cb), (t, cr, cg, cb))
BERRIMAX_WRAP(SDL_SetTextureAlphaMod, (SDL_Texture * t, Uint8 a), (t, a))
BERRIMAX_WRAP(SDL_SetTextureBlendMode, (SDL_Texture * t, SDL_BlendMode m), (t, m))
#undef BERRIMAX_WRAP

void __real_SDL_RenderPresent(SDL_Renderer* r);
void __wrap_SDL_RenderPresent(SDL_Renderer* r) {
  if (recording) recording->push_back([=] { __real_SDL_RenderPresent(r); });
  __real_SDL_RenderPresent(r);
}

// Calls with pointers keep copies of what they point at.
int __real_SDL_RenderFillRect(SDL_Renderer* r, const SDL_Rect* rect);
int __wrap_SDL_RenderFillRect(SDL_Renderer* r, const SDL_Rect* rect) {
  if (recording) {
    const bool all = rect == nullptr;
    const SDL_Rect copy = all ? SDL_Rect{} : *rect;
    recording->push_back([=] { __real_SDL_RenderFillRect(r, all ? nullptr : &copy); });
  }
  return __real_SDL_RenderFillRect(r, rect);
}
int __real_SDL_RenderSetClipRect(SDL_Renderer* r, const SDL_Rect* rect);
int __wrap_SDL_RenderSetClipRect(SDL_Renderer* r, const SDL_Rect* rect) {
  if (recording) {
    const bool none = rect == nullptr;
    const SDL_Rect copy = none ? SDL_Rect{} : *rect;
    recording->push_back([=] { __real_SDL_RenderSetClipRect(r, none ? nullptr : &copy); });
  }
  return __real_SDL_RenderSetClipRect(r, rect);
}
int __real_SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* from, const SDL_Rect* to);
int __wrap_SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* from, const SDL_Rect* to) {
  if (recording) {
    const bool wholeFrom = !from, wholeTo = !to;
    const SDL_Rect f = from ? *from : SDL_Rect{}, d = to ? *to : SDL_Rect{};
    recording->push_back([=] { __real_SDL_RenderCopy(r, t, wholeFrom ? nullptr : &f, wholeTo ? nullptr : &d); });
  }
  return __real_SDL_RenderCopy(r, t, from, to);
}
int __real_SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* from, const SDL_FRect* to, double angle,
                             const SDL_FPoint* centre, SDL_RendererFlip flip);
int __wrap_SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* from, const SDL_FRect* to, double angle,
                             const SDL_FPoint* centre, SDL_RendererFlip flip) {
  if (recording) {  // the game always passes both rectangles and no centre
    const SDL_Rect f = *from;
    const SDL_FRect d = *to;
    recording->push_back([=] { __real_SDL_RenderCopyExF(r, t, &f, &d, angle, nullptr, flip); });
  }
  return __real_SDL_RenderCopyExF(r, t, from, to, angle, centre, flip);
}
int __real_SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* vertices, int count,
                              const int* indices, int indexCount);
int __wrap_SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* vertices, int count,
                              const int* indices, int indexCount) {
  if (recording) {
    std::vector<SDL_Vertex> v(vertices, vertices + count);
    std::vector<int> i = indices ? std::vector<int>(indices, indices + indexCount) : std::vector<int>{};
    recording->push_back(
        [=] { __real_SDL_RenderGeometry(r, t, v.data(), count, i.empty() ? nullptr : i.data(), indexCount); });
  }
  return __real_SDL_RenderGeometry(r, t, vertices, count, indices, indexCount);
}
}

namespace {

// The main screen at 1080 x 1920 with the reels a second into a spin.
struct SpinningFrame {
  SpinningFrame() : game(DataDir("spinning")), renderer(kArt, game.engine.log()) {
    game.engine.screen() = {kDesignWidth, kDesignHeight, 160};
    game.Build();
    Game::TopUp();
    game.scene.slotMachine->DoRoulette();
    std::string error;
    for (int frame = 0; frame < 60; ++frame) {
      game.engine.Step();
      renderer.Render(game.engine, &error);  // every picture rasterised at the size it is drawn
    }
  }
  Game game;
  frontend::OffscreenRenderer renderer;
};

// One frame after another of a spin, each stepped (not timed) and drawn (timed) as the window
// draws it: the still art over the static layer, the reels over it.
void BM_DrawSpinningFrame(benchmark::State& state) {
  SpinningFrame spinning;
  std::string error;
  long frame = 60, overLayer = 0;  // a second into the spin
  for (auto _ : state) {
    state.PauseTiming();
    if (++frame % kFramesPerSpin == 0) {  // the next spin as soon as one is over
      Game::TopUp();
      spinning.game.scene.slotMachine->DoRoulette();
    }
    spinning.game.engine.Step();
    state.ResumeTiming();
    benchmark::DoNotOptimize(spinning.renderer.Render(spinning.game.engine, &error));
    overLayer += spinning.renderer.drewOverLayer();
  }
  state.counters["over layer"] = static_cast<double>(overLayer) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DrawSpinningFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The very SDL calls a spinning frame of the game made (its static layer and the reels over
// it, as BM_DrawSpinningFrame draws them), replayed on the same renderer with nothing of the
// game around them.
void BM_ReplaySpinningFrame(benchmark::State& state) {
  SpinningFrame spinning;
  std::vector<std::function<void()>> calls;
  std::string error;
  spinning.game.engine.Step();
  recording = &calls;
  SDL_Surface* surface = spinning.renderer.Render(spinning.game.engine, &error);
  recording = nullptr;
  if (!surface) return state.SkipWithError(error.c_str());
  for (auto _ : state) {  // the calls carry their renderer, and end with its present
    for (const auto& call : calls) call();
    benchmark::DoNotOptimize(surface->pixels);
  }
  state.counters["calls"] = static_cast<double>(calls.size());
}
BENCHMARK(BM_ReplaySpinningFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- the hour of auto-spin ---

long StatusKiB(const char* file, const char* field) {
  std::ifstream status(file);
  std::string line;
  const std::size_t n = std::strlen(field);
  while (std::getline(status, line))
    if (line.compare(0, n, field) == 0 && line[n] == ':') return std::atol(line.c_str() + n + 1);
  return 0;
}

double ResidentMiB(const char* field = "VmRSS") {
  return static_cast<double>(StatusKiB("/proc/self/status", field)) / 1024;
}
double ProportionalMiB() { return static_cast<double>(StatusKiB("/proc/self/smaps_rollup", "Pss")) / 1024; }

std::size_t Bytes(const std::vector<frontend::CachedTexture>& textures) {
  std::size_t bytes = 0;
  for (const auto& t : textures) bytes += static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4;
  return bytes;
}

struct HourFigures {
  double builtMiB = 0;                                // the game set up, its scene built and started
  double firstFrameMiB = 0;                           // and its first frame drawn
  double textureMiB = 0;                              // the most the renderer's textures took at any second
  double peakMiB = 0;                                 // the most the process took, at any moment
  double peakPssMiB = 0;                              // the most of its proportional share, sampled every second
  std::vector<double> minutes;                        // resident at the end of each minute
  std::vector<frontend::CachedTexture> peakTextures;  // what the renderer held when it held most
  int spins = 0;
  bool rasteriserLoaded = false;  // librsvg was loaded: some art was not in the raster cache
};

// Auto-spin with the ignore-race switch on, so that wins are held by themselves.
void StartAutoSpin(Game& game) {
  MainPanel* panel = game.scene.mainPanel;
  panel->ignoreRaceToggle->SetIsOn(true);
  panel->AutoButtonAction();
  Game::TopUp();
  game.scene.slotMachine->DoRoulette();
}

// Auto-spin in a 1080 x 1920 window for `frames` frames, drawn once a second, with its sound
// played, as the game in a window runs: its art read from the raster cache in `cacheDir`
// and what is rasterised anew written there after the frame is up.
HourFigures AutoSpin(int frames, const std::filesystem::path& cacheDir) {
  constexpr int kFramesPerDraw = 60, kFramesPerMinute = 3600;
  HourFigures f;
  Sdl sdl(kDesignWidth, kDesignHeight);
  if (!sdl.renderer) return f;
  engine::Log quiet;
  auto audio = std::make_unique<frontend::AudioOutput>(quiet);
  sdl.Present();

  Game game(DataDir("hour"));
  game.engine.screen() = {kDesignWidth, kDesignHeight, 160};
  game.Build();
  f.builtMiB = ResidentMiB();
  frontend::SceneRenderer renderer(sdl.renderer, kArt, game.engine.log(), cacheDir);
  renderer.Draw(game.engine);
  SDL_RenderPresent(sdl.renderer);
  renderer.WriteCache();
  f.firstFrameMiB = ResidentMiB();

  StartAutoSpin(game);
  const int spinsBefore = GameProperty::Instance()->GetSpinCount();
  std::size_t textureBytes = 0;
  for (int frame = 1; frame <= frames; ++frame) {
    game.engine.Step();
    audio->Update(game.engine.scene(), game.engine.clock().unscaledTime());
    if (frame % kFramesPerDraw == 0) {
      Game::TopUp();
      renderer.Draw(game.engine);
      SDL_RenderPresent(sdl.renderer);
      renderer.WriteCache();
      std::vector<frontend::CachedTexture> held = renderer.HeldTextures();
      if (Bytes(held) > textureBytes) {
        textureBytes = Bytes(held);
        f.peakTextures = std::move(held);
      }
      f.peakPssMiB = std::max(f.peakPssMiB, ProportionalMiB());
    }
    if (frame % kFramesPerMinute == 0) f.minutes.push_back(ResidentMiB());
  }
  f.spins = GameProperty::Instance()->GetSpinCount() - spinsBefore;
  f.textureMiB = static_cast<double>(textureBytes) / (1024 * 1024);
  f.peakMiB = ResidentMiB("VmHWM");
  std::ifstream maps("/proc/self/maps");
  const std::string mapped((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
  f.rasteriserLoaded = mapped.find("librsvg") != std::string::npos;
  SlotMachine::bAuto = false;
  return f;
}

struct BareFigures {
  double peakMiB = 0, pssMiB = 0;
};

// The bare process with the game's peak textures and its fonts, run apart from this one.
BareFigures RunBareProcess(const HourFigures& f) {
  const std::filesystem::path list = ScratchDir() / "textures.txt";
  {
    std::ofstream out(list);
    for (const char* font : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
      out << "font " << frontend::FindFontFile(font).string() << " 48\n";
    for (const auto& t : f.peakTextures) out << "texture " << t.width << " " << t.height << "\n";
  }
  BareFigures bare;
  const std::string command = std::string(BARE_TEXTURES_EXE) + " " + list.string();
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return bare;
  char word[64];
  long value = 0;
  while (std::fscanf(pipe, "%63s %ld", word, &value) == 2) {
    if (std::strcmp(word, "peak_rss_kib") == 0) bare.peakMiB = static_cast<double>(value) / 1024;
    if (std::strcmp(word, "pss_kib") == 0) bare.pssMiB = static_cast<double>(value) / 1024;
  }
  pclose(pipe);
  return bare;
}

// --- draw: the goals as ratios of this run ---

class Goals {
 public:
  void Check(const char* what, double ratio, double bound) {
    if (ratio <= 0) return;  // one side did not run
    const bool bOk = ratio <= bound;
    bMet_ = bMet_ && bOk;
    std::printf("%-62s %9.4f  (goal <= %g) %s\n", what, ratio, bound, bOk ? "met" : "MISSED");
  }
  bool met() const { return bMet_; }

 private:
  bool bMet_ = true;
};

void PrintTimes(const FastestRunReporter& r, Goals& goals) {
  const double logic = r.Seconds("BM_SpinFrameLogic"), draw = r.Seconds("BM_DrawMainScreen");
  const double copy = r.Seconds("BM_FrameBufferCopy");
  const double spinning = r.Seconds("BM_DrawSpinningFrame"), replay = r.Seconds("BM_ReplaySpinningFrame");
  const double sdl = r.Seconds("BM_SdlStart"), start = r.Seconds("BM_StartToFirstFrame");
  std::printf("\nRatios measured in this run (%ld cores):\n", sysconf(_SC_NPROCESSORS_ONLN));
  goals.Check("spinning frame's logic / 60 Hz frame", logic / kFrameBudget, 0.005);
  if (copy > 0) goals.Check("main screen drawn at 1080 x 1920 / memcpy of its frame buffer", draw / copy, 15);
  if (replay > 0) goals.Check("spinning frame drawn / its own SDL calls replayed", spinning / replay, 1.1);
  if (sdl > 0)
    std::printf("%-62s %9.4f  (%.1f ms / %.1f ms; not a goal: see window_benchmark)\n",
                "in-process start to first frame / SDL's dummy start", start / sdl, start * 1e3, sdl * 1e3);
}

void PrintHour(const HourFigures& f, const BareFigures& bare, Goals& goals) {
  if (f.minutes.size() < 60) return;  // SDL did not start
  std::printf("\nAn hour of auto-spin (%d spins), memory in MiB:\n", f.spins);
  std::printf("  game built %.1f, first frame %.1f; textures held at most %.1f (%zu of them)\n", f.builtMiB,
              f.firstFrameMiB, f.textureMiB, f.peakTextures.size());
  for (int minute : {1, 5, 15, 30, 45, 60}) std::printf("  minute %2d: %.1f\n", minute, f.minutes[minute - 1]);
  std::printf("  peak resident %.1f, proportional %.1f (the SVG rasteriser %s)\n", f.peakMiB, f.peakPssMiB,
              f.rasteriserLoaded ? "loaded: art missing from the raster cache" : "never loaded");
  std::printf("  bare process with the same textures and fonts: peak resident %.1f, proportional %.1f\n", bare.peakMiB,
              bare.pssMiB);
  if (bare.pssMiB > 0)
    std::printf("%-62s %9.4f\n", "proportional memory / the bare process's", f.peakPssMiB / bare.pssMiB);
  goals.Check("peak resident memory / the bare process's", bare.peakMiB > 0 ? f.peakMiB / bare.peakMiB : 0, 1.3);
  // Flat: from minute 5 (every look of the screen seen) to the end, nothing piles up.
  const double atFive = f.minutes[4];
  const double lastHalf = *std::max_element(f.minutes.begin() + 30, f.minutes.end());
  goals.Check("growth from minute 5 to the last half hour's highest / minute 5",
              std::max(0.0, lastHalf - atFive) / atFive, 0.01);
}

}  // namespace

// --- shutdown: exit 1 when a goal was missed ---

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // --hour=0 leaves out the hour of auto-spin (half a minute or more).
  std::vector<char*> args;
  bool bHour = true;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--hour=0") == 0)
      bHour = false;
    else
      args.push_back(argv[i]);
  }
  int count = static_cast<int>(args.size());
  // The hour first, while the process is fresh: its peak is the game's, not the benchmarks'.
  HourFigures hour;
  BareFigures bare;
  const std::filesystem::path rasterCache = ScratchDir() / "raster-cache";
  if (count == 2 && std::strncmp(args[1], "--fill-raster-cache=", 20) == 0) {
    AutoSpin(kFillFrames, args[1] + 20);
    std::filesystem::remove_all(ScratchDir());
    return 0;
  }
  if (bHour) {
    // The game as it starts on every day but the first: its raster cache filled by an earlier
    // run (a separate process, so that this one never loads the rasteriser).
    const std::string fill =
        std::filesystem::read_symlink("/proc/self/exe").string() + " --fill-raster-cache=" + rasterCache.string();
    if (std::system(fill.c_str()) != 0) std::fprintf(stderr, "the raster cache could not be filled\n");
    hour = AutoSpin(kHourFrames, rasterCache);
    bare = RunBareProcess(hour);
  }

  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;
  FastestRunReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  Goals goals;
  PrintTimes(reporter, goals);
  if (bHour) PrintHour(hour, bare, goals);
  std::filesystem::remove_all(ScratchDir());
  return goals.met() ? 0 : 1;
}
