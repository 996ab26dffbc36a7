#pragma once
// How the purchaser asks the game back-end whether a receipt is genuine and new.
//   Valid      the back-end accepted it for the signed-in account: credit it;
//   Refused    the back-end refused it (a forged receipt, another game's, a replay): credit
//              nothing and let the store consume it;
//   NotReached no answer could be had (no connection, a timeout, a server error, maintenance,
//              no signed-in account): keep the purchase pending so it is validated later.

#include <string>

class ReceiptValidator {
 public:
  enum class Verdict { Valid, Refused, NotReached };

  virtual ~ReceiptValidator() = default;
  // False while no account is signed in: a receipt asked about now could not be bound to one.
  virtual bool CanValidate() const = 0;
  // One blocking request to the back-end.
  virtual Verdict Validate(const std::string& receipt) = 0;
};
