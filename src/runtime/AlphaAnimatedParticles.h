#pragma once

#include "runtime/Renderable.h"

#include <string_view>

namespace platform {
class ParticleEmitter;
}

namespace Utilities::AlphaAnimation {

// The colour over lifetime of a particle emitter. Reading gives the ramp's colour at its start
// and, as alpha, its second alpha key (the plateau of the usual fade-in, hold, fade-out ramp;
// the only key, or 1, when there are fewer). Writing moves the alpha of every inner alpha key
// (not the first and the last, so particles still fade in and out) and makes the ramp blend;
// r, g and b are not written.
class AlphaAnimatedParticles final : public Renderable {
 public:
  static constexpr std::string_view TypeName = "AlphaAnimatedParticles";
  static auto Fields() { return RenderableFields(); }

  platform::Color GetColor() const override;
  void SetColor(platform::Color color) override;

 private:
  mutable platform::Handle<platform::ParticleEmitter> particles;
};

}  // namespace Utilities::AlphaAnimation
