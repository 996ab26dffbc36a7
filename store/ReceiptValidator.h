#pragma once
// How the purchaser asks the game back-end whether a receipt is genuine and new.
//   Valid      the back-end accepted it for the signed-in account, also again for a purchase
//              whose first answer was lost: credit it unless the wallet already holds its order;
//   AlreadyCredited  the back-end credited this order before: credit nothing again; consume it
//              when the wallet holds the order, else it is someone else's and refused;
//   Refused    the back-end refused it (a forged receipt, another game's): credit nothing,
//              tell the player, and let the store consume it;
//   NotReached no answer could be had (no connection, a timeout, a server error, maintenance,
//              no signed-in account): keep the purchase pending so it is validated later.

#include <functional>
#include <string>

class ReceiptValidator {
 public:
  enum class Verdict { Valid, AlreadyCredited, Refused, NotReached };

  virtual ~ReceiptValidator() = default;
  // False while no account is signed in: a receipt asked about now could not be bound to one.
  virtual bool CanValidate() const = 0;
  // One blocking request to the back-end.
  virtual Verdict Validate(const std::string& receipt) = 0;
  // The same without holding the main thread: `done` is called on the main thread, on a later
  // frame. This default asks at once, for validators that answer at once.
  virtual void ValidateLater(const std::string& receipt, std::function<void(Verdict)> done) { done(Validate(receipt)); }
};
