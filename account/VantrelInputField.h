#pragma once
// The nickname field of the login panel. Submitting it (Return while it has the focus) logs
// "On Submit!!" and runs CreateNickName on the nearest LoginPanel among its parents; the
// `loginPanel` field is kept for the scene but not used for that.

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
  engine::Event<const std::string&>::Id submitHandler_ = 0;
};
