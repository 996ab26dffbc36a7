#pragma once
// The desktop sign-in's account chooser, drawn in the game window over everything else, in
// the game's dialog art: a title, a button for each account this machine signed in with
// before, an e-mail field for another account, and Cancel / Sign in. Headless scripts press
// it by name: SignInAccount1 .. SignInAccount4, SignInEmailField, SignInButton,
// SignInCancelButton.
//
// Choosing a known account or signing in with a valid address calls `onDone` with the
// address; Cancel (or the back key) calls it with nothing. A bad address keeps the chooser
// open with a line saying so. The chooser then removes itself. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class InputField;
class Label;
}  // namespace engine

namespace platform::signin {

class AccountChooser : public engine::Component {
  ENGINE_COMPONENT(AccountChooser)
 public:
  using Done = std::function<void(std::optional<std::string> email)>;

  static constexpr const char* kBadAddressText = "Enter a valid e-mail address.";

  // Builds the chooser in the current scene.
  static AccountChooser* Show(std::vector<std::string> knownAccounts, Done onDone);

  void ChooseAccountAction(const std::string& email);
  void SignInAction();  // with the e-mail field's text
  void CancelAction();

  void OnDestroy() override;
  void RemapReferences(const engine::CloneMap& map) override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  void Build();
  void Finish(std::optional<std::string> email);

  std::vector<std::string> knownAccounts_;
  Done onDone_;
  engine::InputField* emailField_ = nullptr;
  engine::Label* errorLabel_ = nullptr;
};

}  // namespace platform::signin
