#include "app/Version.h"

namespace app {
const char* Version() { return OREWORKS_VERSION; }
}  // namespace app
