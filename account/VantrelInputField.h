#pragma once
// The nickname field of the login panel. Submitting it (Return while it has the focus) logs
// "On Submit!!" and runs CreateNickName (through SubmitFromField, so the same Return is not
// run twice) on the nearest LoginPanel among its parents; the
// `loginPanel` field is kept for the scene but not used for that. Typing past the character
// limit is not dropped silently: the toast says how long a nickname may be.

#include "engine/ui/input_field.h"

class LoginPanel;

class VantrelInputField : public engine::InputField {
  ENGINE_COMPONENT(VantrelInputField)
 public:
  LoginPanel* loginPanel = nullptr;

  void Awake() override;
  void OnDestroy() override;
  void RemapReferences(const engine::CloneMap& map) override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  void OnSubmit();
  void TellTheLimit();
  engine::Event<const std::string&>::Id submitHandler_ = 0;
  engine::Event<>::Id limitHandler_ = 0;
};
