// The rate window: shown, it fades in and listens to its buttons; closed, it lets them go at
// once and switches off when the fade-out ends. The store page goes only through OpenAddress.
#include "core/RateWindow.h"

#include "platform/OpenAddress.h"
#include "platform/SceneObject.h"
#include "platform/data/DataError.h"
#include "platform/data/DesignerData.h"
#include "platform/data/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"
#include "runtime/AlphaAnimatedImage.h"
#include "support/AssetsFolder.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::SceneObject;
using platform::ui::Button;
using UI::RateWindow;

// The window is given this address and the loader test uses it as its accepted case, so it has to
// keep its http scheme.
constexpr const char* kStorePage = "https://play.example.com/store/apps/details?id=oreworks";

// A hidden window with a backdrop and two buttons, each picture with its alpha adapter.
class RateWindowTest : public ::testing::Test {
 protected:
  // The object is switched off before any component is added, so the window has its buttons,
  // address and times before Show first switches it on. The waits in the tests come from the two
  // times set here: 0.4 s outlasts the 0.25 s show, 0.25 s is half of the 0.5 s hide, and 0.6 s
  // outlasts the hide.
  RateWindowTest() {
    platform::Engine& engine = world.Engine();
    windowObject = &engine.CreateObject("Rate Window");
    windowObject->SetActive(false);
    Picture(*windowObject);
    rate = &AddButton("Rate");
    cancel = &AddButton("Cancel");
    window = &windowObject->AddComponent<RateWindow>();
    window->SetButtons(rate, cancel);
    window->SetGooglePlayGameURL(kStorePage);
    window->SetShowTime(0.25f);
    window->SetHideTime(0.5f);
  }

  // Alpha() reads the Image added here without a null check, so the window's own object has to go
  // through this too.
  static void Picture(SceneObject& object) {
    object.AddComponent<platform::ui::RectTransform>();
    object.AddComponent<platform::ui::Image>();
    object.AddComponent<Utilities::AlphaAnimation::AlphaAnimatedImage>();
  }
  // The button is a child of the window object, so it is active in the scene only while the window
  // is.
  Button& AddButton(const char* name) {
    SceneObject& object = world.Engine().CreateObject(name, windowObject);
    Picture(object);
    return object.AddComponent<Button>();
  }
  // Reads the backdrop alone; the buttons' pictures are not looked at.
  float Alpha() const { return windowObject->GetComponent<platform::ui::Image>()->GetColor().a; }
  const std::vector<std::string>& Opened() { return platform::OpenAddress::Recorded(world.Engine()); }

  // Declared first and so destroyed last; the pointers below refer to objects its engine holds and
  // own nothing.
  testing_support::TestWorld world;
  SceneObject* windowObject = nullptr;
  Button* rate = nullptr;
  Button* cancel = nullptr;
  RateWindow* window = nullptr;
};

TEST_F(RateWindowTest, ShowFadesInAndWiresBothButtons) {
  window->Show();
  EXPECT_TRUE(windowObject->ActiveSelf());
  // No step has run since Show, so this is the value the fade starts from.
  EXPECT_EQ(Alpha(), 0) << "starts clear";
  world.RunFor(0.4);
  EXPECT_EQ(Alpha(), 1);
  EXPECT_TRUE(rate->OnClick().HasSubscribers());
  EXPECT_TRUE(cancel->OnClick().HasSubscribers());
}

TEST_F(RateWindowTest, CancelLetsTheButtonsGoAtOnceAndSwitchesOffAfterTheFade) {
  window->Show();
  world.RunFor(0.4);
  // No step separates the click from the three checks, so the handlers must be dropped inside the
  // click itself and not when the fade ends.
  cancel->OnClick().Raise();
  EXPECT_FALSE(rate->OnClick().HasSubscribers());
  EXPECT_FALSE(cancel->OnClick().HasSubscribers());
  EXPECT_FALSE(window->IsShown());

  // Half of the 0.5 s hide has passed, so alpha should be near the middle; the wide bounds from
  // 0.2 to 0.8 leave room for step size and the shape of the fade.
  world.RunFor(0.25);
  EXPECT_TRUE(windowObject->ActiveSelf()) << "still fading";
  EXPECT_GT(Alpha(), 0.2f);
  EXPECT_LT(Alpha(), 0.8f);
  // 0.25 + 0.35 = 0.6 s since the click, past the 0.5 s hide, so the object is off and alpha has
  // landed exactly on 0.
  world.RunFor(0.35);
  EXPECT_FALSE(windowObject->ActiveSelf());
  EXPECT_EQ(Alpha(), 0);
  EXPECT_TRUE(Opened().empty()) << "declining opens nothing";
}

TEST_F(RateWindowTest, RateOpensTheStorePageOnceAndCloses) {
  window->Show();
  window->Show();  // a second request while shown adds no second set of handlers
  world.Step();
  // One recorded address rules out two mistakes: a doubled subscription would record two on the
  // first click, and a handler left behind would add another on the second.
  rate->OnClick().Raise();
  rate->OnClick().Raise();  // the handlers are already gone
  EXPECT_THAT(Opened(), ::testing::ElementsAre(kStorePage));
  world.RunFor(0.6);
  EXPECT_FALSE(windowObject->ActiveSelf());

  window->Show();  // and it can be shown again afterwards
  EXPECT_TRUE(windowObject->ActiveSelf());
  world.RunFor(0.4);
  EXPECT_EQ(Alpha(), 1);
  EXPECT_TRUE(cancel->OnClick().HasSubscribers());
}

TEST_F(RateWindowTest, SwitchedOffByOthersItLetsTheButtonsGo) {
  window->Show();
  // Neither button is clicked and no step runs, so the release has to come from the window's
  // reaction to being switched off.
  windowObject->SetActive(false);
  EXPECT_FALSE(rate->OnClick().HasSubscribers());
  EXPECT_FALSE(window->IsShown());
}

TEST_F(RateWindowTest, UnderASwitchedOffParentItIsNotShown) {
  SceneObject& parent = world.Engine().CreateObject("Closed Panel");
  parent.SetActive(false);
  // The window's own flag can still be switched on here, but the parent keeps it inactive in the
  // scene. Show must notice that and subscribe nothing, as no fade could run.
  windowObject->SetParent(&parent, false);
  testing_support::LogCapture log;
  window->Show();
  EXPECT_EQ(log.Count("not in an active part of the scene"), 1);
  EXPECT_FALSE(window->IsShown());
  EXPECT_FALSE(rate->OnClick().HasSubscribers());
}

TEST(RateWindowData, TheStorePageMustBeAnOpenableAddress) {
  // Returns the lines of the load error, or an empty list when the scene loads. Each call has its
  // own world and folder, so one case leaves nothing for the next.
  const auto load = [](const std::string& url) {
    testing_support::TestWorld world;
    testing_support::AssetsFolder folder("rate-window");
    // The hideTime of -1 is wrong in every case, so a line about it shows that the window's fields
    // were checked even when the address is accepted. Both button fields name the same child,
    // which adds no line to the expected errors. The address is pasted in unescaped, so it must
    // not hold quotes or backslashes.
    folder.Write("scene.json", R"({"objects": [{"name": "Rate Window", "active": false, "components": [
      {"type": "RateWindow", "rateButton": "./Rate", "cancelButton": "./Rate", "googlePlayGameURL": ")" +
                                   url + R"(", "hideTime": -1}],
      "children": [{"name": "Rate", "components": [{"type": "Image"}, {"type": "Button"}]}]}]})");
    platform::Registry registry;
    platform::ui::RegisterUiComponents(registry);
    registry.AddComponent<RateWindow>();
    try {
      platform::DesignerData::Load(world.Engine(), registry, folder.Path(), "assets");
    } catch (const platform::DataError& e) {
      return e.Lines();
    }
    return std::vector<std::string>{};
  };
  // The match is on exactly two lines in either order: both bad fields are reported from one load,
  // not just the first one met.
  EXPECT_THAT(load("market://details?id=oreworks"),
              ::testing::UnorderedElementsAre(
                  ::testing::AllOf(::testing::HasSubstr("googlePlayGameURL"), ::testing::HasSubstr("http")),
                  ::testing::HasSubstr("hideTime")));
  // Only the hideTime line is left, so the address itself passed.
  EXPECT_THAT(load(kStorePage), ::testing::ElementsAre(::testing::HasSubstr("hideTime")));
}

}  // namespace
