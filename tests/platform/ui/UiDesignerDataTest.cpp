// The toolkit from a scene file: fields by name, references between interface objects, and
// clear errors for bad values.
#include "UiTestScene.h"

#include "platform/data/DataError.h"
#include "platform/data/DesignerData.h"
#include "platform/data/Registry.h"
#include "platform/ui/InputModule.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace ui_test {
namespace {

// Writes a scene as JSON into a fresh temporary folder, loads it into a test world through
// DesignerData, and checks either the components that were built or the error lines that came
// back. Load turns a thrown DataError into a list of lines, so an empty list stands for a load
// that succeeded. The first test carries the loaded interface on through layout and a tap; the
// second feeds in many bad values at once and expects an empty scene. The component types have to
// be registered before a load, which the constructor takes care of.
class UiDesignerData : public ::testing::Test {
 protected:
  UiDesignerData() {
    static int counter = 0;
    // The process id keeps test processes running side by side apart, and the counter does the
    // same for fixtures within one process, so no test reads another's scene.json.
    folder = std::filesystem::temp_directory_path() /
             ("oreworks-ui-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    // Creates the parent folder along with the subfolder; the stream in Load would not create a
    // missing folder itself.
    std::filesystem::create_directories(folder / "settings");
    RegisterUiComponents(registry);
  }
  ~UiDesignerData() override {
    // With an error code, remove_all reports a failed deletion there instead of throwing out of
    // the destructor, which would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::vector<std::string> Load(const std::string& scene) {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the loader opens the file.
    std::ofstream(folder / "scene.json") << scene;
    try {
      DesignerData::Load(world.Engine(), registry, folder, "assets");
    } catch (const DataError& e) {
      // Exceptions of other types are not caught and fail the test.
      return e.Lines();
    }
    return {};
  }

  std::filesystem::path folder;
  // Declared before the world, so it is still alive while the world and its components are
  // destroyed.
  Registry registry;
  testing_support::TestWorld world;
};

// A canvas with a bottom list holding one button, and the pointer settings.
const char* kScene = R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "InputModule", "dragThreshold": 25}]},
  {"name": "Canvas", "components": [
     {"type": "Canvas", "sortOrder": 2},
     {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0}],
   "children": [
     {"name": "List", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
         "sizeDelta": [0, 400]},
        {"type": "Image", "color": "#202020"},
        {"type": "ScrollView", "content": "./Content", "horizontal": true, "vertical": false,
         "movementType": "Clamped", "decelerationRate": 0.2}],
      "children": [
        {"name": "Content", "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
            "sizeDelta": [3000, 0]},
           {"type": "HorizontalLayoutGroup", "spacing": 20, "childAlignment": "MiddleLeft",
            "padding": {"left": 20}}],
         "children": [
           {"name": "Buy", "components": [
              {"type": "RectTransform", "sizeDelta": [200, 300]},
              {"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillOrigin": "Left",
               "fillAmount": 0.5},
              {"type": "Button", "targetGraphic": ".", "colors": {"pressedColor": "#808080"}}],
            "children": [
              {"name": "Price", "components": [
                 {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                 {"type": "Text", "text": "1.5K", "fontSize": 40, "alignment": "MiddleRight",
                  "raycastTarget": false}]}]}]}]}]}]})";

TEST_F(UiDesignerData, ASceneFileBuildsAWorkingInterface) {
  // With matchWidthOrHeight 0 the scale follows the width alone: 540 points over the reference
  // 1080 gives the 0.5 expected below.
  UiSystem::Of(world.Engine()).SetContentSize(Vector2{540, 960});
  // An assertion, because the lines below dereference objects that exist only after a successful
  // load.
  ASSERT_THAT(Load(kScene), testing::IsEmpty());
  SceneObject& canvasObject = *world.Engine().GetScene().Find("Canvas");
  EXPECT_EQ(canvasObject.GetComponent<Canvas>()->SortOrder(), 2);
  EXPECT_FLOAT_EQ(canvasObject.GetComponent<Canvas>()->ScaleFactor(), 0.5f);
  SceneObject& buy = *canvasObject.FindChild("List")->FindChild("Content")->FindChild("Buy");
  const auto* image = buy.GetComponent<Image>();
  EXPECT_EQ(image->Type(), ImageType::Filled);
  EXPECT_EQ(image->GetFillMethod(), FillMethod::Horizontal);
  auto* button = buy.GetComponent<Button>();
  // The reference "." names the button's own object, so it must resolve to the very image found
  // there, not to an equal one.
  EXPECT_EQ(button->TargetGraphic(), image);
  // Hex 80 is 128, and a colour written without alpha comes out opaque.
  EXPECT_EQ(button->Colors().pressedColor, (Color{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}));
  EXPECT_EQ(buy.FindChild("Price")->GetComponent<Text>()->Alignment(), TextAnchor::MiddleRight);
  EXPECT_EQ(UiSystem::Of(world.Engine()).Events().DragThreshold(), 25);

  world.Step();
  // Laid out by the group: 20 in from the list's left edge, at half scale: x 10..110 points.
  const Rect placed = buy.GetComponent<RectTransform>()->WorldRect();
  EXPECT_NEAR(placed.xMin, 10, 1e-3f) << placed;
  EXPECT_NEAR(placed.Width(), 100, 1e-3f);
  int clicks = 0;
  button->OnClick().Subscribe([&] { ++clicks; });
  EventSystem& events = UiSystem::Of(world.Engine()).Events();
  // The list is 400 units or 200 points tall and the 300-unit button is centred in it, at y
  // 25..175, so y 100 falls well inside.
  events.PointerDown({60, 100});  // on the price text, which lets the press through to the button
  events.PointerMove({80, 100});  // under the 25-point threshold
  events.PointerUp({80, 100});
  world.Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiDesignerData, BadValuesAreReportedByFieldAndNothingLoads) {
  // The bad values sit in different objects and are expected from a single load, so the loader has
  // to gather errors instead of stopping at the first.
  const auto errors = Load(R"({"objects": [{"name": "Canvas", "components": [
    {"type": "Canvas"},
    {"type": "CanvasScaler", "referenceResolution": [0, 960], "matchWidthOrHeight": 2}],
    "children": [
      {"name": "A", "components": [{"type": "Image", "imageType": "Filled", "fillMethod": "Radial180"}]},
      {"name": "B", "components": [{"type": "Image", "imageType": "Filled", "fillMethod": "Vertical",
                                    "fillOrigin": "Left", "fillAmount": 1.5}]},
      {"name": "C", "components": [{"type": "Text", "fontSize": 0},
                                   {"type": "ScrollView", "decelerationRate": 3}]},
      {"name": "D", "components": [{"type": "InputModule", "dragThreshold": -1}]}]}]})");
  // Both substrings must occur in the same line, which ties each reason to its field.
  const auto has = [&](const std::string& a, const std::string& b) {
    return testing::Contains(testing::AllOf(testing::HasSubstr(a), testing::HasSubstr(b)));
  };
  EXPECT_THAT(errors, has("referenceResolution", "greater than 0"));
  EXPECT_THAT(errors, has("matchWidthOrHeight", "0..1"));
  EXPECT_THAT(errors, has("fillMethod", "Radial180"));
  // Left is a valid origin for a horizontal fill; the message lists the origins that go with the
  // Vertical method given beside it.
  EXPECT_THAT(errors, has("fillOrigin", "Bottom or Top"));
  EXPECT_THAT(errors, has("fillAmount", "0..1"));
  EXPECT_THAT(errors, has("fontSize", "greater than 0"));
  EXPECT_THAT(errors, has("decelerationRate", "0..1"));
  EXPECT_THAT(errors, has("dragThreshold", "0 or more"));
  // Even the objects and components with valid values must not be left behind.
  EXPECT_EQ(world.Engine().GetScene().RootCount(), 0u);
}

}  // namespace
}  // namespace ui_test
