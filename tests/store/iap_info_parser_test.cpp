// The product catalog: the text format, case by case, and what the parser keeps of it.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "store/CatalogText.h"
#include "store/IapInfoParser.h"
#include "support/game_test.h"

namespace {

using Fields = std::vector<std::string>;
using C = IapInfo::CATEGORY;

TEST(CatalogText, FieldsOfALine) {
  const struct {
    const char* line;
    Fields fields;
  } cases[] = {
      {"a,b,c", {"a", "b", "c"}},
      {"a,b,c\r", {"a", "b", "c", ""}},  // the carriage return ends the last field
      {"a,,c", {"a", "", "c"}},
      {",b", {"", "b"}},
      {"a,b,", {"a", "b"}},  // a final comma adds no field
      {"\"x,y\",COIN1,5", {"x,y", "COIN1", "5"}},
      {"\"say \"\"hi\"\"\",b", {"say \"hi\"", "b"}},
      {"ab\"c,d", {"ab\"c", "d"}},      // a quote inside a plain run stays
      {"a\"\"b,d", {"a\"b", "d"}},      // and a doubled one in it becomes one
      {"\"\",x", {"\"", "x"}},          // an empty quoted field is a plain run
      {"\"open,x", {"\"open", "x"}},    // no closing quote: a plain run
      {"\"ab\"c,d", {"ab", "c", "d"}},  // text after the closing quote is the next field
      {"\"a\"\"", {"a", "\""}},         // the line ends inside: the last pair's quote closes
      {" a , b ", {" a ", " b "}},      // values are not trimmed
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(catalog_text::SplitFields(c.line), c.fields);
  }
}

TEST(CatalogText, LinesEndAtLineFeeds) {
  EXPECT_EQ(catalog_text::SplitLines("h\na\r\nb").size(), 3u);
  EXPECT_EQ(catalog_text::SplitLines("h\n").size(), 2u);  // the empty text after a final line feed
}

class IapInfoParserTest : public GameTest {
 protected:
  IapInfoParser& Load(std::string_view text) {
    IapInfoParser* parser = IapInfoParser::Instance();
    parser->Load(text);
    return *parser;
  }
};

TEST_F(IapInfoParserTest, HeaderOnlyGivesEmptyTables) {
  auto& parser = Load("id,COIN1,5");  // the header is skipped even when it looks like a row
  EXPECT_TRUE(parser.categoryIapDic.empty());
  EXPECT_TRUE(parser.realIapDic.empty());
}

TEST_F(IapInfoParserTest, CategoryNamesIgnoreCaseAndUnknownNamesFileUnderCoin1) {
  const struct {
    const char* name;
    C category;
  } cases[] = {{"coin2", C::COIN2},  {"Coin2", C::COIN2},           {"COIN2", C::COIN2},
               {"COIN2 ", C::COIN1}, {"remove_ads", C::REMOVE_ADS}, {"gems", C::COIN1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& parser = Load(std::string("h\np,") + c.name + ",7");
    ASSERT_EQ(parser.realIapDic.count("p"), 1u);
    EXPECT_EQ(parser.realIapDic.at("p")->category, c.category);
  }
}

TEST_F(IapInfoParserTest, FirstRowOfACategoryIsItsProductAndEveryRowIsFoundById) {
  auto& parser = Load("h\nvipA,VIP1,5\nvipB,VIP1,30");
  EXPECT_EQ(parser.categoryIapDic.at(C::VIP1)->identifier, "vipA");
  EXPECT_EQ(parser.realIapDic.at("vipA")->reward, 5);
  EXPECT_EQ(parser.realIapDic.at("vipB")->reward, 30);
  EXPECT_EQ(parser.categoryIapDic.at(C::VIP1), parser.realIapDic.at("vipA"));  // one shared row
}

TEST_F(IapInfoParserTest, CrLfLoadsAsLf) {
  const std::string lf = "id,category,reward\ncoin,COIN1,5000\n\"v,1\",VIP1,5";
  const std::string crlf = "id,category,reward\r\ncoin,COIN1,5000\r\n\"v,1\",VIP1,5\r";
  auto& parser = Load(lf);
  std::map<std::string, std::pair<C, int>> fromLf;
  for (const auto& [id, info] : parser.realIapDic) fromLf[id] = {info->category, info->reward};
  Load(crlf);
  std::map<std::string, std::pair<C, int>> fromCrLf;
  for (const auto& [id, info] : parser.realIapDic) fromCrLf[id] = {info->category, info->reward};
  EXPECT_EQ(fromLf, fromCrLf);
  EXPECT_EQ(fromLf.size(), 2u);
}

TEST_F(IapInfoParserTest, QuotedIdentifiersExtraColumnsAndSignedRewards) {
  auto& parser = Load("h\n\"pack, big\",COIN3,\" 300000 \",Big pack,more\n\"say \"\"x\"\"\",VIP2,+30\nneg,VVIP1,-2");
  ASSERT_EQ(parser.realIapDic.size(), 3u);
  EXPECT_EQ(parser.realIapDic.at("pack, big")->reward, 300000);
  EXPECT_EQ(parser.realIapDic.at("say \"x\"")->reward, 30);
  EXPECT_EQ(parser.realIapDic.at("neg")->reward, -2);
}

TEST_F(IapInfoParserTest, MalformedRowsAreLoggedByLineAndLeftOut) {
  const struct {
    const char* row;
    const char* why;
  } cases[] = {
      {"p,COIN1", "fewer than three fields"},
      {"p,COIN1,2147483648", "not a whole number within 32 bits"},  // one beyond 32 bits
      {"p,COIN1,-2147483649", "not a whole number within 32 bits"},
      {"p,COIN1,1,000", "appears twice"},  // "1" loads; the duplicate below is refused
      {"p,COIN1,5k", "not a whole number"},
      {"p,COIN1,++5", "not a whole number"},
      {"p,COIN1,", "fewer than three fields"},
      {"", "empty line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    engine.log().StartCapture();
    const std::string dup = std::string(c.why) == "appears twice" ? "\np,COIN1,9" : "";
    auto& parser = Load(std::string("h\nfirst,COIN2,50000\n") + c.row + dup + "\nlast,VIP1,5");
    EXPECT_TRUE(Logged("iapInfo line " + std::to_string(dup.empty() ? 2 : 3)));
    EXPECT_TRUE(Logged(c.why));
    EXPECT_EQ(parser.realIapDic.count("first"), 1u);  // rows before stay
    EXPECT_EQ(parser.realIapDic.count("last"), 1u);   // and rows after load
  }
  // The extremes of 32 bits themselves load.
  auto& parser = Load("h\nmax,COIN1,2147483647\nmin,COIN1,-2147483648");
  EXPECT_EQ(parser.realIapDic.at("max")->reward, 2147483647);
  EXPECT_EQ(parser.realIapDic.at("min")->reward, -2147483647 - 1);
}

TEST_F(IapInfoParserTest, ShippedCatalogSellsEveryCategoryOnceWithoutComplaint) {
  std::ifstream file(BERRIMAX_RESOURCES_DIR "/iapInfo", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  engine.log().StartCapture();
  auto& parser = Load(text.str());
  EXPECT_FALSE(Logged("iapInfo line"));
  for (int c = 0; c <= static_cast<int>(C::REMOVE_ADS); ++c)
    EXPECT_EQ(parser.categoryIapDic.count(static_cast<C>(c)), 1u) << IapInfo::CategoryName(static_cast<C>(c));
  EXPECT_EQ(parser.realIapDic.size(), 10u);
  EXPECT_EQ(parser.categoryIapDic.at(C::COIN1)->reward, 5000);
}

}  // namespace
