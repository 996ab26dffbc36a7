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
  // A bright gold bar in place of the dark band, with white text on it.
  constexpr engine::Color kOwnBar{1.0f, 0.79f, 0.24f, 0.5f};
  if (!own) return;  // a fresh copy of the template has the plain look
  if (band) {
    band->sprite.clear();  // a plain bar in its colour
    band->color = kOwnBar;
  }
  if (leftText) leftText->color = engine::Color::White();
  if (rightLabel) rightLabel->color = engine::Color::White();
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
