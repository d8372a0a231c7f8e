#pragma once

#include "platform/data/EnumNames.h"
#include "platform/render/RenderBackend.h"
#include "platform/ui/Graphic.h"

#include <string>
#include <string_view>

namespace platform {
class DataIssues;
struct Sprite;
}  // namespace platform

namespace platform::ui {

enum class ImageType { Simple = 0, Filled = 1 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
// Where a fill starts: Left or Right for a horizontal fill, Bottom or Top for a vertical one, and
// the edge a radial fill sweeps from.
enum class FillOrigin { Left = 0, Right = 1, Bottom = 2, Top = 3 };

// A sprite of the atlas (by name) or, without one, a plain rectangle, in its object's rectangle,
// tinted by its colour. Filled: only fillAmount of it shows, growing from fillOrigin along the
// fill method (a radial fill sweeps around the centre, clockwise unless told otherwise).
// preserveAspect fits the sprite's shape inside the rectangle, about the pivot.
class Image final : public Graphic {
 public:
  static constexpr std::string_view TypeName = "Image";
  static auto Fields() {
    return std::tuple_cat(
        GraphicFields(),
        std::tuple{Field{"sprite", &Image::sprite, FieldUse::Sprite}, Field{"imageType", &Image::type},
                   Field{"fillMethod", &Image::fillMethod}, Field{"fillOrigin", &Image::fillOrigin},
                   Field{"fillAmount", &Image::fillAmount}, Field{"fillClockwise", &Image::fillClockwise},
                   Field{"preserveAspect", &Image::preserveAspect}});
  }
  void Validate(DataIssues& issues) const;

  const std::string& SpriteName() const { return sprite; }
  void SetSprite(std::string_view name);  // empty: a plain rectangle
  // Drawn instead of the sprite while not empty (a control's picture for its state), so the
  // designed sprite is kept.
  const std::string& OverrideSprite() const { return overrideSprite; }
  void SetOverrideSprite(std::string_view name);
  const Sprite* GetSprite() const;  // null when absent or not loaded (headless)
  // The sprite's own size in canvas units; zero without a loaded sprite.
  Vector2 SpriteSize() const;
  // Makes the rectangle the sprite's own size (anchors drawn together).
  void SetNativeSize();

  ImageType Type() const { return type; }
  void SetType(ImageType value) { type = value; }
  FillMethod GetFillMethod() const { return fillMethod; }
  void SetFillMethod(FillMethod value) { fillMethod = value; }
  FillOrigin GetFillOrigin() const { return fillOrigin; }
  void SetFillOrigin(FillOrigin value) { fillOrigin = value; }
  float FillAmount() const { return fillAmount; }
  void SetFillAmount(float value);  // clamped to [0, 1]
  bool FillClockwise() const { return fillClockwise; }
  void SetFillClockwise(bool value) { fillClockwise = value; }
  bool PreserveAspect() const { return preserveAspect; }
  void SetPreserveAspect(bool value) { preserveAspect = value; }

  Vector2 PreferredSize() const override { return SpriteSize(); }
  void Populate(UiBatch& batch, const GraphicDraw& draw) override;
  std::optional<TextureId> BatchTexture() const override;

 private:
  void PopulateRadial(UiBatch& batch, const GraphicDraw& draw, const platform::Rect& r, TextureId texture);

  const std::string& Shown() const { return overrideSprite.empty() ? sprite : overrideSprite; }

  std::string sprite;
  std::string overrideSprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  FillOrigin fillOrigin = FillOrigin::Bottom;
  float fillAmount = 1;
  bool fillClockwise = true;
  bool preserveAspect = false;
  mutable const Sprite* resolved = nullptr;
  mutable bool warnedMissing = false;
};

}  // namespace platform::ui

template <>
struct platform::EnumNames<platform::ui::ImageType> {
  static constexpr std::array<std::pair<platform::ui::ImageType, std::string_view>, 2> Names{
      {{platform::ui::ImageType::Simple, "Simple"}, {platform::ui::ImageType::Filled, "Filled"}}};
};
template <>
struct platform::EnumNames<platform::ui::FillMethod> {
  static constexpr std::array<std::pair<platform::ui::FillMethod, std::string_view>, 3> Names{
      {{platform::ui::FillMethod::Horizontal, "Horizontal"},
       {platform::ui::FillMethod::Vertical, "Vertical"},
       {platform::ui::FillMethod::Radial360, "Radial360"}}};
};
template <>
struct platform::EnumNames<platform::ui::FillOrigin> {
  static constexpr std::array<std::pair<platform::ui::FillOrigin, std::string_view>, 4> Names{
      {{platform::ui::FillOrigin::Left, "Left"},
       {platform::ui::FillOrigin::Right, "Right"},
       {platform::ui::FillOrigin::Bottom, "Bottom"},
       {platform::ui::FillOrigin::Top, "Top"}}};
};
