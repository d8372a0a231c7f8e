/*
 * Checks which half height a main camera ends up with when its scaler wakes beside pictures of
 * known world size. The fixture makes two pictures in a fresh world. Fit then builds a camera
 * object switched off, gives it its tag, size and picture list, and switches it on, because the
 * fitting happens at that moment. The last test leaves the fixture aside and loads a scene file
 * with two faulty scalers, comparing the error lines it gets back.
 */
#include "screens/CameraScaler.h"

#include "platform/SceneObject.h"
#include "platform/data/DataError.h"
#include "platform/data/DesignerData.h"
#include "platform/data/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "support/AssetsFolder.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Game::Camera::CameraScaler;
using platform::Drawable;
using platform::Handle;
using platform::SceneObject;
using platform::SpriteRenderer;
using platform::Vector2;
using testing_support::LogCapture;
using testing_support::TestWorld;

// On the default 540 x 960 screen (aspect 0.5625) the pictures below are widest at 9 (a half
// height of 8 fits them across) and tallest at 12 (a half height of 6 fits them top to bottom).
class CameraScalerTest : public ::testing::Test {
 protected:
  CameraScalerTest() {
    platform::Engine& engine = world.Engine();
    SceneObject& wide = engine.CreateObject("Wide");
    wide.GetTransform().SetPosition({30, -4, 0});
    // At aspect 0.5625 a width of 9 needs a height of 16, so a half height of 8. The picture lies
    // off centre on purpose: a box around both pictures would be 36.75 wide and need about 32.7,
    // so the expected 8 shows that sizes count and positions do not.
    wide.AddComponent<SpriteRenderer>().SetSize({9, 4});
    // Its world size comes from its scale: 4.5 x 12.
    SceneObject& tall = engine.CreateObject("Tall");
    tall.GetTransform().SetLocalScale({2, 2, 1});
    tall.AddComponent<SpriteRenderer>().SetSize({2.25f, 6});
    pictures = {wide.GetComponent<SpriteRenderer>(), tall.GetComponent<SpriteRenderer>()};
  }

  // A main camera of the given half height whose scaler wakes with it; its half height after.
  float Fit(float size, bool inheritX, bool inheritY, std::vector<Handle<Drawable>> fit, bool main = true) {
    SceneObject& o = world.Engine().CreateObject("Camera");
    // Switched off until configured; otherwise the scaler would wake before it had its tag, size
    // and pictures.
    o.SetActive(false);
    if (main) o.SetTag("MainCamera");
    auto& camera = o.AddComponent<platform::Camera>();
    camera.SetOrthographicSize(size);
    o.AddComponent<CameraScaler>().Configure(std::move(fit), inheritX, inheritY);
    o.SetActive(true);
    return camera.OrthographicSize();
  }

  TestWorld world;
  std::vector<Handle<Drawable>> pictures;
};

TEST_F(CameraScalerTest, FitsThePicturesInTheChosenDirections) {
  struct Case {
    const char* name;
    bool inheritX;
    bool inheritY;
    float size;
    float fitted;
  };
  // With both directions set the result is the larger need, max(8, 6) = 8, whatever the starting
  // size. With one direction it is the larger of the starting size and that need: top to bottom, 5
  // becomes 6 although the wide picture needs 8 and is cut at the sides.
  const Case cases[] = {
      {"both: the tighter fit, zooming in", true, true, 10, 8},
      {"both: the tighter fit, zooming out", true, true, 2, 8},
      {"across: zooms out to fit", true, false, 5, 8},
      {"across: never zooms in", true, false, 10, 10},
      {"top to bottom: zooms out to fit", false, true, 5, 6},
      {"top to bottom: never zooms in", false, true, 7, 7},
      {"neither: unchanged", false, false, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(Fit(c.size, c.inheritX, c.inheritY, pictures), c.fitted, 1e-4f);
  }
}

TEST_F(CameraScalerTest, OnlyTheMainCameraIsFittedAndOnlyWhenItWakes) {
  // Called for its side effect: a tagged camera now exists, so the untagged one below is not the
  // sole camera in the world.
  Fit(5, false, false, {});  // the main camera
  EXPECT_EQ(Fit(5, true, true, pictures, false), 5) << "another camera keeps its size";

  SceneObject& main = world.Engine().CreateObject("Main");
  main.SetActive(false);
  main.SetTag("MainCamera");
  auto& camera = main.AddComponent<platform::Camera>();
  main.AddComponent<CameraScaler>().Configure(pictures, true, true);
  main.SetActive(true);
  ASSERT_NEAR(camera.OrthographicSize(), 8, 1e-4f);
  // A size unlike the fitted 8, so a second fit on waking again or during the next frame would
  // show.
  camera.SetOrthographicSize(3);
  main.SetActive(false);
  main.SetActive(true);
  world.Step();
  EXPECT_EQ(camera.OrthographicSize(), 3) << "fitted once, when created";
}

// Pictures of no size, or all of them gone, would leave a view of nothing.
TEST_F(CameraScalerTest, PicturesWithoutSizeLeaveTheCameraAsItWas) {
  LogCapture log;
  SceneObject& empty = world.Engine().CreateObject("Empty");
  empty.AddComponent<SpriteRenderer>();
  // The handle is taken while the renderer lives and then outlasts it, so the scaler gets one
  // picture of zero size and one that is gone. A single message covers the whole list.
  Handle<Drawable> gone(&world.Engine().CreateObject("Gone").AddComponent<SpriteRenderer>());
  world.Engine().GetScene().DestroyImmediate(gone->Object());
  EXPECT_EQ(Fit(5, true, true, {empty.GetComponent<SpriteRenderer>(), gone}), 5);
  EXPECT_EQ(log.Count("have no size"), 1);
}

TEST(CameraScalerData, AScalerWithNothingToFitIsRefusedAtLoad) {
  testing_support::AssetsFolder folder;
  // Component 1 leaves out its list and component 2 lists a null. Both must turn up in one load,
  // so the first error may not end the checking.
  folder.Write("scene.json", R"({"objects": [
    {"name": "Camera", "components": [{"type": "Camera"},
      {"type": "CameraScaler", "inheritX": true}, {"type": "CameraScaler", "inheritY": true, "renderers": [null]}]}]})");
  platform::Registry registry;
  registry.AddComponent<platform::Camera>();
  registry.AddComponent<CameraScaler>();
  TestWorld world;
  // Stays empty if the load throws nothing, and the comparison below then fails.
  std::vector<std::string> lines;
  try {
    platform::DesignerData::Load(world.Engine(), registry, folder.Path(), "assets");
  } catch (const platform::DataError& e) {
    lines = e.Lines();
  }
  EXPECT_THAT(lines, testing::ElementsAre("assets/scene.json: /objects/0/components/1/renderers: must list the "
                                          "pictures to fit when inheritX or inheritY is set",
                                          "assets/scene.json: /objects/0/components/2/renderers/0: names no picture"));
}

}  // namespace
