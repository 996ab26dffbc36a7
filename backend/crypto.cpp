/*
 * Wraps OpenSSL so that callers handle strings, optionals and Results instead of raw buffers and
 * handles. Base64UrlDecode translates its input to the standard alphabet and leaves the checking
 * to Base64Decode. Both PEM factories run through FromPem and ReadPem, and copies of the resulting
 * Ed25519Key share one OpenSSL key through a shared_ptr. A default-constructed key holds nothing:
 * it verifies nothing and signs with an empty string.
 */
#include "backend/crypto.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <fstream>
#include <sstream>

namespace backend {

namespace {

// High half of the byte first: 0xAF becomes "af".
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

std::string Sha256Hex(std::string_view text) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  // The digest is 32 bytes, so the text has 64 characters.
  return ToHex(digest, sizeof digest);
}

std::string Base64UrlEncode(std::string_view bytes) {
  // Four characters for each group of three bytes begun, plus the NUL that EVP_EncodeBlock
  // appends: 5 bytes need 4 * (7 / 3) + 1 = 9.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                               reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  // The returned length leaves out the NUL, so this cuts it off before the padding is stripped.
  out.resize(static_cast<size_t>(length));
  while (!out.empty() && out.back() == '=') out.pop_back();
  for (char& c : out) c = c == '+' ? '-' : c == '/' ? '_' : c;
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  // EVP_DecodeBlock itself skips white space at both ends, so the alphabet is checked here first
  // to refuse it.
  for (char c : text) {
    bool ok =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
    if (!ok) return std::nullopt;
  }
  std::string out(3 * text.size() / 4 + 1, '\0');
  int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                               reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (length < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as decoded zero bytes. "TQ==" gives length 3; taking off its
  // two '=' leaves the single byte "M".
  size_t padding = 0;
  for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) ++padding;
  if (padding > 2) return std::nullopt;
  out.resize(static_cast<size_t>(length) - padding);
  return out;
}

std::optional<std::string> Base64UrlDecode(std::string_view text) {
  std::string standard(text);
  for (char& c : standard) {
    // Refused before the mapping, because afterwards they could not be told from a translated '-'
    // or '_'.
    if (c == '+' || c == '/') return std::nullopt;
    c = c == '-' ? '+' : c == '_' ? '/' : c;
  }
  while (standard.size() % 4 != 0) standard.push_back('=');
  // A text one character past a multiple of four was given three '=' above, which Base64Decode
  // refuses as too much padding.
  return Base64Decode(standard);
}

// Sole owner of the OpenSSL key, freed when the last Ed25519Key sharing it goes. Copying a Holder
// would free the key twice, so it is only handled through the shared_ptr.
struct Ed25519Key::Holder {
  EVP_PKEY* key = nullptr;
  bool isPrivate = false;
  ~Holder() { EVP_PKEY_free(key); }
};

namespace {

// The key in the PEM text, owned by the caller; null when it is not an Ed25519 key.
EVP_PKEY* ReadPem(const std::string& pem, bool isPrivate) {
  // The BIO reads straight from pem without copying, so pem must live until BIO_free.
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  EVP_PKEY* key = isPrivate ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr)
                            : PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  // Well-formed PEM may hold another kind of key, such as RSA; that one is freed here and treated
  // as unreadable.
  if (key && EVP_PKEY_id(key) != EVP_PKEY_ED25519) {
    EVP_PKEY_free(key);
    key = nullptr;
  }
  return key;
}

}  // namespace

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
  // No digest is named because Ed25519 does its own hashing and takes the message in one call.
  // OpenSSL can also return negative values for errors, hence the comparison with 1.
  bool ok = EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, key_->key) == 1 &&
            EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                             reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
  EVP_MD_CTX_free(context);
  return ok;
}

// The result is the raw 64-byte signature, not text; a caller that puts it in text must encode it.
// Failure also gives an empty string.
std::string Ed25519Key::Sign(std::string_view message) const {
  if (!key_ || !key_->isPrivate) return {};
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  std::string signature(64, '\0');
  size_t length = signature.size();
  bool ok = EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key_->key) == 1 &&
            EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                           reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
  EVP_MD_CTX_free(context);
  if (!ok) return {};
  signature.resize(length);
  return signature;
}

Result<std::string> ReadTextFile(const std::string& path) {
  // Binary mode keeps the bytes as they are, with no translation of line ends.
  std::ifstream in(path, std::ios::binary);
  if (!in) return InternalError("Cannot read the file " + path + ".");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace backend
