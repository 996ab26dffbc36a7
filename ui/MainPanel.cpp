#include "ui/MainPanel.h"

bool MainPanel::bClickHod = false;

namespace {
engine::Weak<MainPanel> instance;
}

MainPanel* MainPanel::Instance() { return instance.get(); }

MainPanel::MainPanel() {}

void MainPanel::BetPlusAction() {}
void MainPanel::BetMinusAction() {}
void MainPanel::RefreshBetButtons() {}
void MainPanel::RefreshAllProperty() {}
void MainPanel::RefreshCoin(bool) {}
void MainPanel::RefreshVipTicket(bool) {}
void MainPanel::RefreshVVipTicket(bool) {}
void MainPanel::ShowCountCoin() {}
void MainPanel::IgnoreRaceValueChanged(bool) {}
void MainPanel::AutoButtonAction() {}
void MainPanel::HoldButtonAction() {}
void MainPanel::ShakeBetLabel() {}

void MainPanel::Awake() { instance = this; }
void MainPanel::Start() {}
void MainPanel::OnEnable() {}
void MainPanel::OnDisable() {}
void MainPanel::OnDestroy() {
  if (instance.get() == this) instance.Reset();
}
void MainPanel::RemapReferences(const engine::CloneMap&) {}
void MainPanel::InspectorFields(nlohmann::json& out) const { Component::InspectorFields(out); }

void MainPanel::FinishHold() {}
void MainPanel::WriteAutoState() {}
