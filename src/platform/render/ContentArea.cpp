/*
 * Places the picture inside the output and turns output positions into the picture's own y-up
 * pixels, where Contains tells the picture from the bars.
 */
#include "platform/render/ContentArea.h"

#include <algorithm>
#include <cmath>

namespace platform {

PixelRect ContentArea::Fit(PixelSize output, float aspect) {
  if (aspect <= 0 || output.width <= 0 || output.height <= 0) return {0, 0, output.width, output.height};
  int width = output.width;
  int height = static_cast<int>(std::lround(static_cast<float>(width) / aspect));
  // Full width is too tall here, so height decides: 1000 x 500 at aspect 1 becomes 500 x 500 at x
  // 250.
  if (height > output.height) {
    height = output.height;
    width = std::min(output.width, static_cast<int>(std::lround(static_cast<float>(height) * aspect)));
  }
  // An extreme aspect can round a side to 0.
  width = std::max(width, 1);
  height = std::max(height, 1);
  return {(output.width - width) / 2, (output.height - height) / 2, width, height};
}

Vector2 ContentArea::OutputToScreen(const PixelRect& content, Vector2 output) {
  return {output.x - static_cast<float>(content.x), static_cast<float>(content.y + content.height) - output.y};
}

bool ContentArea::Contains(const PixelRect& content, Vector2 screen) {
  return screen.x >= 0 && screen.y >= 0 && screen.x < static_cast<float>(content.width) &&
         screen.y < static_cast<float>(content.height);
}

}  // namespace platform
