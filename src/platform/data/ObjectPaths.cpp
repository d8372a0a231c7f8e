/*
 * Walks a reference path through the object tree to exactly one object, or explains why there is
 * none. Find splits the path, takes a starting object from its first part (a root, a template or
 * the object holding the reference) and then follows the remaining parts one step at a time. Names
 * go through PickOne, which refuses ambiguous ones, and a failed step ends the walk with a reason
 * that quotes the full path.
 */
#include "platform/data/ObjectPaths.h"

#include "platform/SceneObject.h"

#include <fmt/format.h>

namespace platform {
namespace {

// Keeps empty parts: "/Root/Child" gives "", "Root" and "Child", and Find relies on that leading
// empty part. The views point into `path`, so its text must outlive them.
std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

// The one element of `candidates` named `name`; null with the reason when none or several.
// kind: "root object", "template" or "child"; owner: the parent's name for children.
SceneObject* PickOne(const std::vector<SceneObject*>& candidates, std::string_view name, std::string_view kind,
                     const SceneObject* owner, std::string& whyNot) {
  SceneObject* found = nullptr;
  int count = 0;
  // Goes on after the first match, because the count decides the result and appears in the
  // message.
  for (SceneObject* o : candidates)
    if (o->Name() == name) {
      if (!found) found = o;
      ++count;
    }
  if (count == 0)
    whyNot = owner ? fmt::format("\"{}\" has no child \"{}\"", owner->Name(), name)
                   : fmt::format("no {} \"{}\"", kind, name);
  if (count > 1)
    whyNot = owner ? fmt::format("\"{}\" has {} children named \"{}\"", owner->Name(), count, name)
                   : fmt::format("{} {}s are named \"{}\"", count, kind, name);
  return count == 1 ? found : nullptr;
}

std::vector<SceneObject*> ChildrenOf(const SceneObject& o) {
  std::vector<SceneObject*> children;
  for (std::size_t i = 0; i < o.ChildCount(); ++i) children.push_back(&o.Child(i));
  return children;
}

}  // namespace

SceneObject* ObjectPaths::Find(std::string_view path, const SceneObject* from, std::string& whyNot) const {
  auto fail = [&](std::string reason) -> SceneObject* {
    whyNot = fmt::format("no object at \"{}\": {}", path, reason);
    return nullptr;
  };
  if (path.empty()) return fail("the path is empty");

  std::vector<std::string_view> parts = Split(path);
  SceneObject* at = nullptr;
  // Index of the first part left for the loop below: 2 after "/Root", 1 after "#Ball", and 0 for a
  // relative path, whose leading "." or ".." is itself a step.
  std::size_t next = 1;
  if (path[0] == '/' || path[0] == '#') {
    const bool isTemplate = path[0] == '#';
    std::string_view first = parts[0];
    if (isTemplate) {
      first.remove_prefix(1);
    } else {
      if (parts.size() < 2) return fail("the path names no object");
      first = parts[1];
      next = 2;
    }
    if (first.empty()) return fail("the path names no object");
    std::string reason;
    at = isTemplate ? PickOne(templates, first, "template", nullptr, reason)
                    : PickOne(roots, first, "root object", nullptr, reason);
    if (!at) return fail(reason);
  } else if (parts[0] == "." || parts[0] == "..") {
    if (!from) return fail("a relative path needs an object to start from, and there is none here");
    at = const_cast<SceneObject*>(from);
    next = 0;
  } else {
    return fail("a path starts with \"/\" (scene), \"#\" (templates), \"./\" or \"../\"");
  }

  for (std::size_t i = next; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    if (part == ".") continue;
    if (part == "..") {
      // Tested before the step, so that `at` is not null when the next part is handled.
      if (!at->Parent()) return fail(fmt::format("\"{}\" has no parent", at->Name()));
      at = at->Parent();
      continue;
    }
    // Comes from a doubled or trailing slash, as in "/Root//Child" or "/Root/".
    if (part.empty()) return fail("the path has an empty name");
    std::string reason;
    at = PickOne(ChildrenOf(*at), part, "child", at, reason);
    if (!at) return fail(reason);
  }
  return at;
}

}  // namespace platform
