/*
 * Draws one frame per Render call, from the render world through the backend. The cameras are
 * copied and sorted by depth; for each, DrawCamera paints the background, collects and sorts the
 * drawables, turns the masks into pixel clips and draws the items through the shared context.
 * Overlays follow, then a requested screenshot, then the present. The item, mask and camera lists
 * are members only to reuse their memory; each is cleared before it is refilled.
 */
#include "platform/render/Renderer.h"

#include "platform/SceneObject.h"
#include "platform/render/ContentArea.h"
#include "platform/render/Drawable.h"
#include "platform/render/Font.h"
#include "platform/render/RenderOverlay.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TexturePages.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace platform {

namespace {

// Clamping to zero keeps rectangles that do not meet from getting a negative size: x 0 width 100
// against x 120 width 50 gives x0 120, x1 100 and so width 0.
PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

// The context is built from world, and members are initialised in the order they are declared, so
// world must stay declared before context.
Renderer::Renderer(Engine& e, RenderBackend& b, RendererOptions o)
    : engine(e), backend(b), world(RenderWorld::Of(e)), options(o), context(b, world) {
  // Sets the size already here, so that a camera asking for its aspect before the first frame gets
  // this output's and not the default.
  const PixelRect content = ContentRect();
  world.SetScreenSize({content.width, content.height});
  engine.AddService(*this);
}

Renderer::~Renderer() { engine.RemoveService(*this); }

PixelRect Renderer::ContentRect() const { return ContentArea::Fit(backend.OutputSize(), options.contentAspect); }

void Renderer::AddOverlay(RenderOverlay& overlay) {
  if (std::find(overlays.begin(), overlays.end(), &overlay) == overlays.end()) overlays.push_back(&overlay);
}

void Renderer::RemoveOverlay(RenderOverlay& overlay) { std::erase(overlays, &overlay); }

void Renderer::RequestScreenshot(std::filesystem::path file) {
  // A second request before the next drawn frame replaces the first.
  screenshotFile = std::move(file);
  screenshotError.clear();
}

void Renderer::Render() {
  // Reset before the early return, so a skipped frame reports zeros and not the figures of an
  // older one.
  stats = {};
  if (!backend.Draws() || (!drawEveryFrame && screenshotFile.empty())) return;
  const PixelRect content = ContentRect();
  world.SetScreenSize({content.width, content.height});
  backend.Pages().BeginFrame();
  backend.BeginFrame(options.barColor);
  context.ResetDrawCalls();
  const RenderBackend::DrawCounts before = backend.Counts();

  // Handles: a PreRender or PostRender handler may switch off or destroy any camera.
  cameras.clear();
  for (Camera* c : world.Cameras()) cameras.emplace_back(c);
  // The strict comparison leaves cameras of equal depth in the order they were enabled.
  for (std::size_t i = 1; i < cameras.size(); ++i)  // few cameras: an insertion sort keeps ties in order
    for (std::size_t k = i; k > 0 && cameras[k]->Depth() < cameras[k - 1]->Depth(); --k)
      std::swap(cameras[k], cameras[k - 1]);
  for (const Handle<Camera>& handle : cameras) {
    Camera* camera = handle.Get();
    if (!camera || !camera->IsActiveAndEnabled()) continue;
    camera->PreRender().Raise();
    // Asked again because the PreRender handlers may just have disabled or destroyed this very
    // camera.
    if (!handle || !camera->IsActiveAndEnabled()) continue;
    DrawCamera(*camera, content);
    ++stats.cameras;
    if (handle) camera->PostRender().Raise();
  }

  backend.SetClip(&content);
  // By index, with the size read on each pass: an overlay that adds another while drawing may
  // reallocate the vector, which would invalidate iterators.
  for (std::size_t i = 0; i < overlays.size(); ++i) overlays[i]->DrawOverlay(backend, content);
  backend.SetClip(nullptr);
  const RenderBackend::DrawCounts after = backend.Counts();
  // The backend's counts run on from its creation, so the frame's share is the difference between
  // the two readings.
  stats.frameDrawCalls = static_cast<int>(after.calls - before.calls);
  stats.textureSwitches = static_cast<int>(after.textureSwitches - before.textureSwitches);
  if (!screenshotFile.empty()) {
    // Has to come before EndFrame, since a window's back buffer is not guaranteed to keep its
    // pixels after the present.
    screenshotError = backend.SavePng(screenshotFile, &content);
    screenshotFile.clear();
  }
  const auto presentStart = std::chrono::steady_clock::now();
  backend.EndFrame();
  backend.Pages().EndFrame();
  stats.presentMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - presentStart).count();
  if (Font* font = world.TextFont()) font->EndFrame();
  stats.drawCalls = context.DrawCalls();
}

void Renderer::DrawCamera(Camera& camera, const PixelRect& content) {
  context.Begin(camera, content);

  const DrawContext::Space bg = context.Reserve(0, 4, 6);
  const Rgba8 bgColor = Rgba8::From(camera.BackgroundColor());
  const auto x0 = static_cast<float>(content.x), y0 = static_cast<float>(content.y);
  const auto x1 = static_cast<float>(content.x + content.width), y1 = static_cast<float>(content.y + content.height);
  bg.vertices[0] = {x0, y0, bgColor, 0, 0};
  bg.vertices[1] = {x1, y0, bgColor, 0, 0};
  bg.vertices[2] = {x1, y1, bgColor, 0, 0};
  bg.vertices[3] = {x0, y1, bgColor, 0, 0};
  const int quad[6] = {0, 1, 2, 0, 2, 3};
  // Indices count from the start of the batch, so the quad's are shifted by the first reserved
  // vertex: with first 8 the triangles are 8, 9, 10 and 8, 10, 11.
  for (int k = 0; k < 6; ++k) bg.indices[k] = bg.first + quad[k];

  const SortingLayers& layers = world.Layers();
  items.clear();
  for (Drawable* d : world.Drawables()) {
    const WorldPose pose = WorldPose::Of(d->Object().GetTransform());
    const float depth = std::isfinite(pose.position.z) ? pose.position.z : 0.0f;  // NaN would break the sort
    items.push_back({d->SortingLayerIndex(layers), d->OrderInLayer(), depth, d->Serial(), d, pose});
  }
  // The registry is unordered and std::sort is not stable, so the serial, unique for each
  // registration, is what keeps equal items from changing places between frames.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;  // farther first
    return a.serial < b.serial;
  });
  stats.drawables += static_cast<int>(items.size());

  masks.clear();
  for (SpriteMask* m : world.Masks()) {
    const Rect r = m->WorldRect();
    // World y points up and output y down, so the top-left pixel corner comes from yMax and the
    // bottom-right one from yMin.
    const Vector2 topLeft = context.ToOutput({r.xMin, r.yMax, 0});
    const Vector2 bottomRight = context.ToOutput({r.xMax, r.yMin, 0});
    const int left = static_cast<int>(std::lround(topLeft.x)), top = static_cast<int>(std::lround(topLeft.y));
    // The size is the difference of rounded edges, so masks that share an edge also share its
    // pixel, with no gap or overlap. Edges at 10.4 and 20.6 give left 10 and width 21 - 10 = 11,
    // where rounding the width 10.2 alone would give 10.
    const PixelRect pixels{left, top, static_cast<int>(std::lround(bottomRight.x)) - left,
                           static_cast<int>(std::lround(bottomRight.y)) - top};
    masks.push_back({Intersect(pixels, content), m->ResolveRange(layers)});
  }

  for (Item& item : items) {
    if (!item.drawable->VisibleInsideMask()) {
      context.SetClip(nullptr);
      item.drawable->Draw(context, item.pose);
      continue;
    }
    // Inside the union of the masks that cover it: drawn once per mask (masks of adjacent
    // screens do not overlap).
    for (const MaskClip& mask : masks) {
      if (mask.clip.width <= 0 || mask.clip.height <= 0 || !mask.range.Covers(item.layer, item.order)) continue;
      context.SetClip(&mask.clip);
      item.drawable->Draw(context, item.pose);
    }
  }
  context.End();
}

}  // namespace platform
