// The options menu as the player works it: the controls wait hidden beside the button, unfold
// into a column under it with either animation, fold away again, and every change tells the
// host; Esc works the button. The picture swapper on the sound and vibration toggles.
#include "ui/OptionsPopUpMenu.h"

#include "host/SendMsgAndroidUtil.h"
#include "platform/KeyInput.h"
#include "platform/SceneObject.h"
#include "platform/host/Host.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "runtime/AlphaAnimatedImage.h"
#include "runtime/TransformUtils.h"
#include "support/TestWorld.h"
#include "ui/ButtonSpriteSwapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::SceneObject;
using platform::Vector2;
using platform::ui::Image;
using platform::ui::RectTransform;
using platform::ui::Toggle;
using testing_support::TestWorld;
using Animation = UI::OptionsPopUpMenu::AnimationType;

// The vector belongs to the fixture and is only referred to here, so a test can still read the
// messages after the backend itself has been moved into the Host.
class RecordingHost : public platform::HostBackend {
 public:
  explicit RecordingHost(std::vector<std::string>& s) : sent(s) {}
  bool Start(std::string&) override { return true; }
  // The view is copied into a string of its own, since the text behind it need not outlive the
  // call.
  void Invoke(std::string_view message) override { sent.emplace_back(message); }
  void Poll(std::vector<platform::HostCall>&) override {}

 private:
  std::vector<std::string>& sent;
};

constexpr float ButtonSize = 62;
constexpr float Padding = 10;
constexpr float TimeOn = 0.2f;
constexpr float TimeOff = 0.15f;
const Vector2 MenuPlace{5, 30};  // the menu's own local position: y0 must enter negated

class OptionsPopUpMenuTest : public ::testing::Test {
 protected:
  // Sets up what each test shares: the recording host, the bridge component, and the column that
  // will be the button's parent. The menu is left to Build because the animation differs from test
  // to test.
  OptionsPopUpMenuTest() {
    platform::Engine& engine = world.Engine();
    platform::Host::Of(engine).SetBackend(std::make_unique<RecordingHost>(sent));
    engine.CreateObject("Bridge").AddComponent<SendMsgAndroidUtil>();
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<platform::ui::Canvas>();
    column = &engine.CreateObject("Options", &canvas);
    RectTransform::Require(*column).SetSizeDelta({ButtonSize, ButtonSize});
    world.Step();  // the clock has a frame time before any routine steps
  }

  // Call it once per test, since the controls are appended to the fixture's list. The animation is
  // set and the controls are created before the frame at the end, so the menu has its whole
  // hierarchy when that frame runs.
  void Build(Animation type, int controls = 3) {
    platform::Engine& engine = world.Engine();
    button = &engine.CreateObject("Options Button", column);
    RectTransform::Require(*button).SetSizeDelta({ButtonSize, ButtonSize});
    RectTransform::Of(*button)->SetAnchoredPosition(MenuPlace);
    button->AddComponent<Image>();
    toggle = &button->AddComponent<Toggle>();
    menu = &button->AddComponent<UI::OptionsPopUpMenu>();
    menu->SetAnimation(type, TimeOn, TimeOff, Padding);
    for (int i = 0; i < controls; ++i) {
      SceneObject& control = engine.CreateObject("Control " + std::to_string(i), button);
      // At 40 by 40 and parented to the button, the controls differ from what the menu must make
      // of them: 62 by 62 under the column. The start test can therefore tell that the menu has
      // moved and resized them.
      RectTransform::Require(control).SetSizeDelta({40, 40});
      control.AddComponent<Image>();
      control.AddComponent<Toggle>();
      control.AddComponent<Utilities::AlphaAnimation::AlphaAnimatedImage>();
      // The parameter `controls` hides the member of the same name, so the vector needs `this->`.
      this->controls.push_back(&control);
    }
    world.Step();
  }

  float Alpha(int i) const { return controls[i]->GetComponent<Image>()->GetColor().a; }
  float Scale(int i) const { return controls[i]->GetTransform().LocalScale().x; }
  platform::Vector3 Place(int i) const { return controls[i]->GetTransform().LocalPosition(); }
  // The column's place of control i: under the button, the menu's own y negated.
  static float ColumnY(int i) {
    // One step is 62 + 10 = 72. Control 0 sits at -(62 + 10 + 30) = -102, control 1 at -174 and
    // control 2 at -246.
    return -(ButtonSize + Padding + MenuPlace.y) - static_cast<float>(i) * (ButtonSize + Padding);
  }
  // Which controls have had a scale routine started on them.
  std::vector<bool> Growing() const {
    // The routine list is shared by all transforms, so entries are matched by both kind and
    // control. A control shows up here only while its routine is still listed, which is why the
    // checks must fall before the first growth ends.
    std::vector<bool> started(controls.size(), false);
    for (const auto& r : Utilities::TransformUtils::CurrentActiveRoutines())
      for (std::size_t i = 0; i < controls.size(); ++i)
        if (r.coroutineType == Utilities::CoroutineType::Scale && r.transform.Get() == controls[i]) started[i] = true;
    return started;
  }

  TestWorld world;
  std::vector<std::string> sent;
  SceneObject* column = nullptr;
  SceneObject* button = nullptr;
  Toggle* toggle = nullptr;
  UI::OptionsPopUpMenu* menu = nullptr;
  std::vector<SceneObject*> controls;
};

TEST_F(OptionsPopUpMenuTest, AtStartTheControlsWaitHiddenAtTheMenusParentWithTheButtonsSize) {
  Build(Animation::Scale);
  ASSERT_EQ(menu->AllSelectables().size(), 3u) << "every control but the button itself";
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(controls[i]->Parent(), column);
    EXPECT_FALSE(controls[i]->ActiveSelf());
    EXPECT_EQ(Place(i), (platform::Vector3{0, 0, 0}));
    EXPECT_EQ(RectTransform::Of(*controls[i])->Size(), (Vector2{ButtonSize, ButtonSize}));
    EXPECT_EQ(menu->AllSelectables()[i].Get(), controls[i]->GetComponent<Toggle>()) << "in hierarchy order";
  }
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_FALSE(menu->IsAnimatorAdded());
  EXPECT_TRUE(sent.empty());
}

TEST_F(OptionsPopUpMenuTest, ScaleUnfoldsInPlaceAndGrowsEachControlAStaggeredMomentAfterTheOneAbove) {
  Build(Animation::Scale);
  toggle->SetIsOn(true);
  // No frame has run since the toggle changed, so the message and the unfolded places below must
  // come from the change itself. The text is compared letter by letter, triple t included.
  EXPECT_EQ(sent, std::vector<std::string>{"OpenSetttingPanel"});
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(controls[i]->ActiveSelf());
    EXPECT_FLOAT_EQ(Place(i).x, MenuPlace.x);
    EXPECT_FLOAT_EQ(Place(i).y, ColumnY(i));
    EXPECT_FLOAT_EQ(Alpha(i), 1);
  }
  // Delays of 0, 0.07 and 0.14 s: frames fall at multiples of 1/60 s.
  EXPECT_EQ(Growing(), (std::vector<bool>{true, false, false}));
  // Four frames give 0.067 s, just short of the second delay of 0.07 s, and the fifth passes it.
  // Likewise eight frames stay under 0.14 s and nine go over, so each start is pinned to a single
  // frame. The last check, at 0.15 s, still lies within the 0.2 s growth of the first control.
  world.Step(4);  // 0.067 s
  EXPECT_EQ(Growing(), (std::vector<bool>{true, false, false}));
  world.Step(1);  // 0.083 s
  EXPECT_EQ(Growing(), (std::vector<bool>{true, true, false}));
  world.Step(3);  // 0.133 s
  EXPECT_EQ(Growing(), (std::vector<bool>{true, true, false}));
  world.Step(1);  // 0.15 s
  EXPECT_EQ(Growing(), (std::vector<bool>{true, true, true}));
  // The last control starts by 0.15 s and needs 0.2 s. Running 0.3 s more reaches 0.45 s, well
  // past the end.
  world.RunFor(TimeOn + 0.1);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Scale(i), 1) << i;
}

TEST_F(OptionsPopUpMenuTest, CloseFoldsAnOpenMenuAndTellsTheHostButDoesNothingToAFoldedOne) {
  Build(Animation::Scale);
  menu->Close();
  world.RunFor(0.5);
  EXPECT_TRUE(sent.empty()) << "a tap on the play area while folded sends nothing";
  EXPECT_FALSE(controls[0]->ActiveSelf());

  toggle->SetIsOn(true);
  // The last delay and its growth take 0.14 + 0.2 = 0.34 s, so all controls are at full size
  // before the fold begins.
  world.RunFor(0.5);
  menu->Close();
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_EQ(sent, (std::vector<std::string>{"OpenSetttingPanel", "CloseSetttingPanel"}));
  // These 0.25 s are fewer than the 0.14 + 0.15 = 0.29 s that the opening delays would need on the
  // way back, so the third control must not wait its turn when folding.
  world.RunFor(TimeOff + 0.1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(Scale(i), 0) << i;
    EXPECT_TRUE(controls[i]->ActiveSelf()) << "scale mode keeps them active at scale 0";
  }
}

TEST_F(OptionsPopUpMenuTest, AlphaFadesAndSlidesOutAndBackAndDeactivatesWhenFolded) {
  Build(Animation::Alpha);
  toggle->SetIsOn(true);
  EXPECT_LT(Alpha(1), 0.2f) << "starts from transparent";
  // Halfway through, the limits are deliberately wide: alpha between 0.2 and 0.9, and control 1
  // somewhere between 0 and -174. They prove movement without fixing the shape of the curve.
  world.RunFor(TimeOn / 2);
  EXPECT_GT(Alpha(1), 0.2f);
  EXPECT_LT(Alpha(1), 0.9f);
  EXPECT_LT(Place(1).y, 0);
  EXPECT_GT(Place(1).y, ColumnY(1));
  world.RunFor(TimeOn);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(Alpha(i), 1);
    EXPECT_FLOAT_EQ(Place(i).x, MenuPlace.x);
    EXPECT_FLOAT_EQ(Place(i).y, ColumnY(i));
    EXPECT_FLOAT_EQ(Scale(i), 1);
  }

  toggle->SetIsOn(false);
  // Deactivation has to wait for the fade to end, otherwise the controls would vanish at once.
  EXPECT_TRUE(controls[2]->ActiveSelf()) << "still fading";
  world.RunFor(TimeOff + 0.1);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(controls[i]->ActiveSelf());
    EXPECT_FLOAT_EQ(Place(i).x, MenuPlace.x);
    // Folded controls rest at y = +30, the menu's place as it stands, whereas the open column
    // takes that value negated.
    EXPECT_FLOAT_EQ(Place(i).y, MenuPlace.y) << "back to the menu's own place";
  }
  EXPECT_EQ(sent, (std::vector<std::string>{"OpenSetttingPanel", "CloseSetttingPanel"}));
}

TEST_F(OptionsPopUpMenuTest, EscapeOpensAndClosesTheMenu) {
  Build(Animation::Scale);
  platform::KeyInput& keys = platform::KeyInput::Of(world.Engine());
  // The press is seen only when a frame runs, so each one is followed by a Step.
  keys.Press(platform::Key::Escape);
  world.Step();
  EXPECT_TRUE(menu->IsOpen());
  EXPECT_TRUE(controls[0]->ActiveSelf());
  keys.Press(platform::Key::Escape);
  world.Step();
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_EQ(sent, (std::vector<std::string>{"OpenSetttingPanel", "CloseSetttingPanel"}));

  // The menu is a component of this object and the toggle was left off by the second press. If the
  // menu still listened, the third press would turn the toggle on.
  button->SetActive(false);  // a disabled menu no longer listens
  keys.Press(platform::Key::Escape);
  world.Step();
  EXPECT_FALSE(toggle->IsOn());
}

// ---- The picture swapper

struct SwapCase {
  // The object's name is the only input that varies between cases; the other two fields are the
  // messages expected for off and on.
  const char* objectName;
  const char* offMessage;
  const char* onMessage;
};

class ButtonSpriteSwapperTest : public ::testing::TestWithParam<SwapCase> {
 protected:
  TestWorld world;
  std::vector<std::string> sent;
};

TEST_P(ButtonSpriteSwapperTest, ShowsThePictureOfEachChangeAndTellsTheHost) {
  platform::Engine& engine = world.Engine();
  platform::Host::Of(engine).SetBackend(std::make_unique<RecordingHost>(sent));
  engine.CreateObject("Bridge").AddComponent<SendMsgAndroidUtil>();
  SceneObject& object = engine.CreateObject(GetParam().objectName);
  RectTransform::Require(object);
  Image& image = object.AddComponent<Image>();
  image.SetSprite("designed");
  Toggle& toggle = object.AddComponent<Toggle>();
  // Starting from on without a notification keeps the host's record empty and makes the later
  // SetIsOn(false) a real change.
  toggle.SetIsOnWithoutNotify(true);
  object.AddComponent<Utilities::ButtonSpriteSwapper>().SetPictures("picture_off", "picture_on");
  world.Step();
  EXPECT_EQ(image.SpriteName(), "designed") << "nothing is set when made";
  EXPECT_TRUE(sent.empty());

  toggle.SetIsOn(false);
  EXPECT_EQ(image.SpriteName(), "picture_off");
  toggle.SetIsOn(true);
  EXPECT_EQ(image.SpriteName(), "picture_on");
  EXPECT_EQ(sent, (std::vector<std::string>{GetParam().offMessage, GetParam().onMessage}));
}

// The third case fixes the fallback: a name other than the sound button's gets the vibration
// messages.
INSTANTIATE_TEST_SUITE_P(Toggles, ButtonSpriteSwapperTest,
                         ::testing::Values(SwapCase{"Sound Button", "CloseAudio", "OpenAudio"},
                                           SwapCase{"Vibration Button", "CloseVibrate", "OpenVibrate"},
                                           SwapCase{"Any Other", "CloseVibrate", "OpenVibrate"}));

}  // namespace
