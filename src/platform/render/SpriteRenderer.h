#pragma once

#include "platform/render/Drawable.h"

#include <string>
#include <string_view>

namespace platform {

struct Sprite;

// A sprite of the atlas, centred on its object, `size` world units large (before the object's
// scale), tinted by `color` (alpha included), optionally flipped.
class SpriteRenderer : public Drawable {
 public:
  static constexpr std::string_view TypeName = "SpriteRenderer";
  static auto Fields() {
    return std::tuple_cat(
        DrawableFields(),
        std::tuple{Field{"sprite", &SpriteRenderer::sprite, FieldUse::Sprite},
                   Field{"size", &SpriteRenderer::size, Range::AtLeast(0)}, Field{"color", &SpriteRenderer::color},
                   Field{"flipX", &SpriteRenderer::flipX}, Field{"flipY", &SpriteRenderer::flipY}});
  }

  const std::string& SpriteName() const { return sprite; }
  void SetSprite(std::string name);  // empty: draws nothing
  // The size in world units: the one set, or the sprite's own when none is (size 0 x 0).
  Vector2 Size() const;
  void SetSize(Vector2 s) { size = s; }
  Color GetColor() const { return color; }
  void SetColor(Color c) { color = c; }
  bool FlipX() const { return flipX; }
  bool FlipY() const { return flipY; }
  void SetFlip(bool x, bool y) {
    flipX = x;
    flipY = y;
  }

  Rect WorldBounds() const override;
  void Draw(DrawContext& context, const WorldPose& pose) override;

 private:
  const Sprite* Resolve() const;

  std::string sprite;
  Vector2 size{0, 0};
  Color color{1, 1, 1, 1};
  bool flipX = false;
  bool flipY = false;

  mutable const Sprite* resolved = nullptr;
  mutable bool warnedMissing = false;
};

}  // namespace platform
