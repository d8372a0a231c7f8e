#include "platform/audio/ClipRecipe.h"

namespace platform {

void ClipEnvelope::Validate(DataIssues&) const {}
void ClipLayer::Validate(DataIssues&) const {}
void ClipRecipe::Validate(DataIssues&) const {}
std::vector<float> ClipRecipe::Render(int) const { return {}; }

}  // namespace platform
