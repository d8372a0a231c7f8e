// Backends and resources: the null twin, the content area with its bars, the sprite atlas's
// errors, and the fog switch around a camera's drawing.
#include "RenderTestScene.h"

#include "platform/render/ContentArea.h"
#include "platform/render/NullBackend.h"
#include "platform/render/RenderError.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>

namespace platform {
namespace {

using namespace render_test;
using testing_support::TestWorld;

TEST(RenderNullBackend, DrawsNothingAndSkipsAllWorkButKeepsTheScreenShape) {
  TestWorld world;
  NullBackend backend({1080, 1920});
  SpriteAtlas atlas(backend);
  atlas.LoadFolder(DataDir() / "sprites");
  RenderWorld::Of(world.Engine()).SetSprites(&atlas);
  Renderer renderer(world.Engine(), backend);
  Camera& camera = world.Engine().CreateObject("Camera").AddComponent<Camera>();
  int preRenders = 0;
  camera.PreRender().Subscribe([&] { ++preRenders; });
  // A hundred live sprites make the zero counts below mean that drawing was skipped, not that
  // there was nothing to draw.
  for (int i = 0; i < 100; ++i) world.Engine().CreateObject("Ball").AddComponent<SpriteRenderer>().SetSprite("square");
  world.Step(3);

  EXPECT_EQ(renderer.Stats().drawables, 0) << "nothing collected";
  EXPECT_EQ(renderer.Stats().drawCalls, 0);
  EXPECT_EQ(preRenders, 0);
  EXPECT_EQ(RenderWorld::Of(world.Engine()).Drawables().size(), 100u) << "the drawables are still live";
  EXPECT_EQ(camera.ScreenSize(), (PixelSize{1080, 1920}));
  EXPECT_FLOAT_EQ(camera.Aspect(), 0.5625f);
  EXPECT_EQ(atlas.Require("square").worldSize, (Vector2{1, 1})) << "sprites still have their sizes";
}

TEST(RenderContentArea, KeepsNineBySixteenWithBarsAroundIt) {
  struct Case {
    PixelSize output;
    PixelRect content;
  };
  // The content is the largest 9:16 area, centred. At 1080 x 960 the height allows 960 * 9 / 16 =
  // 540 across, leaving (1080 - 540) / 2 = 270 on either side. At 7 x 3 the width of 1.69 rounds
  // to 2 and the left bar of 2.5 is cut to 2.
  const Case cases[] = {
      {{540, 960}, {0, 0, 540, 960}},      // exact
      {{1080, 960}, {270, 0, 540, 960}},   // wide: bars left and right
      {{540, 1200}, {0, 120, 540, 960}},   // tall: bars above and below
      {{1081, 1921}, {0, 0, 1081, 1921}},  // rounding never reaches past the output
      {{7, 3}, {2, 0, 2, 3}},
  };
  for (const Case& c : cases) EXPECT_EQ(ContentArea::Fit(c.output, 9.0f / 16), c.content) << c.output;
  // A pointer on the wide output: 10 pixels right of the content's left edge, 10 above its bottom.
  const PixelRect wide = ContentArea::Fit({1080, 960}, 9.0f / 16);
  // Output rows count down from the top while screen y counts up from the bottom: x is 280 - 270 =
  // 10 and y is 960 - 950 = 10.
  EXPECT_EQ(ContentArea::OutputToScreen(wide, {280, 950}), (Vector2{10, 10}));
  EXPECT_TRUE(ContentArea::Contains(wide, {10, 10}));
  // Output column 100 becomes x = 100 - 270 = -170. The conversion does not clamp, so Contains can
  // tell a bar from the content.
  EXPECT_FALSE(ContentArea::Contains(wide, ContentArea::OutputToScreen(wide, {100, 500}))) << "on a bar";
}

TEST(RenderContentArea, RendererDrawsIntoTheContentAndLeavesTheBars) {
  TestWorld world;
  SoftwareBackend backend({180, 160});  // wider than 9:16: 45-pixel bars either side
  Renderer renderer(world.Engine(), backend, {9.0f / 16, {0, 0, 0, 1}});
  SceneObject& cameraObject = world.Engine().CreateObject("Camera");
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.SetOrthographicSize(8);
  camera.SetBackgroundColor(Blue);
  world.Step();
  EXPECT_EQ(camera.ScreenSize(), (PixelSize{90, 160}));
  Rgba8 p;
  // The content takes columns 45 to 134, so 44 and 45 straddle its left edge and 135 is the first
  // column of the right bar.
  ASSERT_TRUE(backend.ReadPixel(44, 80, p));
  EXPECT_EQ(p, Rgba(Background)) << "bar";
  ASSERT_TRUE(backend.ReadPixel(45, 80, p));
  EXPECT_EQ(p, Rgba(Blue)) << "content";
  ASSERT_TRUE(backend.ReadPixel(135, 80, p));
  EXPECT_EQ(p, Rgba(Background)) << "bar";
}

TEST(RenderFog, CameraEventsSwitchTheSceneFogAroundItsDrawing) {
  RenderScene scene;
  RenderWorld& rw = RenderWorld::Of(scene.Engine());
  rw.SetFog(true);
  std::vector<bool> seen;
  bool remembered = false;
  // The two handlers work as a pair: this one must run first to save the setting, because the
  // other writes back whatever was remembered, which starts as false.
  scene.camera->PreRender().Subscribe([&] {
    remembered = rw.Fog();
    rw.SetFog(false);
    seen.push_back(rw.Fog());
  });
  scene.camera->PostRender().Subscribe([&] { rw.SetFog(remembered); });
  scene.Frame();
  // Exactly one entry: the event is raised once for the frame, and the new setting can be read
  // back at once.
  EXPECT_EQ(seen, std::vector<bool>{false});
  EXPECT_TRUE(rw.Fog()) << "restored after the camera drew";
}

class RenderAtlas : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder.
    // Removing the folder first clears anything left by an interrupted run that had the same id.
    dir = std::filesystem::temp_directory_path() / ("oreworks-atlas-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Runs the call and returns the text of its RenderError, or an empty string if nothing was
  // thrown. A search in the empty string finds nothing, so a missing error fails the checks that
  // use it. Other exception types pass through.
  template <typename F>
  static std::string ErrorOf(F&& f) {
    try {
      f();
    } catch (const RenderError& e) {
      return e.what();
    }
    return {};
  }

  SoftwareBackend backend{{32, 32}};
  std::filesystem::path dir;
};

TEST_F(RenderAtlas, MissingOrBrokenSpritesAreErrorsNamingTheFile) {
  SpriteAtlas atlas(backend);
  atlas.LoadFolder(DataDir() / "sprites");
  const std::string missing = ErrorOf([&] { atlas.Require("press/base"); });
  // A sprite's name is its path below the folder without the extension, so the message must give
  // the full path with .svg added.
  EXPECT_NE(missing.find((DataDir() / "sprites" / "press/base").string() + ".svg"), std::string::npos) << missing;

  const std::string broken = ErrorOf([&] { atlas.LoadFolder(DataDir() / "broken"); });
  EXPECT_NE(broken.find("bad.svg"), std::string::npos) << broken;

  const std::string noFolder = ErrorOf([&] { atlas.LoadFolder(dir / "nowhere"); });
  EXPECT_NE(noFolder.find("nowhere"), std::string::npos) << noFolder;
}

TEST_F(RenderAtlas, TwoFilesForOneNameAreAnError) {
  std::filesystem::copy_file(DataDir() / "sprites/square.svg", dir / "coin.svg");
  // The backend's own picture serves as a valid PNG, so the clash of names is the one thing wrong
  // with the folder. SavePng returns an empty string on success.
  ASSERT_EQ(backend.SavePng(dir / "coin.png"), "");
  SpriteAtlas atlas(backend);
  const std::string error = ErrorOf([&] { atlas.LoadFolder(dir); });
  EXPECT_NE(error.find("coin.png"), std::string::npos) << error;
  EXPECT_NE(error.find("coin.svg"), std::string::npos) << error;
}

TEST_F(RenderAtlas, RasterScaleSharpensWithoutChangingTheWorldSize) {
  std::filesystem::create_directories(dir / "ui");
  std::filesystem::copy_file(DataDir() / "sprites/halves.svg", dir / "ui/halves.svg");
  // The SVG is 200 x 100. The raster scale doubles the pixels to 400 x 200, while the world size
  // divides the declared size by 50, giving 4 x 2.
  SpriteAtlas atlas(backend, {.pixelsPerUnit = 50, .rasterScale = 2});
  atlas.LoadFolder(dir);
  const Sprite& s = atlas.Require("ui/halves");
  EXPECT_EQ(s.pixels, (PixelSize{400, 200}));
  EXPECT_EQ(s.worldSize, (Vector2{4, 2}));
}

TEST_F(RenderAtlas, TheSizeAFileDeclaresIsTheSizeItsReaderGives) {
  // Sizes are read from the root element without rasterising; they must agree with what the
  // SVG reader itself makes of each file, the game's sprites included.
  {
    // Written to be awkward for a simple reader: height before width, spaces around the equals
    // sign, both kinds of quote, a px unit and a fraction.
    std::ofstream(dir / "odd.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" height = '7' width="12.5px">)"
                                      R"(<rect width="12" height="7" fill="#fff"/></svg>)";
    // Without width and height the size has to come from the viewBox, here 30 x 20. The temporary
    // stream closes its file at the end of the statement, before anything reads it.
    std::ofstream(dir / "viewbox.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 20">)"
                                          R"(<rect width="30" height="20" fill="#fff"/></svg>)";
  }
  std::vector<std::filesystem::path> files{dir / "odd.svg", dir / "viewbox.svg"};
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(OREWORKS_SOURCE_DIR) / "assets/sprites"))
    files.push_back(entry.path());
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    SDL_Surface* natural = IMG_Load(file.string().c_str());
    ASSERT_NE(natural, nullptr);
    // At one pixel per unit the world size equals the declared size. The quarter raster scale
    // makes a size taken from the raster stand out: 30 x 20 would shrink to 7.5 x 5.
    SpriteAtlas atlas(backend, {.pixelsPerUnit = 1, .rasterScale = 0.25f});
    const Sprite& s = atlas.Load("s", file);
    EXPECT_EQ(s.worldSize, (Vector2{static_cast<float>(natural->w), static_cast<float>(natural->h)}));
    // IMG_Load hands the surface to the caller, so it is freed here. The EXPECT above does not
    // return on failure, so this line is still reached.
    SDL_FreeSurface(natural);
  }
}

TEST(RenderAtlasUse, ARendererWithAnUnknownSpriteDrawsNothingAndSaysSoOnce) {
  RenderScene scene;
  testing_support::LogCapture log;
  scene.AddSprite("Ghost", {0, 0, 0}, Red, "ghost");
  scene.Frame();
  // The second frame meets the same unknown name again, and the log must still hold a single
  // message.
  scene.Frame();
  EXPECT_EQ(scene.At({0.05f, 0.05f}), Rgba(Background));
  EXPECT_EQ(log.Count("no sprite \"ghost\""), 1);
}

}  // namespace
}  // namespace platform
