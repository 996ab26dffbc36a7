#include "backend/storage/group_commit.h"

#include "backend/error.h"

namespace backend::storage {

ScorePostOutcome GroupCommit::Submit(ScorePost post) {
  std::unique_lock lock(mutex_);
  const bool leader = !open_;
  if (leader) open_ = std::make_shared<Group>();
  std::shared_ptr<Group> group = open_;
  const std::size_t mine = group->posts.size();
  group->posts.push_back(std::move(post));
  if (!leader) {
    if (group->posts.size() >= largestGroup_) group->changed.notify_all();  // full: the leader goes now
    group->changed.wait(lock, [&] { return group->written; });
    return group->outcomes[mine];
  }
  // The leader gathers for the window, then closes the group so later posts start the next.
  group->changed.wait_for(lock, window_, [&] { return group->posts.size() >= largestGroup_; });
  open_.reset();
  std::vector<ScorePost> posts = std::move(group->posts);
  lock.unlock();
  std::vector<ScorePostOutcome> outcomes = write_(posts);
  outcomes.resize(
      posts.size(),
      ScorePostOutcome{InternalError("The server could not write its data. Please try again."), std::nullopt});
  lock.lock();
  group->outcomes = std::move(outcomes);
  group->written = true;
  group->changed.notify_all();
  return group->outcomes[mine];
}

}  // namespace backend::storage
