// Speed and memory of the game on screen, each goal a ratio of two measurements of this run:
//  - the logic of one frame of the whole scene while the reels spin, against the 16.7 ms of a
//    60 Hz frame: at most 0.5 %;
//  - one frame of the main screen drawn off-screen at 1080 x 1920, against a memcpy of one
//    1080 x 1920 frame buffer: at most 15 times;
//  - start-up to the first frame shown, against SDL's own start (initialisation, window,
//    renderer and sound device): at most 2 times;
//  - peak memory over an hour of auto-spin (216000 frames stepped as fast as they go, drawn
//    once a second), against the bare SDL window plus 1.5 times the decoded texture bytes: at
//    most 1; and flat: under 1 % more in the last half hour than at the fifth minute.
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
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/scene/game_scene.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite_renderer.h"
#include "engine/ui/toggle.h"
#include "foundation/GameProperty.h"
#include "frontend/sdl/audio_output.h"
#include "frontend/sdl/offscreen_renderer.h"
#include "frontend/sdl/scene_renderer.h"
#include "frontend/view/draw_order.h"
#include "slot/SlotMachine.h"
#include "ui/MainPanel.h"

namespace {

constexpr double kFrameBudget = 1.0 / 60;  // seconds
constexpr int kDesignWidth = 1080, kDesignHeight = 1920;
constexpr int kWindowWidth = 540, kWindowHeight = 960;  // the game's default window
constexpr int kFramesPerSpin = 216;                     // a spin's 3.5 s and its evaluation
constexpr int kHourFrames = 216000;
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
BENCHMARK(BM_SdlStart)->Unit(benchmark::kMillisecond)->UseManualTime();

// The game's start as `berrimax` in a window does it, to the first frame presented: settings
// and preferences, SDL, the scene built and started, its sounds made, its art rasterised.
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
      frontend::AudioOutput audio(game.engine.log());
      int w = 0, h = 0;
      SDL_GetRendererOutputSize(sdl->renderer, &w, &h);
      game.engine.screen() = {w, h, 96};
      game.engine.Step();
      audio.Update(game.engine.scene(), game.engine.clock().unscaledTime());
      scene.Draw(game.engine);
      SDL_RenderPresent(sdl->renderer);
      state.SetIterationTime(Since(start));  // the tear-down is no part of the start
    }
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

// --- the hour of auto-spin ---

long StatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t n = std::strlen(field);
  while (std::getline(status, line))
    if (line.compare(0, n, field) == 0 && line[n] == ':') return std::atol(line.c_str() + n + 1);
  return 0;
}

int Quantise(float pixels) {  // as the art is rasterised: up to 8 pixels, 2048 at most
  return std::clamp((static_cast<int>(pixels + 0.999f) + 7) / 8 * 8, 8, 2048);
}

// The bytes of the textures the renderer keeps for what the scene shows now: every picture at
// the size it is drawn (one texture per sprite and size) and every text. The renderer keeps
// its textures to itself, so this is worked out from the scene as it caches them; text counts
// at its whole rectangle, an upper bound.
std::size_t DecodedTextureBytes(engine::Engine& engine) {
  const engine::Screen& screen = engine.screen();
  const frontend::View view = frontend::MakeView(engine.scene(), screen.width, screen.height);
  std::set<std::string> seen;
  std::size_t bytes = 0;
  auto add = [&](const std::string& key, frontend::LocalRect rect, engine::Vec2 scale, bool quantise) {
    const float w = rect.width() * scale.x, h = rect.height() * scale.y;
    if (w <= 0 || h <= 0) return;
    const int pw = quantise ? Quantise(w) : static_cast<int>(w + 1),
              ph = quantise ? Quantise(h) : static_cast<int>(h + 1);
    if (seen.insert(key + "|" + std::to_string(pw) + "x" + std::to_string(ph)).second)
      bytes += static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph) * 4;
  };
  for (const engine::GameObject* object : frontend::DrawOrder(engine.scene())) {
    const engine::Vec2 scale = frontend::PixelScale(view, object->transform().LocalToWorld());
    const frontend::LocalRect rect = frontend::RectOf(object->transform());
    if (const auto* image = object->GetComponent<engine::Image>(); image && image->enabled() && !image->sprite.empty())
      add(image->sprite + (image->material ? "|grey" : ""), rect, scale, true);
    if (const auto* sprite = object->GetComponent<engine::SpriteRenderer>();
        sprite && sprite->enabled() && !sprite->sprite.empty())
      add(sprite->sprite, {-sprite->size.x / 2, -sprite->size.y / 2, sprite->size.x / 2, sprite->size.y / 2}, scale,
          true);
    if (const auto* label = object->GetComponent<engine::Label>(); label && label->enabled() && !label->text.empty())
      add("text|" + std::to_string(label->fontSize) + "|" + label->text, rect, scale, false);
  }
  return bytes;
}

double ResidentMiB(const char* field = "VmRSS") { return static_cast<double>(StatusKiB(field)) / 1024; }

struct HourFigures {
  double bareWindowMiB = 0;     // SDL with its window, renderer and sound device, nothing drawn
  double builtMiB = 0;          // and the game set up, its scene built and started
  double firstFrameMiB = 0;     // and its first frame drawn
  double textureMiB = 0;        // the most the shown textures took at any second
  double peakMiB = 0;           // the most the process took, at any moment
  std::vector<double> minutes;  // resident at the end of each minute
  int spins = 0;
};

// Auto-spin with the ignore-race switch on, so that wins are held by themselves.
void StartAutoSpin(Game& game) {
  MainPanel* panel = game.scene.mainPanel;
  panel->ignoreRaceToggle->SetIsOn(true);
  panel->AutoButtonAction();
  Game::TopUp();
  game.scene.slotMachine->DoRoulette();
}

// An hour of auto-spin in a 1080 x 1920 window, drawn once a second, with its sound played.
HourFigures PlayAnHour() {
  constexpr int kFramesPerDraw = 60, kFramesPerMinute = 3600;
  HourFigures f;
  Sdl sdl(kDesignWidth, kDesignHeight);
  if (!sdl.renderer) return f;
  engine::Log quiet;
  auto audio = std::make_unique<frontend::AudioOutput>(quiet);
  sdl.Present();
  f.bareWindowMiB = ResidentMiB();

  Game game(DataDir("hour"));
  game.engine.screen() = {kDesignWidth, kDesignHeight, 160};
  game.Build();
  f.builtMiB = ResidentMiB();
  frontend::SceneRenderer renderer(sdl.renderer, kArt, game.engine.log());
  renderer.Draw(game.engine);
  SDL_RenderPresent(sdl.renderer);
  f.firstFrameMiB = ResidentMiB();

  StartAutoSpin(game);
  const int spinsBefore = GameProperty::Instance()->GetSpinCount();
  std::size_t textureBytes = 0;
  for (int frame = 1; frame <= kHourFrames; ++frame) {
    game.engine.Step();
    audio->Update(game.engine.scene(), game.engine.clock().unscaledTime());
    if (frame % kFramesPerDraw == 0) {
      Game::TopUp();
      renderer.Draw(game.engine);
      SDL_RenderPresent(sdl.renderer);
      textureBytes = std::max(textureBytes, DecodedTextureBytes(game.engine));
    }
    if (frame % kFramesPerMinute == 0) f.minutes.push_back(ResidentMiB());
  }
  f.spins = GameProperty::Instance()->GetSpinCount() - spinsBefore;
  f.textureMiB = static_cast<double>(textureBytes) / (1024 * 1024);
  f.peakMiB = ResidentMiB("VmHWM");
  SlotMachine::bAuto = false;
  return f;
}

// --- update: every run's seconds per iteration, while printing as usual ---

class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  RecordingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    // With --benchmark_repetitions the fastest repetition counts: others were slowed by the
    // rest of the machine, never sped up.
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      const auto [it, bNew] = seconds_.emplace(run.run_name.function_name, seconds);
      if (!bNew) it->second = std::min(it->second, seconds);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Seconds(const std::string& name) const {  // 0 when it did not run
    const auto it = seconds_.find(name);
    return it == seconds_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> seconds_;
};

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

void PrintTimes(const RecordingReporter& r, Goals& goals) {
  const double logic = r.Seconds("BM_SpinFrameLogic"), draw = r.Seconds("BM_DrawMainScreen");
  const double copy = r.Seconds("BM_FrameBufferCopy");
  const double sdl = r.Seconds("BM_SdlStart"), start = r.Seconds("BM_StartToFirstFrame");
  std::printf("\nRatios measured in this run (%ld cores):\n", sysconf(_SC_NPROCESSORS_ONLN));
  goals.Check("spinning frame's logic / 60 Hz frame", logic / kFrameBudget, 0.005);
  if (copy > 0) goals.Check("main screen drawn at 1080 x 1920 / memcpy of its frame buffer", draw / copy, 15);
  if (sdl > 0) goals.Check("start-up to the first frame / SDL's own start", start / sdl, 2);
}

void PrintHour(const HourFigures& f, Goals& goals) {
  if (f.minutes.size() < 60) return;  // SDL did not start
  std::printf("\nAn hour of auto-spin (%d spins), resident memory in MiB:\n", f.spins);
  std::printf("  bare SDL window %.1f, game built %.1f, first frame %.1f; shown textures %.1f\n", f.bareWindowMiB,
              f.builtMiB, f.firstFrameMiB, f.textureMiB);
  for (int minute : {1, 5, 15, 30, 45, 60}) std::printf("  minute %2d: %.1f\n", minute, f.minutes[minute - 1]);
  std::printf("  peak %.1f\n", f.peakMiB);
  goals.Check("peak memory / (bare window + 1.5 x shown textures)", f.peakMiB / (f.bareWindowMiB + 1.5 * f.textureMiB),
              1);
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
  if (bHour) hour = PlayAnHour();

  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  Goals goals;
  PrintTimes(reporter, goals);
  if (bHour) PrintHour(hour, goals);
  std::filesystem::remove_all(ScratchDir());
  return goals.met() ? 0 : 1;
}
