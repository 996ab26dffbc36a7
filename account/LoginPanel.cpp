#include "account/LoginPanel.h"

#include "engine/scene/game_object.h"

void LoginPanel::OnEnable() { gameObject().SetActive(false); }
