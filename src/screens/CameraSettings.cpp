/*
 * Checks the two values that Fields() gives no lower limit; zero passes, anything below it is
 * reported.
 */
#include "screens/CameraSettings.h"

#include "platform/data/DataIssues.h"

namespace Game::Camera {

void CameraSettings::Validate(platform::DataIssues& issues) const {
  if (speedDecreaseRate < 0) issues.Add("speedDecreaseRate", "must not be negative");
  if (snapToScreenTime < 0) issues.Add("snapToScreenTime", "must not be negative");
}

}  // namespace Game::Camera
