// Pointer sequences through the event system: who hears what, headless.
#include "UiTestScene.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputModule.h"
#include "platform/ui/ScrollView.h"

namespace ui_test {
namespace {

// The play area at the back; a button; a greyed-out button; a button in a locked group; a
// panel that lets the pointer through; two overlapping siblings; a horizontal list holding a
// button.
class UiPointer : public ::testing::Test {
 protected:
  UiPointer() {
    // Later siblings lie in front of earlier ones, so the full-screen back is added first and
    // hears just what the others leave.
    back = &scene.Record(FullScreen("back"));
    Clicks(scene.AddImage("button", nullptr, {100, 800}, {120, 60}).Object().AddComponent<Button>());
    // The click is recorded here too, so a greyed-out button that fired by mistake would show up
    // in the log.
    Clicks(scene.AddImage("disabled", nullptr, {300, 800}, {120, 60}).Object().AddComponent<Button>())
        .SetInteractable(false);
    // Covers the whole canvas but has no image, so it catches no presses itself and only locks the
    // button inside it.
    RectTransform& locked = scene.Add("lockedPanel", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    locked.Object().AddComponent<CanvasGroup>().SetInteractable(false);
    Clicks(scene.AddImage("locked", &locked.Object(), {450, 800}, {120, 60}).Object().AddComponent<Button>());
    Image& ghost = scene.AddImage("ghost", nullptr, {100, 600}, {200, 100});
    ghost.Object().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    // Recorded although it should hear nothing: if it blocked the pointer, its own entries would
    // appear in place of those from back.
    scene.Record(ghost);
    // The two squares span x 350..450 and 370..470, so a press at x 440 is inside both.
    scene.Record(scene.AddImage("lower", nullptr, {400, 600}, {100, 100}));
    scene.Record(scene.AddImage("upper", nullptr, {420, 600}, {100, 100}));

    Image& listImage = scene.AddImage("list", nullptr, {270, 200}, {540, 200}, {1, 1, 1, 0.1f});
    list = &listImage.Object().AddComponent<ScrollView>();
    list->SetVertical(false);
    // 1500 wide in a 540-wide list, which leaves 960 to scroll.
    content = &scene.Add("content", &listImage.Object(), {0, 0}, {0, 1}, {0, 0.5f}, {}, {1500, 0});
    list->SetContent(content);
    // Placed relative to the content. The list's lower edge is at y 100, so the button's centre is
    // at (100, 200) on screen.
    Clicks(scene.AddImage("item", &content->Object(), {100, 100}, {120, 100}).Object().AddComponent<Button>());
    // Lays everything out once, so that the first press of a test meets widgets in their final
    // places.
    scene.Step();
  }

  Image& FullScreen(const std::string& name) {
    RectTransform& r = scene.Add(name, nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    Image& image = r.Object().AddComponent<Image>();
    // Fully transparent, yet still hit by the pointer: a press is decided by the rectangle, not by
    // what can be seen.
    image.SetColor({0, 0, 0, 0});
    return image;
  }
  // Logs each click under the object's name and returns the same button, so that a call can be
  // chained to it.
  Button& Clicks(Button& button) {
    const std::string name = button.Object().Name();
    button.OnClick().Subscribe([this, name] { scene.log.push_back(name + ":onclick"); });
    return button;
  }

  UiScene scene;
  Recorder* back = nullptr;
  ScrollView* list = nullptr;
  RectTransform* content = nullptr;
};

struct Step {
  enum Kind { Down, Move, Up } kind;
  Vector2 at;
  // Used for presses and releases; a move carries no button. The table uses 3 for the right mouse
  // button.
  int button = 1;
};
Step D(float x, float y, int button = 1) { return {Step::Down, {x, y}, button}; }
Step M(float x, float y) { return {Step::Move, {x, y}}; }
Step U(float x, float y, int button = 1) { return {Step::Up, {x, y}, button}; }

struct Case {
  const char* name;
  std::vector<Step> steps;
  const char* heard;  // the log, then "list:moved" if the list's content moved
};

// The first move past the threshold gives both begin and drag, as in the step from (270, 450) to
// (300, 450). From then on the press ends with up and end, without a click, even if the pointer
// returns to where it started.
TEST_F(UiPointer, SequencesReachTheRightWidgets) {
  const Case cases[] = {
      {"a tap on a button clicks it", {D(100, 800), U(100, 800)}, "button:onclick"},
      {"a wobble under the drag threshold still clicks", {D(100, 800), M(105, 803), U(106, 803)}, "button:onclick"},
      {"a tap on a button in the list clicks it", {D(100, 200), U(100, 200)}, "item:onclick"},
      {"a drag from a button in the list scrolls the list and clicks nothing",
       {D(100, 200), M(80, 200), M(40, 200), U(40, 200)},
       "list:moved"},
      {"a drag that comes back to where it began is still no click",
       {D(100, 800), M(140, 800), M(100, 800), U(100, 800)},
       ""},
      {"a greyed-out button never clicks and lets nothing through", {D(300, 800), U(300, 800)}, ""},
      {"a button in a non-interactable group never clicks", {D(450, 800), U(450, 800)}, ""},
      {"the right mouse button does not press buttons", {D(100, 800, 3), U(100, 800, 3)}, ""},
      {"a group that does not block raycasts lets presses through",
       {D(100, 600), U(100, 600)},
       "back:down back:up back:click"},
      {"the later of two overlapping siblings is on top",
       {D(440, 600), U(440, 600)},
       "upper:down upper:up upper:click"},
      {"a press outside every widget reaches the play area",
       {D(270, 450), U(270, 450)},
       "back:down back:up back:click"},
      {"a drag on the play area is a drag, not a click",
       {D(270, 450), M(300, 450), M(330, 450), U(330, 450)},
       "back:down back:begin back:drag back:drag back:up back:end"},
      {"a release elsewhere after a drag ends the press where it began",
       {D(440, 600), M(100, 450), U(100, 450)},
       "upper:down upper:begin upper:drag upper:up upper:end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene.log.clear();
    // An earlier case may have left the list sliding. It is stopped before the content is put
    // back, or it would drift on and count as moved in the next case.
    list->StopMovement();
    content->SetAnchoredPosition({0, 0});
    scene.Step();
    // Read after a step, so that a correction made by the layout is not mistaken for scrolling.
    const Vector2 start = content->AnchoredPosition();
    EventSystem& events = scene.ui.Events();
    for (const Step& s : c.steps) {
      if (s.kind == Step::Down) events.PointerDown(s.at, s.button);
      if (s.kind == Step::Move) events.PointerMove(s.at);
      if (s.kind == Step::Up) events.PointerUp(s.at, s.button);
      // One frame for each action, as with a slow hand. The next test puts a whole sequence into
      // one frame.
      scene.Step();
    }
    if (content->AnchoredPosition() != start) scene.log.push_back("list:moved");
    EXPECT_EQ(Join(scene.log), c.heard);
    EXPECT_FALSE(events.IsPointerDown());
  }
}

TEST_F(UiPointer, DragEventsCarryTheirMovementAndThePress) {
  EventSystem& events = scene.ui.Events();
  events.PointerDown({270, 450});
  events.PointerMove({300, 440});
  events.PointerMove({330, 430});
  events.PointerUp({330, 430});
  scene.Step();  // all four in one frame, in order
  // Asserted, since the indices below depend on this order: 0 is down, 1 begin, 2 and 3 the two
  // drags.
  ASSERT_EQ(Join(scene.log), "back:down back:begin back:drag back:drag back:up back:end");
  const std::vector<PointerEvent>& e = back->events;
  EXPECT_FALSE(e[0].dragging);
  EXPECT_EQ(e[0].hit, &back->Object());
  // Movement since the previous pointer position: (300, 440) - (270, 450) = (30, -10). The second
  // move adds the same again, so its delta is not the total of (60, -20).
  EXPECT_EQ(e[2].delta, (Vector2{30, -10}));
  EXPECT_EQ(e[3].delta, (Vector2{30, -10}));
  // Stays where the press began, while position follows the pointer.
  EXPECT_EQ(e[3].pressPosition, (Vector2{270, 450}));
  EXPECT_TRUE(e[3].dragging);
  EXPECT_EQ(e[3].position, (Vector2{330, 430}));
}

TEST_F(UiPointer, TheDesignersThresholdDecidesWhatIsADrag) {
  SceneObject& settings = scene.GetEngine().CreateObject("EventSystem");
  settings.AddComponent<InputModule>().SetDragThreshold(50);
  EventSystem& events = scene.ui.Events();
  events.PointerDown({100, 800});
  // With the default threshold, a 40-point move from this button is a drag, as the table above
  // shows. Under a threshold of 50 it still counts as a click.
  events.PointerMove({140, 800});
  events.PointerUp({140, 800});
  scene.Step();
  EXPECT_EQ(Join(scene.log), "button:onclick");
  settings.SetActive(false);
  // Holds without a step in between: settings on an inactive object stop counting at once.
  EXPECT_EQ(events.DragThreshold(), EventSystem::DefaultDragThreshold);
}

// Handlers run at the input phase, so the frame's updates already see the click.
class SeesClick final : public Component {
 public:
  static constexpr std::string_view TypeName = "SeesClick";
  // Has to be set before the first step, because Update uses it without a check.
  const std::vector<std::string>* log = nullptr;
  std::size_t seen = 0;
  void Update() override { seen = log->size(); }
};

TEST_F(UiPointer, HandlersRunBeforeTheFramesUpdates) {
  auto& watcher = scene.GetEngine().CreateObject("Watcher").AddComponent<SeesClick>();
  watcher.log = &scene.log;
  scene.ui.Events().PointerDown({100, 800});
  scene.ui.Events().PointerUp({100, 800});
  scene.Step();
  // The log held the click by the time Update ran. If handlers ran after the updates, this would
  // be 0.
  EXPECT_EQ(watcher.seen, 1u);
}

TEST_F(UiPointer, AHigherCanvasIsAboveALowerOne) {
  SceneObject& o = scene.GetEngine().CreateObject("Popup");
  o.AddComponent<Canvas>().SetSortOrder(5);
  // Covers the whole 540 x 960 screen, so the button at (100, 800) is hidden beneath it.
  Image& cover = scene.AddImage("cover", &o, {270, 480}, {540, 960});
  scene.Record(cover);
  // Made before the popup, but sorted below it.
  scene.canvas->SetSortOrder(1);
  scene.ui.Events().PointerDown({100, 800});
  scene.ui.Events().PointerUp({100, 800});
  scene.Step();
  EXPECT_EQ(Join(scene.log), "cover:down cover:up cover:click");
  // The same tap now reaches the button, so a canvas that is not active takes no presses.
  o.SetActive(false);
  scene.log.clear();
  scene.ui.Events().PointerDown({100, 800});
  scene.ui.Events().PointerUp({100, 800});
  scene.Step();
  EXPECT_EQ(Join(scene.log), "button:onclick");
}

TEST_F(UiPointer, LosingTheWindowEndsThePressWithoutAClick) {
  scene.ui.Events().PointerDown({270, 450});
  scene.ui.Events().Cancel();
  // The release that follows a cancelled press finds nothing to end, so the log holds one up, not
  // two.
  scene.ui.Events().PointerUp({270, 450});
  scene.Step();
  EXPECT_EQ(Join(scene.log), "back:down back:up");
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

// A button's image shows the picture of its state: its own, pressed, or not reacting; a button
// without state pictures keeps its own throughout.
TEST(UiButtonSprites, TheTargetImageShowsThePictureOfTheButtonsState) {
  UiScene scene;
  Image& image = scene.AddImage("buy", nullptr, {100, 800}, {120, 60});
  image.SetSprite("buy");
  Button& button = image.Object().AddComponent<Button>();
  // The pressed picture comes first, then the one for a button that does not react.
  button.SetSprites({"buy_pressed", "buy_grey"});
  Image& plain = scene.AddImage("plain", nullptr, {300, 800}, {120, 60});
  plain.SetSprite("plain");
  Button& plainButton = plain.Object().AddComponent<Button>();
  scene.Step();
  EXPECT_EQ(image.OverrideSprite(), "");

  scene.ui.Events().PointerDown({100, 800});
  scene.Step();
  EXPECT_EQ(image.OverrideSprite(), "buy_pressed");
  scene.ui.Events().PointerUp({100, 800});
  scene.Step();
  EXPECT_EQ(image.OverrideSprite(), "");

  button.SetInteractable(false);
  plainButton.SetInteractable(false);
  scene.Step();
  EXPECT_EQ(image.OverrideSprite(), "buy_grey");
  EXPECT_EQ(image.SpriteName(), "buy") << "the designed picture is kept";
  EXPECT_EQ(plain.OverrideSprite(), "");
  button.SetInteractable(true);
  scene.Step();
  EXPECT_EQ(image.OverrideSprite(), "");

  // Brings the grey picture back first, so that switching the button off has something to clear.
  button.SetInteractable(false);
  scene.Step();
  button.SetEnabled(false);
  // Checked without a step: the picture must be given back at the moment the control is switched
  // off.
  EXPECT_EQ(image.OverrideSprite(), "") << "a switched-off control lets its image be";
}

}  // namespace
}  // namespace ui_test
