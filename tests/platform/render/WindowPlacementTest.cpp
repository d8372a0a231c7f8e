// Where the window opens: the default size and place on displays of every kind, and a saved
// place kept, shrunk or dropped.
#include "platform/render/WindowPlacement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

DisplayInfo Display(WindowRect bounds, float scale = 1, int panelTop = 0) {
  WindowRect usable = bounds;
  // The top moves down and the height shrinks by the same amount, so the bottom edge stays put: a
  // 28-pixel panel on 768 leaves y 28 and height 740.
  usable.y += panelTop;
  usable.height -= panelTop;
  return {bounds, usable, scale};
}

SavedWindow Saved(WindowRect rect, bool fullscreen = false) { return {rect, fullscreen}; }

// Rectangles are compared as text such as "488,38 389x692", so a failing case prints both places
// in full.
std::string Text(const WindowRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

TEST(WindowPlacement, ChoosesTheLargestNineBySixteenThatFitsWithAMarginCentred) {
  const DisplayInfo laptop = Display({0, 0, 1366, 768});
  const DisplayInfo desktop = Display({1366, 0, 1920, 1080});
  struct Case {
    std::string name;
    std::vector<DisplayInfo> displays;
    SavedWindow saved;
    WindowPlace expected;
  };
  // The first case worked through: 768 less a margin of 38 above and below leaves 692; 692 x 9 /
  // 16 is 389 wide, and (1366 - 389) / 2 puts x at 488. On 1920x1080 the margins would leave more
  // than 960, so the content's height is the limit and y is (1080 - 960) / 2 = 60. A saved size is
  // not forced to 9:16: on the display that is gone, 540 stays and only the height is cut to 692.
  const Case cases[] = {
      {"1366x768: shorter than the content, 38-pixel margin", {laptop}, {}, {{488, 38, 389, 692}}},
      {"1366x768 under a 28-pixel panel", {Display({0, 0, 1366, 768}, 1, 28)}, {}, {{495, 65, 375, 666}}},
      {"1920x1080: the content's own size", {Display({0, 0, 1920, 1080})}, {}, {{690, 60, 540, 960}}},
      {"4K at scale 2: twice the content", {Display({0, 0, 3840, 2160}, 2)}, {}, {{1380, 120, 1080, 1920}}},
      {"4K at scale 1: never above the content", {Display({0, 0, 3840, 2160})}, {}, {{1650, 600, 540, 960}}},
      {"800x600", {Display({0, 0, 800, 600})}, {}, {{248, 30, 304, 540}}},
      {"two displays: the first one", {laptop, desktop}, {}, {{488, 38, 389, 692}}},
      {"saved on the second display: kept", {laptop, desktop}, Saved({1500, 100, 540, 960}), {{1500, 100, 540, 960}}},
      {"saved on a display now gone: its size, centred and shrunk to fit",
       {laptop},
       Saved({3000, 100, 540, 960}),
       {{413, 38, 540, 692}}},
      {"saved with its top above every display", {laptop}, Saved({100, -200, 389, 692}), {{488, 38, 389, 692}}},
      {"saved with 36 pixels of its top on the display", {laptop}, Saved({1330, 50, 389, 692}), {{488, 38, 389, 692}}},
      {"saved with 66 pixels of its top on the display", {laptop}, Saved({1300, 50, 389, 692}), {{1300, 50, 389, 692}}},
      {"saved too small: the smallest size", {laptop}, Saved({10, 10, 20, 20}), {{10, 10, 180, 320}}},
      {"saved fullscreen keeps its windowed place",
       {laptop},
       Saved({10, 40, 300, 500}, true),
       {{10, 40, 300, 500}, true}},
      {"fullscreen without a place", {laptop}, {{}, true}, {{488, 38, 389, 692}, true}},
      {"no display known", {}, {}, {{0, 0, 540, 960}}},
  };
  for (const Case& c : cases) {
    // With no display to measure, the expected result is the content's size at 0,0; a saved
    // fullscreen flag comes through even when there is no saved place.
    const WindowPlace place = WindowPlacement::Choose(c.displays, c.saved);
    EXPECT_EQ(Text(place.rect), Text(c.expected.rect)) << c.name;
    EXPECT_EQ(place.fullscreen, c.expected.fullscreen) << c.name;
  }
}

TEST(WindowPlacement, TheDefaultAlwaysFitsTheUsableAreaWithItsMargin) {
  // The sweep includes tall, narrow displays such as 200 x 2400, where the width limits the window
  // instead of the height.
  for (int width = 200; width <= 4000; width += 173) {
    for (int height = 200; height <= 2400; height += 111) {
      for (float scale : {1.0f, 1.5f, 2.0f}) {
        // The 24-pixel panel makes the usable area differ from the bounds, so placing the window
        // by the bounds would break the checks on the top edge.
        const DisplayInfo display = Display({0, 0, width, height}, scale, 24);
        const WindowRect r = WindowPlacement::Default(display);
        const int margin = WindowPlacement::Margin(display.usable);
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " scale " + std::to_string(scale));
        // One pixel of slack on each side allows for rounding when the window is sized and
        // centred.
        EXPECT_GE(r.x, display.usable.x + margin - 1);
        EXPECT_GE(r.y, display.usable.y + margin - 1);
        EXPECT_LE(r.x + r.width, display.usable.x + display.usable.width - margin + 1);
        EXPECT_LE(r.y + r.height, display.usable.y + display.usable.height - margin + 1);
        // The cap is in display pixels and grows with the scale: 960 at 1, 1440 at 1.5, 1920 at 2.
        EXPECT_LE(r.height, static_cast<int>(960 * scale));
        // The tolerance covers whole-pixel sizes: half a pixel of width at a height of 160 shifts
        // the ratio by about 0.003.
        EXPECT_NEAR(static_cast<float>(r.width) / static_cast<float>(r.height), 9.0f / 16, 0.01f);
      }
    }
  }
}

}  // namespace
}  // namespace platform
