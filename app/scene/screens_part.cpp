// The hub and what it opens, over everything else on the canvas:
//   - the hub "UIController" and the review component "InappReviewManager", root objects of
//     their own;
//   - the account screens (account part): the login, ranking and settings panels;
//   - the shop (shop_part.cpp);
//   - the promotion panel with the maker's two other games;
//   - the timed notice, the toast and, on top, the message dialog;
//   - a shop button below the wallet, drawn just above the main panel.
// Dialog bodies are the panel art, whose lighter head (its top 17 %) holds the title.
// The canvas also gets its aspect-ratio fitting here.

#include <string>

#include "account/ExitPanel.h"
#include "analytics/InappReviewManager.h"
#include "app/scene/game_scene.h"
#include "app/scene/panel_builders.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "slot/BigWinBanner.h"
#include "store/IapPanel.h"
#include "ui/AlertView.h"
#include "ui/InformPanel.h"
#include "ui/InformText.h"
#include "ui/MainPanel.h"
#include "ui/PromotionPanel.h"
#include "ui/UIController.h"
#include "ui/VantrelCanvasAspectRatio.h"

namespace {

using panels::AddButton;
using panels::AddImage;
using panels::AddLabel;
using panels::Place;

// Store pages of the maker's other games: settings, with the games' own listings as defaults.
constexpr const char* kCorvaneKey = "links.corvane";
constexpr const char* kCorvaneDefault = "https://play.google.com/store/apps/details?id=com.vantrel.corvane";
constexpr const char* kPebblorKey = "links.pebblor";
constexpr const char* kPebblorDefault = "https://play.google.com/store/apps/details?id=com.vantrel.pebblor";

void HideOnClick(engine::Button* button, engine::GameObject* panel) {
  engine::Weak<engine::GameObject> target(panel);
  button->onClick.Add([target] {
    if (engine::GameObject* object = target.get()) object->SetActive(false);
  });
}

void OpenOnClick(engine::Button* button, const char* key, const char* fallback) {
  button->onClick.Add([key, fallback] {
    if (UIController* hub = UIController::Instance()) hub->ShowOpeningLink();
    engine::Engine& engine = engine::Current();
    engine.application().OpenURL(engine.settings().Get<std::string>(key, fallback));
  });
}

// A modal panel with a title and a close button; the panel component goes on its root.
template <typename Panel>
Panel* BuildClosablePanel(GameScene& scene, const std::string& name, const std::string& title) {
  engine::GameObject* root = panels::AddModalPanel(name, scene.canvas, {900, 1200});
  AddLabel("Title", root, {0, 458, 0}, {800, 140}, 80, title)->bold = true;
  HideOnClick(AddButton("CloseButton", root, {0, -470, 0}, {360, 130}, "buttons/close", "CLOSE"), root);
  return root->AddComponent<Panel>();
}

void BuildPromotionPanel(GameScene& scene) {
  auto* panel = BuildClosablePanel<PromotionPanel>(scene, "PromotionPanel", "MORE GAMES");
  engine::GameObject* root = &panel->gameObject();
  OpenOnClick(AddButton("CorvaneButton", root, {0, 150, 0}, {600, 180}, "buttons/wide", "Corvane", 64), kCorvaneKey,
              kCorvaneDefault);
  OpenOnClick(AddButton("PebblorButton", root, {0, -100, 0}, {600, 180}, "buttons/wide", "Pebblor", 64), kPebblorKey,
              kPebblorDefault);
}

// Above the machine; it lets presses through to the controls beneath.
InformPanel* BuildInformPanel(GameScene& scene) {
  engine::Image* box =
      panels::AddDecoration("InformPanel", scene.canvas, {0, 150, 0}, {900, 220}, "backgrounds/notice");
  auto* panel = box->gameObject().AddComponent<InformPanel>();
  panel->informLabel = AddLabel("InformLabel", &box->gameObject(), {0, 0, 0}, {860, 200}, 56);
  box->gameObject().SetActive(false);
  return panel;
}

// The toast's text sits on "Rise", the object that rises.
InformText* BuildInformText(GameScene& scene) {
  engine::GameObject* root = Place("InformText", scene.canvas, {0, -120, 0}, {0, 0});
  auto* toast = root->AddComponent<InformText>();
  engine::GameObject* rise = Place("Rise", root, {0, 0, 0}, {0, 0});
  panels::AddDecoration("Background", rise, {0, 0, 0}, {860, 120}, "backgrounds/toast");
  toast->textObject = AddLabel("Text", rise, {0, 0, 0}, {820, 110}, 48);
  root->SetActive(false);
  return toast;
}

// One-button group "OkRootPanel", two-button group "ConfirmRootPanel". The captions are
// the game's and may be long ("back normal slot"): smaller, they wrap inside their button.
AlertView* BuildAlertView(GameScene& scene) {
  engine::GameObject* root = panels::AddModalPanel("AlertView", scene.canvas, {900, 800});
  auto* alert = root->AddComponent<AlertView>();
  alert->titleText = AddLabel("TitleText", root, {0, 90, 0}, {780, 400}, 52);

  engine::Weak<AlertView> view(alert);
  auto ok = [view] {
    if (view) view->okButtonClicked();
  };
  auto cancel = [view] {
    if (view) view->cancelButtonClicked();
  };

  alert->okRootPanel = Place("OkRootPanel", root, {0, -250, 0}, {800, 150});
  AddButton("OkButton", alert->okRootPanel, {0, 0, 0}, {360, 140}, "buttons/ok", "OK")->onClick.Add(ok);

  alert->confirmRootPanel = Place("ConfirmRootPanel", root, {0, -250, 0}, {800, 150});
  engine::Button* confirmOk =
      AddButton("ConfirmOkButton", alert->confirmRootPanel, {-195, 0, 0}, {360, 140}, "buttons/ok", "OK", 48);
  engine::Button* confirmCancel = AddButton("ConfirmCancelButton", alert->confirmRootPanel, {195, 0, 0}, {360, 140},
                                            "buttons/cancel", "CANCEL", 48);
  confirmOk->onClick.Add(ok);
  confirmCancel->onClick.Add(cancel);
  alert->okText = panels::CaptionOf(confirmOk);
  alert->cancelText = panels::CaptionOf(confirmCancel);
  alert->confirmRootPanel->SetActive(false);
  return alert;
}

// Over the machine, above the race; presses go through it to HOLD and RACE.
BigWinBanner* BuildBigWinBanner(GameScene& scene) {
  engine::GameObject* root = Place("BigWin", scene.canvas, {0, 0, 0}, {0, 0});
  auto* moment = root->AddComponent<BigWinBanner>();
  engine::Image* banner = panels::AddDecoration("Banner", root, {0, 150, 0}, {940, 340}, "showcase/big_win");
  moment->banner = &banner->gameObject();
  moment->titleLabel = AddLabel("Title", moment->banner, {0, 78, 0}, {700, 90}, 76, "BIG WIN");
  moment->titleLabel->bold = true;
  moment->amountLabel = AddLabel("Amount", moment->banner, {0, -8, 0}, {700, 90}, 80);
  moment->amountLabel->bold = true;
  moment->amountLabel->color = panels::kGold;
  moment->amountLabel->wrap = false;
  moment->prizeLabel = AddLabel("Prize", moment->banner, {0, -80, 0}, {700, 50}, 36);
  moment->prizeLabel->bold = true;
  moment->prizeLabel->wrap = false;
  moment->prizeLabel->gameObject().SetActive(false);
  moment->banner->SetActive(false);
  return moment;
}

}  // namespace

void BuildScreens(GameScene& scene) {
  scene.canvas->AddComponent<VantrelCanvasAspectRatio>();

  UIController* hub = engine::GameObject::Create("UIController")->AddComponent<UIController>();
  scene.uiController = hub;
  // The review component publishes itself for the scene; a button may ask it for the dialog.
  engine::GameObject::Create("InappReviewManager")->AddComponent<InappReviewManager>();

  BuildAccountScreens(scene);  // the login, ranking and settings panels
  hub->loginPanel = scene.loginPanel;
  hub->exitPanel = scene.exitPanel;
  hub->iapPanel = BuildShopPanel(scene);  // shop_part.cpp
  BuildPromotionPanel(scene);
  scene.bigWinBanner = BuildBigWinBanner(scene);
  hub->informPanel = BuildInformPanel(scene);
  hub->informText = BuildInformText(scene);
  // Hidden, the dialog is not found by the scene search: the scene hands it over.
  AlertView::_instance = BuildAlertView(scene);

  // Left of the coupon mode's name, in line with the wallet's first pocket.
  engine::Button* shop = AddButton("ShopButton", scene.canvas, {-394, 720, 0}, {220, 100}, "buttons/shop", "SHOP", 44);
  panels::PinTop(&shop->gameObject());
  engine::Weak<UIController> weakHub(hub);
  shop->onClick.Add([weakHub] {
    if (weakHub) weakHub->I_ShowIapPanel();
  });
}

void LinkScreens(GameScene& scene) {
  UIController* hub = scene.uiController;
  hub->vipMainPanel = scene.vipMainPanel;
  if (!scene.mainPanel) return;

  // The shop button belongs to the coin screen's top: drawn just above the main panel, so
  // the panels and dialogs opened later cover it.
  if (engine::GameObject* shop = scene.canvas->Find("ShopButton"))
    shop->SetSiblingIndex(scene.mainPanel->gameObject().siblingIndex() + 1);
  // RATE US beside HOME opens the game's store page.
  if (engine::GameObject* rate = scene.mainPanel->gameObject().Find("SpinPanel/RateButton")) {
    engine::Weak<UIController> weakHub(hub);
    rate->GetComponent<engine::Button>()->onClick.Add([weakHub] {
      if (weakHub) weakHub->LinkGamePage();
    });
  }
  // The main panel's home button opens the settings and exit panel.
  if (engine::Button* home = scene.mainPanel->homeButton) {
    engine::Weak<UIController> weakHub(hub);
    home->onClick.Add([weakHub] {
      if (weakHub && weakHub->exitPanel) weakHub->exitPanel->gameObject().SetActive(true);
    });
  }
}
