// The shop and the store services of the scene:
//   - "VantrelPurchaser" and "AdmobManager", root objects of their own (they survive scene
//     loads); the purchaser registers the catalog at start, the ad controller loads its two
//     rewarded ads and the bottom banner;
//   - the shop panel "IapPanel" (under the canvas, hidden): the three free charges by ad in
//     a row at the top, then a row each of coin, VIP and VVIP packs, the remove-ads product
//     and the close button. Every product and charge is one IapCell button.
// The payment sheet and the video ad are the platform stand-ins' own screens over the game.

#include <string>

#include "app/scene/game_scene.h"
#include "app/scene/panel_builders.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "foundation/Util.h"
#include "store/AdmobManager.h"
#include "store/IapCell.h"
#include "store/IapInfoParser.h"
#include "store/IapPanel.h"
#include "store/VantrelPurchaser.h"

namespace {

using panels::AddButton;
using panels::AddDecoration;
using panels::AddImage;
using panels::AddLabel;
using C = IapInfo::CATEGORY;

// Cells 300 wide on columns 330 apart leave gaps of 30, and the three together reach 480 to either
// side, inside the 1040-wide panel. The height has no slack: the pack rows stand 290 apart, which
// a 60-high title and a 230-high cell fill exactly, so a taller cell would run into the next
// title.
constexpr engine::Vec2 kSaleCell{300, 230};
// Centred at y 530, a free cell spans 380 to 680, so its lower edge just meets the top of the
// COINS title (350 + 30).
constexpr engine::Vec2 kFreeCell{300, 300};
constexpr float kColumns[] = {-330, 0, 330};
constexpr engine::Color kWell{0.09f, 0.06f, 0.18f, 0.9f};  // behind a free charge's state

// What a cell shows: its icon and the scene's quantity text.
std::string Quantity(C category) {
  // A category that the catalog lacks gives an empty text, so its cell is still built, only
  // without a quantity. The text is read once, while the shop is built; nothing here refreshes it.
  const auto& dic = IapInfoParser::Instance()->categoryIapDic;
  const auto it = dic.find(category);
  return it == dic.end() ? "" : Vantrel::Util::ToFormattedThousands(it->second->reward);
}

// Puts an IapCell on the same object as its button. The button gets an empty caption because the
// callers add their own labels. The click handler passes nothing to BuyAction, so the category set
// here is what tells one cell from another.
IapCell* AddCell(engine::GameObject* panel, const std::string& name, C category, engine::Vec3 at, engine::Vec2 size) {
  engine::Button* button = AddButton(name, panel, at, size, "cells/shop_cell", "");
  auto* cell = button->gameObject().AddComponent<IapCell>();
  cell->category = category;
  // The handler holds a weak reference, so a press after the cell is gone does nothing.
  engine::Weak<IapCell> weak(cell);
  button->onClick.Add([weak] {
    if (weak) weak->BuyAction();
  });
  return cell;
}

void AddSaleCell(engine::GameObject* panel, const std::string& name, C category, const std::string& icon, float x,
                 float y) {
  IapCell* cell = AddCell(panel, name, category, {x, y, 0}, kSaleCell);
  engine::GameObject* object = &cell->gameObject();
  AddDecoration("Icon", object, {0, 58, 0}, {90, 90}, icon);
  cell->quantityLabel = AddLabel("QuantityLabel", object, {0, -8, 0}, {280, 60}, 46, Quantity(category));
  cell->quantityLabel->bold = true;
  cell->quantityLabel->color = panels::kGold;
  // Added before the price label, so that the text is drawn over the plate.
  AddDecoration("PricePlate", object, {0, -72, 0}, {240, 64}, "cells/price_plate");
  // No price text is given here; the cell keeps the label through which it can be set.
  cell->priceLabel = AddLabel("PriceLabel", object, {0, -72, 0}, {230, 60}, 40);
  cell->priceLabel->bold = true;
}

// Carries the parts of a free cell from AddFreeCell to BuildFreeCharges, which stores them in the
// IapPanel. It owns none of them.
struct FreeCharge {
  engine::Label* time;
  engine::Label* count;
  engine::GameObject* mark;
};

// Unlike a sale cell, this one takes its quantity as a ready text instead of looking it up in the
// catalog, and it leaves the cell's priceLabel unset.
FreeCharge AddFreeCell(engine::GameObject* panel, const std::string& name, C category, const std::string& icon,
                       const std::string& quantity, float x, float y) {
  IapCell* cell = AddCell(panel, name, category, {x, y, 0}, kFreeCell);
  engine::GameObject* object = &cell->gameObject();
  AddDecoration("Icon", object, {0, 78, 0}, {100, 100}, icon);
  cell->quantityLabel = AddLabel("QuantityLabel", object, {0, 4, 0}, {280, 56}, 44, quantity);
  cell->quantityLabel->bold = true;
  cell->quantityLabel->color = panels::kGold;
  FreeCharge charge;
  charge.mark = &AddDecoration("AdMark", object, {-92, 112, 0}, {90, 48}, "badges/ad")->gameObject();
  // The starting text is the coin charge's; BuildFreeCharges overwrites it for the VIP and VVIP
  // cells.
  charge.count = AddLabel("CountLabel", object, {88, 112, 0}, {110, 48}, 36, "0/5");
  charge.count->bold = true;
  // The well covers much of the button's lower part. As a raycast target it would take the presses
  // meant for the cell, so that is switched off.
  AddImage("TimeWell", object, {0, -84, 0}, {250, 96}, "", kWell)->raycastTarget = false;
  charge.time = AddLabel("TimeLabel", object, {0, -84, 0}, {246, 94}, 36, "FREE");
  charge.time->bold = true;
  return charge;
}

void AddSection(engine::GameObject* panel, const std::string& name, const std::string& title, float y) {
  engine::Label* label = AddLabel(name, panel, {0, y, 0}, {900, 60}, 44, title);
  label->bold = true;
  label->color = panels::kGold;
}

void BuildFreeCharges(IapPanel* shop, engine::GameObject* panel) {
  AddSection(panel, "FreeChargeTitle", "FREE CHARGE BY AD", 712);
  const FreeCharge coin = AddFreeCell(panel, "FreeCoinCell", C::CHARGE_COIN, "icons/coin", "+100", kColumns[0], 530);
  const FreeCharge vip = AddFreeCell(panel, "FreeVipCell", C::CHARGE_VIP, "icons/vip", "+2", kColumns[1], 530);
  const FreeCharge vvip = AddFreeCell(panel, "FreeVVipCell", C::CHARGE_VVIP, "icons/vvip", "+2", kColumns[2], 530);
  vip.count->text = "0/3";
  vvip.count->text = "0/1";
  // One line per charge: time, count and mark must come from the same cell, or one charge's state
  // would appear in another's place.
  shop->adsCoinTimeLabel = coin.time, shop->adsCoinCountLabel = coin.count, shop->adsCoinPlayGO = coin.mark;
  shop->adsVipTimeLabel = vip.time, shop->adsVipCountLabel = vip.count, shop->adsVipPlayGO = vip.mark;
  shop->adsVVipTimeLabel = vvip.time, shop->adsVVipCountLabel = vvip.count, shop->adsVVipPlayGO = vvip.mark;
}

void BuildPacks(engine::GameObject* panel) {
  // One section of three packs. The y is the centre of the title; the cells' centres lie 145 below
  // it.
  struct Row {
    const char* title;
    const char* prefix;
    const char* icon;
    // The category of the leftmost pack. The other two are reached by adding 1 and 2 to its
    // number, so the three categories of a row must stay consecutive and in display order in the
    // enum.
    C first;
    float y;
  };
  const Row rows[] = {{"COINS", "Coin", "icons/coin", C::COIN1, 350},
                      {"VIP COUPONS", "Vip", "icons/vip", C::VIP1, 60},
                      {"VVIP COUPONS", "VVip", "icons/vvip", C::VVIP1, -230}};
  for (const Row& row : rows) {
    AddSection(panel, std::string(row.prefix) + "Title", row.title, row.y);
    // For the VIP row and i = 2 this makes "Vip3Cell" with the category VIP1 + 2, at x 330 and y
    // 60 - 145 = -85. The count of 3 must match the entries of kColumns.
    for (int i = 0; i < 3; ++i)
      AddSaleCell(panel, row.prefix + std::to_string(i + 1) + "Cell", static_cast<C>(static_cast<int>(row.first) + i),
                  row.icon, kColumns[i], row.y - 145);
  }
}

void BuildRemoveAds(engine::GameObject* panel) {
  // Spans y -625 to -495, just below the VVIP cells, which end at -490. The caption is fixed, as
  // this product has no quantity to look up.
  IapCell* cell = AddCell(panel, "RemoveAdsCell", C::REMOVE_ADS, {0, -560, 0}, {960, 130});
  engine::GameObject* object = &cell->gameObject();
  cell->quantityLabel = AddLabel("QuantityLabel", object, {-140, 0, 0}, {600, 90}, 50, "REMOVE ADS");
  cell->quantityLabel->bold = true;
  cell->quantityLabel->color = panels::kGold;
  AddDecoration("PricePlate", object, {300, 0, 0}, {240, 64}, "cells/price_plate");
  cell->priceLabel = AddLabel("PriceLabel", object, {300, 0, 0}, {230, 60}, 40);
  cell->priceLabel->bold = true;
}

}  // namespace

// The two service objects are created without a parent, so they are not part of the panel and
// hiding it leaves them alone. The IapPanel component is added before the cells, because
// BuildFreeCharges writes into its fields. The result goes to the hub, which opens the shop.
IapPanel* BuildShopPanel(GameScene& scene) {
  engine::GameObject::Create("VantrelPurchaser")->AddComponent<VantrelPurchaser>();
  engine::GameObject::Create("AdmobManager")->AddComponent<AdmobManager>();

  engine::GameObject* panel = panels::AddModalPanel("IapPanel", scene.canvas, {1040, 1840});
  auto* shop = panel->AddComponent<IapPanel>();
  AddLabel("Title", panel, {0, 832, 0}, {800, 120}, 80, "SHOP")->bold = true;
  BuildFreeCharges(shop, panel);
  BuildPacks(panel);
  BuildRemoveAds(panel);
  engine::Button* close = AddButton("CloseButton", panel, {0, -760, 0}, {360, 130}, "buttons/close", "CLOSE");
  // Closing only hides the panel; its cells and labels stay as they are for the next opening.
  engine::Weak<engine::GameObject> target(panel);
  close->onClick.Add([target] {
    if (engine::GameObject* object = target.get()) object->SetActive(false);
  });
  return shop;
}
