#include "race/RacePanel.h"

RacePanel::RacePanel() {}

void RacePanel::SetScore(std::int32_t value) { score = value; }
int RacePanel::TicketCount(int) { return 1; }

void RacePanel::UpAction() {}
void RacePanel::DownAction() {}
void RacePanel::RaceAction() {}
void RacePanel::HoldAction() {}
void RacePanel::DirectToResultCard(bool) {}
void RacePanel::DirectOnFrontCard() {}
void RacePanel::MakeRandomCard() {}
void RacePanel::SetTrasparentAllImage(float) {}

void RacePanel::OnEnable() {}
void RacePanel::OnDisable() {}
void RacePanel::RemapReferences(const engine::CloneMap&) {}
void RacePanel::InspectorFields(nlohmann::json& out) const { Component::InspectorFields(out); }

engine::Routine RacePanel::PresentCard() { co_return; }
engine::Routine RacePanel::RevealCard(bool) { co_return; }
void RacePanel::RestorePendingCard() {}
engine::Image* RacePanel::CardInPlay() const { return nullptr; }
