/*
 * Builds objects from JSON in two walks over the same parsed documents. The first creates objects
 * and components in a private staging scene and files each under the address of its JSON node; the
 * second meets the same nodes, finds the objects by address, fills them in and reports what is
 * wrong. The second walk may therefore look up only nodes the first accepted, and the documents
 * must stay put in between. Opening files comes first, then Read, then Commit, which hands the
 * trees to the engine and drops the documents.
 */
#include "platform/data/SceneLoader.h"

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/data/DataError.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/FieldReader.h"
#include "platform/data/JsonFile.h"
#include "platform/data/PhysicsSetup.h"
#include "platform/data/Registry.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

namespace platform {
namespace {

const std::vector<std::string_view> kFileKeys{"objects", "templates"};
// Nothing in a world a few units across is scaled a thousandfold; far past that, the colliders
// it carries would overflow the physics.
constexpr Range kScaleLimits = Range::Between(-1000, 1000);
// Must list the same keys as the comparisons in ReadObject: one left out here would still be read,
// but be absent from the keys given to the unknown-field message.
const std::vector<std::string_view> kObjectKeys{"name",     "tag",   "layer",      "active",  "position",
                                                "rotation", "scale", "components", "children"};

// Gives an empty string for a missing name or one that is not a string, because Build needs some
// name before anything has been checked.
std::string NameOf(const Json& node) {
  const auto it = node.find("name");
  return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

SceneLoader::SceneLoader(const Registry& r, DataErrors& e, Engine& en)
    : registry(r), errors(e), engine(en), staging(std::make_unique<Scene>(en, false)) {}

// Defined here, where Scene is a complete type: the header only declares it, and destroying the
// unique_ptr needs the definition.
SceneLoader::~SceneLoader() = default;

void SceneLoader::Open(const std::filesystem::path& file, std::string_view shown) {
  OpenFile(file, shown, "the scene file");
}

void SceneLoader::OpenFile(const std::filesystem::path& file, std::string_view shown, std::string_view kind) {
  errors.OpenFile(shown);
  std::optional<Json> read = JsonFile::Read(file, shown, errors);
  if (!read) return;
  // Refers to the stored copy, since the addresses of its nodes become the keys of builtObjects
  // and builtComponents; `read` has been moved from and ends with this call.
  const Json& document = documents.emplace_back(Document{std::string(shown), kind, std::move(*read)}).json;
  if (!document.is_object()) return;
  if (const auto it = document.find("objects"); it != document.end()) Build(*it, nullptr, false, 1);
  if (const auto it = document.find("templates"); it != document.end()) Build(*it, nullptr, true, 1);
}

void SceneLoader::OpenFolder(const std::filesystem::path& folder, std::string_view shown) {
  std::error_code ec;
  if (!std::filesystem::exists(folder, ec)) return;
  if (!std::filesystem::is_directory(folder, ec)) return errors.Add(shown, "", "is not a folder");
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".json" && entry.is_regular_file(ec)) files.push_back(entry.path());
  if (ec) errors.Add(shown, "", fmt::format("cannot be listed ({})", ec.message()));
  // Directory iteration has no defined order. Sorting fixes the order in which roots join the
  // scene and which of two equally named templates counts as the first.
  std::sort(files.begin(), files.end());
  for (const auto& file : files)
    OpenFile(file, fmt::format("{}/{}", shown, file.filename().string()), "a templates file");
}

// Makes the objects and components the file describes, silently skipping what is malformed:
// Read walks the same tree and reports it.
void SceneLoader::Build(const Json& list, SceneObject* parent, bool isTemplate, int depth) {
  // Roots are at depth 1, so objects are built down to depth 100 and a list at depth 101 is
  // dropped. ReadObject refuses the same list, judging from the parent at depth 100.
  if (!list.is_array() || depth > MaxDepth) return;
  for (const Json& node : list) {
    if (!node.is_object()) continue;
    SceneObject& object = staging->CreateObject(NameOf(node), parent);
    builtObjects[&node] = &object;
    if (!parent) {
      (isTemplate ? templates : roots).push_back(&object);
      if (isTemplate)
        paths.AddTemplate(object);
      else
        paths.AddRoot(object);
    }
    if (const auto components = node.find("components"); components != node.end() && components->is_array()) {
      // The entries skipped in this loop are the ones ReadComponents reports and passes over; the
      // two sets of checks have to change together.
      for (const Json& c : *components) {
        if (!c.is_object()) continue;
        const auto type = c.find("type");
        if (type == c.end() || !type->is_string()) continue;
        if (const ComponentEntry* entry = registry.FindComponent(type->get_ref<const std::string&>()))
          builtComponents[&c] = &object.AddComponent(*entry->type);
      }
    }
    if (const auto children = node.find("children"); children != node.end())
      Build(*children, &object, isTemplate, depth + 1);
  }
}

void SceneLoader::Read(const SettingsStore* settings, const PhysicsSetup& physics, const SpriteLookup* sprites,
                       const AudioClipLookup* audioClips) {
  // The names are shared by all documents of one Read but must not outlast it: a second Read would
  // find each named template's own name already taken.
  templateNames.clear();
  for (const Document& document : documents) ReadDocument(document, settings, physics, sprites, audioClips);
}

void SceneLoader::ReadDocument(const Document& file, const SettingsStore* settings, const PhysicsSetup& physics,
                               const SpriteLookup* sprites, const AudioClipLookup* audioClips) {
  const Json& document = file.json;
  FieldReader reader(errors, file.display, registry);
  reader.SetObjects(&paths);
  reader.SetSettings(settings);
  reader.SetSprites(sprites);
  reader.SetAudioClips(audioClips);
  if (!document.is_object())
    return reader.Error(FieldReader::Expected("an object {\"objects\": [...], \"templates\": [...]}", document));
  for (auto it = document.begin(); it != document.end(); ++it) {
    auto scope = reader.Enter(it.key());
    if (it.key() == "objects")
      ReadList(reader, it.value(), false, physics);
    else if (it.key() == "templates")
      ReadList(reader, it.value(), true, physics);
    else
      reader.Error(detail::UnknownFieldMessage(file.kind, it.key(), kFileKeys));
  }
}

void SceneLoader::ReadList(FieldReader& reader, const Json& list, bool isTemplate, const PhysicsSetup& physics) {
  if (!list.is_array()) return reader.Error(FieldReader::Expected("a list of objects [...]", list));
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto scope = reader.Enter(i);
    const Json& node = list[i];
    if (!node.is_object()) {
      reader.Error(FieldReader::Expected("an object {\"name\": ...}", node));
      continue;
    }
    if (const std::string name = NameOf(node); isTemplate && !name.empty()) {
      // "#Name" must pick one template, whichever file it is in.
      const auto [first, isNew] = templateNames.try_emplace(name, Place{reader.File(), reader.Pointer()});
      // try_emplace keeps the first place, so with three templates of one name both later ones
      // point at the first.
      if (!isNew) {
        const Place& at = first->second;
        reader.ErrorAt("name", at.file == reader.File() ? fmt::format("another template is also named \"{}\"", name)
                                                        : fmt::format("another template is also named \"{}\": {}: {}",
                                                                      name, at.file, at.pointer));
      }
    }
    ReadObject(reader, node, *builtObjects.at(&node), physics, 1);
  }
}

// Fills the object from the keys present; an absent key leaves what Build created. The name is
// only checked, since Build has already given it to the object. An error does not end the loop, so
// one pass can report several.
void SceneLoader::ReadObject(FieldReader& reader, const Json& node, SceneObject& object, const PhysicsSetup& physics,
                             int depth) {
  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string& key = it.key();
    const Json& value = it.value();
    auto scope = reader.Enter(key);
    if (key == "name") {
      if (value.is_null()) continue;  // reported as missing below
      if (!value.is_string())
        reader.Error(FieldReader::Expected("a name", value));
      else if (value.get_ref<const std::string&>().empty())
        reader.Error("a name must not be empty");
      else if (value.get_ref<const std::string&>().find('/') != std::string::npos)
        reader.Error("a name must not contain \"/\"");
      else if (value == "." || value == "..")
        reader.Error("\".\" and \"..\" are not names");
    } else if (key == "tag") {
      std::string tag;
      ReadValue(reader, value, tag);
      // The string test keeps a value of the wrong type from also being called an unknown tag.
      if (value.is_string() && !physics.HasTag(tag)) {
        std::vector<std::string_view> known{physics.tags.begin(), physics.tags.end()};
        known.push_back(PhysicsSetup::Untagged);
        reader.Error(fmt::format("unknown tag \"{}\"{}", tag, detail::Suggestion(tag, known)));
      }
      object.SetTag(tag);
    } else if (key == "layer") {
      std::string layer;
      ReadValue(reader, value, layer);
      const int index = physics.LayerIndex(layer);
      if (value.is_string() && index < 0)
        reader.Error(fmt::format("unknown layer \"{}\"{}", layer,
                                 detail::Suggestion(layer, {physics.layers.begin(), physics.layers.end()})));
      // An unknown layer has a negative index; the object then goes on layer 0, so SetLayer gets
      // no negative number.
      object.SetLayer(std::max(index, 0));
    } else if (key == "active") {
      bool active = true;
      ReadValue(reader, value, active);
      object.SetActive(active);
    } else if (key == "position") {
      Vector3 position;
      ReadValue(reader, value, position);
      object.GetTransform().SetLocalPosition(position);
    } else if (key == "rotation") {
      Quaternion rotation;
      ReadValue(reader, value, rotation);
      object.GetTransform().SetLocalRotation(rotation);
    } else if (key == "scale") {
      Vector3 scale = Vector3::One();
      ReadValue(reader, value, scale);
      // A component of 5000 is outside the limits, while -2 is inside, so mirroring by a negative
      // scale stays possible.
      detail::CheckRange(reader, scale, kScaleLimits);
      object.GetTransform().SetLocalScale(scale);
    } else if (key == "components") {
      ReadComponents(reader, value, object);
    } else if (key == "children") {
      if (!value.is_array()) {
        reader.Error(FieldReader::Expected("a list of objects [...]", value));
        continue;
      }
      // Build made nothing below depth 100, so going on would make builtObjects.at throw at the
      // first child object. An empty list needs no lookup and passes.
      if (depth >= MaxDepth && !value.empty()) {
        reader.Error(fmt::format("objects nest deeper than {} levels", MaxDepth));
        continue;
      }
      for (std::size_t i = 0; i < value.size(); ++i) {
        auto child = reader.Enter(i);
        if (!value[i].is_object())
          reader.Error(FieldReader::Expected("an object {\"name\": ...}", value[i]));
        else
          ReadObject(reader, value[i], *builtObjects.at(&value[i]), physics, depth + 1);
      }
    } else {
      reader.Error(detail::UnknownFieldMessage("an object", key, kObjectKeys));
    }
  }
  // Checked after the loop because an absent key never comes up in it. Null counts as absent, so
  // it is reported once, here.
  if (const auto name = node.find("name"); name == node.end() || name->is_null())
    reader.ErrorAt("name", detail::MissingFieldMessage("an object"));
}

void SceneLoader::ReadComponents(FieldReader& reader, const Json& list, SceneObject& object) {
  if (!list.is_array()) return reader.Error(FieldReader::Expected("a list of components [...]", list));
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto scope = reader.Enter(i);
    const Json& c = list[i];
    if (!c.is_object()) {
      reader.Error(FieldReader::Expected("a component {\"type\": ...}", c));
      continue;
    }
    const auto type = c.find("type");
    if (type == c.end()) {
      reader.Error("missing \"type\", the component's type name");
      continue;
    }
    if (!type->is_string()) {
      reader.ErrorAt("type", FieldReader::Expected("a component type name", *type));
      continue;
    }
    const auto& typeName = type->get_ref<const std::string&>();
    const ComponentEntry* entry = registry.FindComponent(typeName);
    if (!entry) {
      reader.ErrorAt("type", fmt::format("unknown component type \"{}\"{}", typeName,
                                         detail::Suggestion(typeName, registry.ComponentNames())));
      continue;
    }
    // The lookup succeeds for an entry that got this far: it has passed the checks under which
    // Build made the component.
    Component& component = *builtComponents.at(&c);
    if (const auto enabled = c.find("enabled"); enabled != c.end()) {
      auto at = reader.Enter("enabled");
      bool on = true;
      ReadValue(reader, *enabled, on);
      component.SetEnabled(on);
    }
    // One reader serves the whole document, so the owner is set just for this component's fields
    // and cleared before anything else is read.
    reader.SetOwner(&object);
    entry->read(reader, c, component);
    reader.SetOwner(nullptr);
  }
}

void SceneLoader::Commit() {
  // Every root first enters the scene switched off, so that none wakes before all are there.
  std::vector<bool> active;
  for (SceneObject* root : roots) {
    // Kept in the order of `roots`, because the flags are given back by index.
    active.push_back(root->ActiveSelf());
    root->SetActive(false);
  }
  SceneObject& holder = engine.CreateObject("Loading");
  holder.SetActive(false);
  holder.SetHidden(true);
  // A null parent names no scene, so each root passes through a holder that is already in the
  // engine's scene: the first call brings it over from staging, the second makes it a root there.
  // The holder is empty by the time it is destroyed.
  for (SceneObject* root : roots) {
    root->SetParent(&holder, false);
    root->SetParent(nullptr, false);
  }
  engine.GetScene().DestroyImmediate(holder);

  SceneObject& templateHolder = engine.CreateTemplate("Loading");
  // Templates take the same detour through a holder of their own, with their active flags left as
  // read.
  for (SceneObject* t : templates) {
    t->SetParent(&templateHolder, false);
    t->SetParent(nullptr, false);
  }
  engine.Templates().DestroyImmediate(templateHolder);

  // With flags {true, false} the first root is switched on and the second stays off, as its file
  // asked. The templates have moved by now, so an object that wakes here finds them in place.
  for (std::size_t i = 0; i < roots.size(); ++i) roots[i]->SetActive(active[i]);
  // The maps are keyed by addresses inside the documents, which would dangle once those are gone,
  // so they are emptied together. With both lists empty, another Commit moves nothing.
  roots.clear();
  templates.clear();
  builtObjects.clear();
  builtComponents.clear();
  documents.clear();
}

}  // namespace platform
