#pragma once

// Internal to the window's backend: the one place that turns backend calls into SDL_Renderer calls.
// Only the backends' .cpp files include this header; it is not part of the engine's surface.

#include "platform/render/RenderBackend.h"

#include <SDL.h>

#include <vector>

namespace platform {

class SdlRenderCore {
 public:
  explicit SdlRenderCore(SDL_Renderer* renderer);  // takes ownership
  ~SdlRenderCore();
  SdlRenderCore(const SdlRenderCore&) = delete;
  SdlRenderCore& operator=(const SdlRenderCore&) = delete;

  SDL_Renderer* Renderer() const { return renderer; }
  PixelSize OutputSize() const;

  void BeginFrame(Color clear);
  void SetClip(const PixelRect* rect);
  void DrawGeometry(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices);
  TextureId CreateTexture(int width, int height, const void* rgba, int pitch);
  void DestroyTexture(TextureId texture);
  bool UpdateTexture(TextureId texture, const PixelRect& area, const void* rgba, int pitch);
  int MaxTextureSize() const { return maxTextureSize; }
  bool ReadPixel(int x, int y, Rgba8& out) const;
  std::string SavePng(const std::filesystem::path& file, const PixelRect* region = nullptr) const;

 private:
  SDL_Texture* Find(TextureId texture) const;

  SDL_Renderer* renderer;
  std::vector<SDL_Texture*> textures;  // texture id - 1 -> texture; null in free slots
  std::vector<TextureId> freeIds;
  int maxTextureSize = 2048;
};

}  // namespace platform
