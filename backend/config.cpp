/*
 * Turns a JSON config text into a ServiceConfig, section by section. A Reader for each section
 * writes the values it finds over the defaults and remembers its first error instead of stopping,
 * so ParseServiceConfig reads everything and looks at the errors once, at the end. Numbers whose
 * fields have another type pass through long long variables that start at the default. File paths
 * are resolved against the base directory after they are read. LoadServiceConfig does the same for
 * a file, with the file's own directory as the base.
 */
#include "backend/config.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "backend/crypto.h"

namespace backend {

namespace {

using nlohmann::json;

Error WrongType(const std::string& key, const char* what) {
  return InternalError("The server config's " + key + " must be " + what + ".");
}

// Readers of one optional key each: absent keeps the default, a wrong type is an error.
struct Reader {
  // A reference into the parsed document or to Section's static empty object, so a Reader must not
  // outlive the document.
  const json& object;
  // Put before the key in messages, with its dot: "signin."; empty for keys at the top level.
  std::string prefix;
  std::optional<Error> error;

  // The pointer leads into the document; null means the key is absent, and the readers then leave
  // their output alone.
  const json* Find(const char* key) {
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
  }
  // The void casts give both arms of the conditional the same type, as Fail returns nothing. On a
  // wrong type the output keeps its former value.
  void Text(const char* key, std::string& out) {
    if (const json* v = Find(key)) v->is_string() ? void(out = v->get<std::string>()) : Fail(key, "a text");
  }
  void Bool(const char* key, bool& out) {
    if (const json* v = Find(key)) v->is_boolean() ? void(out = v->get<bool>()) : Fail(key, "true or false");
  }
  // 5.0 is refused, since JSON numbers with a decimal point are not integers here.
  void Count(const char* key, long long& out) {
    if (const json* v = Find(key)) {
      v->is_number_integer() && v->get<long long>() >= 0 ? void(out = v->get<long long>())
                                                         : Fail(key, "a whole number >= 0");
    }
  }
  // Whole numbers are taken too, so 0 and 1 are as good as 0.0 and 1.0; 1.5 is refused.
  void Share(const char* key, double& out) {
    if (const json* v = Find(key)) {
      v->is_number() && v->get<double>() >= 0.0 && v->get<double>() <= 1.0 ? void(out = v->get<double>())
                                                                           : Fail(key, "a number from 0 to 1");
    }
  }
  // A given list replaces the default one rather than adding to it, and an empty list leaves none.
  // A wrong item can leave the output half filled, which does no harm as the error makes
  // ParseServiceConfig drop the whole config.
  void TextList(const char* key, std::vector<std::string>& out) {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_array()) return Fail(key, "a list of texts");
    out.clear();
    for (const json& item : *v) {
      if (!item.is_string()) return Fail(key, "a list of texts");
      out.push_back(item.get<std::string>());
    }
  }
  // Keeps the first error, so a range check that runs after a failed read cannot replace the more
  // basic message.
  void Fail(const char* key, const char* what) {
    if (!error) error = WrongType(prefix + key, what);
  }
};

// The section of the config named key, or an empty object.
const json& Section(const json& root, const char* key) {
  // Static because a reference to it is returned and then kept in a Reader.
  static const json empty = json::object();
  auto found = root.find(key);
  return found != root.end() && found->is_object() ? *found : empty;
}

// An empty path means "not set" and stays empty instead of turning into the base directory. With
// the base "/etc/game", "keys/a.pem" becomes "/etc/game/keys/a.pem".
std::string Resolve(const std::string& path, const std::string& baseDirectory) {
  if (path.empty() || std::filesystem::path(path).is_absolute()) return path;
  return (std::filesystem::path(baseDirectory) / path).string();
}

// The fields are int but Count reads long long, so each value goes through a wider variable and is
// checked there. The cap before the cast keeps the conversion in range even for a value that has
// just been refused.
void ReadLimits(Reader& reader, LimitSettings& limits) {
  for (auto [key, value] :
       {std::pair{"signinsPerMinute", &limits.signinsPerMinute}, std::pair{"signinBurst", &limits.signinBurst},
        std::pair{"sessionsPerAccount", &limits.sessionsPerAccount},
        std::pair{"expiredSessionsPerLogin", &limits.expiredSessionsPerLogin}}) {
    long long read = *value;
    reader.Count(key, read);
    if (read > 1'000'000) reader.Fail(key, "a whole number from 0 to 1000000");
    *value = static_cast<int>(std::min(read, 1'000'000LL));
  }
}

// Older configs named the stand-in's key "publicKeyFile" and its issuer "issuer".
void ReadSignin(Reader& signin, SigninSettings& out) {
  signin.TextList("issuers", out.issuers);
  signin.TextList("clientIds", out.clientIds);
  signin.Text("webClientId", out.webClientId);
  signin.Text("jwksFile", out.jwksFile);
  signin.Text("jwksUrl", out.jwksUrl);
  signin.Count("clockSkewSeconds", out.clockSkewSeconds);
  signin.Count("jwksRefreshSeconds", out.jwksRefreshSeconds);
  signin.Count("jwksTimeoutSeconds", out.jwksTimeoutSeconds);
  // The older name is read first, so the newer one wins when a config has both. The same order
  // holds for the issuer below.
  signin.Text("publicKeyFile", out.developmentKeyFile);
  signin.Text("developmentKeyFile", out.developmentKeyFile);
  signin.Text("issuer", out.developmentIssuer);
  signin.Text("developmentIssuer", out.developmentIssuer);
  signin.Text("developmentSigningKeyFile", out.developmentSigningKeyFile);
  // These checks see the final values, whether read or default. Count has already refused negative
  // numbers, so the upper bounds are enough here; the timeout also needs a lower one, as Count
  // lets 0 through.
  if (out.clockSkewSeconds > 600) signin.Fail("clockSkewSeconds", "at most 600");
  if (out.jwksTimeoutSeconds < 1 || out.jwksTimeoutSeconds > 60) signin.Fail("jwksTimeoutSeconds", "from 1 to 60");
  if (out.jwksRefreshSeconds > 86400) signin.Fail("jwksRefreshSeconds", "at most 86400");
}

}  // namespace

Result<ServiceConfig> ParseServiceConfig(const std::string& jsonText, const std::string& baseDirectory) {
  // The last argument turns exceptions off: broken JSON comes back as a discarded value, tested on
  // the next line.
  json root = json::parse(jsonText, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return InternalError("The server config is not a JSON object.");
  ServiceConfig config;

  // Starting from the defaults lets an absent key write the same value back.
  long long accessSeconds = config.accessTokenLifetime.count();
  long long refreshSeconds = config.refreshTokenLifetime.count();
  Reader tokens{Section(root, "tokens"), "tokens.", std::nullopt};
  tokens.Count("accessLifetimeSeconds", accessSeconds);
  tokens.Count("refreshLifetimeSeconds", refreshSeconds);
  config.accessTokenLifetime = std::chrono::seconds(accessSeconds);
  config.refreshTokenLifetime = std::chrono::seconds(refreshSeconds);

  Reader top{root, "", std::nullopt};
  top.Text("rankTableId", config.rankTableId);

  Reader signin{Section(root, "signin"), "signin.", std::nullopt};
  ReadSignin(signin, config.signin);
  config.signin.jwksFile = Resolve(config.signin.jwksFile, baseDirectory);
  config.signin.developmentKeyFile = Resolve(config.signin.developmentKeyFile, baseDirectory);
  config.signin.developmentSigningKeyFile = Resolve(config.signin.developmentSigningKeyFile, baseDirectory);

  Reader receipts{Section(root, "receipts"), "receipts.", std::nullopt};
  receipts.Text("publicKeyFile", config.receipts.publicKeyFile);
  receipts.Text("packageName", config.receipts.packageName);
  receipts.TextList("products", config.receipts.products);
  config.receipts.publicKeyFile = Resolve(config.receipts.publicKeyFile, baseDirectory);
  receipts.Text("developmentSigningKeyFile", config.receipts.developmentSigningKeyFile);
  config.receipts.developmentSigningKeyFile = Resolve(config.receipts.developmentSigningKeyFile, baseDirectory);
  // Unlike the sign-in timeout, this one is pulled into range rather than refused: 0 becomes 1 and
  // 500 becomes 120.
  long long playTimeout = config.receipts.play.timeoutSeconds;
  receipts.Text("playServiceAccountFile", config.receipts.play.serviceAccountFile);
  receipts.Text("playApiUrl", config.receipts.play.apiBaseUrl);
  receipts.Text("playTokenUrl", config.receipts.play.tokenUrl);
  receipts.Count("playTimeoutSeconds", playTimeout);
  config.receipts.play.serviceAccountFile = Resolve(config.receipts.play.serviceAccountFile, baseDirectory);
  config.receipts.play.timeoutSeconds = static_cast<int>(std::clamp(playTimeout, 1LL, 120LL));

  Reader faults{Section(root, "faults"), "faults.", std::nullopt};
  long long rateLimit = config.faults.rateLimitPerMinute, latency = 0, seed = config.faults.seed;
  faults.Bool("maintenance", config.faults.maintenance);
  faults.Text("maintenanceMessage", config.faults.maintenanceMessage);
  faults.Count("rateLimitPerMinute", rateLimit);
  faults.Count("latencyMilliseconds", latency);
  faults.Share("serverErrorShare", config.faults.serverErrorShare);
  faults.Count("seed", seed);
  config.faults.rateLimitPerMinute = static_cast<int>(rateLimit);
  config.faults.latency = std::chrono::milliseconds(latency);
  config.faults.seed = static_cast<unsigned>(seed);

  Reader limits{Section(root, "limits"), "limits.", std::nullopt};
  ReadLimits(limits, config.limits);

  Reader storage{Section(root, "storage"), "storage.", std::nullopt};
  long long groupCommitMicros = config.storage.groupCommitWindow.count();
  storage.Count("groupCommitMicroseconds", groupCommitMicros);
  // A longer window is cut to one second without an error: 5000000 becomes 1000000 microseconds.
  config.storage.groupCommitWindow = std::chrono::microseconds(std::min(groupCommitMicros, 1'000'000LL));

  // With errors in several sections, the order of this list decides which is reported. A new
  // section's Reader must be added here, or its errors would go unnoticed.
  for (const Reader* reader : {&tokens, &top, &signin, &receipts, &faults, &limits, &storage}) {
    if (reader->error) return *reader->error;
  }
  return config;
}

// For a bare file name such as "server.json" the parent path is empty, so relative key paths stay
// relative to the working directory.
Result<ServiceConfig> LoadServiceConfig(const std::string& path) {
  auto text = ReadTextFile(path);
  if (!text) return text.error();
  return ParseServiceConfig(*text, std::filesystem::path(path).parent_path().string());
}

}  // namespace backend
