/*
 * Builds a modal account dialog from code and reports one answer through a callback. Show stores
 * the accounts and the callback before Build creates the canvas, rows, e-mail field and buttons. A
 * row press, a valid typed address and Cancel all end in Finish, which takes the callback out,
 * destroys the dialog and then calls it. OnDestroy covers a dialog removed in some other way, and
 * the emptied callback is what keeps the two paths from both answering.
 */
#include "platform/signin/account_chooser.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "platform/signin/known_accounts.h"

namespace platform::signin {

namespace {

constexpr engine::Color kShade{0, 0, 0, 0.7f};
constexpr engine::Color kGold{1.0f, 0.79f, 0.24f, 1};
constexpr engine::Color kSoft{0.78f, 0.8f, 0.92f, 1};
constexpr engine::Color kError{1.0f, 0.45f, 0.4f, 1};
constexpr int kSortingOrder = 1000;  // above every panel of the game
constexpr engine::Vec2 kWindow{940, 1400};

// Positions are local to the parent, so children of the centred window are laid out around its
// middle, with y growing upwards.
engine::GameObject* Place(const std::string& name, engine::GameObject* parent, engine::Vec2 at, engine::Vec2 size) {
  auto* object = engine::GameObject::Create(name, parent);
  object->transform().SetLocalPosition({at.x, at.y, 0});
  object->transform().size = size;
  return object;
}

engine::Label* AddText(engine::GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                       engine::Vec2 at, engine::Vec2 size) {
  auto* label = Place(name, parent, at, size)->AddComponent<engine::Label>();
  label->text = text;
  label->fontSize = fontSize;
  return label;
}

engine::Image* AddPicture(engine::GameObject* parent, const std::string& name, engine::Vec2 at, engine::Vec2 size,
                          const std::string& sprite, bool catchesPresses) {
  auto* image = Place(name, parent, at, size)->AddComponent<engine::Image>();
  image->sprite = sprite;
  // Decorative pictures pass false so that they do not take presses meant for the controls.
  image->raycastTarget = catchesPresses;
  return image;
}

engine::Button* AddButton(engine::GameObject* parent, const std::string& name, engine::Vec2 at, engine::Vec2 size,
                          const std::string& sprite, const std::string& caption, int fontSize) {
  auto* button = AddPicture(parent, name, at, size, sprite, true)->gameObject().AddComponent<engine::Button>();
  // The caption is 40 units narrower than the button, which leaves 20 on each side, and it stays
  // on one line.
  auto* label = AddText(&button->gameObject(), "Label", caption, fontSize, {0, 0}, {size.x - 40, size.y});
  label->bold = true;
  label->wrap = false;
  return button;
}

// The dialog body is the game's panel art, drawn as two mirrored halves.
void AddWindowArt(engine::GameObject* window) {
  // With a width of 940 each half is 470 wide and centred 235 from the middle, so the two meet at
  // x = 0. The right one is flipped by its negative x scale.
  AddPicture(window, "Left", {-kWindow.x / 4, 0}, {kWindow.x / 2, kWindow.y}, "backgrounds/panel_half", false);
  AddPicture(window, "Right", {kWindow.x / 4, 0}, {kWindow.x / 2, kWindow.y}, "backgrounds/panel_half", false)
      ->transform()
      .SetLocalScale({-1, 1, 1});
}

}  // namespace

AccountChooser* AccountChooser::Show(std::vector<std::string> knownAccounts, Done onDone) {
  // The scope holds back life-cycle calls while it lives, so they find the callback and the
  // widgets already set.
  engine::Scene::BuildScope build(engine::Current().scene());
  auto* chooser = engine::GameObject::Create("SignInChooser")->AddComponent<AccountChooser>();
  chooser->knownAccounts_ = std::move(knownAccounts);
  chooser->onDone_ = std::move(onDone);
  chooser->Build();
  return chooser;
}

void AccountChooser::Build() {
  engine::GameObject* root = &gameObject();
  root->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
  root->AddComponent<engine::CanvasScaler>();  // 1080 x 1920, fitted to the width

  // The shade catches every press, so the game below cannot be played while it is asked.
  Place("SignInShade", root, {0, 0}, {4000, 4000})->AddComponent<engine::Image>()->color = kShade;
  engine::GameObject* window = Place("SignInWindow", root, {0, 0}, kWindow);
  AddWindowArt(window);

  AddText(window, "SignInGoogleMark", "G", 96, {0, 590}, {140, 120})->bold = true;
  AddText(window, "SignInTitle", "Choose an account", 64, {0, 480}, {860, 90})->bold = true;
  AddText(window, "SignInSubtitle", "to continue to Berrimax", 40, {0, 405}, {860, 60})->color = kSoft;

  float y = 290;
  // Rows go down from 290 in steps of 140; accounts beyond kMaxKnownAccounts get no row. After the
  // loop y is where the next row would have been.
  for (std::size_t i = 0; i < knownAccounts_.size() && i < kMaxKnownAccounts; ++i, y -= 140) {
    const std::string& email = knownAccounts_[i];
    auto* row = AddButton(window, "SignInAccount" + std::to_string(i + 1), {0, y}, {780, 120}, "buttons/wide", email, 40);
    // The address is captured as a copy, so the handler does not depend on the list element.
    row->onClick.Add([this, email] { ChooseAccountAction(email); });
  }

  // The field sits below the last row with room for its label. Two accounts take 290 and 150 and
  // leave y at 10, so the field is at -50, its label at 50 and the error line at -145. Four
  // accounts put the field at -330 and the error line at -425, still above the buttons at -560.
  // Without accounts the field moves up to 200.
  const float fieldY = knownAccounts_.empty() ? 200 : y - 60;
  AddText(window, "SignInOtherLabel", knownAccounts_.empty() ? "E-mail" : "Use another account", 40,
          {0, fieldY + 100}, {780, 60})
      ->color = kGold;
  AddPicture(window, "SignInEmailField", {0, fieldY}, {780, 120}, "backgrounds/bet_plate", true);
  // Found by the name given to the picture just above; the two strings must stay the same.
  emailField_ = window->Find("SignInEmailField")->AddComponent<engine::InputField>();
  emailField_->placeholder = "name@example.com";
  emailField_->characterLimit = 254;
  // Ending the edit submits the address just as the Sign in button does. Should both fire, the
  // second Finish finds no callback left and reports nothing.
  emailField_->onEndEdit.Add([this](const std::string&) { SignInAction(); });
  errorLabel_ = AddText(window, "SignInError", "", 36, {0, fieldY - 95}, {780, 60});
  errorLabel_->color = kError;

  AddButton(window, "SignInCancelButton", {-200, -560}, {340, 140}, "buttons/cancel", "Cancel", 52)
      ->onClick.Add([this] { CancelAction(); });
  AddButton(window, "SignInButton", {200, -560}, {340, 140}, "buttons/ok", "Sign in", 52)
      ->onClick.Add([this] { SignInAction(); });
}

void AccountChooser::ChooseAccountAction(const std::string& email) { Finish(email); }

// An empty result from NormalizeEmail means the address was not accepted: the error line is set
// and the callback is kept, so the player can try again.
void AccountChooser::SignInAction() {
  const std::string email = NormalizeEmail(emailField_ ? emailField_->text() : "");
  if (email.empty()) {
    if (errorLabel_) errorLabel_->text = kBadAddressText;
    return;
  }
  Finish(email);
}

void AccountChooser::CancelAction() { Finish(std::nullopt); }

// The callback is moved out and cleared before Destroy, so OnDestroy finds nothing to report and a
// repeated press cannot answer twice. It is called last, from a local, and so does not rely on
// this component's fields.
void AccountChooser::Finish(std::optional<std::string> email) {
  Done done = std::move(onDone_);
  onDone_ = nullptr;
  engine::Destroy(&gameObject());
  if (done) done(std::move(email));
}

// Gone without an answer (a scene load, the end of the game): that is a cancel.
void AccountChooser::OnDestroy() {
  // Holds a callback only when Finish has not run. It is cleared before the call, so it cannot be
  // reported again.
  if (Done done = std::move(onDone_)) {
    onDone_ = nullptr;
    done(std::nullopt);
  }
}

// Both pointers lead to widgets in the chooser's own tree, so a clone must have them redirected to
// its own copies.
void AccountChooser::RemapReferences(const engine::CloneMap& map) {
  map.Remap(emailField_);
  map.Remap(errorLabel_);
}

void AccountChooser::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["knownAccounts"] = knownAccounts_;
  out["error"] = errorLabel_ ? errorLabel_->text : "";
}

}  // namespace platform::signin
