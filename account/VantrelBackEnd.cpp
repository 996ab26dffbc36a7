#include "account/VantrelBackEnd.h"

void VantrelBackEnd::Awake() { instance_ = this; }

void VantrelBackEnd::OnDestroy() {
  if (instance_.get() == this) instance_.Reset();
}

// The cloud mirror and the leaderboard post land with the account work; until then the
// wallet's calls end here.
void VantrelBackEnd::UpdateRichKingRank(int /*score*/) {}

void VantrelBackEnd::UpdateGameDB(GameDbType /*type*/, int /*value*/) {}
