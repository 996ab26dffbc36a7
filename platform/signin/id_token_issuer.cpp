/*
 * Resolves the development key's path from the settings and signs with that key; the check and the
 * signing share KeyFile, so both look at the same place.
 */
#include "platform/signin/id_token_issuer.h"

#include <filesystem>
#include <fstream>

#include "engine/engine.h"

namespace platform::signin {

namespace {

std::filesystem::path KeyFile(engine::Engine& engine) {
  std::filesystem::path file = engine.settings().Get<std::string>("signin.devPrivateKeyFile", kDefaultDevKeyFile);
  return file.is_absolute() ? file : engine.resources().textFolder / file;
}

}  // namespace

std::string IdTokenIssuerProblem(engine::Engine& engine) {
  const std::filesystem::path file = KeyFile(engine);
  std::ifstream in(file, std::ios::binary);
  // The peek catches an empty file, which opens without error. The key itself is not parsed here,
  // so an unusable one shows up only when IssueIdToken runs.
  if (!in || in.peek() == std::ifstream::traits_type::eof())
    return "the development key " + file.string() + " cannot be read";
  return "";
}

std::optional<std::string> IssueIdToken(engine::Engine& engine, const IdTokenClaims& claims, std::string* error) {
  return MakeIdTokenFromFile(KeyFile(engine), claims, error);
}

}  // namespace platform::signin
