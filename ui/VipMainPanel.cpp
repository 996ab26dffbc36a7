#include "ui/VipMainPanel.h"

int VipMainPanel::vipBetting = 1;
int VipMainPanel::vipvipBetting = 1;

void VipMainPanel::PlusButtonAction() {}
void VipMainPanel::MinusButtonAction() {}
void VipMainPanel::RefreshTicket(bool) {}
void VipMainPanel::HomeButtonAction() {}
void VipMainPanel::AutoButtonAction() {}
void VipMainPanel::IgnoreRaceValueChanged(bool) {}
void VipMainPanel::ShakeTicketLabel() {}
