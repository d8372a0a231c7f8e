#pragma once

#include "platform/TranslationCache.h"

#include "platform/render/Drawable.h"
#include "platform/render/TextAlignment.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Text in the world at its object's position: UTF-8, fontSize world units per em (times the
// object's scale), in the render world's font, in the engine's language (Texts). Rasterised at the camera's pixel scale
// and cached by the font, so an unchanged text is not rebuilt.
class WorldText : public Drawable {
 public:
  static constexpr std::string_view TypeName = "WorldText";
  static auto Fields() {
    return std::tuple_cat(
        DrawableFields(),
        std::tuple{Field{"text", &WorldText::text}, Field{"fontSize", &WorldText::fontSize, Range::Positive()},
                   Field{"color", &WorldText::color}, Field{"alignment", &WorldText::alignment}});
  }

  const std::string& Text() const { return text; }
  void SetText(std::string_view value);
  // The translation of Text() that is drawn.
  const std::string& ShownText() const;
  float FontSize() const { return fontSize; }
  void SetFontSize(float size) { fontSize = size; }
  Color GetColor() const { return color; }
  void SetColor(Color c) { color = c; }
  TextAlignment Alignment() const { return alignment; }
  void SetAlignment(TextAlignment a) { alignment = a; }

  // As last drawn; before the first draw, a point at the position.
  Rect WorldBounds() const override;
  void Draw(DrawContext& context, const WorldPose& pose) override;

 private:
  Rect LocalRect(Vector2 size) const;

  std::string text;
  platform::TranslationCache shown;
  float fontSize = 0.5f;
  Color color{1, 1, 1, 1};
  TextAlignment alignment = TextAlignment::Center;
  Vector2 drawnSize{0, 0};  // local units of the last drawn image
};

}  // namespace platform
