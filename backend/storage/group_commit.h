// Group commit for score posts: posts that arrive within a short window are written by one
// statement, so many players' updates share one durable write instead of taking one each.
// The first post of a window waits out the window (or until the group is full) and then
// writes the whole group; the others wait for that write. Every poster is answered only
// after the statement that holds its post has committed, with its own outcome.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "backend/result.h"
#include "backend/storage/storage.h"

namespace backend::storage {

struct ScorePost {
  std::string rowInDate;
  std::string ownerInDate;
  std::int32_t score = 0;
  Time now{};
};

struct ScorePostOutcome {
  Result<WriteOutcome> outcome = WriteOutcome::Done;
  std::optional<RankEntry> raised;  // the owner's new entry when the post raised the best
};

class GroupCommit {
 public:
  // Writes a group; answers one outcome per post, in the group's order.
  using WriteGroup = std::function<std::vector<ScorePostOutcome>(const std::vector<ScorePost>&)>;

  GroupCommit(std::chrono::microseconds window, std::size_t largestGroup, WriteGroup write)
      : window_(window), largestGroup_(largestGroup), write_(std::move(write)) {}

  // Blocks until the group holding the post is written.
  ScorePostOutcome Submit(ScorePost post);

 private:
  struct Group {
    std::vector<ScorePost> posts;
    std::vector<ScorePostOutcome> outcomes;
    bool written = false;
    std::condition_variable changed;  // a post joined (for the leader), or the group was written
  };

  const std::chrono::microseconds window_;
  const std::size_t largestGroup_;
  const WriteGroup write_;
  std::mutex mutex_;
  std::shared_ptr<Group> open_;  // the group new posts join; null: the next post starts one
};

}  // namespace backend::storage
