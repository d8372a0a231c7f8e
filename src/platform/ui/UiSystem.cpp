#include "platform/ui/UiSystem.h"

#include "platform/SceneObject.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

#include <algorithm>

namespace platform::ui {

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
  const Rect r{std::max(a.xMin, b.xMin), std::max(a.yMin, b.yMin), std::min(a.xMax, b.xMax), std::min(a.yMax, b.yMax)};
  return {r.xMin, r.yMin, std::max(r.xMin, r.xMax), std::max(r.yMin, r.yMax)};
}

// Where a transform's parent puts its children on the screen.
Affine2 WorldOf(const SceneObject* object) {
  Affine2 m;
  for (const SceneObject* o = object; o; o = o->Parent()) m = Affine2::Local(o->GetTransform()) * m;
  return m;
}

bool NestedInCanvas(const Canvas& canvas) {
  for (const SceneObject* o = canvas.Object().Parent(); o; o = o->Parent())
    if (const Canvas* c = o->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) return true;
  return false;
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

UiSystem& UiSystem::Of(Engine& e) {
  UiSystem& system = e.State<UiSystem>();
  if (!system.engine) system.Bind(e);
  return system;
}

UiSystem::UiSystem() = default;

UiSystem::~UiSystem() {
  if (engine) engine->RemoveService(*this);
}

void UiSystem::Bind(Engine& e) {
  engine = &e;
  e.AddService(*this);
}

Vector2 UiSystem::ContentSize() const {
  if (contentSize) return *contentSize;
  const PixelSize s = RenderWorld::Of(*engine).ScreenSize();
  return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

void UiSystem::Add(Canvas& canvas) {
  if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end()) canvases.push_back(&canvas);
}

void UiSystem::Remove(Canvas& canvas) { std::erase(canvases, &canvas); }

void UiSystem::Layout() {
  items.clear();
  clips.clear();
  stats.canvases = 0;
  // Few canvases: an insertion sort keeps ties in enable order without allocating.
  for (std::size_t i = 1; i < canvases.size(); ++i)
    for (std::size_t k = i; k > 0; --k) {
      const Canvas& a = *canvases[k - 1];
      const Canvas& b = *canvases[k];
      if (a.SortOrder() < b.SortOrder() || (a.SortOrder() == b.SortOrder() && a.serial < b.serial)) break;
      std::swap(canvases[k], canvases[k - 1]);
    }
  for (Canvas* canvas : canvases) {
    if (NestedInCanvas(*canvas)) continue;
    LayoutCanvas(*canvas);
    ++stats.canvases;
  }
  stats.graphics = static_cast<int>(items.size());
}

void UiSystem::LayoutCanvas(Canvas& canvas) {
  canvas.Drive();
  SceneObject& root = canvas.Object();
  if (!root.ActiveInHierarchy()) return;
  const float scale = canvas.ScaleFactor();
  State s{};
  s.toScreen = WorldOf(root.Parent()) * Affine2::Local(root.GetTransform());
  s.rect = canvas.LocalRect();
  s.alpha = 1;
  s.blocks = true;
  s.interactable = true;
  s.clip = -1;
  s.canvasScale = scale;
  Visit(root, s);
}

void UiSystem::Walk(SceneObject& object, const State& parent) {
  if (!object.ActiveInHierarchy()) return;
  State s = parent;
  s.toScreen = parent.toScreen * Affine2::Local(object.GetTransform());
  RectTransform* rt = RectTransform::Of(object);
  if (rt) {
    rt->Sync(parent.rect);
    s.rect = rt->RectIn(parent.rect);
  } else {
    s.rect = {};  // not an interface object: its children hang from a point
  }
  if (rt) Visit(object, s);
  else
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Walk(object.Child(i), s);
}

void UiSystem::Visit(SceneObject& object, State& s) {
  RectTransform& rt = *RectTransform::Of(object);
  if (CanvasGroup* g = rt.group) {
    s.alpha *= g->Alpha();
    s.blocks = s.blocks && g->BlocksRaycasts();
    s.interactable = s.interactable && g->Interactable();
  }
  if (Selectable* selectable = rt.selectable) selectable->ApplyTint(s.interactable);
  if (Graphic* g = rt.graphic; g && g->IsActiveAndEnabled())
    items.push_back({g, s.toScreen, s.rect, s.toScreen.Bounds(s.rect), s.alpha, s.clip, s.canvasScale,
                     g->RaycastTarget() && s.blocks});
  if (rt.mask) {
    Rect bounds = s.toScreen.Bounds(s.rect);
    if (s.clip >= 0) bounds = Intersect(bounds, clips[static_cast<std::size_t>(s.clip)]);
    clips.push_back(bounds);
    s.clip = static_cast<int>(clips.size()) - 1;
  }
  if (rt.layout) rt.layout->Arrange(s.rect);
  for (std::size_t i = 0; i < object.ChildCount(); ++i) Walk(object.Child(i), s);
}

bool UiSystem::Hits(const Item& item, Vector2 p) const {
  if (item.clip >= 0 && !clips[static_cast<std::size_t>(item.clip)].Contains(p)) return false;
  if (!item.bounds.Contains(p)) return false;
  Affine2 inverse;
  if (!item.toScreen.Invert(inverse)) return false;
  return item.rect.Contains(inverse.Apply(p));
}

Graphic* UiSystem::Raycast(Vector2 screen) {
  Layout();
  for (std::size_t i = items.size(); i-- > 0;)
    if (items[i].raycast && Hits(items[i], screen)) return items[i].graphic;
  return nullptr;
}

void UiSystem::PumpInput() {
  if (events.Pending() > 0)
    events.Dispatch();  // each report lays the interface out afresh
  else if (!drawnSinceInput)
    Layout();  // headless: nobody drew, so the layout is done here
  drawnSinceInput = false;
}

void UiSystem::DrawOverlay(RenderBackend& backend, const PixelRect& content) {
  drawnSinceInput = true;
  Layout();
  stats.drawn = 0;
  stats.drawCalls = 0;
  if (items.empty()) return;
  RenderWorld& world = RenderWorld::Of(*engine);
  const Vector2 size = ContentSize();
  const Rect screen{0, 0, size.x, size.y};
  batch.Begin(backend, content, size);
  int clip = -1;
  for (const Item& item : items) {
    Color color = Multiply(item.graphic->GetColor(), item.graphic->Tint());
    color.a *= item.alpha;
    if (color.a <= 0) continue;
    const Rect& area = item.clip >= 0 ? clips[static_cast<std::size_t>(item.clip)] : screen;
    if (!item.bounds.Overlaps(area)) continue;  // scrolled out of view, or off the screen
    if (item.clip != clip) {
      clip = item.clip;
      batch.SetClip(clip >= 0 ? &clips[static_cast<std::size_t>(clip)] : nullptr);
    }
    const GraphicDraw draw{item.toScreen, item.rect, color, item.canvasScale * batch.PixelsPerPoint(),
                           item.canvasScale, world};
    item.graphic->Populate(batch, draw);
    ++stats.drawn;
  }
  batch.SetClip(nullptr);
  batch.End();
  stats.drawCalls = batch.DrawCalls();
}

}  // namespace platform::ui
