/*
 * Rasterises indexed triangles on the CPU into one row-major RGBA array, which the drawing,
 * reading and saving methods share. Textures sit in slots addressed by id minus one; id 0 means no
 * texture, and an emptied slot is reused by a later creation. DrawTriangles checks the texture and
 * the indices, then DrawTriangle decides coverage in integers and does shading and blending in
 * floats. BeginFrame drops the clip as well as the old picture, so a clip has to be set after it.
 */
#include "platform/render/SoftwareBackend.h"

#include "platform/render/RenderError.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

namespace platform {
namespace {

// Positions are snapped to 1/256 of a pixel, as GPUs do, so that the two triangles of a shared
// edge agree exactly on which pixels are whose: no gaps, no pixel drawn twice.
constexpr int SubpixelBits = 8;
constexpr std::int64_t Subpixel = std::int64_t{1} << SubpixelBits;

// A position in 1/256 pixel steps, so pixel 10's centre, 10.5, is 2688.
struct Fixed {
  std::int64_t x, y;
};

// Far outside any output, small enough that edge products stay well inside 64 bits.
constexpr double PositionLimit = 1 << 20;

// The clamp comes before the conversion so that the integer stays within 2^28. Differences then
// stay within 2^29 and each product in Edge within 2^58. A NaN would pass through the clamp, so
// DrawTriangle turns non-finite corners away first.
std::int64_t Snap(float coordinate) {
  const double clamped = std::clamp(static_cast<double>(coordinate), -PositionLimit, PositionLimit);
  return static_cast<std::int64_t>(std::llround(clamped * Subpixel));
}

Fixed Snap(const Vertex& v) { return {Snap(v.x), Snap(v.y)}; }

// Twice the signed area of (a, b, p); positive when p lies on the inner side of a->b for a
// triangle wound clockwise on the screen (y down).
std::int64_t Edge(Fixed a, Fixed b, Fixed p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// A pixel centre exactly on an edge belongs to the triangle only for its top and left edges.
bool TopLeft(Fixed a, Fixed b) { return (a.y == b.y && b.x > a.x) || b.y < a.y; }

// A colour with channels from 0 to 1, its alpha not multiplied into the others.
struct Rgbaf {
  float r, g, b, a;
};

Rgbaf Floats(Rgba8 c) {
  constexpr float scale = 1.0f / 255.0f;
  return {c.r * scale, c.g * scale, c.b * scale, c.a * scale};
}

// Rounded to the nearest step, as GPUs store colours.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

static_assert(sizeof(Rgba8) == 4, "pixels are copied as RGBA bytes");

}  // namespace

// The array must hold exactly width times height pixels, since the other methods index it by
// output without checking its length. It starts fully transparent.
SoftwareBackend::SoftwareBackend(PixelSize size) : output(size) {
  if (size.width <= 0 || size.height <= 0 || size.width > 16384 || size.height > 16384)
    throw RenderError("off-screen image size " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                      " is out of range");
  try {
    pixels.assign(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height), Rgba8{0, 0, 0, 0});
  } catch (const std::bad_alloc&) {
    throw RenderError("cannot make the off-screen image: out of memory");
  }
}

SoftwareBackend::~SoftwareBackend() = default;

void SoftwareBackend::BeginFrame(Color clear) {
  clip.reset();
  std::fill(pixels.begin(), pixels.end(), Rgba8::From(clear));
}

void SoftwareBackend::SetClip(const PixelRect* rect) {
  if (rect)
    clip = *rect;
  else
    clip.reset();
}

// Returns 0 for a refused size or pitch. A null rgba is accepted and leaves the texture
// transparent, to be filled by UpdateTexture. pitch counts bytes between source rows and may
// include padding, which is not copied.
TextureId SoftwareBackend::CreateTexture(int width, int height, const void* rgba, int pitch) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || (rgba && pitch < width * 4)) return 0;
  Texture texture{
      width, height,
      std::vector<Rgba8>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Rgba8{0, 0, 0, 0})};
  for (int y = 0; rgba && y < height; ++y)
    std::memcpy(&texture.texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)],
                static_cast<const std::uint8_t*>(rgba) + static_cast<std::ptrdiff_t>(y) * pitch,
                static_cast<std::size_t>(width) * 4);
  // A reused id names a different texture from now on, so callers must not keep an id after
  // destroying it.
  if (!freeIds.empty()) {
    const TextureId id = freeIds.back();
    freeIds.pop_back();
    textures[id - 1] = std::move(texture);
    return id;
  }
  textures.push_back(std::move(texture));
  return static_cast<TextureId>(textures.size());
}

void SoftwareBackend::DestroyTexture(TextureId texture) {
  // The check for empty texels makes a second destroy do nothing; otherwise the id would enter
  // freeIds twice and two textures would share a slot.
  if (texture == 0 || texture > textures.size() || textures[texture - 1].texels.empty()) return;
  textures[texture - 1] = Texture{};
  freeIds.push_back(texture);
}

// rgba points at the first pixel of the area, not of the whole texture. In a texture 8 wide, an
// area at (2, 3) starts at texel 3 * 8 + 2 = 26.
bool SoftwareBackend::UpdateTexture(TextureId id, const PixelRect& area, const void* rgba, int pitch) {
  if (id == 0 || id > textures.size() || textures[id - 1].texels.empty() || !rgba || pitch < area.width * 4)
    return false;
  Texture& texture = textures[id - 1];
  if (area.x < 0 || area.y < 0 || area.width <= 0 || area.height <= 0 || area.x + area.width > texture.width ||
      area.y + area.height > texture.height)
    return false;
  for (int y = 0; y < area.height; ++y)
    std::memcpy(&texture.texels[static_cast<std::size_t>(area.y + y) * static_cast<std::size_t>(texture.width) +
                                static_cast<std::size_t>(area.x)],
                static_cast<const std::uint8_t*>(rgba) + static_cast<std::ptrdiff_t>(y) * pitch,
                static_cast<std::size_t>(area.width) * 4);
  return true;
}

void SoftwareBackend::DrawTriangles(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) {
  const Texture* t = nullptr;
  if (texture != 0) {
    // Geometry with a texture id that is gone draws nothing rather than drawing untextured.
    if (texture > textures.size() || textures[texture - 1].texels.empty()) return;
    t = &textures[texture - 1];
  }
  const auto count = static_cast<int>(vertices.size());
  // One or two indices left over at the end are ignored: seven indices give two triangles.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // A bad index drops its own triangle; the others are still drawn.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    DrawTriangle(t, vertices[a], vertices[b], vertices[c]);
  }
}

// Walks the pixels of the triangle's box, testing each centre against the three edges. The same
// edge values, divided by the area, weight the corners' colours and texture coordinates.
void SoftwareBackend::DrawTriangle(const Texture* texture, const Vertex& va, const Vertex& vb, const Vertex& vc) {
  for (const Vertex* corner : {&va, &vb, &vc})
    if (!std::isfinite(corner->x) || !std::isfinite(corner->y)) return;
  const Vertex* v[3] = {&va, &vb, &vc};
  Fixed p[3] = {Snap(va), Snap(vb), Snap(vc)};
  std::int64_t area = Edge(p[0], p[1], p[2]);
  // Thin triangles can also collapse to zero area by snapping. Leaving here keeps the division for
  // inverseArea valid.
  if (area == 0) return;
  // Swapping two corners flips the sign of the area. Positions and vertices must swap together, or
  // the weights would go to the wrong corners.
  if (area < 0) {  // one winding from here on
    std::swap(p[1], p[2]);
    std::swap(v[1], v[2]);
    area = -area;
  }
  // The pixels to visit: the triangle's box within the output and the clip.
  int left = 0, top = 0, right = output.width, bottom = output.height;
  if (clip) {
    left = std::max(left, clip->x);
    top = std::max(top, clip->y);
    right = std::min(right, clip->x + clip->width);
    bottom = std::min(bottom, clip->y + clip->height);
  }
  // The shift rounds down for negative positions too: -1 becomes pixel -1, where a division would
  // give 0.
  const auto pixelFloor = [](std::int64_t f) { return static_cast<int>(f >> SubpixelBits); };
  left = std::max(left, pixelFloor(std::min({p[0].x, p[1].x, p[2].x})));
  top = std::max(top, pixelFloor(std::min({p[0].y, p[1].y, p[2].y})));
  // right and bottom are exclusive, hence the added 1. The box may hold pixels outside the
  // triangle; the edge tests settle those.
  right = std::min(right, pixelFloor(std::max({p[0].x, p[1].x, p[2].x})) + 1);
  bottom = std::min(bottom, pixelFloor(std::max({p[0].y, p[1].y, p[2].y})) + 1);
  if (left >= right || top >= bottom) return;

  // Edge k lies opposite corner k; its value is corner k's weight.
  const Fixed from[3] = {p[1], p[2], p[0]}, to[3] = {p[2], p[0], p[1]};
  // The smallest edge value that counts as inside. A centre exactly on an edge has value 0, which
  // passes a bias of 0 but not of 1.
  std::int64_t bias[3];
  for (int k = 0; k < 3; ++k) bias[k] = TopLeft(from[k], to[k]) ? 0 : 1;
  const Rgbaf colour[3] = {Floats(v[0]->color), Floats(v[1]->color), Floats(v[2]->color)};
  const float inverseArea = 1.0f / static_cast<float>(area);

  // Edge values step by a constant from one pixel to the next.
  std::int64_t stepX[3], stepY[3], rowStart[3];
  const Fixed firstCentre{left * Subpixel + Subpixel / 2, top * Subpixel + Subpixel / 2};
  // For corners (0,0), (4,0), (0,4) the area is 1048576. Edge 0 starts at 786432, weight 0.75, and
  // loses 262144 per pixel, so it reaches 0 at x = 3. That centre lies on the slanted edge, which
  // is not top or left, so the pixel is left out. Integer steps add up without drift.
  for (int k = 0; k < 3; ++k) {
    stepX[k] = -(to[k].y - from[k].y) * Subpixel;
    stepY[k] = (to[k].x - from[k].x) * Subpixel;
    rowStart[k] = Edge(from[k], to[k], firstCentre);
  }
  const bool oneColour = v[0]->color == v[1]->color && v[0]->color == v[2]->color;

  for (int y = top; y < bottom; ++y) {
    Rgba8* row = &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(output.width)];
    std::int64_t w[3] = {rowStart[0], rowStart[1], rowStart[2]};
    bool entered = false;
    for (int x = left; x < right; ++x, w[0] += stepX[0], w[1] += stepX[1], w[2] += stepX[2]) {
      if (w[0] < bias[0] || w[1] < bias[1] || w[2] < bias[2]) {
        if (entered) break;  // a triangle's row is one run of pixels
        continue;
      }
      entered = true;
      const float b0 = static_cast<float>(w[0]) * inverseArea, b1 = static_cast<float>(w[1]) * inverseArea;
      // The three edge values sum to the area, so the last weight is what remains of 1.
      const float b2 = 1.0f - b0 - b1;
      Rgbaf src = colour[0];
      if (!oneColour) {
        src = {b0 * colour[0].r + b1 * colour[1].r + b2 * colour[2].r,
               b0 * colour[0].g + b1 * colour[1].g + b2 * colour[2].g,
               b0 * colour[0].b + b1 * colour[1].b + b2 * colour[2].b,
               b0 * colour[0].a + b1 * colour[1].a + b2 * colour[2].a};
      }
      if (texture) {
        float u = b0 * v[0]->u + b1 * v[1]->u + b2 * v[2]->u;
        float t = b0 * v[0]->v + b1 * v[1]->v + b2 * v[2]->v;
        // Casting a non-finite value to int is undefined, so such coordinates fall back to 0.
        if (!std::isfinite(u) || !std::isfinite(t)) u = t = 0;
        // Bilinear between the four nearest texel centres, edges clamped.
        const float tx = std::clamp(u, -1.0f, 2.0f) * static_cast<float>(texture->width) - 0.5f;
        const float ty = std::clamp(t, -1.0f, 2.0f) * static_cast<float>(texture->height) - 0.5f;
        // Texel centres lie at halves, hence the 0.5 taken off above. With width 4 and u = 0.5, tx
        // is 1.5 and texels 1 and 2 mix equally. At u = 0, tx is -0.5 and both columns clamp to 0.
        const float fx0 = std::floor(tx), fy0 = std::floor(ty);
        const float fx = tx - fx0, fy = ty - fy0;
        const int x0 = std::clamp(static_cast<int>(fx0), 0, texture->width - 1);
        const int x1 = std::clamp(static_cast<int>(fx0) + 1, 0, texture->width - 1);
        const int y0 = std::clamp(static_cast<int>(fy0), 0, texture->height - 1);
        const int y1 = std::clamp(static_cast<int>(fy0) + 1, 0, texture->height - 1);
        const Rgba8* texels = texture->texels.data();
        const Rgba8 c00 = texels[y0 * texture->width + x0], c10 = texels[y0 * texture->width + x1];
        const Rgba8 c01 = texels[y1 * texture->width + x0], c11 = texels[y1 * texture->width + x1];
        const auto mix = [fx, fy](std::uint8_t p00, std::uint8_t p10, std::uint8_t p01, std::uint8_t p11) {
          const float top = static_cast<float>(p00) + (static_cast<float>(p10) - static_cast<float>(p00)) * fx;
          const float low = static_cast<float>(p01) + (static_cast<float>(p11) - static_cast<float>(p01)) * fx;
          return (top + (low - top) * fy) * (1.0f / 255.0f);
        };
        // Alpha comes first so that fully transparent samples skip the colour work.
        src.a *= mix(c00.a, c10.a, c01.a, c11.a);
        if (src.a <= 0) continue;
        src.r *= mix(c00.r, c10.r, c01.r, c11.r);
        src.g *= mix(c00.g, c10.g, c01.g, c11.g);
        src.b *= mix(c00.b, c10.b, c01.b, c11.b);
      }
      if (src.a <= 0) continue;
      Rgba8& dst = row[x];
      if (src.a >= 1) {
        dst = {Byte(src.r), Byte(src.g), Byte(src.b), 255};
        continue;
      }
      // Source alpha 0.5 with red 1 over opaque black stores red 128 and alpha 255.
      const Rgbaf d = Floats(dst);
      const float keep = 1.0f - src.a;
      dst = {Byte(src.r * src.a + d.r * keep), Byte(src.g * src.a + d.g * keep), Byte(src.b * src.a + d.b * keep),
             Byte(src.a + d.a * keep)};
    }
    for (int k = 0; k < 3; ++k) rowStart[k] += stepY[k];
  }
}

// out is left untouched when the position lies outside the image.
bool SoftwareBackend::ReadPixel(int x, int y, Rgba8& out) const {
  if (x < 0 || y < 0 || x >= output.width || y >= output.height) return false;
  out = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(output.width) + static_cast<std::size_t>(x)];
  return true;
}

// Returns an empty string on success, else the reason. A region partly outside the frame is cut to
// it.
std::string SoftwareBackend::SavePng(const std::filesystem::path& file, const PixelRect* region) const {
  SDL_Rect area{0, 0, output.width, output.height};
  if (region) {
    const SDL_Rect wanted{region->x, region->y, region->width, region->height};
    if (!SDL_IntersectRect(&wanted, &area, &area)) return "the region to save lies outside the frame";
  }
  // This format is R, G, B, A in memory on either byte order, matching Rgba8, so rows can be
  // copied as bytes. They go one by one because the surface's pitch and the frame's width can
  // differ from the region's.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return std::string("cannot make an image: ") + SDL_GetError();
  for (int y = 0; y < area.h; ++y)
    std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                &pixels[static_cast<std::size_t>(area.y + y) * static_cast<std::size_t>(output.width) +
                        static_cast<std::size_t>(area.x)],
                static_cast<std::size_t>(area.w) * 4);
  std::string error;
  if (IMG_SavePNG(surface, file.string().c_str()) != 0) error = "cannot write " + file.string() + ": " + IMG_GetError();
  SDL_FreeSurface(surface);
  return error;
}

}  // namespace platform
