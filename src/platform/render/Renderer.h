#pragma once

#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawContext.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/WorldPose.h"

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class Drawable;
class RenderOverlay;
class RenderWorld;

struct RendererOptions {
  float contentAspect = 9.0f / 16.0f;  // width / height kept on any output; 0: the whole output
  Color barColor{0, 0, 0, 1};          // around the content
};

// Counts of the last frame drawn.
struct RenderStats {
  int drawables = 0;  // live drawables collected (summed over cameras)
  int drawCalls = 0;  // batches the cameras handed to the backend
  int cameras = 0;
  // Calls the whole frame handed to the device (cameras, interface and overlays), and of them
  // the ones drawing with another texture than the call before.
  int frameDrawCalls = 0;
  int textureSwitches = 0;
  // Wall time of the present, which may wait for the display's refresh rather than work.
  double presentMs = 0;
};

// The rendering service: at the frame's render phase it draws the render world through a
// backend. Per camera (in increasing depth): PreRender, the background, every live drawable in
// order (sorting layer, order in layer, depth farther first, then enable order) clipped by its
// masks, PostRender; then the overlays; then the frame is shown. A backend that draws nothing
// costs nothing here: no collecting, no sorting, no events.
//
// It adds itself to the engine's services when made and leaves when destroyed: the engine must
// outlive it, and it must not outlive the backend, atlas and font it draws with.
class Renderer : public EngineService {
 public:
  Renderer(Engine& engine, RenderBackend& backend, RendererOptions options = {});
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void Render() override;

  void AddOverlay(RenderOverlay& overlay);
  void RemoveOverlay(RenderOverlay& overlay);

  // The next frame drawn is also written to file, content area only, before it is shown; the
  // result (empty: written) is kept in ScreenshotError().
  void RequestScreenshot(std::filesystem::path file);
  bool ScreenshotPending() const { return !screenshotFile.empty(); }
  // Off: frames are drawn only when a screenshot is asked for (an off-screen view of a fast
  // headless run draws just its last frame).
  void SetDrawEveryFrame(bool on) { drawEveryFrame = on; }
  const std::string& ScreenshotError() const { return screenshotError; }

  RenderBackend& Backend() { return backend; }
  RenderWorld& World() { return world; }
  PixelRect ContentRect() const;  // in output pixels, for the current output size
  const RenderStats& Stats() const { return stats; }

 private:
  struct Item {
    int layer;
    int order;
    float depth;
    std::uint64_t serial;
    Drawable* drawable;
    WorldPose pose;
  };
  struct MaskClip {
    PixelRect clip;
    SpriteMask::Range range;
  };
  void DrawCamera(Camera& camera, const PixelRect& content);

  Engine& engine;
  RenderBackend& backend;
  RenderWorld& world;
  RendererOptions options;
  DrawContext context;
  std::vector<Item> items;
  std::vector<MaskClip> masks;
  std::vector<Handle<Camera>> cameras;
  std::vector<RenderOverlay*> overlays;
  RenderStats stats;
  bool drawEveryFrame = true;
  std::filesystem::path screenshotFile;
  std::string screenshotError;
};

}  // namespace platform
