#include "frontend/sdl/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

#include "engine/core/compat/joining_thread.h"
#include "frontend/sdl/audio_output.h"
#include "frontend/sdl/frame_driver.h"
#include "frontend/sdl/raster_cache.h"
#include "frontend/sdl/renderer_choice.h"
#include "frontend/sdl/scene_renderer.h"
#include "frontend/sdl/text_entry.h"
#include "frontend/view/frame_signature.h"
#include "frontend/view/hit_test.h"
#include "frontend/view/pointer_router.h"

namespace frontend {

namespace {

// A variable that is set but empty counts as not set.
bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// Everything the loop needs while the window is open.
class WindowLoop {
 public:
  WindowLoop(engine::Engine& engine, SDL_Window* window, SDL_Renderer* renderer, const WindowOptions& options,
             std::unique_ptr<DisplayRecheck> recheck)
      : engine_(engine),
        window_(window),
        renderer_(renderer),
        scene_(renderer, options.artDir, engine.log(), options.rasterCacheDir),
        onPresented_(options.onPresented),
        recheck_(std::move(recheck)) {}

  // The first frame; then Tick once a frame (seconds until the next step is due, negative when
  // the game is over); then Finish.
  void Begin();
  double Tick();
  void Finish();

 private:
  void Present();
  void Handle(const SDL_Event& e);
  void HandleKey(const SDL_KeyboardEvent& key);
  void Pointer(bool down, engine::Vec2 pixels);
  void FollowFocus();
  void UpdateScreen();
  void StartRecheckWhenDue(Uint64 now);
  engine::Vec2 WindowToPixels(float x, float y) const;

  engine::Engine& engine_;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SceneRenderer scene_;
  std::optional<AudioOutput> audio_;  // opened once the first frame is up
  std::function<void(SDL_Renderer*)> onPresented_;
  std::unique_ptr<DisplayRecheck> recheck_;  // started a while after the first frame
  Uint64 firstFrameAt_ = 0;
  PointerRouter router_;
  TextEntry textEntry_;
  SDL_FingerID finger_ = -1;  // the touch that acts as the pointer
  bool closed_ = false;
  bool exposed_ = true;                 // the window must be drawn again whatever it shows
  std::optional<std::uint64_t> shown_;  // the signature of the frame on screen
  double frequency_ = 1;                // of the performance counter
  Uint64 last_ = 0;                     // when the last tick looked at the clock
  double behind_ = 0;                   // real seconds not yet stepped
};

// Takes the size of the renderer's output, not of the window, as the two differ on high-density
// screens. Neither side goes below 1, and the old dpi stays when the display reports none.
void WindowLoop::UpdateScreen() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  engine::Screen& screen = engine_.screen();
  screen.width = std::max(w, 1);
  screen.height = std::max(h, 1);
  float dpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &dpi, nullptr, nullptr) == 0 && dpi > 0) screen.dpi = dpi;
}

// Window coordinates are in points; on a high-density screen the drawing has more pixels.
engine::Vec2 WindowLoop::WindowToPixels(float x, float y) const {
  // In a window 800 wide with 1600 pixels of output, x = 100 becomes 200.
  int w = 1, h = 1;
  SDL_GetWindowSize(window_, &w, &h);
  const engine::Screen& screen = engine_.screen();
  return {x * static_cast<float>(screen.width) / static_cast<float>(std::max(w, 1)),
          y * static_cast<float>(screen.height) / static_cast<float>(std::max(h, 1))};
}

// Records the position and button state, then tells the router which object lies under the
// pointer. The hit may be null, and is passed on so that a press or release over nothing is
// reported too.
void WindowLoop::Pointer(bool down, engine::Vec2 pixels) {
  engine::Input& input = engine_.input();
  input.pointerPosition = pixels;
  input.pointerHeld = down;
  const engine::Screen& screen = engine_.screen();
  engine::GameObject* hit = HitTest(engine_.scene(), MakeView(engine_.scene(), screen.width, screen.height), pixels);
  if (down)
    router_.Press(hit);
  else
    router_.Release(hit);
}

void WindowLoop::FollowFocus() { textEntry_.Follow(router_.Focused(engine_.scene())); }

void WindowLoop::HandleKey(const SDL_KeyboardEvent& key) {
  engine::Input& input = engine_.input();
  engine::InputField* field = router_.Focused(engine_.scene());
  switch (key.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      if (!key.repeat) input.PressKey(engine::Key::Escape);
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (key.repeat) break;
      input.PressKey(engine::Key::Return);
      if (field) field->Submit();
      break;
    case SDLK_BACKSPACE:
      input.PressKey(engine::Key::Backspace);
      if (field) field->Backspace();
      break;
    case SDLK_a:
      if (field && (key.keysym.mod & KMOD_CTRL)) field->SelectAll();
      break;
    case SDLK_SPACE:
      input.PressKey(engine::Key::Space);
      break;
    default:
      break;
  }
}

void WindowLoop::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreen();
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) exposed_ = true;
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine_.Pause(true);
      if (e.window.event == SDL_WINDOWEVENT_RESTORED) engine_.Pause(false);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        Pointer(e.type == SDL_MOUSEBUTTONDOWN,
                WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        engine_.input().pointerPosition =
            WindowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
      const bool down = e.type == SDL_FINGERDOWN;
      if (down && finger_ != -1) break;  // one pointer: later fingers are ignored
      if (!down && e.tfinger.fingerId != finger_) break;
      finger_ = down ? e.tfinger.fingerId : -1;
      const engine::Screen& s = engine_.screen();
      Pointer(down, {e.tfinger.x * static_cast<float>(s.width), e.tfinger.y * static_cast<float>(s.height)});
      break;
    }
    case SDL_KEYDOWN:
      HandleKey(e.key);
      break;
    case SDL_TEXTINPUT:
      engine_.input().typedText += e.text.text;
      if (engine::InputField* field = router_.Focused(engine_.scene())) {
        field->Type(e.text.text);
        router_.NoteTyping();
      }
      break;
    default:
      break;
  }
}

// Draws and presents the frame, unless the one on screen already shows the same.
void WindowLoop::Present() {
  const FrameLook frame = LookOfFrame(engine_);
  const std::uint64_t signature = frame.signature;
  if (!exposed_ && shown_ == signature) return;
  scene_.Draw(frame);
  SDL_RenderPresent(renderer_);
  if (!shown_) engine_.log().Info("first frame shown");
  shown_ = signature;
  exposed_ = false;
  if (onPresented_) onPresented_(renderer_);
  scene_.WriteCache();
}

void WindowLoop::Begin() {
  UpdateScreen();
  SDL_StopTextInput();
  // The first frame shows the scene as its first step leaves it: started, with its numbers.
  engine_.Step();
  Present();
  audio_.emplace(engine_.log());  // the sound device opens after the first frame is up
  frequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
  last_ = firstFrameAt_ = SDL_GetPerformanceCounter();
}

// The display's background check loads OpenGL in a process of its own; it waits until the
// first moments after the first frame are over, so that it never competes with them.
void WindowLoop::StartRecheckWhenDue(Uint64 now) {
  constexpr double kRecheckDelaySeconds = 2;
  if (!recheck_->planned() || static_cast<double>(now - firstFrameAt_) / frequency_ < kRecheckDelaySeconds) return;
  recheck_->Start();
}

double WindowLoop::Tick() {
  textEntry_.TakeTyped();
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
  if (closed_ || engine_.quitting()) return -1;

  const Uint64 now = SDL_GetPerformanceCounter();
  StartRecheckWhenDue(now);
  // After a stall (a dragged window, a debugger) the game goes on instead of racing to catch up.
  behind_ = std::min(behind_ + static_cast<double>(now - last_) / frequency_, 0.25);
  last_ = now;
  if (behind_ < engine::Clock::kFrameSeconds) return engine::Clock::kFrameSeconds - behind_;
  while (behind_ >= engine::Clock::kFrameSeconds && !engine_.quitting()) {
    engine_.Step();
    behind_ -= engine::Clock::kFrameSeconds;
  }
  FollowFocus();
  audio_->Update(engine_.scene(), engine_.clock().unscaledTime());
  Present();
  ++engine_.application().framesDrawn;
  return engine::Clock::kFrameSeconds - behind_;
}

void WindowLoop::Finish() {
  if (!engine_.quitting()) engine_.Quit();
}

}  // namespace

// Judges by environment variables alone, without starting SDL. A named driver other than the two
// windowless ones is accepted even when no display variable is set.
bool DisplayAvailable(std::string* reason) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) {
    *reason = std::string("SDL_VIDEODRIVER=") + driver + " shows no window";
    return false;
  }
  if (!Set("SDL_VIDEODRIVER") && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
    *reason = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    return false;
  }
  return true;
}

bool RunWindow(engine::Engine& engine, const WindowOptions& options, std::string* error) {
  // Touches are handled as touches; SDL must not also turn them into mouse clicks.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // In a browser page the game hears the keys typed on its canvas, not those typed into the
  // page's own inputs (the nickname's hidden input hands its text over by itself).
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  // Joined on every way out, before the engine is touched. The art the last start's first frame
  // read is asked for first, so that a cold start reads it from disk while SDL starts.
  engine::compat::JoiningThread preparing([&options] {
    RasterCache::Prefetch(options.rasterCacheDir);
    if (options.prepare) options.prepare();
  });
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    *error = std::string("cannot reach the display: ") + SDL_GetError();
    return false;
  }
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = nullptr;
  auto recheck = std::make_unique<DisplayRecheck>();
  if (window) {
    std::string note;
    renderer = CreateWindowRenderer(window, options.rasterCacheDir, *recheck, &note);
    if (!note.empty()) engine.log().Info(note);
  }
  if (!renderer) {
    *error = std::string("cannot open a window: ") + SDL_GetError();
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return false;
  }
  if (preparing.joinable()) preparing.join();
  engine.application().setClipboardText = [](const std::string& text) {
    return SDL_SetClipboardText(text.c_str()) == 0;
  };
  // In the browser the frames go on after this returns, so the loop outlives this call.
  auto* loop = new WindowLoop(engine, window, renderer, options, std::move(recheck));
  loop->Begin();
  DriveFrames([loop] { return loop->Tick(); },
              [loop, &engine, window, renderer] {
                loop->Finish();
                delete loop;
                engine.application().setClipboardText = nullptr;
                SDL_DestroyRenderer(renderer);
                SDL_DestroyWindow(window);
                SDL_Quit();
              });
  return true;
}

}  // namespace frontend
