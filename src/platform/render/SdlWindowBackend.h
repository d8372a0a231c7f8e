#pragma once

#include "platform/render/RenderBackend.h"

#include <memory>

namespace platform {

class SdlRenderCore;

// The renderer of a real window (accelerated when the system offers it). Made by Window; its
// output size is the window's drawable size in pixels, so high-DPI screens get full resolution.
class SdlWindowBackend final : public RenderBackend {
 public:
  explicit SdlWindowBackend(std::unique_ptr<SdlRenderCore> core);
  ~SdlWindowBackend() override;

  PixelSize OutputSize() const override;
  void BeginFrame(Color clear) override;
  void EndFrame() override;  // presents; waits for the display's refresh when vsync is on
  void SetClip(const PixelRect* rect) override;
  TextureId CreateTexture(int width, int height, const void* rgba, int pitch) override;
  void DestroyTexture(TextureId texture) override;
  bool UpdateTexture(TextureId texture, const PixelRect& area, const void* rgba, int pitch) override;
  int MaxTextureSize() const override;
  // Reads the frame being drawn: call before EndFrame, as presenting leaves the buffer undefined.
  bool ReadPixel(int x, int y, Rgba8& out) const override;
  std::string SavePng(const std::filesystem::path& file, const PixelRect* region = nullptr) const override;

 protected:
  void DrawTriangles(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) override;

 private:
  std::unique_ptr<SdlRenderCore> core;
};

}  // namespace platform
