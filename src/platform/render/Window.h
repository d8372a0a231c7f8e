#pragma once

#include "platform/render/RenderBackend.h"
#include "platform/render/WindowEvent.h"
#include "platform/render/WindowPlacement.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform {

struct WindowOptions {
  std::string title = "Oreworks";
  // A picture (PNG) the desktop shows for the window in its task bar; empty or unreadable: its own.
  std::filesystem::path icon;
  // Where the window was last time; WindowPlacement decides what is kept of it.
  SavedWindow saved;
  // A fixed size, centred (tests); none: chosen for the display by WindowPlacement.
  std::optional<PixelSize> size;
  bool vsync = true;
  float contentAspect = 9.0f / 16.0f;  // the content keeps this shape, bars around it
  // Empty: the system's display. "offscreen" or "dummy" open a window without any display
  // (tests); only then is the absence of DISPLAY and WAYLAND_DISPLAY no obstacle.
  std::string videoDriver;
};

// The desktop window: an SDL window, its renderer (as a RenderBackend) and its events. F11
// toggles fullscreen inside PollEvent (and reports it). Everything else is handed to the caller
// as WindowEvent.
class Window {
 public:
  // Null with a one-line reason in error when there is no display or it cannot be opened, so
  // the program can say so and run headless instead.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  RenderBackend& Backend();
  // The next event, if any; never blocks.
  bool PollEvent(WindowEvent& event);
  // Blocks up to timeoutMs for an event: for a minimised window, so the loop does not spin.
  bool WaitEvent(WindowEvent& event, int timeoutMs);

  // The windowed place (kept while fullscreen, for going back) and the fullscreen state: what
  // the preferences remember.
  WindowPlace Place() const;
  PixelSize DrawableSize() const;
  PixelRect ContentRect() const;  // the content area in drawable pixels
  bool Fullscreen() const;
  void SetFullscreen(bool on);
  bool Minimised() const;
  std::string RendererName() const;  // e.g. "opengl", "software"
  std::string VideoDriver() const;   // e.g. "x11", "wayland", "offscreen"

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl;
};

}  // namespace platform
