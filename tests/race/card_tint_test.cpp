// A won card is tinted green and a lost one red; the numeral on its face, in whatever colour
// the face draws it, must keep most (70 %) of the contrast it has on a white card.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "race/RacePanel.h"

namespace {

// Relative luminance of a colour given in display values 0..1.
double Luminance(double r, double g, double b) {
  auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// Contrast of a numeral of `ink` on white, both seen through `tint`.
double Contrast(engine::Color tint, double r, double g, double b) {
  const double card = Luminance(tint.r, tint.g, tint.b);
  const double numeral = Luminance(r * tint.r, g * tint.g, b * tint.b);
  return (card + 0.05) / (numeral + 0.05);
}

// The numeral colours of the card faces: the fills their art draws them in.
std::vector<std::string> NumeralColours() {
  std::vector<std::string> colours;
  const std::regex fill("fill=\"#([0-9a-fA-F]{6})\"");
  for (const auto& entry : std::filesystem::directory_iterator(BERRIMAX_RESOURCES_DIR "/art/cards")) {
    if (entry.path().filename().string().rfind("face_", 0) != 0) continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string svg = text.str();
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), fill); it != std::sregex_iterator(); ++it)
      colours.push_back((*it)[1]);
  }
  return colours;
}

TEST(CardTint, EveryNumeralStaysReadableOnTheWonAndTheLostCard) {
  const std::vector<std::string> colours = NumeralColours();
  ASSERT_GE(colours.size(), static_cast<std::size_t>(RacePanel::PIVOT_FACE + 1));
  for (const std::string& hex : colours) {
    SCOPED_TRACE(hex);
    const double r = std::stoi(hex.substr(0, 2), nullptr, 16) / 255.0;
    const double g = std::stoi(hex.substr(2, 2), nullptr, 16) / 255.0;
    const double b = std::stoi(hex.substr(4, 2), nullptr, 16) / 255.0;
    const double plain = Contrast(engine::Color::White(), r, g, b);
    EXPECT_GE(Contrast(RacePanel::WIN_TINT, r, g, b), 0.7 * plain) << "on the green of a won card";
    EXPECT_GE(Contrast(RacePanel::LOSE_TINT, r, g, b), 0.7 * plain) << "on the red of a lost card";
  }
}

}  // namespace
