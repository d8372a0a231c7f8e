/*
 * Keeps the place of a value inside one JSON file and turns problems found there into reports.
 * Callers step down with Enter, whose scope pops its token again at its end, so scopes must close
 * in reverse order. Error joins the current tokens into a pointer for the sink; the Resolve and
 * Check methods report through it too, so they belong inside the scopes of the value they are
 * given.
 */
#include "platform/data/FieldReader.h"

#include "platform/data/DataError.h"
#include "platform/data/ObjectPaths.h"
#include "platform/data/Registry.h"
#include "platform/data/SettingsStore.h"

#include <fmt/format.h>

namespace platform {

FieldReader::FieldReader(DataErrors& e, std::string f, const Registry& r) : errors(e), file(std::move(f)), registry(r) {
  errors.OpenFile(file);
}

FieldReader::Scope FieldReader::Enter(std::string_view key) {
  tokens.emplace_back(key);
  return Scope(*this);
}

FieldReader::Scope FieldReader::Enter(std::size_t index) {
  tokens.push_back(std::to_string(index));
  return Scope(*this);
}

std::string FieldReader::Pointer() const {
  std::string pointer;
  // Tokens are kept raw and escaped only here: "a/b" and then 2 give "/a~1b/2". At the document's
  // root the pointer is empty.
  for (const auto& token : tokens) AppendPointerToken(pointer, token);
  return pointer;
}

void FieldReader::Error(std::string_view message) { errors.Add(file, Pointer(), message); }

void FieldReader::ErrorAt(std::string_view key, std::string_view message) {
  // The scope needs a name: an unnamed one would end, and pop the key, before Error builds the
  // pointer.
  auto scope = Enter(key);
  Error(message);
}

void FieldReader::ErrorAtPath(std::string_view path, std::string_view message) {
  // For "layers/2" the loop pushes "layers" and "2"; the resize below drops both, which restores
  // the caller's place.
  const std::size_t depth = tokens.size();
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    tokens.emplace_back(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  Error(message);
  tokens.resize(depth);
}

std::size_t FieldReader::ErrorCount() const { return errors.Count(); }

const RecordType* FieldReader::FindRecord(std::string_view name) const { return registry.FindRecord(name); }

bool FieldReader::ResolveObject(const Json& value, SceneObject*& out) {
  out = nullptr;
  if (value.is_null()) return true;
  if (!value.is_string()) {
    Error(Expected("an object path (\"/Root/Child\", \"#Template\" or \"./Child\")", value));
    return false;
  }
  const auto& path = value.get_ref<const std::string&>();
  if (!objects) {
    Error(fmt::format("\"{}\": no objects can be referenced here", path));
    return false;
  }
  std::string whyNot;
  out = objects->Find(path, owner, whyNot);
  if (!out) Error(whyNot);
  return out != nullptr;
}

bool FieldReader::ResolveSettings(const Json& value, SettingsAsset*& out) {
  out = nullptr;
  if (value.is_null()) return true;
  // The order matters: get_ref throws on a value that is no string, and the first character is
  // read only once the string is known not to be empty.
  if (!value.is_string() || value.get_ref<const std::string&>().empty() ||
      value.get_ref<const std::string&>()[0] != '@') {
    Error(Expected("a settings asset reference \"@Name\"", value));
    return false;
  }
  const std::string_view name = std::string_view(value.get_ref<const std::string&>()).substr(1);
  out = settings ? settings->Find(name) : nullptr;
  if (!out) Error(fmt::format("no settings asset named \"{}\"", name));
  return out != nullptr;
}

void FieldReader::CheckSprite(std::string_view name) {
  // Calling an empty std::function throws, so the function is tested as well as the pointer to it.
  if (name.empty() || !sprites || !*sprites || (*sprites)(name)) return;
  Error(fmt::format("sprite \"{}\" not found: no sprites/{}.svg or .png", name, name));
}

void FieldReader::CheckAudioClip(std::string_view name) {
  if (name.empty() || !audioClips || !*audioClips || (*audioClips)(name)) return;
  Error(fmt::format("audio clip \"{}\" not found: no sounds/{}.json or .wav", name, name));
}

std::string FieldReader::Describe(const Json& value) {
  constexpr std::size_t maxLength = 40;
  if (value.is_object() && !value.empty()) return "an object";
  // Invalid UTF-8 is replaced, since the default handler would throw while a message is being
  // made.
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() <= maxLength) return text;
  if (value.is_array()) return fmt::format("an array of {}", value.size());
  // 36 bytes plus the four of the ending stay within 40. If byte 36 lies inside a character, the
  // cut moves back to where that character starts.
  std::size_t cut = maxLength - 4;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // keep UTF-8 whole
  return text.substr(0, cut) + "...\"";
}

std::string FieldReader::Expected(std::string_view what, const Json& value) {
  return fmt::format("expected {}, got {}", what, Describe(value));
}

}  // namespace platform
