#include "simulated_player.h"

#include <random>

#include "backend/crypto.h"
#include "platform/purchase/store_receipt.h"

namespace berrimax_load {

namespace {

constexpr int kSpinsPerRankPost = 5;
constexpr int kSpinsPerTopPage = 10;
constexpr int kSpinsPerOwnRank = 10;
constexpr int kSpinsPerPurchase = 50;

// The checks use a connection of their own: they may ask another server than the one the player
// used, and const methods cannot send through `client_`. Timeouts are in seconds.
httplib::Client ClientFor(const Endpoint& server) {
  httplib::Client client(server.host, server.port);
  client.set_connection_timeout(5);
  client.set_read_timeout(10);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  return client;
}

}  // namespace

// `options_` is a reference, so the options must outlive the player.
SimulatedPlayer::SimulatedPlayer(const LoadOptions& options, const Endpoint& server, int number)
    : options_(options), number_(number), client_(server.host, server.port) {
  client_.set_connection_timeout(5);
  client_.set_read_timeout(10);
  client_.set_keep_alive(true);
  client_.set_tcp_nodelay(true);  // small requests leave at once, as the game's do
}

Reply SimulatedPlayer::SendWith(httplib::Client& client, const std::string& method, const std::string& path,
                                const nlohmann::json& body) const {
  httplib::Headers headers;
  // Empty until SignIn has stored the token, so the login request itself goes out without the
  // header.
  if (!access_.empty()) headers.emplace("Authorization", "Bearer " + access_);
  std::string text = body.is_null() ? "" : body.dump();
  httplib::Result result = method == "GET"   ? client.Get(path.c_str(), headers)
                           : method == "PUT" ? client.Put(path.c_str(), headers, text, "application/json")
                                             : client.Post(path.c_str(), headers, text, "application/json");
  // No HTTP answer at all, such as a refused connection or a timeout, becomes status 0.
  if (!result) return {};
  // With exceptions turned off, a body that is not JSON gives a discarded value and the status is
  // still reported.
  return Reply{result->status, nlohmann::json::parse(result->body, nullptr, false)};
}

Reply SimulatedPlayer::Send(const std::string& method, const std::string& path, const nlohmann::json& body) {
  auto start = std::chrono::steady_clock::now();
  Reply reply = SendWith(client_, method, path, body);
  // Recorded whatever the outcome, so timeouts weigh on the percentiles too.
  latenciesMs_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  ++requests_;
  // 409 is the expected answer to a receipt sent again, so it is not a failure.
  if (reply.status != 200 && reply.status != 409) ++failures_;
  return reply;
}

bool SimulatedPlayer::SignIn() {
  // A random guest id gives every player in every run a fresh account, which CheckStored relies on
  // when it expects exactly one user row.
  Reply login = Send("POST", "/v1/auth/guest", {{"guestId", backend::RandomHex(16)}, {"note", "berrimax-load"}});
  if (login.status != 200) return false;
  access_ = login.body["accessToken"];
  inDate_ = login.body["inDate"];
  // The nickname's result is not needed later, so a refusal only adds to the failures and sign-in
  // goes on.
  Send("PUT", "/v1/account/nickname", {{"nickname", "load" + backend::RandomHex(4)}});
  Reply user = Send("POST", "/v1/tables/user/rows", {{"columns", {{"coin", 0}, {"vip", 0}, {"vvip", 0}}}});
  Reply board = Send("POST", "/v1/tables/Leaderboard/rows", {{"columns", {{"rich", 0}}}});
  if (user.status != 200 || board.status != 200) return false;
  userRow_ = user.body["inDate"];
  boardRow_ = board.body["inDate"];
  return true;
}

void SimulatedPlayer::Play(std::chrono::steady_clock::time_point deadline) {
  // Both limits are tested between spins, so a spin that has started sends all its requests. The
  // requests made by SignIn count towards the cap.
  for (int spin = 1; std::chrono::steady_clock::now() < deadline && requests_ < options_.maxRequestsPerPlayer; ++spin) {
    Spin(spin);
  }
}

void SimulatedPlayer::PostScore(int score) {
  // Raised before sending: if the answer is lost, the server may still hold this score, and
  // CheckStored must accept it.
  bestScoreSent_ = std::max(bestScoreSent_, score);
  Reply posted = Send("PUT", "/v1/ranks/" + options_.rankId + "/score",
                      {{"table", "Leaderboard"}, {"rowInDate", boardRow_}, {"columns", {{"rich", score}}}});
  if (posted.status == 200) bestScoreAcknowledged_ = std::max(bestScoreAcknowledged_, score);
}

// The balance rises by 10 a spin and ends in the last digit of the player's number: player 23 has
// 73 on spin 7. It is never 0, so any acknowledged score makes Ranked true.
void SimulatedPlayer::Spin(int spin) {
  // Each spin stores the new coin balance; every few spins the richest balance goes to the
  // rank table, the player looks at the board and its own place, and now and then buys coins.
  int coin = spin * 10 + number_ % 10;
  if (options_.mix == LoadOptions::Mix::Scores) return PostScore(coin);
  if (options_.mix == LoadOptions::Mix::Time) {
    Send("GET", "/v1/time", nullptr);
    return;
  }
  // Noted before the request for the same reason as the best score: an unanswered write may have
  // been stored.
  coinSent_ = coin;
  Reply stored =
      Send("PUT", "/v1/tables/user/rows/" + userRow_, {{"ownerInDate", inDate_}, {"columns", {{"coin", coin}}}});
  if (stored.status == 200) coinAcknowledged_ = coin;
  if (spin % kSpinsPerRankPost == 0) PostScore(coin);
  if (spin % kSpinsPerTopPage == 0) Send("GET", "/v1/ranks/" + options_.rankId + "?limit=20", nullptr);
  if (spin % kSpinsPerOwnRank == 0) Send("GET", "/v1/ranks/" + options_.rankId + "/me", nullptr);
  // True on spins 1, 51, 101, so even a short run makes a purchase, and never on a spin that also
  // posts a rank.
  if (spin % kSpinsPerPurchase == 1) BuyCoins();  // a first purchase early, then now and then
}

void SimulatedPlayer::BuyCoins() {
  platform::StoreOrder order = platform::NewStoreOrder(options_.packageName, options_.productId);
  std::string error;
  auto receipt = platform::SignStoreReceipt(order, options_.storeKey, &error);
  if (!receipt) {
    ++failures_;
    return;
  }
  // Sent twice, as a game that lost the first answer would: the second is answered as a
  // repeat of the first and credits nothing more.
  nlohmann::json claim = {{"receipt", *receipt}, {"description", "receiptDescription"}, {"subscription", false}};
  bool answered = true;
  for (int attempt = 0; attempt < 2; ++attempt) {
    Reply reply = Send("POST", "/v1/receipts/google", claim);
    const bool repeat = reply.status == 200 && reply.body.value("repeat", false);
    if (reply.status == 200 && !repeat) {
      ++receiptCredits_[order.orderId];
      ++receiptsCredited_;
    }
    if (repeat) ++replaysRepeated_;
    if (reply.status != 200) answered = false;
  }
  receiptCredits_.try_emplace(order.orderId, 0);
  receiptAnswered_[order.orderId] = answered;
}

Reply SimulatedPlayer::OwnRank(const Endpoint& at) const {
  httplib::Client client = ClientFor(at);
  return SendWith(client, "GET", "/v1/ranks/" + options_.rankId + "/me", nullptr);
}

std::vector<std::string> SimulatedPlayer::CheckStored(const Endpoint& checker) const {
  std::vector<std::string> problems;
  const std::string who = "player " + std::to_string(number_) + ": ";
  httplib::Client client = ClientFor(checker);
  Reply user = SendWith(client, "GET", "/v1/tables/user/rows", nullptr);
  if (user.status != 200 || user.body["rows"].size() != 1) {
    problems.push_back(who + "its user row cannot be read");
  } else {
    int coin = std::stoi(user.body["rows"][0]["coin"]["N"].get<std::string>());
    // Either value is right when the last write went unanswered. A player that never wrote coins
    // still matches, as its row was created with 0.
    if (coin != coinAcknowledged_ && coin != coinSent_) {
      problems.push_back(who + "coin " + std::to_string(coin) + " stored, " + std::to_string(coinAcknowledged_) +
                         " acknowledged");
    }
  }
  Reply board = SendWith(client, "GET", "/v1/tables/Leaderboard/rows", nullptr);
  Reply rank = SendWith(client, "GET", "/v1/ranks/" + options_.rankId + "/me", nullptr);
  if (bestScoreAcknowledged_ > 0) {
    if (rank.status != 200 || board.status != 200) {
      problems.push_back(who + "its rank or its Leaderboard row cannot be read");
    } else {
      int score = std::stoi(rank.body["rows"][0]["score"]["N"].get<std::string>());
      int rich = std::stoi(board.body["rows"][0]["rich"]["N"].get<std::string>());
      // With 150 acknowledged and 200 sent but unanswered, anything from 150 to 200 is accepted.
      if (score < bestScoreAcknowledged_ || score > bestScoreSent_) {
        problems.push_back(who + "rank score " + std::to_string(score) + ", best acknowledged " +
                           std::to_string(bestScoreAcknowledged_));
      }
      // The rank table and the Leaderboard row are separate reads of the same post, so they must
      // show the same number.
      if (score != rich) {
        problems.push_back(who + "rank score " + std::to_string(score) + " but row rich " + std::to_string(rich));
      }
    }
  }
  for (const auto& [orderId, credits] : receiptCredits_) {
    if (credits > 1) problems.push_back(who + "receipt " + orderId + " credited " + std::to_string(credits) + " times");
    // Zero credits count as a loss only if both submissions were answered. If the first timed out
    // and the second got 409, the credit may have happened unseen, and nothing is reported.
    if (credits == 0 && receiptAnswered_.at(orderId))
      problems.push_back(who + "receipt " + orderId + " never credited");
  }
  return problems;
}

}  // namespace berrimax_load
