#pragma once

#include "platform/Handle.h"

#include <cstddef>

namespace Utilities {

// Whether a reference is empty or its target is gone.
struct ObjectUtils {
  ObjectUtils() = delete;

  template <typename T>
  static bool IsNull(const platform::Handle<T>& handle) {
    return handle.Get() == nullptr;
  }
  // A raw pointer cannot tell whether its target still lives: hold a Handle where it may not.
  template <typename T>
  static bool IsNull(const T* pointer) {
    return pointer == nullptr;
  }
  static bool IsNull(std::nullptr_t) { return true; }
};

}  // namespace Utilities
