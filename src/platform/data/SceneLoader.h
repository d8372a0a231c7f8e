#pragma once

#include "platform/data/FieldReader.h"
#include "platform/data/Json.h"
#include "platform/data/ObjectPaths.h"

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class Component;
class DataErrors;
class Engine;
class FieldReader;
class PhysicsSetup;
class Registry;
class Scene;
class SceneObject;
class SettingsStore;

// Loads the scene file:
//   {"objects":   [object, ...],     the scene's root objects
//    "templates": [object, ...]}     inactive trees outside the scene, for pools and spawners
// where an object is
//   {"name": "Conveyor", "tag": "Untagged", "layer": "Default", "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//    "components": [{"type": "Conveyor", "enabled": true, "defaultSpeed": 1.5, "box": "/Screen1/Box"}],
//    "children": [object, ...]}
// and only "name" is required. Transforms are local to the parent. References may point
// anywhere in the file, before or after (see ObjectPaths); template roots are "#Name".
// Large template trees may live in files of their own, of the same form: all files share one
// namespace of paths (so a reference may point into another file), their roots join the scene
// after those of the files opened before, and no two templates of any files share a name.
//
// Three steps: Open builds every object and component out of the engine's sight (so settings
// can point at them), Read fills and checks everything, Commit moves the objects into the
// engine's scene and templates and wakes them. Until Commit nothing reaches the engine; a
// loader that is not committed leaves nothing behind.
class SceneLoader {
 public:
  SceneLoader(const Registry& registry, DataErrors& errors, Engine& engine);
  ~SceneLoader();
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  // file: the scene file; display: how messages name it ("assets/scene.json").
  void Open(const std::filesystem::path& file, std::string_view display);
  // Then the files of templates (and objects) beside it: every `*.json` of the folder, in name
  // order; a missing folder holds none.
  void OpenFolder(const std::filesystem::path& folder, std::string_view display);
  // What object references resolve against: the objects and templates built by Open.
  const ObjectPaths& Objects() const { return paths; }
  // settings: what "@Name" resolves against (may be null); physics: the layer and tag names;
  // sprites: what sprite names resolve against (null: they are not looked up).
  void Read(const SettingsStore* settings, const PhysicsSetup& physics, const SpriteLookup* sprites = nullptr,
            const AudioClipLookup* audioClips = nullptr);
  // Scene roots wake in file order, each with its subtree, once all of them are in the scene.
  void Commit();

 private:
  // Deeper trees are refused rather than risk the stack on a broken file.
  static constexpr int MaxDepth = 100;

  void Build(const Json& list, SceneObject* parent, bool isTemplate, int depth);
  struct Document {
    std::string display;
    std::string_view kind;  // how messages call it: "the scene file", "a templates file"
    Json json;
  };
  struct Place {
    std::string file;
    std::string pointer;
  };

  void OpenFile(const std::filesystem::path& file, std::string_view display, std::string_view kind);
  void ReadDocument(const Document& document, const SettingsStore* settings, const PhysicsSetup& physics,
                    const SpriteLookup* sprites, const AudioClipLookup* audioClips);
  void ReadList(FieldReader& reader, const Json& list, bool isTemplate, const PhysicsSetup& physics);
  void ReadObject(FieldReader& reader, const Json& node, SceneObject& object, const PhysicsSetup& physics, int depth);
  void ReadComponents(FieldReader& reader, const Json& list, SceneObject& object);

  const Registry& registry;
  DataErrors& errors;
  Engine& engine;
  // A deque, so the nodes built objects are filed under stay where they are as files are added.
  std::deque<Document> documents;
  // Where each template name was first given, while Read runs.
  std::map<std::string, Place, std::less<>> templateNames;
  std::unique_ptr<Scene> staging;
  ObjectPaths paths;
  std::vector<SceneObject*> roots;
  std::vector<SceneObject*> templates;
  std::unordered_map<const Json*, SceneObject*> builtObjects;
  std::unordered_map<const Json*, Component*> builtComponents;
};

}  // namespace platform
