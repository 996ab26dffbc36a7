#pragma once
// The screen hub: the panels other parts open, the notices, the shortage dialogs, the store
// page, the review rule, and the per-frame tick of the back-key stack.
// FIXME: the hub's behaviour lands with the screens; these calls do nothing until then.

#include <string>

#include "engine/scene/component.h"

class InformPanel;
class InformText;
class ExitPanel;
class VipMainPanel;
class LoginPanel;
class IapPanel;

class UIController : public engine::Component {
  ENGINE_COMPONENT(UIController)
 public:
  static UIController* Instance();

  InformPanel* informPanel = nullptr;
  InformText* informText = nullptr;
  ExitPanel* exitPanel = nullptr;
  VipMainPanel* vipMainPanel = nullptr;
  LoginPanel* loginPanel = nullptr;
  IapPanel* iapPanel = nullptr;

  void ShowInformText(const std::string& text);
  void ShowInformPanel(const std::string& text, float duration);
  void ShowIapPanel(const std::string& msg);
  void ShowIapPanelOrComeback(const std::string& msg);
  void I_ShowIapPanel();
  void LinkGamePage();
  void ShowAndroidReview();
  void CheckInappReview();
  void GA_VipSlotSelect();
  void GA_RankSelect();

  void Awake() override;
  void OnDestroy() override;
};
