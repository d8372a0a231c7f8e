#pragma once

#include <nlohmann/json.hpp>

namespace platform {

// Designer data keeps the order of the file's members, so problems are reported top to bottom.
using Json = nlohmann::ordered_json;

}  // namespace platform
