// Pictures packed into shared textures draw exactly as textures of their own do, and draws of
// pictures of one page go to the device together without changing what lands on top.
#include "RenderTestScene.h"

#include "platform/render/TexturePages.h"
#include "platform/render/TriangleBatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace platform {
namespace {

using namespace render_test;

// A picture whose every edge pixel differs from its neighbours and from the other edges, so a
// sample that strays past its border onto the page shows in the pixels.
std::vector<Rgba8> Pattern(int width, int height, std::uint8_t seed) {
  std::vector<Rgba8> texels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      texels.push_back({static_cast<std::uint8_t>(seed + x * 40), static_cast<std::uint8_t>(y * 60 + seed),
                        static_cast<std::uint8_t>((x + y) * 25), static_cast<std::uint8_t>(x == 0 ? 120 : 255)});
  return texels;
}

void Quad(TriangleBatch& batch, TextureId texture, Vector2 at, float size, Rgba8 color = {}) {
  const Vector2 corners[4] = {{at.x, at.y + size}, {at.x + size, at.y + size}, {at.x + size, at.y}, {at.x, at.y}};
  batch.AddQuad(texture, corners, color, 0, 0, 1, 1);
}

TEST(TexturePages, APictureOnAPageDrawsPixelForPixelAsItsOwnTextureDoes) {
  // Scaled up, down and turned, next to other pictures on the page: smoothing at the borders
  // must sample the picture's own edge, as a texture of its own clamps to it.
  struct Shape {
    int width, height;
  };
  for (const Shape shape : {Shape{3, 5}, Shape{8, 2}, Shape{1, 1}}) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    std::vector<Rgba8> frames[2];
    for (int packed = 0; packed < 2; ++packed) {
      SoftwareBackend backend({48, 48});
      std::vector<TextureId> ids;
      for (std::uint8_t seed : {0, 90, 170}) {
        const std::vector<Rgba8> texels = Pattern(shape.width, shape.height, seed);
        const int pitch = shape.width * 4;
        ids.push_back(packed ? backend.Pages().Add(shape.width, shape.height, texels.data(), pitch)
                             : backend.CreateTexture(shape.width, shape.height, texels.data(), pitch));
        ASSERT_NE(ids.back(), 0u);
      }
      if (packed) {
        ASSERT_EQ(backend.Pages().PageCount(), 1);
        ASSERT_TRUE(TexturePages::IsPicture(ids[1]));
      }
      backend.BeginFrame({0.2f, 0.3f, 0.4f, 1});
      TriangleBatch batch;
      batch.Begin(backend);
      batch.SetClip({0, 0, 48, 48});
      Quad(batch, ids[1], {2, 2}, 20);
      Quad(batch, ids[0], {26, 3}, 1.5f);
      const Vector2 turned[4] = {{30, 44}, {46, 30}, {34, 20}, {22, 34}};
      batch.AddQuad(ids[2], turned, {255, 200, 255, 230}, 1, 0, 0, 1);
      batch.Flush();
      for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) backend.ReadPixel(x, y, frames[packed].emplace_back());
    }
    // The page's coordinates are the picture's scaled and moved, so a sample may round the other
    // way by one step; a sample from a neighbour on the page would be far off.
    for (std::size_t i = 0; i < frames[0].size(); ++i) {
      const Rgba8 a = frames[0][i], b = frames[1][i];
      const int most = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
      ASSERT_LE(most, 1) << "at " << i % 48 << "," << i / 48 << ": " << a << " alone, " << b << " on a page";
    }
  }
}

TEST(TexturePages, RoomGivenBackIsReusedAndAnEmptyPageIsReturned) {
  SoftwareBackend backend({8, 8});
  TexturePages& pages = backend.Pages();
  const std::vector<Rgba8> texels = Pattern(40, 20, 7);
  std::vector<TextureId> ids;
  for (int i = 0; i < 200; ++i) ids.push_back(pages.Add(40, 20, texels.data(), 160));
  EXPECT_EQ(pages.PageCount(), 1);
  const TextureRegion freed = pages.Resolve(ids[57]);
  pages.Remove(ids[57]);
  pages.Remove(ids[57]);  // twice: nothing more happens
  const TextureId again = pages.Add(38, 18, texels.data(), 160);
  const TextureRegion reused = pages.Resolve(again);
  EXPECT_EQ(reused.texture, freed.texture);
  EXPECT_EQ(reused.u0, freed.u0);
  EXPECT_EQ(reused.v0, freed.v0);
  // A picture wider than a page has a texture of its own, drawn as a whole.
  const std::vector<Rgba8> wide = Pattern(1100, 3, 1);
  const TextureId own = pages.Add(1100, 3, wide.data(), 1100 * 4);
  EXPECT_TRUE(pages.Resolve(own).Whole());
  EXPECT_EQ(pages.PageCount(), 1);
  for (TextureId id : ids) pages.Remove(id);
  pages.Remove(again);
  EXPECT_EQ(pages.PageCount(), 0);

  // A picture given back draws nothing, like a texture that is gone.
  backend.BeginFrame({0, 0, 0, 1});
  TriangleBatch batch;
  batch.Begin(backend);
  batch.SetClip({0, 0, 8, 8});
  Quad(batch, ids[0], {0, 0}, 8);
  batch.Flush();
  Rgba8 p;
  ASSERT_TRUE(backend.ReadPixel(4, 4, p));
  EXPECT_EQ(p, (Rgba8{0, 0, 0, 255}));
}

TEST(TexturePages, DrawsOfOnePageGoTogetherAndAnotherTextureBetweenKeepsItsPlace) {
  SoftwareBackend backend({30, 10});
  TexturePages& pages = backend.Pages();
  const Rgba8 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
  // A narrow page for the small pictures, so a taller one goes to a second page.
  pages.OpenPage({1024, 8});
  const TextureId redId = pages.Add(1, 1, &red, 4);
  const TextureId blueId = pages.Add(1, 1, &blue, 4);
  const std::vector<Rgba8> tall(20, green);
  const TextureId greenId = pages.Add(1, 20, tall.data(), 4);
  ASSERT_EQ(pages.Resolve(redId).texture, pages.Resolve(blueId).texture);
  ASSERT_NE(pages.Resolve(redId).texture, pages.Resolve(greenId).texture);

  backend.BeginFrame({0, 0, 0, 1});
  TriangleBatch batch;
  batch.Begin(backend);
  batch.SetClip({0, 0, 30, 10});
  // Red and blue share a page but green, between them in the order, is on another: three calls,
  // and blue still lands over green over red where all three overlap.
  Quad(batch, redId, {0, 0}, 10);
  Quad(batch, greenId, {5, 0}, 10);
  Quad(batch, blueId, {8, 0}, 10);
  Quad(batch, blueId, {20, 0}, 10);  // same page as the one before: the same call
  batch.Flush();
  EXPECT_EQ(batch.DrawCalls(), 3);
  const Rgba8 black{0, 0, 0, 255};
  const struct {
    int x;
    Rgba8 expected;
  } probes[] = {{2, red}, {6, green}, {9, blue}, {17, blue}, {19, black}, {25, blue}};
  for (const auto& probe : probes) {
    Rgba8 p;
    ASSERT_TRUE(backend.ReadPixel(probe.x, 5, p));
    EXPECT_EQ(p, probe.expected) << "at x " << probe.x;
  }
}

TEST(TexturePages, APictureMadeWhileDrawingMovesToAPageWhenTheNextFrameStarts) {
  // Writing into a page the frame has drawn from would make the device wait: the picture has a
  // texture of its own for the rest of that frame, and looks the same on its page after.
  SoftwareBackend backend({8, 8});
  TexturePages& pages = backend.Pages();
  const std::vector<Rgba8> texels = Pattern(3, 2, 50);
  pages.BeginFrame();
  const TextureId id = pages.Add(3, 2, texels.data(), 12);
  const TextureRegion during = pages.Resolve(id);
  EXPECT_TRUE(during.Whole());
  pages.EndFrame();
  Rgba8 before[2], after[2];
  for (int frame = 0; frame < 2; ++frame) {
    if (frame == 1) pages.BeginFrame();
    backend.BeginFrame({0, 0, 0, 1});
    TriangleBatch batch;
    batch.Begin(backend);
    batch.SetClip({0, 0, 8, 8});
    Quad(batch, id, {0, 0}, 8);
    batch.Flush();
    backend.ReadPixel(1, 1, frame == 0 ? before[0] : after[0]);
    backend.ReadPixel(6, 5, frame == 0 ? before[1] : after[1]);
  }
  EXPECT_FALSE(pages.Resolve(id).Whole()) << "on a page now";
  EXPECT_EQ(pages.PageCount(), 1);
  for (int k = 0; k < 2; ++k) EXPECT_EQ(before[k], after[k]);
  pages.Remove(id);
  EXPECT_EQ(pages.PageCount(), 0);
}

TEST(TexturePages, AWorldOfInterleavedSpritesIsDrawnInOneCallAfterTheBackground) {
  // Two sprite pictures taking turns down the draw order: each turn used to switch texture.
  RenderScene scene;
  for (int i = 0; i < 8; ++i) {
    SpriteRenderer& s = scene.AddSprite("s" + std::to_string(i), {-3.5f + static_cast<float>(i), 0, 0}, {1, 1, 1, 1},
                                        i % 2 ? "halves" : "square");
    s.SetOrderInLayer(i);
  }
  scene.Frame();
  const RenderStats& stats = scene.renderer.Stats();
  EXPECT_EQ(stats.drawables, 8);
  EXPECT_EQ(stats.frameDrawCalls, 2) << "the camera's plain background, then every sprite";
  EXPECT_EQ(scene.At({-3.5f, 0}), Rgba({1, 1, 1, 1}));
  EXPECT_EQ(scene.At({-2.9f, 0.2f}), Rgba(Red));   // "halves": red on the left
  EXPECT_EQ(scene.At({-2.1f, 0.2f}), Rgba(Blue));  // and blue on the right
}

}  // namespace
}  // namespace platform
