#pragma once
// One row of the ranking list: "rank.nickname" on the left, the score with thousands
// separators on the right.

#include <string>

#include "engine/scene/component.h"

namespace engine {
class Label;
}

class RankCell : public engine::Component {
  ENGINE_COMPONENT(RankCell)
 public:
  engine::Label* leftText = nullptr;    // rank and nickname
  engine::Label* rightLabel = nullptr;  // the score

  void SetRank(int rank, const std::string& nick, int score);

  void RemapReferences(const engine::CloneMap& map) override;
  void InspectorFields(nlohmann::json& out) const override;
};
