#include "runtime/ObjectPool.h"

#include "platform/Engine.h"
#include "platform/Handle.h"
#include "platform/Log.h"
#include "runtime/SceneObjectUtils.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Utilities {
namespace {

using platform::Log;
using platform::SceneObject;

struct PooledEntry {
  std::uint64_t objectId;
  platform::Handle<SceneObject> object;
};
using Stack = std::vector<PooledEntry>;

// What the pool knows of one object, written once when it first meets it: the template it was
// first handed out as (0: none) and whether it sits in a stack now. This keeps every push a
// constant-time lookup however long the game runs.
struct KnownObject {
  std::uint64_t templateId = 0;
  bool inPool = false;
};

// The copies filed under one template. Its stack never holds more than the copies made of
// it, so it is sized when a copy is made (a frame that allocates anyway) and a push never
// grows it.
struct TemplateStack {
  Stack stack;
  std::size_t copies = 0;  // made of the template (those destroyed since are not taken off)

  // Room in the stack for `more` copies beyond those counted.
  void Expect(std::size_t more) {
    const std::size_t need = copies + more;
    if (stack.capacity() < need) stack.reserve(std::max(need, stack.capacity() * 2));
  }
  void Count() {
    Expect(1);
    ++copies;
  }
};

// Empty stacks are kept so that a steady pull and push reuse their storage.
struct ObjectPoolState {
  std::unordered_map<std::uint64_t, TemplateStack> pushedObjects;  // by template id
  std::unordered_map<std::type_index, Stack> pushedObjectsType;
  std::unordered_map<std::uint64_t, KnownObject> knownObjects;  // by object id
  int currentObjectsCount = 0;
  bool isLoggingEnabled = false;
};

ObjectPoolState& StateOf(platform::Engine& engine) { return engine.State<ObjectPoolState>(); }

// Pops the top object of a stack if it carries what the caller wants; objects destroyed while
// pooled are dropped on the way.
SceneObject* TakeTop(ObjectPoolState& state, Stack& stack, bool (*carries)(const SceneObject&), bool showFirst) {
  while (!stack.empty()) {
    PooledEntry& top = stack.back();
    SceneObject* object = top.object.Get();
    if (!object || object->IsDestroyed()) {
      state.knownObjects.erase(top.objectId);
      stack.pop_back();
      --state.currentObjectsCount;
      continue;
    }
    // Left waiting for a pull that wants what it carries, rather than woken and lost.
    if (!carries(*object)) return nullptr;
    stack.pop_back();
    state.knownObjects[object->Id()].inPool = false;
    if (showFirst) {
      object->SetHidden(false);
      object->SetActive(true);
    } else {
      object->SetActive(true);
      object->SetHidden(false);
    }
    return object;
  }
  return nullptr;
}

}  // namespace

bool ObjectPool::IsLoggingEnabled() {
  platform::Engine* engine = platform::Engine::Current();
  return engine && StateOf(*engine).isLoggingEnabled;
}

void ObjectPool::SetLoggingEnabled(bool value) {
  if (platform::Engine* engine = platform::Engine::Current()) StateOf(*engine).isLoggingEnabled = value;
}

int ObjectPool::CurrentObjectsCount() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? StateOf(*engine).currentObjectsCount : 0;
}

SceneObject* ObjectPool::PullOrCreateObject(SceneObject* original, std::type_index type, Carries carries,
                                            Growth growth) {
  if (!original) {
    Log::Error("Object Pool: Object you try to pull is null.");
    return nullptr;
  }
  platform::Engine& engine = original->GetEngine();
  ObjectPoolState& state = StateOf(engine);
  const std::uint64_t templateId = original->Root().Id();

  SceneObject* result = nullptr;
  if (auto it = state.pushedObjects.find(templateId); it != state.pushedObjects.end())
    result = TakeTop(state, it->second.stack, carries, true);
  if (!result)
    if (auto it = state.pushedObjectsType.find(type); it != state.pushedObjectsType.end())
      result = TakeTop(state, it->second, carries, false);

  const bool fromTemplate = SceneObjectUtils::IsTemplate(*original);
  if (result) {
    --state.currentObjectsCount;
    if (state.isLoggingEnabled) Log::Info("Object Pool: Object Pulled. Object Name = {}", result->Name());
  } else {
    result = &engine.Instantiate(*original);
    if (state.isLoggingEnabled) Log::Info("Object Pool: Object Created. Object Name = {}", result->Name());
    if (fromTemplate && growth == Growth::Doubling) {
      const std::size_t made = state.pushedObjects[templateId].copies;
      MakeSpares(*original, type, static_cast<int>(std::clamp<std::size_t>(made, 1, MaxSparesAtOnce)));
    }
  }

  if (fromTemplate) {
    // The first template an object is handed out as stays its template for good.
    const std::uint64_t copyId = result->Root().Id();
    auto it = state.knownObjects.find(copyId);
    if (it == state.knownObjects.end()) {
      state.knownObjects.emplace(copyId, KnownObject{templateId, false});
      state.pushedObjects[templateId].Count();
    } else if (it->second.templateId == 0) {
      it->second.templateId = templateId;
      state.pushedObjects[templateId].Count();
    }
  }
  return result;
}

void ObjectPool::MakeSpares(SceneObject& original, std::type_index type, int count) {
  platform::Engine& engine = original.GetEngine();
  ObjectPoolState& state = StateOf(engine);
  const std::uint64_t templateId = original.Root().Id();
  TemplateStack& copies = state.pushedObjects[templateId];
  const int spares = std::min(count, MaxObjectsCount - state.currentObjectsCount);
  if (spares <= 0) return;
  copies.Expect(static_cast<std::size_t>(spares) + 1);  // the spares and a caller's own copy
  for (int i = 0; i < spares; ++i) {
    SceneObject& spare = engine.Instantiate(original);
    if (state.isLoggingEnabled) Log::Info("Object Pool: Object Created. Object Name = {}", spare.Name());
    state.knownObjects.emplace(spare.Root().Id(), KnownObject{templateId, false});
    copies.Count();
    PushObject(&spare, type);
  }
}

void ObjectPool::PrewarmObject(SceneObject* original, std::type_index type, int count) {
  if (!original || original->IsDestroyed() || !SceneObjectUtils::IsTemplate(*original)) return;
  ObjectPoolState& state = StateOf(original->GetEngine());
  const auto it = state.pushedObjects.find(original->Root().Id());
  const int waiting = it == state.pushedObjects.end() ? 0 : static_cast<int>(it->second.stack.size());
  if (count > waiting) MakeSpares(*original, type, count - waiting);
}

void ObjectPool::PushObject(SceneObject* object, std::type_index type) {
  if (!object || object->IsDestroyed()) {
    Log::Error("Object Pool: Object you try to push is null.");
    return;
  }
  if (SceneObjectUtils::IsTemplate(*object)) {
    Log::Error("Object Pool: Object you try to push is a template and cannot be pooled ({}).", object->Name());
    return;
  }
  platform::Engine& engine = object->GetEngine();
  ObjectPoolState& state = StateOf(engine);
  const std::uint64_t id = object->Id();

  // Checked before the full pool, which would otherwise destroy an object still held in a stack.
  auto known = state.knownObjects.find(id);
  if (known != state.knownObjects.end() && known->second.inPool) {
    Log::Warning("Object Pool: Object you try to push is already in pool. Object Name = {}, ID = {}", object->Name(),
                 id);
    return;
  }
  if (state.currentObjectsCount >= MaxObjectsCount) {
    Log::Info("Object Pool: Pool is full. Destroying Object.");
    if (known != state.knownObjects.end()) state.knownObjects.erase(known);
    engine.Destroy(*object);
    return;
  }

  object->SetParent(nullptr);
  if (!ShowPulledObjectsInHierarchy) object->SetHidden(true);
  object->SetActive(false);
  // A disable handler may have pushed or destroyed it meanwhile.
  known = state.knownObjects.find(id);
  if (object->IsDestroyed() || (known != state.knownObjects.end() && known->second.inPool)) return;

  if (state.isLoggingEnabled) Log::Info("Object Pool: Object Pushed. Object Name = {}, ID = {}", object->Name(), id);
  if (known != state.knownObjects.end() && known->second.templateId != 0)
    state.pushedObjects[known->second.templateId].stack.push_back({id, object});
  else
    state.pushedObjectsType[type].push_back({id, object});
  if (known == state.knownObjects.end()) known = state.knownObjects.emplace(id, KnownObject{}).first;
  known->second.inPool = true;
  ++state.currentObjectsCount;
}

}  // namespace Utilities
