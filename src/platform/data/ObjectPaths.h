#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SceneObject;

// Finds the objects a designer reference names:
//   "/Screen1/Box"   from the roots of the scene,
//   "#Ball/Half"     from the roots of the templates,
//   "./Mesh", "../Sibling/Lamp", "."   from the object that holds the reference.
// A name matched by several siblings is an error rather than a guess.
class ObjectPaths {
 public:
  void AddRoot(SceneObject& root) { roots.push_back(&root); }
  void AddTemplate(SceneObject& root) { templates.push_back(&root); }

  // The object, or null with the reason in whyNot. `from` is null where no object holds the
  // reference (settings assets); relative paths are then an error.
  SceneObject* Find(std::string_view path, const SceneObject* from, std::string& whyNot) const;

 private:
  std::vector<SceneObject*> roots;
  std::vector<SceneObject*> templates;
};

}  // namespace platform
