#pragma once

#include "platform/render/RenderBackend.h"

#include <optional>
#include <vector>

namespace platform {

// Draws into an off-screen image, as the window's GPU renderer draws: triangles cover the
// pixels whose centres they hold (top-left rule on shared edges), textures are sampled
// bilinearly with clamped edges, and colours are blended straight (source alpha). So a headless
// screenshot looks like the window's frame, smoothing included. Screenshots and pixel tests; needs
// no display and no video subsystem.
class SoftwareBackend final : public RenderBackend {
 public:
  // Throws RenderError when the image cannot be made (out of memory, absurd size).
  explicit SoftwareBackend(PixelSize output = {540, 960});
  ~SoftwareBackend() override;

  PixelSize OutputSize() const override { return output; }
  void BeginFrame(Color clear) override;
  void EndFrame() override {}
  void SetClip(const PixelRect* rect) override;
  TextureId CreateTexture(int width, int height, const void* rgba, int pitch) override;
  void DestroyTexture(TextureId texture) override;
  bool UpdateTexture(TextureId texture, const PixelRect& area, const void* rgba, int pitch) override;
  bool ReadPixel(int x, int y, Rgba8& out) const override;
  std::string SavePng(const std::filesystem::path& file, const PixelRect* region = nullptr) const override;

 protected:
  void DrawTriangles(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) override;

 private:
  struct Texture {
    int width = 0, height = 0;
    std::vector<Rgba8> texels;  // empty: a free slot
  };
  void DrawTriangle(const Texture* texture, const Vertex& a, const Vertex& b, const Vertex& c);

  PixelSize output;
  std::vector<Rgba8> pixels;      // row after row from the top
  std::vector<Texture> textures;  // texture id - 1 -> texture
  std::vector<TextureId> freeIds;
  std::optional<PixelRect> clip;
};

}  // namespace platform
