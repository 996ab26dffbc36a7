/*
 * Puts store receipts to the game's back-end client and boils each answer down to one of four
 * verdicts. The client is fetched through client_ on every call, so one that comes or goes later
 * is noticed, and having none counts as NotReached. Validate holds its caller until the answer is
 * there, while ValidateLater passes it on through the engine's dispatcher; both leave the decision
 * to VerdictOf.
 */
#include "store/BackendReceiptValidator.h"

#include "engine/engine.h"

bool BackendReceiptValidator::CanValidate() const {
  platform::backend::Client* client = client_ ? client_() : nullptr;
  return client && client->IsInitialized() && !client->AccountInDate().empty();
}

ReceiptValidator::Verdict BackendReceiptValidator::Validate(const std::string& receipt) {
  platform::backend::Client* client = client_ ? client_() : nullptr;
  if (!client) return Verdict::NotReached;
  const platform::backend::Answer answer = client->ValidateGoogleReceipt(receipt, "receiptDescription", false);
  engine::Current().log().Info("Receipt validation: " + answer.ToString());
  return VerdictOf(answer);
}

void BackendReceiptValidator::ValidateLater(const std::string& receipt, std::function<void(Verdict)> done) {
  platform::backend::Client* client = client_ ? client_() : nullptr;
  engine::Engine& engine = engine::Current();
  if (!client) {
    // Posted rather than called here, so `done` is reached by the same route as with a real
    // answer.
    engine.dispatcher().Post([done = std::move(done)] { done(Verdict::NotReached); });
    return;
  }
  client->AsyncValidateGoogleReceipt(receipt, "receiptDescription", false,
                                     [&engine, done = std::move(done)](platform::backend::Answer answer) {
                                       const Verdict verdict = VerdictOf(answer);
                                       // The answer is turned into text and a verdict before
                                       // posting, so the log and `done` are touched only by the
                                       // posted work.
                                       engine.dispatcher().Post([&engine, done, verdict, line = answer.ToString()] {
                                         engine.log().Info("Receipt validation: " + line);
                                         done(verdict);
                                       });
                                     });
}

ReceiptValidator::Verdict BackendReceiptValidator::VerdictOf(const platform::backend::Answer& answer) {
  if (answer.IsSuccess()) return Verdict::Valid;
  // Must come before the look at the first digit: 429 and 401 also start with 4 and would end as
  // Refused, which gives the purchase up instead of retrying it.
  if (answer.IsClientRequestFailure() || answer.IsServerError() || answer.IsMaintenance() ||
      answer.IsTooManyRequests() || answer.IsBadAccessToken())
    return Verdict::NotReached;
  // Both parts must match; a 409 with another error code falls through to Refused.
  if (answer.StatusCode() == "409" && answer.ErrorCode() == "ReceiptAlreadyUsed") return Verdict::AlreadyCredited;
  const std::string status = answer.StatusCode();
  // Anything else outside the 4xx refusals (a 501, an unknown status) is no verdict either.
  if (status.size() != 3 || status[0] != '4') return Verdict::NotReached;
  return Verdict::Refused;
}
