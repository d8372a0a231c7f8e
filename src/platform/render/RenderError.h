#pragma once

#include <stdexcept>

namespace platform {

// A render resource that cannot be loaded (a sprite file, a font): the message names the file
// and the problem in one line, so the program can stop with it.
class RenderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace platform
