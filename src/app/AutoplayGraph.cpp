/*
 * Turns the automatic player's records into a graph and draws it through a render backend. Of
 * reduces the records to two series of waits and two lists of effect spans, and Draw needs nothing
 * but that data, a font and a rectangle. Draw fixes the layout first, asks Ticks for round axis
 * values, and then paints from back to front, since later shapes cover earlier ones. WritePng
 * sends the same drawing to a software backend and saves it under a temporary name before renaming
 * it. No state is kept between calls.
 */
#include "app/AutoplayGraph.h"

#include "platform/render/RenderError.h"
#include "platform/render/SoftwareBackend.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <system_error>

namespace app {
namespace {

using platform::Font;
using platform::PixelRect;
using platform::RenderBackend;
using platform::Rgba8;
using platform::Vertex;

// The last number is the opacity. The two span colours use 70, so grid lines stay visible through
// the shading; the bar colours repeat them at full opacity, which ties bars and shades together by
// hue.
constexpr Rgba8 Panel{18, 20, 26, 235};
constexpr Rgba8 Axis{210, 214, 222, 255};
constexpr Rgba8 Grid{70, 76, 90, 255};
constexpr Rgba8 PurchaseLine{255, 168, 48, 255};
constexpr Rgba8 LevelLine{96, 186, 255, 255};
constexpr Rgba8 Label{235, 238, 244, 255};
constexpr Rgba8 MoneySpan{70, 190, 110, 70};
constexpr Rgba8 SpeedSpan{150, 110, 240, 70};
constexpr Rgba8 MoneyBar{70, 190, 110, 255};
constexpr Rgba8 SpeedBar{150, 110, 240, 255};

void Quad(RenderBackend& backend, platform::TextureId texture, float x0, float y0, float x1, float y1, Rgba8 color) {
  // Corners run clockwise from the top left and the texture coordinates cover the whole image.
  // Callers pass texture 0 for a plain coloured rectangle.
  const Vertex v[4] = {{x0, y0, color, 0, 0}, {x1, y0, color, 1, 0}, {x1, y1, color, 1, 1}, {x0, y1, color, 0, 1}};
  const int i[6] = {0, 1, 2, 0, 2, 3};
  backend.DrawGeometry(texture, v, i);
}

// Draws a line as a thin rectangle, moving both ends half the width to each side along the normal.
// From (0,0) to (10,0) with width 2 the normal offset is (0,1), so the corners lie at y 1 and -1.
void Segment(RenderBackend& backend, float xa, float ya, float xb, float yb, float width, Rgba8 color) {
  const float dx = xb - xa, dy = yb - ya;
  const float length = std::sqrt(dx * dx + dy * dy);
  // A point-like segment has no direction, and the division below would give NaN corners for
  // length zero.
  if (length < 1e-3f) return;
  const float nx = -dy / length * width / 2, ny = dx / length * width / 2;
  const Vertex v[4] = {
      {xa + nx, ya + ny, color}, {xb + nx, yb + ny, color}, {xb - nx, yb - ny, color}, {xa - nx, ya - ny, color}};
  const int i[6] = {0, 1, 2, 0, 2, 3};
  backend.DrawGeometry(0, v, i);
}

// alignX: 0 left, 0.5 centre, 1 right of x; alignY likewise from the top at y.
void Text(RenderBackend& backend, Font* font, const std::string& text, int size, float x, float y, float alignX,
          float alignY, Rgba8 color) {
  if (!font) return;
  const platform::TextImage image = font->Text(text, size);
  if (image.texture == 0) return;
  // Whole pixels keep the glyphs from being smeared between neighbours. A 31 pixel wide text
  // centred on x = 100 would start at 84.5 and is moved to 85.
  const float left = std::round(x - image.size.width * alignX), top = std::round(y - image.size.height * alignY);
  Quad(backend, image.texture, left, top, left + image.size.width, top + image.size.height, color);
}

std::string TickText(double value) {
  // The general format would turn 1000000 into "1e+06"; from 10000 on the value is written as a
  // whole number. Smaller ticks such as 0.5 keep their fraction.
  if (std::abs(value) >= 10000) return fmt::format("{:.0f}", value);
  return fmt::format("{:g}", value);
}

}  // namespace

std::vector<double> AutoplayGraph::Ticks(double top, int count) {
  // Written as a negation so that NaN is caught along with zero and negative values; the logarithm
  // below needs a positive, finite number.
  if (!(top > 0) || !std::isfinite(top)) top = 1;
  count = std::max(count, 1);
  // The step is the first of 1, 2, 5 or 10 times the power of ten that reaches the rough step. For
  // top 47 and count 5 the rough step is 9.4 and the power 1, so the step becomes 10 and the ticks
  // run from 0 to 50.
  const double rough = top / count;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = power;
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    step = factor * power;
    if (step >= rough) break;
  }
  std::vector<double> ticks;
  for (int i = 0;; ++i) {
    const double value = step * i;
    ticks.push_back(value);
    // The last tick is the first to reach top, and Draw uses it as the end of the axis. The small
    // tolerance stops rounding in the multiplication from adding one tick too many.
    if (value >= top - step * 1e-9) break;
  }
  return ticks;
}

AutoplayGraph::Data AutoplayGraph::Of(const Autoplay& autoplay) {
  Data data;
  data.purchases = autoplay.Waits(Autoplay::Kind::Purchase);
  data.levelUps = autoplay.Waits(Autoplay::Kind::LevelUp);
  data.startSeconds = autoplay.StartSeconds();
  // Starts and ends pair up by type: at most one effect of a type runs at a time.
  std::vector<std::pair<std::string, std::size_t>> open;
  // Follows the latest time over records of every kind, purchases included, because effects still
  // running at the end are closed there.
  double last = autoplay.StartSeconds();
  for (const Autoplay::Record& r : autoplay.Records()) {
    last = std::max(last, r.gameSeconds);
    const bool bonus = r.kind == Autoplay::Kind::BonusStart || r.kind == Autoplay::Kind::BonusEnd;
    const bool start = r.kind == Autoplay::Kind::BonusStart || r.kind == Autoplay::Kind::BoosterStart;
    if (!bonus && r.kind != Autoplay::Kind::BoosterStart && r.kind != Autoplay::Kind::BoosterEnd) continue;
    std::vector<Span>& spans = bonus ? data.bonuses : data.boosters;
    // The prefix keeps a bonus and a booster with the same type name from closing each other's
    // span.
    const std::string key = (bonus ? "bonus:" : "booster:") + r.item;
    auto running = std::find_if(open.begin(), open.end(), [&](const auto& o) { return o.first == key; });
    if (start) {
      if (running != open.end()) continue;  // a restart of a running effect keeps its span
      // The end of -1 is a placeholder until the matching end record or the final loop replaces
      // it. The open list keeps an index, not a pointer, because a later push_back may move the
      // spans.
      spans.push_back({r.gameSeconds, -1, r.item == "Money" || r.item == "MultiplierIncome"});
      open.emplace_back(key, spans.size() - 1);
    } else if (running != open.end()) {
      // An end whose start was not recorded finds nothing open and is ignored.
      spans[running->second].end = r.gameSeconds;
      open.erase(running);
    }
  }
  // An effect started at 100 with the last record at 340 gets the span 100 to 340.
  for (auto& [key, index] : open) (key.starts_with("bonus:") ? data.bonuses : data.boosters)[index].end = last;
  return data;
}

void AutoplayGraph::Draw(RenderBackend& backend, Font* font, const PixelRect& rect, const Data& data) {
  const float w = static_cast<float>(rect.width), h = static_cast<float>(rect.height);
  if (w < 40 || h < 40) return;
  Quad(backend, 0, rect.x, rect.y, rect.x + w, rect.y + h, Panel);

  // Margins and text scale with the panel: a height of 400 gives size 18, while 600 would give 27
  // and is held at 26.
  const int textSize = std::clamp(static_cast<int>(h * 0.045f), 10, 26);
  const float left = rect.x + std::max(w * 0.11f, textSize * 3.6f);
  const float right = rect.x + w - std::max(w * 0.04f, 12.0f);
  const bool effects = !data.bonuses.empty() || !data.boosters.empty();
  // A second legend line, for the bonuses and boosters, pushes the plot down.
  const float top = rect.y + textSize * (effects ? 7.0f : 5.6f);
  const float bottom = rect.y + h - textSize * 4.0f;
  if (right - left < 20 || bottom - top < 20) return;

  double longest = 0, lastMinute = 0, longestPurchase = 0, longestLevelUp = 0;
  for (const Autoplay::Wait& wait : data.purchases) longestPurchase = std::max(longestPurchase, wait.seconds);
  for (const Autoplay::Wait& wait : data.levelUps) longestLevelUp = std::max(longestLevelUp, wait.seconds);
  longest = std::max(longestPurchase, longestLevelUp);
  const auto Minute = [&](const Autoplay::Wait& wait) { return (wait.gameSeconds - data.startSeconds) / 60; };
  for (const auto* series : {&data.purchases, &data.levelUps})
    if (!series->empty()) lastMinute = std::max(lastMinute, Minute(series->back()));
  // At least one minute and a positive wait are assumed, so both axis maxima stay above zero and X
  // and Y can divide by them.
  const std::vector<double> xTicks = Ticks(std::max(lastMinute, 1.0), 6);
  const std::vector<double> yTicks = Ticks(longest > 0 ? longest : 1, 5);
  const double xMax = xTicks.back(), yMax = yTicks.back();
  const auto X = [&](double v) { return static_cast<float>(left + (right - left) * v / xMax); };
  // Output y grows downwards, so a longer wait is subtracted from the bottom edge.
  const auto Y = [&](double v) { return static_cast<float>(bottom - (bottom - top) * v / yMax); };

  for (double tick : yTicks) {
    Segment(backend, left, Y(tick), right, Y(tick), 1, Grid);
    Text(backend, font, TickText(tick), textSize, left - textSize * 0.5f, Y(tick), 1, 0.5f, Axis);
  }
  for (double tick : xTicks) {
    Segment(backend, X(tick), bottom, X(tick), bottom + textSize * 0.4f, 2, Axis);
    Text(backend, font, TickText(tick), textSize, X(tick), bottom + textSize * 0.6f, 0.5f, 0, Axis);
  }
  Segment(backend, left, bottom, right, bottom, 2, Axis);
  Segment(backend, left, bottom, left, top, 2, Axis);

  const auto Shade = [&](const std::vector<Span>& spans, float y0, float y1, Rgba8 money, Rgba8 speed) {
    for (const Span& span : spans) {
      // The x axis is sized from the waits alone, so an effect can outlast it and is cut at the
      // plot's edge. The minimum width of one pixel keeps very short effects visible.
      const float x0 = std::clamp(X((span.start - data.startSeconds) / 60), left, right);
      const float x1 = std::clamp(X((span.end - data.startSeconds) / 60), left, right);
      Quad(backend, 0, x0, y0, std::max(x1, x0 + 1), y1, span.money ? money : speed);
    }
  };
  Shade(data.bonuses, top, bottom, MoneySpan, SpeedSpan);
  Shade(data.boosters, top - textSize * 0.35f, top - 1, MoneyBar, SpeedBar);

  const float dot = std::max(2.0f, textSize * 0.22f);
  const auto Plot = [&](const std::vector<Autoplay::Wait>& waits, Rgba8 color, float size) {
    for (std::size_t i = 0; i < waits.size(); ++i) {
      const float x = X(Minute(waits[i])), y = Y(waits[i].seconds);
      if (i > 0) Segment(backend, X(Minute(waits[i - 1])), Y(waits[i - 1].seconds), x, y, 2, color);
      // Beyond 400 points the markers would run together, so the line alone is drawn.
      if (waits.size() <= 400) Quad(backend, 0, x - size, y - size, x + size, y + size, color);
    }
  };
  Plot(data.purchases, PurchaseLine, dot);
  Plot(data.levelUps, LevelLine, dot * 1.4f);

  const std::string title = data.purchases.empty() && data.levelUps.empty()
                                ? std::string("Autoplay: no purchases yet")
                                : fmt::format("Autoplay: {} purchases, {} level-ups in {:.0f} min",
                                              data.purchases.size(), data.levelUps.size(), lastMinute);
  Text(backend, font, title, textSize + 4, rect.x + w / 2, rect.y + textSize * 0.4f, 0.5f, 0, Label);
  // The legend doubles as the figures a balancing run is read for.
  const float legendY = rect.y + textSize * 2.2f;
  const float swatch = textSize * 0.8f;
  const auto Legend = [&](float x, Rgba8 color, const std::string& text) {
    Quad(backend, 0, x, legendY + swatch * 0.2f, x + swatch, legendY + swatch * 1.2f, color);
    Text(backend, font, text, textSize, x + swatch * 1.5f, legendY, 0, 0, Label);
  };
  Legend(left, PurchaseLine, fmt::format("purchase wait (longest {:.0f} s)", longestPurchase));
  Legend((left + right) / 2, LevelLine, fmt::format("level-up wait (longest {:.0f} s)", longestLevelUp));
  if (effects) {
    // The shades and bars need a key; their counts say how often the effects came.
    const auto count = [](const std::vector<Span>& spans, bool money) {
      return std::count_if(spans.begin(), spans.end(), [money](const Span& s) { return s.money == money; });
    };
    const float y = legendY + textSize * 1.5f;
    Quad(backend, 0, left, y + swatch * 0.2f, left + swatch, y + swatch * 1.2f, MoneyBar);
    Quad(backend, 0, left + swatch, y + swatch * 0.2f, left + swatch * 2, y + swatch * 1.2f, SpeedBar);
    Text(backend, font,
         fmt::format("money / speed bonuses {} / {} (shaded), boosters {} / {} (top)", count(data.bonuses, true),
                     count(data.bonuses, false), count(data.boosters, true), count(data.boosters, false)),
         textSize, left + swatch * 2.5f, y, 0, 0, Label);
  }
  Text(backend, font, "seconds waited", textSize, left, top - textSize * 0.7f, 0, 1, Label);
  Text(backend, font, "game minute", textSize, (left + right) / 2, rect.y + h - textSize * 0.6f, 0.5f, 1, Label);
}

std::string AutoplayGraph::WritePng(const std::filesystem::path& file, const Data& data,
                                    const platform::FontOptions& fontOptions, platform::PixelSize size) {
  // The font is opened on the backend, so it is declared second and is destroyed first, on the
  // early return as well.
  std::unique_ptr<platform::SoftwareBackend> backend;
  std::unique_ptr<Font> font;
  try {
    backend = std::make_unique<platform::SoftwareBackend>(size);
    font = Font::Open(*backend, fontOptions);
  } catch (const platform::RenderError& e) {
    return e.what();
  }
  backend->BeginFrame({0, 0, 0, 1});
  Draw(*backend, font.get(), PixelRect{0, 0, size.width, size.height}, data);
  backend->EndFrame();

  // The temporary file sits in the same folder, so the rename stays within one file system and
  // replaces the target in one step. For graph.png it is graph.png.tmp.png, still with a PNG
  // ending.
  std::filesystem::path temporary = file;
  temporary += ".tmp.png";
  std::string error = backend->SavePng(temporary);
  std::error_code ec;
  if (error.empty()) {
    std::filesystem::rename(temporary, file, ec);
    if (ec) error = "cannot write " + file.string() + ": " + ec.message();
  }
  // Cleans up after a failed save and a failed rename alike. The message is already built, so ec
  // can be reused and a failed removal goes unreported.
  if (!error.empty()) std::filesystem::remove(temporary, ec);
  font.reset();
  return error;
}

}  // namespace app
