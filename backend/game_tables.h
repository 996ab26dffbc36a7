// The game-data tables the service keeps, and their columns (32-bit integers). One row per
// account per table.
#pragma once

#include <string>
#include <vector>

namespace backend {

struct GameTable {
  std::string name;
  std::vector<std::string> columns;
  bool HasColumn(const std::string& column) const;
};

inline constexpr const char* kLeaderboardTable = "Leaderboard";
inline constexpr const char* kRankedColumn = "rich";  // the column the rank table ranks

// The table of that name, or null.
const GameTable* FindGameTable(const std::string& name);

}  // namespace backend
