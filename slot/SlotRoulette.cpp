#include "slot/SlotRoulette.h"

#include <nlohmann/json.hpp>

void SlotRoulette::ChangeRandomSprite() {}
void SlotRoulette::RouletteAction() {}
void SlotRoulette::ChangeBG(bool) {}
void SlotRoulette::Start() {}
void SlotRoulette::RemapReferences(const engine::CloneMap&) {}
void SlotRoulette::InspectorFields(nlohmann::json& out) const { Component::InspectorFields(out); }
