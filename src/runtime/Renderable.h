#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

#include <string_view>
#include <tuple>

namespace Utilities::AlphaAnimation {

// One colour of one kind of visual, so that fades treat meshes, particles, sprites, texts and
// interface pictures alike. An adapter finds its visual on its own object at first use and keeps
// a handle to it; it looks again only while that handle is empty or stale.
//
// A new adapter: derive, give it a TypeName and `static auto Fields() { return RenderableFields(); }`
// (plus its own fields), implement GetColor / SetColor over FindVisual, and, if its visual is to
// go off at alpha 0, call SwitchVisual after each write.
class Renderable : public platform::Component {
 public:
  // A missing visual reads as opaque white and ignores writes (warned about once).
  virtual platform::Color GetColor() const = 0;
  virtual void SetColor(platform::Color color) = 0;

  // The highest alpha a fade may give this adapter (designer data, 1 unless set).
  float UpperBound() const { return upperBound; }
  void SetUpperBound(float value) { upperBound = value; }
  // Set while the visual is off because a write of alpha 0 switched it off.
  bool DisabledFromAnimator() const { return disabledFromAnimator; }

 protected:
  static auto RenderableFields() {
    return std::tuple{platform::Field{"upperBound", &Renderable::upperBound, platform::Range::Between(0, 1)}};
  }

  template <typename Visual>
  Visual* FindVisual(platform::Handle<Visual>& cache) const;

  enum class SwitchOn {
    Always,             // any write above 0 switches the visual back on
    IfSwitchedOffHere,  // only when a write of 0 switched it off; other code's switch is kept
  };
  // Switches a visual that is a component (its enabled flag) off at alpha <= 0 and on again
  // above 0 as the rule allows; call after writing the alpha.
  void SwitchVisual(platform::Component& visual, float alpha, SwitchOn rule);

 private:
  void WarnMissingVisual(std::string_view visualType) const;

  float upperBound = 1;
  bool disabledFromAnimator = false;
  mutable bool warnedMissing = false;
};

template <typename Visual>
Visual* Renderable::FindVisual(platform::Handle<Visual>& cache) const {
  if (Visual* visual = cache.Get()) return visual;
  Visual* visual = GetComponent<Visual>();
  cache = visual;
  if (!visual) WarnMissingVisual(Visual::TypeName);
  return visual;
}

}  // namespace Utilities::AlphaAnimation
