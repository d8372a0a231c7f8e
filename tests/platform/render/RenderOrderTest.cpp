// Draw order and masks, read back from the software renderer's pixels.
#include "RenderTestScene.h"

#include "platform/render/SpriteMask.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace platform {
namespace {

using namespace render_test;

struct Placement {
  const char* layer;
  int order;
  // A smaller z is nearer to the camera.
  float z;
};

struct OrderCase {
  const char* what;
  Placement red;  // enabled first
  Placement blue;
  Color onTop;
};
// gtest finds this overload by argument type and prints the description instead of the raw bytes
// of the struct.
void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.what; }

// "a later layer wins" reads ALaterLayerWins in the test's name.
std::string CaseName(const ::testing::TestParamInfo<OrderCase>& info) {
  // Parameter names in gtest must be unique and may hold no spaces or punctuation. Other
  // characters are therefore dropped, and the next letter is raised to mark the word break.
  std::string name;
  bool wordStart = true;
  for (const char* p = info.param.what; *p; ++p) {
    // The cast matters: passing a negative char to isalnum or toupper is undefined.
    if (!std::isalnum(static_cast<unsigned char>(*p))) {
      wordStart = true;
      continue;
    }
    name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
    wordStart = false;
  }
  return name;
}

class RenderOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(RenderOrder, DecidesWhichSpriteIsOnTop) {
  const OrderCase& c = GetParam();
  RenderScene scene;
  // The list runs from back to front, so a sprite on a later name covers one on an earlier name.
  ASSERT_EQ(RenderWorld::Of(scene.Engine()).Layers().Set({"Default", "Game Screen Intermediate", "Always On Top"}), "");
  // Both sprites share x and y and overlap fully, so the pixel read near the centre shows
  // whichever was drawn last.
  auto place = [&](const char* name, Color color, const Placement& p) {
    SpriteRenderer& s = scene.AddSprite(name, {0, 0, p.z}, color);
    s.SetSortingLayer(p.layer);
    s.SetOrderInLayer(p.order);
  };
  place("Red", Red, c.red);
  place("Blue", Blue, c.blue);
  scene.Frame();
  EXPECT_EQ(scene.At({0.05f, 0.05f}), Rgba(c.onTop)) << c.what;
}

// Layer is compared first, then order, then depth, then enable order. Red is enabled first, so a
// full tie shows Blue, and the cases that expect Red show a stronger rule overturning that. In the
// first, order -5 on the last layer still beats order 50 on the first.
INSTANTIATE_TEST_SUITE_P(
    RenderOrderCases, RenderOrder,
    ::testing::Values(
        OrderCase{"a later layer wins over a higher order", {"Always On Top", -5, 0}, {"Default", 50, 0}, Red},
        OrderCase{
            "layers follow the configured order", {"Game Screen Intermediate", 0, 0}, {"Always On Top", 0, 0}, Blue},
        OrderCase{"a higher order wins over a nearer depth", {"Default", 1, 5}, {"Default", 0, -5}, Red},
        OrderCase{"the nearer one wins on equal order", {"Default", 0, -1}, {"Default", 0, 1}, Red},
        OrderCase{"the farther one is drawn first", {"Default", 0, 3}, {"Default", 0, 2}, Blue},
        OrderCase{"ties keep the enable order", {"Default", 0, 0}, {"Default", 0, 0}, Blue}),
    CaseName);

TEST(RenderOrderLayers, UnknownLayerDrawsOnTheFirstAndRefusedListsChangeNothing) {
  RenderScene scene;
  SortingLayers& layers = RenderWorld::Of(scene.Engine()).Layers();
  ASSERT_EQ(layers.Set({"Default", "Top"}), "");
  EXPECT_NE(layers.Set({"Default", "Top", "Default"}), "");
  EXPECT_NE(layers.Set({}), "");
  // Neither the list with a duplicate nor the empty list may replace the two names already set.
  EXPECT_EQ(layers.Names().size(), 2u);

  testing_support::LogCapture log;
  SpriteRenderer& misnamed = scene.AddSprite("Misnamed", {0, 0, 0}, Red);
  misnamed.SetSortingLayer("Nowhere");
  // The high order shows where the unknown layer went: on the first layer it stays below Top at
  // order 0, whereas on the last one it would cover Blue.
  misnamed.SetOrderInLayer(10);
  SpriteRenderer& top = scene.AddSprite("Top", {0, 0, 0}, Blue);
  top.SetSortingLayer("Top");
  scene.Frame();
  scene.Frame();
  EXPECT_EQ(scene.At({0.05f, 0.05f}), Rgba(Blue));
  EXPECT_EQ(log.Count("unknown sorting layer \"Nowhere\""), 1) << "warned once, not every frame";
}

// A mask over the left half of the view: x in [-4.5, 0].
class RenderMask : public ::testing::Test {
 protected:
  RenderMask() {
    SceneObject& o = scene.Engine().CreateObject("Mask");
    o.GetTransform().SetPosition({-2.25f, 0, 0});
    // The z scale of 0 must not make the mask vanish. Its width of 4.5 around x = -2.25 puts the
    // right edge exactly at 0.
    o.GetTransform().SetLocalScale({4.5f, 16, 0});  // a screen's mask is scaled to its size
    mask = &o.AddComponent<SpriteMask>();
  }
  SpriteRenderer& Wide(Color color, bool insideMask) {
    SpriteRenderer& s = scene.AddSprite("Wide", {0, 0, 0}, color);
    // Four wide around the origin, so the sprite spans x from -2 to 2 and the mask's edge cuts it
    // in half.
    s.SetSize({4, 2});
    s.SetVisibleInsideMask(insideMask);
    return s;
  }

  RenderScene scene;
  SpriteMask* mask = nullptr;
};

TEST_F(RenderMask, ClipsOnlyTheRenderersThatOptIn) {
  Wide(Red, true);
  scene.Frame();
  EXPECT_EQ(scene.At({-1.05f, 0.05f}), Rgba(Red));
  // At 10 pixels per unit, -0.05 and 0.05 are the centres of neighbouring pixels, so these two
  // checks fix the edge to the pixel.
  EXPECT_EQ(scene.At({-0.05f, 0.05f}), Rgba(Red)) << "just inside the mask's edge";
  EXPECT_EQ(scene.At({0.05f, 0.05f}), Rgba(Background)) << "just outside the mask's edge";
  EXPECT_EQ(scene.At({1.05f, 0.05f}), Rgba(Background));

  // The higher order puts Blue above the red sprite, which is still in the scene.
  Wide(Blue, false).SetOrderInLayer(1);
  scene.Frame();
  EXPECT_EQ(scene.At({1.05f, 0.05f}), Rgba(Blue)) << "no mask interaction: drawn everywhere";
}

TEST_F(RenderMask, CustomRangeCoversOnlyItsLayersAndOrders) {
  ASSERT_EQ(RenderWorld::Of(scene.Engine()).Layers().Set({"Default", "Screen", "Always On Top"}), "");
  mask->SetCustomRange(true);
  // Both ends of the range belong to it: order 100 is still masked and 101 is not.
  mask->SetRange("Screen", -100, "Screen", 100);
  SpriteRenderer& inRange = Wide(Red, true);
  inRange.SetSortingLayer("Screen");
  inRange.SetOrderInLayer(100);
  scene.Frame();
  EXPECT_EQ(scene.At({-1.05f, 0.05f}), Rgba(Red)) << "order 100 is inside [-100, 100]";

  inRange.SetOrderInLayer(101);
  scene.Frame();
  // A renderer that asks to be inside a mask and is covered by none disappears; it does not fall
  // back to being drawn unclipped.
  EXPECT_EQ(scene.At({-1.05f, 0.05f}), Rgba(Background)) << "outside every mask's range: not shown";

  // Back within the range, so the disabled mask is the only reason left for the sprite to be
  // hidden.
  inRange.SetOrderInLayer(0);
  mask->SetEnabled(false);
  scene.Frame();
  EXPECT_EQ(scene.At({-1.05f, 0.05f}), Rgba(Background)) << "without a live mask nothing is inside one";
}

}  // namespace
}  // namespace platform
