// Settings of the service: token lifetimes, the rank table, the Google sign-in check, the
// store receipts and the faults a test can switch on. berrimax-server reads them from its
// --config JSON file; the game's embedded service fills them from the game's settings.
#pragma once

#include <chrono>
#include <string>

#include "backend/receipts/receipt_validator.h"
#include "backend/result.h"

namespace backend {

struct SigninSettings {
  std::string issuer = "https://accounts.berrimax.local";
  std::string webClientId;    // the audience a sign-in token must name
  std::string publicKeyFile;  // PEM of the sign-in stand-in's Ed25519 key
  std::string publicKeyPem;   // or the PEM text itself (wins over the file when set)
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
