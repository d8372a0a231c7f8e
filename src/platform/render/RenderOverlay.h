#pragma once

#include "platform/render/RenderBackend.h"

namespace platform {

// Something drawn over the cameras' views each frame, straight in pixels (the interface
// toolkit's canvases). The clip is the content area when it is called.
class RenderOverlay {
 public:
  virtual ~RenderOverlay() = default;
  virtual void DrawOverlay(RenderBackend& backend, const PixelRect& content) = 0;
};

}  // namespace platform
