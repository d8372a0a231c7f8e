#pragma once

#include "platform/render/RenderBackend.h"

#include <memory>

namespace platform {

class SdlRenderCore;

// SDL's software renderer drawing into an off-screen image: screenshots and pixel tests. Needs
// no display and no video subsystem.
class SoftwareBackend final : public RenderBackend {
 public:
  // Throws RenderError when the image cannot be made (out of memory, absurd size).
  explicit SoftwareBackend(PixelSize output = {540, 960});
  ~SoftwareBackend() override;

  PixelSize OutputSize() const override { return output; }
  void BeginFrame(Color clear) override;
  void EndFrame() override;
  void SetClip(const PixelRect* rect) override;
  void DrawGeometry(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) override;
  TextureId CreateTexture(int width, int height, const void* rgba, int pitch) override;
  void DestroyTexture(TextureId texture) override;
  bool ReadPixel(int x, int y, Rgba8& out) const override;
  std::string SavePng(const std::filesystem::path& file, const PixelRect* region = nullptr) const override;

 private:
  PixelSize output;
  void* surface = nullptr;  // the SDL surface drawn into; owned
  std::unique_ptr<SdlRenderCore> core;
};

}  // namespace platform
