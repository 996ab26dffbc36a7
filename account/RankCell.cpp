/*
 * Fills one row's two labels from a rank, a nickname and a score, leaving out a label that is not
 * wired; both label pointers are remapped on cloning, so each copied row writes to its own.
 */
#include "account/RankCell.h"

#include <nlohmann/json.hpp>

#include "engine/scene/inspector.h"
#include "engine/ui/label.h"
#include "foundation/Util.h"

void RankCell::SetRank(int rank, const std::string& nick, int score) {
  if (leftText) leftText->text = std::to_string(rank) + "." + nick;
  if (rightLabel) rightLabel->text = Vantrel::Util::ToFormattedThousands(score);
}

void RankCell::RemapReferences(const engine::CloneMap& map) {
  map.Remap(leftText);
  map.Remap(rightLabel);
}

void RankCell::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["leftText"] = engine::RefPath(leftText);
  out["rightLabel"] = engine::RefPath(rightLabel);
}
