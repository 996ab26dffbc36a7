#pragma once
// The modal message dialog: a message with one OK button (Show), or a confirm dialog with
// two buttons (Confirm) whose captions are "OK" and "CANCEL" unless given. A button runs its
// action, if there is one, and then hides the dialog. While the dialog is shown the back key
// does nothing.
//
// One per scene: the game scene holds it hidden and hands it to the singleton when it builds
// it (a hidden object is not found by the scene search).

#include <functional>
#include <string>

#include "foundation/SceneSingleton.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

class AlertView : public SceneSingleton<AlertView> {
  ENGINE_COMPONENT(AlertView)
 public:
  using Action = std::function<void()>;  // empty: none

  // --- wired in the scene ---
  engine::Label* titleText = nullptr;              // the message
  engine::Label* cancelText = nullptr;             // the confirm dialog's cancel caption
  engine::Label* okText = nullptr;                 // the confirm dialog's OK caption
  Action okAction;                                 // kept until the next Show or Confirm
  Action cancelAction;                             // kept until the next Confirm
  engine::GameObject* confirmRootPanel = nullptr;  // the two-button group
  engine::GameObject* okRootPanel = nullptr;       // the one-button group

  void Show(const std::string& title, Action action);
  void Confirm(const std::string& title, Action okAction, Action cancelAction);
  void Confirm(const std::string& title, const std::string& okTitle, Action okAction, const std::string& cancelTitle,
               Action cancelAction);

  void okButtonClicked();      // the OK button of either group
  void cancelButtonClicked();  // the cancel button
  void Hide();
  bool IsActive() const;  // the dialog's own object is active

  void RemapReferences(const engine::CloneMap& map) override;
  void InspectorFields(nlohmann::json& out) const override;
};
