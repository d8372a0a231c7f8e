#pragma once

#include "platform/Engine.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/render/Rect.h"
#include "platform/render/RenderOverlay.h"
#include "platform/ui/Affine2.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiBatch.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {
class RenderWorld;
class SceneObject;
}  // namespace platform

namespace platform::ui {

class Canvas;
class Graphic;
class LayoutGroup;
class RectTransform;

struct UiStats {
  int canvases = 0;
  // Canvases, and rows on their own, laid out (rectangles kept, rows arranged, control tints
  // applied) since the start; a frame in which nothing changed adds none.
  std::uint64_t layoutPasses = 0;
  int graphics = 0;   // laid out by the last layout
  int drawn = 0;      // drawn by the last overlay pass (inside their clip)
  int drawCalls = 0;  // batches handed to the backend by the last overlay pass
};

// The interface of one engine: its canvases, their layout, the pointer (Events()) and drawing.
// It exists as soon as anything asks for it and takes part in the engine's input phase (layout,
// then the pointer's queued reports). A program that draws adds it to its renderer as an overlay,
// `renderer.AddOverlay(UiSystem::Of(engine))`; the whole interface is then drawn in one pass over
// the world, after the cameras, batched by texture with clip rectangles for scroll views.
// Headless, the same trees are laid out against ContentSize() and take synthetic pointer reports.
// A canvas is laid out (rectangles kept, rows arranged, control tints applied) only after
// something in it changed: the setters of rectangles, rows and what rows measure mark it, or
// only the row concerned when a child of a row is shown, hidden, moved or measured anew; a new
// screen size, language, font or sprite set marks every canvas. A frame at rest costs a check of
// those and, when drawn, the walk that gathers what is drawn.
class UiSystem final : public EngineService, public RenderOverlay {
 public:
  static UiSystem& Of(Engine& engine);

  UiSystem();  // made by Of()
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  Engine& GetEngine() const { return *engine; }
  EventSystem& Events() { return events; }

  // Screen points the canvases cover: the size set here, else the render world's screen size
  // (the renderer's content area; 540 x 960 until one says otherwise).
  Vector2 ContentSize() const;
  void SetContentSize(std::optional<Vector2> points) { contentSize = points; }

  // Places every canvas and every object below it now and gathers what is drawn and hit (done
  // by itself before the pointer's reports and before drawing).
  void Layout();
  // Places them only: rectangles, layout groups and tints (each frame nobody draws).
  void Place();
  // The topmost raycast target under a screen point, after a fresh layout; null if none.
  Graphic* Raycast(Vector2 screen);
  const UiStats& Stats() const { return stats; }

  void PumpInput() override;
  void DrawOverlay(RenderBackend& backend, const PixelRect& content) override;

  // ---- component side ----
  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  void Add(LayoutGroup& group);
  void Remove(LayoutGroup& group);
  // Something on or below this object changed what layout places (a size, an anchor, a child
  // shown or hidden): its canvas is laid out again before it is next drawn or hit. Outside any
  // canvas, every canvas is, as the object may be on its way into one.
  void MarkLayoutDirty(const SceneObject& object);
  // Only this row's children need placing again (one shown, hidden, moved in or out, put
  // elsewhere, or measured anew): the row alone is laid out, unless its whole canvas is.
  void MarkRowDirty(RectTransform& row);
  // What this object asks of its row changed (its text, font size or picture): lays out again
  // only where that counts, under a layout group that sizes its children.
  void MarkMeasured(const SceneObject& object);
  // Moves with every change that can move or resize a rectangle (a position set, a layout run):
  // what only looks at rectangles may skip a frame in which it has not moved.
  std::uint64_t ChangeSerial() const { return changeSerial; }
  void NoteChange() { ++changeSerial; }
  std::uint64_t NextSerial() { return ++lastSerial; }

 private:
  struct Item {
    Graphic* graphic;
    Affine2 toScreen;
    Rect rect;    // in the graphic's own units
    Rect bounds;  // on the screen
    float alpha;  // canvas groups' product
    int clip;     // index into clips, -1: none
    float canvasScale;
    bool raycast;
  };
  struct State {
    Affine2 toScreen;
    Rect rect;
    float alpha;
    bool blocks;
    bool interactable;
    int clip;
    float canvasScale;
  };
  void Bind(Engine& e);
  // Marks every canvas dirty when what all of them are laid out against changed (the screen, the
  // language, the font, the sprites), and a row whose children changed.
  void CheckDependencies();
  void LayoutCanvases();
  void LayoutCanvas(Canvas& canvas);
  // Lays out the marked rows of a canvas that is not laid out as a whole.
  void PlaceRows(Canvas& canvas);
  void Walk(SceneObject& object, const State& parent);
  void Visit(SceneObject& object, RectTransform& rect, State& state);  // an interface object, placed
  bool Hits(const Item& item, Vector2 screen) const;

  Engine* engine = nullptr;
  RenderWorld* world = nullptr;  // the engine's, kept: the screen size is asked for many times a frame
  EventSystem events{*this};
  std::optional<Vector2> contentSize;
  std::vector<Canvas*> canvases;     // enabled; sorted at layout
  std::vector<LayoutGroup*> groups;  // enabled
  std::vector<Handle<RectTransform>> dirtyRows;
  std::vector<Handle<RectTransform>> placingRows;  // the marked rows the layout under way handles
  std::vector<Item> items;                         // graphics in drawing order
  std::vector<Rect> clips;                         // screen rectangles
  struct Drawn {
    std::uint32_t item;
    std::uint32_t depth;  // batches drawn before it that it overlaps
    std::uint64_t key;    // its texture, or a key of its own
    Color color;
  };
  void SortForBatching(std::size_t begin, std::size_t end);
  std::vector<Drawn> drawList;
  UiBatch batch;
  UiStats stats;
  std::uint64_t lastSerial = 0;
  bool drawnSinceInput = false;
  bool collecting = true;  // the walk under way gathers items and clips
  bool placing = true;     // the walk under way lays out (keeps rectangles, arranges rows, tints)
  bool allDirty = true;
  std::uint64_t changeSerial = 1;
  struct Dependencies {
    Vector2 contentSize{-1, -1};
    std::uint64_t language = ~std::uint64_t{0};
    const void* font = nullptr;
    const void* sprites = nullptr;
    friend bool operator==(const Dependencies&, const Dependencies&) = default;
  } dependencies;
};

}  // namespace platform::ui
