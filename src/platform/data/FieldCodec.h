#pragma once

// The one JSON form of every designer field type, shared by every file:
//   float, double        a number                      1.5
//   int types            an integer                    3
//   bool, std::string    true / "text"
//   enumerations         the member's name             "Money"        (through EnumNames<E>)
//   Vector2, Vector3     [x, y] / [x, y, z]
//   Quaternion           Euler degrees [x, y, z]
//   Color                "#rrggbb" or "#rrggbbaa"
//   AnimationCurve       [[t, value, inTangent, outTangent], ...]   keys in rising time
//   Gradient             {"colors": [[t, "#rrggbb"], ...], "alphas": [[t, a], ...], "mode": "Blend"}
//   Handle<SceneObject>  an object path: "/Screen1/Box", "#Ball/Half", "./Child", "../Sibling"
//   Handle<T>            the path of an object that carries a T (a component type)
//   T* (a settings type) "@UpgradeSettings"
//   a record             {"field": value, ...}        (any type with a Fields() table)
//   std::unique_ptr<T>   {"type": "PieceListItem", ...} of a registered record type deriving
//                        from T; "type" may be left out when T itself is a concrete record
//   std::vector<T>       [value, ...];  std::array<T, N>: exactly N values
//   std::optional<T>     a value, or null
// A new value type gets its form by specialising ValueCodec<T> with
// `static void Read(FieldReader&, const Json&, T&)`, reporting problems through the reader.
//
// A type declares its designer fields once, next to its class, and knows nothing of JSON:
//   static auto Fields() {
//     return std::tuple{Field{"defaultSpeed", &Conveyor::defaultSpeed},             // optional
//                       Field{"box", &Conveyor::box, FieldUse::Required},
//                       Field{"upgrades", &Conveyor::rows, FieldUse::Required | FieldUse::NonEmpty},
//                       Field{"dividerSprite", &Conveyor::dividerSprite, FieldUse::Sprite},
//                       Field{"maxSpeed", &Conveyor::maxSpeed, Range::AtLeast(0)}};
//   }
// A Range bounds each number of a number field (of a vector, list or optional, each one); a
// value outside is reported at its own pointer: "size/0: must be positive, got 0".
// The default of an optional field is its member's initialiser. A derived type adds to its
// base's table: `std::tuple_cat(Base::Fields(), std::tuple{Field{...}})`. Rules beyond the
// table go in `void Validate(DataIssues&) const` (see DataIssues.h).

#include "platform/AnimationCurve.h"
#include "platform/ComponentType.h"
#include "platform/Gradient.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Range.h"
#include "platform/SceneObject.h"
#include "platform/data/DataIssues.h"
#include "platform/data/EnumNames.h"
#include "platform/data/FieldReader.h"
#include "platform/data/Json.h"
#include "platform/data/Record.h"
#include "platform/data/RecordType.h"
#include "platform/data/SettingsAsset.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/core.h>

namespace platform {

// The most elements a designer list may have.
inline constexpr std::size_t MaxListElements = 10000;

template <typename T>
struct ValueCodec {};

template <>
struct ValueCodec<Vector2> {
  static void Read(FieldReader& reader, const Json& value, Vector2& out);
};
template <>
struct ValueCodec<Vector3> {
  static void Read(FieldReader& reader, const Json& value, Vector3& out);
};
template <>
struct ValueCodec<Quaternion> {
  static void Read(FieldReader& reader, const Json& value, Quaternion& out);
};
template <>
struct ValueCodec<Color> {
  static void Read(FieldReader& reader, const Json& value, Color& out);
};
template <>
struct ValueCodec<AnimationCurve> {
  static void Read(FieldReader& reader, const Json& value, AnimationCurve& out);
};
template <>
struct ValueCodec<Gradient> {
  static void Read(FieldReader& reader, const Json& value, Gradient& out);
};

template <typename T>
void ReadValue(FieldReader& reader, const Json& value, T& out);

// Reads a record's members by its Fields() table: every member of the object must be a field
// (or one of `reserved`), required fields must be present, and the type's own Validate, if it
// has one, runs when its fields read cleanly.
template <typename T>
void ReadFields(FieldReader& reader, const Json& object, T& target, std::span<const std::string_view> reserved = {});

namespace detail {

template <typename>
inline constexpr bool AlwaysFalse = false;

// IsVector, IsArray, IsOptional, IsHandle and HasFields come with ComponentType.h.
template <typename T>
struct IsUniquePtr : std::false_type {};
template <typename T>
struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {};

template <typename T>
concept HasValueCodec = requires(FieldReader& r, const Json& j, T& v) {
  ValueCodec<T>::Read(r, j, v);
};
template <typename T>
concept HasValidate = requires(const T& t, DataIssues& issues) {
  t.Validate(issues);
};
template <typename T>
concept SettingsPointer =
    std::is_pointer_v<T> && std::is_base_of_v<SettingsAsset, std::remove_cv_t<std::remove_pointer_t<T>>>;

template <typename T>
constexpr std::string_view TypeNameOf() {
  if constexpr (requires { T::TypeName; })
    return T::TypeName;
  else
    return {};
}

inline constexpr std::string_view TypeKey[] = {"type"};

// ` (did you mean "speed"?)` for a near miss among the names, else empty.
std::string Suggestion(std::string_view name, const std::vector<std::string_view>& known);
std::string UnknownFieldMessage(std::string_view typeName, std::string_view key,
                                const std::vector<std::string_view>& known);
std::string MissingFieldMessage(std::string_view typeName);
std::string WrongTargetMessage(const Json& reference, std::string_view expectedType);

template <typename T>
void ReadInteger(FieldReader& reader, const Json& value, T& out) {
  const auto outOfRange = [&] {
    reader.Error(fmt::format("{} is out of range ({} to {})", FieldReader::Describe(value),
                             std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  };
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (!std::in_range<T>(v)) return outOfRange();
    out = static_cast<T>(v);
  } else if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (!std::in_range<T>(v)) return outOfRange();
    out = static_cast<T>(v);
  } else if (value.is_number_float() && std::trunc(value.get<double>()) == value.get<double>()) {
    const double v = value.get<double>();
    if (v < static_cast<double>(std::numeric_limits<T>::min()) ||
        v >= static_cast<double>(std::numeric_limits<T>::max()) + 1.0)
      return outOfRange();
    out = static_cast<T>(v);
  } else {
    reader.Error(FieldReader::Expected("an integer", value));
  }
}

template <typename T>
void ReadFloat(FieldReader& reader, const Json& value, T& out) {
  if (!value.is_number()) return reader.Error(FieldReader::Expected("a number", value));
  const double v = value.get<double>();
  if (std::abs(v) > static_cast<double>(std::numeric_limits<T>::max()))
    return reader.Error(fmt::format("{} is out of range", FieldReader::Describe(value)));
  out = static_cast<T>(v);
}

template <NamedEnum E>
std::string EnumNameList() {
  std::string list;
  for (const auto& [v, name] : EnumNames<E>::Names) {
    if (!list.empty()) list += ", ";
    list += name;
  }
  return list;
}

template <typename E>
void ReadEnum(FieldReader& reader, const Json& value, E& out) {
  static_assert(NamedEnum<E>, "an enumeration in designer data needs a name table: specialise platform::EnumNames");
  if (!value.is_string())
    return reader.Error(FieldReader::Expected(fmt::format("a name (one of {})", EnumNameList<E>()), value));
  const auto& name = value.get_ref<const std::string&>();
  if (auto v = EnumFromName<E>(name))
    out = *v;
  else
    reader.Error(fmt::format("unknown name \"{}\", expected one of {}", name, EnumNameList<E>()));
}

template <typename T>
void ReadHandle(FieldReader& reader, const Json& value, Handle<T>& out) {
  SceneObject* object = nullptr;
  if (!reader.ResolveObject(value, object)) return;
  if constexpr (std::is_same_v<T, SceneObject>) {
    out = object;
  } else {
    static_assert(std::is_base_of_v<Component, T>, "a Handle field points at a scene object or a component");
    if (!object) {
      out = nullptr;
      return;
    }
    T* component = object->GetComponent<T>();
    if (!component) return reader.Error(WrongTargetMessage(value, TypeNameOf<T>()));
    out = component;
  }
}

template <typename P>
void ReadSettingsPointer(FieldReader& reader, const Json& value, P& out) {
  using T = std::remove_pointer_t<P>;
  SettingsAsset* asset = nullptr;
  if (!reader.ResolveSettings(value, asset)) return;
  if (!asset) {
    out = nullptr;
    return;
  }
  auto* typed = dynamic_cast<T*>(asset);
  if (!typed) return reader.Error(WrongTargetMessage(value, TypeNameOf<std::remove_cv_t<T>>()));
  out = typed;
}

template <typename T>
void ReadOwned(FieldReader& reader, const Json& value, std::unique_ptr<T>& out) {
  if (!value.is_object()) return reader.Error(FieldReader::Expected("an object", value));
  constexpr bool concrete = !std::is_abstract_v<T> && std::is_default_constructible_v<T> && HasFields<T>;
  if constexpr (!std::has_virtual_destructor_v<T>) {
    static_assert(concrete, "an owned record is either polymorphic (virtual destructor) or has Fields()");
    out = std::make_unique<T>();
    ReadFields(reader, value, *out);
    return;
  } else {
    const auto type = value.find("type");
    if (type == value.end()) {
      if constexpr (concrete) {
        out = std::make_unique<T>();
        ReadFields(reader, value, *out, TypeKey);
      } else {
        const std::string_view kind = TypeNameOf<T>().empty() ? std::string_view("record") : TypeNameOf<T>();
        reader.Error(fmt::format("missing \"type\", the kind of {} this is", kind));
      }
      return;
    }
    const RecordType* recordType = nullptr;
    {
      auto scope = reader.Enter("type");
      if (!type->is_string()) return reader.Error(FieldReader::Expected("a record type name", *type));
      const auto& name = type->template get_ref<const std::string&>();
      recordType = reader.FindRecord(name);
      if (!recordType) return reader.Error(fmt::format("unknown record type \"{}\"", name));
    }
    std::unique_ptr<Record> record = recordType->create();
    if (!dynamic_cast<T*>(record.get())) {
      if constexpr (!TypeNameOf<T>().empty())
        return reader.ErrorAt("type", fmt::format("{} is not of type {}", recordType->name, TypeNameOf<T>()));
      else
        return reader.ErrorAt("type", fmt::format("{} is not of the type this list holds", recordType->name));
    }
    recordType->read(reader, value, *record);
    out.reset(dynamic_cast<T*>(record.release()));
  }
}

// Reports each number of value that lies outside range, at its own pointer.
template <typename T>
void CheckRange(FieldReader& reader, const T& value, const Range& range) {
  [[maybe_unused]] const auto element = [&](std::size_t i, const auto& inner) {
    auto scope = reader.Enter(i);
    CheckRange(reader, inner, range);
  };
  if constexpr (std::is_arithmetic_v<T>) {
    if (!range.Holds(static_cast<double>(value))) reader.Error(fmt::format("{}, got {}", range.Requirement(), value));
  } else if constexpr (std::is_same_v<T, Vector2>) {
    element(0, value.x);
    element(1, value.y);
  } else if constexpr (std::is_same_v<T, Vector3>) {
    element(0, value.x);
    element(1, value.y);
    element(2, value.z);
  } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
    for (std::size_t i = 0; i < value.size(); ++i) element(i, value[i]);
  } else if constexpr (IsOptional<T>::value) {
    if (value) CheckRange(reader, *value, range);
  }
}

// A clip field names one clip, or a list of them.
inline void CheckAudioClips(FieldReader& reader, const Json& value) {
  if (value.is_string()) {
    reader.CheckAudioClip(value.get_ref<const std::string&>());
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_string()) continue;
      auto scope = reader.Enter(i);
      reader.CheckAudioClip(value[i].get_ref<const std::string&>());
    }
  }
}

template <typename T, typename C, typename M>
bool ReadFieldIfNamed(FieldReader& reader, std::string_view key, const Json& value, T& target,
                      const Field<C, M>& field) {
  if (field.name != key) return false;
  auto scope = reader.Enter(key);
  const bool nonEmpty = HasUse(field.use, FieldUse::NonEmpty);
  if (value.is_null() && (nonEmpty || HasUse(field.use, FieldUse::Required))) return true;  // reported as missing
  // nlohmann's empty() is about containers: a string is never "empty" to it.
  const bool isEmpty = value.is_string() ? value.get_ref<const std::string&>().empty()
                                         : (value.is_array() || value.is_object()) && value.empty();
  if (nonEmpty && isEmpty) {
    reader.Error("must not be empty");
    return true;
  }
  const std::size_t errorsBefore = reader.ErrorCount();
  ReadValue(reader, value, target.*(field.member));
  if constexpr (HoldsNumbers<M>())
    if (!field.range.IsUnbounded() && reader.ErrorCount() == errorsBefore)
      CheckRange(reader, target.*(field.member), field.range);
  if (HasUse(field.use, FieldUse::Sprite) && value.is_string()) reader.CheckSprite(value.get_ref<const std::string&>());
  if (HasUse(field.use, FieldUse::AudioClip)) CheckAudioClips(reader, value);
  return true;
}

template <typename C, typename M>
void CheckPresent(FieldReader& reader, const Json& object, const Field<C, M>& field, std::string_view typeName) {
  if (!HasUse(field.use, FieldUse::Required) && !HasUse(field.use, FieldUse::NonEmpty)) return;
  const auto it = object.find(std::string(field.name));
  if (it == object.end() || it->is_null()) reader.ErrorAt(field.name, MissingFieldMessage(typeName));
}

}  // namespace detail

template <typename T>
void ReadValue(FieldReader& reader, const Json& value, T& out) {
  if constexpr (detail::HasValueCodec<T>) {
    ValueCodec<T>::Read(reader, value, out);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (value.is_boolean())
      out = value.get<bool>();
    else
      reader.Error(FieldReader::Expected("true or false", value));
  } else if constexpr (std::is_integral_v<T>) {
    detail::ReadInteger(reader, value, out);
  } else if constexpr (std::is_floating_point_v<T>) {
    detail::ReadFloat(reader, value, out);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (value.is_string())
      out = value.template get<std::string>();
    else
      reader.Error(FieldReader::Expected("a text", value));
  } else if constexpr (std::is_enum_v<T>) {
    detail::ReadEnum(reader, value, out);
  } else if constexpr (detail::IsHandle<T>::value) {
    detail::ReadHandle(reader, value, out);
  } else if constexpr (detail::SettingsPointer<T>) {
    detail::ReadSettingsPointer(reader, value, out);
  } else if constexpr (detail::IsVector<T>::value) {
    if (!value.is_array()) return reader.Error(FieldReader::Expected("a list [...]", value));
    // No sensible asset comes near this; a list far longer is a slip that would cost minutes of
    // play time and gigabytes.
    if (value.size() > MaxListElements)
      return reader.Error(
          fmt::format("a list of {} elements; designer lists hold at most {}", value.size(), MaxListElements));
    out.clear();
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      auto scope = reader.Enter(i);
      typename T::value_type element{};
      ReadValue(reader, value[i], element);
      out.push_back(std::move(element));
    }
  } else if constexpr (detail::IsArray<T>::value) {
    constexpr std::size_t n = std::tuple_size_v<T>;
    if (!value.is_array() || value.size() != n)
      return reader.Error(FieldReader::Expected(fmt::format("a list of {}", n), value));
    for (std::size_t i = 0; i < n; ++i) {
      auto scope = reader.Enter(i);
      ReadValue(reader, value[i], out[i]);
    }
  } else if constexpr (detail::IsOptional<T>::value) {
    if (value.is_null()) {
      out.reset();
    } else {
      typename T::value_type inner{};
      ReadValue(reader, value, inner);
      out = std::move(inner);
    }
  } else if constexpr (detail::IsUniquePtr<T>::value) {
    detail::ReadOwned(reader, value, out);
  } else if constexpr (detail::HasFields<T>) {
    ReadFields(reader, value, out);
  } else if constexpr (std::is_pointer_v<T>) {
    static_assert(detail::AlwaysFalse<T>,
                  "a pointer field points at a settings asset; use Handle<T> for objects and components");
  } else {
    static_assert(detail::AlwaysFalse<T>, "this field type has no designer-data form: specialise ValueCodec");
  }
}

template <typename T>
void ReadFields(FieldReader& reader, const Json& object, T& target, std::span<const std::string_view> reserved) {
  if (!object.is_object()) return reader.Error(FieldReader::Expected("an object {...}", object));
  const std::size_t errorsBefore = reader.ErrorCount();
  // A type without a table has no fields: every member but the reserved ones is unknown.
  const auto fields = [] {
    if constexpr (detail::HasFields<T>)
      return T::Fields();
    else
      return std::tuple<>{};
  }();
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& key = it.key();
    bool isReserved = false;
    for (std::string_view r : reserved) isReserved = isReserved || r == key;
    if (isReserved) continue;
    const bool known = std::apply(
        [&](const auto&... f) { return (detail::ReadFieldIfNamed(reader, key, it.value(), target, f) || ...); },
        fields);
    if (!known) {
      std::vector<std::string_view> names;
      std::apply([&](const auto&... f) { (names.push_back(f.name), ...); }, fields);
      reader.ErrorAt(key, detail::UnknownFieldMessage(detail::TypeNameOf<T>(), key, names));
    }
  }
  std::apply([&](const auto&... f) { (detail::CheckPresent(reader, object, f, detail::TypeNameOf<T>()), ...); },
             fields);
  if constexpr (detail::HasValidate<T>) {
    if (reader.ErrorCount() == errorsBefore) {
      DataIssues issues(reader);
      target.Validate(issues);
    }
  }
}

}  // namespace platform
