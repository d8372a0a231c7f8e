#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Range.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

class SceneObject;

// Maps the objects and components of a template tree to their copies while instantiating.
class RemapTable {
 public:
  void Add(const Tracked* original, Tracked* copy) { pairs.emplace_back(original, copy); }
  bool Empty() const { return pairs.empty(); }
  // The copy of original when it lies inside the copied tree, else original itself.
  template <typename T>
  void Remap(Handle<T>& handle) const {
    T* target = handle.Get();
    if (!target) return;
    for (const auto& [from, to] : pairs)
      if (from == static_cast<const Tracked*>(target)) {
        handle = Handle<T>(static_cast<T*>(to));
        return;
      }
  }

 private:
  std::vector<std::pair<const Tracked*, Tracked*>> pairs;
};

// How the loader treats a designer field. Combine with |: `FieldUse::Required | FieldUse::NonEmpty`.
enum class FieldUse : std::uint8_t {
  Optional = 0,
  Required = 1,
  NonEmpty = 2,   // the list, table, text or curve must have at least one element (and so be given)
  Sprite = 4,     // a text naming a sprite of the assets' sprite folder (empty: none), looked up at load
  AudioClip = 8,  // a text naming a clip of the assets' sounds folder (empty: none), looked up at load
};
constexpr FieldUse operator|(FieldUse a, FieldUse b) {
  return static_cast<FieldUse>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasUse(FieldUse use, FieldUse flag) {
  return (static_cast<std::uint8_t>(use) & static_cast<std::uint8_t>(flag)) != 0;
}

namespace detail {
template <typename T>
concept HasFields = requires {
  T::Fields();
};

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T>
struct IsArray : std::false_type {};
template <typename T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};
template <typename T>
struct IsHandle : std::false_type {};
template <typename T>
struct IsHandle<Handle<T>> : std::true_type {};

// A number, a vector of them, or a list or optional of such: what a Range can bound.
template <typename T>
constexpr bool HoldsNumbers() {
  if constexpr (std::is_arithmetic_v<T>)
    return !std::is_same_v<T, bool>;
  else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3>)
    return true;
  else if constexpr (IsVector<T>::value || IsArray<T>::value || IsOptional<T>::value)
    return HoldsNumbers<typename T::value_type>();
  else
    return false;
}
}  // namespace detail

// One designer field of a component: its name in the scene file and the member it fills.
// A component lists its fields once, in `static auto Fields() { return std::tuple{...}; }`; the
// scene loader, its error messages and template copying all read that one list. A number field
// may bound its values: `Field{"mass", &PhysicsBody::mass, Range::Positive(1e6)}`.
template <typename C, typename M>
struct Field {
  std::string_view name;
  M C::*member;
  FieldUse use = FieldUse::Optional;
  Range range;  // unbounded unless given

  constexpr Field(std::string_view name, M C::*member, FieldUse use = FieldUse::Optional)
      : name(name), member(member), use(use) {}
  constexpr Field(std::string_view name, M C::*member, FieldUse use, Range range) requires(detail::HoldsNumbers<M>())
      : name(name), member(member), use(use), range(range) {}
  constexpr Field(std::string_view name, M C::*member, Range range) requires(detail::HoldsNumbers<M>())
      : name(name), member(member), range(range) {}
};

namespace detail {

// Points the references inside value (at any depth of records, lists and optionals) at the
// copies of their targets.
template <typename T>
void RemapValue(T& value, const RemapTable& table) {
  if constexpr (IsHandle<T>::value) {
    table.Remap(value);
  } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
    for (auto& element : value) RemapValue(element, table);
  } else if constexpr (IsOptional<T>::value) {
    if (value) RemapValue(*value, table);
  } else if constexpr (HasFields<T>) {
    std::apply([&](const auto&... f) { (RemapValue(value.*(f.member), table), ...); }, T::Fields());
  }
}

template <typename T>
constexpr std::uint8_t HookMask() {
  std::uint8_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= HookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= HookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= HookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>)
    mask |= HookApplicationPause;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)> ||
                !std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)> ||
                !std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>)
    mask |= HookContacts;
  return mask;
}
}  // namespace detail

// What the engine knows of a component type: how to make one, copy its designer fields, remap
// its references after a copy, and which hooks it overrides.
struct ComponentType {
  std::string_view name;
  std::unique_ptr<Component> (*create)();
  void (*copyFields)(const Component& from, Component& to);
  void (*remap)(Component& copy, const RemapTable& table);
  std::uint8_t hooks;
};

template <typename T>
const ComponentType& ComponentTypeOf() {
  static_assert(std::is_base_of_v<Component, T>);
  static const ComponentType type{
      T::TypeName, []() -> std::unique_ptr<Component> { return std::make_unique<T>(); },
      [](const Component& from, Component& to) {
        if constexpr (detail::HasFields<T>) {
          const T& src = static_cast<const T&>(from);
          T& dst = static_cast<T&>(to);
          std::apply([&](const auto&... f) { ((dst.*(f.member) = src.*(f.member)), ...); }, T::Fields());
        }
      },
      [](Component& copy, const RemapTable& table) { detail::RemapValue(static_cast<T&>(copy), table); },
      detail::HookMask<T>()};
  return type;
}

}  // namespace platform
