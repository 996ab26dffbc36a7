// The desktop game in its window exactly as `berrimax` runs it (the same command line, settings,
// data directory and scene), with one probe object added to the scene: a second after the
// first frame it presses the spin button, and while the reels turn it counts the frames
// presented and the CPU time of the whole process (every thread: the renderer's, the back-end
// client's). It prints one JSON line and quits. The browser build's benchmark
// (benchmarks/web/web_benchmark.mjs) compares it with the page's spinning frame.
//   window_spin_probe [--spin-seconds=S] BERRIMAX-OPTIONS...   (needs a display)
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_setup.h"
#include "app/scene_registry.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "frontend/sdl/window.h"

namespace {

constexpr const char* kSpinButton = "Canvas/MainPanel/SpinPanel/SpinButton";
constexpr double kSettleSeconds = 1.0;  // the first moments' tweens end before the press
constexpr double kRampSeconds = 0.2;    // the reels are up to speed

// A returning player's start opens on the main screen; a lost session on the login screen.
bool LoginShown(engine::Scene& scene) {
  for (engine::GameObject* object : scene.AllObjects(true))
    if (object->name() == "LoginPanel" && object->activeInHierarchy()) return true;
  return false;
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Measurement {
  double spinSeconds = 3;
  bool pressed = false;
  long framesPresented = 0;  // every frame presented since the start
  long framesAtStart = 0, framesAtEnd = 0;
  double cpuAtStart = 0, cpuAtEnd = 0;
  double wallAtStart = 0, wallAtEnd = 0;
};

class SpinProbe : public engine::Component {
  ENGINE_COMPONENT(SpinProbe)

 public:
  explicit SpinProbe(Measurement* measurement = nullptr) : m_(measurement) {}

  void Update() override {
    engine::Engine& engine = engine::Current();
    const double now = engine.clock().unscaledTime();
    if (!m_->pressed && now >= kSettleSeconds) {
      engine::GameObject* object = engine.scene().Find(kSpinButton);
      auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
      if (!button || !button->IsInteractable() || LoginShown(engine.scene())) return;  // not on the main screen yet
      m_->pressed = button->Click();
      pressedAt_ = now;
    } else if (m_->pressed && m_->wallAtStart == 0 && now >= pressedAt_ + kRampSeconds) {
      m_->framesAtStart = m_->framesPresented, m_->cpuAtStart = CpuSeconds(), m_->wallAtStart = now;
    } else if (m_->wallAtStart > 0 && now >= m_->wallAtStart + m_->spinSeconds) {
      m_->framesAtEnd = m_->framesPresented, m_->cpuAtEnd = CpuSeconds(), m_->wallAtEnd = now;
      engine.Quit();
    } else if (!m_->pressed && now > 30) {
      engine.Quit();  // never reached the main screen: the JSON says so
    }
  }

 private:
  Measurement* m_;
  double pressedAt_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Measurement measurement;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--spin-seconds=", 15) == 0)
      measurement.spinSeconds = std::max(0.5, std::atof(argv[i] + 15));
    else
      args.emplace_back(argv[i]);
  }
  const app::ParsedCommandLine parsed = app::ParseCommandLine(args);
  if (!parsed.ok || parsed.options.headless) {
    std::fprintf(stderr, "window_spin_probe: %s\n", parsed.ok ? "runs in a window only" : parsed.error.c_str());
    return 2;
  }
  const app::GameFolders folders{BERRIMAX_RESOURCES_DIR, app::ProcessEnvironment()};
  engine::Engine engine;
  std::string error;
  if (!app::SetUpEngine(engine, parsed.options, folders, &error)) {
    std::fprintf(stderr, "window_spin_probe: %s\n", error.c_str());
    return 2;
  }
  frontend::WindowOptions window;
  if (parsed.options.size) window.width = parsed.options.size->width, window.height = parsed.options.size->height;
  window.artDir = folders.resources / "art";
  window.rasterCacheDir = app::CacheDir(app::ProcessEnvironment()).value_or(std::filesystem::path());
  window.prepare = [&] {
    app::FindScene(app::kDefaultScene)->build(engine);
    engine::GameObject::CreateIn(engine.scene(), "SpinProbe")->AddComponent<SpinProbe>(&measurement);
  };
  window.onPresented = [&](SDL_Renderer*) { ++measurement.framesPresented; };
  const bool ran = frontend::RunWindow(engine, window, &error);
  app::ReleaseServices();
  if (!ran) {
    std::fprintf(stderr, "window_spin_probe: %s\n", error.c_str());
    return 3;
  }
  std::printf("{\"spun\": %s, \"frames\": %ld, \"cpuSeconds\": %.6f, \"wallSeconds\": %.6f}\n",
              measurement.wallAtEnd > 0 ? "true" : "false", measurement.framesAtEnd - measurement.framesAtStart,
              measurement.cpuAtEnd - measurement.cpuAtStart, measurement.wallAtEnd - measurement.wallAtStart);
  std::fflush(stdout);  // before any exit-time report of a sanitizer's
  return measurement.wallAtEnd > 0 ? 0 : 1;
}
