// The desktop review service: a request answered on the next frame, and a rating dialog in the
// game's scene that a player (or a headless script, by name) answers.

#include "platform/review/desktop_review.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "platform/scratch_dir.h"

namespace {

using platform::ReviewErrorCode;
using platform::ReviewOperation;

// Members are destroyed in reverse order: the client goes before the service, then the engine, and
// the scratch folder last.
class DesktopReviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.log().StartCapture();
    engine.settings().Set("dataDir", dir.path().string());
    client = service.CreateClient();
    ASSERT_NE(client, nullptr);
  }

  // Runs a whole review request, which takes one frame. If no ticket came, a default one is
  // returned, so the test goes on after the failed check instead of reading an empty optional.
  platform::ReviewTicket Ticket() {
    auto request = client->RequestReviewFlow();
    EXPECT_FALSE(request->isDone) << "a request is answered later, not at once";
    engine.Step();
    EXPECT_TRUE(request->isDone);
    EXPECT_EQ(request->error, ReviewErrorCode::NoError);
    return request->ticket.value_or(platform::ReviewTicket{});
  }

  engine::Button* ButtonNamed(const char* name) {
    auto* object = engine.scene().Find(name);
    return object ? object->GetComponent<engine::Button>() : nullptr;
  }
  // False means that the button is missing or did not take the click; a missing one also fails the
  // test.
  bool Click(const char* name) {
    auto* button = ButtonNamed(name);
    EXPECT_NE(button, nullptr) << name;
    return button && button->Click();
  }

  // Gives a null value when no answer file exists, while a file with broken JSON throws.
  nlohmann::json Answer() const {
    std::ifstream in(dir.path() / "review.json");
    return in ? nlohmann::json::parse(in) : nlohmann::json();
  }

  ScratchDir dir;
  engine::Engine engine;
  platform::DesktopReviewService service;
  std::unique_ptr<platform::ReviewClient> client;
};

TEST_F(DesktopReviewTest, ARatingIsKeptAndTheLaunchEndsWithoutError) {
  // Ticket() has already stepped its frame by the time the launch runs, so the dialog must be in
  // the scene without another Step.
  auto launch = client->LaunchReviewFlow(Ticket());
  ASSERT_NE(engine.scene().Find("ReviewDialog"), nullptr);
  EXPECT_FALSE(Click("ReviewSubmitButton")) << "nothing to submit before a star is chosen";
  EXPECT_FALSE(launch->isDone);

  EXPECT_TRUE(Click("ReviewStar4"));
  EXPECT_TRUE(Click("ReviewSubmitButton"));
  EXPECT_TRUE(launch->isDone);
  EXPECT_EQ(launch->error, ReviewErrorCode::NoError);
  const auto answer = Answer();
  EXPECT_EQ(answer["answer"], "rated");
  EXPECT_EQ(answer["stars"], 4);
  EXPECT_TRUE(answer["time"].is_string());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "review.json.tmp"));

  engine.Step();
  EXPECT_EQ(engine.scene().Find("ReviewDialog"), nullptr) << "the dialog closes after the answer";
}

TEST_F(DesktopReviewTest, NotNowIsKeptAsTheAnswerAndReplacesAnOlderOne) {
  // The older answer has stars, so the check below also shows that the file is replaced and not
  // merged.
  std::ofstream(dir.path() / "review.json") << R"({"answer":"rated","stars":5})";
  auto launch = client->LaunchReviewFlow(Ticket());
  // A star is chosen first to show that it does not get into a "not now" answer.
  EXPECT_TRUE(Click("ReviewStar2"));
  EXPECT_TRUE(Click("ReviewNotNowButton"));
  EXPECT_EQ(launch->error, ReviewErrorCode::NoError);
  const auto answer = Answer();
  EXPECT_EQ(answer["answer"], "not_now");
  EXPECT_FALSE(answer.contains("stars"));
}

TEST_F(DesktopReviewTest, ATicketServesOnce) {
  const auto ticket = Ticket();
  auto first = client->LaunchReviewFlow(ticket);
  Click("ReviewNotNowButton");
  // Lets the first dialog close, so that the second launch is refused for its used ticket and not
  // because a dialog is open.
  engine.Step();
  auto again = client->LaunchReviewFlow(ticket);
  EXPECT_TRUE(again->isDone);
  EXPECT_EQ(again->error, ReviewErrorCode::InvalidTicket);
  EXPECT_EQ(client->LaunchReviewFlow(platform::ReviewTicket{999})->error, ReviewErrorCode::InvalidTicket);
}

TEST_F(DesktopReviewTest, OneDialogAtATime) {
  auto first = client->LaunchReviewFlow(Ticket());
  // This launch has a fresh ticket of its own, which leaves the open dialog as the only reason to
  // refuse it. Getting that ticket steps a frame, and the first dialog has to outlast it.
  auto second = client->LaunchReviewFlow(Ticket());
  EXPECT_TRUE(second->isDone);
  EXPECT_EQ(second->error, ReviewErrorCode::DialogAlreadyOpen);
  EXPECT_FALSE(first->isDone);
}

TEST_F(DesktopReviewTest, ADialogThatGoesAwayUnansweredEndsTheLaunchWithDialogClosed) {
  auto launch = client->LaunchReviewFlow(Ticket());
  // Loading the scene takes the dialog away with no button pressed; the launch must still end, or
  // its caller would wait forever.
  engine.scene().Load();
  EXPECT_TRUE(launch->isDone);
  EXPECT_EQ(launch->error, ReviewErrorCode::DialogClosed);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "review.json"));
}

TEST_F(DesktopReviewTest, AnAnswerThatCannotBeKeptIsReportedNotPassedOffAsSuccess) {
  // A plain file stands where the data directory should be, so nothing can be created under it,
  // whatever rights the user has.
  std::ofstream(dir.path() / "blocker") << "x";
  engine.settings().Set("dataDir", (dir.path() / "blocker").string());
  auto launch = client->LaunchReviewFlow(Ticket());
  Click("ReviewStar5");
  Click("ReviewSubmitButton");
  EXPECT_EQ(launch->error, ReviewErrorCode::AnswerNotSaved);
  EXPECT_TRUE(engine.log().ContainsText("Review answer not kept"));
  // The dialog closes even though the answer was not kept.
  engine.Step();
  EXPECT_EQ(engine.scene().Find("ReviewDialog"), nullptr);
}

}  // namespace
