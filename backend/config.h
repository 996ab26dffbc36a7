// Settings of the service: token lifetimes, the rank table, the Google sign-in check, the
// store receipts and the faults a test can switch on. berrimax-server reads them from its
// --config JSON file; the game's embedded service fills them from the game's settings.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "backend/receipts/receipt_validator.h"
#include "backend/result.h"

namespace backend {

// How Google ID tokens are checked (signin_token.h): against Google's key set, from a file or
// an HTTPS URL, for the game's client ids. The desktop sign-in stand-in's Ed25519 key is a
// development key: the service trusts it only when ServiceConfig::development is set.
struct SigninSettings {
  std::vector<std::string> issuers = {"https://accounts.google.com", "accounts.google.com"};
  std::vector<std::string> clientIds;  // the audiences a token may name
  std::string webClientId;             // one more client id (the game's own setting)
  std::string jwksFile;                // a key set file, or
  std::string jwksUrl;                 // where to fetch it: https://www.googleapis.com/oauth2/v3/certs
  long long clockSkewSeconds = 60;     // leeway of exp, iat and nbf
  long long jwksRefreshSeconds = 60;   // the least time between two fetches of the key set
  long long jwksTimeoutSeconds = 5;
  std::string developmentKeyFile;  // PEM of the stand-in's Ed25519 key
  std::string developmentKeyPem;   // or the PEM text itself (wins over the file when set)
  std::string developmentIssuer = "https://accounts.berrimax.local";
  // The stand-in's private key, with which berrimax-server --dev signs ID tokens for the
  // browser page's account chooser (backend/server/development_signing.h).
  std::string developmentSigningKeyFile;
};

// Faults for tests; all off by default.
struct FaultSettings {
  bool maintenance = false;
  std::string maintenanceMessage = "The server is under maintenance.";
  int rateLimitPerMinute = 0;            // requests per account (or peer) per minute; 0 = no limit
  std::chrono::milliseconds latency{0};  // added before every answer
  double serverErrorShare = 0.0;         // share of requests answered 500, 0..1
  unsigned seed = 1;                     // of the draw for injected errors
};

// What one client may ask of the service; 0 turns a limit off.
struct LimitSettings {
  int signinsPerMinute = 30;          // guest and Google logins per peer address, refilled steadily
  int signinBurst = 20;               // logins a peer may make at once, before only the refill counts
  int sessionsPerAccount = 10;        // live sessions of one account; a new one ends the least used
  int expiredSessionsPerLogin = 100;  // expired sessions removed with each new one (bounded work)
};

// How the server writes to its database.
struct StorageSettings {
  // Score posts arriving within this window are written by one statement (PostgreSQL only);
  // 0 writes each on its own.
  std::chrono::microseconds groupCommitWindow{0};
};

struct ServiceConfig {
  std::chrono::seconds accessTokenLifetime{3600};
  std::chrono::seconds refreshTokenLifetime{30 * 24 * 3600};
  std::string rankTableId = "1933feb3-037c-4bdd-a2a6-b3abcf8d9e03";
  // Trust the development keys every copy of the game carries: berrimax-server --dev and the
  // game's in-process service only, never the config file.
  bool development = false;
  SigninSettings signin;
  ReceiptSettings receipts;
  FaultSettings faults;
  LimitSettings limits;
  StorageSettings storage;
};

// Reads a config JSON text. Relative key-file paths are taken from baseDirectory. Missing keys
// keep their defaults; a key of the wrong type is an error naming it.
Result<ServiceConfig> ParseServiceConfig(const std::string& jsonText, const std::string& baseDirectory);
// Reads the config file at path.
Result<ServiceConfig> LoadServiceConfig(const std::string& path);

}  // namespace backend
