#pragma once

#include "platform/TranslationCache.h"

#include "platform/data/EnumNames.h"
#include "platform/ui/Graphic.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class DataIssues;
class Font;
}  // namespace platform

namespace platform::ui {

// Where the block of lines sits in the rectangle, and where each line sits across it.
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
// Wrap: lines break to fit the rectangle's width (between words, and between any two CJK
// characters); Overflow: only at line breaks in the text.
enum class HorizontalOverflow { Wrap = 0, Overflow = 1 };
// Truncate: lines that do not fit the rectangle's height are left out; Overflow: all are drawn.
enum class VerticalOverflow { Truncate = 0, Overflow = 1 };

// UTF-8 text in the engine's font, its size in canvas units, tinted by its colour. It shows the
// translation of its text in the engine's language (Texts), laid out again when that changes. Each line is
// one cached image of the font, rasterised at the canvas's scale so it is sharp on any screen;
// a changed text is laid out again, an unchanged one costs a cache lookup per line. Headless (no
// font) it lays out nothing and draws nothing.
class Text final : public Graphic {
 public:
  static constexpr std::string_view TypeName = "Text";
  static auto Fields() {
    return std::tuple_cat(
        GraphicFields(),
        std::tuple{Field{"text", &Text::text}, Field{"fontSize", &Text::fontSize}, Field{"alignment", &Text::alignment},
                   Field{"horizontalOverflow", &Text::horizontalOverflow},
                   Field{"verticalOverflow", &Text::verticalOverflow}, Field{"lineSpacing", &Text::lineSpacing}});
  }
  void Validate(DataIssues& issues) const;

  // What it was given (the game's own words); ShownText is what the player reads.
  const std::string& GetText() const { return text; }
  void SetText(std::string_view value);
  const std::string& ShownText() const;
  float FontSize() const { return fontSize; }
  void SetFontSize(float value);
  TextAnchor Alignment() const { return alignment; }
  void SetAlignment(TextAnchor value) { alignment = value; }
  HorizontalOverflow GetHorizontalOverflow() const { return horizontalOverflow; }
  void SetHorizontalOverflow(HorizontalOverflow value) { horizontalOverflow = value; }
  VerticalOverflow GetVerticalOverflow() const { return verticalOverflow; }
  void SetVerticalOverflow(VerticalOverflow value) { verticalOverflow = value; }
  float LineSpacing() const { return lineSpacing; }
  void SetLineSpacing(float value);

  // The lines as last laid out for drawing (empty before the first draw and headless).
  const std::vector<std::string>& Lines() const { return lines; }
  // One unbroken line's size (width of the widest line, height of all), canvas units; needs the
  // font, so {-1, -1} (no preference) headless.
  Vector2 PreferredSize() const override;
  // The box the lines cover as they are drawn (widest line across, line heights down), in the
  // rectangle's own units, rasterised at rasterScale pixels per canvas unit (0: the canvas's
  // scale). Empty when nothing is drawn; nullopt without the font (headless).
  std::optional<platform::Rect> DrawnRect(float rasterScale = 0) const;
  // Whether lines are left out because they do not fit the height (Truncate), at that scale;
  // false without the font.
  bool LeavesLinesOut(float rasterScale = 0) const;
  void Populate(UiBatch& batch, const GraphicDraw& draw) override;

 private:
  // Where the shown lines go in rectangle r; shown 0: nothing fits or nothing to draw.
  struct Placement {
    std::size_t shown = 0;
    float unitsPerPixel = 1, lineHeight = 0, step = 0, top = 0, across = 0;
  };
  Placement Place(Font& font, const platform::Rect& r, float rasterScale) const;
  void BreakLines(Font& font, int pixels, float wrapPixels) const;

  std::string text;
  // The translation of text, made again when the text or the language changes.
  platform::TranslationCache shown;
  float fontSize = 28;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
  float lineSpacing = 1;

  // Line breaking is redone only when one of these changes (a query may break them too).
  mutable std::vector<std::string> lines;
  mutable std::string brokenText;
  mutable int brokenPixels = 0;
  mutable float brokenWidth = -1;
  mutable HorizontalOverflow brokenOverflow = HorizontalOverflow::Wrap;
  mutable const Font* brokenFont = nullptr;
  // The preferred size, measured again only when the text, its raster size or the font change.
  mutable std::string measuredText;
  mutable int measuredPixels = 0;
  mutable const Font* measuredFont = nullptr;
  mutable float measuredSpacing = 0;
  mutable Vector2 measuredSize;
};

}  // namespace platform::ui

template <>
struct platform::EnumNames<platform::ui::TextAnchor> {
  using A = platform::ui::TextAnchor;
  static constexpr std::array<std::pair<A, std::string_view>, 9> Names{{{A::UpperLeft, "UpperLeft"},
                                                                        {A::UpperCenter, "UpperCenter"},
                                                                        {A::UpperRight, "UpperRight"},
                                                                        {A::MiddleLeft, "MiddleLeft"},
                                                                        {A::MiddleCenter, "MiddleCenter"},
                                                                        {A::MiddleRight, "MiddleRight"},
                                                                        {A::LowerLeft, "LowerLeft"},
                                                                        {A::LowerCenter, "LowerCenter"},
                                                                        {A::LowerRight, "LowerRight"}}};
};
template <>
struct platform::EnumNames<platform::ui::HorizontalOverflow> {
  static constexpr std::array<std::pair<platform::ui::HorizontalOverflow, std::string_view>, 2> Names{
      {{platform::ui::HorizontalOverflow::Wrap, "Wrap"}, {platform::ui::HorizontalOverflow::Overflow, "Overflow"}}};
};
template <>
struct platform::EnumNames<platform::ui::VerticalOverflow> {
  static constexpr std::array<std::pair<platform::ui::VerticalOverflow, std::string_view>, 2> Names{
      {{platform::ui::VerticalOverflow::Truncate, "Truncate"}, {platform::ui::VerticalOverflow::Overflow, "Overflow"}}};
};
