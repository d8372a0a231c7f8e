#pragma once

#include "platform/Math.h"
#include "platform/render/RenderBackend.h"

namespace platform {

// The part of the output the game draws into: the largest rectangle of the content's aspect
// (width / height) centred in the output, with bars around it, so a resized window never
// stretches or reveals more of the world.
//
// Screen points are pixels of this rectangle with the origin at its bottom-left corner and y
// going up, the usual engine convention; the bars lie outside [0, width) x [0, height).
struct ContentArea {
  // aspect <= 0 uses the whole output.
  static PixelRect Fit(PixelSize output, float aspect);
  // An output position (pixels, y down from the output's top) as a screen point.
  static Vector2 OutputToScreen(const PixelRect& content, Vector2 output);
  static bool Contains(const PixelRect& content, Vector2 screen);
};

}  // namespace platform
