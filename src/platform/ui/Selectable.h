#pragma once

#include "platform/Component.h"
#include "platform/ComponentType.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"

#include <string>
#include <tuple>

namespace platform::ui {

class Graphic;

// The colours a control gives its target graphic in each state (multiplying its own colour).
struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  static auto Fields() {
    return std::tuple{Field{"normalColor", &ColorBlock::normalColor}, Field{"pressedColor", &ColorBlock::pressedColor},
                      Field{"disabledColor", &ColorBlock::disabledColor}};
  }
};

// The pictures a control's target image shows instead of its own while pressed and while it does
// not react; empty: its own picture. A state reads at a glance when its colour cannot: a tint
// darkens a green button but cannot make it grey.
struct SpriteState {
  std::string pressedSprite;
  std::string disabledSprite;

  static auto Fields() {
    return std::tuple{Field{"pressedSprite", &SpriteState::pressedSprite, FieldUse::Sprite},
                      Field{"disabledSprite", &SpriteState::disabledSprite, FieldUse::Sprite}};
  }
};

// A control the player presses (the base of Button and Toggle). It reacts only while
// IsInteractable(): its own switch on and every CanvasGroup above it interactable. A control
// that does not react still catches the pointer, so a press on a greyed-out button never reaches
// what lies behind it. Only the left button presses controls.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
 public:
  bool Interactable() const { return interactable; }
  void SetInteractable(bool value);
  bool IsInteractable() const;
  bool IsPressed() const { return pressed; }

  // The graphic its state tints: the one set, else the graphic on its own object.
  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);
  const ColorBlock& Colors() const { return colors; }
  void SetColors(const ColorBlock& value);
  const SpriteState& Sprites() const { return spriteState; }
  void SetSprites(const SpriteState& value);

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  static auto SelectableFields() {
    return std::tuple{Field{"interactable", &Selectable::interactable},
                      Field{"targetGraphic", &Selectable::targetGraphic}, Field{"colors", &Selectable::colors},
                      Field{"spriteState", &Selectable::spriteState}};
  }
  // A press and release that should act: left button, interactable now.
  bool Accepts(const PointerEvent& event) const;

 private:
  friend class UiSystem;
  // Colours the target graphic for its state, and gives a target image the state's picture;
  // groupsAllow is what the canvas groups above say.
  void ApplyTint(bool groupsAllow);
  void ShowSprite(Graphic& target, const std::string& name) const;
  // The look changes at the next layout, as it did before this call.
  void LookChanged();

  bool interactable = true;
  Handle<Graphic> targetGraphic;
  ColorBlock colors;
  SpriteState spriteState;
  bool pressed = false;
};

}  // namespace platform::ui
