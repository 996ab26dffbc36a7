/*
 * Decides from the config whether the server may start, and gives the first reason against it.
 * KeyFiles lists the key files that are configured; StartupRefusal first looks among them for
 * development keys, then has Unusable read and parse each one, and last checks the JWKS address.
 * With --dev only the first of these steps is waived.
 */
#include "backend/server/startup_checks.h"

#include <filesystem>
#include <vector>

#include "backend/crypto.h"
#include "backend/jwks.h"
#include "backend/jwks_fetch.h"
#include "backend/receipts/service_account.h"

namespace backend::server {

namespace {

// Chooses both the parser and the error text in Unusable. Ed25519 is the final else of both chains
// there, so a new kind without its own branches would be read as an Ed25519 public key.
enum class KeyKind { KeySet, Ed25519, Ed25519Private, ServiceAccount };

struct KeyFile {
  const char* setting;
  std::string path;
  KeyKind kind;
  bool development;  // by its role: the desktop stand-ins' keys
};

std::vector<KeyFile> KeyFiles(const ServiceConfig& config) {
  std::vector<KeyFile> files = {
      {"signin.jwksFile", config.signin.jwksFile, KeyKind::KeySet, false},
      {"signin.developmentKeyFile", config.signin.developmentKeyFile, KeyKind::Ed25519, true},
      // The desktop store signs its receipts with this key; the real store's purchases are
      // checked with the store itself.
      {"receipts.publicKeyFile", config.receipts.publicKeyFile, KeyKind::Ed25519, true},
      // With these two, berrimax-server --dev signs for the browser page's stand-ins.
      {"signin.developmentSigningKeyFile", config.signin.developmentSigningKeyFile, KeyKind::Ed25519Private, true},
      {"receipts.developmentSigningKeyFile", config.receipts.developmentSigningKeyFile, KeyKind::Ed25519Private, true},
      {"receipts.playServiceAccountFile", config.receipts.play.serviceAccountFile, KeyKind::ServiceAccount, false},
  };
  // An empty path means the setting is not in use. Left in, it would reach Unusable as a file to
  // be read.
  std::erase_if(files, [](const KeyFile& file) { return file.path.empty(); });
  return files;
}

// A key kept in the game's development key folder is a development key whatever its role.
bool InDevelopmentFolder(const std::string& path) {
  // Compares whole parts of the path: "resources/dev-keys/a.pem" matches, "old-dev-keys/a.pem"
  // does not.
  for (const auto& part : std::filesystem::path(path)) {
    if (part == "dev-keys") return true;
  }
  return false;
}

std::optional<std::string> Unusable(const KeyFile& file) {
  auto text = ReadTextFile(file.path);
  std::string where = "the key file " + file.path + " (" + file.setting + ") ";
  if (!text) return where + "cannot be read: fix the path or the file's permissions";
  // A file counts as usable when the parser for its kind accepts it. ServiceAccount::Load takes
  // the path and not the text already read, which for that kind only shows that the file can be
  // read.
  bool usable = file.kind == KeyKind::KeySet           ? ParseJwks(*text).ok()
                : file.kind == KeyKind::ServiceAccount ? ServiceAccount::Load(file.path).ok()
                : file.kind == KeyKind::Ed25519Private ? Ed25519Key::FromPrivatePem(*text).ok()
                                                       : VerifyingKey::FromEd25519Pem(*text).ok();
  if (!usable) {
    return where + (file.kind == KeyKind::KeySet ? "holds no RS256 or ES256 key in the JWKS form"
                    : file.kind == KeyKind::ServiceAccount
                        ? "is not a service account's key file (JSON with client_email "
                          "and an RSA private_key)"
                    : file.kind == KeyKind::Ed25519Private ? "holds no Ed25519 private key in PEM form"
                                                           : "holds no Ed25519 public key in PEM form");
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> StartupRefusal(const ServiceConfig& config, bool development) {
  std::vector<KeyFile> files = KeyFiles(config);
  // Gathers the names of all offending settings, so that one refusal lists them together and the
  // operator need not restart once for each.
  std::string developmentSettings;
  for (const KeyFile& file : files) {
    // Either sign is enough: the role of the setting, or the folder. A signin.jwksFile kept under
    // dev-keys is caught by its folder alone.
    if (!file.development && !InDevelopmentFolder(file.path)) continue;
    developmentSettings += (developmentSettings.empty() ? "" : ", ") + std::string(file.setting);
  }
  // This key stands in the config itself and has no path, so KeyFiles does not list it.
  if (!config.signin.developmentKeyPem.empty()) {
    developmentSettings += (developmentSettings.empty() ? "" : ", ") + std::string("signin.developmentKeyPem");
  }
  if (!development && !developmentSettings.empty()) {
    return "refusing to start: the config trusts development keys that every copy of the game carries (" +
           developmentSettings +
           "); give your own keys (signin.jwksUrl or signin.jwksFile with signin.clientIds, and the store's receipt "
           "check), or pass --dev on a development machine";
  }
  // Runs with --dev as well: a development server also needs key files that can be read and
  // parsed.
  for (const KeyFile& file : files) {
    if (auto why = Unusable(file)) return "refusing to start: " + *why;
  }
  if (!config.signin.jwksUrl.empty()) {
    if (auto checked = CheckJwksUrl(config.signin.jwksUrl); !checked)
      return "refusing to start: " + checked.error().message;
  }
  return std::nullopt;
}

}  // namespace backend::server
