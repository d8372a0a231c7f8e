#pragma once

#include "platform/Math.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

class TexturePages;

// A texture made by one backend; 0 is "no texture" (plain coloured geometry).
using TextureId = std::uint32_t;

struct PixelSize {
  int width = 0, height = 0;
  friend bool operator==(PixelSize, PixelSize) = default;
};

// A rectangle of output pixels: origin at the top-left corner, y down (the device's own order).
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(PixelRect, PixelRect) = default;
};

struct Rgba8 {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(Rgba8, Rgba8) = default;
  static Rgba8 From(Color c);  // clamps each channel to [0, 1]
};

// One corner of a triangle: output pixel position (y down), colour, texture coordinate.
struct Vertex {
  float x = 0, y = 0;
  Rgba8 color;
  float u = 0, v = 0;
};

// Where frames are drawn: a real window, an off-screen surface or nowhere. The renderer talks
// only to this, so game code and tests never see the library under it.
class RenderBackend {
 public:
  RenderBackend();
  virtual ~RenderBackend();
  RenderBackend(const RenderBackend&) = delete;
  RenderBackend& operator=(const RenderBackend&) = delete;

  // False for the null backend: the renderer then skips collecting and sorting altogether.
  virtual bool Draws() const { return true; }
  virtual PixelSize OutputSize() const = 0;

  virtual void BeginFrame(Color clear) = 0;  // clears the whole output
  virtual void EndFrame() = 0;               // shows the frame (window) or keeps it (surface)
  // Later drawing is limited to rect; null lifts the limit.
  virtual void SetClip(const PixelRect* rect) = 0;
  // Triangles, three indices each, alpha-blended; the texture is modulated by vertex colours.
  // The texture may be a picture of Pages(): texture coordinates are then taken within it.
  void DrawGeometry(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices);

  // Pixels are RGBA, 8 bits each in that byte order, not premultiplied; pitch in bytes. Null
  // pixels: the texture's contents are undefined until UpdateTexture writes them.
  virtual TextureId CreateTexture(int width, int height, const void* rgba, int pitch) = 0;
  virtual void DestroyTexture(TextureId texture) = 0;
  // Writes pixels into area of a texture. False where the backend cannot (Pages() then gives
  // each picture a texture of its own).
  virtual bool UpdateTexture(TextureId /*texture*/, const PixelRect& /*area*/, const void* /*rgba*/, int /*pitch*/) {
    return false;
  }
  // The longest side of a texture the device takes.
  virtual int MaxTextureSize() const { return 4096; }

  // Small pictures packed into shared textures of this backend, so that draws of different
  // pictures can go to the device as one call.
  TexturePages& Pages() { return *pages; }

  // Calls handed to the device since the backend was made, and of them the ones whose texture
  // differs from the call before (a change of texture is what costs the device most).
  struct DrawCounts {
    std::uint64_t calls = 0, textureSwitches = 0;
  };
  DrawCounts Counts() const { return counts; }

  // The pixel last drawn at (x, y) of the output; false where the backend keeps no pixels.
  virtual bool ReadPixel(int /*x*/, int /*y*/, Rgba8& /*out*/) const { return false; }
  // Writes the output (or the region of it) as a PNG file. Returns an empty string on success,
  // else why not.
  virtual std::string SavePng(const std::filesystem::path& /*file*/, const PixelRect* /*region*/ = nullptr) const {
    return "this renderer keeps no pixels";
  }

 protected:
  // DrawGeometry with the texture resolved to one of the backend's own.
  virtual void DrawTriangles(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) = 0;

 private:
  std::unique_ptr<TexturePages> pages;
  DrawCounts counts;
  TextureId lastTexture = 0;
  std::vector<Vertex> remapped;  // a picture's vertices with page coordinates, reused
};

}  // namespace platform
