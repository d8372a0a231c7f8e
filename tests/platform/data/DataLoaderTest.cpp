/*
 * Writes small folders of JSON files, loads them into a test world with DesignerData::Load, and
 * checks either the exact error lines or the objects that arrive. The types declared here list
 * their loadable members in Fields(), and MakeRegistry makes them known to the loader by TypeName.
 * Most tests start from the valid folder of WriteBase, replace a file or two and collect the lines
 * through LoadErrors. The belts report to the global awakeLog when they wake, so a test that reads
 * the log has to clear it before loading.
 */
#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/data/DataError.h"
#include "platform/data/DesignerData.h"
#include "platform/data/EnumNames.h"
#include "platform/data/PhysicsSetup.h"
#include "platform/data/Record.h"
#include "platform/data/Registry.h"
#include "platform/data/SettingsAsset.h"
#include "platform/data/SettingsStore.h"
#include "support/AssetsFolder.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

namespace datatest {
enum class Fruit { Apple, Pear };
}  // namespace datatest

// The specialization has to stand before the field lists below that use Fruit, because a template
// must be specialized before its first use. The order of the names shows in the error text:
// "expected one of Apple, Pear".
template <>
struct platform::EnumNames<datatest::Fruit> {
  static constexpr std::array<std::pair<datatest::Fruit, std::string_view>, 2> Names{
      {{datatest::Fruit::Apple, "Apple"}, {datatest::Fruit::Pear, "Pear"}}};
};

namespace datatest {
namespace {

using namespace platform;
using testing_support::TestWorld;

// A plain value record: it has no TypeName and is not registered, because the member that holds it
// already fixes its type. Neither field is required, so the cases below can write a row as {}.
struct Row {
  int level = 0;
  float value = 0;
  static auto Fields() { return std::tuple{Field{"level", &Row::level}, Field{"value", &Row::value}}; }
};

// Base of a family of records that can share one list. It is abstract, so it cannot be created
// from a file and is left out of the registry; only the kinds derived from it are added.
class Item : public Record {
 public:
  static constexpr std::string_view TypeName = "Item";
  std::string title;
  static auto Fields() { return std::tuple{Field{"title", &Item::title}}; }
  virtual int Worth() const = 0;
};

class CoinItem : public Item {
 public:
  static constexpr std::string_view TypeName = "CoinItem";
  int coins = 0;
  // The base's fields are joined in by hand. Without Item::Fields() a "title" in a CoinItem would
  // be refused as an unknown field.
  static auto Fields() { return std::tuple_cat(Item::Fields(), std::tuple{Field{"coins", &CoinItem::coins}}); }
  int Worth() const override { return coins; }
};

class GemItem : public Item {
 public:
  static constexpr std::string_view TypeName = "GemItem";
  int gems = 0;
  static auto Fields() { return std::tuple_cat(Item::Fields(), std::tuple{Field{"gems", &GemItem::gems}}); }
  // The factor keeps the two kinds apart in the checks: 2 gems are worth 200, whereas 7 coins are
  // worth 7.
  int Worth() const override { return gems * 100; }
};

// A registered record of another family: never an Item.
class Stray : public Record {
 public:
  static constexpr std::string_view TypeName = "Stray";
  static auto Fields() { return std::tuple{}; }
};

// Needed because the two types refer to each other: ShopSettings holds a handle to a Belt, and
// Belt holds a pointer to ShopSettings.
class Belt;

class TextSettings : public SettingsAsset {
 public:
  static constexpr std::string_view TypeName = "TextSettings";
  std::string text;
  static auto Fields() { return std::tuple{Field{"text", &TextSettings::text}}; }
};

// Holds the kinds of data a settings file can carry: a table of rows, a list of mixed record
// kinds, an enum, handles to an object and to a component, and a reference to another settings
// asset.
class ShopSettings : public SettingsAsset {
 public:
  static constexpr std::string_view TypeName = "ShopSettings";
  std::vector<Row> rows;
  // The list owns its records through the base class. The "type" in each JSON element chooses the
  // class to create, which must be registered and derive from Item: "Stray" is registered but
  // still refused here.
  std::vector<std::unique_ptr<Item>> items;
  Fruit fruit = Fruit::Apple;
  Handle<SceneObject> ball;
  Handle<Belt> halfBelt;
  // Points at another asset and does not own it. The file names it as "@Captions", and the asset
  // found must be a TextSettings.
  TextSettings* caption = nullptr;
  // Left out of Fields(), so a file cannot set it. It counts the calls of OnEnable, which lets a
  // test see that a load enables the asset exactly once.
  int enabledCount = 0;
  static auto Fields() {
    // The two flags catch different mistakes: Required reports a file without "rows", NonEmpty
    // reports "rows": [].
    return std::tuple{Field{"rows", &ShopSettings::rows, FieldUse::Required | FieldUse::NonEmpty},
                      Field{"items", &ShopSettings::items},
                      Field{"fruit", &ShopSettings::fruit},
                      Field{"ball", &ShopSettings::ball},
                      Field{"halfBelt", &ShopSettings::halfBelt},
                      Field{"caption", &ShopSettings::caption}};
  }
  void OnEnable() override { ++enabledCount; }
};

// What the belts saw when they woke, across a test.
std::vector<std::string> awakeLog;

// The component that most tests load, with a member for each kind of field they exercise. Only
// "box" is required, so the smallest valid belt is a type and a box.
class Belt : public Component {
 public:
  static constexpr std::string_view TypeName = "Belt";
  float speed = 1;
  int count = 0;
  bool on = false;
  std::string label;
  Vector2 size;
  Vector3 offset;
  Quaternion turn;
  Color color;
  Fruit fruit = Fruit::Apple;
  AnimationCurve curve;
  Gradient gradient;
  Handle<SceneObject> box;
  // The path in the file names an object, and the handle takes the Belt on it. An object that
  // exists but has no Belt is an error of its own: "/B" has no Belt.
  Handle<Belt> next;
  std::vector<Handle<SceneObject>> stops;
  // Empty when the file gives null. A null for the required "box", in contrast, counts as a
  // missing field.
  std::optional<float> limit;
  ShopSettings* shop = nullptr;
  Row row;
  std::array<int, 2> pair{};
  // This member and the next three carry a range in Fields(). A vector is checked per component
  // and a list per element, so the error points at the single number: span [0.5, -2] fails at
  // /span/1, weights [1, 0, -0.5] at /weights/2. The zero in weights passes because AtLeast
  // includes its bound, whereas Positive(10) refuses 0.
  float width = 1;
  Vector2 span;
  std::vector<float> weights;
  std::optional<int> lanes;
  static auto Fields() {
    return std::tuple{Field{"speed", &Belt::speed},
                      Field{"count", &Belt::count},
                      Field{"on", &Belt::on},
                      Field{"label", &Belt::label},
                      Field{"size", &Belt::size},
                      Field{"offset", &Belt::offset},
                      Field{"turn", &Belt::turn},
                      Field{"color", &Belt::color},
                      Field{"fruit", &Belt::fruit},
                      Field{"curve", &Belt::curve},
                      Field{"gradient", &Belt::gradient},
                      Field{"box", &Belt::box, FieldUse::Required},
                      Field{"next", &Belt::next},
                      Field{"stops", &Belt::stops},
                      Field{"limit", &Belt::limit},
                      Field{"shop", &Belt::shop},
                      Field{"row", &Belt::row},
                      Field{"pair", &Belt::pair},
                      Field{"width", &Belt::width, Range::Positive(10)},
                      Field{"span", &Belt::span, Range::Between(-1, 1)},
                      Field{"weights", &Belt::weights, Range::AtLeast(0)},
                      Field{"lanes", &Belt::lanes, Range::AtMost(4)}};
  }
  // Writes names rather than addresses, so a test can compare whole lines such as "Belt box=Box
  // next=Box". An unset handle is written as "-" instead of being followed.
  void Awake() override {
    // Every reference is set before anything wakes, the forward ones included.
    awakeLog.push_back(Object().Name() + " box=" + (box ? box->Name() : "-") +
                       " next=" + (next ? next->Object().Name() : "-"));
  }
};

// Builds a fresh registry on each call, so a test can add its own types to it without changing
// what the others see. Item is absent because it is abstract, and Row because its type is never
// looked up by name.
Registry MakeRegistry() {
  Registry registry;
  registry.AddComponent<Belt>();
  registry.AddSettings<ShopSettings>();
  registry.AddSettings<TextSettings>();
  registry.AddRecord<CoinItem>();
  registry.AddRecord<GemItem>();
  registry.AddRecord<Stray>();
  return registry;
}

using testing_support::AssetsFolder;

// The lines of the DataError the load threw; none when it loaded.
std::vector<std::string> LoadErrors(Engine& engine, const AssetsFolder& folder) {
  // The registry lives only as long as this call, while the tests go on using the loaded objects
  // afterwards. Nothing that was loaded may therefore depend on it.
  const Registry registry = MakeRegistry();
  // Only DataError is turned into lines. Another exception passes through and fails the test, so
  // it cannot be mistaken for a reported data problem.
  try {
    DesignerData::Load(engine, registry, folder.Path(), "assets");
  } catch (const DataError& e) {
    return e.Lines();
  }
  return {};
}

// A small valid folder; each broken case below replaces one file of it.
const std::map<std::string, std::string> kBase{
    {"settings/Physics.json",
     R"({"layers": ["Default", "Border"], "collisions": [["Default", "Default"]], "tags": ["Box"]})"},
    {"settings/ShopSettings.json", R"({"rows": [{"level": 0, "value": 1}]})"},
    {"settings/Captions.json", R"({"type": "TextSettings", "text": "hi"})"},
    {"scene.json", R"({"objects": [{"name": "A", "components": [{"type": "Belt", "box": "/A"}]}]})"},
};

// Puts the base files back to their valid text and leaves files of other names alone. Calling it
// again therefore repairs a base file that a test has broken.
void WriteBase(AssetsFolder& folder) {
  for (const auto& [file, text] : kBase) folder.Write(file, text);
}

// The base scene with more fields on its one belt.
std::string BeltWith(const std::string& fields) {
  // The text is pasted after a comma, so it must hold at least one field; an empty string would
  // leave a trailing comma and a syntax error. It must not contain "box" either, which is already
  // given here and would count as a duplicate key.
  return R"({"objects": [{"name": "A", "components": [{"type": "Belt", "box": "/A", )" + fields + "}]}]}";
}

// Objects nested `levels` deep, and the pointer of the deepest one's children.
std::string NestedScene(int levels) {
  // The first object is written outside the loops, so both run levels - 1 times, one opening and
  // the other closing. For 2 levels the text has one "children" list with one object in it.
  std::string text = R"({"objects": [{"name": "A")";
  for (int i = 1; i < levels; ++i) text += R"(, "children": [{"name": "A")";
  for (int i = 1; i < levels; ++i) text += "}]";
  return text + "}]}";
}
std::string NestedPointer(int levels) {
  std::string pointer = "/objects/0";
  // Starting at 2 stops the path one object short of the last: 3 levels give
  // /objects/0/children/0/children, the list that holds the third object. For 101 levels that is
  // the list inside the 100th object, where the limit is passed.
  for (int i = 2; i < levels; ++i) pointer += "/children/0";
  return pointer + "/children";
}

// The pointer into `levels` arrays nested in one another, each the first element of the last.
std::string DeepPointer(int levels) {
  // With 255 steps this names the first value over the limit of 256: the root object is level 1,
  // the "objects" array level 2, and 255 more arrays reach level 257. Its bracket is at column
  // 268, since the array at level 2 opens at column 13 and 13 + 255 = 268.
  std::string pointer;
  for (int i = 0; i < levels; ++i) pointer += "/0";
  return pointer;
}

// One way to break the base folder: the file to replace, add or remove, and the line the load must
// then report. The kind only labels the case in the output of a failing test.
struct BrokenCase {
  const char* kind;
  const char* file;
  std::optional<std::string> text;  // none: the file is removed
  // The whole line, compared exactly. It starts with "assets", the display name given to Load, and
  // not with the real path of the folder, so it is the same on every machine.
  std::string line;
};

// Each text must contain exactly one mistake, because the test accepts exactly one line. The
// number cases fail at different limits: 1e400 does not fit a double and is reported with line and
// column, 1e39 fits a double but not a float, whose largest value is about 3.4e38, and 3000000000
// is past the largest 32-bit int. A scale of 1e20 would fit a float but breaks the range of -1000
// to 1000. A file name outside the base set, such as settings/Shop.json, is added beside the valid
// files.
const BrokenCase kBroken[] = {
    {"syntax error", "scene.json", "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
     "assets/scene.json: line 2, column 16: syntax error while parsing object key - unexpected '}'; expected "
     "string literal"},
    {"missing file", "scene.json", std::nullopt, "assets/scene.json: no such file"},
    {"scene not an object", "scene.json", "[1]",
     "assets/scene.json: expected an object {\"objects\": [...], \"templates\": [...]}, got [1]"},
    {"unknown scene key", "scene.json", R"({"object": []})",
     "assets/scene.json: /object: the scene file has no field \"object\" (did you mean \"objects\"?)"},
    {"duplicate key", "scene.json",
     R"({"objects": [{"name": "A", "children": [{"name": "B"}]}, {"name": "C", "name": "D"}]})",
     "assets/scene.json: /objects/1/name: given twice; keep one"},
    {"unknown object key", "scene.json", R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})",
     "assets/scene.json: /objects/0/positon: an object has no field \"positon\" (did you mean \"position\"?)"},
    {"missing object name", "scene.json", R"({"objects": [{"tag": "Box"}]})",
     "assets/scene.json: /objects/0/name: missing required field of an object"},
    {"name with a slash", "scene.json", R"({"objects": [{"name": "A/B"}]})",
     "assets/scene.json: /objects/0/name: a name must not contain \"/\""},
    {"unknown layer", "scene.json", R"({"objects": [{"name": "A", "layer": "Bordr"}]})",
     "assets/scene.json: /objects/0/layer: unknown layer \"Bordr\" (did you mean \"Border\"?)"},
    {"unknown tag", "scene.json", R"({"objects": [{"name": "A", "tag": "Crate"}]})",
     "assets/scene.json: /objects/0/tag: unknown tag \"Crate\""},
    {"bad transform", "scene.json", R"({"objects": [{"name": "A", "rotation": 90}]})",
     "assets/scene.json: /objects/0/rotation: expected Euler angles [x, y, z] in degrees, got 90"},
    {"objects nested too deep", "scene.json", NestedScene(101),
     "assets/scene.json: " + NestedPointer(101) + ": objects nest deeper than 100 levels"},
    {"JSON nested too deep", "scene.json", "{\"objects\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
     "assets/scene.json: /objects" + DeepPointer(255) + ": line 1, column 268: nested deeper than 256 levels"},
    {"number too large for a double", "scene.json", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
     "assets/scene.json: /objects/0/position/0: line 1, column 41: 1e400 is too large for a number"},
    {"duplicate template", "scene.json", R"({"templates": [{"name": "T"}, {"name": "T"}]})",
     "assets/scene.json: /templates/1/name: another template is also named \"T\""},
    {"component without type", "scene.json", R"({"objects": [{"name": "A", "components": [{"box": "/A"}]}]})",
     "assets/scene.json: /objects/0/components/0: missing \"type\", the component's type name"},
    {"unknown component", "scene.json", R"({"objects": [{"name": "A", "components": [{"type": "Blet"}]}]})",
     "assets/scene.json: /objects/0/components/0/type: unknown component type \"Blet\" (did you mean \"Belt\"?)"},
    {"unknown field", "scene.json", BeltWith(R"("sped": 2)"),
     "assets/scene.json: /objects/0/components/0/sped: Belt has no field \"sped\" (did you mean \"speed\"?)"},
    {"missing required field", "scene.json", R"({"objects": [{"name": "A", "components": [{"type": "Belt"}]}]})",
     "assets/scene.json: /objects/0/components/0/box: missing required field of Belt"},
    {"required field null", "scene.json",
     R"({"objects": [{"name": "A", "components": [{"type": "Belt", "box": null}]}]})",
     "assets/scene.json: /objects/0/components/0/box: missing required field of Belt"},
    {"number expected", "scene.json", BeltWith(R"("speed": "fast")"),
     "assets/scene.json: /objects/0/components/0/speed: expected a number, got \"fast\""},
    {"integer expected", "scene.json", BeltWith(R"("count": 2.5)"),
     "assets/scene.json: /objects/0/components/0/count: expected an integer, got 2.5"},
    {"integer out of range", "scene.json", BeltWith(R"("count": 3000000000)"),
     "assets/scene.json: /objects/0/components/0/count: 3000000000 is out of range (-2147483648 to 2147483647)"},
    {"number outside its range", "scene.json", BeltWith(R"("width": 0)"),
     "assets/scene.json: /objects/0/components/0/width: must be positive and at most 10, got 0"},
    {"number above its range", "scene.json", BeltWith(R"("width": 10.5)"),
     "assets/scene.json: /objects/0/components/0/width: must be positive and at most 10, got 10.5"},
    {"vector component outside its range", "scene.json", BeltWith(R"("span": [0.5, -2])"),
     "assets/scene.json: /objects/0/components/0/span/1: must be between -1 and 1, got -2"},
    {"list element outside its range", "scene.json", BeltWith(R"("weights": [1, 0, -0.5])"),
     "assets/scene.json: /objects/0/components/0/weights/2: must be at least 0, got -0.5"},
    {"optional integer outside its range", "scene.json", BeltWith(R"("lanes": 5)"),
     "assets/scene.json: /objects/0/components/0/lanes: must be at most 4, got 5"},
    {"number too large for a float", "scene.json", BeltWith(R"("speed": 1e39)"),
     "assets/scene.json: /objects/0/components/0/speed: 1e+39 is out of range"},
    {"vector component too large for a float", "scene.json", BeltWith(R"("offset": [0, -1e39, 0])"),
     "assets/scene.json: /objects/0/components/0/offset/1: -1e+39 is out of range"},
    {"object scale beyond reason", "scene.json", R"({"objects": [{"name": "A", "scale": [1, 1e20, 1]}]})",
     "assets/scene.json: /objects/0/scale/1: must be between -1000 and 1000, got 1e+20"},
    {"bool expected", "scene.json", BeltWith(R"("on": 1)"),
     "assets/scene.json: /objects/0/components/0/on: expected true or false, got 1"},
    {"text expected", "scene.json", BeltWith(R"("label": ["a"])"),
     "assets/scene.json: /objects/0/components/0/label: expected a text, got [\"a\"]"},
    {"unknown enum name", "scene.json", BeltWith(R"("fruit": "Plum")"),
     "assets/scene.json: /objects/0/components/0/fruit: unknown name \"Plum\", expected one of Apple, Pear"},
    {"bad colour", "scene.json", BeltWith(R"("color": "#ff00")"),
     "assets/scene.json: /objects/0/components/0/color: expected a colour \"#rrggbb\" or \"#rrggbbaa\", got "
     "\"#ff00\""},
    {"bad vector", "scene.json", BeltWith(R"("offset": [1, 2])"),
     "assets/scene.json: /objects/0/components/0/offset: expected [x, y, z], got [1,2]"},
    {"bad fixed-size list", "scene.json", BeltWith(R"("pair": [1, 2, 3])"),
     "assets/scene.json: /objects/0/components/0/pair: expected a list of 2, got [1,2,3]"},
    {"bad curve key", "scene.json", BeltWith(R"("curve": [[0, 0, 0, 0], [1, 1]])"),
     "assets/scene.json: /objects/0/components/0/curve/1: expected a key [t, value, inTangent, outTangent], got "
     "[1,1]"},
    {"curve keys out of order", "scene.json", BeltWith(R"("curve": [[1, 0, 0, 0], [0.5, 1, 0, 0]])"),
     "assets/scene.json: /objects/0/components/0/curve/1: key time 0.5 does not come after the previous key's 1"},
    {"gradient colour with alpha", "scene.json", BeltWith(R"("gradient": {"colors": [[0, "#ff000080"]]})"),
     "assets/scene.json: /objects/0/components/0/gradient/colors/0: expected a key [t, \"#rrggbb\"], got "
     "[0,\"#ff000080\"]"},
    {"gradient time outside", "scene.json", BeltWith(R"("gradient": {"alphas": [[1.5, 1]]})"),
     "assets/scene.json: /objects/0/components/0/gradient/alphas/0: key time 1.5 is outside 0..1"},
    {"bad nested record", "scene.json", BeltWith(R"("row": {"level": 1, "valeu": 2})"),
     "assets/scene.json: /objects/0/components/0/row/valeu: no field \"valeu\" here (did you mean \"value\"?)"},
    {"path of an unknown child", "scene.json", BeltWith(R"("stops": ["/A", "/A/Nope"])"),
     "assets/scene.json: /objects/0/components/0/stops/1: no object at \"/A/Nope\": \"A\" has no child \"Nope\""},
    {"path of an unknown root", "scene.json",
     R"({"objects": [{"name": "A", "components": [{"type": "Belt", "box": "/B"}]}]})",
     "assets/scene.json: /objects/0/components/0/box: no object at \"/B\": no root object \"B\""},
    {"path of an unknown template", "scene.json",
     R"({"objects": [{"name": "A", "components": [{"type": "Belt", "box": "#Ball"}]}]})",
     "assets/scene.json: /objects/0/components/0/box: no object at \"#Ball\": no template \"Ball\""},
    {"malformed path", "scene.json", R"({"objects": [{"name": "A", "components": [{"type": "Belt", "box": "A"}]}]})",
     "assets/scene.json: /objects/0/components/0/box: no object at \"A\": a path starts with \"/\" (scene), \"#\" "
     "(templates), \"./\" or \"../\""},
    {"ambiguous path", "scene.json",
     R"({"objects": [{"name": "A", "children": [{"name": "X"}, {"name": "X"}],
                      "components": [{"type": "Belt", "box": "/A/X"}]}]})",
     "assets/scene.json: /objects/0/components/0/box: no object at \"/A/X\": \"A\" has 2 children named \"X\""},
    {"path above the root", "scene.json",
     R"({"objects": [{"name": "A", "components": [{"type": "Belt", "box": "../B"}]}]})",
     "assets/scene.json: /objects/0/components/0/box: no object at \"../B\": \"A\" has no parent"},
    {"component not on the object", "scene.json",
     R"({"objects": [{"name": "A", "components": [{"type": "Belt", "box": "/A", "next": "/B"}]}, {"name": "B"}]})",
     "assets/scene.json: /objects/0/components/0/next: \"/B\" has no Belt"},
    {"unknown settings asset", "scene.json", BeltWith(R"("shop": "@Nope")"),
     "assets/scene.json: /objects/0/components/0/shop: no settings asset named \"Nope\""},
    {"settings asset of another type", "scene.json", BeltWith(R"("shop": "@Captions")"),
     "assets/scene.json: /objects/0/components/0/shop: \"@Captions\" is not of type ShopSettings"},
    {"settings reference without @", "scene.json", BeltWith(R"("shop": "ShopSettings")"),
     "assets/scene.json: /objects/0/components/0/shop: expected a settings asset reference \"@Name\", got "
     "\"ShopSettings\""},
    {"empty table", "settings/ShopSettings.json", R"({"rows": []})",
     "assets/settings/ShopSettings.json: /rows: must not be empty"},
    {"missing table", "settings/ShopSettings.json", R"({"fruit": "Pear"})",
     "assets/settings/ShopSettings.json: /rows: missing required field of ShopSettings"},
    {"unknown record type", "settings/ShopSettings.json", R"({"rows": [{}], "items": [{"type": "RubyItem"}]})",
     "assets/settings/ShopSettings.json: /items/0/type: unknown record type \"RubyItem\""},
    {"record of another family", "settings/ShopSettings.json", R"({"rows": [{}], "items": [{"type": "Stray"}]})",
     "assets/settings/ShopSettings.json: /items/0/type: Stray is not of type Item"},
    {"record without type", "settings/ShopSettings.json", R"({"rows": [{}], "items": [{"title": "x"}]})",
     "assets/settings/ShopSettings.json: /items/0: missing \"type\", the kind of Item this is"},
    {"field of the record's kind", "settings/ShopSettings.json",
     R"({"rows": [{}], "items": [{"type": "CoinItem", "gems": 2}]})",
     "assets/settings/ShopSettings.json: /items/0/gems: CoinItem has no field \"gems\""},
    {"relative path in settings", "settings/ShopSettings.json", R"({"rows": [{}], "ball": "./X"})",
     "assets/settings/ShopSettings.json: /ball: no object at \"./X\": a relative path needs an object to start "
     "from, and there is none here"},
    {"settings file of no type", "settings/Shop.json", R"({})",
     "assets/settings/Shop.json: no settings type \"Shop\": name the file after its type or give its \"type\""},
    {"unknown settings type", "settings/Captions.json", R"({"type": "TextSetings"})",
     "assets/settings/Captions.json: /type: unknown settings type \"TextSetings\" (did you mean "
     "\"TextSettings\"?)"},
    {"collision of an unknown layer", "settings/Physics.json",
     R"({"layers": ["Default"], "collisions": [["Default", "Walls"]]})",
     "assets/settings/Physics.json: /collisions/0/1: unknown layer \"Walls\""},
    {"layer listed twice", "settings/Physics.json", R"({"layers": ["Default", "Default"], "collisions": []})",
     "assets/settings/Physics.json: /layers/1: \"Default\" is listed twice"},
};

TEST(DataErrors, EachBrokenFileGivesItsOneLineAndLoadsNothing) {
  for (const BrokenCase& c : kBroken) {
    SCOPED_TRACE(c.kind);
    // Folder and world are made anew for each case, so a case can neither inherit a broken file
    // nor objects from the one before it.
    AssetsFolder folder;
    WriteBase(folder);
    if (c.text)
      folder.Write(c.file, *c.text);
    else
      folder.Remove(c.file);
    TestWorld world;
    // The log is a global that outlives a test, so lines from an earlier load have to go before
    // the check that nothing woke.
    awakeLog.clear();
    EXPECT_THAT(LoadErrors(world.Engine(), folder), testing::ElementsAre(c.line));
    // Loading is all or nothing. Even when only scene.json is broken and the settings files are
    // valid, no settings asset may remain in the store, and no object may have been created or
    // woken.
    EXPECT_EQ(world.Engine().GetScene().RootCount(), 0u);
    EXPECT_EQ(world.Engine().Templates().RootCount(), 0u);
    EXPECT_TRUE(SettingsStore::Of(world.Engine()).Empty());
    EXPECT_TRUE(awakeLog.empty());
  }
}

// One mistake must not hide the next: a wrong layer on an object still lets its components be
// checked, and an unknown component type still lets the component after it be checked.
TEST(DataErrors, EveryProblemOfEveryFileIsReportedInFileOrder) {
  AssetsFolder folder;
  WriteBase(folder);
  folder.Write("settings/ShopSettings.json", R"({"rows": [{"level": "one"}], "fruit": "Plum"})");
  folder.Write("scene.json", R"({"objects": [
      {"name": "A", "layer": "Nope", "components": [{"type": "Belt", "speed": "fast", "box": "/Z"}]},
      {"name": "B", "components": [{"type": "Nope"}, {"type": "Belt"}]}]})");
  TestWorld world;
  // The order matters to ElementsAre: settings come before the scene, and within a file the lines
  // follow the document. The unresolved path "/Z" keeps its place before the errors of object 1,
  // although a path can only be judged once the objects that follow are known.
  EXPECT_THAT(LoadErrors(world.Engine(), folder),
              testing::ElementsAre("assets/settings/ShopSettings.json: /rows/0/level: expected an integer, got \"one\"",
                                   "assets/settings/ShopSettings.json: /fruit: unknown name \"Plum\", expected one of "
                                   "Apple, Pear",
                                   "assets/scene.json: /objects/0/layer: unknown layer \"Nope\"",
                                   "assets/scene.json: /objects/0/components/0/speed: expected a number, got \"fast\"",
                                   "assets/scene.json: /objects/0/components/0/box: no object at \"/Z\": no root "
                                   "object \"Z\"",
                                   "assets/scene.json: /objects/1/components/0/type: unknown component type \"Nope\"",
                                   "assets/scene.json: /objects/1/components/1/box: missing required field of Belt"));
}

TEST(DataErrors, TheExceptionTextHoldsOneLinePerProblem) {
  AssetsFolder folder;
  WriteBase(folder);
  folder.Write("scene.json", BeltWith(R"("speed": "fast", "count": "many")"));
  TestWorld world;
  const Registry registry = MakeRegistry();
  try {
    DesignerData::Load(world.Engine(), registry, folder.Path(), "assets");
    // FAIL records the failure and returns from the test. Without it a load that threw nothing
    // would skip the catch block and the test would pass unchecked.
    FAIL() << "loaded";
  } catch (const DataError& e) {
    // The lines are joined by a newline, with none after the last one.
    EXPECT_STREQ(e.what(),
                 "assets/scene.json: /objects/0/components/0/speed: expected a number, got \"fast\"\n"
                 "assets/scene.json: /objects/0/components/0/count: expected an integer, got \"many\"");
  }
}

TEST(DataErrors, AFailedLoadLeavesTheEngineReadyForAGoodOne) {
  AssetsFolder folder;
  WriteBase(folder);
  folder.Write("settings/ShopSettings.json", R"({"rows": []})");
  TestWorld world;
  // The first load has to fail for the rest to mean anything. The same world is then used again,
  // so anything left over from this attempt would disturb the second one.
  ASSERT_EQ(LoadErrors(world.Engine(), folder).size(), 1u);
  WriteBase(folder);
  EXPECT_TRUE(LoadErrors(world.Engine(), folder).empty());
  // One root is the base scene's single object; a second would be a remnant of the failed load.
  EXPECT_EQ(world.Engine().GetScene().RootCount(), 1u);
}

// Sprite names in a component (scene and templates) and in a list of records of a settings asset.
struct Sign : Component {
  static constexpr std::string_view TypeName = "Sign";
  std::string picture;
  // The flag gives a plain string its meaning. Belt's "label" is a string too, but without the
  // flag its text is not looked up as a sprite.
  static auto Fields() { return std::tuple{Field{"picture", &Sign::picture, FieldUse::Sprite}}; }
};
// A record that is only reached through the list in BadgeSettings, so a name in it is found only
// if the check goes down into nested records.
struct Badge {
  std::string icon;
  static auto Fields() { return std::tuple{Field{"icon", &Badge::icon, FieldUse::Sprite}}; }
};
struct BadgeSettings : SettingsAsset {
  static constexpr std::string_view TypeName = "BadgeSettings";
  std::vector<Badge> badges;
  static auto Fields() { return std::tuple{Field{"badges", &BadgeSettings::badges}}; }
};

TEST(DataErrors, EverySpriteNameIsLookedUpBeforeAnythingLoads) {
  AssetsFolder folder;
  WriteBase(folder);
  folder.Write("settings/BadgeSettings.json",
               R"({"badges": [{"icon": "star"}, {"icon": ""}, {"icon": "moon"}, {"icon": 5}]})");
  folder.Write("scene.json", R"({"objects": [{"name": "A", "components": [{"type": "Belt", "box": "/A"},
                                                                        {"type": "Sign", "picture": "sun"}]}],
                                 "templates": [{"name": "T", "components": [{"type": "Sign", "picture": "moon"}]}]})");
  // This test needs its own registry and its own call of Load, because LoadErrors uses just the
  // types of MakeRegistry and passes no sprite lookup.
  Registry registry = MakeRegistry();
  registry.AddComponent<Sign>();
  registry.AddSettings<BadgeSettings>();
  // Stands in for the sprite folder and knows two names. Of the four badges "star" passes, the
  // empty name is skipped, and "moon" and the number 5 give the lines for indexes 2 and 3.
  const SpriteLookup sprites = [](std::string_view name) { return name == "star" || name == "sun"; };
  TestWorld world;
  std::vector<std::string> lines;
  try {
    DesignerData::Load(world.Engine(), registry, folder.Path(), "assets", {}, sprites);
  } catch (const DataError& e) {
    // If the load threw nothing, the list would stay empty and the comparison below would fail, so
    // no separate check for the exception is needed.
    lines = e.Lines();
  }
  // An empty name is no sprite, and a value of the wrong kind says only that.
  EXPECT_THAT(
      lines,
      testing::ElementsAre(
          "assets/settings/BadgeSettings.json: /badges/2/icon: sprite \"moon\" not found: no sprites/moon.svg or "
          ".png",
          "assets/settings/BadgeSettings.json: /badges/3/icon: expected a text, got 5",
          "assets/scene.json: /templates/0/components/0/picture: sprite \"moon\" not found: no sprites/moon.svg "
          "or .png"));
  EXPECT_EQ(world.Engine().GetScene().RootCount(), 0u) << "nothing loaded";

  // Without sprites to look in (a tool, a test world) the names are not looked up.
  folder.Write("settings/BadgeSettings.json", R"({"badges": [{"icon": "moon"}]})");
  // The template in scene.json still names the unknown "moon", so this covers the scene as well as
  // the settings. The badge with the number 5 had to go first, since a wrong kind of value is an
  // error with or without a lookup. The load also reuses the world in which the previous one
  // failed.
  EXPECT_NO_THROW(DesignerData::Load(world.Engine(), registry, folder.Path(), "assets"));
}

// Clip names, one or a list, in a settings asset and a component, as sprite names are.
struct Chime : Component {
  static constexpr std::string_view TypeName = "Chime";
  std::string clip;
  static auto Fields() { return std::tuple{Field{"clip", &Chime::clip, FieldUse::AudioClip}}; }
};
struct ChimeSettings : SettingsAsset {
  static constexpr std::string_view TypeName = "ChimeSettings";
  std::string clip;
  std::vector<std::string> clips;
  // The same flag serves a single string and a list of strings. In the list the check applies to
  // each element, and the error carries its index.
  static auto Fields() {
    return std::tuple{Field{"clip", &ChimeSettings::clip, FieldUse::AudioClip},
                      Field{"clips", &ChimeSettings::clips, FieldUse::AudioClip}};
  }
};

TEST(DataErrors, EveryClipNameIsLookedUpBeforeAnythingLoads) {
  AssetsFolder folder;
  WriteBase(folder);
  folder.Write("settings/ChimeSettings.json", R"({"clip": "Ding", "clips": ["Dong", "", "Bell"]})");
  folder.Write("scene.json", R"({"objects": [{"name": "A", "components": [{"type": "Belt", "box": "/A"},
                                                                        {"type": "Chime", "clip": "Gong"}]}]})");
  Registry registry = MakeRegistry();
  registry.AddComponent<Chime>();
  registry.AddSettings<ChimeSettings>();
  // Knows "Ding" and "Dong". In the clips list the empty name at index 1 is skipped but still
  // counts as a position, so "Bell" is reported at /clips/2.
  const AudioClipLookup clips = [](std::string_view name) { return name == "Ding" || name == "Dong"; };
  TestWorld world;
  std::vector<std::string> lines;
  try {
    // The empty argument just before the clips is the sprite lookup. The two lookups are
    // independent, so clip names are checked here while sprite names are not.
    DesignerData::Load(world.Engine(), registry, folder.Path(), "assets", {}, {}, clips);
  } catch (const DataError& e) {
    lines = e.Lines();
  }
  EXPECT_THAT(lines,
              testing::ElementsAre("assets/settings/ChimeSettings.json: /clips/2: audio clip \"Bell\" not found: no "
                                   "sounds/Bell.json or .wav",
                                   "assets/scene.json: /objects/0/components/1/clip: audio clip \"Gong\" not found: no "
                                   "sounds/Gong.json or .wav"));
  EXPECT_EQ(world.Engine().GetScene().RootCount(), 0u) << "nothing loaded";
}

// A field named like the key that holds a component's type.
struct Typed : Component {
  static constexpr std::string_view TypeName = "Typed";
  int type = 0;
  static auto Fields() { return std::tuple{Field{"type", &Typed::type}}; }
};

// Both mistakes lie in the program's types and not in a data file, so they surface when the type
// is added, before a folder is read.
TEST(DataErrors, ARegistryRefusesAmbiguousTypes) {
  Registry registry = MakeRegistry();
  // MakeRegistry has already added Belt. A second entry would leave the name "Belt" in a file with
  // two meanings.
  EXPECT_THROW(registry.AddComponent<Belt>(), std::logic_error);
  // In a component's JSON object "type" selects the class, so a field of that name could not be
  // told apart from it.
  EXPECT_THROW(registry.AddComponent<Typed>(), std::logic_error);
}

// A folder using every kind of field, comments, references both ways, templates and settings.
void WriteFullFolder(AssetsFolder& folder) {
  // A layer's number is its position in the list: Default 0, Border 1, Pieces 2. The tests rely on
  // these numbers, so reordering the names changes the expected values. The comments in the JSON
  // are part of the test, as the loader has to accept them.
  folder.Write("settings/Physics.json", R"({
    // layer numbers follow this order
    "layers": ["Default", "Border", "Pieces"],
    "collisions": [["Default", "Default"], ["Pieces", "Border"]], /* both ways */
    "tags": ["Box"]
  })");
  folder.Write("settings/ShopSettings.json", R"({
    "rows": [{"level": 0, "value": 1.5}, {"level": 10, "value": 4}],
    "items": [{"type": "CoinItem", "title": "Coins", "coins": 7}, {"type": "GemItem", "gems": 2}],
    "fruit": "Pear",
    "ball": "#Ball",
    "halfBelt": "#Ball/Half",
    "caption": "@Captions"
  })");
  // The file's name and its type differ, so the "type" key is needed here. Other files refer to
  // the asset by the file name, as "@Captions". The text is not ASCII, which shows that it arrives
  // unchanged.
  folder.Write("settings/Captions.json", R"({"type": "TextSettings", "text": "你好"})");
  folder.Write("scene.json", R"({
    // The first screen; its belt points forward to the second screen's box.
    "objects": [
      {"name": "Screen1", "tag": "Box", "layer": "Border",
       "position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [2, 2, 1],
       "children": [
         {"name": "Belt", "children": [{"name": "Roller"}],
          "components": [{"type": "Belt", "speed": 2.5, "count": -3, "on": true, "label": "main",
                          "size": [1, 2], "offset": [0, 1, 2], "turn": [0, 0, 180], "color": "#ff800080",
                          "fruit": "Pear", "curve": [[0, 0, 0, 1], [1, 1, 1, 0]],
                          "gradient": {"colors": [[0, "#000000"], [1, "#ffffff"]], "alphas": [[0, 0.5]],
                                       "mode": "Fixed"},
                          "box": "/Screen2/Box", "next": "/Screen2/Box", "stops": ["/Screen1", "./Roller", ".."],
                          "limit": 4, "shop": "@ShopSettings", "row": {"level": 2, "value": 0.5},
                          "pair": [5, 6]}]}
       ]},
      {"name": "Screen2", "children": [
         {"name": "Box", "active": false,
          "components": [{"type": "Belt", "enabled": false, "box": "/Screen1", "next": "/Screen1/Belt",
                          "limit": null}]}
      ]}
    ],
    "templates": [
      {"name": "Ball", "children": [
         {"name": "Half", "components": [{"type": "Belt", "box": "..", "next": "."}]}
      ]}
    ]
  })");
}

TEST(DataSceneLoader, AValidFolderArrivesWhole) {
  AssetsFolder folder;
  WriteFullFolder(folder);
  TestWorld world;
  Engine& engine = world.Engine();
  awakeLog.clear();
  // The test has to stop here if the load reports anything, because the code below follows
  // pointers into the loaded scene.
  ASSERT_THAT(LoadErrors(engine, folder), testing::IsEmpty());

  // Hierarchy, object values and transforms.
  Scene& scene = engine.GetScene();
  ASSERT_EQ(scene.RootCount(), 2u);
  SceneObject& screen1 = scene.Root(0);
  SceneObject& screen2 = scene.Root(1);
  EXPECT_EQ(screen1.Name(), "Screen1");
  EXPECT_EQ(screen1.Tag(), "Box");
  EXPECT_EQ(screen1.Layer(), 1);
  EXPECT_EQ(screen1.GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
  // The angles are stored as a rotation and converted back, which costs some precision, so they
  // are compared with a tolerance, unlike position and scale.
  EXPECT_NEAR(screen1.GetTransform().LocalRotation().EulerAngles().z, 90, 1e-3);
  EXPECT_EQ(screen1.GetTransform().LocalScale(), (Vector3{2, 2, 1}));
  SceneObject* beltObject = screen1.FindChild("Belt");
  ASSERT_NE(beltObject, nullptr);
  // The parent has the tag "Box" and the layer "Border", but a child that gives neither gets the
  // defaults and does not inherit them.
  EXPECT_EQ(beltObject->Tag(), "Untagged");
  EXPECT_EQ(beltObject->Layer(), 0);
  EXPECT_TRUE(beltObject->ActiveInHierarchy());
  SceneObject* boxObject = screen2.FindChild("Box");
  ASSERT_NE(boxObject, nullptr);
  EXPECT_FALSE(boxObject->ActiveSelf());

  // Every kind of field.
  Belt* belt = beltObject->GetComponent<Belt>();
  ASSERT_NE(belt, nullptr);
  EXPECT_FLOAT_EQ(belt->speed, 2.5f);
  EXPECT_EQ(belt->count, -3);
  EXPECT_TRUE(belt->on);
  EXPECT_EQ(belt->label, "main");
  EXPECT_EQ(belt->size, (Vector2{1, 2}));
  EXPECT_EQ(belt->offset, (Vector3{0, 1, 2}));
  EXPECT_NEAR(belt->turn.EulerAngles().z, 180, 1e-3);
  // The digits are read in pairs as red, green, blue and alpha: ff is 255 and becomes 1, 80 is 128
  // and becomes 128/255.
  EXPECT_EQ(belt->color, (Color{1, 128 / 255.0f, 0, 128 / 255.0f}));
  EXPECT_EQ(belt->fruit, Fruit::Pear);
  EXPECT_EQ(belt->curve, AnimationCurve({{0, 0, 0, 1}, {1, 1, 1, 0}}));
  EXPECT_EQ(belt->gradient.Mode(), GradientMode::Fixed);
  // In fixed mode 0.5 lies past the black key at 0 and so takes the white of the key at 1. The
  // only alpha key is at 0, and its 0.5 holds from there on.
  EXPECT_EQ(belt->gradient.Evaluate(0.5f), (Color{1, 1, 1, 0.5f}));
  EXPECT_EQ(belt->limit, 4.0f);
  EXPECT_EQ(belt->row.level, 2);
  EXPECT_FLOAT_EQ(belt->row.value, 0.5f);
  EXPECT_EQ(belt->pair, (std::array<int, 2>{5, 6}));

  // References: forward, backward, relative, to components and to settings.
  Belt* boxBelt = boxObject->GetComponent<Belt>();
  ASSERT_NE(boxBelt, nullptr);
  EXPECT_FALSE(boxBelt->Enabled());
  // The belt comes earlier in the file than the box it names, and the box points back at the belt.
  // Such a circle can only be resolved once both objects exist.
  EXPECT_EQ(belt->box.Get(), boxObject);
  EXPECT_EQ(belt->next.Get(), boxBelt);
  EXPECT_EQ(boxBelt->box.Get(), &screen1);
  EXPECT_EQ(boxBelt->next.Get(), belt);
  EXPECT_EQ(boxBelt->limit, std::nullopt);
  ASSERT_EQ(belt->stops.size(), 3u);
  // The three stops use an absolute path, "./Roller" for a child of the belt's own object, and
  // ".." for its parent. The first and the last therefore reach the same object.
  EXPECT_EQ(belt->stops[0].Get(), &screen1);
  EXPECT_EQ(belt->stops[1].Get(), beltObject->FindChild("Roller"));
  EXPECT_EQ(belt->stops[2].Get(), &screen1);

  // Settings, with their records, polymorphic lists and references.
  SettingsStore& settings = SettingsStore::Of(engine);
  ShopSettings* shop = settings.Find<ShopSettings>();
  ASSERT_NE(shop, nullptr);
  // The pointer leads to the very asset in the store, so components that name it share one
  // instance.
  EXPECT_EQ(belt->shop, shop);
  // This file has no "type", so its name serves both as the type and as the name of the asset.
  EXPECT_EQ(shop->Name(), "ShopSettings");
  EXPECT_EQ(shop->enabledCount, 1);
  ASSERT_EQ(shop->rows.size(), 2u);
  EXPECT_EQ(shop->rows[1].level, 10);
  EXPECT_FLOAT_EQ(shop->rows[1].value, 4);
  ASSERT_EQ(shop->items.size(), 2u);
  // Checks the class that was really created, since the list only shows the base. The ASSERT also
  // guards the calls that follow from a null record.
  ASSERT_NE(dynamic_cast<CoinItem*>(shop->items[0].get()), nullptr);
  EXPECT_EQ(shop->items[0]->title, "Coins");
  EXPECT_EQ(shop->items[0]->Worth(), 7);
  ASSERT_NE(dynamic_cast<GemItem*>(shop->items[1].get()), nullptr);
  EXPECT_EQ(shop->items[1]->Worth(), 200);
  EXPECT_EQ(shop->fruit, Fruit::Pear);
  ASSERT_NE(shop->caption, nullptr);
  EXPECT_EQ(shop->caption, settings.Find<TextSettings>("Captions"));
  EXPECT_EQ(shop->caption->text, "你好");

  // Templates: outside the scene, asleep, and copied with their inner references remapped.
  ASSERT_EQ(engine.Templates().RootCount(), 1u);
  SceneObject& ball = engine.Templates().Root(0);
  // "#Ball" refers to the template itself and not to a copy, so the handle must hold the address
  // of the object in Templates().
  EXPECT_EQ(shop->ball.Get(), &ball);
  SceneObject* half = ball.FindChild("Half");
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(shop->halfBelt.Get(), half->GetComponent<Belt>());
  EXPECT_EQ(half->GetComponent<Belt>()->box.Get(), &ball);
  // The copy keeps the names, so only addresses can show that its references were remapped: box
  // must lead to the new root and not to the template. Instantiating also wakes the copied belt,
  // which writes the "Half box=Ball next=Half" line expected below; the template itself writes
  // none.
  SceneObject& copy = engine.Instantiate(ball);
  Belt* copiedBelt = copy.FindChild("Half")->GetComponent<Belt>();
  EXPECT_EQ(copiedBelt->box.Get(), &copy);
  EXPECT_EQ(copiedBelt->next.Get(), copiedBelt);

  // Woken once everything was in place; the inactive box and the templates slept.
  EXPECT_THAT(awakeLog, testing::ElementsAre("Belt box=Box next=Box", "Half box=Ball next=Half"));
  const auto* physics = settings.Find<PhysicsSetup>();
  ASSERT_NE(physics, nullptr);
  // Bit n of the mask stands for layer n. Pieces, layer 2, is paired only with Border, layer 1, so
  // just bit 1 is set.
  EXPECT_EQ(physics->CollisionMask(2), 0b010u);
  // The file lists this pair as Pieces, Border; asking in the opposite order shows that a pair
  // counts both ways.
  EXPECT_TRUE(physics->Collides(1, 2));
  EXPECT_FALSE(physics->Collides(0, 2));
}

TEST(DataSettingsLoader, AFolderWithoutSettingsOrPhysicsUsesTheDefaultLayer) {
  AssetsFolder folder;
  folder.Write("scene.json", R"({"objects": [{"name": "A", "layer": "Default", "tag": "Untagged"}]})");
  TestWorld world;
  EXPECT_THAT(LoadErrors(world.Engine(), folder), testing::IsEmpty());
  EXPECT_EQ(world.Engine().GetScene().RootCount(), 1u);
  // No Physics.json was written, yet the store holds a PhysicsSetup. It has the single layer
  // Default, which collides with itself, and the tag "Untagged" is accepted without being listed.
  const auto& physics = SettingsStore::Of(world.Engine()).Get<PhysicsSetup>();
  EXPECT_THAT(physics.layers, testing::ElementsAre("Default"));
  EXPECT_TRUE(physics.Collides(0, 0));
}

}  // namespace
}  // namespace datatest
