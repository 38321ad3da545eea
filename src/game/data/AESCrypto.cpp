#include "game/data/AESCrypto.h"

#include <openssl/evp.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/core/Base64.h"

#ifndef LONGSHOT_SAVE_PASSWORD
#error "LONGSHOT_SAVE_PASSWORD comes from src/game/data/SavePassword.cmake"
#endif

namespace {

static_assert(sizeof(LONGSHOT_SAVE_PASSWORD) - 1 >= 16, "the save password needs at least 16 characters");

// The first 16 characters of the password; the build only accepts ASCII, so they are 16 bytes.
constexpr std::string_view kKey = std::string_view(LONGSHOT_SAVE_PASSWORD).substr(0, 16);

const EVP_CIPHER* Aes128Cbc() {
  // Fetched once: the algorithm object is immutable and shared; contexts are per call.
  static const EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
  return cipher;
}

struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

}  // namespace

namespace game_data {

namespace {

// Plain text is encrypted this much at a time: a whole number of cipher blocks
// and of Base64 groups, so that the pieces can be encoded one after the other.
constexpr std::size_t kPiece = 3072;
static_assert(kPiece % 16 == 0 && kPiece % 3 == 0);

// Encrypts `plain`, handing the cipher text to `sink(bytes, size)` in pieces of
// kPiece bytes and a last one of up to kPiece + 16. False when the library fails.
template <class Sink>
bool EncryptInPieces(std::string_view key16, std::string_view iv16, std::string_view plain, Sink&& sink) {
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  const EVP_CIPHER* cipher = Aes128Cbc();
  if (!ctx || !cipher || key16.size() != 16 || iv16.size() != 16 ||
      EVP_EncryptInit_ex2(ctx.get(), cipher, reinterpret_cast<const unsigned char*>(key16.data()),
                          reinterpret_cast<const unsigned char*>(iv16.data()), nullptr) != 1)
    return false;
  unsigned char piece[kPiece + 16];
  const auto* in = reinterpret_cast<const unsigned char*>(plain.data());
  std::size_t left = plain.size();
  int n = 0;
  for (; left > kPiece; in += kPiece, left -= kPiece) {
    if (EVP_EncryptUpdate(ctx.get(), piece, &n, in, static_cast<int>(kPiece)) != 1) return false;
    sink(piece, static_cast<std::size_t>(n));
  }
  int last = 0;
  if (EVP_EncryptUpdate(ctx.get(), piece, &n, in, static_cast<int>(left)) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), piece + n, &last) != 1)
    return false;
  sink(piece, static_cast<std::size_t>(n + last));
  return true;
}

}  // namespace

std::string Aes128CbcEncrypt(std::string_view key16, std::string_view iv16, std::string_view plain) {
  std::string out;
  out.reserve(plain.size() / 16 * 16 + 16);
  auto append = [&](const unsigned char* bytes, std::size_t n) { out.append(reinterpret_cast<const char*>(bytes), n); };
  // Only a broken crypto library fails; an empty result cannot pass for a save.
  if (!EncryptInPieces(key16, iv16, plain, append)) return {};
  return out;
}

void AppendEncryptedBase64(std::string_view key16, std::string_view iv16, std::string& out, std::string_view plain) {
  std::size_t start = out.size();
  out.reserve(start + eng::Base64EncodedSize(plain.size() / 16 * 16 + 16));
  auto encode = [&](const unsigned char* bytes, std::size_t n) {
    eng::AppendBase64(out, std::string_view(reinterpret_cast<const char*>(bytes), n));
  };
  if (!EncryptInPieces(key16, iv16, plain, encode)) out.resize(start);
}

bool Aes128CbcDecryptInPlace(std::string_view key16, std::string_view iv16, std::string& buffer, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (buffer.empty() || buffer.size() % 16 != 0) return fail("the cipher text is not a whole number of 16-byte blocks");
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  const EVP_CIPHER* cipher = Aes128Cbc();
  if (!ctx || !cipher || key16.size() != 16 || iv16.size() != 16 ||
      EVP_DecryptInit_ex2(ctx.get(), cipher, reinterpret_cast<const unsigned char*>(key16.data()),
                          reinterpret_cast<const unsigned char*>(iv16.data()), nullptr) != 1)
    return fail("the cipher cannot be set up");
  // The library decrypts in place when input and output are the same buffer.
  auto* data = reinterpret_cast<unsigned char*>(buffer.data());
  int n1 = 0, n2 = 0;
  if (EVP_DecryptUpdate(ctx.get(), data, &n1, data, static_cast<int>(buffer.size())) != 1)
    return fail("decryption failed");
  if (EVP_DecryptFinal_ex(ctx.get(), data + n1, &n2) != 1)
    return fail("bad padding after decryption (a different password or a damaged file)");
  buffer.resize(static_cast<std::size_t>(n1 + n2));
  return true;
}

std::optional<std::string> Aes128CbcDecrypt(std::string_view key16, std::string_view iv16, std::string_view cipherText,
                                            std::string* error) {
  std::string buffer(cipherText);
  if (!Aes128CbcDecryptInPlace(key16, iv16, buffer, error)) return std::nullopt;
  return buffer;
}

}  // namespace game_data

std::string AESCrypto::Encrypt(std::string_view plain) {
  std::string out;
  Append_Encrypted(out, plain);
  return out;
}

void AESCrypto::Append_Encrypted(std::string& out, std::string_view plain) {
  game_data::AppendEncryptedBase64(kKey, kKey, out, plain);
}

std::optional<std::string> AESCrypto::Decrypt(std::string_view encrypt, std::string* error) {
  auto buffer = eng::Base64Decode(encrypt);
  if (!buffer) {
    if (error) *error = "the text is not valid Base64";
    return std::nullopt;
  }
  if (!game_data::Aes128CbcDecryptInPlace(kKey, kKey, *buffer, error)) return std::nullopt;
  return buffer;
}

bool AESCrypto::Is_Default_Password() { return LONGSHOT_SAVE_PASSWORD_IS_DEFAULT != 0; }
