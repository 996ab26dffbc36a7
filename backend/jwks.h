// A key set in the JSON Web Key Set form, as Google publishes the keys that sign its ID tokens:
// {"keys": [{"kty": "RSA", "kid", "n", "e"} | {"kty": "EC", "crv": "P-256", "kid", "x", "y"}]},
// numbers and coordinates in unpadded base64url.
#pragma once

#include <map>
#include <string>

#include "backend/crypto.h"
#include "backend/result.h"

namespace backend {

// Signing keys by their key id.
using KeySet = std::map<std::string, VerifyingKey>;

inline constexpr size_t kMaxJwksKeys = 64;

// The signature keys of the set. Keys of another kind (encryption, other curves, other
// algorithms) are left out; a set with no usable key, or a key id named twice, is an error.
Result<KeySet> ParseJwks(const std::string& jsonText);

}  // namespace backend
