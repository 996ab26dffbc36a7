#include "backend/game_tables.h"

#include <algorithm>

namespace backend {

bool GameTable::HasColumn(const std::string& column) const {
  return std::find(columns.begin(), columns.end(), column) != columns.end();
}

const GameTable* FindGameTable(const std::string& name) {
  static const std::vector<GameTable> kTables = {
      {"user", {"coin", "vip", "vvip"}},     // the wallet mirrored to the cloud
      {kLeaderboardTable, {kRankedColumn}},  // the highest coin balance reached
  };
  for (const GameTable& table : kTables) {
    if (table.name == name) return &table;
  }
  return nullptr;
}

}  // namespace backend
