#pragma once

#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/SoftwareBackend.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TestWorld.h"

#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>

namespace render_test {

inline std::filesystem::path DataDir() {
  return std::filesystem::path(OREWORKS_SOURCE_DIR) / "tests/platform/render/data";
}

inline const platform::Color Red{1, 0, 0, 1};
inline const platform::Color Green{0, 1, 0, 1};
inline const platform::Color Blue{0, 0, 1, 1};
inline const platform::Color Background{0, 0, 0, 1};

// A headless world drawing into a 90 x 160 off-screen image through one camera at the origin
// with orthographic size 8: 10 pixels per world unit, the view 9 x 16 units. The test sprites
// ("square": white 1 x 1 unit, "halves": red left, blue right, 2 x 1) are loaded.
class RenderScene {
 public:
  RenderScene() : atlas(backend), renderer(world.Engine(), backend) {
    atlas.LoadFolder(DataDir() / "sprites");
    platform::RenderWorld::Of(world.Engine()).SetSprites(&atlas);
    platform::SceneObject& cameraObject = world.Engine().CreateObject("Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    camera = &cameraObject.AddComponent<platform::Camera>();
    camera->SetOrthographicSize(8);
    camera->SetBackgroundColor(Background);
  }

  platform::Engine& Engine() { return world.Engine(); }
  void Frame() { world.Step(); }

  platform::SpriteRenderer& AddSprite(const std::string& name, platform::Vector3 position,
                                      platform::Color color = {1, 1, 1, 1}, std::string sprite = "square") {
    platform::SceneObject& o = world.Engine().CreateObject(name);
    o.GetTransform().SetPosition(position);
    auto& s = o.AddComponent<platform::SpriteRenderer>();
    s.SetSprite(std::move(sprite));
    s.SetColor(color);
    return s;
  }

  // The output pixel under a world point (the point should lie inside a pixel, not on an edge).
  platform::Rgba8 At(platform::Vector2 world) const {
    const platform::Vector3 screen = camera->WorldToScreenPoint({world.x, world.y, 0});
    const int x = static_cast<int>(std::floor(screen.x));
    const int y = static_cast<int>(std::floor(static_cast<float>(camera->ScreenSize().height) - screen.y));
    platform::Rgba8 pixel{0, 0, 0, 0};
    backend.ReadPixel(x, y, pixel);
    return pixel;
  }

  testing_support::TestWorld world;
  platform::SoftwareBackend backend{{90, 160}};
  platform::SpriteAtlas atlas;
  platform::Renderer renderer;
  platform::Camera* camera = nullptr;
};

inline platform::Rgba8 Rgba(platform::Color c) { return platform::Rgba8::From(c); }

}  // namespace render_test

namespace platform {
// Readable failure messages for pixels.
inline std::ostream& operator<<(std::ostream& out, Rgba8 c) {
  return out << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
inline std::ostream& operator<<(std::ostream& out, PixelSize s) { return out << s.width << "x" << s.height; }
inline std::ostream& operator<<(std::ostream& out, PixelRect r) {
  return out << "(" << r.x << ", " << r.y << ", " << r.width << "x" << r.height << ")";
}
}  // namespace platform
