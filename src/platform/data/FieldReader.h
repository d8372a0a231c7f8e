#pragma once

#include "platform/data/Json.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DataErrors;
class ObjectPaths;
class Registry;
class SceneObject;
class SettingsAsset;
class SettingsStore;
struct RecordType;

// Whether a sprite of this name exists (a file of the sprite folder, by its name without the
// extension).
using SpriteLookup = std::function<bool(std::string_view name)>;
// Whether an audio clip of this name exists (a recipe or WAV file of the sounds folder, by its
// name without the extension).
using AudioClipLookup = std::function<bool(std::string_view name)>;

// Where a field codec stands while it reads one file: the file, the JSON pointer of the value
// being read, the sink for problems, and what references can point at.
class FieldReader {
 public:
  FieldReader(DataErrors& errors, std::string file, const Registry& registry);
  FieldReader(const FieldReader&) = delete;
  FieldReader& operator=(const FieldReader&) = delete;

  const std::string& File() const { return file; }
  void SetObjects(const ObjectPaths* paths) { objects = paths; }
  void SetSettings(const SettingsStore* store) { settings = store; }
  // What sprite names resolve against; null or empty: sprite names are not looked up.
  void SetSprites(const SpriteLookup* lookup) { sprites = lookup; }
  // What clip names resolve against; null or empty: clip names are not looked up.
  void SetAudioClips(const AudioClipLookup* lookup) { audioClips = lookup; }
  // The object relative paths ("./Child", "..") start from; null where there is none.
  void SetOwner(const SceneObject* owner) { this->owner = owner; }

  // Steps into a member or an element for the life of the returned scope.
  class [[nodiscard]] Scope {
   public:
    explicit Scope(FieldReader& reader) : reader(reader) {}
    ~Scope() { reader.tokens.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    FieldReader& reader;
  };
  Scope Enter(std::string_view key);
  Scope Enter(std::size_t index);

  // A problem with the value at the current pointer, or at one of its members.
  void Error(std::string_view message);
  void ErrorAt(std::string_view key, std::string_view message);
  // At a "/"-separated path of members and indices below the current value.
  void ErrorAtPath(std::string_view path, std::string_view message);
  std::string Pointer() const;
  std::size_t ErrorCount() const;

  // Registered polymorphic record types, by name.
  const RecordType* FindRecord(std::string_view name) const;

  // "/Root/Child", "#Template/Child", "./Child", "../Sibling" or null. False (with the problem
  // reported) when the path is malformed or leads nowhere; true with null for JSON null.
  bool ResolveObject(const Json& value, SceneObject*& out);
  // "@AssetName" or null, in the same manner.
  bool ResolveSettings(const Json& value, SettingsAsset*& out);
  // Reports a sprite name (not empty) that names no sprite.
  void CheckSprite(std::string_view name);
  // Reports a clip name (not empty) that names no audio clip.
  void CheckAudioClip(std::string_view name);

  // Short text of a value for messages: `"fast"`, `2.5`, `[1,2]`, `an object`.
  static std::string Describe(const Json& value);
  // "expected <what>, got <value>".
  static std::string Expected(std::string_view what, const Json& value);

 private:
  DataErrors& errors;
  std::string file;
  const Registry& registry;
  const ObjectPaths* objects = nullptr;
  const SettingsStore* settings = nullptr;
  const SpriteLookup* sprites = nullptr;
  const AudioClipLookup* audioClips = nullptr;
  const SceneObject* owner = nullptr;
  std::vector<std::string> tokens;
};

}  // namespace platform
