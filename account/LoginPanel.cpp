#include "account/LoginPanel.h"

#include "analytics/GACenter.h"
#include "engine/scene/game_object.h"

void LoginPanel::OnEnable() {
  // The login screen starts the analytics check at the start of every run; until sign-in
  // exists the panel does only that and steps aside.
  Vantrel::GACenter::Instance()->CheckDependency();
  gameObject().SetActive(false);
}
