#pragma once
// The panel of the two coupon modes (VIP and VVIP): the stake, the labels, the camera colour.
// FIXME: the panel's behaviour lands with the coupon modes; the stakes and the calls the
// slot machine makes exist already.

#include "engine/scene/component.h"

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

  engine::Label* modeLabel = nullptr;
  engine::Label* ticketLabel = nullptr;
  engine::Label* autoLabel = nullptr;
  engine::Image* modeBGImage = nullptr;
  engine::GameObject* mainSpinPanel = nullptr;
  engine::Camera* mainCamera = nullptr;
  engine::Toggle* ignoreRaceToggle = nullptr;
  engine::Button* spinButton = nullptr;
  engine::Label* centerModeLabel = nullptr;

  void PlusButtonAction();
  void MinusButtonAction();
  void RefreshTicket(bool bCount);
  void HomeButtonAction();
  void AutoButtonAction();
  void IgnoreRaceValueChanged(bool val);
  void ShakeTicketLabel();
};
