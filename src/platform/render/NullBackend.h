#pragma once

#include "platform/render/RenderBackend.h"

namespace platform {

// Draws nothing: headless runs and tests. It still reports an output size, so cameras keep the
// aspect of the real window and the game lays itself out the same way.
class NullBackend final : public RenderBackend {
 public:
  explicit NullBackend(PixelSize output = {540, 960}) : output(output) {}

  bool Draws() const override { return false; }
  PixelSize OutputSize() const override { return output; }
  void BeginFrame(Color) override {}
  void EndFrame() override {}
  void SetClip(const PixelRect*) override {}
  // Hands out distinct ids so callers need no special case; no pixels are kept.
  TextureId CreateTexture(int, int, const void*, int) override { return ++lastTexture; }
  void DestroyTexture(TextureId) override {}

 protected:
  void DrawTriangles(TextureId, std::span<const Vertex>, std::span<const int>) override {}

 private:
  PixelSize output;
  TextureId lastTexture = 0;
};

}  // namespace platform
