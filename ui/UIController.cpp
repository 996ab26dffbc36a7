#include "ui/UIController.h"

namespace {
UIController* instance = nullptr;
}

UIController* UIController::Instance() { return instance; }

void UIController::Awake() { instance = this; }
void UIController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void UIController::ShowInformText(const std::string&) {}
void UIController::ShowInformPanel(const std::string&, float) {}
void UIController::ShowIapPanel(const std::string&) {}
void UIController::ShowIapPanelOrComeback(const std::string&) {}
void UIController::I_ShowIapPanel() {}
void UIController::LinkGamePage() {}
void UIController::ShowAndroidReview() {}
void UIController::CheckInappReview() {}
void UIController::GA_VipSlotSelect() {}
void UIController::GA_RankSelect() {}
