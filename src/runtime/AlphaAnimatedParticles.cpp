/*
 * Presents a particle emitter's whole colour ramp as one colour, so that a fade can drive it like
 * any other Renderable. A write builds a new ramp from the old colour keys and the adjusted alpha
 * keys.
 */
#include "runtime/AlphaAnimatedParticles.h"

#include "platform/Gradient.h"
#include "platform/render/ParticleEmitter.h"

#include <vector>

namespace Utilities::AlphaAnimation {

platform::Color AlphaAnimatedParticles::GetColor() const {
  const platform::ParticleEmitter* emitter = FindVisual(particles);
  if (!emitter) return {};
  const platform::Gradient& ramp = emitter->ColorOverLifetime();
  platform::Color color = ramp.Evaluate(0);
  const auto alphaKeys = ramp.AlphaKeys();
  color.a = alphaKeys.size() >= 2 ? alphaKeys[1].alpha : alphaKeys.empty() ? 1.0f : alphaKeys[0].alpha;
  return color;
}

void AlphaAnimatedParticles::SetColor(platform::Color color) {
  platform::ParticleEmitter* emitter = FindVisual(particles);
  if (!emitter) return;
  const platform::Gradient& ramp = emitter->ColorOverLifetime();
  const auto keys = ramp.AlphaKeys();
  // Alpha keys 0, 1, 1, 0 with color.a 0.5 count as a change and become 0, 0.5, 0.5, 0. With fewer
  // than three keys there is no inner one, so only the mode can call for a write.
  bool changes = ramp.Mode() != platform::GradientMode::Blend;
  for (std::size_t i = 1; i + 1 < keys.size(); ++i) changes = changes || keys[i].alpha != color.a;
  // The emitter takes its ramp whole, so a write rebuilds it; skip the ones that change nothing.
  if (!changes) return;
  std::vector<platform::GradientAlphaKey> alphaKeys(keys.begin(), keys.end());
  for (std::size_t i = 1; i + 1 < alphaKeys.size(); ++i) alphaKeys[i].alpha = color.a;
  const auto colorKeys = ramp.ColorKeys();
  emitter->SetColorOverLifetime(
      platform::Gradient({colorKeys.begin(), colorKeys.end()}, std::move(alphaKeys), platform::GradientMode::Blend));
}

}  // namespace Utilities::AlphaAnimation
