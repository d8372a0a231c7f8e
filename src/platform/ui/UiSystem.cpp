#include "platform/ui/UiSystem.h"

#include "platform/SceneObject.h"
#include "platform/Texts.h"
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
  world = &RenderWorld::Of(e);
  e.AddService(*this);
}

Vector2 UiSystem::ContentSize() const {
  if (contentSize) return *contentSize;
  const PixelSize s = world->ScreenSize();
  return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

void UiSystem::Add(Canvas& canvas) {
  if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end()) canvases.push_back(&canvas);
}

void UiSystem::Remove(Canvas& canvas) { std::erase(canvases, &canvas); }

void UiSystem::Add(LayoutGroup& group) {
  if (std::find(groups.begin(), groups.end(), &group) == groups.end()) groups.push_back(&group);
}

void UiSystem::Remove(LayoutGroup& group) { std::erase(groups, &group); }

void UiSystem::MarkLayoutDirty(const SceneObject& object) {
  ++changeSerial;
  // The topmost enabled canvas above is the one whose walk reaches the object.
  Canvas* root = nullptr;
  for (const SceneObject* o = &object; o; o = o->Parent())
    if (const RectTransform* r = RectTransform::Of(*o); r && r->canvas) root = r->canvas;
  if (root)
    root->layoutDirty = true;
  else
    allDirty = true;
}

void UiSystem::MarkRowDirty(RectTransform& row) {
  ++changeSerial;
  for (const Handle<RectTransform>& queued : dirtyRows)
    if (queued.Raw() == &row && queued.Get()) return;
  dirtyRows.emplace_back(&row);
}

void UiSystem::MarkMeasured(const SceneObject& object) {
  const SceneObject* parent = object.Parent();
  RectTransform* r = parent ? RectTransform::Of(*parent) : nullptr;
  if (r && r->layout && (r->layout->ControlChildWidth() || r->layout->ControlChildHeight())) MarkRowDirty(*r);
}

void UiSystem::CheckDependencies() {
  const Dependencies now{ContentSize(), Texts::Of(*engine).Generation(), world->TextFont(), world->Sprites()};
  if (now != dependencies) {
    dependencies = now;
    allDirty = true;
  }
  // Children moved in or out of a row by a new parent wake nothing that marks it.
  for (LayoutGroup* group : groups)
    if (group->Object().ChildCount() != group->arrangedChildren) {
      group->arrangedChildren = group->Object().ChildCount();
      if (RectTransform* row = RectTransform::Of(group->Object())) MarkRowDirty(*row);
    }
}

void UiSystem::Layout() {
  collecting = true;
  items.clear();
  clips.clear();
  stats.canvases = 0;
  LayoutCanvases();
  stats.graphics = static_cast<int>(items.size());
}

void UiSystem::Place() {
  collecting = false;
  LayoutCanvases();
  // What was collected belongs to an older layout: nobody may use it before the next one.
  items.clear();
  clips.clear();
}

void UiSystem::LayoutCanvases() {
  CheckDependencies();
  // Rows marked while this layout runs (a control's picture for its state) wait for the next.
  placingRows.clear();
  placingRows.swap(dirtyRows);
  // Few canvases: an insertion sort keeps ties in enable order without allocating.
  for (std::size_t i = 1; i < canvases.size(); ++i)
    for (std::size_t k = i; k > 0; --k) {
      const Canvas& a = *canvases[k - 1];
      const Canvas& b = *canvases[k];
      if (a.SortOrder() < b.SortOrder() || (a.SortOrder() == b.SortOrder() && a.serial < b.serial)) break;
      std::swap(canvases[k], canvases[k - 1]);
    }
  for (Canvas* canvas : canvases) {
    if (!canvas->IsRootCanvas()) continue;
    LayoutCanvas(*canvas);
    if (collecting) ++stats.canvases;
  }
  allDirty = false;
  placingRows.clear();  // laid out with their canvas, on their own, or not shown
}

void UiSystem::LayoutCanvas(Canvas& canvas) {
  canvas.Drive();
  SceneObject& root = canvas.Object();
  if (!root.ActiveInHierarchy()) return;
  const float scale = canvas.ScaleFactor();
  // A scaler's fields written directly change the canvas's size without a setter.
  if (scale != canvas.laidOutScale) canvas.layoutDirty = true;
  placing = allDirty || canvas.layoutDirty;
  if (!placing) PlaceRows(canvas);
  if (!placing && !collecting) return;
  if (placing) {
    // Cleared first: what the walk itself changes (a state's picture) is laid out next time.
    canvas.layoutDirty = false;
    canvas.laidOutScale = scale;
    ++changeSerial;
    ++stats.layoutPasses;
  }
  State s{};
  if (collecting) s.toScreen = WorldOf(root.Parent()) * Affine2::Local(root.GetTransform());
  s.rect = canvas.LocalRect();
  s.alpha = 1;
  s.blocks = true;
  s.interactable = true;
  s.clip = -1;
  s.canvasScale = scale;
  Visit(root, *RectTransform::Of(root), s);
}

void UiSystem::PlaceRows(Canvas& canvas) {
  for (const Handle<RectTransform>& handle : placingRows) {
    RectTransform* row = handle.Get();
    if (!row || !row->layout || !row->Object().ActiveInHierarchy()) continue;
    // The canvas whose walk reaches the row, and what the canvas groups from there down say of
    // the controls below it.
    Canvas* root = nullptr;
    bool interactable = true, allowed = true;
    for (const SceneObject* o = row->Object().Parent(); o; o = o->Parent())
      if (const RectTransform* r = RectTransform::Of(*o)) {
        if (r->group) allowed = allowed && r->group->Interactable();
        if (r->canvas) {
          root = r->canvas;
          interactable = allowed;
        }
      }
    if (root != &canvas) continue;
    State s{};
    s.rect = row->GetRect();
    s.alpha = 1;
    s.blocks = true;
    s.interactable = interactable;
    s.clip = -1;
    s.canvasScale = canvas.laidOutScale;
    const bool wasCollecting = collecting;
    collecting = false;
    placing = true;
    Visit(row->Object(), *row, s);
    collecting = wasCollecting;
    placing = false;
    ++changeSerial;
    ++stats.layoutPasses;
  }
}

void UiSystem::Walk(SceneObject& object, const State& parent) {
  if (!object.ActiveInHierarchy()) return;
  State s = parent;
  if (collecting) s.toScreen = parent.toScreen * Affine2::Local(object.GetTransform());
  RectTransform* rt = RectTransform::Of(object);
  if (rt) {
    if (placing) rt->Sync(parent.rect);
    s.rect = rt->RectIn(parent.rect);
  } else {
    s.rect = {};  // not an interface object: its children hang from a point
  }
  if (rt)
    Visit(object, *rt, s);
  else
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Walk(object.Child(i), s);
}

void UiSystem::Visit(SceneObject& object, RectTransform& rt, State& s) {
  if (CanvasGroup* g = rt.group) {
    s.alpha *= g->Alpha();
    s.blocks = s.blocks && g->BlocksRaycasts();
    s.interactable = s.interactable && g->Interactable();
  }
  if (Selectable* selectable = rt.selectable; selectable && placing) selectable->ApplyTint(s.interactable);
  // Placing only (collecting off) leaves out what is drawn and hit.
  if (collecting) {
    if (Graphic* g = rt.graphic; g && g->IsActiveAndEnabled())
      items.push_back({g, s.toScreen, s.rect, s.toScreen.Bounds(s.rect), s.alpha, s.clip, s.canvasScale,
                       g->RaycastTarget() && s.blocks});
    if (rt.mask) {
      Rect bounds = s.toScreen.Bounds(s.rect);
      if (s.clip >= 0) bounds = Intersect(bounds, clips[static_cast<std::size_t>(s.clip)]);
      clips.push_back(bounds);
      s.clip = static_cast<int>(clips.size()) - 1;
    }
  }
  if (rt.layout && placing) rt.layout->Arrange(s.rect);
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
  // Headless nobody drew, so the objects are placed here; what is drawn and hit is gathered
  // only when a press or a drawing asks for it.
  if (!drawnSinceInput) Place();
  drawnSinceInput = false;
  if (events.Pending() > 0) events.Dispatch();  // presses lay the interface out afresh
}

void UiSystem::SortForBatching(std::size_t begin, std::size_t end) {
  // Each graphic goes after everything earlier that it overlaps, one step later when their
  // textures differ; graphics of one step never overlap unless they share a texture, so they
  // may be drawn in texture order. Quadratic, so long runs keep their order.
  constexpr std::size_t maxRun = 256;
  if (end - begin < 3 || end - begin > maxRun) return;
  for (std::size_t i = begin; i < end; ++i) {
    Drawn& d = drawList[i];
    const Rect& bounds = items[d.item].bounds;
    d.depth = 0;
    for (std::size_t j = begin; j < i; ++j) {
      const Drawn& e = drawList[j];
      if (!bounds.Overlaps(items[e.item].bounds)) continue;
      d.depth = std::max(d.depth, e.depth + (e.key == d.key ? 0u : 1u));
    }
  }
  std::sort(drawList.begin() + static_cast<std::ptrdiff_t>(begin), drawList.begin() + static_cast<std::ptrdiff_t>(end),
            [](const Drawn& a, const Drawn& b) {
              if (a.depth != b.depth) return a.depth < b.depth;
              if (a.key != b.key) return a.key < b.key;
              return a.item < b.item;
            });
}

void UiSystem::DrawOverlay(RenderBackend& backend, const PixelRect& content) {
  drawnSinceInput = true;
  Layout();
  stats.drawn = 0;
  stats.drawCalls = 0;
  const Vector2 size = ContentSize();
  const Rect screen{0, 0, size.x, size.y};
  drawList.clear();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    Color color = Multiply(item.graphic->GetColor(), item.graphic->Tint());
    color.a *= item.alpha;
    if (color.a <= 0) continue;
    const Rect& area = item.clip >= 0 ? clips[static_cast<std::size_t>(item.clip)] : screen;
    if (!item.bounds.Overlaps(area)) continue;  // scrolled out of view, or off the screen
    const std::optional<TextureId> texture = item.graphic->BatchTexture();
    const std::uint64_t key = texture ? *texture : (std::uint64_t{1} << 32) + i;
    drawList.push_back({static_cast<std::uint32_t>(i), 0, key, color});
  }
  if (drawList.empty()) return;
  for (std::size_t begin = 0; begin < drawList.size();) {
    std::size_t end = begin + 1;
    const int clip = items[drawList[begin].item].clip;
    while (end < drawList.size() && items[drawList[end].item].clip == clip) ++end;
    SortForBatching(begin, end);
    begin = end;
  }

  batch.Begin(backend, content, size);
  int clip = -1;
  for (const Drawn& d : drawList) {
    const Item& item = items[d.item];
    if (item.clip != clip) {
      clip = item.clip;
      batch.SetClip(clip >= 0 ? &clips[static_cast<std::size_t>(clip)] : nullptr);
    }
    const GraphicDraw draw{item.toScreen,    item.rect, d.color, item.canvasScale * batch.PixelsPerPoint(),
                           item.canvasScale, *world};
    item.graphic->Populate(batch, draw);
    ++stats.drawn;
  }
  batch.SetClip(nullptr);
  batch.End();
  stats.drawCalls = batch.DrawCalls();
}

}  // namespace platform::ui
