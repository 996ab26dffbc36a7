#include "ui/BackButtonSupportBehaviour.h"

#include "ui/BackButtonController.h"

void BackButtonSupportBehaviour::OnEnable() { BackButtonController::Instance()->Push(this); }

// Removing this panel's own entry rather than the top one: a panel closed out of order would
// otherwise leave its entry behind and take another open panel's.
void BackButtonSupportBehaviour::OnDisable() { BackButtonController::Instance()->Remove(this); }

void BackButtonSupportBehaviour::BackAction() { gameObject().SetActive(false); }
