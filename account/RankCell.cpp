#include "account/RankCell.h"

#include <nlohmann/json.hpp>

#include "engine/scene/inspector.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "foundation/Util.h"

void RankCell::SetRank(int rank, const std::string& nick, int score) {
  if (leftText) leftText->text = std::to_string(rank) + "." + nick;
  if (rightLabel) rightLabel->text = Vantrel::Util::ToFormattedThousands(score);
}

void RankCell::ShowAsOwn(bool own) {
  constexpr engine::Color kOwnBand{1.0f, 0.79f, 0.24f, 1};
  constexpr engine::Color kOwnText{0.12f, 0.08f, 0.02f, 1};
  if (!own) return;  // a fresh copy of the template has the plain look
  if (band) band->color = kOwnBand;
  if (leftText) leftText->color = kOwnText;
  if (rightLabel) rightLabel->color = kOwnText;
}

void RankCell::RemapReferences(const engine::CloneMap& map) {
  map.Remap(leftText);
  map.Remap(rightLabel);
  map.Remap(band);
}

void RankCell::InspectorFields(nlohmann::json& out) const {
  Component::InspectorFields(out);
  out["leftText"] = engine::RefPath(leftText);
  out["rightLabel"] = engine::RefPath(rightLabel);
  out["band"] = engine::RefPath(band);
}
