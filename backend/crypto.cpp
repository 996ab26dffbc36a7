/*
 * Wraps OpenSSL for the service: random tokens, SHA-256, Base64, and signatures with Ed25519, RSA
 * and P-256 keys. The key factories check their input, have OpenSSL build the key and hand it to a
 * Holder behind a shared pointer, whose destructor frees it. A key object without a Holder
 * verifies nothing: its Verify answers false. The OpenSSL objects are raw pointers, so each
 * function frees its temporary ones itself before it returns. Failures come back as an error, an
 * empty optional, false or an empty text; RandomHex alone ends the process.
 */
#include "backend/crypto.h"

#include <openssl/core_names.h>
#include <openssl/ecdsa.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <fstream>
#include <sstream>

namespace backend {

namespace {

// High half of the byte first, in lower case: 0x1F gives "1f". Stored hashes are looked up in this
// form, so changing the case would orphan them.
std::string ToHex(const unsigned char* bytes, size_t length) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (size_t i = 0; i < length; ++i) {
    out.push_back(kDigits[bytes[i] >> 4]);
    out.push_back(kDigits[bytes[i] & 0xF]);
  }
  return out;
}

}  // namespace

std::string RandomHex(size_t bytes) {
  std::string buffer(bytes, '\0');
  // RAND_bytes fails only when the system cannot seed it; a token must never be guessable,
  // so that is fatal rather than a weaker fallback.
  if (RAND_bytes(reinterpret_cast<unsigned char*>(buffer.data()), static_cast<int>(bytes)) != 1) std::abort();
  return ToHex(reinterpret_cast<const unsigned char*>(buffer.data()), bytes);
}

// The result has 64 characters, two for each of the 32 digest bytes.
std::string Sha256Hex(std::string_view text) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  return ToHex(digest, sizeof digest);
}

// Encodes with the standard alphabet, then drops the padding and swaps the two characters that
// URLs treat specially. One byte "A" becomes "QQ==" and then "QQ".
std::string Base64UrlEncode(std::string_view bytes) {
  // Four characters for each started group of three bytes, and one more for the zero byte
  // EVP_EncodeBlock writes at the end.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                               reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(length));
  while (!out.empty() && out.back() == '=') out.pop_back();
  for (char& c : out) c = c == '+' ? '-' : c == '/' ? '_' : c;
  return out;
}

// Takes padded text in the standard alphabet. The characters are checked first because
// EVP_DecodeBlock itself tolerates some others, such as white space around the text.
std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  for (char c : text) {
    bool ok =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
    if (!ok) return std::nullopt;
  }
  std::string out(3 * text.size() / 4 + 1, '\0');
  int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                               reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (length < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as zero bytes, so these are cut off: "QQ==" decodes to three
  // bytes, less two for the padding, which leaves "A".
  size_t padding = 0;
  for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) ++padding;
  // Valid Base64 ends in at most two padding signs. This also refuses Base64Url text with a single
  // character left over: "A" is padded to "A===".
  if (padding > 2) return std::nullopt;
  out.resize(static_cast<size_t>(length) - padding);
  return out;
}

std::optional<std::string> Base64UrlDecode(std::string_view text) {
  std::string standard(text);
  for (char& c : standard) {
    // The standard alphabet's own characters are refused, or two different texts would decode to
    // the same bytes once '-' and '_' are swapped.
    if (c == '+' || c == '/') return std::nullopt;
    c = c == '-' ? '+' : c == '_' ? '/' : c;
  }
  while (standard.size() % 4 != 0) standard.push_back('=');
  return Base64Decode(standard);
}

// Owns the OpenSSL key. It must stay behind the shared pointer, since a copied Holder would free
// the same key again.
struct Ed25519Key::Holder {
  EVP_PKEY* key = nullptr;
  // Lets Sign refuse a key that was read from a public PEM.
  bool isPrivate = false;
  ~Holder() { EVP_PKEY_free(key); }
};

namespace {

// The key in the PEM text, owned by the caller; null when it is not an Ed25519 key.
EVP_PKEY* ReadPem(const std::string& pem, bool isPrivate) {
  // The BIO reads the caller's text in place without copying it, so it is freed before this
  // function returns.
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  EVP_PKEY* key = isPrivate ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr)
                            : PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  // The PEM readers accept other kinds of key too, such as RSA; those are freed and reported as
  // null.
  if (key && EVP_PKEY_id(key) != EVP_PKEY_ED25519) {
    EVP_PKEY_free(key);
    key = nullptr;
  }
  return key;
}

}  // namespace

// From here on the Holder owns the key that ReadPem returned, so there is nothing to free on
// success.
Result<Ed25519Key> Ed25519Key::FromPem(const std::string& pem, bool isPrivate) {
  EVP_PKEY* read = ReadPem(pem, isPrivate);
  if (!read) return InternalError("The key is not an Ed25519 key in PEM form.");
  Ed25519Key key;
  key.key_ = std::make_shared<Holder>();
  key.key_->key = read;
  key.key_->isPrivate = isPrivate;
  return key;
}

Result<Ed25519Key> Ed25519Key::FromPublicPem(const std::string& pem) { return FromPem(pem, false); }
Result<Ed25519Key> Ed25519Key::FromPrivatePem(const std::string& pem) { return FromPem(pem, true); }

bool Ed25519Key::Verify(std::string_view message, std::string_view signature) const {
  if (!key_) return false;
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  // Ed25519 hashes inside the algorithm, so no digest is named and the whole message goes in at
  // once. The results are compared with 1 because OpenSSL reports a mismatch as 0 and some errors
  // as negative numbers.
  bool ok = EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, key_->key) == 1 &&
            EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                             reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
  EVP_MD_CTX_free(context);
  return ok;
}

// An empty text means failure: no key, a public key or an OpenSSL error. Callers must test for it.
std::string Ed25519Key::Sign(std::string_view message) const {
  if (!key_ || !key_->isPrivate) return {};
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  std::string signature(64, '\0');
  // Goes in as the room in the buffer, 64 bytes for an Ed25519 signature, and comes out as the
  // bytes written.
  size_t length = signature.size();
  bool ok = EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key_->key) == 1 &&
            EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                           reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
  EVP_MD_CTX_free(context);
  if (!ok) return {};
  signature.resize(length);
  return signature;
}

// The counterpart of Ed25519Key::Holder, without the private flag, as this class takes public keys
// and does not sign.
struct VerifyingKey::Holder {
  EVP_PKEY* key = nullptr;
  ~Holder() { EVP_PKEY_free(key); }
};

namespace {

Error NotAKey(const char* what) { return BadParameter(std::string("The key is not a usable ") + what + " key."); }

// Reads the bytes as an unsigned number, most significant byte first. The caller owns the result,
// which is null on failure.
BIGNUM* ToNumber(std::string_view bytes) {
  return BN_bin2bn(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), nullptr);
}

// A public key made by OpenSSL from its parts; null when they do not make one.
EVP_PKEY* FromParameters(const char* type, OSSL_PARAM_BLD* builder) {
  // The builder stays the caller's to free. The parameters and the context are freed here whether
  // or not a key was made; OpenSSL's free functions accept null.
  OSSL_PARAM* params = OSSL_PARAM_BLD_to_param(builder);
  EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_from_name(nullptr, type, nullptr);
  EVP_PKEY* key = nullptr;
  if (!params || !context || EVP_PKEY_fromdata_init(context) != 1 ||
      EVP_PKEY_fromdata(context, &key, EVP_PKEY_PUBLIC_KEY, params) != 1) {
    key = nullptr;
  }
  EVP_PKEY_CTX_free(context);
  OSSL_PARAM_free(params);
  return key;
}

// A point off the curve would make every signature check meaningless.
bool IsValidPublicKey(EVP_PKEY* key) {
  EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr);
  bool ok = context && EVP_PKEY_public_check(context) == 1;
  EVP_PKEY_CTX_free(context);
  return ok;
}

// ECDSA signatures travel as r || s; OpenSSL checks the DER form.
std::optional<std::string> P256SignatureToDer(std::string_view signature) {
  // r and s take 32 bytes each. DER has no fixed length: an r whose top bit is set gets a leading
  // zero byte so that it does not read as negative.
  if (signature.size() != 64) return std::nullopt;
  ECDSA_SIG* parts = ECDSA_SIG_new();
  BIGNUM* r = ToNumber(signature.substr(0, 32));
  BIGNUM* s = ToNumber(signature.substr(32));
  // ECDSA_SIG_set0 takes over r and s when it succeeds, so they are freed one by one only on this
  // failure path; afterwards freeing parts frees them too.
  if (!parts || !r || !s || ECDSA_SIG_set0(parts, r, s) != 1) {
    BN_free(r);
    BN_free(s);
    ECDSA_SIG_free(parts);
    return std::nullopt;
  }
  unsigned char* der = nullptr;
  // With a null output pointer OpenSSL allocates the buffer, which is why OPENSSL_free releases it
  // below.
  int length = i2d_ECDSA_SIG(parts, &der);
  ECDSA_SIG_free(parts);
  if (length <= 0) return std::nullopt;
  std::string out(reinterpret_cast<const char*>(der), static_cast<size_t>(length));
  OPENSSL_free(der);
  return out;
}

}  // namespace

Result<VerifyingKey> VerifyingKey::FromRsa(std::string_view modulus, std::string_view exponent) {
  // Bounds before OpenSSL sees them: a huge modulus would make every check slow.
  if (modulus.size() < 256 || modulus.size() > 1024 || exponent.empty() || exponent.size() > 8) return NotAKey("RSA");
  BIGNUM* n = ToNumber(modulus);
  BIGNUM* e = ToNumber(exponent);
  OSSL_PARAM_BLD* builder = OSSL_PARAM_BLD_new();
  EVP_PKEY* made = nullptr;
  // The byte count alone does not settle the size: 256 bytes that begin with a zero byte hold at
  // most 2040 bits and are refused. The exponent must be odd and at least 3, as with 1 a signature
  // would simply equal the padded hash; the usual 65537 passes.
  if (n && e && builder && BN_num_bits(n) >= 2048 && BN_is_odd(e) && BN_get_word(e) >= 3 &&
      OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_RSA_N, n) == 1 &&
      OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_RSA_E, e) == 1) {
    made = FromParameters("RSA", builder);
  }
  // The builder refers to n and e until the parameters are made, so the numbers are freed after
  // FromParameters has run.
  OSSL_PARAM_BLD_free(builder);
  BN_free(n);
  BN_free(e);
  if (!made) return NotAKey("RSA");
  auto holder = std::make_shared<Holder>();
  holder->key = made;
  VerifyingKey key;
  key.key_ = std::move(holder);
  key.algorithm_ = SignatureAlgorithm::RS256;
  return key;
}

// Each coordinate must be exactly 32 bytes, leading zeros included, as the two are joined without
// any lengths between them: 1 + 32 + 32 = 65 bytes.
Result<VerifyingKey> VerifyingKey::FromP256(std::string_view x, std::string_view y) {
  if (x.size() != 32 || y.size() != 32) return NotAKey("P-256");
  std::string point = "\x04" + std::string(x) + std::string(y);  // uncompressed
  OSSL_PARAM_BLD* builder = OSSL_PARAM_BLD_new();
  EVP_PKEY* made = nullptr;
  if (builder && OSSL_PARAM_BLD_push_utf8_string(builder, OSSL_PKEY_PARAM_GROUP_NAME, "prime256v1", 0) == 1 &&
      OSSL_PARAM_BLD_push_octet_string(builder, OSSL_PKEY_PARAM_PUB_KEY, point.data(), point.size()) == 1) {
    made = FromParameters("EC", builder);
  }
  OSSL_PARAM_BLD_free(builder);
  // No Holder owns the key yet, so a refused one is freed by hand.
  if (made && !IsValidPublicKey(made)) {
    EVP_PKEY_free(made);
    made = nullptr;
  }
  if (!made) return NotAKey("P-256");
  auto holder = std::make_shared<Holder>();
  holder->key = made;
  VerifyingKey key;
  key.key_ = std::move(holder);
  key.algorithm_ = SignatureAlgorithm::ES256;
  return key;
}

// Uses the same PEM reader as Ed25519Key, but answers a bad key with a parameter error instead of
// an internal one.
Result<VerifyingKey> VerifyingKey::FromEd25519Pem(const std::string& pem) {
  EVP_PKEY* read = ReadPem(pem, false);
  if (!read) return NotAKey("Ed25519");
  auto holder = std::make_shared<Holder>();
  holder->key = read;
  VerifyingKey key;
  key.key_ = std::move(holder);
  key.algorithm_ = SignatureAlgorithm::EdDSA;
  return key;
}

bool VerifyingKey::Verify(std::string_view message, std::string_view signature) const {
  if (!key_) return false;
  // Declared outside the branch because signature is a view and points into this text after the
  // conversion.
  std::string der;
  if (algorithm_ == SignatureAlgorithm::ES256) {
    auto converted = P256SignatureToDer(signature);
    if (!converted) return false;
    der = std::move(*converted);
    signature = der;
  }
  // RS256 and ES256 sign a SHA-256 digest of the message; EdDSA must be given none.
  const EVP_MD* digest = algorithm_ == SignatureAlgorithm::EdDSA ? nullptr : EVP_sha256();
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  bool ok = context && EVP_DigestVerifyInit(context, nullptr, digest, nullptr, key_->key) == 1 &&
            EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                             reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
  EVP_MD_CTX_free(context);
  return ok;
}

// Binary mode keeps line ends as they are in the file. An empty file gives an empty text, not an
// error.
Result<std::string> ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return InternalError("Cannot read the file " + path + ".");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace backend
