#include "foundation/EncryptedPrefs.h"

#include <openssl/evp.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/engine.h"

namespace {

constexpr const char* kIntType = "int";
constexpr const char* kFloatType = "float";
constexpr const char* kStringType = "string";

engine::PreferenceStore& Store() { return engine::Current().prefs(); }

std::string CheckKey(const std::string& key) { return key + EncryptedPrefs::kCheckSuffix; }
std::string IndexKey(const std::string& key) { return key + EncryptedPrefs::kIndexSuffix; }

std::size_t SaltCount() { return EncryptedPrefs::keys ? EncryptedPrefs::keys->size() : 0; }

// Rounds the decimal digits `digits` (first digit at exponent `exponent`) to `precision`
// digits, halves away from zero, and drops trailing zeros.
void RoundDigits(std::string& digits, int& exponent, std::size_t precision) {
  if (digits.size() > precision) {
    const bool up = digits[precision] >= '5';
    digits.resize(precision);
    for (std::size_t i = precision; up && i-- > 0;) {
      if (digits[i] != '9') {
        ++digits[i];
        break;
      }
      digits[i] = '0';
      if (i == 0) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++exponent;
      }
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// The short text of a single-precision number that float checks are made over: 7 significant
// digits, plain notation for decimal exponents -5 to 6 and scientific otherwise (exponent with
// a sign and at least two digits), "." as the decimal point whatever the locale. So 9999999
// gives "9999999", 10000000 gives "1E+07" and 12345678 gives "1.234568E+07" (not the shortest
// round-trip "12345678"). Changing this form would make every stored float read as its default.
std::string ShortFloatText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0.0f) return "0";

  // 21 significant digits hold every digit that decides the rounding to 7.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.20e", std::fabs(static_cast<double>(value)));
  const std::string_view text(buffer);
  const auto e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e))
    if (c != '.') digits += c;
  int exponent = std::stoi(std::string(text.substr(e + 1)));
  RoundDigits(digits, exponent, 7);

  std::string out = value < 0 ? "-" : "";
  if (exponent >= 7 || exponent < -5) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + exp;
  }
  if (exponent < 0) return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  const auto whole = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
  return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

}  // namespace

// --- writes: the value first, then its check ---

void EncryptedPrefs::SetInt(const std::string& key, int value) {
  Store().SetInt(key, value);
  SaveEncryption(key, kIntType, std::to_string(value));
}

void EncryptedPrefs::SetFloat(const std::string& key, float value) {
  Store().SetFloat(key, value);
  SaveEncryption(key, kFloatType, FloatValueText(value));
}

void EncryptedPrefs::SetString(const std::string& key, const std::string& value) {
  Store().SetString(key, value);
  SaveEncryption(key, kStringType, value);
}

void EncryptedPrefs::SetBool(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }

// --- reads: the raw value when its check passes, else the caller's default ---

int EncryptedPrefs::GetInt(const std::string& key, int defaultValue) {
  const int raw = Store().GetInt(key, 0);
  return CheckEncryption(key, kIntType, std::to_string(raw)) ? raw : defaultValue;
}

float EncryptedPrefs::GetFloat(const std::string& key, float defaultValue) {
  const float raw = Store().GetFloat(key, 0.0f);
  return CheckEncryption(key, kFloatType, FloatValueText(raw)) ? raw : defaultValue;
}

std::string EncryptedPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  std::string raw = Store().GetString(key, "");
  return CheckEncryption(key, kStringType, raw) ? raw : defaultValue;
}

bool EncryptedPrefs::GetBool(const std::string& key, bool defaultValue) {
  return GetInt(key, defaultValue ? 1 : 0) != 0;
}

bool EncryptedPrefs::HasKey(const std::string& key) { return Store().HasKey(key); }

void EncryptedPrefs::DeleteKey(const std::string& key) {
  Store().DeleteKey(key);
  Store().DeleteKey(CheckKey(key));
  Store().DeleteKey(IndexKey(key));
}

// --- checks ---

std::string EncryptedPrefs::Md5(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0x0f];
  }
  return hex;
}

std::string EncryptedPrefs::CheckText(const std::string& type, std::size_t saltIndex, const std::string& value) {
  return type + "_" + privateKey + "_" + keys->at(saltIndex) + "_" + value;
}

void EncryptedPrefs::SaveEncryption(const std::string& key, const std::string& type, const std::string& value) {
  // Without salt keys no check can be made; the value then reads as its default, as an
  // unchecked value would (GameProperty logs the missing keys when it installs them).
  const std::size_t count = SaltCount();
  if (count == 0) return;
  const int index = engine::Current().random().Range(0, static_cast<int>(count));
  Store().SetString(CheckKey(key), Md5(CheckText(type, static_cast<std::size_t>(index), value)));
  Store().SetInt(IndexKey(key), index);
}

bool EncryptedPrefs::CheckEncryption(const std::string& key, const std::string& type, const std::string& value) {
  const int index = Store().GetInt(IndexKey(key), 0);
  if (index < 0 || static_cast<std::size_t>(index) >= SaltCount()) return false;
  if (!Store().HasKey(CheckKey(key))) return false;
  return Store().GetString(CheckKey(key), "") == Md5(CheckText(type, static_cast<std::size_t>(index), value));
}

std::string EncryptedPrefs::FloatValueText(float value) {
  const float scaled = value * 1000.0f;  // single precision on purpose: the stored text depends on it
  return ShortFloatText(std::floor(scaled));
}
