// The window without a real display: the clear refusal, and SDL's offscreen driver.
#include "platform/render/Window.h"

#include "support/Sanitizers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#if OREWORKS_ASAN
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {
namespace {

// SDL's video drivers (their graphics libraries) and its D-Bus connection keep allocations for
// the life of the process; under the leak checker they are not this code's to answer for.
struct LibraryAllocations {
#if OREWORKS_ASAN
  LibraryAllocations() { __lsan_disable(); }
  ~LibraryAllocations() { __lsan_enable(); }
#endif
};

// Sets or clears an environment variable for the life of the guard.
class EnvGuard {
 public:
  EnvGuard(const char* name, const char* value) : name(name) {
    if (const char* old = std::getenv(name)) previous = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvGuard() {
    if (previous)
      ::setenv(name, previous->c_str(), 1);
    else
      ::unsetenv(name);
  }

 private:
  const char* name;
  std::optional<std::string> previous;
};

TEST(RenderWindow, WithoutADisplayOpeningIsAnErrorNotACrash) {
  EnvGuard display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr), driver("SDL_VIDEODRIVER", nullptr);
  std::string error;
  EXPECT_EQ(Window::Open({}, error), nullptr);
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
}

TEST(RenderWindow, AnUnreachableDisplayIsAnErrorNotACrash) {
  EnvGuard display("DISPLAY", ":4711"), wayland("WAYLAND_DISPLAY", nullptr), driver("SDL_VIDEODRIVER", nullptr);
  [[maybe_unused]] LibraryAllocations ignored;
  std::string error;
  EXPECT_EQ(Window::Open({}, error), nullptr);
  EXPECT_NE(error.find("cannot open the display"), std::string::npos) << error;
}

TEST(RenderWindow, OffscreenDriverOpensAWindowWithAContentArea) {
  WindowOptions options;
  options.videoDriver = "offscreen";
  options.vsync = false;
  options.size = PixelSize{540, 960};
  [[maybe_unused]] LibraryAllocations ignored;
  std::string error;
  auto window = Window::Open(options, error);
  ASSERT_NE(window, nullptr) << error;
  EXPECT_EQ(window->DrawableSize(), (PixelSize{540, 960}));
  EXPECT_EQ(window->ContentRect(), (PixelRect{0, 0, 540, 960}));
  RenderBackend& backend = window->Backend();
  backend.BeginFrame({1, 0, 0, 1});
  Rgba8 p;
  ASSERT_TRUE(backend.ReadPixel(10, 10, p));
  EXPECT_EQ(p, (Rgba8{255, 0, 0, 255}));
  backend.EndFrame();
  WindowEvent event;
  while (window->PollEvent(event)) {
  }
  window.reset();

  // The driver asked for is not left behind for the next window.
  EnvGuard display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr), driver("SDL_VIDEODRIVER", nullptr);
  EXPECT_EQ(Window::Open({}, error), nullptr);
}

}  // namespace
}  // namespace platform
