// The nickname rules, their answers on the wire, case folding and literal storage.
#include "backend/nickname.h"

#include "backend/backend_fixture.h"

namespace backend_test {
namespace {

// Tables of raw names go straight to CheckNickname and FoldCase, which fixes the names that pass,
// the text that is kept and the reason for a refusal. The Nicknames tests then send names through
// the service on every storage: one route checks a name, another sets it, and /v1/account/me shows
// what was kept. Their steps depend on order, because one account must hold a name before another
// account's try can be a duplicate.
TEST(NicknameRules, TrimCountPrintable) {
  const struct {
    const char* raw;
    bool valid;
    const char* text;     // when valid
    const char* because;  // a word the message must hold when invalid
  } cases[] = {
      {"abc", true, "abc", ""},
      {"  abc  ", true, "abc", ""},
      {"  ab  ", false, "", "short"},
      {"\xe3\x80\x80"
       "ab"
       "\xe3\x80\x80",
       false, "", "short"},  // ideographic spaces trimmed
      {"a b", true, "a b", ""},
      {"12345678901234567890", true, "12345678901234567890", ""},
      {"123456789012345678901", false, "", "long"},
      {"\xea\xb2\x8c\xec\x9e\x84\xec\x99\x95", true, "\xea\xb2\x8c\xec\x9e\x84\xec\x99\x95",
       ""},  // three Hangul syllables
      {"ab\tc", false, "", "printable"},
      {"ab\x7f"
       "c",
       false, "", "printable"},
      {"ab\xe2\x80\x8b"
       "c",
       false, "", "printable"},  // zero-width space
      {"ab\xc3", false, "", "UTF-8"},
  };
  // The table marks both ends of the length rule after trimming: "abc" passes and "  ab  " is too
  // short with 2 characters, while 20 digits pass and 21 are too long.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    auto checked = backend::CheckNickname(c.raw);
    // A wrong outcome ends the test here, since the branches below read the text of an accepted
    // name or the error of a refused one.
    ASSERT_EQ(checked.ok(), c.valid);
    if (c.valid) {
      EXPECT_EQ(checked->text, c.text);
    } else {
      EXPECT_EQ(checked.error().status, 400);
      // Only one telling word is looked for, so the rest of the message may change without
      // breaking this test.
      EXPECT_NE(checked.error().message.find(c.because), std::string::npos) << checked.error().message;
    }
  }
}

// Names that show blank, hide text or pass for another player's are refused by the rule they
// break; names of real scripts with their accents and marks pass.
TEST(NicknameRules, RefusesWhatLooksBlankOrLikeAnotherName) {
  // Repeats a piece of several bytes, which the std::string constructor that takes a count and a
  // single char cannot do.
  auto repeat = [](const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
  };
  // One mark of two bytes. Three of them after an "a" pass below, while nineteen are refused. "a"
  // with nineteen marks is 20 code points, no more than the longest name accepted above, so it is
  // the rule about marks that has to answer.
  const std::string stroke = "\xcc\xb6";  // U+0336 combining long stroke overlay
  const struct {
    std::string raw;
    const char* message;  // nullptr: accepted
    const char* stored;   // when accepted and not the raw text
  } cases[] = {
      {repeat("\xe2\xa0\x80", 3), "The nickname may not contain blank filler characters.", nullptr},         // U+2800
      {repeat("\xe3\x85\xa4", 3), "The nickname may not contain blank filler characters.", nullptr},         // U+3164
      {repeat("\xe1\x85\x9f", 3), "The nickname may not contain blank filler characters.", nullptr},         // U+115F
      {"ab" + repeat("\xef\xbe\xa0", 2), "The nickname may not contain blank filler characters.", nullptr},  // FFA0
      {"\xcc\x81\xcc\x81\xcc\x81", "A combining mark in the nickname must follow a letter or digit.", nullptr},
      {"ab \xcc\x81", "A combining mark in the nickname must follow a letter or digit.", nullptr},
      {"abc\xf3\xa0\x81\xa1\xf3\xa0\x81\xbf", "The nickname may not contain tag characters.", nullptr},  // E0061 E007F
      {"a" + repeat(stroke, 19), "The nickname may have at most 3 combining marks on one letter.", nullptr},
      {"ab\xcd\x8f"
       "c",
       "The nickname may contain only printable characters.", nullptr},  // U+034F grapheme joiner
      {"ab\xef\xb8\x8f"
       "c",
       "The nickname may contain only printable characters.", nullptr},  // U+FE0F selector
      {"ab\xc2\xad"
       "c",
       "The nickname may contain only printable characters.", nullptr},  // soft hyphen
      {"ab\xcd\xb8"
       "c",
       "The nickname may contain only printable characters.", nullptr},                        // unassigned U+0378
      {"Ace\xf0\x9f\x8e\xb0", "The nickname may not contain emoji or pictographs.", nullptr},  // U+1F3B0
      {"Ace\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd", "The nickname may not contain emoji or pictographs.", nullptr},
      {"\xf0\x9f\x87\xab\xf0\x9f\x87\xb7x", "The nickname may not contain emoji or pictographs.", nullptr},  // flag
      {"E\xcc\x81lise", nullptr, "\xc3\x89lise"},  // composed to É
      {"\xc3\x89lise", nullptr, nullptr},
      {"Nguy\xe1\xbb\x85n", nullptr, nullptr},                                 // Nguyễn
      {"a" + repeat(stroke, 3), nullptr, nullptr},                             // three marks
      {"\xe0\xb8\x81\xe0\xb8\xb5\xe0\xb9\x89\xe0\xb8\x94", nullptr, nullptr},  // Thai with marks
      {"\xe0\xa4\x95\xe0\xa5\x8d\xe0\xa4\xb7\xe0\xa4\xbf\xe0\xa4\xa4\xe0\xa4\xbf", nullptr, nullptr},  // Devanagari
      {"\xe2\x98\x85Star\xe2\x98\x85", nullptr, nullptr},  // ★ is in the font
      {"guest123456789", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    auto checked = backend::CheckNickname(c.raw);
    // A null message marks a name that must pass. The continue keeps it away from the checks of
    // the error further down.
    if (!c.message) {
      ASSERT_TRUE(checked.ok()) << checked.error().message;
      // stored is filled in only where the text changes: E with a combining acute comes back as
      // the single letter É. The other accepted names must come back byte for byte.
      EXPECT_EQ(checked->text, c.stored ? c.stored : c.raw);
      continue;
    }
    ASSERT_FALSE(checked.ok());
    EXPECT_EQ(checked.error().status, 400);
    // The full message is compared, so a name refused by some other rule than the one listed fails
    // the test.
    EXPECT_EQ(checked.error().message, c.message);
  }
}

TEST(NicknameRules, FoldsLatinGreekAndCyrillicCapitals) {
  EXPECT_EQ(backend::FoldCase("HeLLo"), "hello");
  EXPECT_EQ(backend::FoldCase("\xc3\x89T\xc3\x89"), "\xc3\xa9t\xc3\xa9");  // ÉTÉ -> été
  EXPECT_EQ(backend::FoldCase("\xce\xa9\xce\x9c"), "\xcf\x89\xce\xbc");    // ΩΜ -> ωμ
  // The two letters lie at different distances from their small forms: Ж goes from U+0416 to
  // U+0436, but Ё from U+0401 to U+0451, so one fixed shift cannot fold both.
  EXPECT_EQ(backend::FoldCase("\xd0\x96\xd0\x81"), "\xd0\xb6\xd1\x91");    // ЖЁ -> жё
  // × is U+00D7 and sits among the Latin capitals. Adding 0x20, which turns É into é, would make
  // it ÷ (U+00F7).
  EXPECT_EQ(backend::FoldCase("\xc3\x97"), "\xc3\x97");                    // × stays
}

class Nicknames : public OnEveryStorage {};

TEST_P(Nicknames, CheckAndSetAnswer409ForADuplicateIgnoringCase) {
  Player ann = NewGuest(), bo = NewGuest();
  EXPECT_EQ(Send("POST", "/v1/nickname/check", {{"nickname", "Lucky7"}}, ann.access).status, 200);
  // The spaces round the name are trimmed before it is stored, so both the answer and the account
  // show "Lucky7".
  Answer set = Send("PUT", "/v1/account/nickname", {{"nickname", "  Lucky7 "}}, ann.access);
  ASSERT_EQ(set.status, 200);
  EXPECT_EQ(set.body["nickname"], "Lucky7");
  EXPECT_EQ(Send("GET", "/v1/account/me", nullptr, ann.access).body["row"]["nickname"], "Lucky7");

  // The check and the set must refuse alike. Each sends a spelling that differs from the stored
  // "Lucky7" only in case.
  for (const char* method : {"check", "set"}) {
    SCOPED_TRACE(method);
    Answer taken = std::string(method) == "check"
                       ? Send("POST", "/v1/nickname/check", {{"nickname", "LUCKY7"}}, bo.access)
                       : Send("PUT", "/v1/account/nickname", {{"nickname", "lucky7"}}, bo.access);
    EXPECT_EQ(taken.status, 409);
    EXPECT_EQ(taken.ErrorCode(), "DuplicatedParameterException");
    EXPECT_EQ(taken.Message(), "This nickname is already in use.");
  }
  // Its own nickname is no duplicate for the account that holds it; a new one frees the old.
  EXPECT_EQ(Send("POST", "/v1/nickname/check", {{"nickname", "lucky7"}}, ann.access).status, 200);
  // This has to come before the next line: until ann moves to "Lucky8", the name "Lucky7" is hers
  // and bo would get 409.
  EXPECT_EQ(Send("PUT", "/v1/account/nickname", {{"nickname", "Lucky8"}}, ann.access).status, 200);
  EXPECT_EQ(Send("PUT", "/v1/account/nickname", {{"nickname", "Lucky7"}}, bo.access).status, 200);
}

TEST_P(Nicknames, InvalidOnesAnswer400SayingWhy) {
  Player ann = NewGuest();
  // One character is left after trimming, so the length rule refuses it.
  Answer shortName = Send("PUT", "/v1/account/nickname", {{"nickname", " a "}}, ann.access);
  EXPECT_EQ(shortName.status, 400);
  EXPECT_EQ(shortName.ErrorCode(), "BadParameterException");
  EXPECT_NE(shortName.Message().find("too short"), std::string::npos);
  // A JSON number, not the text "123". The message shows that it is refused for its type and not
  // for its length.
  Answer number = Send("POST", "/v1/nickname/check", {{"nickname", 123}}, ann.access);
  EXPECT_EQ(number.status, 400);
  EXPECT_EQ(number.Message(), "The field 'nickname' must be a text.");
  // Neither of the refused calls may leave a name behind, so the account still shows null.
  EXPECT_TRUE(Send("GET", "/v1/account/me", nullptr, ann.access).body["row"]["nickname"].is_null());
}

TEST_P(Nicknames, TheSameNameInAnotherSpellingIsTaken) {
  Player ann = NewGuest(), bo = NewGuest();
  ASSERT_EQ(Send("PUT", "/v1/account/nickname", {{"nickname", "\xc3\x89lise"}}, ann.access).status, 200);  // Élise
  // Both spellings must come to the same name as the stored "Élise": composing joins the E and its
  // accent into one letter, and folding then removes the difference in case.
  for (const char* other : {"E\xcc\x81lise", "e\xcc\x81LISE"}) {  // E + combining acute
    SCOPED_TRACE(other);
    for (const char* method : {"POST", "PUT"}) {
      Answer taken = std::string(method) == "POST"
                         ? Send(method, "/v1/nickname/check", {{"nickname", other}}, bo.access)
                         : Send(method, "/v1/account/nickname", {{"nickname", other}}, bo.access);
      EXPECT_EQ(taken.status, 409);
      EXPECT_EQ(taken.Message(), "This nickname is already in use.");
    }
  }
  Answer hidden =
      Send("PUT", "/v1/account/nickname", {{"nickname", "\xe2\xa0\x80\xe2\xa0\x80\xe2\xa0\x80"}}, bo.access);
  EXPECT_EQ(hidden.status, 400);
  EXPECT_EQ(hidden.Message(), "The nickname may not contain blank filler characters.");
  // Four duplicate tries and one of blank filler characters came before this, and none of them may
  // have stored a name for bo.
  EXPECT_TRUE(Send("GET", "/v1/account/me", nullptr, bo.access).body["row"]["nickname"].is_null());
}

TEST_P(Nicknames, SqlMetacharactersAreStoredLiterally) {
  // If this were pasted into a statement, the quote and bracket would end the value and the rest
  // would run as SQL. At 17 characters it keeps within the length rule.
  const std::string sneaky = "x'); DROP TABLE--";
  // Ten characters with both kinds of quote, the LIKE wildcards % and _, and a backslash.
  const std::string quotes = "\"a\";'b'%_\\";
  Player ann = NewGuest(), bo = NewGuest();
  ASSERT_EQ(Send("PUT", "/v1/account/nickname", {{"nickname", sneaky}}, ann.access).status, 200);
  ASSERT_EQ(Send("PUT", "/v1/account/nickname", {{"nickname", quotes}}, bo.access).status, 200);
  // Both names are read back only after both were written, so damage done by the second write to
  // the first would show as well.
  EXPECT_EQ(Send("GET", "/v1/account/me", nullptr, ann.access).body["row"]["nickname"], sneaky);
  EXPECT_EQ(Send("GET", "/v1/account/me", nullptr, bo.access).body["row"]["nickname"], quotes);
  // LIKE wildcards match nothing but themselves.
  Player cy = NewGuest();
  EXPECT_EQ(Send("POST", "/v1/nickname/check", {{"nickname", "%%%"}}, cy.access).status, 200);
  // The stored name of bo with its letters in capitals: case is still ignored beside the special
  // characters, so it counts as taken.
  EXPECT_EQ(Send("POST", "/v1/nickname/check", {{"nickname", "\"A\";'B'%_\\"}}, cy.access).status, 409);
}

// TEST_P only defines the cases. They run once the suite is instantiated, which has to stay in
// step with the fixture's name.
BACKEND_ON_EVERY_STORAGE(Nicknames);

}  // namespace
}  // namespace backend_test
