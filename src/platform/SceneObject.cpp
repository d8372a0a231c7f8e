/*
 * Keeps the tree's links and ownership consistent and reports each change that affects activity to
 * the Scene, which runs the hooks. Fields and links are updated before the Scene is called,
 * because it reads them and its hooks may change the tree again.
 */
#include "platform/SceneObject.h"

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

#include <algorithm>

namespace platform {
namespace {
// Counts from 1, so 0 is never an id. The counter has no lock.
std::uint64_t NextObjectId() {
  static std::uint64_t last = 0;
  return ++last;
}
}  // namespace

SceneObject::SceneObject(Scene& s, std::string n) : scene(&s), id(NextObjectId()), name(std::move(n)) {}

// The explicit order is needed: members are destroyed in reverse order of declaration, which would
// take the components first.
SceneObject::~SceneObject() {
  // Children first, then components, so a component's destructor never sees a half-gone subtree.
  children.clear();
  components.clear();
}

Engine& SceneObject::GetEngine() const { return scene->GetEngine(); }

void SceneObject::SetActive(bool value) {
  if (activeSelf == value) return;
  activeSelf = value;
  // Under an inactive parent this changes nothing yet; the switch counts once the parent wakes.
  scene->RefreshActive(*this);
}

SceneObject* SceneObject::FindChild(std::string_view childName) const {
  for (const auto& child : children)
    if (child->name == childName) return child.get();
  return nullptr;
}

SceneObject& SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent) o = o->parent;
  return *o;
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorld) {
  if (newParent == parent) return;
  for (SceneObject* p = newParent; p; p = p->parent)
    if (p == this) return;  // would make a cycle
  // Read before any link changes, since world values depend on the current parent.
  const Vector3 worldPos = transform.Position();
  const Quaternion worldRot = transform.Rotation();
  const Vector3 worldScale = transform.LossyScale();

  if (newParent && newParent->scene != scene && activeInHierarchy) {
    // Leaving the scene: sleep through the old scene's lifecycle before the move.
    leavingScene = true;
    // The old scene's tick lists hold raw component pointers, and after the move RemoveTick would
    // look in the new scene's lists. They have to be emptied of this subtree now.
    scene->RefreshActive(*this);
    leavingScene = false;
  }

  std::unique_ptr<SceneObject> self;
  if (parent) {
    auto it = std::find_if(parent->children.begin(), parent->children.end(),
                           [this](const auto& c) { return c.get() == this; });
    // Ownership moves to the local pointer first; erasing the entry while it still owned this
    // object would delete it in the middle of the call.
    self = std::move(*it);
    parent->children.erase(it);
  } else {
    self = scene->ReleaseRoot(*this);
  }
  // Comes after ReleaseRoot, which needs the old scene, and before the final refresh, which must
  // go to the new one.
  if (newParent && newParent->scene != scene) MoveToScene(*newParent->scene);
  parent = newParent;
  transform.Invalidate();  // its world values came from the old parent
  if (newParent) {
    newParent->children.push_back(std::move(self));
  } else {
    scene->AdoptRoot(std::move(self));
  }
  if (keepWorld) {
    transform.SetPosition(worldPos);
    transform.SetRotation(worldRot);
    // Local scale is world scale divided by the parent's: 6 under a parent of 2 gives 3. On an
    // axis where the parent's scale is 0, the world value is used as it is.
    const Vector3 parentScale = parent ? parent->transform.LossyScale() : Vector3::One();
    transform.SetLocalScale({parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                             parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                             parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z});
  }
  // Last, so that hooks find the object fully in its new place.
  scene->RefreshActive(*this);
}

// Changes only the scene pointers of the subtree, so it must already be asleep in the old scene.
void SceneObject::MoveToScene(Scene& target) {
  scene = &target;
  for (auto& child : children) child->MoveToScene(target);
}

Component& SceneObject::AddComponent(const ComponentType& type) {
  auto component = type.create();
  Component& ref = *component;
  Attach(std::move(component), type);
  return ref;
}

void SceneObject::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
  component->object = this;
  component->type = &type;
  Component& ref = *component;
  components.push_back(std::move(component));
  // Awake and OnEnable may run inside this call, so the owner and type are set and the component
  // is stored beforehand.
  scene->ComponentAdded(ref);
}

}  // namespace platform
