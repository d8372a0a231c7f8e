// The interface drawn over the world through the software backend, checked by pixels.
#include "UiTestScene.h"

#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/SoftwareBackend.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <filesystem>
#include <memory>

namespace ui_test {
namespace {

// Renders small canvases through the software backend and reads the pixels back, so that layout,
// clipping, fills, tints, stacking and text are judged as they appear on screen. The UiDraw
// fixture joins a scene, a sprite atlas and a renderer, and UiText adds a font. A test changes
// components, calls Step to lay out and draw a frame, then probes single points with At or counts
// pixels with Lit. Reading before a Step would show the previous frame. The background is pure
// blue, so apart from the blue half of one sprite a blue pixel means that nothing covers it.
const Color Red{1, 0, 0, 1};
const Color Green{0, 1, 0, 1};
const Color Blue{0, 0, 1, 1};

// A 90 x 160 screen drawn off screen; the canvas's reference is the same size, so canvas units
// are pixels. The world's camera clears to blue; the sprites "square" (white) and "halves" (red
// left, blue right) are loaded.
class UiDraw : public ::testing::Test {
 protected:
  UiDraw() : scene({90, 160}), atlas(backend), renderer(scene.GetEngine(), backend) {
    scene.ui.SetContentSize(std::nullopt);  // the renderer's content area
    scene.scaler->SetReferenceResolution({90, 160});
    atlas.LoadFolder(std::filesystem::path(OREWORKS_SOURCE_DIR) / "tests/platform/render/data/sprites");
    RenderWorld::Of(scene.GetEngine()).SetSprites(&atlas);
    renderer.AddOverlay(scene.ui);
    SceneObject& cameraObject = scene.GetEngine().CreateObject("Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>().SetBackgroundColor(Blue);
  }
  ~UiDraw() override {
    // The render world was handed a bare pointer to the atlas, and the atlas is destroyed before
    // the scene, so the pointer is cleared first.
    RenderWorld::Of(scene.GetEngine()).SetSprites(nullptr);
    RenderWorld::Of(scene.GetEngine()).SetTextFont(nullptr);
  }

  // The pixel under a screen point (y up).
  Rgba8 At(float x, float y) const {
    // Starts as transparent black, which none of the colour checks below accepts.
    Rgba8 pixel{0, 0, 0, 0};
    // Pixel rows count from the top while screen points count from the bottom, hence the flip: y
    // 20 reads row 140, and y 80.5 reads row 79.
    backend.ReadPixel(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(160 - y)), pixel);
    return pixel;
  }
  // Counts the pixels in the rectangle that pass the check, sampling at pixel centres. For x
  // 15..45 it reads 15.5 to 44.5, which is 30 columns, so neighbouring rectangles never count a
  // shared edge twice.
  int Lit(const Rect& r, bool (*lit)(Rgba8)) const {
    int n = 0;
    for (float y = r.yMin + 0.5f; y < r.yMax; y += 1)
      for (float x = r.xMin + 0.5f; x < r.xMax; x += 1)
        if (lit(At(x, y))) ++n;
    return n;
  }

  // Members are built in the order written here: the atlas needs the backend, and the renderer
  // needs both the engine and the backend. Moving one changes what its constructor finds.
  UiScene scene;
  SoftwareBackend backend{{90, 160}};
  SpriteAtlas atlas;
  Renderer renderer;
};

// The limits leave room for rounding, yet a half-faded channel near 128 fails these checks, so
// blended pixels are compared by number instead.
bool IsRed(Rgba8 c) { return c.r > 200 && c.g < 50 && c.b < 50; }
bool IsGreen(Rgba8 c) { return c.g > 200 && c.r < 50 && c.b < 50; }
bool IsBlue(Rgba8 c) { return c.b > 200 && c.r < 50 && c.g < 50; }
bool IsWhite(Rgba8 c) { return c.r > 200 && c.g > 200 && c.b > 200; }

TEST_F(UiDraw, TheInterfaceIsDrawnOverTheWorldInTheSameFrame) {
  // Positions are centres: a covers x 10..30, b 40..60 and c 75..85. The colours alternate, so the
  // single draw call expected below cannot come from merging neighbours of equal colour.
  scene.AddImage("a", nullptr, {20, 20}, {20, 20}, Red);
  scene.AddImage("b", nullptr, {50, 20}, {20, 20}, Green);
  scene.AddImage("c", nullptr, {80, 20}, {10, 20}, Red);
  scene.Step();
  EXPECT_TRUE(IsRed(At(20, 20)));
  EXPECT_TRUE(IsGreen(At(50, 20)));
  EXPECT_TRUE(IsBlue(At(20, 80))) << "the camera's view around it";
  EXPECT_EQ(scene.ui.Stats().drawn, 3);
  EXPECT_EQ(scene.ui.Stats().drawCalls, 1) << "plain rectangles share one batch";
}

TEST_F(UiDraw, AScrollViewClipsItsContentForDrawingAndForThePointer) {
  // A 60 x 60 view in the middle (x 15..75, y 50..110) onto a 200 x 200 red content.
  Image& view = scene.AddImage("view", nullptr, {45, 80}, {60, 60}, {0, 0, 0, 0});
  auto& scroll = view.Object().AddComponent<ScrollView>();
  // Centred in the view, the content would reach x -55..145 and y -20..180, which is the whole
  // screen. A blue pixel therefore proves clipping, not content that is too small.
  RectTransform& content =
      scene.Add("content", &view.Object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 200});
  content.Object().AddComponent<Image>().SetColor(Red);
  scroll.SetContent(&content);
  scene.Step();
  EXPECT_TRUE(IsRed(At(45, 80)));
  // This probe and the next lie one point inside opposite corners of the view; the blue ones below
  // lie one point outside its edges.
  EXPECT_TRUE(IsRed(At(16, 51)));
  EXPECT_TRUE(IsRed(At(74, 109)));
  EXPECT_TRUE(IsBlue(At(14, 80))) << "content beside the view is not drawn";
  EXPECT_TRUE(IsBlue(At(45, 111)));
  EXPECT_TRUE(IsBlue(At(76, 49)));
  // The content is a child of the view and so lies in front of it, which makes its image the one
  // hit.
  EXPECT_EQ(scene.ui.Raycast({45, 80}), content.Object().GetComponent<Image>());
  // The point is inside the content's own rectangle but left of the view, so the raycast has to
  // respect the clip as the drawing does.
  EXPECT_EQ(scene.ui.Raycast({10, 80}), nullptr) << "nor pressed there";
}

TEST_F(UiDraw, StraightFillsShowTheFilledShare) {
  struct Case {
    FillMethod method;
    FillOrigin origin;
    float amount;
    Rect lit, dark;  // screen areas that must be all green, all blue
  };
  // A 60 x 40 image at x 15..75, y 60..100.
  const Case cases[] = {
      {FillMethod::Horizontal, FillOrigin::Left, 0.5f, {15, 60, 45, 100}, {45, 60, 75, 100}},
      {FillMethod::Horizontal, FillOrigin::Right, 0.25f, {60, 60, 75, 100}, {15, 60, 60, 100}},
      {FillMethod::Vertical, FillOrigin::Bottom, 0.25f, {15, 60, 75, 70}, {15, 70, 75, 100}},
      {FillMethod::Vertical, FillOrigin::Top, 0.5f, {15, 80, 75, 100}, {15, 60, 75, 80}},
  };
  // One image serves every case, so each case sets method, origin and amount anew and nothing
  // carries over from the one before.
  Image& image = scene.AddImage("bar", nullptr, {45, 80}, {60, 40}, Green);
  image.SetType(ImageType::Filled);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.method) << "/" << static_cast<int>(c.origin));
    image.SetFillMethod(c.method);
    image.SetFillOrigin(c.origin);
    image.SetFillAmount(c.amount);
    scene.Step();
    // The exact pixel count is compared, so an edge that is off by one column or row fails. Half
    // of the 60 x 40 image from the left must light 30 x 40 = 1200 pixels, and the other 1200 must
    // stay blue.
    const int area = static_cast<int>(c.lit.Width() * c.lit.Height());
    EXPECT_EQ(Lit(c.lit, IsGreen), area);
    EXPECT_EQ(Lit(c.dark, IsBlue), static_cast<int>(c.dark.Width() * c.dark.Height()));
  }
}

TEST_F(UiDraw, RadialFillsSweepFromTheirOrigin) {
  // A 40 x 40 image centred at (45, 80); probes 10 points out in each quadrant.
  Image& dial = scene.AddImage("dial", nullptr, {45, 80}, {40, 40}, Green);
  dial.SetType(ImageType::Filled);
  dial.SetFillMethod(FillMethod::Radial360);
  struct Case {
    FillOrigin origin;
    bool clockwise;
    float amount;
    const char* quadrants;  // upper-right, upper-left, lower-left, lower-right: 1 lit
  };
  // A quarter clockwise from the top lights the upper right. Three quarters clockwise from the
  // bottom pass lower left, upper left and upper right, leaving the lower right dark: "1110". The
  // last two cases are a full and an empty dial.
  const Case cases[] = {
      {FillOrigin::Top, true, 0.25f, "1000"},    {FillOrigin::Top, false, 0.25f, "0100"},
      {FillOrigin::Bottom, true, 0.75f, "1110"}, {FillOrigin::Right, false, 0.5f, "1100"},
      {FillOrigin::Left, true, 1, "1111"},       {FillOrigin::Left, true, 0, "0000"},
  };
  // In the order of the quadrants string. Each probe lies on a diagonal, as far as possible from
  // the horizontal and vertical lines where the fills begin and end.
  const Vector2 probes[4] = {{55, 90}, {35, 90}, {35, 70}, {55, 70}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.origin) << " cw " << c.clockwise << " " << c.amount);
    dial.SetFillOrigin(c.origin);
    dial.SetFillClockwise(c.clockwise);
    dial.SetFillAmount(c.amount);
    scene.Step();
    std::string seen;
    // Builds the same kind of string as the expected one, so a failure shows at once which
    // quadrants are wrong.
    for (const Vector2& p : probes) seen += IsGreen(At(p.x, p.y)) ? '1' : '0';
    EXPECT_EQ(seen, c.quadrants);
  }
}

TEST_F(UiDraw, SpritesFillTheirRectangleOrKeepTheirShape) {
  Image& image = scene.AddImage("halves", nullptr, {45, 80}, {60, 60});
  image.SetSprite("halves");
  scene.Step();
  EXPECT_TRUE(IsRed(At(20, 80)));
  EXPECT_TRUE(IsBlue(At(70, 100)));
  // The image spans y 50..110. At the sprite's own 2:1 shape it would be 30 tall, y 65..95, so red
  // at y 108 proves the stretching.
  EXPECT_TRUE(IsRed(At(20, 108))) << "stretched to the square";
  // The next three probes use the left, red half of the sprite, so blue there can only be the
  // background.
  image.SetPreserveAspect(true);
  scene.Step();
  EXPECT_TRUE(IsRed(At(20, 80)));
  EXPECT_TRUE(IsBlue(At(20, 108))) << "2:1 inside the square: bands above and below stay clear";
  EXPECT_TRUE(IsBlue(At(20, 52)));
  EXPECT_EQ(image.SpriteSize(), (Vector2{200, 100}));
  // Takes the sprite's 200 x 100 at once; the size is read back without a step in between.
  image.SetNativeSize();
  EXPECT_EQ(image.GetRectTransform().Size(), (Vector2{200, 100}));
}

TEST_F(UiDraw, CanvasGroupsFadeTheirSubtreeAndCanvasesStackBySortOrder) {
  // Stretched over the whole canvas by its anchors. It has no image, so it adds nothing to the
  // picture but the group's alpha.
  RectTransform& panel = scene.Add("panel", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  auto& group = panel.Object().AddComponent<CanvasGroup>();
  group.SetAlpha(0.5f);
  scene.AddImage("dim", &panel.Object(), {45, 80}, {40, 40}, Red);
  scene.Step();
  // Half of red's 255 over half of the blue behind gives about 128 and 127.
  const Rgba8 dim = At(45, 80);
  EXPECT_NEAR(dim.r, 128, 3);
  EXPECT_NEAR(dim.b, 127, 3) << "half the blue behind it";

  SceneObject& popup = scene.GetEngine().CreateObject("Popup");
  popup.AddComponent<Canvas>().SetSortOrder(-1);  // below the first canvas
  scene.AddImage("under", &popup, {45, 80}, {80, 80}, Green);
  scene.Step();
  // The popup's green spans x 5..85, so this point is on it but outside the faded square at x
  // 25..65.
  EXPECT_TRUE(IsGreen(At(10, 80)));
  EXPECT_NEAR(At(45, 80).r, 128, 3) << "the faded red is still on top";
  // The square now blends with the green beneath it instead of the blue, so its green channel
  // takes the other half.
  EXPECT_NEAR(At(45, 80).g, 127, 3);
}

TEST_F(UiDraw, ButtonsAndTogglesShowTheirState) {
  Image& face = scene.AddImage("button", nullptr, {45, 120}, {40, 30});
  auto& button = face.Object().AddComponent<Button>();
  Image& box = scene.AddImage("toggle", nullptr, {45, 40}, {30, 30}, Red);
  // The position counts from the box's lower left corner, so (15, 15) is the middle of the 30 x 30
  // box and lands at (45, 40) on screen.
  Image& check = scene.AddImage("check", &box.Object(), {15, 15}, {10, 10}, Green);
  auto& toggle = box.Object().AddComponent<Toggle>();
  // From here on the toggle decides whether the check mark is seen: hidden while off, drawn over
  // the box while on.
  toggle.SetGraphic(&check);
  std::vector<bool> changes;
  toggle.OnValueChanged().Subscribe([&](bool on) { changes.push_back(on); });
  scene.Step();
  EXPECT_TRUE(IsWhite(At(45, 120)));
  EXPECT_TRUE(IsRed(At(45, 40))) << "off: no check mark";

  EventSystem& events = scene.ui.Events();
  events.PointerDown({45, 120});
  scene.Step();
  // The white face is multiplied by the button's default pressed colour; 199 of 255 is about 0.78.
  EXPECT_NEAR(At(45, 120).r, 199, 3) << "pressed: tinted";
  events.PointerUp({45, 120});
  button.SetInteractable(false);
  scene.Step();
  // A grey of about 199 at half alpha leaves 99 in green. Blue gets the same 99 plus half the
  // background, 99 + 128 = 227.
  EXPECT_NEAR(At(45, 120).g, 99, 3) << "greyed out at half alpha over blue";
  EXPECT_NEAR(At(45, 120).b, 227, 3);

  events.PointerDown({45, 40});
  events.PointerUp({45, 40});
  scene.Step();
  EXPECT_TRUE(toggle.IsOn());
  EXPECT_TRUE(IsGreen(At(45, 40)));
  toggle.SetIsOn(false);
  scene.Step();
  EXPECT_TRUE(IsRed(At(45, 40)));
  // The tap and the change made from code are both reported, each once and in order.
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(UiDraw, BatchingByTextureKeepsWhatOverlapsInOrder) {
  // a and c share the "square" texture and may share a batch; b (plain) lies over a, and d
  // ("square" again) over b, so neither may move past the other.
  Image& a = scene.AddImage("a", nullptr, {20, 80}, {30, 30});
  a.SetSprite("square");
  scene.AddImage("b", nullptr, {35, 80}, {30, 30}, Red);
  Image& c = scene.AddImage("c", nullptr, {75, 130}, {20, 20});
  c.SetSprite("square");
  Image& d = scene.AddImage("d", nullptr, {50, 80}, {10, 10});
  d.SetSprite("square");
  scene.Step();
  EXPECT_TRUE(IsWhite(At(10, 80))) << "a";
  EXPECT_TRUE(IsRed(At(30, 80))) << "b over a";
  EXPECT_TRUE(IsWhite(At(50, 80))) << "d over b";
  // Left of d, which begins at x 45, so b must show here.
  EXPECT_TRUE(IsRed(At(42, 80)));
  EXPECT_TRUE(IsWhite(At(75, 130))) << "c";
  EXPECT_EQ(scene.ui.Stats().drawn, 4);
  // The sprite's page also holds a white pixel the plain colour is drawn from, so all four go
  // in one call in the order above.
  EXPECT_EQ(scene.ui.Stats().drawCalls, 1) << "a, c and d with b between them";
}

TEST_F(UiDraw, ATurnedObjectIsDrawnAndPressedTurned) {
  // A 60 x 10 needle turned a quarter about its centre stands 10 x 60.
  Image& needle = scene.AddImage("needle", nullptr, {45, 80}, {60, 10}, Green);
  // Unturned, the needle would cover x 15..75 and y 75..85. Turned, it covers x 40..50 and y
  // 50..110, so the probes at the ends tell the two apart.
  needle.Object().GetTransform().SetLocalRotation(Quaternion::Euler({0, 0, 90}));
  scene.Step();
  EXPECT_TRUE(IsGreen(At(45, 105)));
  EXPECT_TRUE(IsGreen(At(45, 55)));
  EXPECT_TRUE(IsBlue(At(70, 80)));
  EXPECT_EQ(scene.ui.Raycast({45, 105}), &needle);
  // Inside the unturned rectangle but outside the turned one: a raycast that ignored the rotation
  // would hit here.
  EXPECT_EQ(scene.ui.Raycast({70, 80}), nullptr);
}

class UiText : public UiDraw {
 protected:
  UiText() {
    // The base fixture is complete by now, so the backend that the font needs already exists.
    font = Font::Open(backend);
    RenderWorld::Of(scene.GetEngine()).SetTextFont(font.get());
  }
  std::unique_ptr<Font> font;
};

TEST_F(UiText, ChineseTextDrawsAndWrapsInsideItsRectangle) {
  // Centred on (45, 80), the label covers x 15..75 and y 30..130, the area counted for glyphs
  // below.
  RectTransform& r = scene.Add("label", nullptr, {0, 0}, {0, 0}, {0.5f, 0.5f}, {45, 80}, {60, 100});
  Text& text = r.Object().AddComponent<Text>();
  text.SetText("等级等级等级等级");
  text.SetFontSize(16);
  text.SetColor(Green);
  scene.Step();
  // The font is whichever one could be opened, so its cover of Chinese is asserted first, and its
  // file is printed on failure. Without those glyphs the checks below would mean nothing.
  ASSERT_TRUE(font->Source().coversCjk) << font->Source().file;
  EXPECT_GT(text.Lines().size(), 1u) << "eight ideographs of 16 px do not fit 60 px";
  std::string joined;
  for (const std::string& line : text.Lines()) {
    EXPECT_LE(font->Measure(line, 16).width, 60) << line;
    joined += line;
  }
  // Joined without separators, the lines must give back the whole text: a break between ideographs
  // may neither drop nor repeat one.
  EXPECT_EQ(joined, "等级等级等级等级");
  EXPECT_GT(Lit({15, 30, 75, 130}, IsGreen), 60) << "glyphs, not empty boxes";
  EXPECT_EQ(Lit({0, 0, 90, 29}, IsGreen) + Lit({0, 131, 90, 160}, IsGreen), 0) << "nothing outside";
}

TEST_F(UiText, LatinTextBreaksBetweenWordsAndAtLineBreaks) {
  RectTransform& r = scene.Add("label", nullptr, {0, 0}, {0, 0}, {0.5f, 0.5f}, {45, 80}, {80, 150});
  Text& text = r.Object().AddComponent<Text>();
  text.SetFontSize(14);
  text.SetText("Buy more ore now\nGet");
  scene.Step();
  ASSERT_GE(text.Lines().size(), 3u);
  std::string joined;
  for (const std::string& line : text.Lines()) {
    EXPECT_LE(font->Measure(line, 14).width, 80) << line;
    // The space at which a line is broken belongs to neither line. The test for an empty line
    // comes first, because front and back need at least one character.
    EXPECT_TRUE(!line.empty() && line.front() != ' ' && line.back() != ' ') << "'" << line << "'";
    // The bar marks each break, so the whole phrase followed by a bar would show that it stayed on
    // one line.
    joined += (joined.empty() ? "" : "|") + line;
  }
  EXPECT_EQ(text.Lines().back(), "Get");
  EXPECT_EQ(joined.find("Buy more ore now|"), std::string::npos) << "wrapped: " << joined;

  // Overflow turns off wrapping at the width, but the line break written in the text still holds.
  text.SetHorizontalOverflow(HorizontalOverflow::Overflow);
  scene.Step();
  EXPECT_EQ(text.Lines(), (std::vector<std::string>{"Buy more ore now", "Get"}));
}

TEST_F(UiText, ALayoutGroupSizesTextsAndPicturesToTheirContent) {
  // A price beside its currency picture, pushed to the right of an 80 x 40 row.
  RectTransform& row = scene.Add("price", nullptr, {0, 0}, {0, 0}, {0, 0}, {5, 60}, {80, 40});
  auto& group = row.Object().AddComponent<HorizontalLayoutGroup>();
  group.SetChildAlignment(TextAnchor::MiddleRight);
  // The group now sets each child's width from its content. Control of the heights is left off, so
  // the label keeps its 20.
  group.SetControlChildWidth(true);
  group.SetSpacing(4);
  RectTransform& label = scene.Add("label", &row.Object(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {}, {10, 20});
  Text& text = label.Object().AddComponent<Text>();
  text.SetText("1.5K");
  text.SetFontSize(14);
  Image& coin = scene.AddImage("coin", &row.Object(), {}, {10, 10});
  coin.SetSprite("square");
  // The width set here does not last: the group replaces it with the sprite's own 100.
  coin.GetRectTransform().SetSizeDelta({10, 10});
  scene.Step();
  const float textWidth = static_cast<float>(font->Measure("1.5K", 14).width);
  EXPECT_NEAR(coin.GetRectTransform().WorldRect().xMax, 85, 1e-3f);
  EXPECT_NEAR(coin.GetRectTransform().Size().x, 100, 1e-3f) << "the picture's own width";
  EXPECT_NEAR(label.WorldRect().Width(), textWidth, 1e-3f);
  // The picture alone is wider than the 80-unit row. The right edge is kept and the rest runs out
  // on the left, so the label ends at 85 - 100 - 4 = -19.
  EXPECT_NEAR(label.WorldRect().xMax, 85 - 100 - 4, 1e-3f);
  EXPECT_NEAR(label.Size().y, 20, 1e-3f) << "heights left alone";

  // A layout element says the size the picture is shown at.
  coin.Object().AddComponent<LayoutElement>().SetPreferredSize({10, -1});
  scene.Step();
  EXPECT_NEAR(coin.GetRectTransform().Size().x, 10, 1e-3f);
  EXPECT_NEAR(label.WorldRect().xMax, 85 - 10 - 4, 1e-3f);
}

// Drawn every frame, laid out only when something in it changed: a longer price, another picture.
TEST_F(UiText, APriceRowIsLaidOutAgainWhenItsTextOrPictureChanges) {
  RectTransform& row = scene.Add("price", nullptr, {0, 0}, {0, 0}, {0, 0}, {5, 60}, {80, 40});
  auto& group = row.Object().AddComponent<HorizontalLayoutGroup>();
  group.SetChildAlignment(TextAnchor::MiddleRight);
  group.SetControlChildWidth(true);
  group.SetSpacing(4);
  RectTransform& label = scene.Add("label", &row.Object(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {}, {10, 20});
  Text& text = label.Object().AddComponent<Text>();
  text.SetText("1.5K");
  text.SetFontSize(14);
  Image& coin = scene.AddImage("coin", &row.Object(), {}, {10, 10});
  coin.SetSprite("square");
  // Lets the first layout settle before the count is taken, so the passes counted later come from
  // the changes alone.
  scene.Step(2);
  const std::uint64_t passes = scene.ui.Stats().layoutPasses;
  scene.Step(2);
  EXPECT_EQ(scene.ui.Stats().layoutPasses, passes) << "drawn, not laid out";

  // Each of the three changes from here on is followed by one step and must cost exactly one
  // layout pass, whether it alters the text, the font size or the picture.
  text.SetText("1.25M");
  scene.Step();
  EXPECT_NEAR(label.WorldRect().Width(), static_cast<float>(font->Measure("1.25M", 14).width), 1e-3f);
  EXPECT_NEAR(label.WorldRect().xMax, 85 - 100 - 4, 1e-3f);
  text.SetFontSize(10);
  scene.Step();
  EXPECT_NEAR(label.WorldRect().Width(), static_cast<float>(font->Measure("1.25M", 10).width), 1e-3f);
  coin.SetSprite("halves");
  scene.Step();
  EXPECT_NEAR(coin.GetRectTransform().Size().x, 200, 1e-3f);
  // The sprite "halves" is 200 wide against the 100 of "square", so the label is pushed further
  // left, to 85 - 200 - 4 = -119.
  EXPECT_NEAR(label.WorldRect().xMax, 85 - 200 - 4, 1e-3f);
  EXPECT_EQ(scene.ui.Stats().layoutPasses, passes + 3);
}

// A control's picture for its state, given while its row is laid out, resizes the row at the next
// layout, as any other picture would.
TEST_F(UiDraw, AStatePictureGivenDuringALayoutIsLaidOutNext) {
  RectTransform& panel = scene.Add("panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 60}, {90, 40});
  CanvasGroup& group = panel.Object().AddComponent<CanvasGroup>();
  RectTransform& row = scene.Add("row", &panel.Object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  auto& layout = row.Object().AddComponent<HorizontalLayoutGroup>();
  layout.SetControlChildWidth(true);
  Image& picture = scene.AddImage("buy", &row.Object(), {}, {10, 10});
  picture.SetSprite("square");
  Button& button = picture.Object().AddComponent<Button>();
  // The first name is for the pressed state and is left empty here; the second is for a control
  // that does not react.
  button.SetSprites({"", "halves"});
  scene.Step(2);
  EXPECT_NEAR(picture.GetRectTransform().Size().x, 100, 1e-3f);
  // The button is switched off through its group, not directly, so it learns of the change while
  // the frame runs.
  group.SetInteractable(false);
  // Two steps, because the picture may be swapped during the first one's layout, and the new width
  // then comes with the next.
  scene.Step(2);
  EXPECT_EQ(picture.OverrideSprite(), "halves");
  EXPECT_NEAR(picture.GetRectTransform().Size().x, 200, 1e-3f) << "the greyed picture's own width";
}

// The box a text reports is where its glyphs are drawn, also when it overflows its place.
TEST_F(UiText, ATextsDrawnRectangleHoldsItsGlyphs) {
  RectTransform& r = scene.Add("price", nullptr, {0, 0}, {0, 0}, {0.5f, 0.5f}, {60, 80}, {30, 30});
  Text& text = r.Object().AddComponent<Text>();
  text.SetText("142.8K");
  text.SetFontSize(16);
  text.SetAlignment(TextAnchor::MiddleRight);
  text.SetHorizontalOverflow(HorizontalOverflow::Overflow);
  text.SetColor(Green);
  scene.Step();
  // The rectangle is relative to the text's pivot, here the centre of its 30 x 30 place, which
  // therefore spans -15..15.
  const std::optional<Rect> drawn = text.DrawnRect();
  ASSERT_TRUE(drawn.has_value());
  EXPECT_FLOAT_EQ(drawn->Width(), static_cast<float>(font->Text("142.8K", 16).size.width)) << "as rasterised";
  EXPECT_FLOAT_EQ(drawn->xMax, 15) << "right-aligned in its place";
  EXPECT_LT(drawn->xMin, -15) << "and running out of it on the left";
  // Moves the rectangle to screen points by adding the pivot's position (60, 80). That is enough
  // because canvas units are pixels here and nothing is turned.
  const Rect onScreen{drawn->xMin + 60, drawn->yMin + 80, drawn->xMax + 60, drawn->yMax + 80};
  EXPECT_GT(Lit(onScreen, IsGreen), 40);
  // Equal counts for the whole screen and for the box mean that no green pixel lies outside the
  // box.
  EXPECT_EQ(Lit({0, 0, 90, 160}, IsGreen), Lit(onScreen, IsGreen)) << "no glyph outside it";
}

}  // namespace
}  // namespace ui_test
