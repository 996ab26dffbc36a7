#pragma once
// Something the back key can act on: a panel that closes, a screen that goes back a step.
// BackButtonController keeps these on its stack and calls the top one's BackAction.

class BackButtonInterface {
 public:
  virtual ~BackButtonInterface() = default;
  virtual void BackAction() = 0;  // what the back key does to this handler
};
