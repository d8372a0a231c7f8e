// World positions projected into an overlay canvas.
#include "runtime/CanvasUtils.h"

#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UiSystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using platform::Vector3;
using Utilities::CanvasUtils;

// A 540 x 960 screen, a camera showing 9 x 16 units around (1, 0), and a canvas designed for
// half the screen's size, so one canvas unit is two screen points.
class CanvasUtilsTest : public ::testing::Test {
 protected:
  CanvasUtilsTest() {
    platform::SceneObject& cameraObject = world.Engine().CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({1, 0, -10});
    camera = &cameraObject.AddComponent<platform::Camera>();
    // The orthographic size is half the view's height, so 8 gives 16 units; the 540 / 960 screen
    // makes that 9 wide, and with the camera at x = 1 the view runs from -3.5 to 5.5.
    camera->SetOrthographicSize(8);
    platform::SceneObject& canvasObject = world.Engine().CreateObject("Canvas");
    canvas = &canvasObject.AddComponent<platform::ui::Canvas>();
    canvasObject.AddComponent<platform::ui::CanvasScaler>().SetReferenceResolution({270, 480});
    world.Step();
  }
  testing_support::TestWorld world;
  platform::Camera* camera = nullptr;
  platform::ui::Canvas* canvas = nullptr;
};

// The rectangle measures 270 x 480 canvas units and the scale is 2, so the result is in screen
// points; the rectangle alone would give half of each.
TEST_F(CanvasUtilsTest, TheCanvasSizeIsItsRectangleTimesItsScale) {
  EXPECT_FLOAT_EQ(CanvasUtils::CanvasSize(*canvas).x, 540);
  EXPECT_FLOAT_EQ(CanvasUtils::CanvasSize(*canvas).y, 960);
}

TEST_F(CanvasUtilsTest, AWorldPositionLandsOnTheScreenPointOverIt) {
  struct Case {
    Vector3 world;
    Vector3 canvas;
  };
  // In the last case x = 10 lies 13.5 units right of the view's left edge, 1.5 times its width of
  // 9, and 1.5 * 540 = 810: nothing is clamped to the screen.
  const Case cases[] = {{{1, 0, 0}, {270, 480, 0}},     // the camera's centre
                        {{-3.5f, -8, 5}, {0, 0, 0}},    // lower-left corner; depth dropped
                        {{5.5f, 8, 0}, {540, 960, 0}},  // upper-right corner
                        {{10, 0, 0}, {810, 480, 0}}};   // off the view, projected all the same
  for (const Case& c : cases) {
    const Vector3 p = CanvasUtils::PositionInCanvas(c.world, *canvas);
    EXPECT_NEAR(p.x, c.canvas.x, 1e-3) << c.world.x;
    EXPECT_NEAR(p.y, c.canvas.y, 1e-3) << c.world.y;
    EXPECT_EQ(p.z, 0);
  }
  EXPECT_NEAR(CanvasUtils::PositionInCanvas(camera->Object(), *canvas).x, 270, 1e-3) << "an object's position";
}

TEST_F(CanvasUtilsTest, ANestedCanvasIsRefusedAndAMissingCameraNamed) {
  platform::SceneObject& inner = world.Engine().CreateObject("Inner", &canvas->Object());
  auto& nested = inner.AddComponent<platform::ui::Canvas>();
  EXPECT_FALSE(CanvasUtils::IsOverlay(nested));
  // Caught by hand instead of with EXPECT_THROW so that the message can be compared too;
  // ADD_FAILURE fails the test if the call returns normally.
  try {
    CanvasUtils::PositionInCanvas(Vector3{0, 0, 0}, nested);
    ADD_FAILURE() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_EQ(std::string(e.what()), "Canvas must be Overlay.");
  }
  // A disabled camera counts as missing. The overlay canvas is passed here, so the error comes
  // from the camera lookup and not from the canvas check above.
  camera->SetEnabled(false);
  EXPECT_THROW(CanvasUtils::PositionInCanvas(Vector3{0, 0, 0}, *canvas), std::runtime_error);
}

}  // namespace
