#pragma once

namespace app {
const char* Version();  // the program's version, from the build
}  // namespace app
