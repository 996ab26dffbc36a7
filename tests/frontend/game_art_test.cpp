// The game's art: every picture the game scene names is an SVG under resources/art that the
// front end's loader reads, drawn with shapes alone (no text that needs a font, no file or
// bitmap from outside), so no sprite of the game is drawn as the magenta stand-in.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "app/scene/game_scene.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite_renderer.h"
#include "race/RacePanel.h"
#include "slot/SlotMachine.h"
#include "support/game_test.h"

#if BERRIMAX_HAS_SDL
#include "frontend/sdl/sprite_library.h"
#endif

namespace {

const std::filesystem::path kArt = std::filesystem::path(BERRIMAX_RESOURCES_DIR) / "art";

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a picture must not lean on: the first offending piece of text, or empty.
std::string OutsideDependency(const std::string& svg) {
  for (const char* banned : {"<text", "<image", "<font", "@import"})
    if (svg.find(banned) != std::string::npos) return banned;
  // References point inside the file: href="#id", url(#id).
  for (const char* ref : {"href=\"", "url("}) {
    const std::string key = ref;
    for (auto at = svg.find(key); at != std::string::npos; at = svg.find(key, at + 1))
      if (at + key.size() >= svg.size() || svg[at + key.size()] != '#') return svg.substr(at, 40);
  }
  return {};
}

std::string LastLine(const engine::Log& log) {
  const auto lines = log.Captured();
  return lines.empty() ? std::string() : lines.back().text;
}

class GameArtTest : public GameTest {};

TEST_F(GameArtTest, EverySpriteTheSceneNamesHasArtTheFrontEndReads) {
  GameScene scene = BuildGameScene(engine);
  Step();  // Start: the reel cells take their first symbols

  std::set<std::string> names;
  auto add = [&](const std::string& name) {
    if (!name.empty()) names.insert(name);
  };
  for (engine::GameObject* object : engine.scene().AllObjects(true)) {
    for (auto* image : object->GetComponents<engine::Image>()) add(image->sprite);
    for (auto* sprite : object->GetComponents<engine::SpriteRenderer>()) add(sprite->sprite);
  }
  // Named by the scene but shown only later: every symbol of each mode, the cell looks, the card faces.
  SlotMachine* machine = scene.slotMachine;
  for (const auto* set : {&machine->fruiteSprites, &machine->normalVipFruiteSprites, &machine->vvipFruiteSprites})
    for (const std::string& name : *set) add(name);
  add(machine->normalBgSprite);
  add(machine->matchBgSprite);
  for (const std::string& name : scene.racePanel->numberCardSprites) add(name);
  add(scene.racePanel->closeSprite);
  // Larger symbol sets and card decks than the shipped settings ask for still draw.
  for (int i = 0; i < 8; ++i) add("symbols/normal_" + std::to_string(i));
  for (int i = 0; i < 6; ++i) add("symbols/vip_" + std::to_string(i));
  for (int i = 0; i < 5; ++i) add("symbols/vvip_" + std::to_string(i));
  for (int i = 1; i <= 13; ++i) add("cards/face_" + std::to_string(i));

  // The walk found the scene's pictures, not an empty scene.
  for (const char* expected : {"buttons/spin", "icons/coin", "cards/back", "cells/normal_bg", "symbols/normal_0"})
    EXPECT_TRUE(names.count(expected)) << expected;

#if BERRIMAX_HAS_SDL
  frontend::SpriteLibrary library(nullptr, kArt, engine.log());  // reads and measures; never draws here
#endif
  for (const std::string& name : names) {
    const std::filesystem::path file = kArt / (name + ".svg");
    const std::string svg = Read(file);
    ASSERT_FALSE(svg.empty()) << name << ": no art at " << file;
    EXPECT_TRUE(svg.rfind("<svg", 0) == 0 || svg.rfind("<?xml", 0) == 0) << name;
    EXPECT_NE(svg.find("viewBox"), std::string::npos) << name << ": drawn at any size, so it needs a view box";
    EXPECT_EQ(OutsideDependency(svg), "") << name;
#if BERRIMAX_HAS_SDL
    float aspect = 0;
    EXPECT_TRUE(library.Aspect(name, &aspect)) << name << ": " << LastLine(engine.log());
    EXPECT_GT(aspect, 0.0f) << name;
#endif
  }
}

}  // namespace
