/*
 * Keeps the current key set and looks keys up in it by id. A set from a file is loaded once, in
 * the constructor; one from a URL is fetched inside Find when RefreshIfDue finds it due. The mutex
 * guards the held set, the last error and the refresh timing, but is not held during a fetch.
 */
#include "backend/jwks_cache.h"

#include "backend/crypto.h"
#include "backend/jwks_fetch.h"

namespace backend {

JwksCache::JwksCache(JwksSource source, std::shared_ptr<Clock> clock)
    : source_(std::move(source)), clock_(std::move(clock)) {
  if (source_.file.empty()) return;
  auto text = ReadTextFile(source_.file);
  auto keys = text ? ParseJwks(*text) : Result<KeySet>(text.error());
  if (keys) {
    keys_ = std::make_shared<const KeySet>(std::move(*keys));
  } else {
    lastError_ = Unavailable("Google sign-in is not set up on this server: " + keys.error().message);
  }
}

void JwksCache::RefreshIfDue(bool idKnown) {
  if (!source_.file.empty() || source_.url.empty()) return;
  Time now = clock_->Now();
  {
    std::lock_guard lock(mutex_);
    // An unknown id also makes a fetch due, so a newly published key can be found before the old
    // set expires; the minimum interval limits how often such ids cause one.
    bool due = !keys_ || now >= expiresAt_ || !idKnown;
    bool waitedEnough = !attempted_ || now - lastAttempt_ >= source_.minRefreshInterval;
    if (fetching_ || !due || !waitedEnough) return;
    fetching_ = true;
    attempted_ = true;
    // Recorded before the fetch, so a failed attempt also has to wait out the interval.
    lastAttempt_ = now;
  }
  auto fetched = FetchJwks(source_.url, source_.fetchTimeout);
  auto keys = fetched ? ParseJwks(fetched->body) : Result<KeySet>(fetched.error());
  std::lock_guard lock(mutex_);
  fetching_ = false;
  if (!keys) {
    // The keys already held stay in use: Google's keys outlive their cache lifetime.
    lastError_ = keys.error().status == 503
                     ? keys.error()
                     : Unavailable("Google sign-in cannot check tokens right now: " + keys.error().message);
    return;
  }
  // Replaces the pointer, not the map: a Find still reading the old set keeps it alive.
  keys_ = std::make_shared<const KeySet>(std::move(*keys));
  expiresAt_ = now + fetched->lifetime;
  lastError_.reset();
}

Result<VerifyingKey> JwksCache::Find(const std::string& id) {
  auto held = [&] {
    std::lock_guard lock(mutex_);
    return keys_;
  };
  auto keys = held();
  RefreshIfDue(keys && keys->count(id) > 0);
  keys = held();
  if (!keys) {
    std::lock_guard lock(mutex_);
    return lastError_ ? *lastError_ : Unavailable("Google sign-in cannot check tokens right now.");
  }
  auto found = keys->find(id);
  if (found == keys->end()) return BadUnauthorized("The Google sign-in was refused: the token names an unknown key.");
  return found->second;
}

}  // namespace backend
