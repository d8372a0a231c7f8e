/*
 * Checks that designer data split between scene.json and the JSON files under templates/ loads as
 * one whole. Load writes a map of file texts to a folder, loads that into the given engine and
 * hands back the error lines, so a test can compare either the resulting objects or the messages.
 * Link and PoolSettings carry object handles, and TargetOf follows a Link to show which object a
 * path resolved to. One test covers order and references across files, the other that a single bad
 * file leaves the engine empty.
 */
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/data/DataError.h"
#include "platform/data/DesignerData.h"
#include "platform/data/Registry.h"
#include "platform/data/SettingsAsset.h"
#include "platform/data/SettingsStore.h"
#include "support/AssetsFolder.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace templatefiles {
namespace {

using namespace platform;
using testing_support::AssetsFolder;
using testing_support::TestWorld;

// Fields ties the JSON keys to the members, so a path such as "#Ball" under "to" becomes a handle
// the tests can compare by address. weight gives the error cases a number field to fill with the
// wrong type.
class Link : public Component {
 public:
  static constexpr std::string_view TypeName = "Link";
  Handle<SceneObject> to;
  float weight = 0;
  static auto Fields() { return std::tuple{Field{"to", &Link::to}, Field{"weight", &Link::weight}}; }
};

// Lets a reference start from settings rather than from a component. TypeName is also the stem of
// settings/PoolSettings.json.
class PoolSettings : public SettingsAsset {
 public:
  static constexpr std::string_view TypeName = "PoolSettings";
  Handle<SceneObject> piece;
  static auto Fields() { return std::tuple{Field{"piece", &PoolSettings::piece}}; }
};

using Files = std::map<std::string, std::string>;

// The lines of the DataError the load threw; none when it loaded.
std::vector<std::string> Load(Engine& engine, const Files& files) {
  AssetsFolder folder("templates");
  for (const auto& [file, text] : files) {
    // A key such as "templates/Ores.json" needs its subfolder before the file can be written; for
    // "scene.json" the parent is the folder itself.
    std::filesystem::create_directories((folder.Path() / file).parent_path());
    folder.Write(file, text);
  }
  // The registry and the folder both end with this call, so later checks see only what the engine
  // holds.
  Registry registry;
  registry.AddComponent<Link>();
  registry.AddSettings<PoolSettings>();
  try {
    // "assets" is the label that starts the file names in the messages, which keeps the expected
    // lines independent of the real folder.
    DesignerData::Load(engine, registry, folder.Path(), "assets");
  } catch (const DataError& e) {
    return e.Lines();
  }
  return {};
}

// Null means either that there is no Link or that its handle gives no object.
const SceneObject* TargetOf(const SceneObject& o) {
  const Link* link = o.GetComponent<Link>();
  return link ? link->to.Get() : nullptr;
}

TEST(DataTemplateFiles, TemplateFilesShareOnePathNamespaceWithTheSceneAndAddTheirObjectsInNameOrder) {
  TestWorld world;
  Engine& engine = world.Engine();
  const Files files{
      {"settings/PoolSettings.json", R"({"piece": "#Piece"})"},
      {"scene.json", R"({
        "objects": [{"name": "Belt", "components": [{"type": "Link", "to": "#Ore/Half"}]}],
        "templates": [{"name": "Ball"}]})"},
      // Named so that the name order is not the order written here.
      {"templates/Press.json", R"({
        "objects": [{"name": "PressRoot"}],
        "templates": [{"name": "Piece", "components": [{"type": "Link", "to": "/OreRoot"}]}]})"},
      {"templates/Ores.json", R"({
        // Ore types
        "templates": [{"name": "Ore", "components": [{"type": "Link", "to": "#Ball"}],
                       "children": [{"name": "Half", "components": [{"type": "Link", "to": "#Piece"}]}]}],
        "objects": [{"name": "OreRoot", "components": [{"type": "Link", "to": "/Belt"}]}]})"},
      {"templates/notes.txt", "not designer data"},
      {"templates/Ores.json.bak", "{"},
  };
  ASSERT_THAT(Load(engine, files), testing::IsEmpty());

  Scene& scene = engine.GetScene();
  // The scene file's objects come first, then those of Ores.json, then those of Press.json.
  ASSERT_EQ(scene.RootCount(), 3u);
  EXPECT_EQ(scene.Root(0).Name(), "Belt");
  EXPECT_EQ(scene.Root(1).Name(), "OreRoot");
  EXPECT_EQ(scene.Root(2).Name(), "PressRoot");
  Scene& templates = engine.Templates();
  // Templates follow the same order: Ball, Ore, Piece. Half is a child of Ore and so is not
  // counted as a root.
  ASSERT_EQ(templates.RootCount(), 3u);
  const SceneObject& ball = templates.Root(0);
  const SceneObject& ore = templates.Root(1);
  const SceneObject& piece = templates.Root(2);
  EXPECT_EQ(ball.Name(), "Ball");
  EXPECT_EQ(ore.Name(), "Ore");
  EXPECT_EQ(piece.Name(), "Piece");

  // A path with "#" starts at a template and one with "/" at a scene root. Belt points ahead to a
  // file that comes later in the order, so references must resolve forwards too.
  EXPECT_EQ(TargetOf(scene.Root(0)), ore.FindChild("Half")) << "scene file into a templates file";
  EXPECT_EQ(TargetOf(ore), &ball) << "templates file into the scene file";
  EXPECT_EQ(TargetOf(*ore.FindChild("Half")), &piece) << "one templates file into another";
  EXPECT_EQ(TargetOf(piece), &scene.Root(1));
  EXPECT_EQ(TargetOf(scene.Root(1)), &scene.Root(0));
  EXPECT_EQ(SettingsStore::Of(engine).Get<PoolSettings>().piece.Get(), &piece) << "settings into a templates file";
}

TEST(DataTemplateFiles, AProblemInATemplatesFileNamesItsFileAndLoadsNothing) {
  // Valid by itself, so the zero root counts below show that a good file is held back along with
  // the bad one.
  const std::string scene = R"({"objects": [{"name": "A"}], "templates": [{"name": "Ball"}]})";
  struct Case {
    const char* kind;
    Files files;
    std::vector<std::string> lines;
  };
  // A duplicate is reported at the later file and cites the earlier one: in Press.json, Ball at
  // index 1 clashes with scene.json and Ore at index 2 with Ores.json, two lines from one load. In
  // the syntax case the brace is at column 16, after one character for the opening brace, eleven
  // for the quoted key, then colon, space and bracket.
  const Case cases[] = {
      {"a field of a component",
       {{"templates/Ores.json",
         R"({"templates": [{"name": "Ore", "components": [{"type": "Link", "weight": "heavy"}]}]})"}},
       {"assets/templates/Ores.json: /templates/0/components/0/weight: expected a number, got \"heavy\""}},
      {"a template named in two files",
       {{"templates/Ores.json", R"({"templates": [{"name": "Ore"}]})"},
        {"templates/Press.json", R"({"templates": [{"name": "Press"}, {"name": "Ball"}, {"name": "Ore"}]})"}},
       {"assets/templates/Press.json: /templates/1/name: another template is also named \"Ball\": "
        "assets/scene.json: /templates/0",
        "assets/templates/Press.json: /templates/2/name: another template is also named \"Ore\": "
        "assets/templates/Ores.json: /templates/0"}},
      {"a reference to a template no file has",
       {{"templates/Ores.json", R"({"objects": [{"name": "B", "components": [{"type": "Link", "to": "#Pres"}]}]})"}},
       {"assets/templates/Ores.json: /objects/0/components/0/to: no object at \"#Pres\": no template \"Pres\""}},
      {"an unknown key",
       {{"templates/Ores.json", R"({"template": []})"}},
       {"assets/templates/Ores.json: /template: a templates file has no field \"template\" (did you mean "
        "\"templates\"?)"}},
      {"a syntax error",
       {{"templates/Ores.json", "{\"templates\": [}"}},
       {"assets/templates/Ores.json: line 1, column 16: syntax error while parsing value - unexpected '}'; "
        "expected '[', '{', or a literal"}},
      {"a file where the folder should be", {{"templates", "{}"}}, {"assets/templates: is not a folder"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Files files = c.files;
    files["scene.json"] = scene;
    TestWorld world;
    // The match covers the number and order of the lines, so an extra message also fails the case.
    EXPECT_THAT(Load(world.Engine(), files), testing::ElementsAreArray(c.lines));
    EXPECT_EQ(world.Engine().GetScene().RootCount(), 0u);
    EXPECT_EQ(world.Engine().Templates().RootCount(), 0u);
  }
}

}  // namespace
}  // namespace templatefiles
