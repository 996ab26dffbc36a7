// The settings panel's account box, for a guest and once linked: the plate holds the account
// line, the link button stands apart from it, so when the button goes after linking the plate
// is not left as an empty frame.
#if BERRIMAX_HAS_SDL

#include <gtest/gtest.h>

#include "game_screenshot.h"

namespace {

class AccountBox : public GameScreenshot {};

TEST_F(AccountBox, ThePlateHoldsTheAccountLineAndNothingThatGoes) {
  BuildAt(540, 960);
  engine.scene().Find("Canvas/ExitPanel")->SetActive(true);
  Step();
  const Box plate = ScreenBox("Canvas/ExitPanel/AccountPlate", 0);
  const Box line = ScreenBox("Canvas/ExitPanel/AccountLabel", 0);
  const Box link = ScreenBox("Canvas/ExitPanel/ConnectButton", 0);
  EXPECT_FALSE(plate.Overlaps(link)) << "the link button lies on the plate";
  EXPECT_TRUE(plate.Contains(line.left, line.top) && plate.Contains(line.right - 1, line.bottom - 1));
  EXPECT_LT(plate.bottom - plate.top, 2 * (line.bottom - line.top)) << "room on the plate for what is gone";
}

}  // namespace

#endif  // BERRIMAX_HAS_SDL
