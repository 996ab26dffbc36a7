// A monkey at the real game scene. It starts from a legal wallet (read from the first bytes),
// then each pair of bytes is one move of a player's finger: a tap or a long press on one of
// the controls a finger can reach now (the top-most under the control's centre), some frames
// of waiting, or the back key. After every frame the wallet must still be one the game could
// show: coins and coupons never negative, the bet on its ladder (8, 16, 32... up to the
// maximum), the VIP stakes at 1 or more.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/scene/game_scene.h"
#include "frontend/view/draw_order.h"
#include "frontend/view/hit_test.h"
#include "frontend/view/pointer_router.h"
#include "frontend/view/view.h"
#include "support/check.h"
#include "support/game_engine.h"

namespace {

constexpr int kMinBet = 8;

// Reads the input front to back; zeros once it is used up.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t Next() { return empty() ? 0 : data_[at_++]; }
  std::uint32_t Next32() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | Next();
    return value;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

bool OnTheLadder(int bet, int maxBet) {
  if (bet < kMinBet || bet > std::max(kMinBet, maxBet) || bet % kMinBet != 0) return false;
  const int steps = bet / kMinBet;
  return (steps & (steps - 1)) == 0;  // a power of two
}

void CheckWallet() {
  const GameProperty& wallet = *GameProperty::Instance();
  FUZZ_CHECK(wallet.GetCoin() >= 0, "coins never go negative");
  FUZZ_CHECK(wallet.GetVipCoupon() >= 0, "VIP coupons never go negative");
  FUZZ_CHECK(wallet.GetVVipCoupon() >= 0, "VVIP coupons never go negative");
  FUZZ_CHECK(OnTheLadder(wallet.GetBetting(), wallet.GetMaxBetting()), "the bet stays on its ladder");
  FUZZ_CHECK(VipMainPanel::vipBetting >= 1 && VipMainPanel::vipvipBetting >= 1, "the VIP stakes stay at 1 or more");
}

// A wallet a player could have: up to ten million coins and a thousand coupons of each kind,
// and a bet on the ladder for a new player (8 up to 128).
void SetLegalWallet(Bytes& in) {
  GameProperty& wallet = *GameProperty::Instance();
  wallet.SetCoin(static_cast<int>(in.Next32() % 10'000'001), false);
  wallet.SetVipCoupon(static_cast<int>(in.Next32() % 1001), false);
  wallet.SetVVipCoupon(static_cast<int>(in.Next32() % 1001), false);
  int bet = kMinBet << in.Next() % 5;
  while (bet > kMinBet && bet > wallet.GetMaxBetting()) bet /= 2;
  wallet.SetBetting(bet);
  const std::uint8_t flags = in.Next();
  wallet.SetIgnoreRace(flags & 1);
  wallet.SetSoundOn(flags & 2);
}

class Finger {
 public:
  explicit Finger(engine::Engine& engine) : engine_(engine) {}

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine_.Step();
      CheckWallet();
    }
  }

  // The controls a finger can reach now, in drawing order: those on top at their centre.
  std::vector<engine::GameObject*> Reachable() const {
    const engine::Scene& scene = engine_.scene();
    const frontend::View view = frontend::MakeView(scene, engine_.screen().width, engine_.screen().height);
    std::vector<engine::GameObject*> controls;
    for (engine::GameObject* object : frontend::DrawOrder(scene)) {
      if (!frontend::IsControl(*object)) continue;
      const frontend::LocalRect r = frontend::RectOf(object->transform());
      const engine::Vec3 centre{(r.left + r.right) / 2, (r.bottom + r.top) / 2, 0};
      const engine::Vec2 at = frontend::WorldToScreen(view, object->transform().LocalToWorld().TransformPoint(centre));
      if (frontend::HitTest(scene, view, at) == object) controls.push_back(object);
    }
    return controls;
  }

  void Tap(engine::GameObject* control) {
    router_.Click(control);
    Frames(1);
  }
  void Hold(engine::GameObject* control, int frames) {
    router_.Press(control);
    Frames(frames);
    router_.Release(control);
    Frames(1);
  }
  void Back() {
    engine_.input().PressKey(engine::Key::Escape);
    Frames(1);
  }

 private:
  engine::Engine& engine_;
  frontend::PointerRouter router_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::GameEngine game;
  std::string error;
  FUZZ_CHECK(game.Start(std::nullopt, &error), "the shipped settings load");
  Bytes in(data, size);
  SetLegalWallet(in);
  BuildGameScene(game.engine);
  Finger finger(game.engine);
  finger.Frames(1);

  while (!in.empty()) {
    const std::uint8_t move = in.Next(), what = in.Next();
    switch (move % 8) {
      case 5:
        finger.Frames(4 * (what % 32 + 1));  // up to about two seconds
        break;
      case 6:
        finger.Back();
        break;
      default: {
        const std::vector<engine::GameObject*> controls = finger.Reachable();
        if (controls.empty()) {
          finger.Frames(1);
        } else if (move % 8 == 7) {
          finger.Hold(controls[what % controls.size()], 30 + in.Next() % 60);  // half a second or more
        } else {
          finger.Tap(controls[what % controls.size()]);
        }
      }
    }
  }
  game.engine.Quit();
  CheckWallet();
  return 0;
}
