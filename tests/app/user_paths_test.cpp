/*
 * Checks which data, settings and cache paths are chosen for a given environment. Each row of a
 * table is turned by Env() into a lookup function and handed to the three path functions, so the
 * real environment of the process plays no part.
 */
#include "app/user_paths.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The returned function owns the map, so the pointers it hands out live as long as it does. An
// absent name gives null, as getenv does, while a name set to nothing gives an empty string.
app::EnvLookup Env(std::map<std::string, std::string> values) {
  return [values = std::move(values)](const char* name) -> const char* {
    auto it = values.find(name);
    return it == values.end() ? nullptr : it->second.c_str();
  };
}

TEST(UserPaths, FollowTheXdgRules) {
  const struct {
    const char* what;
    std::map<std::string, std::string> env;
    const char* data;
    const char* settings;
    const char* cache;
  } cases[] = {
      {"home only",
       {{"HOME", "/home/ann"}},
       "/home/ann/.local/share/berrimax",
       "/home/ann/.config/berrimax/settings.json",
       "/home/ann/.cache/berrimax"},
      {"xdg set",
       {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_CACHE_HOME", "/k"}},
       "/d/berrimax",
       "/c/berrimax/settings.json",
       "/k/berrimax"},
      {"relative xdg is ignored",
       {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "rel"}, {"XDG_CONFIG_HOME", ""}, {"XDG_CACHE_HOME", "k"}},
       "/home/ann/.local/share/berrimax",
       "/home/ann/.config/berrimax/settings.json",
       "/home/ann/.cache/berrimax"},
      {"nothing", {}, nullptr, nullptr, nullptr},
  };
  // A null expectation means that no path may be returned; both sides are turned into an empty
  // string to be compared.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto env = Env(c.env);
    const auto data = app::DefaultDataDir(env);
    const auto settings = app::UserSettingsFile(env);
    const auto cache = app::CacheDir(env);
    EXPECT_EQ(data ? data->string() : "", c.data ? c.data : "");
    EXPECT_EQ(settings ? settings->string() : "", c.settings ? c.settings : "");
    EXPECT_EQ(cache ? cache->string() : "", c.cache ? c.cache : "");
  }
}

}  // namespace
