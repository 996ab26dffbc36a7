#pragma once
// A tamper-evident face over the engine's preference store. Each value is kept in the clear
// under its key K, and beside it
//   K + "_encryption_check"  the MD5 (32 lowercase hex digits) of the check text
//   K + "_used_key"          the index of the salt key that the check used
// The check text is  type "_" privateKey "_" salt "_" value-text  with type "int", "float" or
// "string"; the key name is not part of it. A read whose check is missing or wrong gives the
// caller's default, so a value edited by hand reads as if never written. Nothing is hidden:
// the store detects edits, it does not encipher.
//
// Main thread only, no locking. The keys must be installed (GameProperty does it on first
// use) before the first read or write. No operation here saves the file: the engine does.

#include <optional>
#include <string>
#include <vector>

class EncryptedPrefs {
 public:
  // Integrity keys: they must never change between versions, or every stored value reads as
  // its default. Installed from the shipped settings "prefs.privateKey" and "prefs.saltKeys":
  // one private key of 20 letters or digits and five salt keys of 8.
  static constexpr std::size_t kPrivateKeyLength = 20;
  static constexpr std::size_t kSaltKeyCount = 5;
  static constexpr std::size_t kSaltKeyLength = 8;
  static inline std::string privateKey;
  static inline std::optional<std::vector<std::string>> keys;  // salt keys; null until installed

  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static void SetBool(const std::string& key, bool value);  // as the integer 1 or 0

  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static bool GetBool(const std::string& key, bool defaultValue = false);

  static bool HasKey(const std::string& key);     // the value entry only; checks not consulted
  static void DeleteKey(const std::string& key);  // the value and both companions

  static std::string Md5(const std::string& text);  // 32 lowercase hex digits
  // Writes the check and index entries for a value just written (a random salt key).
  static void SaveEncryption(const std::string& key, const std::string& type, const std::string& value);
  // Whether the stored check for `key` matches the one made from `type` and `value`.
  static bool CheckEncryption(const std::string& key, const std::string& type, const std::string& value);

  // The check text of a value with the salt key at `saltIndex` (which must be installed).
  static std::string CheckText(const std::string& type, std::size_t saltIndex, const std::string& value);
  // Value text of a float: value * 1000 in single precision, floored, in the short text form
  // of a single-precision number (plain digits below 10,000,000, then "1E+07"; see the .cpp).
  static std::string FloatValueText(float value);

  static constexpr const char* kCheckSuffix = "_encryption_check";
  static constexpr const char* kIndexSuffix = "_used_key";
};
