#pragma once
// Receipts validated by the game's back-end client: its Google-store receipt validation with
// the description "receiptDescription", never as a subscription.
//   success (a repeat claim too)                   -> Valid
//   409 ReceiptAlreadyUsed                         -> AlreadyCredited
//   no answer, timeout, 5xx, maintenance, 429, 401 -> NotReached (retried later, never lost)
//   any other refusal (400 InvalidReceipt, 403)    -> Refused

#include <functional>

#include "platform/backend/client.h"
#include "store/ReceiptValidator.h"

class BackendReceiptValidator : public ReceiptValidator {
 public:
  // `client` gives the game's client, or null while there is none.
  explicit BackendReceiptValidator(std::function<platform::backend::Client*()> client) : client_(std::move(client)) {}

  bool CanValidate() const override;
  Verdict Validate(const std::string& receipt) override;
  // On a worker of the client; the verdict is handed to the main thread.
  void ValidateLater(const std::string& receipt, std::function<void(Verdict)> done) override;

  // The verdict an answer of the receipt validation gives.
  static Verdict VerdictOf(const platform::backend::Answer& answer);

 private:
  std::function<platform::backend::Client*()> client_;
};
