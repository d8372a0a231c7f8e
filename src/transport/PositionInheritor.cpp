/*
 * Copies a target's position once, after any inheritor on the target has done the same. Start
 * launches a routine that either inherits at once or subscribes to the target's PositionInherited
 * event, and Inherit raises this component's own event in turn, which passes the turn down the
 * chain.
 */
#include "transport/PositionInheritor.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/data/DataIssues.h"

#include <algorithm>
#include <vector>

namespace Game::Tube {

void PositionInheritor::Validate(platform::DataIssues& issues) const {
  // Every visited link is kept, not just this one, because a loop may close further on: for A
  // following B, B following C and C following B, the walk from A never returns to A.
  std::vector<const PositionInheritor*> seen{this};
  for (const platform::SceneObject* o = target.Get(); o;) {
    const PositionInheritor* next = o->GetComponent<PositionInheritor>();
    if (!next) return;
    if (std::find(seen.begin(), seen.end(), next) != seen.end()) {
      issues.Add("target", "the chain of followed objects comes back to itself and would never settle");
      return;
    }
    seen.push_back(next);
    o = next->target.Get();
  }
}

void PositionInheritor::SetTarget(platform::SceneObject* value, platform::Vector3 offsetFromTarget, bool x, bool y,
                                  bool z) {
  target = value;
  offset = offsetFromTarget;
  inheritX = x;
  inheritY = y;
  inheritZ = z;
}

PositionInheritor* PositionInheritor::TargetInheritor() const {
  const platform::SceneObject* o = target.Get();
  return o ? o->GetComponent<PositionInheritor>() : nullptr;
}

void PositionInheritor::Start() { StartCoroutine(WaitAndInherit()); }

void PositionInheritor::OnDisable() {
  // The handler captures this component, so it must not stay subscribed to the other's event.
  if (PositionInheritor* other = waitingFor.Get()) other->PositionInherited.Unsubscribe(waitToken);
  waitingFor = nullptr;
}

platform::Routine PositionInheritor::WaitAndInherit() {
  co_await platform::NextFrame{};
  if (!target) {
    platform::Log::Error("PositionInheritor on \"{}\": no target; it stays where it is", Object().Name());
    co_return;
  }
  PositionInheritor* other = TargetInheritor();
  // A settled target does not raise its event again, so subscribing to it would wait forever.
  if (!other || other == this || other->IsPositionInherited()) {
    Inherit();
    co_return;
  }
  waitingFor = other;
  waitToken = other->PositionInherited.Subscribe([this] {
    if (PositionInheritor* o = waitingFor.Get()) o->PositionInherited.Unsubscribe(waitToken);
    waitingFor = nullptr;
    Inherit();
  });
}

void PositionInheritor::Inherit() {
  if (isPositionInherited) return;
  const platform::SceneObject* o = target.Get();
  if (!o) return;
  const platform::Vector3 from = o->GetTransform().Position();
  platform::Transform& t = Object().GetTransform();
  const platform::Vector3 own = t.Position();
  // The offset is added on all axes, inherited or not: with own (1, 2, 3), target (10, 20, 30),
  // only x inherited and offset (0, 5, 0), the result is (10, 7, 3).
  t.SetPosition(platform::Vector3{inheritX ? from.x : own.x, inheritY ? from.y : own.y, inheritZ ? from.z : own.z} +
                offset);
  // Set before the event, so that handlers already see this link as settled.
  isPositionInherited = true;
  PositionInherited.Raise();
}

}  // namespace Game::Tube
