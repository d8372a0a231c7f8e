#include "core/IncomeFactorEvents.h"

#include "platform/SceneObject.h"

namespace Game {

platform::Component* FindBonusSource(const platform::SceneObject& object) {
  for (std::size_t i = 0; i < object.ComponentCount(); ++i)
    if (dynamic_cast<IBonusStateSource*>(&object.ComponentAt(i))) return &object.ComponentAt(i);
  return nullptr;
}

}  // namespace Game
