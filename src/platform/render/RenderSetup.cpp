/*
 * Checks the configured sorting layers by setting them on a throwaway SortingLayers and reporting
 * its refusal under the field's name.
 */
#include "platform/render/RenderSetup.h"

#include "platform/render/SortingLayers.h"

namespace platform {

void RenderSetup::Validate(DataIssues& issues) const {
  SortingLayers check;
  if (std::string why = check.Set(sortingLayers); !why.empty()) issues.Add("sortingLayers", why);
}

}  // namespace platform
