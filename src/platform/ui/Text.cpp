/*
 * Breaks a text into lines, places them in the rectangle and draws one textured quad per line.
 * Populate, DrawnRect and LeavesLinesOut all go through Place, so they agree on the layout; Place
 * calls BreakLines again only when the text, pixel size, wrap width, overflow mode or font has
 * changed. The lines are therefore current only after Place has run. PreferredSize measures
 * separately, without wrapping, and keeps a cache of its own. The font works in whole pixels, and
 * unitsPerPixel turns its results back into the rectangle's units.
 */
#include "platform/ui/Text.h"

#include "platform/SceneObject.h"
#include "platform/Texts.h"
#include "platform/data/DataIssues.h"
#include "platform/render/Font.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBatch.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

// Judges by the lead byte alone, so a sequence cut off at the end of the string can give a length
// that runs past it; callers clamp the result.
std::size_t CodepointLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;  // a stray byte: the font shows a replacement mark for it
}

// Joins the payload bits of a UTF-8 sequence: E4 B8 AD gives 0x4000 + 0xE00 + 0x2D = U+4E2D.
char32_t Decode(std::string_view s, std::size_t at, std::size_t length) {
  const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[at + i])); };
  switch (length) {
    case 2:
      return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3:
      return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    case 4:
      return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
    default:
      return byte(0);
  }
}

// Scripts written without spaces: a line may break between any two of their characters.
bool BreaksAnywhere(char32_t c) {
  // Characters above U+FFFF match no range and so stay part of a word.
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

// 0 for left or upper, 0.5 for centre or middle, 1 for right or lower.
float Fraction(TextAnchor a, bool horizontal) {
  static constexpr float steps[3] = {0, 0.5f, 1};
  const int i = static_cast<int>(a);
  // Relies on the anchors being numbered row by row, three to a row: value 5 gives 1 across (5 % 3
  // = 2) and 0.5 down (5 / 3 = 1).
  return steps[horizontal ? i % 3 : i / 3];
}

}  // namespace

void Text::Validate(DataIssues& issues) const {
  // The negated comparison also catches NaN; isfinite adds infinity.
  if (!(fontSize > 0) || !std::isfinite(fontSize)) issues.Add("fontSize", "must be greater than 0");
  if (!(lineSpacing > 0) || !std::isfinite(lineSpacing)) issues.Add("lineSpacing", "must be greater than 0");
}

void Text::SetText(std::string_view value) {
  if (text == value) return;
  text.assign(value);
  shown.Reset();
  Remeasured();
}

void Text::SetFontSize(float value) {
  if (value == fontSize) return;
  fontSize = value;
  Remeasured();
}

void Text::SetLineSpacing(float value) {
  if (value == lineSpacing) return;
  lineSpacing = value;
  Remeasured();
}

const std::string& Text::ShownText() const { return shown.Shown(Texts::Of(GetEngine()), text); }

// Refills lines and records the inputs they were broken for, which Place compares later. A
// negative wrapPixels means that only newlines break.
void Text::BreakLines(Font& font, int pixels, float wrapPixels) const {
  lines.clear();
  const std::string_view all = ShownText();
  const auto fits = [&](std::string_view s) {
    // Trailing spaces do not count towards the width. The half pixel absorbs rounding: a 100 pixel
    // word still fits a width of 99.6.
    return static_cast<float>(font.Measure(TrimRight(s), pixels).width) <= wrapPixels + 0.5f;
  };
  std::size_t paragraphStart = 0;
  // The <= lets a final newline open one more, empty line: "a\n" gives two. The step to end + 1
  // then passes the size and ends the loop.
  while (paragraphStart <= all.size()) {
    std::size_t end = all.find('\n', paragraphStart);
    if (end == std::string_view::npos) end = all.size();
    const std::string_view paragraph = all.substr(paragraphStart, end - paragraphStart);
    paragraphStart = end + 1;
    if (wrapPixels < 0 || paragraph.empty() || fits(paragraph)) {
      lines.emplace_back(paragraph);
      continue;
    }
    // Greedy: whole words (with the spaces after them) and single CJK characters while they fit.
    std::size_t lineStart = 0, i = 0;
    // From lineStart up to i is text already known to fit; i is where the next token starts.
    while (i < paragraph.size()) {
      std::size_t tokenEnd = i;
      const std::size_t first = CodepointLength(static_cast<unsigned char>(paragraph[i]));
      if (BreaksAnywhere(Decode(paragraph, i, std::min(first, paragraph.size() - i)))) {
        tokenEnd = i + first;
      } else {
        while (tokenEnd < paragraph.size() && paragraph[tokenEnd] != ' ') {
          const std::size_t n = CodepointLength(static_cast<unsigned char>(paragraph[tokenEnd]));
          if (n > 1 && BreaksAnywhere(Decode(paragraph, tokenEnd, std::min(n, paragraph.size() - tokenEnd)))) break;
          tokenEnd += n;
        }
      }
      while (tokenEnd < paragraph.size() && paragraph[tokenEnd] == ' ') ++tokenEnd;
      // A cut-off sequence may have stepped past the end.
      tokenEnd = std::min(tokenEnd, paragraph.size());
      if (fits(paragraph.substr(lineStart, tokenEnd - lineStart))) {
        i = tokenEnd;
        continue;
      }
      if (i > lineStart) {  // the line so far fits; the token starts the next one
        lines.emplace_back(TrimRight(paragraph.substr(lineStart, i - lineStart)));
        // The token is not consumed: the next pass measures it again, alone on a fresh line.
        lineStart = i;
        continue;
      }
      // One word wider than the line: cut it between characters.
      std::size_t cut = i + CodepointLength(static_cast<unsigned char>(paragraph[i]));
      // The first character is taken whether it fits or not, so the loop moves on even at width 0.
      while (cut < tokenEnd) {
        const std::size_t next = cut + CodepointLength(static_cast<unsigned char>(paragraph[cut]));
        if (!fits(paragraph.substr(lineStart, std::min(next, tokenEnd) - lineStart))) break;
        cut = std::min(next, tokenEnd);
      }
      // Keeps lineStart inside the paragraph, since substr throws on a start beyond the end.
      cut = std::min(cut, tokenEnd);
      lines.emplace_back(TrimRight(paragraph.substr(lineStart, cut - lineStart)));
      lineStart = cut;
      while (lineStart < paragraph.size() && paragraph[lineStart] == ' ') ++lineStart;
      i = lineStart;
    }
    // Empty when a cut used up the whole paragraph, and then no blank line is added.
    const std::string_view rest = TrimLeft(paragraph.substr(lineStart));
    if (!rest.empty()) lines.emplace_back(TrimRight(rest));
  }
  brokenText = ShownText();
  brokenPixels = pixels;
  brokenWidth = wrapPixels;
  brokenOverflow = horizontalOverflow;
  brokenFont = &font;
}

Vector2 Text::PreferredSize() const {
  Font* font = RenderWorld::Of(GetEngine()).TextFont();
  // Negative when nothing can be measured, unlike the zero size of an empty text.
  if (!font || fontSize <= 0) return {-1, -1};
  const std::string& shownText = ShownText();
  if (shownText.empty()) return {0, 0};
  const Canvas* canvas = GetRectTransform().RootCanvas();
  const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  // Size 15 at scale 1.5 is 22.5, rounded to 23 pixels; a width of 230 pixels then comes back as
  // 230 * 15 / 23 = 150 units.
  const int pixels = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
  const float unitsPerPixel = fontSize / static_cast<float>(pixels);
  if (font == measuredFont && pixels == measuredPixels && lineSpacing == measuredSpacing && shownText == measuredText)
    return measuredSize * unitsPerPixel;
  int widest = 0, count = 0;
  const std::string_view all = shownText;
  for (std::size_t start = 0; start <= all.size(); ++count) {
    std::size_t end = all.find('\n', start);
    if (end == std::string_view::npos) end = all.size();
    widest = std::max(widest, font->Measure(all.substr(start, end - start), pixels).width);
    start = end + 1;
  }
  const float line = static_cast<float>(font->LineHeight(pixels));
  // Spacing applies between lines, not after the last: three lines of 20 at spacing 1.5 take 20 *
  // 1.5 * 2 + 20 = 80.
  const float height = line * lineSpacing * static_cast<float>(count - 1) + line;
  measuredText = shownText;
  measuredPixels = pixels;
  measuredFont = font;
  measuredSpacing = lineSpacing;
  // Kept in pixels because different font sizes can round to the same pixel size; each call
  // applies its own unitsPerPixel.
  measuredSize = {static_cast<float>(widest), height};  // pixels
  return measuredSize * unitsPerPixel;
}

Text::Placement Text::Place(Font& font, const platform::Rect& r, float rasterScale) const {
  Placement p;
  const std::string& shownText = ShownText();
  if (shownText.empty() || !(fontSize > 0)) return p;
  const int pixels = static_cast<int>(std::lround(fontSize * rasterScale));
  if (pixels < 1) return p;
  p.unitsPerPixel = fontSize / static_cast<float>(pixels);
  const float wrap = horizontalOverflow == HorizontalOverflow::Wrap ? std::max(r.Width(), 0.0f) / p.unitsPerPixel : -1;
  if (shownText != brokenText || pixels != brokenPixels || wrap != brokenWidth ||
      horizontalOverflow != brokenOverflow || &font != brokenFont)
    BreakLines(font, pixels, wrap);
  if (lines.empty()) return p;

  p.lineHeight = static_cast<float>(font.LineHeight(pixels)) * p.unitsPerPixel;
  p.step = p.lineHeight * lineSpacing;
  p.shown = lines.size();
  if (verticalOverflow == VerticalOverflow::Truncate) {
    p.shown = 0;
    // Counts only lines that fit whole: with step 24, line height 20 and height 70, the third ends
    // at 68 and the fourth would end at 92, so 3 are shown.
    while (p.shown < lines.size() && p.step * static_cast<float>(p.shown) + p.lineHeight <= r.Height() + 0.5f)
      ++p.shown;
  }
  if (p.shown == 0) return p;
  const float block = p.step * static_cast<float>(p.shown - 1) + p.lineHeight;
  // y grows upwards. A middle-aligned block taller than the rectangle makes the difference
  // negative and sticks out equally above and below.
  p.top = r.yMax - (r.Height() - block) * Fraction(alignment, false);
  p.across = Fraction(alignment, true);
  return p;
}

std::optional<platform::Rect> Text::DrawnRect(float rasterScale) const {
  Font* font = RenderWorld::Of(GetEngine()).TextFont();
  if (!font) return std::nullopt;
  if (!(rasterScale > 0)) {
    const Canvas* canvas = GetRectTransform().RootCanvas();
    rasterScale = canvas ? canvas->ScaleFactor() : 1.0f;
  }
  const platform::Rect r = GetRectTransform().GetRect();
  const Placement p = Place(*font, r, rasterScale);
  // An empty rectangle means nothing is drawn; nullopt means there is no font to tell.
  if (p.shown == 0) return platform::Rect{};
  const int pixels = static_cast<int>(std::lround(fontSize * rasterScale));
  float widest = 0;
  for (std::size_t i = 0; i < p.shown; ++i)
    widest = std::max(widest, static_cast<float>(font->Measure(lines[i], pixels).width) * p.unitsPerPixel);
  // Every line is aligned by the same fraction, so the widest one's span covers the others.
  const float x = r.xMin + (r.Width() - widest) * p.across;
  const float bottom = p.top - p.step * static_cast<float>(p.shown - 1) - p.lineHeight;
  return platform::Rect{x, bottom, x + widest, p.top};
}

bool Text::LeavesLinesOut(float rasterScale) const {
  Font* font = RenderWorld::Of(GetEngine()).TextFont();
  if (!font) return false;
  if (!(rasterScale > 0)) {
    const Canvas* canvas = GetRectTransform().RootCanvas();
    rasterScale = canvas ? canvas->ScaleFactor() : 1.0f;
  }
  const Placement p = Place(*font, GetRectTransform().GetRect(), rasterScale);
  // For an empty text Place returns before breaking, so lines may still hold the previous text's;
  // hence the second test.
  return p.shown < lines.size() && !ShownText().empty();
}

void Text::Populate(UiBatch& batch, const GraphicDraw& draw) {
  Font* font = draw.world.TextFont();
  if (!font) return;
  const platform::Rect& r = draw.rect;
  const Placement p = Place(*font, r, draw.rasterScale);
  if (p.shown == 0) return;
  // Must round as Place does, so that lines are drawn at the size they were broken for.
  const int pixels = static_cast<int>(std::lround(fontSize * draw.rasterScale));
  const Rgba8 color = Rgba8::From(draw.color);
  for (std::size_t i = 0; i < p.shown; ++i) {
    const TextImage image = font->Text(lines[i], pixels);
    if (!image.texture) continue;
    const float w = static_cast<float>(image.size.width) * p.unitsPerPixel;
    const float h = static_cast<float>(image.size.height) * p.unitsPerPixel;
    const float x = r.xMin + (r.Width() - w) * p.across;
    // Taken from the line's index, so a skipped line still keeps its row.
    const float y1 = p.top - p.step * static_cast<float>(i);
    const float y0 = y1 - h;
    const Vector2 corners[4] = {draw.toScreen.Apply({x, y0}), draw.toScreen.Apply({x + w, y0}),
                                draw.toScreen.Apply({x + w, y1}), draw.toScreen.Apply({x, y1})};
    batch.AddQuad(image.texture, corners, color);
  }
}

}  // namespace platform::ui
