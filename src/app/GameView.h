#pragma once

#include "platform/render/WindowPlacement.h"

#include <filesystem>
#include <memory>
#include <string>

namespace platform {
class Engine;
class Font;
class RenderBackend;
class Renderer;
class SpriteAtlas;
class Window;
}  // namespace platform

namespace app {

// How the game is shown: in a window, off screen (for a headless screenshot), or not at all.
// Owns the backend, sprites, font and renderer, and takes them down in the right order.
class GameView {
 public:
  enum class Kind { Window, Offscreen, None };

  // Opens a window (where it was last time, as far as the displays allow) when one is wanted
  // and a display answers; otherwise says why in `note` and falls back to off screen (a
  // screenshot is wanted) or nothing.
  GameView(platform::Engine& engine, bool wantWindow, bool wantScreenshot, const platform::SavedWindow& savedWindow,
           const std::filesystem::path& icon, std::string& note);
  ~GameView();
  GameView(const GameView&) = delete;
  GameView& operator=(const GameView&) = delete;

  // Rasterises every sprite under <assets>/sprites. Throws platform::RenderError (bad designer
  // data) naming the file.
  void LoadSprites(const std::filesystem::path& assets);
  // Opens the designer's font (a path relative to assets) or, when none is given, the system
  // font. Nothing to do when nothing is drawn. Throws platform::RenderError naming the file.
  void OpenFont(const std::filesystem::path& assets, const std::string& designerFont);

  Kind GetKind() const { return kind; }
  platform::Window* GetWindow() { return window.get(); }
  // The off-screen view draws only when a screenshot is asked for, not every frame.
  platform::Renderer& GetRenderer() { return *renderer; }

 private:
  platform::Engine& engine;
  Kind kind = Kind::None;
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<platform::RenderBackend> ownBackend;
  platform::RenderBackend* backend = nullptr;
  std::unique_ptr<platform::SpriteAtlas> sprites;
  std::unique_ptr<platform::Font> font;
  std::unique_ptr<platform::Renderer> renderer;
};

}  // namespace app
