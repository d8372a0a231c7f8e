#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Math.h"
#include "platform/render/Rect.h"
#include "platform/render/RenderBackend.h"
#include "platform/ui/Affine2.h"

#include <optional>
#include <tuple>

namespace platform {
class RenderWorld;
}

namespace platform::ui {

class RectTransform;
class UiBatch;

// Where and how a graphic is drawn this frame.
struct GraphicDraw {
  Affine2 toScreen;   // its own units to screen points
  Rect rect;          // its rectangle in its own units
  Color color;        // its colour with tint and canvas-group alpha applied
  float rasterScale;  // output pixels per canvas unit at the canvas's scale (local scales aside)
  float canvasScale;  // screen points per canvas unit
  RenderWorld& world;
};

// Something an interface object shows in its rectangle (a picture, a text). Each is also a
// raycast target unless told otherwise, which is how the pointer finds objects: a fully
// transparent image still catches the pointer. One graphic per object.
class Graphic : public Component {
 public:
  Color GetColor() const { return color; }
  void SetColor(Color value) { color = value; }
  bool RaycastTarget() const { return raycastTarget; }
  void SetRaycastTarget(bool value) { raycastTarget = value; }

  // The state colour a button or toggle gives it (pressed, disabled, hidden); multiplies the
  // colour but is kept apart from it, so a fade of the colour and a press do not overwrite each
  // other.
  Color Tint() const { return tint; }
  void SetTint(Color value) { tint = value; }

  RectTransform& GetRectTransform() const;
  // The size it would like in a layout group, in canvas units; negative: no preference.
  virtual Vector2 PreferredSize() const { return {-1, -1}; }

  void OnEnable() override;
  void OnDisable() override;

  // Called by the interface's drawing pass; appends its triangles.
  virtual void Populate(UiBatch& batch, const GraphicDraw& draw) = 0;
  // The one texture it draws with, if it uses just one (0: plain colour), so that graphics
  // with the same one can share a batch; none for graphics of several textures.
  virtual std::optional<TextureId> BatchTexture() const { return std::nullopt; }

 protected:
  // What it asks of a row changed: a row that sizes its children is laid out again.
  void Remeasured() const;
  static auto GraphicFields() {
    return std::tuple{Field{"color", &Graphic::color}, Field{"raycastTarget", &Graphic::raycastTarget}};
  }

 private:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
  Color tint{1, 1, 1, 1};
  RectTransform* rect = nullptr;
};

}  // namespace platform::ui
