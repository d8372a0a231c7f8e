// The off-screen backend draws as the window's GPU renderer does: scaled and turned textures are
// smoothed, and the two triangles of a quad share their edge without gaps or overlaps.
#include "platform/render/SoftwareBackend.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr int Size = 32;

// A quad of the given corners (clockwise from top-left) as two triangles.
void DrawQuad(RenderBackend& backend, TextureId texture, const std::array<Vector2, 4>& corners, Rgba8 colour) {
  const std::array<Vector2, 4> uv{Vector2{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  std::vector<Vertex> vertices;
  for (int i = 0; i < 4; ++i) vertices.push_back({corners[i].x, corners[i].y, colour, uv[i].x, uv[i].y});
  const int indices[] = {0, 1, 2, 0, 2, 3};
  backend.DrawGeometry(texture, vertices, indices);
}

std::array<Vector2, 4> Turned(float degrees, float halfSize) {
  const float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
  const float centre = Size / 2.0f;
  std::array<Vector2, 4> corners;
  const Vector2 local[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 4; ++i)
    corners[i] = {centre + (local[i].x * c - local[i].y * s) * halfSize,
                  centre + (local[i].x * s + local[i].y * c) * halfSize};
  return corners;
}

TEST(SoftwareBackend, SmoothsTexturesThatAreScaledOrTurnedLikeTheWindow) {
  // Black and white texels in a checker: drawn large, a nearest-texel copy shows only black and
  // white; a smoothed one, as the window's renderer draws it, shades between them.
  const Rgba8 black{0, 0, 0, 255}, white{255, 255, 255, 255};
  const Rgba8 texels[] = {black, white, white, black};
  for (float degrees : {0.0f, 30.0f}) {
    SCOPED_TRACE(std::to_string(degrees) + " degrees");
    SoftwareBackend backend({Size, Size});
    const TextureId checker = backend.CreateTexture(2, 2, texels, 8);
    ASSERT_NE(checker, 0u);
    backend.BeginFrame({1, 0, 0, 1});
    DrawQuad(backend, checker, Turned(degrees, 10), white);
    int between = 0, covered = 0;
    for (int y = 0; y < Size; ++y)
      for (int x = 0; x < Size; ++x) {
        Rgba8 p;
        ASSERT_TRUE(backend.ReadPixel(x, y, p));
        if (p.r == 255 && p.g == 0) continue;  // the red background
        ++covered;
        EXPECT_EQ(p.r, p.g) << x << "," << y << ": grey, never mixed with the background inside";
        if (p.r > 40 && p.r < 215) ++between;
      }
    EXPECT_GT(covered, 300);
    EXPECT_GT(between, covered / 3) << "shades between black and white";
  }
}

TEST(SoftwareBackend, TheTwoTrianglesOfAQuadCoverEachPixelOnce) {
  // Half-transparent white over black: 128 where covered once; 191 where covered twice; 0 in a gap.
  for (float degrees : {0.0f, 17.0f, 45.0f}) {
    SCOPED_TRACE(std::to_string(degrees) + " degrees");
    SoftwareBackend backend({Size, Size});
    backend.BeginFrame({0, 0, 0, 1});
    DrawQuad(backend, 0, Turned(degrees, 9.3f), {255, 255, 255, 128});
    int covered = 0;
    for (int y = 0; y < Size; ++y)
      for (int x = 0; x < Size; ++x) {
        Rgba8 p;
        ASSERT_TRUE(backend.ReadPixel(x, y, p));
        EXPECT_TRUE(p.r == 0 || p.r == 128) << x << "," << y << ": " << int{p.r};
        covered += p.r == 128;
      }
    // The quad's area, give or take its outline.
    EXPECT_NEAR(covered, 18.6 * 18.6, 4 * 18.6);
  }
}

TEST(SoftwareBackend, ClipsModulatesAndIgnoresTexturesThatAreGone) {
  SoftwareBackend backend({Size, Size});
  const Rgba8 white{255, 255, 255, 255};
  const Rgba8 texels[] = {white, white, white, white};
  const TextureId texture = backend.CreateTexture(2, 2, texels, 8);
  const std::array<Vector2, 4> whole{Vector2{0, 0}, {Size, 0}, {Size, Size}, {0, Size}};
  backend.BeginFrame({0, 0, 0, 1});
  const PixelRect clip{4, 4, 8, 8};
  backend.SetClip(&clip);
  DrawQuad(backend, texture, whole, {255, 128, 0, 255});
  Rgba8 p;
  ASSERT_TRUE(backend.ReadPixel(4, 4, p));
  EXPECT_EQ(p, (Rgba8{255, 128, 0, 255})) << "the texture times the vertex colour";
  ASSERT_TRUE(backend.ReadPixel(12, 4, p));
  EXPECT_EQ(p, (Rgba8{0, 0, 0, 255})) << "outside the clip";
  backend.SetClip(nullptr);
  backend.DestroyTexture(texture);
  DrawQuad(backend, texture, whole, white);
  ASSERT_TRUE(backend.ReadPixel(20, 20, p));
  EXPECT_EQ(p, (Rgba8{0, 0, 0, 255})) << "a texture that is gone draws nothing";
  EXPECT_FALSE(backend.ReadPixel(Size, 0, p));
}

}  // namespace
}  // namespace platform
