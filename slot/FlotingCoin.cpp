#include "slot/FlotingCoin.h"

void FlotingCoin::MoveToTarget(engine::Vec3 end) { StartCoroutine(Fly(end)); }

engine::Routine FlotingCoin::Fly(engine::Vec3) { co_return; }
