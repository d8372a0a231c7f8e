// Camera conversions, the main camera, and sprites landing where the camera says.
#include "RenderTestScene.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using namespace render_test;
using testing_support::TestWorld;

// The tolerance of 1e-3 absorbs float rounding at coordinates in the thousands of pixels; the text
// says which conversion failed.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// A camera at (1, 2, -10) with orthographic size 5 on the default 540 x 960 screen: the view is
// 5.625 x 10 units, 96 pixels per unit.
class RenderCamera : public ::testing::Test {
 protected:
  RenderCamera() {
    SceneObject& o = world.Engine().CreateObject("Camera");
    o.GetTransform().SetPosition({1, 2, -10});
    camera = &o.AddComponent<Camera>();
    // The size is half the view's height: 960 pixels over 10 units is 96 per unit, and 540 / 96 =
    // 5.625 units across.
    camera->SetOrthographicSize(5);
  }
  TestWorld world;
  // Points to a component owned by the engine in world, so it is valid as long as the fixture is.
  Camera* camera = nullptr;
};

TEST_F(RenderCamera, ConversionsMatchKnownPointsAndRoundTrip) {
  struct Case {
    Vector3 world, screen, viewport;
  };
  // For (2, 3, 5), one unit right of and above the camera adds 96 to the centre (270, 480), and
  // the depth is 5 - (-10) = 15. The last case shows that points outside the view are not clamped:
  // 270 - 11 * 96 = -786.
  const Case cases[] = {
      {{1, 2, 0}, {270, 480, 10}, {0.5f, 0.5f, 10}},                        // the view's centre
      {{1 - 2.8125f, -3, 0}, {0, 0, 10}, {0, 0, 10}},                       // bottom-left corner
      {{1 + 2.8125f, 7, 0}, {540, 960, 10}, {1, 1, 10}},                    // top-right corner
      {{2, 3, 5}, {366, 576, 15}, {366.0f / 540, 576.0f / 960, 15}},        // depth is the distance
      {{-10, 20, 0}, {-786, 2208, 10}, {-786.0f / 540, 2208.0f / 960, 10}}  // outside the view
  };
  for (const Case& c : cases) {
    ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, "world to screen");
    ExpectNear(camera->WorldToViewportPoint(c.world), c.viewport, "world to viewport");
    // The way back needs the depth in z: 10 in front of a camera at z = -10 gives world z = 0.
    ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world, "screen to world");
    ExpectNear(camera->ViewportToWorldPoint(c.viewport), c.world, "viewport to world");
  }
  EXPECT_FLOAT_EQ(camera->Aspect(), 0.5625f);
  EXPECT_FLOAT_EQ(camera->PixelsPerUnit(), 96);
  const Rect view = camera->VisibleWorldRect();
  EXPECT_FLOAT_EQ(view.xMin, 1 - 2.8125f);
  EXPECT_FLOAT_EQ(view.xMax, 1 + 2.8125f);
  EXPECT_FLOAT_EQ(view.yMin, -3);
  EXPECT_FLOAT_EQ(view.yMax, 7);
}

TEST_F(RenderCamera, MainCameraIsTheTaggedOneOrTheOnlyOne) {
  EXPECT_EQ(Camera::Main(world.Engine()), camera) << "the only camera";
  SceneObject& other = world.Engine().CreateObject("Other");
  Camera& second = other.AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(world.Engine()), nullptr) << "two untagged cameras: none is main";
  other.SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(world.Engine()), &second);
  // With the tagged camera inactive, the first one is again the only candidate and is chosen
  // without a tag.
  other.SetActive(false);
  EXPECT_EQ(Camera::Main(world.Engine()), camera) << "a disabled camera is not main";
}

TEST(RenderPlacement, SpriteLandsWhereTheCameraSaysWithTintAndFlip) {
  RenderScene scene;
  scene.camera->Object().GetTransform().SetPosition({10, 20, -10});  // pixels must follow the camera
  scene.AddSprite("Half-transparent", {12.5f, 23.5f, 0}, {1, 1, 1, 0.5f});
  SpriteRenderer& halves = scene.AddSprite("Halves", {8, 16, 0}, {1, 1, 1, 1}, "halves");
  scene.Frame();

  // The square covers [12, 13] x [23, 24]: pixels 65..74 across, rows 40..49 from the top.
  const Vector3 centre = scene.camera->WorldToScreenPoint({12.5f, 23.5f, 0});
  // The 90 x 160 view has 10 pixels per unit and its centre at (45, 80): 2.5 units right gives 70,
  // and 3.5 units up gives 115 counted from the bottom. ReadPixel counts rows from the top, so
  // that centre is at 160 - 115 = 45.
  EXPECT_FLOAT_EQ(centre.x, 70);
  EXPECT_FLOAT_EQ(centre.y, 115);
  Rgba8 p;
  ASSERT_TRUE(scene.backend.ReadPixel(65, 49, p));
  EXPECT_NEAR(p.r, 128, 2) << "white at half alpha over black";
  ASSERT_TRUE(scene.backend.ReadPixel(64, 49, p));
  EXPECT_EQ(p, Rgba(Background)) << "just left of the sprite";
  ASSERT_TRUE(scene.backend.ReadPixel(65, 50, p));
  EXPECT_EQ(p, Rgba(Background)) << "just below the sprite";

  EXPECT_EQ(halves.Size().x, 2) << "own size: 200 x 100 SVG pixels at 100 per unit";
  // The picture spans x from 7 to 9 around its centre at 8, so the two probes fall in the middle
  // of its left and right halves.
  EXPECT_EQ(scene.At({7.5f, 16}), Rgba(Red));
  EXPECT_EQ(scene.At({8.5f, 16}), Rgba(Blue));
  halves.SetFlip(true, false);
  scene.Frame();
  EXPECT_EQ(scene.At({7.5f, 16}), Rgba(Blue)) << "flipped";
  EXPECT_EQ(scene.At({8.5f, 16}), Rgba(Red));
}

TEST(RenderPlacement, TransformScaleAndRotationApply) {
  RenderScene scene;
  SpriteRenderer& s = scene.AddSprite("Halves", {0, 0, 0}, {1, 1, 1, 1}, "halves");
  SceneObject& parent = scene.Engine().CreateObject("Parent");
  parent.GetTransform().SetLocalScale({2, 2, 1});
  // With false the local values are kept, so the parent's scale of 2 reaches the sprite; the
  // doubled size expected below depends on it.
  s.Object().SetParent(&parent, false);
  s.Object().GetTransform().SetLocalRotation(Quaternion::AngleAxis(90, {0, 0, 1}));
  scene.Frame();
  // 2 x 1 turned a quarter counter-clockwise and doubled: 2 wide, 4 high, red half below.
  EXPECT_EQ(scene.At({0.5f, -1.5f}), Rgba(Red));
  EXPECT_EQ(scene.At({0.5f, 1.5f}), Rgba(Blue));
  EXPECT_EQ(scene.At({1.5f, 0.5f}), Rgba(Background));
  // The bounds follow the turned shape: 1 x 2 after the quarter turn, doubled to 2 x 4.
  const Rect bounds = s.WorldBounds();
  EXPECT_NEAR(bounds.Width(), 2, 1e-4f);
  EXPECT_NEAR(bounds.Height(), 4, 1e-4f);
}

}  // namespace
}  // namespace platform
