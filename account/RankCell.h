#pragma once
// One row of the ranking list: "rank.nickname" on the left, the score with thousands
// separators on the right. The player's own row is lit: a gold bar under white text.

#include <string>

#include "engine/scene/component.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

class RankCell : public engine::Component {
  ENGINE_COMPONENT(RankCell)
 public:
  engine::Label* leftText = nullptr;    // rank and nickname
  engine::Label* rightLabel = nullptr;  // the score
  engine::Image* band = nullptr;        // the row's band; may be absent

  void SetRank(int rank, const std::string& nick, int score);
  void ShowAsOwn(bool own);

  void RemapReferences(const engine::CloneMap& map) override;
  void InspectorFields(nlohmann::json& out) const override;
};
