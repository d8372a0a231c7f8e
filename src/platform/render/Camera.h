#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/render/Rect.h"
#include "platform/render/RenderBackend.h"

#include <string_view>
#include <tuple>

namespace platform {

class Engine;

// An orthographic camera looking along +z from its object's position; its rotation is not used.
// The view is 2 x orthographicSize world units high and as wide as the screen's aspect makes it.
//
// Points: world (units, y up); viewport (0..1 across the view, origin bottom-left); screen
// (pixels of the content area, origin bottom-left, y up). The z of a screen or viewport point
// is the distance in front of the camera along its view, as the world's z is to the camera.
class Camera : public Component {
 public:
  static constexpr std::string_view TypeName = "Camera";
  static auto Fields() {
    return std::tuple{Field{"orthographicSize", &Camera::orthographicSize, Range::Positive()},
                      Field{"backgroundColor", &Camera::backgroundColor}, Field{"depth", &Camera::depth}};
  }

  // The first enabled camera tagged "MainCamera", or else the only enabled camera; null if
  // neither exists.
  static Camera* Main(Engine& engine);

  float OrthographicSize() const { return orthographicSize; }  // half the visible height
  void SetOrthographicSize(float size) { orthographicSize = size; }
  Color BackgroundColor() const { return backgroundColor; }
  void SetBackgroundColor(Color c) { backgroundColor = c; }
  float Depth() const { return depth; }  // cameras draw in increasing depth
  void SetDepth(float d) { depth = d; }

  PixelSize ScreenSize() const;
  float Aspect() const;           // screen width / height
  float PixelsPerUnit() const;    // screen pixels per world unit
  Rect VisibleWorldRect() const;  // depth 0 is implied

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;

  // Raised just before and just after this camera draws (switching scene settings such as
  // fog for one camera); not raised by a renderer that draws nothing.
  Event<>& PreRender() { return preRender; }
  Event<>& PostRender() { return postRender; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  float orthographicSize = 5;
  Color backgroundColor{0.1f, 0.1f, 0.12f, 1};
  float depth = 0;
  Event<> preRender;
  Event<> postRender;
};

}  // namespace platform
