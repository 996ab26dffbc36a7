#pragma once
// The heads-up display of the two coupon modes (VIP and VVIP): the mode name, the coupon
// stake with its plus and minus buttons, spin, auto and home, the ignore-race switch and a
// large centre label naming the mode. Shown exactly while a coupon mode is played; showing it
// hides the normal spin area and recolours the camera background, hiding it undoes both.
//
// The stakes are whole coupons, 1 at every launch and never stored; the slot machine reads
// them when it spins in a coupon mode. A stake is raised only while it is below the coupons
// held at that moment, and never below 1.

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace engine {
class Button;
class Camera;
class GameObject;
class Image;
class Label;
class Toggle;
}  // namespace engine

class VipMainPanel : public engine::Component {
  ENGINE_COMPONENT(VipMainPanel)
 public:
  static int vipBetting;     // VIP coupon stake; 1 at every launch, never stored
  static int vipvipBetting;  // VVIP coupon stake; 1 at every launch, never stored

  // Camera backgrounds, 8-bit red, green, blue.
  static constexpr engine::Vec3 kVipCameraColor{7, 59, 77};
  static constexpr engine::Vec3 kVVipCameraColor{59, 23, 75};
  static constexpr engine::Vec3 kNormalCameraColor{34, 42, 63};
  static constexpr engine::Color kVipModeBGColor{0.5f, 0.5f, 0.5f, 1};  // grey; white in VVIP

  // --- wired in the scene ---
  engine::Label* modeLabel = nullptr;           // "VIP" or "VVIP"
  engine::Label* ticketLabel = nullptr;         // the stake: "<size=20>BET </size> " + stake
  engine::Label* autoLabel = nullptr;           // "AUTO\nON" or "AUTO\nOFF"
  engine::Image* modeBGImage = nullptr;         // behind the mode name: grey in VIP, white in VVIP
  engine::GameObject* mainSpinPanel = nullptr;  // the normal spin area, hidden while shown
  engine::Tween ticketLabelTween;               // the stake-label shake, made at the first and reused
  engine::Camera* mainCamera = nullptr;         // its background marks the mode
  engine::Toggle* ignoreRaceToggle = nullptr;   // shown only while auto-spin is on
  engine::Button* spinButton = nullptr;         // non-interactable while the reels turn
  engine::Label* centerModeLabel = nullptr;     // large "VIP" or "VVIP"; hidden while a win shows

  // --- stake ---
  void PlusButtonAction();
  void MinusButtonAction();
  void RefreshTicket(bool bCount);  // mode name, its background, stake and auto labels; flag unused

  // --- controls ---
  void HomeButtonAction();  // back to the normal mode
  void AutoButtonAction();  // flips the auto-spin shared with the normal mode
  void IgnoreRaceValueChanged(bool val);
  void ShakeTicketLabel();  // red shake of the stake label, white again at its end

  // --- life cycle ---
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void RemapReferences(const engine::CloneMap& map) override;
  void InspectorFields(nlohmann::json& out) const override;

 private:
  static int& CurrentStake();  // VIP mode's stake, or VVIP's in any other mode
  static int CurrentCoupons();
  void WriteAutoState();
  void SetCameraColor(engine::Vec3 rgb);

  // Handler ids of the two coupon callbacks while enabled; 0 when not subscribed.
  engine::Event<bool>::Id vipHandler_ = 0;
  engine::Event<bool>::Id vvipHandler_ = 0;
};
