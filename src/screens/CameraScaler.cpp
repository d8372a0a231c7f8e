/*
 * Checks the fitting data and works out the camera's zoom a single time, in Awake. Awake first
 * makes sure its camera counts as the main one, then takes the largest world width and height
 * among the pictures and turns them into an orthographic size, which is half the height of the
 * view. Nothing is followed after that, so Configure has to run before Awake.
 */
#include "screens/CameraScaler.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/data/DataIssues.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Game::Camera {

void CameraScaler::Validate(platform::DataIssues& issues) const {
  for (std::size_t i = 0; i < renderers.size(); ++i)
    if (!renderers[i]) issues.Add(fmt::format("renderers/{}", i), "names no picture");
  if ((inheritX || inheritY) && renderers.empty())
    issues.Add("renderers", "must list the pictures to fit when inheritX or inheritY is set");
}

void CameraScaler::Configure(std::vector<platform::Handle<platform::Drawable>> pictures, bool fitX, bool fitY) {
  renderers = std::move(pictures);
  inheritX = fitX;
  inheritY = fitY;
}

void CameraScaler::Awake() {
  if (!inheritX && !inheritY) return;
  platform::Camera* camera = Object().GetComponent<platform::Camera>();
  if (!camera) {
    platform::Log::Warning("CameraScaler on \"{}\": there is no camera on this object to fit.", Object().Name());
    return;
  }
  // The camera here may not be switched on yet, so its tag also makes it the main one.
  if (!Object().CompareTag("MainCamera") && platform::Camera::Main(GetEngine()) != camera) return;

  // Width and height may come from different pictures. Only sizes count, not where a picture sits,
  // and handles whose picture is gone are skipped.
  float width = 0;
  float height = 0;
  for (const auto& handle : renderers)
    if (const platform::Drawable* picture = handle.Get()) {
      const platform::Rect bounds = picture->WorldBounds();
      width = std::max(width, bounds.Width());
      height = std::max(height, bounds.Height());
    }
  const float aspect = camera->Aspect();
  // Dividing by the aspect gives the half height at which the full width just fits: width 20 at
  // aspect 2 needs 5, while height 8 needs 4. With both flags the size becomes 5; with inheritY
  // alone and a current size of 6 it stays 6.
  const float fitWidth = width / (2 * aspect);
  const float fitHeight = height / 2;
  const float current = camera->OrthographicSize();
  const float size = inheritX && inheritY ? std::max(fitWidth, fitHeight)
                     : inheritX           ? std::max(fitWidth, current)
                                          : std::max(fitHeight, current);
  // Pictures of no size (or all gone) would shrink the view to nothing: keep it as it is.
  if (!(size > 0) || !std::isfinite(size)) {
    platform::Log::Warning("CameraScaler on \"{}\": the pictures to fit have no size; the camera keeps its size {}.",
                           Object().Name(), current);
    return;
  }
  camera->SetOrthographicSize(size);
}

}  // namespace Game::Camera
