#pragma once
// The text cipher of the save files: AES-128-CBC with PKCS #7 padding, Base64
// (RFC 4648, standard alphabet, "=" padding, no line breaks) around the cipher
// text. Key and IV are both the UTF-8 bytes of the first 16 characters of the
// build's save password (CMake cache variable LONGSHOT_SAVE_PASSWORD; empty means
// the shipped default). The password is never logged or returned. Stateless;
// every call makes its own cipher context; any thread.
#include <optional>
#include <string>
#include <string_view>

class AESCrypto {
 public:
  // Base64 of the cipher text of `plain`'s bytes: a whole number of 16-byte
  // blocks, at least one.
  static std::string Encrypt(std::string_view plain);
  // The plain bytes of a Base64 cipher text, or nullopt with `error` (when
  // given) naming the step that failed: Base64, block size, padding.
  static std::optional<std::string> Decrypt(std::string_view encrypt, std::string* error = nullptr);
  // Appends Base64(cipher of `plain`) to `out`, for callers that build a file
  // around it; appends nothing when the cipher library fails.
  static void Append_Encrypted(std::string& out, std::string_view plain);
  // True when the build uses the shipped default password (tests that hold
  // reference files made under it check this).
  static bool Is_Default_Password();
};

namespace game_data {

// AES-128-CBC with PKCS #7 padding under an explicit 16-byte key and IV.
std::string Aes128CbcEncrypt(std::string_view key16, std::string_view iv16, std::string_view plain);
std::optional<std::string> Aes128CbcDecrypt(std::string_view key16, std::string_view iv16, std::string_view cipher,
                                            std::string* error = nullptr);
// The same, decrypting `buffer` in place; on success it is trimmed to the plain text.
bool Aes128CbcDecryptInPlace(std::string_view key16, std::string_view iv16, std::string& buffer,
                             std::string* error = nullptr);
// Appends Base64(AES-128-CBC of `plain`) to `out`, a piece at a time without a
// copy of the whole cipher text; appends nothing when the library fails.
void AppendEncryptedBase64(std::string_view key16, std::string_view iv16, std::string& out, std::string_view plain);

}  // namespace game_data
