#include "game/data/AESCrypto.h"

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <memory>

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

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeDecodeTable() {
  std::array<int8_t, 256> t{};
  for (auto& v : t) v = -1;
  for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return t;
}
constexpr auto kDecode = MakeDecodeTable();

}  // namespace

namespace game_data {

std::string Aes128CbcEncrypt(std::string_view key16, std::string_view iv16, std::string_view plain) {
  std::string out(plain.size() + 16, '\0');
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  const EVP_CIPHER* cipher = Aes128Cbc();
  int n1 = 0, n2 = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (!ctx || !cipher || key16.size() != 16 || iv16.size() != 16 ||
      EVP_EncryptInit_ex2(ctx.get(), cipher, reinterpret_cast<const unsigned char*>(key16.data()),
                          reinterpret_cast<const unsigned char*>(iv16.data()), nullptr) != 1 ||
      EVP_EncryptUpdate(ctx.get(), o, &n1, reinterpret_cast<const unsigned char*>(plain.data()),
                        static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), o + n1, &n2) != 1) {
    // Only a broken crypto library gets here; an empty result cannot pass for a save.
    return {};
  }
  out.resize(static_cast<std::size_t>(n1 + n2));
  return out;
}

std::optional<std::string> Aes128CbcDecrypt(std::string_view key16, std::string_view iv16, std::string_view cipherText,
                                            std::string* error) {
  auto fail = [&](const char* why) -> std::optional<std::string> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (cipherText.empty() || cipherText.size() % 16 != 0)
    return fail("the cipher text is not a whole number of 16-byte blocks");
  std::string out(cipherText.size(), '\0');
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  const EVP_CIPHER* cipher = Aes128Cbc();
  if (!ctx || !cipher || key16.size() != 16 || iv16.size() != 16 ||
      EVP_DecryptInit_ex2(ctx.get(), cipher, reinterpret_cast<const unsigned char*>(key16.data()),
                          reinterpret_cast<const unsigned char*>(iv16.data()), nullptr) != 1)
    return fail("the cipher cannot be set up");
  int n1 = 0, n2 = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_DecryptUpdate(ctx.get(), o, &n1, reinterpret_cast<const unsigned char*>(cipherText.data()),
                        static_cast<int>(cipherText.size())) != 1)
    return fail("decryption failed");
  if (EVP_DecryptFinal_ex(ctx.get(), o + n1, &n2) != 1)
    return fail("bad padding after decryption (a different password or a damaged file)");
  out.resize(static_cast<std::size_t>(n1 + n2));
  return out;
}

std::size_t Base64EncodedSize(std::size_t bytes) { return (bytes + 2) / 3 * 4; }

void AppendBase64(std::string& out, std::string_view bytes) {
  std::size_t at = out.size();
  out.resize(at + Base64EncodedSize(bytes.size()));
  char* o = out.data() + at;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size(), i = 0;
  for (; i + 3 <= n; i += 3) {
    uint32_t v = (uint32_t{p[i]} << 16) | (uint32_t{p[i + 1]} << 8) | p[i + 2];
    *o++ = kAlphabet[v >> 18];
    *o++ = kAlphabet[(v >> 12) & 63];
    *o++ = kAlphabet[(v >> 6) & 63];
    *o++ = kAlphabet[v & 63];
  }
  if (n - i == 1) {
    uint32_t v = uint32_t{p[i]} << 16;
    *o++ = kAlphabet[v >> 18];
    *o++ = kAlphabet[(v >> 12) & 63];
    *o++ = '=';
    *o++ = '=';
  } else if (n - i == 2) {
    uint32_t v = (uint32_t{p[i]} << 16) | (uint32_t{p[i + 1]} << 8);
    *o++ = kAlphabet[v >> 18];
    *o++ = kAlphabet[(v >> 12) & 63];
    *o++ = kAlphabet[(v >> 6) & 63];
    *o++ = '=';
  }
}

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  AppendBase64(out, bytes);
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t pad = 0;
  if (!text.empty() && text.back() == '=') pad = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
  std::string out(text.size() / 4 * 3, '\0');
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t full = text.size() - (pad ? 4 : 0);
  for (std::size_t i = 0; i < full; i += 4) {
    int a = kDecode[p[i]], b = kDecode[p[i + 1]], c = kDecode[p[i + 2]], d = kDecode[p[i + 3]];
    if ((a | b | c | d) < 0) return std::nullopt;
    uint32_t v = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6) | uint32_t(d);
    *o++ = static_cast<unsigned char>(v >> 16);
    *o++ = static_cast<unsigned char>(v >> 8);
    *o++ = static_cast<unsigned char>(v);
  }
  if (pad) {
    const auto* q = p + full;
    int a = kDecode[q[0]], b = kDecode[q[1]];
    int c = pad == 1 ? kDecode[q[2]] : 0;
    if ((a | b | c) < 0) return std::nullopt;
    uint32_t v = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6);
    *o++ = static_cast<unsigned char>(v >> 16);
    if (pad == 1) *o++ = static_cast<unsigned char>(v >> 8);
  }
  out.resize(static_cast<std::size_t>(o - reinterpret_cast<unsigned char*>(out.data())));
  return out;
}

}  // namespace game_data

std::string AESCrypto::Encrypt(std::string_view plain) {
  std::string out;
  Append_Encrypted(out, plain);
  return out;
}

void AESCrypto::Append_Encrypted(std::string& out, std::string_view plain) {
  game_data::AppendBase64(out, game_data::Aes128CbcEncrypt(kKey, kKey, plain));
}

std::optional<std::string> AESCrypto::Decrypt(std::string_view encrypt, std::string* error) {
  auto cipher = game_data::Base64Decode(encrypt);
  if (!cipher) {
    if (error) *error = "the text is not valid Base64";
    return std::nullopt;
  }
  return game_data::Aes128CbcDecrypt(kKey, kKey, *cipher, error);
}

bool AESCrypto::Is_Default_Password() { return LONGSHOT_SAVE_PASSWORD_IS_DEFAULT != 0; }
