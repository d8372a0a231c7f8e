// Rectangles from anchors, pivots and the canvas scaler; layout groups. Headless.
#include "UiTestScene.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

#include <functional>

namespace ui_test {
namespace {

// A thousandth of a point of slack on each edge absorbs the float rounding that scales and pivots
// bring. EXPECT rather than ASSERT lets the four edges report together, and each message prints
// the whole rectangle.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.xMin, expected.xMin, 1e-3f) << actual;
  EXPECT_NEAR(actual.yMin, expected.yMin, 1e-3f) << actual;
  EXPECT_NEAR(actual.xMax, expected.xMax, 1e-3f) << actual;
  EXPECT_NEAR(actual.yMax, expected.yMax, 1e-3f) << actual;
}

// Two sums give each rectangle: its size is the anchors' span of the parent plus `size`, and its
// pivot lies `anchored` away from the anchor point, taken between the anchors at the pivot's
// fraction. The bar: width 400 + 0, height 0 + 30, pivot at x 70 + 200 = 270 and y 380 + 10 = 390,
// hence x 70..470 and y 390..420.
TEST(UiRectTransform, AnchorsPivotAndSizePlaceTheRectangleInItsParent) {
  struct Case {
    const char* name;
    // `size` is added to the span between the anchors, so it may be negative: -20 on a full
    // stretch over 400 x 200 leaves 380 x 180. On an axis where the anchors coincide it is the
    // plain length.
    Vector2 anchorMin, anchorMax, pivot, anchored, size;
    Rect screen;
  };
  // The parent: 400 x 200 in the middle of the 540 x 960 screen, so x 70..470 and y 380..580.
  const Case cases[] = {
      {"a point in the middle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {220, 455, 320, 505}},
      {"the lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {80, 400, 110, 440}},
      {"stretched, 10 in from each edge", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {80, 390, 460, 570}},
      {"the upper-right corner, 5 in", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50}, {415, 525, 465, 575}},
      {"a bar along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 30}, {70, 390, 470, 420}},
      {"pivot at its upper-left, on the middle",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 1},
       {0, 0},
       {40, 20},
       {270, 460, 310, 480}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiScene scene;
    RectTransform& parent = scene.Add("panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 200});
    RectTransform& r = scene.Add("child", &parent.Object(), c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.size);
    // Checked before a frame has run as well as after: the rectangle must be right as soon as the
    // child is added, and the frame must leave it there.
    ExpectRect(r.WorldRect(), c.screen);
    scene.Step();
    ExpectRect(r.WorldRect(), c.screen);
    EXPECT_EQ(r.AnchoredPosition(), c.anchored);
    // Size() is the resolved size, not the `size` put in: the stretched child went in with -20 x
    // -20 and reads back 380 x 180.
    EXPECT_EQ(r.Size(), (Vector2{c.screen.Width(), c.screen.Height()}));
    EXPECT_TRUE(r.ContainsScreenPoint(c.screen.Center()));
    // Outside on both axes by a whole point, so the check doesn't hang on whether the edge itself
    // counts as inside.
    EXPECT_FALSE(r.ContainsScreenPoint({c.screen.xMax + 1, c.screen.yMax + 1}));
  }
}

TEST(UiRectTransform, OffsetsAreTheInsetsFromTheAnchors) {
  UiScene scene;
  RectTransform& r = scene.Add("bar", nullptr, {0, 0}, {1, 0}, {0.5f, 0.5f}, {}, {0, 100});
  // The lower-left corner is measured from the lower anchor and the upper-right corner from the
  // upper one, so the right edge lands at 540 - 40 = 500. With the pivot in the middle each setter
  // changes both position and size; reading both back shows that the second left the first alone.
  r.SetOffsetMin({20, 0});
  r.SetOffsetMax({-40, 100});
  EXPECT_EQ(r.OffsetMin(), (Vector2{20, 0}));
  EXPECT_EQ(r.OffsetMax(), (Vector2{-40, 100}));
  ExpectRect(r.WorldRect(), {20, 0, 500, 100});
  // The anchors lie together on the bottom edge, so their span adds nothing and the height is just
  // the 50 asked for.
  r.SetSizeWithCurrentAnchors(Axis::Vertical, 50);
  EXPECT_NEAR(r.Size().y, 50, 1e-4f);
}

// The scale is the screen's width over 540 at match 0 and its height over 960 at match 1, with a
// geometric blend between them. For 1080 x 960 the ratios are 2 and 1, so match 0.5 gives the
// square root of 2, not the plain mean 1.5. The canvas is the screen divided by that scale.
TEST(UiCanvasScaler, TheCanvasKeepsItsReferenceProportionsOnAnyScreen) {
  struct Case {
    Vector2 screen;
    float match;
    float scale;
    Vector2 canvas;
  };
  const Case cases[] = {
      {{1080, 1920}, 0, 2, {540, 960}},
      {{540, 1200}, 0, 1, {540, 1200}},     // a taller phone keeps the width
      {{1080, 1440}, 1, 1.5f, {720, 960}},  // a wider screen keeps the height
      {{1080, 960}, 0.5f, std::sqrt(2.0f), {1080 / std::sqrt(2.0f), 960 / std::sqrt(2.0f)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen << " match " << c.match);
    UiScene scene;
    scene.scaler->SetMatchWidthOrHeight(c.match);
    RectTransform& corner = scene.Add("corner", nullptr, {1, 1}, {1, 1}, {1, 1}, {}, {100, 100});
    scene.Step();
    scene.ui.SetContentSize(c.screen);  // the screen changes after the layout was made
    scene.Step();
    EXPECT_NEAR(scene.canvas->ScaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(scene.canvas->Size().x, c.canvas.x, 1e-2f);
    EXPECT_NEAR(scene.canvas->Size().y, c.canvas.y, 1e-2f);
    // Still in the upper-right corner, 100 canvas units across: world units are screen points.
    const float side = 100 * c.scale;
    // At 1080 x 1440 and scale 1.5 the side is 150, so the square covers x 930..1080 and y
    // 1290..1440.
    ExpectRect(corner.WorldRect(), {c.screen.x - side, c.screen.y - side, c.screen.x, c.screen.y});
    EXPECT_EQ(corner.AnchoredPosition(), (Vector2{0, 0}));
  }
}

TEST(UiRectTransform, TheTransformStaysTheTruthOfWhereItIs) {
  UiScene scene;
  RectTransform& panel = scene.Add("panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
  RectTransform& tag = scene.Add("tag", &panel.Object(), {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {20, 20});
  // The panel's lower-right corner, (300, 100), is the tag's anchor. The offset puts the tag's own
  // lower-right pivot at (290, 110), and its 20 x 20 reach left and up from there.
  ExpectRect(tag.WorldRect(), {270, 110, 290, 130});

  // Moved by its transform (as interpolation does): the rectangle goes along.
  tag.Object().GetTransform().SetPosition({200, 300, 0});
  // A transform position is where the pivot goes, here the lower-right corner. The anchored
  // position is then derived back from it: 200 - 300 = -100 and 300 - 100 = 200.
  ExpectRect(tag.WorldRect(), {180, 300, 200, 320});
  EXPECT_EQ(tag.AnchoredPosition(), (Vector2{-100, 200}));

  // The parent grows to the right: the child stays anchored to the right edge.
  tag.SetAnchoredPosition({-10, 10});
  // The right edge goes from 300 to 400 and takes the tag's pivot from 290 to 390, without a frame
  // in between.
  panel.SetSizeDelta({300, 100});
  ExpectRect(tag.WorldRect(), {370, 110, 390, 130});

  // Moved to another parent keeping its local position, it sits there relative to the new one.
  RectTransform& other = scene.Add("other", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 500}, {100, 100});
  tag.Object().SetParent(&other.Object(), false);
  scene.Step();
  // The panel was 300 wide with its pivot at the lower left, so the tag's local x was 300 - 10 =
  // 290. The new parent is 100 wide, which makes that 190 past its right edge. The frame just run
  // must not pull the tag back to its old offset of -10.
  const Vector3 local = tag.Object().GetTransform().LocalPosition();
  EXPECT_EQ(local.x, 290);
  EXPECT_EQ(local.y, 10);
  EXPECT_EQ(tag.AnchoredPosition(), (Vector2{190, 10}));  // from the new parent's right edge
}

class UiLayoutGroup : public ::testing::Test {
 protected:
  // A 300 x 50 group at the lower-left of the screen with children 50, 30 and 20 wide, 20 high.
  UiLayoutGroup() {
    RectTransform& r = scene.Add("row", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 50});
    group = &r.Object().AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(10);
    group->SetPadding({5, 5, 5, 5});
    // The children go in on top of each other in the middle, so a row can come only from the
    // group.
    for (float width : {50.0f, 30.0f, 20.0f})
      children.push_back(&scene.Add("c", &r.Object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {width, 20}));
  }
  // Left edges in the order the children were added. Hidden children are left out, so an expected
  // list names just those standing in the row.
  std::vector<float> Lefts() {
    std::vector<float> out;
    for (RectTransform* c : children)
      if (c->Object().ActiveSelf()) out.push_back(c->WorldRect().xMin);
    return out;
  }

  // Declared before the raw pointers because they borrow from it: the objects they point to belong
  // to the scene and go with it.
  UiScene scene;
  HorizontalLayoutGroup* group = nullptr;
  std::vector<RectTransform*> children;
};

// The row is 50 + 30 + 20 plus two gaps of 10, so 120 long, inside 290 x 40 left by the padding.
// Centred it starts at 5 + (290 - 120) / 2 = 90, at the right at 300 - 5 - 120 = 175. Upper
// children have their bottom at 50 - 5 - 20 = 25, middle ones at 5 + (40 - 20) / 2 = 15.
TEST_F(UiLayoutGroup, ChildrenStandInARowAlignedAsAsked) {
  struct Case {
    TextAnchor alignment;
    std::vector<float> lefts;
    float bottom;  // of every child
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, {5, 65, 105}, 25},
      {TextAnchor::MiddleCenter, {90, 150, 190}, 15},
      {TextAnchor::LowerRight, {175, 235, 275}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    // One group serves all three cases, so a new alignment has to move children that already have
    // a place.
    group->SetChildAlignment(c.alignment);
    scene.Step();
    EXPECT_EQ(Lefts(), c.lefts);
    for (RectTransform* child : children) EXPECT_NEAR(child->WorldRect().yMin, c.bottom, 1e-4f);
  }
}

// Neither the hidden child's width nor its gap is kept: the last child moves up from 105 to 5 + 50
// + 10 = 65.
TEST_F(UiLayoutGroup, AnInactiveChildTakesNoRoom) {
  children[1]->Object().SetActive(false);
  scene.Step();
  EXPECT_EQ(Lefts(), (std::vector<float>{5, 65}));
}

// Y runs upwards, so the first tab hangs from the column's top at 300 and each later one lies 60 +
// 10 = 70 lower. Centring 80 in 100 leaves 10 on either side.
TEST(UiVerticalLayoutGroup, StacksChildrenFromTheTop) {
  UiScene scene;
  RectTransform& column = scene.Add("tabs", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 300});
  auto& group = column.Object().AddComponent<VerticalLayoutGroup>();
  group.SetSpacing(10);
  group.SetChildAlignment(TextAnchor::UpperCenter);
  std::vector<RectTransform*> tabs;
  for (int i = 0; i < 3; ++i)
    tabs.push_back(&scene.Add("tab", &column.Object(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {}, {80, 60}));
  scene.Step();
  for (int i = 0; i < 3; ++i)
    ExpectRect(tabs[static_cast<std::size_t>(i)]->WorldRect(), {10, 240.0f - 70 * i, 90, 300.0f - 70 * i});
}

// A row of three children 50, 30 and 20 wide, 10 apart, the first with a layout element, on the
// main canvas; a second canvas beside it with a panel of its own. Settled before each check.
struct RowAtRest {
  RowAtRest() {
    row = &scene.Add("row", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 50});
    group = &row->Object().AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(10);
    for (float width : {50.0f, 30.0f, 20.0f})
      children.push_back(&scene.Add("c", &row->Object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {width, 20}));
    element = &children[0]->Object().AddComponent<LayoutElement>();
    // This canvas is there for the counting: a pass is counted per canvas, so a change in the row
    // that disturbed this one too would show as two passes instead of one.
    SceneObject& other = scene.GetEngine().CreateObject("Other canvas");
    other.AddComponent<Canvas>();
    scene.Add("panel", &other, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    scene.Step(2);
  }
  std::vector<float> Lefts() const {
    std::vector<float> out;
    // Walks the row's present children rather than `children`, which doesn't hear of objects that
    // a case adds or moves in. A child without a RectTransform is passed over.
    for (std::size_t i = 0; i < row->Object().ChildCount(); ++i)
      if (const RectTransform* c = RectTransform::Of(row->Object().Child(i)); c && c->Object().ActiveSelf())
        out.push_back(c->WorldRect().xMin);
    return out;
  }
  // A running total over the canvases, so the tests compare differences and not the number itself.
  std::uint64_t Passes() const { return scene.ui.Stats().layoutPasses; }

  UiScene scene;
  RectTransform* row = nullptr;
  HorizontalLayoutGroup* group = nullptr;
  LayoutElement* element = nullptr;
  std::vector<RectTransform*> children;
};

TEST(UiLayoutAtRest, AFrameInWhichNothingChangedLaysNothingOut) {
  RowAtRest r;
  const std::uint64_t passes = r.Passes();
  r.scene.Step(3);
  EXPECT_EQ(r.Passes(), passes);
  // Setters given what they hold, and what only drawing reads, change nothing laid out.
  r.children[0]->SetSizeDelta(r.children[0]->SizeDelta());
  r.children[1]->SetAnchors(r.children[1]->AnchorMin(), r.children[1]->AnchorMax());
  r.children[2]->SetAnchoredPosition(r.children[2]->AnchoredPosition());
  r.group->SetSpacing(10);
  r.element->SetPreferredSize(r.element->PreferredSize());
  r.children[2]->Object().SetActive(true);
  Image& picture = r.scene.AddImage("picture", nullptr, {400, 400}, {20, 20});
  Text& label =
      r.scene.Add("label", nullptr, {0, 0}, {0, 0}, {0, 0}, {400, 300}, {80, 20}).Object().AddComponent<Text>();
  r.scene.Step();
  // The new picture and label need layout of their own, so the count starts afresh once they are
  // in place.
  const std::uint64_t settled = r.Passes();
  picture.SetColor({1, 0, 0, 1});
  // The picture belongs to no layout group, so moving it leaves no neighbours to rearrange.
  picture.Object().GetTransform().SetPosition({300, 300, 0});
  label.SetText("1.5K");  // not in a row that sizes its children
  r.scene.Step(3);
  EXPECT_EQ(r.Passes(), settled);
  EXPECT_EQ(r.Lefts(), (std::vector<float>{0, 60, 100}));
}

TEST(UiLayoutAtRest, EachChangeLaysOutItsOwnCanvasOnceAndTheRowFollows) {
  struct Case {
    const char* name;
    std::function<void(RowAtRest&)> change;
    std::vector<float> lefts;
  };
  // At rest the lefts are 0, 50 + 10 = 60 and 60 + 30 + 10 = 100. A first child of 70 pushes the
  // others to 80 and 120, a fourth child goes to 100 + 20 + 10 = 130, and aligned to the right the
  // 120 long row starts at 300 - 120 = 180.
  const Case cases[] = {
      {"a child grows",
       [](RowAtRest& r) {
         r.children[0]->SetSizeDelta({70, 20});
       },
       {0, 80, 120}},
      {"a child is hidden", [](RowAtRest& r) { r.children[1]->Object().SetActive(false); }, {0, 60}},
      {"a new child",
       [](RowAtRest& r) {
         r.scene.Add("d", &r.row->Object(), {}, {}, {}, {}, {40, 20});
       },
       {0, 60, 100, 130}},
      {"a child moved in from elsewhere",
       [](RowAtRest& r) {
         // Placed before it moves in, so nothing but the move itself tells the row.
         RectTransform& d = r.scene.Add("d", nullptr, {}, {}, {}, {}, {40, 20});
         r.scene.Step();
         d.Object().SetParent(&r.row->Object(), false);
       },
       {0, 60, 100, 130}},
      {"a child put somewhere else goes back in line",
       [](RowAtRest& r) {
         // The group decides where its children stand: a move by hand counts as a change, and the
         // next pass puts the child back at 60.
         r.children[1]->SetAnchoredPosition({200, -30});
       },
       {0, 60, 100}},
      {"the row's spacing", [](RowAtRest& r) { r.group->SetSpacing(20); }, {0, 70, 120}},
      {"the row's alignment",
       [](RowAtRest& r) { r.group->SetChildAlignment(TextAnchor::UpperRight); },
       {180, 240, 280}},
      {"a size asked by a layout element",
       [](RowAtRest& r) {
         // With the group setting widths, the element's 90 replaces the child's own 50, so the
         // second starts at 100. That one has no element and still takes its 30, which puts the
         // third at 100 + 30 + 10 = 140.
         r.group->SetControlChildWidth(true);
         r.element->SetPreferredSize({90, -1});
       },
       {0, 100, 140}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RowAtRest r;
    c.change(r);
    // Read between the change and the step: frames that a case runs for its own set-up stay out of
    // the count, and a change that laid out on the spot would leave the step short of its one
    // pass.
    const std::uint64_t passes = r.Passes();
    r.scene.Step();
    EXPECT_EQ(r.Lefts(), c.lefts);
    EXPECT_EQ(r.Passes(), passes + 1) << "the row's canvas alone, once";
    r.scene.Step(3);
    EXPECT_EQ(r.Passes(), passes + 1) << "and then at rest again";
  }
}

TEST(UiLayoutAtRest, ANewScreenSizeLaysEveryCanvasOutAgain) {
  RowAtRest r;
  // Matching the height keeps the scale at 1 on a 720 x 960 screen and widens the canvas to 720.
  // With match 0 it would stay 540 wide at scale 1.333, and the tag's edge would come to 706.7
  // instead of 710.
  r.scene.scaler->SetMatchWidthOrHeight(1);  // the canvas grows with a wider screen
  r.scene.Step();
  RectTransform& bar = r.scene.Add("bar", nullptr, {0, 0}, {1, 0}, {0.5f, 0}, {}, {0, 40});
  RectTransform& tag = r.scene.Add("tag", &bar.Object(), {1, 0}, {1, 0}, {1, 0}, {-10, 0}, {20, 20});
  r.scene.Step();
  EXPECT_NEAR(tag.WorldRect().xMax, 530, 1e-3f);
  const std::uint64_t passes = r.Passes();
  r.scene.ui.SetContentSize(Vector2{720, 960});
  r.scene.Step();
  EXPECT_NEAR(tag.WorldRect().xMax, 710, 1e-3f) << "kept 10 in from the bar's right end";
  // Both canvases depend on the screen, so the count rises by two, one pass for each.
  EXPECT_EQ(r.Passes(), passes + 2);
  r.scene.Step(2);
  EXPECT_EQ(r.Passes(), passes + 2);
}

TEST(UiLayoutAtRest, AControlTakesItsLookFromACanvasGroupChangedAtRest) {
  UiScene scene;
  RectTransform& panel = scene.Add("panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
  CanvasGroup& group = panel.Object().AddComponent<CanvasGroup>();
  Image& image = scene.AddImage("button", &panel.Object(), {50, 50}, {40, 20});
  Button& button = image.Object().AddComponent<Button>();
  scene.Step(2);
  EXPECT_EQ(image.Tint(), button.Colors().normalColor);
  // The group sits on the panel and nothing on the button itself is touched, so the next frame has
  // to carry the change down to it. One step must show the full colour, with no fade.
  group.SetInteractable(false);
  scene.Step();
  EXPECT_EQ(image.Tint(), button.Colors().disabledColor);
  group.SetInteractable(true);
  scene.Step();
  EXPECT_EQ(image.Tint(), button.Colors().normalColor);
}

// A row laid out on its own still tints its controls as the canvas groups above it say.
TEST(UiLayoutAtRest, ARowLaidOutOnItsOwnKeepsWhatTheGroupsAboveSayOfItsControls) {
  UiScene scene;
  RectTransform& panel = scene.Add("panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 100});
  CanvasGroup& group = panel.Object().AddComponent<CanvasGroup>();
  group.SetInteractable(false);
  // Stretched over the panel with no inset, the row covers x 100..400, so its first place is at
  // world x 100.
  RectTransform& row = scene.Add("row", &panel.Object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  row.Object().AddComponent<HorizontalLayoutGroup>().SetSpacing(10);
  std::vector<Image*> buttons;
  for (int i = 0; i < 3; ++i) {
    buttons.push_back(&scene.AddImage("button", &row.Object(), {}, {40, 20}));
    buttons.back()->Object().AddComponent<Button>();
  }
  scene.Step(2);
  const std::uint64_t passes = scene.ui.Stats().layoutPasses;
  // Hiding a button concerns the row but not the panel that holds the group. The second button
  // moves from 100 + 40 + 10 = 150 to 100, and the two left must still come out disabled.
  buttons[0]->Object().SetActive(false);
  scene.Step();
  EXPECT_EQ(scene.ui.Stats().layoutPasses, passes + 1);
  EXPECT_NEAR(buttons[1]->GetRectTransform().WorldRect().xMin, 100, 1e-3f) << "the row closed up";
  const Color disabled = buttons[1]->Object().GetComponent<Button>()->Colors().disabledColor;
  EXPECT_EQ(buttons[1]->Tint(), disabled);
  EXPECT_EQ(buttons[2]->Tint(), disabled);
}

}  // namespace
}  // namespace ui_test
