// The account screens, built where the hub's screens are (over the game, under the notices
// and dialogs), in design pixels:
//   - the login panel, the first screen: the title over a glow and three fruits, the Google
//     and guest buttons, and the nickname entry that takes their place for a new account;
//   - the ranking panel: the account's own lines, twenty rows a page, the page keys;
//   - the settings and exit panel: the account line and its link button, sound, share, the
//     maker's two other games, quit;
//   - the RANK button on the main screen, right of the coupon mode's name;
//   - the back-end component (the cloud row and the rich rank) on an object of its own.

#include <string>

#include "account/AccountServices.h"
#include "account/ExitPanel.h"
#include "account/LoginPanel.h"
#include "account/RankCell.h"
#include "account/RankPanel.h"
#include "account/VantrelBackEnd.h"
#include "account/VantrelInputField.h"
#include "app/scene/game_scene.h"
#include "app/scene/panel_builders.h"
#include "app/scene/version_label.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "foundation/GameProperty.h"
#include "platform/backend/backend_queue_runner.h"
#include "ui/MainPanel.h"
#include "ui/UIController.h"

namespace {

using panels::AddButton;
using panels::AddDecoration;
using panels::AddImage;
using panels::AddLabel;
using panels::Place;

constexpr engine::Vec2 kScreen{1080, 1920};
constexpr engine::Color kLoginColor{0.08f, 0.09f, 0.16f, 1};
constexpr engine::Color kSoft{0.78f, 0.8f, 0.92f, 1};
constexpr engine::Color kDark{0.1f, 0.1f, 0.18f, 1};

// Calls `method` on `target` when the button is pressed, while the target lives.
template <typename T>
void OnClick(engine::Button* button, T* target, void (T::*method)()) {
  engine::Weak<T> weak(target);
  button->onClick.Add([weak, method] {
    if (T* t = weak.get()) (t->*method)();
  });
}

// A button whose caption sits right of a mark drawn at the art's left end.
engine::Button* AddMarkedButton(const std::string& name, engine::GameObject* parent, engine::Vec3 at,
                                const std::string& sprite, const std::string& caption, engine::Color captionColor,
                                engine::Vec2 size = {760, 160}, int fontSize = 48) {
  engine::Button* button = AddButton(name, parent, at, size, sprite, caption, fontSize);
  // The mark lies within the left fifth of the art; the caption takes the room right of it, with a
  // gap on either side, and shrinks to fit there.
  const float left = -size.x / 2 + 0.25f * size.x, right = size.x / 2 - 0.06f * size.x;
  engine::Label* label = panels::CaptionOf(button);
  label->transform().SetLocalPosition({(left + right) / 2, 4, 0});
  label->transform().size = {right - left, size.y - 10};
  label->color = captionColor;
  label->wrap = false;  // one line, drawn smaller when long
  return button;
}

void BuildLoginTitle(engine::GameObject* root) {
  AddDecoration("Glow", root, {0, 420, 0}, {900, 900}, "backgrounds/login_glow");
  AddDecoration("FruitLeft", root, {-260, 620, 0}, {200, 200}, "symbols/normal_1");
  AddDecoration("FruitMiddle", root, {0, 660, 0}, {240, 240}, "symbols/normal_0");
  AddDecoration("FruitRight", root, {260, 620, 0}, {200, 200}, "symbols/normal_2");
  AddDecoration("TitlePlate", root, {0, 390, 0}, {820, 200}, "backgrounds/win_plate");
  engine::Label* title = AddLabel("Title", root, {0, 390, 0}, {800, 180}, 120, "Berrimax");
  title->color = panels::kGold;
  title->bold = true;
  AddLabel("Tagline", root, {0, 230, 0}, {900, 80}, 44, "Spin the fruits. Hold the win, or race it!")->color = kSoft;
}

engine::GameObject* BuildLoginButtons(LoginPanel& panel, engine::GameObject* root) {
  engine::GameObject* buttons = Place("LoginButtonsRoot", root, {0, -300, 0}, {900, 600});
  AddLabel("SignInHint", buttons, {0, 200, 0}, {900, 70}, 40, "Sign in to keep your coins on every device")->color =
      kSoft;
  engine::Button* google =
      AddMarkedButton("GoogleLoginButton", buttons, {0, 60, 0}, "buttons/google", "Sign in with Google", kDark);
  OnClick(google, &panel, &LoginPanel::GoogleLogin);
  google->gameObject().SetActive(AccountServices::GoogleSignInOffered());
  OnClick(AddMarkedButton("GuestLoginButton", buttons, {0, -140, 0}, "buttons/guest", "Play as Guest", kDark), &panel,
          &LoginPanel::GuestLoginAction);
  panel.appleSignButton =
      AddButton("AppleSignButton", buttons, {0, -340, 0}, {760, 160}, "buttons/wide", "Sign in with Apple", 54);
  OnClick(panel.appleSignButton, &panel, &LoginPanel::AppleLogin);
  return buttons;
}

// The nickname entry: a dialog body with the field and the create button.
engine::GameObject* BuildNicknameEntry(LoginPanel& panel, engine::GameObject* root) {
  engine::GameObject* entry = Place("NickNameRoot", root, {0, -310, 0}, {940, 760});
  panels::AddMirrored("Box", entry, {0, 0, 0}, {940, 760}, "backgrounds/panel_half");
  AddLabel("NicknameTitle", entry, {0, 305, 0}, {860, 100}, 64, "CHOOSE A NICKNAME")->bold = true;
  AddLabel("NicknameHint", entry, {0, 170, 0}, {820, 110}, 40,
           "Other players see it in the ranking.\nAt least 3 characters.")
      ->color = kSoft;
  // The art lies behind the field, whose own picture is clear: its text is drawn light.
  AddDecoration("NicknameFieldArt", entry, {0, 20, 0}, {780, 130}, "backgrounds/field");
  engine::Image* fieldBack = AddImage("NicknameField", entry, {0, 20, 0}, {780, 130}, "", engine::Color::Clear());
  auto* field = fieldBack->gameObject().AddComponent<VantrelInputField>();
  field->placeholder = "Nickname";
  field->characterLimit = 20;
  field->loginPanel = &panel;
  panel.inputField = field;
  panel.createNickButton = AddButton("CreateNickButton", entry, {0, -220, 0}, {420, 150}, "buttons/ok", "CREATE", 60);
  OnClick(panel.createNickButton, &panel, &LoginPanel::CreateNickName);
  return entry;
}

LoginPanel* BuildLoginPanel(GameScene& scene) {
  engine::Image* cover = AddImage("LoginPanel", scene.canvas, {0, 0, 0}, kScreen, "", kLoginColor);
  engine::GameObject* root = panels::Stretch(&cover->gameObject());
  auto* panel = root->AddComponent<LoginPanel>();
  BuildLoginTitle(root);
  panel->loginButtonsRoot = BuildLoginButtons(*panel, root);
  panel->nickNameRoot = BuildNicknameEntry(*panel, root);
  // Pinned to the bottom edge, so it stays in sight above the banner when that takes its room.
  panel->version = VersionLabel();  // the same words as --version
  engine::Label* version = AddLabel("VersionLabel", root, {0, -900, 0}, {900, 60}, 32, "v" + panel->version);
  version->color = kSoft;
  panels::PinBottom(&version->gameObject());
  root->SetActive(false);  // the hub shows it when it is created
  return panel;
}

// --- ranking ---

engine::GameObject* BuildRankCellTemplate(engine::GameObject* root) {
  engine::GameObject* cell = Place("RankCellTemplate", root, {0, 0, 0}, {860, 52});
  engine::Image* band = AddDecoration("Band", cell, {0, 0, 0}, {860, 52}, "backgrounds/rank_row");
  auto* rankCell = cell->AddComponent<RankCell>();
  rankCell->band = band;
  rankCell->leftText = AddLabel("LeftText", cell, {-130, 0, 0}, {560, 52}, 34);
  rankCell->leftText->alignment = engine::TextAlign::MiddleLeft;
  rankCell->leftText->wrap = false;
  rankCell->rightLabel = AddLabel("RightLabel", cell, {260, 0, 0}, {300, 52}, 34);
  rankCell->rightLabel->alignment = engine::TextAlign::MiddleRight;
  rankCell->rightLabel->color = panels::kGold;
  rankCell->rightLabel->wrap = false;
  cell->SetActive(false);
  return cell;
}

RankPanel* BuildRankPanel(GameScene& scene) {
  engine::GameObject* root = panels::AddModalPanel("RankPanel", scene.canvas, {980, 1800});
  auto* panel = root->AddComponent<RankPanel>();
  AddLabel("Title", root, {0, 800, 0}, {800, 110}, 80, "RANKING")->bold = true;
  panel->myRankLabel = AddLabel("MyRankLabel", root, {0, 690, 0}, {860, 60}, 44, "MY Rank: -");
  panel->myScoreLabel = AddLabel("MyScoreLabel", root, {0, 630, 0}, {860, 60}, 44, "MY Highest Coins: -");
  panel->myScoreLabel->color = panels::kGold;
  panels::AddMirrored("ListPlate", root, {0, 30, 0}, {900, 1150}, "backgrounds/list_half");
  panel->contentView = Place("ContentView", root, {0, 30, 0}, {880, 1120});
  panel->rowHeight = 56;
  panel->rankCellTemplate = BuildRankCellTemplate(root);

  engine::GameObject* pages = Place("PageRow", root, {0, -640, 0}, {900, 130});
  panel->leftPageButton = AddButton("LeftPageButton", pages, {-260, 0, 0}, {150, 120}, "buttons/page_left", "");
  panel->pageLabel = AddLabel("PageLabel", pages, {0, 0, 0}, {300, 110}, 56, "1 / 5");
  panel->pageLabel->bold = true;
  panel->rightPageButton = AddButton("RightPageButton", pages, {260, 0, 0}, {150, 120}, "buttons/page_right", "");
  OnClick(panel->leftPageButton, panel, &RankPanel::LeftButtonAction);
  OnClick(panel->rightPageButton, panel, &RankPanel::RightButtonAction);

  engine::Button* close = AddButton("CloseButton", root, {0, -790, 0}, {360, 130}, "buttons/close", "CLOSE");
  engine::Weak<engine::GameObject> self(root);
  close->onClick.Add([self] {
    if (engine::GameObject* object = self.get()) object->SetActive(false);
  });
  return panel;
}

// --- settings and exit ---

// The account line on a plate of its own, the link button below it: once the account is
// linked and the button gone, the plate still holds all there is to show.
void BuildAccountBox(ExitPanel& panel, engine::GameObject* root) {
  AddDecoration("AccountPlate", root, {0, 460, 0}, {860, 110}, "backgrounds/bet_plate");
  panel.accountLabel = AddLabel("AccountLabel", root, {0, 468, 0}, {820, 70}, 40, ExitPanel::kGuestAccountText);
  engine::Button* connect = AddMarkedButton("ConnectButton", root, {0, 330, 0}, "buttons/google", "Link Google account",
                                            kDark, {700, 130}, 46);
  OnClick(connect, &panel, &ExitPanel::ChangeGuestLoginToFederation);
  panel.connectButtonGO = &connect->gameObject();
}

void BuildSoundAndShare(ExitPanel& panel, engine::GameObject* root) {
  panel.soundOnSprite = "icons/sound_on";
  panel.soundOffSprite = "icons/sound_off";
  engine::Image* sound = AddImage("SoundButton", root, {-260, 150, 0}, {170, 170}, panel.soundOnSprite);
  OnClick(sound->gameObject().AddComponent<engine::Button>(), &panel, &ExitPanel::ToggleSoundAction);
  panel.soundImage = sound;
  panel.soundLabel = AddLabel("SoundLabel", root, {-260, 30, 0}, {300, 60}, 40, ExitPanel::kSoundOnText);
  panel.soundLabel->bold = true;
  panel.ShowSoundState();  // the stored flag, as the player left it

  OnClick(AddButton("ShareButton", root, {160, 120, 0}, {440, 150}, "buttons/wide", "SHARE", 56), &panel,
          &ExitPanel::ShareButtonAction);
}

void BuildPromotions(ExitPanel& panel, engine::GameObject* root) {
  AddLabel("MoreGamesLabel", root, {0, -110, 0}, {800, 70}, 44, "MORE GAMES")->color = panels::kGold;
  OnClick(AddButton("CorvaneButton", root, {-215, -230, 0}, {400, 140}, "buttons/wide", "Corvane", 54), &panel,
          &ExitPanel::CorvaneButtonAction);
  OnClick(AddButton("PebblorButton", root, {215, -230, 0}, {400, 140}, "buttons/wide", "Pebblor", 54), &panel,
          &ExitPanel::PebblorButtonAction);
}

ExitPanel* BuildExitPanel(GameScene& scene) {
  engine::GameObject* root = panels::AddModalPanel("ExitPanel", scene.canvas, {940, 1360});
  auto* panel = root->AddComponent<ExitPanel>();
  AddLabel("Title", root, {0, 595, 0}, {800, 120}, 80, "SETTINGS")->bold = true;
  BuildAccountBox(*panel, root);
  BuildSoundAndShare(*panel, root);
  BuildPromotions(*panel, root);
  OnClick(AddButton("QuitButton", root, {-200, -500, 0}, {340, 140}, "buttons/cancel", "QUIT", 56), panel,
          &ExitPanel::QuitButtonAction);
  engine::Button* close = AddButton("CloseButton", root, {200, -500, 0}, {340, 140}, "buttons/close", "CLOSE");
  engine::Weak<engine::GameObject> self(root);
  close->onClick.Add([self] {
    if (engine::GameObject* object = self.get()) object->SetActive(false);
  });
  return panel;
}

}  // namespace

void BuildAccountScreens(GameScene& scene) {
  engine::GameObject* backEnd = engine::GameObject::Create("VantrelBackEnd");
  backEnd->AddComponent<VantrelBackEnd>();
  backEnd->AddComponent<platform::backend::BackendQueueRunner>()->SetClient(VantrelBackEnd::GetClient());
  scene.loginPanel = BuildLoginPanel(scene);
  scene.rankPanel = BuildRankPanel(scene);
  scene.exitPanel = BuildExitPanel(scene);
}

void LinkAccountScreens(GameScene& scene) {
  if (!scene.mainPanel) return;
  // Right of the coupon mode's name, the shop button's twin; drawn just above the main panel.
  engine::Button* rank = AddButton("RankButton", scene.canvas, {394, 720, 0}, {220, 100}, "buttons/rank", "RANK", 44);
  panels::PinTop(&rank->gameObject());
  rank->gameObject().SetSiblingIndex(scene.mainPanel->gameObject().siblingIndex() + 1);
  engine::Weak<UIController> hub(scene.uiController);
  engine::Weak<RankPanel> panel(scene.rankPanel);
  rank->onClick.Add([hub, panel] {
    if (UIController* h = hub.get()) h->GA_RankSelect();
    if (RankPanel* p = panel.get()) p->gameObject().SetActive(true);
  });
}
