#include "platform/render/Window.h"

#include "platform/Log.h"

#include "platform/render/ContentArea.h"
#include "platform/render/SdlRenderCore.h"
#include "platform/render/SdlWindowBackend.h"

#include <SDL_image.h>
#include <fmt/std.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace platform {

struct Window::Impl {
  SDL_Window* window = nullptr;
  std::unique_ptr<SdlWindowBackend> backend;
  std::string rendererName;
  std::string videoDriver;
  float contentAspect = 9.0f / 16.0f;
  WindowRect windowed;  // the last place seen while not fullscreen

  ~Impl() {
    backend.reset();  // the renderer goes before its window
    if (window) SDL_DestroyWindow(window);
    ReleaseVideo();
  }

  // The window is SDL's only user that needs initialising: with it gone, SDL is shut down
  // entirely, which also lets go of what it set up beside video (its D-Bus connection).
  static void ReleaseVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(0) == 0) SDL_Quit();
  }

  bool IsFullscreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

  // Fullscreen and maximised sizes are the desktop's, not the player's choice of window.
  void RememberWindowed() {
    if (IsFullscreen() || (SDL_GetWindowFlags(window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) return;
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.width, &windowed.height);
    // A position asked for places the frame (title bar included), as X11's window managers take
    // it; SDL reports the inside's. Kept as the frame's, the window reopens where it was.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) == 0) {
      windowed.x -= left;
      windowed.y -= top;
    }
  }

  // Window coordinates (points) to a screen point of the content area.
  void Pointer(int x, int y, WindowEvent& event) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window, &w, &h);
    const PixelSize drawable = backend->OutputSize();
    const Vector2 output{
        static_cast<float>(x) * static_cast<float>(drawable.width) / static_cast<float>(std::max(w, 1)),
        static_cast<float>(y) * static_cast<float>(drawable.height) / static_cast<float>(std::max(h, 1))};
    const PixelRect content = ContentArea::Fit(drawable, contentAspect);
    event.position = ContentArea::OutputToScreen(content, output);
    event.inContent = ContentArea::Contains(content, event.position);
  }

  // False for events the caller does not hear about (F11 is handled here).
  bool Translate(const SDL_Event& e, WindowEvent& out) {
    out = WindowEvent{};
    using T = WindowEvent::Type;
    switch (e.type) {
      case SDL_QUIT:
        out.type = T::CloseRequested;
        return true;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
            out.type = T::FocusLost;
            return true;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.type = T::FocusGained;
            return true;
          case SDL_WINDOWEVENT_MINIMIZED:
            out.type = T::Minimised;
            return true;
          case SDL_WINDOWEVENT_RESTORED:
            out.type = T::Restored;
            return true;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            RememberWindowed();
            out.type = T::Resized;
            return true;
          case SDL_WINDOWEVENT_MOVED:
            RememberWindowed();
            out.type = T::Moved;
            return true;
          default:
            return false;
        }
      case SDL_KEYDOWN:
        if (e.key.repeat != 0) return false;
        if (e.key.keysym.sym == SDLK_F11) {
          RememberWindowed();
          SDL_SetWindowFullscreen(window, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          out.type = T::FullscreenToggled;
          return true;
        }
        if (e.key.keysym.sym == SDLK_ESCAPE) {
          out.type = T::Escape;
          return true;
        }
        if (e.key.keysym.sym >= SDLK_a && e.key.keysym.sym <= SDLK_z) {
          out.type = T::Key;
          out.letter = static_cast<char>('a' + (e.key.keysym.sym - SDLK_a));
          return true;
        }
        return false;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        out.type = e.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp;
        out.button = e.button.button;
        Pointer(e.button.x, e.button.y, out);
        return true;
      case SDL_MOUSEMOTION:
        out.type = T::PointerMove;
        Pointer(e.motion.x, e.motion.y, out);
        return true;
      case SDL_MOUSEWHEEL: {
        out.type = T::Wheel;
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        out.delta = {e.wheel.preciseX * flip, e.wheel.preciseY * flip};
        return true;
      }
      default:
        return false;
    }
  }
};

namespace {

// Every display's bounds, usable area and scale (from its dots per inch; 96 is scale 1).
std::vector<DisplayInfo> Displays() {
  std::vector<DisplayInfo> displays;
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect bounds, usable;
    if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
    if (SDL_GetDisplayUsableBounds(i, &usable) != 0) usable = bounds;
    DisplayInfo d{{bounds.x, bounds.y, bounds.w, bounds.h}, {usable.x, usable.y, usable.w, usable.h}, 1};
    float dpi = 0;
    // In quarter steps and never below 1: a display a little off 96 dpi is not a reason to shrink.
    if (SDL_GetDisplayDPI(i, &dpi, nullptr, nullptr) == 0 && std::isfinite(dpi) && dpi > 0)
      d.scale = std::clamp(std::round(dpi / 96.0f * 4.0f) / 4.0f, 1.0f, 4.0f);
    displays.push_back(d);
  }
  return displays;
}

}  // namespace

Window::Window(std::unique_ptr<Impl> i) : impl(std::move(i)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  error.clear();
  const bool ownDriver = !options.videoDriver.empty() || std::getenv("SDL_VIDEODRIVER") != nullptr;
  if (!ownDriver && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
  if (!options.videoDriver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, options.videoDriver.c_str());
  const int initResult = SDL_InitSubSystem(SDL_INIT_VIDEO);
  // The hint is global: later windows must not inherit a test's driver.
  if (!options.videoDriver.empty()) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (initResult != 0) {
    error = std::string("cannot open the display: ") + SDL_GetError();
    Impl::ReleaseVideo();
    return nullptr;
  }
  // SDL falls back to its invisible drivers when the display does not answer; unasked for,
  // that would be a window nobody sees.
  const char* chosen = SDL_GetCurrentVideoDriver();
  const std::string driver = chosen ? chosen : "";
  const bool invisible = driver == "offscreen" || driver == "dummy";
  if (!ownDriver && invisible) {
    Impl::ReleaseVideo();
    const char* display = std::getenv("DISPLAY");
    error = std::string("cannot open the display") + (display ? std::string(" ") + display : std::string()) +
            ": no video device answers";
    return nullptr;
  }

  auto impl = std::make_unique<Impl>();
  impl->contentAspect = options.contentAspect;
  impl->videoDriver = driver;
  const std::vector<DisplayInfo> displays = Displays();
  WindowPlace place = WindowPlacement::Choose(displays, options.saved);
  int x = place.rect.x, y = place.rect.y;
  if (options.size || displays.empty()) {
    x = y = SDL_WINDOWPOS_CENTERED;
    if (options.size) place.rect = {0, 0, options.size->width, options.size->height};
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (place.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  impl->window = SDL_CreateWindow(options.title.c_str(), x, y, std::max(place.rect.width, 1),
                                  std::max(place.rect.height, 1), flags);
  if (!impl->window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;  // Impl's destructor releases the video subsystem
  }
  SDL_SetWindowMinimumSize(impl->window, WindowPlacement::Smallest.width, WindowPlacement::Smallest.height);
  if (!options.icon.empty()) {
    if (SDL_Surface* icon = IMG_Load(options.icon.c_str())) {
      SDL_SetWindowIcon(impl->window, icon);
      SDL_FreeSurface(icon);
    } else {
      Log::Warning("window: no icon from {}: {}", options.icon, IMG_GetError());
    }
  }
  impl->windowed = place.rect;
  impl->RememberWindowed();
  // An invisible window gains nothing from a graphics driver, which would only be loaded to fail.
  SDL_Renderer* renderer =
      invisible ? nullptr
                : SDL_CreateRenderer(impl->window, -1,
                                     SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
  if (!renderer) renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    error = std::string("cannot draw into the window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name) impl->rendererName = info.name;
  impl->backend = std::make_unique<SdlWindowBackend>(std::make_unique<SdlRenderCore>(renderer));
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

RenderBackend& Window::Backend() { return *impl->backend; }

bool Window::PollEvent(WindowEvent& event) {
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (impl->Translate(e, event)) return true;
  return false;
}

bool Window::WaitEvent(WindowEvent& event, int timeoutMs) {
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, timeoutMs) && impl->Translate(e, event)) return true;
  return PollEvent(event);
}

WindowPlace Window::Place() const { return {impl->windowed, impl->IsFullscreen()}; }
PixelSize Window::DrawableSize() const { return impl->backend->OutputSize(); }
PixelRect Window::ContentRect() const { return ContentArea::Fit(DrawableSize(), impl->contentAspect); }
bool Window::Fullscreen() const { return impl->IsFullscreen(); }
void Window::SetFullscreen(bool on) {
  impl->RememberWindowed();
  SDL_SetWindowFullscreen(impl->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}
bool Window::Minimised() const { return (SDL_GetWindowFlags(impl->window) & SDL_WINDOW_MINIMIZED) != 0; }
std::string Window::RendererName() const { return impl->rendererName; }
std::string Window::VideoDriver() const { return impl->videoDriver; }

}  // namespace platform
