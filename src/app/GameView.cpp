#include "app/GameView.h"

#include "app/Paths.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/Font.h"
#include "platform/render/NullBackend.h"
#include "platform/render/RenderError.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/SoftwareBackend.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Window.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace app {
namespace {

// The content's size when nothing decides it: a 540 x 960 window.
constexpr platform::PixelSize DefaultContent{540, 960};
// Sprites are drawn at 100 pixels per world unit and the screen is 16 units tall.
constexpr float SpritePixelsFullHeight = 1600;

}  // namespace

GameView::GameView(platform::Engine& e, bool wantWindow, bool wantScreenshot, const platform::SavedWindow& savedWindow,
                   const std::filesystem::path& icon, std::string& note)
    : engine(e) {
  if (wantWindow) {
    std::string why;
    platform::WindowOptions options;
    options.saved = savedWindow;
    options.icon = icon;
    window = platform::Window::Open(options, why);
    if (window) {
      kind = Kind::Window;
      backend = &window->Backend();
    } else {
      // The window already says what is missing ("no display (...)", "cannot open the display: ...").
      note = why + "; running headless";
    }
  }
  if (!backend) {
    if (wantScreenshot) {
      ownBackend = std::make_unique<platform::SoftwareBackend>(DefaultContent);
      kind = Kind::Offscreen;
    } else {
      ownBackend = std::make_unique<platform::NullBackend>(DefaultContent);
      kind = Kind::None;
    }
    backend = ownBackend.get();
  }
  renderer = std::make_unique<platform::Renderer>(engine, *backend);
  // The interface is drawn over the world in the same frame.
  renderer->AddOverlay(platform::ui::UiSystem::Of(engine));
  if (kind == Kind::Offscreen) renderer->SetDrawEveryFrame(false);
}

GameView::~GameView() {
  // The renderer draws with the font and sprites, which hold textures of the backend.
  renderer->RemoveOverlay(platform::ui::UiSystem::Of(engine));
  renderer.reset();
  platform::RenderWorld::Of(engine).SetTextFont(nullptr);
  platform::RenderWorld::Of(engine).SetSprites(nullptr);
  font.reset();
  sprites.reset();
  ownBackend.reset();
  window.reset();
}

void GameView::LoadSprites(const std::filesystem::path& assets) {
  platform::SpriteAtlasOptions options;
  if (kind == Kind::None) {
    // Nothing is drawn: the files are still read and checked, at a token resolution.
    options.rasterScale = 0.05f;
  } else {
    const float contentHeight = static_cast<float>(renderer->ContentRect().height);
    options.rasterScale = std::clamp(contentHeight / SpritePixelsFullHeight, 0.25f, 2.0f);
  }
  sprites = std::make_unique<platform::SpriteAtlas>(*backend, options);
  sprites->LoadFolder(assets / "sprites");
  platform::RenderWorld::Of(engine).SetSprites(sprites.get());
}

void GameView::OpenFont(const std::filesystem::path& assets, const std::string& designerFont) {
  if (kind == Kind::None) return;
  platform::FontOptions options;
  // Whatever font draws the texts, a character it lacks (a player's name, a host's text) comes
  // from the system font.
  options.systemFallback = true;
  if (!designerFont.empty()) {
    options.path = assets / designerFont;
  } else if (auto subset = Paths::FindTextFont(Paths::Executable(nullptr), assets)) {
    options.path = *subset;
  } else {
    platform::Log::Info("font: no {} beside the program or its assets; the whole system font draws the texts",
                        Paths::TextFontFileName);
  }
  try {
    font = platform::Font::Open(*backend, options);
  } catch (const platform::RenderError& e) {
    // The build's own file, not the designer's: a damaged one costs memory, not the game.
    if (!designerFont.empty() || options.path.empty()) throw;
    platform::Log::Warning("{}; the whole system font draws the texts", e.what());
    font = platform::Font::Open(*backend);
  }
  platform::RenderWorld::Of(engine).SetTextFont(font.get());
  platform::Log::Info("font: {} ({})", font->Source().family, font->Source().file.string());
}

}  // namespace app
