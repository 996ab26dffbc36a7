#pragma once
// The screen hub: the panels other parts open, the two notices (a timed notice and a rising
// toast), the shortage dialogs that lead to the shop, the game's store page, the review
// prompt and its rule, two screen-selection events, and the per-frame tick of the back key.
//
// The game opens on the login panel: the hub shows it when it is created.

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
  // The store that installed the game when it came from the Play store.
  static constexpr const char* kPlayStoreInstaller = "com.android.vending";
  // The review prompt is asked for at the first HOLD after more than this many spins, the
  // larger first: at most once for each.
  static constexpr int kReviewThresholds[] = {100, 20};

  // The hub of the scene; set when it is created, null while there is none.
  static UIController* Instance();

  // --- wired in the scene ---
  InformPanel* informPanel = nullptr;    // the timed notice
  InformText* informText = nullptr;      // the toast
  ExitPanel* exitPanel = nullptr;        // settings and exit; the back key opens it
  VipMainPanel* vipMainPanel = nullptr;  // the coupon-mode panel
  LoginPanel* loginPanel = nullptr;      // shown when the hub is created
  IapPanel* iapPanel = nullptr;          // the shop

  // --- notices ---
  void ShowInformText(const std::string& text);                   // the toast
  void ShowInformPanel(const std::string& text, float duration);  // the timed notice, seconds
  // The notice of a link about to open in the browser (as the store page shows it), so the
  // press is answered in the game before the browser takes the screen.
  void ShowOpeningLink();

  // --- shortage dialogs and the shop ---
  void ShowIapPanel(const std::string& msg);            // "OK" opens the shop, "CANCEL" closes
  void ShowIapPanelOrComeback(const std::string& msg);  // "ok" opens the shop, "back normal slot" goes home
  void I_ShowIapPanel();                                // opens the shop

  // --- store page and review ---
  void LinkGamePage();       // the game's page: the store app when it installed the game, else the web
  void ShowAndroidReview();  // starts one review sequence on this component
  void CheckInappReview();   // the review rule, after every HOLD

  // --- screen-selection events ---
  void GA_VipSlotSelect();  // UI "vvip_slot"
  void GA_RankSelect();     // UI "rank"

  void Awake() override;
  void Update() override;  // the back key, and the notice of a failed save
  void OnDestroy() override;
  void RemapReferences(const engine::CloneMap& map) override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  // Tells the player once when saving their progress fails, again only after a save worked.
  void NoticeSaveFailure();
  bool bToldSaveFailure = false;
};
