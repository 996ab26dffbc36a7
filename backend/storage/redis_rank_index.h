// The rank table's index in Redis, in front of the database, so the own rank costs O(log N)
// however many players are ranked (the database's COUNT over its index grows with the rank).
//
// The database stays the truth; Redis only mirrors each account's best score and when it was
// reached. One sorted set per rank table: the sorted-set score is the game score (a 32-bit
// integer, exact in a double), the member is "<16 hex of (2^63-1 - reachedOrder)>:<owner>".
// Redis orders equal scores by member, so under ZREVRANK the member reached first (smaller
// reachedOrder, larger hex) ranks higher: ties go to whoever reached the score first, as in the
// database. A hash maps each owner to its member; a small Lua script replaces the member only
// by a better one (what ZADD GT does for a plain score), so updates from several servers in
// any order end the same.
//
// The index is rebuilt from the database when its ready mark is missing (Redis flushed or
// restarted empty, or writes were missed while it was away); until then, and whenever Redis
// cannot be reached, answers come from the database: slower, never wrong.
#pragma once

#include <memory>
#include <string>

#include "backend/storage/storage.h"

namespace backend::storage {

// database wrapped with the index at redisUrl ("redis://HOST:PORT" or "unix:///path"); every
// key starts with keyPrefix, so several games (or tests) can share one Redis.
std::unique_ptr<Storage> WithRedisRankIndex(std::unique_ptr<Storage> database, const std::string& redisUrl,
                                            const std::string& keyPrefix = "berrimax:");

}  // namespace backend::storage
