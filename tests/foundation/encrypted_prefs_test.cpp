/*
 * Exercises the checked preference store through its static calls and, beside them, through the
 * raw engine store, so that a test can change one entry behind the wrapper and see what the
 * wrapper then returns. A written value takes three entries: the value in the clear, a digest
 * under the key plus "_encryption_check", and a salt index under the key plus "_used_key". The
 * digest covers the type word, the private key, the chosen salt and the value's text; when it does
 * not agree on a read, the caller's default comes back. Private key and salts are static, so they
 * must be loaded before a test uses them.
 */
#include <gtest/gtest.h>

#include "foundation/EncryptedPrefs.h"
#include "support/game_test.h"

namespace {

using Prefs = EncryptedPrefs;

class EncryptedPrefsTest : public GameTest {
 protected:
  // Raw access: reads and writes made here bypass the digest, which lets a test forge or inspect a
  // single entry.
  engine::PreferenceStore& store() { return engine.prefs(); }
};

TEST(EncryptedPrefsMd5, KnownDigests) {
  // RFC 1321 test suite.
  EXPECT_EQ(Prefs::Md5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Prefs::Md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Prefs::Md5("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
}

// A float is digested as text, so its text form decides which values count as equal. The value
// times 1000 is floored and written in plain digits below 1E+07, in exponent form from there on:
// 12345.678f becomes 12345678, eight digits, and so 1.234568E+07.
TEST(EncryptedPrefsFloatText, ThousandfoldFlooredInTheShortForm) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0"},
      {1.5f, "1500"},
      {0.001f, "1"},     // 0.001f * 1000 rounds to exactly 1 in single precision
      {0.0009f, "0"},    // floored
      {-0.0001f, "-1"},  // floored toward minus infinity
      {-2.5f, "-2500"},
      {9999.999f, "9999999"},  // the largest plain value
      {10000.0f, "1E+07"},
      {12345.678f, "1.234568E+07"},  // seven significant digits, rounded
      {12999.995f, "1.3E+07"},       // the rounding carries through the nines
      {-20000.0f, "-2E+07"},
      {1.0e9f, "1E+12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Prefs::FloatValueText(c.value), c.text);
  }
}

TEST_F(EncryptedPrefsTest, FreshKeyGivesDefaultThenWrittenValueWithThreeEntries) {
  EXPECT_EQ(Prefs::GetInt("coin", 1000), 1000);
  Prefs::SetInt("coin", 250);
  EXPECT_EQ(Prefs::GetInt("coin", 1000), 250);

  EXPECT_EQ(store().GetInt("coin"), 250);
  const std::string check = store().GetString("coin_encryption_check");
  EXPECT_EQ(check.size(), 32u);
  EXPECT_EQ(check.find_first_not_of("0123456789abcdef"), std::string::npos) << check;
  // The fallback of -1 lies outside the accepted range, so a missing index entry fails the next
  // check instead of passing as salt 0.
  const int index = store().GetInt("coin_used_key", -1);
  EXPECT_GE(index, 0);
  EXPECT_LE(index, 4);
  EXPECT_EQ(store().entries().size(), 3u);
  // The salt is picked at write time, so the expected digest can be built only after the index has
  // been read back.
  EXPECT_EQ(check, Prefs::Md5("int_" + Prefs::privateKey + "_" + Prefs::keys->at(index) + "_250"));
}

TEST_F(EncryptedPrefsTest, HandEditedValueReadsDefaultUntilNextWrite) {
  Prefs::SetInt("coin", 250);
  // The digest still covers 250 while the value entry now says 999999, so the two disagree until
  // SetInt writes all three entries again.
  store().SetInt("coin", 999999);
  EXPECT_EQ(Prefs::GetInt("coin", 1000), 1000);
  EXPECT_EQ(store().GetInt("coin"), 999999);  // left as it is
  Prefs::SetInt("coin", 300);
  EXPECT_EQ(Prefs::GetInt("coin", 1000), 300);
}

TEST_F(EncryptedPrefsTest, TamperedCompanionsReadDefault) {
  const struct {
    const char* what;
    void (*tamper)(engine::PreferenceStore&);
  } cases[] = {
      {"check deleted", [](engine::PreferenceStore& s) { s.DeleteKey("k_encryption_check"); }},
      {"check edited", [](engine::PreferenceStore& s) { s.SetString("k_encryption_check", std::string(32, '0')); }},
      {"check in capitals",
       [](engine::PreferenceStore& s) {
         // The digest is stored in lower case and compared letter by letter, so the same hex
         // digits in capitals do not verify.
         std::string c = s.GetString("k_encryption_check");
         for (char& ch : c) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
         s.SetString("k_encryption_check", c);
       }},
      {"index 5", [](engine::PreferenceStore& s) { s.SetInt("k_used_key", 5); }},
      {"index -1", [](engine::PreferenceStore& s) { s.SetInt("k_used_key", -1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new write restores the value and both companions, so each case starts from a good state
    // whatever the one before it damaged.
    Prefs::SetInt("k", 77);
    ASSERT_EQ(Prefs::GetInt("k", -3), 77);
    c.tamper(store());
    EXPECT_EQ(Prefs::GetInt("k", -3), -3);
  }
}

TEST_F(EncryptedPrefsTest, OtherSaltIndexFails) {
  Prefs::SetInt("k", 77);
  const int index = store().GetInt("k_used_key");
  // The next index modulo 5 differs from the stored one but stays in range (4 becomes 0), so it is
  // the digest that fails here and not a range check.
  store().SetInt("k_used_key", (index + 1) % 5);
  EXPECT_EQ(Prefs::GetInt("k", -3), -3);
}

// The key's name is not part of the digested text, so value, digest and index verify under another
// name as long as all three are copied together.
TEST_F(EncryptedPrefsTest, CopyToAnotherKeyIsValid) {
  Prefs::SetString("name", "Berry");
  store().SetString("copy", store().GetString("name"));
  store().SetString("copy_encryption_check", store().GetString("name_encryption_check"));
  store().SetInt("copy_used_key", store().GetInt("name_used_key"));
  EXPECT_EQ(Prefs::GetString("copy", "none"), "Berry");
}

TEST_F(EncryptedPrefsTest, TypeWordMustMatch) {
  Prefs::SetFloat("f", 2.0f);
  EXPECT_EQ(Prefs::GetInt("f", 42), 42);  // "float" check never matches an "int" one
  EXPECT_FLOAT_EQ(Prefs::GetFloat("f", -1.0f), 2.0f);

  // Same value text "2000" under both words: only the type word tells them apart.
  store().SetInt("i", 2000);
  Prefs::SaveEncryption("i", "float", "2000");
  EXPECT_EQ(Prefs::GetInt("i", 7), 7);
  EXPECT_TRUE(Prefs::CheckEncryption("i", "float", "2000"));
  EXPECT_FALSE(Prefs::CheckEncryption("i", "int", "2000"));
}

// 1.2345f and 1.2349f both floor to the text 1234 and share a digest, while 1.2355f floors to 1235
// and is refused.
TEST_F(EncryptedPrefsTest, FloatCheckCoversThousandths) {
  Prefs::SetFloat("f", 1.2345f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("f"), 1.2345f);
  store().SetFloat("f", 1.2349f);  // same thousandths: the check still holds
  EXPECT_FLOAT_EQ(Prefs::GetFloat("f", 9.0f), 1.2349f);
  store().SetFloat("f", 1.2355f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("f", 9.0f), 9.0f);
}

TEST_F(EncryptedPrefsTest, BoolIsTheIntegerOneOrZero) {
  Prefs::SetBool("b", true);
  EXPECT_EQ(Prefs::GetInt("b"), 1);
  EXPECT_EQ(store().GetInt("b"), 1);
  Prefs::SetBool("b", false);
  EXPECT_EQ(Prefs::GetInt("b", 9), 0);
  EXPECT_FALSE(Prefs::GetBool("b", true));
  // SetBool writes 1 or 0, but a bool is read from the same integer entry, and 5 reads as true.
  Prefs::SetInt("b", 5);
  EXPECT_TRUE(Prefs::GetBool("b"));
  EXPECT_TRUE(Prefs::GetBool("never", true));
  EXPECT_FALSE(Prefs::GetBool("never"));
}

TEST_F(EncryptedPrefsTest, OneArgumentDefaults) {
  EXPECT_EQ(Prefs::GetInt("never"), 0);
  EXPECT_EQ(Prefs::GetFloat("never"), 0.0f);
  EXPECT_EQ(Prefs::GetString("never"), "");
  // An unwritten key whose raw read (0) would pass no check still gives the default.
  EXPECT_EQ(Prefs::GetInt("never", 12), 12);
}

TEST_F(EncryptedPrefsTest, HasKeyAndDeleteKey) {
  EXPECT_FALSE(Prefs::HasKey("k"));
  Prefs::SetInt("k", 1);
  Prefs::SetInt("other", 2);
  EXPECT_TRUE(Prefs::HasKey("k"));
  Prefs::DeleteKey("k");
  EXPECT_FALSE(Prefs::HasKey("k"));
  EXPECT_FALSE(store().HasKey("k_encryption_check"));
  EXPECT_FALSE(store().HasKey("k_used_key"));
  EXPECT_EQ(Prefs::GetInt("other"), 2);
  // The three entries left belong to "other"; removing "k" took its two companions along.
  EXPECT_EQ(store().entries().size(), 3u);
}

TEST_F(EncryptedPrefsTest, HasKeyLooksAtTheValueOnly) {
  store().SetInt("raw", 3);  // no check at all
  EXPECT_TRUE(Prefs::HasKey("raw"));
  EXPECT_EQ(Prefs::GetInt("raw", 8), 8);
}

TEST_F(EncryptedPrefsTest, SaltIndexSpreadsOverAllKeys) {
  bool seen[5] = {};
  // With a uniform pick, 200 writes miss a given salt with a chance of 0.8 to the power 200, about
  // 4e-20, so the test does not fail by bad luck.
  for (int i = 0; i < 200; ++i) {
    Prefs::SetInt("k", i);
    seen[store().GetInt("k_used_key")] = true;
  }
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(seen[i]) << "salt key " << i << " never chosen";
}

}  // namespace
