#pragma once

#include "app/Autoplay.h"
#include "platform/render/Font.h"
#include "platform/render/RenderBackend.h"

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// The automatic player's graph: the wait before each purchase and before each level-up (seconds
// since the one before) against the game minute it ended, two series on one time axis, with
// labelled axes, a legend and a few tick values. Running bonuses shade the minutes they ran, and
// running boosters show as bars along the top, so their effect on the waits can be read off.
class AutoplayGraph {
 public:
  // A bonus or booster that ran from start to end (game seconds; an open one ends at the last record).
  struct Span {
    double start = 0;
    double end = 0;
    bool money = false;  // income bonus or booster, else speed
  };
  struct Data {
    std::vector<Autoplay::Wait> purchases;
    std::vector<Autoplay::Wait> levelUps;
    double startSeconds = 0;  // the game time the player started at
    std::vector<Span> bonuses;
    std::vector<Span> boosters;
  };
  static Data Of(const Autoplay& autoplay);

  // Draws a panel filling rect (output pixels). Without a font the texts are left out.
  static void Draw(platform::RenderBackend& backend, platform::Font* font, const platform::PixelRect& rect,
                   const Data& data);
  // Draws the graph off screen and writes it as a PNG, whole or not at all. Returns an empty
  // string on success, else why not.
  static std::string WritePng(const std::filesystem::path& file, const Data& data,
                              const platform::FontOptions& fontOptions, platform::PixelSize size = {960, 600});

  // Tick values from 0 to at least `top`: steps of 1, 2 or 5 times a power of ten, about `count`
  // of them.
  static std::vector<double> Ticks(double top, int count);
};

}  // namespace app
